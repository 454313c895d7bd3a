// The built program file itself: the copy writer must find the settings
// block in it where it looks, and the file must fit its buffer.
#include "settings/CopyWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#ifdef NUMORA_EXE_PATH
namespace {

// A Windows build made on Linux runs its tests under Wine, which has the
// Unix root as drive Z:; from any other drive a Unix path would miss.
std::string ProgramPath() {
    std::string path = NUMORA_EXE_PATH;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
#endif
    return path;
}

} // namespace

TEST(ExecutablePlacement, SettingsBlockIsTheFirstMarkerFromTheScanStart) {
    std::ifstream file(ProgramPath(), std::ios::binary);
    ASSERT_TRUE(file) << ProgramPath();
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
