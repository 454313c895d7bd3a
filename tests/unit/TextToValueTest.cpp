#include "convert/TextToValue.h"
#include "convert/ValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

struct TParseCase {
    std::string Text;
    std::uint32_t Expected;
};

std::string Repeat(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(DecimalTextToValue, EdgeCases) {
    const TParseCase cases[] = {
        {"", 0U},
        {"Decimal", 0U},
        {"255", 255U},
        {"007", 7U},
        {" 42 ", 42U},
        {"-5", 5U},
        {"3.7", 37U},
        {"12,345", 12345U},
        {"1e3", 13U},
        {"4294967295", 4294967295U},
        {"4294967296", 4294967295U},
        {"9999999999", 4294967295U},
        {"99999999999", 4294967295U}, // 11 digits, all within the scan limit
        {"4,294,967,295", 42949672U}, // only "4,294,967,2" is examined
        {"4,294,967,", 4294967U},
        {"x1234567890", 1234567890U}, // the last digit is the 11th character
        {"xx1234567890", 123456789U}, // now it is the 12th
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DecimalTextToValue(c.Text), c.Expected);
    }
}

TEST(HexTextToValue, EdgeCases) {
    const TParseCase cases[] = {
        {"", 0U},
        {"Hex", 14U}, // its "e" is a hex digit
        {"ff", 255U},
        {"FF", 255U},
        {"00 00 00 FF", 255U},
        {"0x1F", 31U},
        {"0x12345678", 19088743U}, // the prefix's "0" takes one of the eight places
        {"123456789", 305419896U},
        {"12 34 56 78", 305419896U},
        {"DE AD BE EF", 3735928559U},
        {"de ad be ef", 3735928559U},
        {"dEaD bEeF", 3735928559U},
        {"0x 12 34 56 78", 1193046U}, // only "0x 12 34 56" is examined
        {"ffffffff", 4294967295U},
        {"-1", 1U},
        {"xyz", 0U},
        {"gG:@`/", 0U}, // the neighbours of the digit ranges
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(HexTextToValue(c.Text), c.Expected);
    }
}

TEST(BinaryTextToValue, EdgeCases) {
    const TParseCase cases[] = {
        {"", 0U},
        {"Binary", 0U},
        {"101", 5U},
        {"2101", 5U},
        {"b1010", 10U},
        {"00000000 00000000 00000000 11111111", 255U},
        {"0000 0000 0000 0000 0000 0000 1111 1111", 255U},
        {"1111 1111 1111 1111 1111 1111 1111 1111", 4294967295U},
        {"1" + std::string(32, '0'), 2147483648U}, // the 33rd digit is dropped
        {Repeat("1 ", 20) + "1", 1048575U},        // the first 39 characters hold 20 ones
        {std::string(38, '.') + "1", 1U},          // the 39th character is examined
        {std::string(39, '.') + "1", 0U},          // the 40th is not
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(BinaryTextToValue(c.Text), c.Expected);
    }
}

struct TAllBoxesCase {
    const char* What;
    std::string Text;
    std::uint32_t Decimal;
    std::uint32_t Hex;
    std::uint32_t Binary;
};

