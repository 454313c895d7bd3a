#include "settings/ConfigBlock.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConfigBlock, ShippedBytesAreTheFortyByteBlock) {
    std::string block(ConfigSection.ConfigBlock, kConfigBlockSize);
    EXPECT_EQ(block, "CONFIGstart0110................CONFIGend");
    EXPECT_EQ(ConfigBlockByte(15), '.');
    for (unsigned char padByte : ConfigSection.Pad) {
        ASSERT_NE(padByte, 0) << "the pad must be stored data";
    }
}
