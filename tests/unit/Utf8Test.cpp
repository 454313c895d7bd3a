// Reading UTF-8.
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TTextCase {
    const char* Name;
    std::string In;
    std::string Out;
};

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8, ValidTextStaysAndEachBadRunBecomesOneReplacement) {
    const TTextCase cases[] = {
        {"ASCII", "123 abc", "123 abc"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"stray continuation", "a\x80z", "a" + kReplacement + "z"},
        {"Latin-1 byte", "caf\xE9", "caf" + kReplacement},
        {"lead cut short at the end", "1\xE2\x82", "1" + kReplacement},
        {"lead cut short by ASCII",
         "\xE2\x82"
         "5",
         kReplacement + "5"},
        {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"overlong three bytes", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80",
         kReplacement + kReplacement + kReplacement + kReplacement},
        {"0xFF", "\xFF", kReplacement},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(ValidUtf8(c.In), c.Out) << c.Name;
    }
}

TEST(Utf8, Latin1BecomesUtf8) {
    EXPECT_EQ(Latin1ToUtf8("Gr\xF6\xDF"
                           "e 123"),
              "Gr\xC3\xB6\xC3\x9F"
              "e 123");
    EXPECT_EQ(Latin1ToUtf8("\xFF\x80"), "\xC3\xBF\xC2\x80");
    EXPECT_EQ(Latin1ToUtf8(""), "");
}

TEST(Utf8, Latin1ReadersGetEachCharacterUpToU00FFAndQuestionMarksForTheRest) {
    const TTextCase cases[] = {
        {"ASCII", "123 abc", "123 abc"},
        {"Latin-1 letters",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xF6\xDF"
         "e"},
        {"U+0080 and U+00FF", "\xC2\x80\xC3\xBF", "\x80\xFF"},
        {"beyond Latin-1", "\xC4\x80\xE2\x82\xAC\xF0\x9F\x98\x80", "???"},
        {"bad runs", "a\x80\xE2\x82z", "a??z"},
        {"empty", "", ""},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(Utf8ToLatin1(c.In), c.Out) << c.Name;
    }
    EXPECT_EQ(Latin1ToUtf8(Utf8ToLatin1("caf\xC3\xA9 \xC3\xBF")), "caf\xC3\xA9 \xC3\xBF");
}

} // namespace

// Character offsets, as an assistive technology counts them, against the
// byte offsets of the boxes: "é€😀" is characters of 2, 3 and 4 bytes.
TEST(Utf8, CharacterAndByteOffsetsMapBothWays) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    EXPECT_EQ(Utf8CharacterCount(text), 5u);
    EXPECT_EQ(Utf8CharacterCount(""), 0u);
    const struct {
        std::size_t Character;
        std::size_t Byte;
        char32_t Code;
    } cases[] = {{0, 0, U'a'}, {1, 1, 0xE9}, {2, 3, 0x20AC}, {3, 6, 0x1F600}, {4, 10, U'z'}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ByteOffset(text, c.Character), c.Byte) << c.Character;
        EXPECT_EQ(Utf8CharacterIndex(text, c.Byte), c.Character) << c.Byte;
        EXPECT_EQ(Utf8CodePoint(text, c.Byte), c.Code) << c.Byte;
    }
    // Past the end: the end; a byte inside a character counts it whole.
    EXPECT_EQ(Utf8ByteOffset(text, 99), text.size());
    EXPECT_EQ(Utf8CharacterIndex(text, text.size()), 5u);
    EXPECT_EQ(Utf8CharacterIndex(text, 4), 3u);
    // A byte that forms no character reads as U+FFFD.
    EXPECT_EQ(Utf8CodePoint("\xFF", 0), char32_t{0xFFFD});
}