// A character outside ASCII counts once toward the scan limit, whatever its
// byte length, and is never collected.
TEST(TextToValue, CharactersOutsideAsciiCountOnceAndAreSkipped) {
    const std::string twoByte = "\u00e9";   // é
    const std::string emoji = "\U0001F600"; // 4 bytes
    const TAllBoxesCase cases[] = {
        {"two-byte letter first", twoByte + "1f", 1U, 0x1fU, 1U},
        {"Arabic-Indic digits", "\u0661\u0662\u0663", 0U, 0U, 0U},
        {"fullwidth digits", "\uff11\uff10", 0U, 0U, 0U},
        {"digit as 11th character", Repeat(twoByte, 10) + "17", 1U, 1U, 1U},
        {"11 two-byte characters first", Repeat(twoByte, 11) + "123", 0U, 0U, 1U},
        {"39 two-byte characters first", Repeat(twoByte, 39) + "1", 0U, 0U, 0U},
        {"38 two-byte characters first", Repeat(twoByte, 38) + "1", 0U, 0U, 1U},
        {"10 emoji first", Repeat(emoji, 10) + "5", 5U, 5U, 0U},
        {"11 emoji first", Repeat(emoji, 11) + "5", 0U, 0U, 0U},
        {"emoji between digits", "1" + emoji + "1", 11U, 0x11U, 3U},
        {"three-byte character",
         "\u20ac"
         "10",
         10U, 0x10U, 2U},
        // Malformed sequences, decoded permissively.
        {"stray continuation bytes", Repeat("\x80", 10) + "1", 1U, 1U, 1U},
        {"11 stray continuation bytes", Repeat("\x80", 11) + "1", 0U, 0U, 1U},
        {"lead byte without continuation", Repeat("\xc3", 10) + "1", 1U, 1U, 1U},
        {"truncated four-byte character", Repeat("\xf0\x9f", 10) + "1", 1U, 1U, 1U},
        {"continuation beyond announced length", Repeat("\xc3\xa9\xa9", 5) + "1", 1U, 1U, 1U},
        {"one more character",
         Repeat("\xc3\xa9\xa9", 5) + "\x80"
                                     "1",
         0U, 0U, 1U},
        {"bytes 0xF8-0xFF", Repeat("\xf8\xff", 5) + "1", 1U, 1U, 1U},
        {"lead byte at the end", "12\xe2", 12U, 0x12U, 1U},
        // The text reaches the parsers through a zero-terminated buffer.
        {"NUL ends the text",
         "12\0"
         "34"s,
         12U, 0x12U, 1U},
        {"NUL first",
         "\0"
         "5"s,
         0U, 0U, 0U},
    };
    for (const TAllBoxesCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DecimalTextToValue(c.Text), c.Decimal);
        EXPECT_EQ(HexTextToValue(c.Text), c.Hex);
        EXPECT_EQ(BinaryTextToValue(c.Text), c.Binary);
    }
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Every text the display writes reads back as the value it shows, in every
// layout and in both letter cases of the Hex box.
::testing::AssertionResult ReadsBack(std::uint32_t value) {
    for (char hexPairs : {'0', '1'}) {
        for (char binaryNibbles : {'0', '1'}) {
            const TValueTexts texts = ValueTexts(value, hexPairs, binaryNibbles);
            const std::uint32_t decimal = DecimalTextToValue(texts.Decimal);
            const std::uint32_t hexLower = HexTextToValue(texts.Hex);
            const std::uint32_t hexUpper = HexTextToValue(UpperCase(texts.Hex));
            const std::uint32_t binary = BinaryTextToValue(texts.Binary);
            if (decimal != value || hexLower != value || hexUpper != value || binary != value) {
                return ::testing::AssertionFailure()
                       << value << " read back as " << decimal << " / " << hexLower << " / "
                       << hexUpper << " / " << binary << " from \"" << texts.Decimal << "\", \""
                       << texts.Hex << "\", \"" << texts.Binary << "\"";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(TextToValue, ReadsBackEveryDisplayedText) {
    std::vector<std::uint32_t> values = {0U,         10U,         255U,       65536U,
                                         305419896U, 3735928559U, 4294967295U};
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t power = 1U << bit;
        values.insert(values.end(), {power - 1U, power, power + 1U});
    }
    std::mt19937 generator(1234567U);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(generator());
    }
    for (std::uint32_t value : values) {
        ASSERT_TRUE(ReadsBack(value));
    }
}

// Copies into a buffer of exactly bufferSize bytes followed by guard bytes
// and returns the zero-terminated copy; fails if a guard byte changed.
std::string CopyWithGuard(std::string_view text, std::size_t bufferSize) {
    const char kGuard = '\x5a';
    const std::size_t kGuardBytes = 16;
    std::vector<char> storage(bufferSize + kGuardBytes, kGuard);
    CopyTextIntoBuffer(text, storage.data(), bufferSize);
    for (std::size_t i = bufferSize; i < storage.size(); ++i) {
        EXPECT_EQ(storage[i], kGuard) << "written beyond the buffer at " << i;
    }
    EXPECT_NE(std::memchr(storage.data(), '\0', bufferSize), nullptr) << "no terminator";
    return std::string(storage.data());
}

struct TCopyCase {
    const char* What;
    std::string Text;
    std::size_t BufferSize;
    std::string Expected;
};

TEST(CopyTextIntoBuffer, CutsBeforeACharacterThatWouldNotFit) {
    const std::string twoByte = "\u00e9";
    const std::string emoji = "\U0001F600";
    const TCopyCase cases[] = {
        {"fits", "abc", 10, "abc"},
        {"fits exactly", "abc", 4, "abc"},
        {"one byte too long", "abc", 3, "ab"},
        {"room for the terminator only", "abc", 1, ""},
        {"empty text", "", 1, ""},
        {"cut inside a two-byte character", "a" + twoByte, 3, "a"},
        {"two-byte character fits", "a" + twoByte, 4, "a" + twoByte},
        {"cut after the first byte of an emoji", "a" + emoji, 3, "a"},
        {"cut after the third byte of an emoji", "a" + emoji, 5, "a"},
        {"emoji fits", "a" + emoji, 6, "a" + emoji},
        {"second emoji cut", emoji + emoji, 8, emoji},
        {"stray continuation bytes are single characters", "\x80\x80\x80", 3, "\x80\x80"},
        {"truncated sequence is one character",
         "\xe2\x82"
         "1",
         3, "\xe2\x82"},
        {"NUL ends the text", "ab\0cd"s, 10, "ab"},
    };
    for (const TCopyCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(CopyWithGuard(c.Text, c.BufferSize), c.Expected);
    }
}

TEST(CopyTextIntoBuffer, OneMegabyteOfOnesReadsAsTheLargestValue) {
    const std::string ones(1000000, '1');
    const std::string copy = CopyWithGuard(ones, 200);
    EXPECT_EQ(copy, std::string(199, '1'));
    EXPECT_EQ(BinaryTextToValue(copy), 4294967295U);
    EXPECT_EQ(BinaryTextToValue(ones), 4294967295U);
}

TEST(CopyTextIntoBuffer, LongTextOfMultiByteCharactersIsCutOnACharacterStart) {
    // 199 bytes of room: 99 two-byte characters fit, 66 three-byte ones.
    EXPECT_EQ(CopyWithGuard(Repeat("\u00e9", 500000), 200), Repeat("\u00e9", 99));
    EXPECT_EQ(CopyWithGuard(Repeat("\u20ac", 300000), 200), Repeat("\u20ac", 66));
    EXPECT_EQ(CopyWithGuard(Repeat("\U0001F600", 250000), 100), Repeat("\U0001F600", 24));
}

// The parsers examine far fewer characters than the buffers hold, so the cut
// never changes the value, even for texts made of the longest characters.
TEST(CopyTextIntoBuffer, CuttingNeverChangesTheParsedValue) {
    const std::string_view pieces[] = {"0", "1",      "7",      "a",          "F",    " ",
                                       "x", "\u00e9", "\u20ac", "\U0001F600", "\x80", "\xf0\x9f"};
    std::mt19937 generator(42U);
    std::uniform_int_distribution<std::size_t> pickPiece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> pickLength(0, 300);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int length = pickLength(generator); length > 0; --length) {
            text += pieces[pickPiece(generator)];
        }
        SCOPED_TRACE(text);
        char decimalText[100];
        char hexText[100];
        char binaryText[200];
        CopyTextIntoBuffer(text, decimalText, sizeof decimalText);
        CopyTextIntoBuffer(text, hexText, sizeof hexText);
        CopyTextIntoBuffer(text, binaryText, sizeof binaryText);
        ASSERT_EQ(DecimalTextToValue(decimalText), DecimalTextToValue(text));
        ASSERT_EQ(HexTextToValue(hexText), HexTextToValue(text));
        ASSERT_EQ(BinaryTextToValue(binaryText), BinaryTextToValue(text));
    }
}

} // namespace
