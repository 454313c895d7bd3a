// The built program file itself: the copy writer must find the settings
// block in it where it looks, and the file must fit its buffer.
#include "settings/CopyWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#ifdef NUMORA_EXE_PATH
TEST(ExecutablePlacement, SettingsBlockIsTheFirstMarkerFromTheScanStart) {
    std::ifstream file(NUMORA_EXE_PATH, std::ios::binary);
    ASSERT_TRUE(file) << NUMORA_EXE_PATH;
    std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto length = static_cast<long>(image.size());
#ifndef NUMORA_SANITIZED
    // Sanitizer builds carry their instrumentation and are never shipped.
    EXPECT_LE(length, 700000);
#endif
    std::size_t first = image.find("CONFIGstart", kScanStart);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(image.substr(first, 40), "CONFIGstart0110................CONFIGend");
    EXPECT_LT(static_cast<long>(first), length - 40);

    const char marker[kMarkerLength] = {'C', 'O', 'N', 'F', 'I', 'G', 's', 't', 'a', 'r', 't'};
    EXPECT_EQ(FindSettingsBlock(reinterpret_cast<const unsigned char*>(image.data()),
                                static_cast<std::int32_t>(length), marker),
              static_cast<std::int32_t>(first));
}
#endif
