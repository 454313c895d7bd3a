// The rule for text that comes into a box from outside (paste, drop, an
// assistive technology's write): what the box takes, the room it has, and
// how much of a transfer a receiver needs to read for it.
#include "vcl/OutsideText.h"

#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";
// U+1D7CF, U+1D7D0: digits above the Basic Multilingual Plane, four bytes
// and two UTF-16 units each.
const std::string kBold1 = "\xF0\x9D\x9F\x8F";
const std::string kBold2 = "\xF0\x9D\x9F\x90";
const std::size_t kAll = 1000;

TEST(OutsideText, TheBoxTakesTheFirstLineValidInItsCaseCutToItsRoom) {
    struct TCase {
        const char* Name;
        std::string In;
        TNativeCase Case;
        std::size_t Room;
        TTextUnit Unit;
        std::string Out;
    };
    const auto N = TNativeCase::Normal;
    const auto C = TTextUnit::Character;
    const auto U = TTextUnit::Utf16;
    const TCase cases[] = {
        {"one line", "ff 00", N, kAll, C, "ff 00"},
        {"line feed", "12\n34\n56", N, kAll, C, "12"},
        {"carriage return", "ab\rcd", N, kAll, C, "ab"},
        {"CRLF", "78\r\n90", N, kAll, C, "78"},
        {"break first", "\n34", N, kAll, C, ""},
        {"a NUL ends the text", std::string("12\0" "34", 5), N, kAll, C, "12"},
        {"blanks stay, at both ends", "  12  \t", N, kAll, C, "  12  \t"},
        {"invalid byte", "1\xFF" "2", N, kAll, C, "1" + kReplacement + "2"},
        {"invalid before the break", "1\xFF\n2", N, kAll, C, "1" + kReplacement},
        {"lead cut short", "a\xE2\x82", N, kAll, C, "a" + kReplacement},
        {"surrogate: three bad bytes", "\xED\xA0\x80", N, kAll, C,
         kReplacement + kReplacement + kReplacement},
        {"upper case", "abc Def 9 \xC3\xA9", TNativeCase::Upper, kAll, C, "ABC DEF 9 \xC3\xA9"},
        {"lower case", "ABC dEF 9", TNativeCase::Lower, kAll, C, "abc def 9"},
        {"case after the cut", "abcdef", TNativeCase::Upper, 3, C, "ABC"},
        {"empty", "", N, kAll, C, ""},
        {"room 0", "123", N, 0, C, ""},
        {"room 0 in UTF-16", kBold1, N, 0, U, ""},
        // Characters of two bytes count one: "Größe 1234" is ten.
        {"characters, not bytes", "Gr\xC3\xB6\xC3\x9F" "e 1234", N, 10, C,
         "Gr\xC3\xB6\xC3\x9F" "e 1234"},
        {"cut between characters", "Gr\xC3\xB6\xC3\x9F" "e", N, 3, C, "Gr\xC3\xB6"},
        {"four bytes, one character", kBold1 + kBold2 + "3", N, 2, C, kBold1 + kBold2},
        {"four bytes, two UTF-16 units", kBold1 + kBold2 + "3", N, 4, U, kBold1 + kBold2},
        {"a pair never split", kBold1 + kBold2, N, 3, U, kBold1},
        {"a pair that does not fit", kBold1, N, 1, U, ""},
        {"a pair after one unit", "1" + kBold1, N, 2, U, "1"},
        {"a replacement is one unit", "\xFF\xFF" "1", N, 2, U, kReplacement + kReplacement},
        {"the room's end is the text's", "12345", N, 5, C, "12345"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TextForBox(c.In, c.Case, c.Room, c.Unit), c.Out) << c.Name;
    }
}

TEST(OutsideText, RoomIsTheLimitLessWhatStaysOfTheBox) {
    struct TCase {
        const char* Name;
        int MaxLength;
        std::size_t InBox;
        std::size_t Selected;
        std::size_t Room;
    };
    const TCase cases[] = {
        {"empty box", 10, 0, 0, 10},
        {"part full", 10, 4, 0, 6},
        {"full", 10, 10, 0, 0},
        {"full, part of it selected", 10, 10, 3, 3},
        {"all selected", 15, 15, 15, 15},
        // The program's own writes are not limited.
        {"over the limit", 10, 12, 0, 0},
        {"over the limit, some selected", 10, 12, 4, 2},
        {"over the limit, all selected", 10, 12, 12, 10},
        {"more selected than held", 10, 2, 5, 10},
        {"no limit, empty", 0, 0, 0, kUnlimitedBoxRoom},
        {"no limit, typed in", 0, 39, 0, kUnlimitedBoxRoom - 39},
        {"no limit, typed past the bound", 0, kUnlimitedBoxRoom + 5, 0, 0},
        {"no limit, all selected", 0, kUnlimitedBoxRoom + 5, kUnlimitedBoxRoom + 5,
         kUnlimitedBoxRoom},
        {"a negative limit is none", -1, 0, 0, kUnlimitedBoxRoom},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RoomForOutsideText(c.MaxLength, c.InBox, c.Selected), c.Room) << c.Name;
    }
}

TEST(OutsideText, TheUnlimitedBoxTakesMoreThanTheParserReads) {
    // The Binary box's longest display is 39 characters.
    EXPECT_GE(kUnlimitedBoxRoom, 39u);
}

