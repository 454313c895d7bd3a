#include "convert/ValueText.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

struct TValueTextCase {
    std::uint32_t Value;
    const char* Decimal;
    const char* HexPlain;
    const char* HexPairs;
    const char* BinaryBytes;
    const char* BinaryNibbles;
};

const TValueTextCase kValueTextCases[] = {
    {0U, "0", "00000000", "00 00 00 00", "00000000 00000000 00000000 00000000",
     "0000 0000 0000 0000 0000 0000 0000 0000"},
    {10U, "10", "0000000a", "00 00 00 0a", "00000000 00000000 00000000 00001010",
     "0000 0000 0000 0000 0000 0000 0000 1010"},
    {255U, "255", "000000ff", "00 00 00 ff", "00000000 00000000 00000000 11111111",
     "0000 0000 0000 0000 0000 0000 1111 1111"},
    {65536U, "65536", "00010000", "00 01 00 00", "00000000 00000001 00000000 00000000",
     "0000 0000 0000 0001 0000 0000 0000 0000"},
    {305419896U, "305419896", "12345678", "12 34 56 78", "00010010 00110100 01010110 01111000",
     "0001 0010 0011 0100 0101 0110 0111 1000"},
    {3735928559U, "3735928559", "deadbeef", "de ad be ef", "11011110 10101101 10111110 11101111",
     "1101 1110 1010 1101 1011 1110 1110 1111"},
    {4294967295U, "4294967295", "ffffffff", "ff ff ff ff", "11111111 11111111 11111111 11111111",
     "1111 1111 1111 1111 1111 1111 1111 1111"},
};

// Only '1' turns a setting on; the shipped block holds a '.' in one slot.
const char kOffSettings[] = {'0', '.', '\0', 'Y', '2'};

TEST(ValueTexts, EdgeValuesInEveryLayout) {
    for (const TValueTextCase& c : kValueTextCases) {
        SCOPED_TRACE(c.Value);
        const TValueTexts pairsNibbles = ValueTexts(c.Value, '1', '1');
        EXPECT_EQ(pairsNibbles.Decimal, c.Decimal);
        EXPECT_EQ(pairsNibbles.Hex, c.HexPairs);
        EXPECT_EQ(pairsNibbles.Binary, c.BinaryNibbles);
        for (char off : kOffSettings) {
            SCOPED_TRACE(static_cast<int>(off));
            const TValueTexts plainBytes = ValueTexts(c.Value, off, off);
            EXPECT_EQ(plainBytes.Decimal, c.Decimal);
            EXPECT_EQ(plainBytes.Hex, c.HexPlain);
            EXPECT_EQ(plainBytes.Binary, c.BinaryBytes);

            const TValueTexts pairsBytes = ValueTexts(c.Value, '1', off);
            EXPECT_EQ(pairsBytes.Hex, c.HexPairs);
            EXPECT_EQ(pairsBytes.Binary, c.BinaryBytes);

            const TValueTexts plainNibbles = ValueTexts(c.Value, off, '1');
            EXPECT_EQ(plainNibbles.Hex, c.HexPlain);
            EXPECT_EQ(plainNibbles.Binary, c.BinaryNibbles);
        }
    }
}

// Checks one buffer after MakeValueTexts: the text, zeros up to byte 50 and
// the marker, untouched, from there to the end.
template <std::size_t Size>
void ExpectBuffer(const char (&buffer)[Size], const std::string& text, char marker) {
    EXPECT_EQ(std::string(buffer), text);
    for (std::size_t i = text.size(); i < 50; ++i) {
        ASSERT_EQ(buffer[i], '\0') << "byte " << i;
    }
    for (std::size_t i = 50; i < Size; ++i) {
        ASSERT_EQ(buffer[i], marker) << "byte " << i;
    }
}

TEST(MakeValueTexts, WritesTheTextsAndLeavesBytesFromFiftyUntouched) {
    const char kMarker = '#';
    for (const TValueTextCase& c : kValueTextCases) {
        SCOPED_TRACE(c.Value);
        char decimalText[100];
        char hexText[100];
        char binaryText[200];
        std::memset(decimalText, kMarker, sizeof decimalText);
        std::memset(hexText, kMarker, sizeof hexText);
        std::memset(binaryText, kMarker, sizeof binaryText);

        // The longer layouts first, so that the shorter ones must clear what
        // they leave behind.
        MakeValueTexts(c.Value, '1', '1', decimalText, hexText, binaryText);
        ExpectBuffer(decimalText, c.Decimal, kMarker);
        ExpectBuffer(hexText, c.HexPairs, kMarker);
        ExpectBuffer(binaryText, c.BinaryNibbles, kMarker);

        MakeValueTexts(c.Value, '0', '0', decimalText, hexText, binaryText);
        ExpectBuffer(decimalText, c.Decimal, kMarker);
        ExpectBuffer(hexText, c.HexPlain, kMarker);
        ExpectBuffer(binaryText, c.BinaryBytes, kMarker);
    }
}

// Inserts a space before every group of groupSize characters but the first.
std::string Grouped(const std::string& digits, std::size_t groupSize) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % groupSize == 0) {
            grouped += ' ';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string HexDigitsOf(std::uint32_t value) {
    const char kDigits[] = "0123456789abcdef";
    std::string digits;
    for (int shift = 28; shift >= 0; shift -= 4) {
        digits += kDigits[(value >> shift) & 0xFU];
    }
    return digits;
}

// The in-place moves against a plain formulation of each layout, over a wide
// spread of values.
TEST(ValueTexts, LayoutsMatchPlainFormattingAcrossTheRange) {
    std::mt19937 generator(20240501U);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t value = generator();
        const std::string hexDigits = HexDigitsOf(value);
        const std::string bits = std::bitset<32>(value).to_string();

        const TValueTexts plainBytes = ValueTexts(value, '0', '0');
        ASSERT_EQ(plainBytes.Decimal, std::to_string(value));
        ASSERT_EQ(plainBytes.Hex, hexDigits);
        ASSERT_EQ(plainBytes.Binary, Grouped(bits, 8)) << value;

        const TValueTexts pairsNibbles = ValueTexts(value, '1', '1');
        ASSERT_EQ(pairsNibbles.Hex, Grouped(hexDigits, 2)) << value;
        ASSERT_EQ(pairsNibbles.Binary, Grouped(bits, 4)) << value;
    }
}

} // namespace
