// Reading UTF-8 and what a single-line box takes in of a paste.
#include "text/Utf8.h"
#include "vcl/SingleLine.h"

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

TEST(SingleLine, PasteIsCutAtItsFirstLineBreakAndMadeValid) {
    const TTextCase cases[] = {
        {"one line", "ff 00", "ff 00"},
        {"line feeds", "12\n34\n56", "12"},
        {"carriage return first", "12\r\n34", "12"},
        {"break first", "\n34", ""},
        {"invalid before the break", "1\xFF\n2", "1" + kReplacement},
        {"empty", "", ""},
    };
    for (const TTextCase& c : cases) {
        EXPECT_EQ(SingleLineText(c.In), c.Out) << c.Name;
    }
}

} // namespace