TEST(OutsideText, UnitsAreCountedAsEachSystemCounts) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC" + kBold1;
    EXPECT_EQ(TextUnits(text, TTextUnit::Character), 4u);
    EXPECT_EQ(TextUnits(text, TTextUnit::Utf16), 5u);
    EXPECT_EQ(TextUnits("", TTextUnit::Utf16), 0u);
}

// Texts made of pieces that test the rule's edges: every width of
// character, bad runs, blanks, and now and then a line break.
std::string RandomText(std::mt19937& random, std::size_t pieces) {
    static const std::vector<std::string> kPieces = {
        "1", "a", "Z", " ", "\t", "\xC3\xA9", "\xE2\x82\xAC", kBold1, "\x80", "\xFF",
        "\xE2\x82", "\xF0\x9F", "\xF0\x9F\x98", "\xED\xA0\x80", "\xC0\xAF",
    };
    static const std::string kBreaks[] = {"\n", "\r", std::string(1, '\0')};
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) {
        text += random() % 40 == 0 ? kBreaks[random() % 3] : kPieces[pick(random)];
    }
    return text;
}

// The first line of text, as a C string or the clipboard would end it.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find_first_of(std::string("\r\n\0", 3)));
}

const TTextUnit kUnits[] = {TTextUnit::Character, TTextUnit::Utf16};

// Against an oracle: the valid first line, cut at the first character that
// no longer fits.
TEST(OutsideText, TheTextTakenIsTheLongestStartOfTheValidLineThatFits) {
    std::mt19937 random(22);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = RandomText(random, random() % 30);
        const std::string line = ValidUtf8(FirstLine(text));
        for (TTextUnit unit : kUnits) {
            const std::size_t room = random() % 25;
            const std::string taken = TextForBox(text, TNativeCase::Normal, room, unit);
            ASSERT_EQ(line.compare(0, taken.size(), taken), 0) << text;
            const std::size_t used = TextUnits(taken, unit);
            ASSERT_LE(used, room) << text;
            if (taken.size() < line.size()) {
                const std::size_t next = Utf8CharacterLength(line, taken.size());
                ASSERT_GT(TextUnits(line.substr(taken.size(), next), unit), room - used) << text;
            }
        }
    }
}

// A receiver may stop reading at BytesThatCanMatter: nothing after it, nor
// a character cut there, changes what the box takes.
TEST(OutsideText, NothingPastTheBytesThatCanMatterChangesWhatTheBoxTakes) {
    std::mt19937 random(2);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(random, 1 + random() % 40);
        for (TTextUnit unit : kUnits) {
            const std::size_t room = random() % 20;
            const std::string whole = TextForBox(text, TNativeCase::Normal, room, unit);
            for (std::size_t cut = BytesThatCanMatter(room); cut < text.size(); ++cut) {
                ASSERT_EQ(TextForBox(text.substr(0, cut), TNativeCase::Normal, room, unit), whole)
                    << "room " << room << ", cut at " << cut << " of " << text.size();
            }
        }
    }
}

TEST(OutsideText, TheBytesThatCanMatterAreNoFewerThanNeeded) {
    // Two four-byte characters fill a room of two: all eight bytes count.
    const std::string text = kBold1 + kBold2;
    ASSERT_EQ(BytesThatCanMatter(2), text.size());
    EXPECT_EQ(TextForBox(text.substr(0, 7), TNativeCase::Normal, 2, TTextUnit::Character),
              kBold1 + kReplacement);
    EXPECT_EQ(BytesThatCanMatter(0), 0u);
    // A room without end asks for no wrapped-around count.
    EXPECT_EQ(BytesThatCanMatter(std::size_t(-1)), std::size_t(-1));
}

// UTF-16 as Windows turns it into UTF-8: a lone surrogate becomes U+FFFD.
std::string FromUtf16(const std::u16string& units) {
    std::string text;
    const auto put = [&](char32_t code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return text;
}

TEST(OutsideText, NothingPastTheUtf16UnitsThatCanMatterChangesWhatTheBoxTakes) {
    const char16_t kUnitsPool[] = {u'1', u' ', 0xE9, 0x20AC, 0xD835, 0xDFCF, 0xDC00, u'\n'};
    std::mt19937 random(16);
    for (int round = 0; round < 3000; ++round) {
        std::u16string units;
        for (std::size_t i = 1 + random() % 40; i > 0; --i) {
            // Mostly whole pairs, sometimes a lone half.
            const char16_t unit = kUnitsPool[random() % std::size(kUnitsPool)];
            units += unit;
            if (unit == 0xD835 && random() % 4 != 0) {
                units += char16_t(0xDFCF);
            }
        }
        const std::size_t room = random() % 20;
        const std::string whole = TextForBox(FromUtf16(units), TNativeCase::Normal, room,
                                             TTextUnit::Utf16);
        for (std::size_t cut = Utf16UnitsThatCanMatter(room); cut < units.size(); ++cut) {
            ASSERT_EQ(TextForBox(FromUtf16(units.substr(0, cut)), TNativeCase::Normal, room,
                                 TTextUnit::Utf16),
                      whole)
                << "room " << room << ", cut at " << cut << " of " << units.size();
        }
    }
}

} // namespace
