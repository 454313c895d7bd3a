#include "settings/ConfigBlock.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConfigBlock, ShippedBytesAreTheFortyByteBlock) {
    std::string block(ConfigBlock, kConfigBlockSize);
    EXPECT_EQ(block, "CONFIGstart0110................CONFIGend");
    EXPECT_EQ(ConfigBlockByte(15), '.');
}
