#include "reference/KeyTables.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kCharWidth = 7;
constexpr int kLineHeight = 14;

const TReferencePage& Page(std::size_t index) {
    return ReferencePages().at(index);
}

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

using Entry = std::pair<std::string, int>;

// Reads a four-entry row back as (key, code) pairs, checking the fixed
// columns on the way: key left-justified in 8, code right-justified in 3,
// 5 spaces between entries.
std::vector<Entry> ParseFourEntryRow(const std::string& row) {
    std::vector<Entry> entries;
    if (row.size() != 59) {
        ADD_FAILURE() << "row is " << row.size() << " characters: \"" << row << "\"";
        return entries;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        std::size_t start = 16 * i;
        std::string key = TrimRight(row.substr(start, 8));
        std::string codeField = row.substr(start + 8, 3);
        std::size_t digits = codeField.find_first_not_of(' ');
        int code = -1;
        if (digits != std::string::npos) {
            const char* end = codeField.data() + codeField.size();
            auto [ptr, ec] = std::from_chars(codeField.data() + digits, end, code);
            if (ec != std::errc() || ptr != end) {
                code = -1;
            }
        }
        EXPECT_NE(code, -1) << "bad code field \"" << codeField << "\" in \"" << row << "\"";
        if (i < 3) {
            EXPECT_EQ(row.substr(start + 11, 5), "     ") << row;
        }
        entries.emplace_back(key, code);
    }
    return entries;
}

// Splits a row at a fixed column: the part before must be the name padded
// with spaces, the part after is returned.
std::string AfterPaddedField(const std::string& row, const std::string& name, std::size_t width) {
    EXPECT_GE(row.size(), width) << row;
    EXPECT_EQ(TrimRight(row.substr(0, width)), name) << row;
    return row.size() > width ? row.substr(width) : std::string();
}

auto AsTuple(const TSeparatorLine& line) {
    return std::make_tuple(line.Left, line.Top, line.Width, line.Height);
}

std::vector<std::tuple<int, int, int, int>> LinesOf(const TReferencePage& page) {
    std::vector<std::tuple<int, int, int, int>> lines;
    for (const TSeparatorLine& line : page.Lines) {
        lines.push_back(AsTuple(line));
    }
    return lines;
}

} // namespace

TEST(KeyTables, PagesInTabOrder) {
    std::vector<std::string> captions;
    for (const TReferencePage& page : ReferencePages()) {
        captions.push_back(page.Caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Ascii Key Codes", "Extended Codes", "Scan Codes",
                                                  "Win 1", "Win 2"}));
}

TEST(KeyTables, AsciiQuotedRowsVerbatim) {
    const TReferencePage& ascii = Page(0);
    ASSERT_EQ(ascii.Rows.size(), 32u);
    EXPECT_EQ(ascii.Rows[1].Text, "Ctrl+A    1     !        33     A        65     a        97");
    EXPECT_EQ(ascii.Rows[31].Text, "Ctrl+-   31     ?        63     _        95     Ctrl+BS 127");
}

TEST(KeyTables, AsciiEveryEntryHasItsKeyAndCode) {
    // Keys of the codes that are not printable characters, typed out.
    const std::vector<std::string> kControlKeys = {
        "(none)", "Ctrl+A",  "Ctrl+B", "Ctrl+C", "Ctrl+D", "Ctrl+E", "Ctrl+F", "Ctrl+G", "Ctrl+H",
        "Ctrl+I", "Ctrl+J",  "Ctrl+K", "Ctrl+L", "Ctrl+M", "Ctrl+N", "Ctrl+O", "Ctrl+P", "Ctrl+Q",
        "Ctrl+R", "Ctrl+S",  "Ctrl+T", "Ctrl+U", "Ctrl+V", "Ctrl+W", "Ctrl+X", "Ctrl+Y", "Ctrl+Z",
        "Ctrl+[", "Ctrl+\\", "Ctrl+]", "Ctrl+^", "Ctrl+-", "Space"};
    const TReferencePage& ascii = Page(0);
    ASSERT_EQ(ascii.Rows.size(), 32u);
    for (int r = 0; r < 32; ++r) {
        const TReferenceRow& row = ascii.Rows[r];
        EXPECT_EQ(row.Left, 5);
        EXPECT_EQ(row.Top, 5 + 15 * r);
        std::vector<Entry> entries = ParseFourEntryRow(row.Text);
        ASSERT_EQ(entries.size(), 4u) << "row " << r;
        for (int column = 0; column < 4; ++column) {
            int code = r + 32 * column;
            std::string key;
            if (code <= 32) {
                key = kControlKeys[code];
            } else if (code == 127) {
                key = "Ctrl+BS";
            } else {
                key = std::string(1, static_cast<char>(code));
            }
            EXPECT_EQ(entries[column], Entry(key, code)) << "row " << r << ": " << row.Text;
        }
    }
}

TEST(KeyTables, AsciiAmpersandIsASingleCharacter) {
    std::vector<Entry> entries = ParseFourEntryRow(Page(0).Rows[6].Text);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], Entry("&", 38));
}

TEST(KeyTables, ScanCodesTable) {
    struct ScanRow {
        int Top;
        std::vector<Entry> Entries;
    };
    const std::vector<ScanRow> kRows = {
        {35, {{"Esc", 1}, {"I", 23}, {"X", 45}, {"F9", 67}}},
        {50, {{"1", 2}, {"O", 24}, {"C", 46}, {"F10", 68}}},
        {65, {{"2", 3}, {"P", 25}, {"V", 47}, {"NumLock", 69}}},
        {80, {{"3", 4}, {"[", 26}, {"B", 48}, {"ScrLock", 70}}},
        {95, {{"4", 5}, {"]", 27}, {"N", 49}, {"Home", 71}}},
        {110, {{"5", 6}, {"Enter", 28}, {"M", 50}, {"UpArrow", 72}}},
        {125, {{"6", 7}, {"Ctrl", 29}, {",", 51}, {"PgUp", 73}}},
        {140, {{"7", 8}, {"A", 30}, {".", 52}, {"KP-", 74}}},
        {155, {{"8", 9}, {"S", 31}, {"/", 53}, {"L Arrow", 75}}},
        {170, {{"9", 10}, {"D", 32}, {"R Shift", 54}, {"KP5", 76}}},
        {185, {{"0", 11}, {"F", 33}, {"KP*", 55}, {"R Arrow", 77}}},
        {200, {{"-", 12}, {"G", 34}, {"Alt", 56}, {"KP+", 78}}},
        {215, {{"=", 13}, {"H", 35}, {"Space", 57}, {"End", 79}}},
        {230, {{"BS", 14}, {"J", 36}, {"CapsLock", 58}, {"DnArrow", 80}}},
        {245, {{"Tab", 15}, {"K", 37}, {"F1", 59}, {"PgDn", 81}}},
        {260, {{"Q", 16}, {"L", 38}, {"F2", 60}, {"Ins", 82}}},
        {275, {{"W", 17}, {";", 39}, {"F3", 61}, {"Del", 83}}},
        {290, {{"E", 18}, {"'", 40}, {"F4", 62}, {"(unused)", 84}}},
        {305, {{"R", 19}, {"`", 41}, {"F5", 63}, {"(unused)", 85}}},
        {320, {{"T", 20}, {"L Shift", 42}, {"F6", 64}, {"(unused)", 86}}},
        {335, {{"Y", 21}, {"\\", 43}, {"F7", 65}, {"F11", 87}}},
        {350, {{"U", 22}, {"Z", 44}, {"F8", 66}, {"F12", 88}}},
    };
    const TReferencePage& scan = Page(2);
    ASSERT_EQ(scan.Rows.size(), 1 + kRows.size());
    EXPECT_EQ(scan.Rows[0].Text, "Scan codes returned by the keyboard hardware");
    EXPECT_EQ(std::make_pair(scan.Rows[0].Left, scan.Rows[0].Top), std::make_pair(5, 5));
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const TReferenceRow& row = scan.Rows[r + 1];
        EXPECT_EQ(row.Left, 5);
        EXPECT_EQ(row.Top, kRows[r].Top);
        EXPECT_EQ(ParseFourEntryRow(row.Text), kRows[r].Entries) << row.Text;
    }
    EXPECT_EQ(scan.Rows[9].Text, "8         9     S        31     /        53     L Arrow  75");
}

TEST(KeyTables, ExtendedCodesTable) {
    struct ExtendedRow {
        int Top;
        std::string Code;
        std::string Key;
        std::string Ctrl;
    };
    const std::vector<ExtendedRow> kRows = {
        {0, "8", "Backspace", "Ctrl+H"},
        {15, "9", "Tab", "Ctrl+I"},
        {30, "13", "Enter", "Ctrl+M"},
        {45, "27", "Escape", "Ctrl+["},
        {65, "3", "Ctrl+@", ""},
        {80, "15", "Shift+Tab  (back tab)", ""},
        {95, "16-25", "Alt+Q to Alt+P (top row of letters)", ""},
        {110, "30-38", "Alt+A to Alt+L (middle row of letters)", ""},
        {125, "44-50", "Alt+Z to Alt+M (bottom row of letters)", ""},
        {140, "59-68", "F1 to F10", ""},
        {160, "82", "Insert", ""},
        {175, "83", "Delete", ""},
        {190, "71", "Home", ""},
        {205, "79", "End", ""},
        {220, "73", "PageUp", ""},
        {235, "81", "PageDown", ""},
        {255, "75", "LeftArrow", ""},
        {270, "77", "RightArrow", ""},
        {285, "72", "UpArrow", ""},
        {300, "80", "DownArrow", ""},
        {320, "84-93", "Shift+F1 to Shift+F10", ""},
        {335, "94-103", "Ctrl+F1 to Ctrl+F10", ""},
        {350, "104-113", "Alt+F1 to Alt+F10", ""},
        {365, "114", "Ctrl+PrintScreen", ""},
        {380, "115", "Ctrl+LeftArrow", ""},
        {395, "116", "Ctrl+RightArrow", ""},
        {410, "117", "Ctrl+End", ""},
        {425, "118", "Ctrl+PageDown", ""},
        {440, "119", "Ctrl+Home", ""},
        {455, "120-131", "Alt+1 to Alt+= (top row of keys)", ""},
        {470, "132", "Ctrl+PageUp", ""},
    };
    const TReferencePage& extended = Page(1);
    ASSERT_EQ(extended.Rows.size(), kRows.size());
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const TReferenceRow& row = extended.Rows[r];
        const ExtendedRow& expected = kRows[r];
        EXPECT_EQ(row.Left, 10);
        EXPECT_EQ(row.Top, expected.Top);
        std::string rest = AfterPaddedField(row.Text, expected.Code, 9);
        if (expected.Ctrl.empty()) {
            EXPECT_EQ(rest, expected.Key);
        } else {
            EXPECT_EQ(AfterPaddedField(rest, expected.Key, 12), expected.Ctrl);
        }
    }
    EXPECT_EQ(extended.Rows[3].Text, "27       Escape      Ctrl+[");
    EXPECT_EQ(extended.Rows[5].Text, "15       Shift+Tab  (back tab)");
}

namespace {

struct WinRow {
    int Top;
    std::string Name;
    std::string Description;
};

void ExpectWinRows(const TReferencePage& page, const std::vector<WinRow>& expected) {
    ASSERT_EQ(page.Rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const TReferenceRow& row = page.Rows[r];
        EXPECT_EQ(row.Left, 10);
        EXPECT_EQ(row.Top, expected[r].Top);
        if (expected[r].Name.empty()) { // a sub-heading spans the whole row
            EXPECT_EQ(row.Text, expected[r].Description);
        } else {
            EXPECT_EQ(AfterPaddedField(row.Text, expected[r].Name, 16), expected[r].Description);
        }
    }
}

} // namespace

TEST(KeyTables, Win1Table) {
    const std::vector<WinRow> kRows = {
        {5, "VK_LBUTTON", "Left mouse button"},
        {20, "VK_RBUTTON", "Right mouse button"},
        {35, "VK_CANCEL", "Control+Break"},
        {50, "VK_MBUTTON", "Middle mouse button"},
        {65, "VK_BACK", "Backspace key"},
        {80, "VK_TAB", "Tab key"},
        {95, "VK_RETURN", "Enter key"},
        {110, "VK_SHIFT", "Shift key"},
        {125, "VK_CONTROL", "Ctrl key"},
        {140, "VK_MENU", "Alt key"},
        {155, "VK_PAUSE", "Pause key"},
        {170, "VK_CAPITAL", "Caps Lock key"},
        {185, "VK_ESCAPE", "Esc key"},
        {200, "VK_SPACE", "Space bar"},
        {215, "VK_PRIOR", "Page Up key"},
        {230, "VK_NEXT", "Page Down key"},
        {245, "VK_END", "End key"},
        {260, "VK_HOME", "Home key"},
        {275, "VK_LEFT", "Left Arrow key"},
        {290, "VK_RIGHT", "Right Arrow key"},
        {305, "VK_UP", "Up Arrow key"},
        {320, "VK_DOWN", "Down Arrow key"},
        {335, "VK_SELECT", "Select key"},
        {350, "VK_PRINT", "Print key (keyboard-specific)"},
        {365, "VK_EXECUTE", "Execute key"},
        {380, "VK_SNAPSHOT", "Print Screen key"},
        {395, "VK_INSERT", "Insert key"},
        {410, "VK_DELETE", "Delete key"},
        {425, "VK_HELP", "Help key"},
        {440, "VK_NUMPAD0 to 9", "(numeric keypad)"},
        {455, "VK_F1 to 24", "(F1 to F24 keys)  (more on next page!)"},
    };
    ExpectWinRows(Page(3), kRows);
    EXPECT_EQ(Page(3).Rows.back().Text, "VK_F1 to 24     (F1 to F24 keys)  (more on next page!)");
}

TEST(KeyTables, Win2Table) {
    const std::vector<WinRow> kRows = {
        {5, "VK_NUMLOCK", "Num Lock key"},
        {20, "VK_SCROLL", "Scroll Lock key"},
        {35, "VK_LWIN", "Left Windows key (Microsoft keyboard)"},
        {50, "VK_RWIN", "Right Windows key (Microsoft keyboard)"},
        {65, "VK_APPS", "Applications key (Microsoft keyboard)"},
        {80, "VK_MULTIPLY", "Multiply key (numeric keypad)"},
        {95, "VK_ADD", "Add key (numeric keypad)"},
        {110, "VK_SEPARATOR", "Separator key (numeric keypad)"},
        {125, "VK_SUBTRACT", "Subtract key (numeric keypad)"},
        {140, "VK_DECIMAL", "Decimal key (numeric keypad)"},
        {155, "VK_DIVIDE", "Divide key (numeric keypad)"},
        {170, "VK_PROCESSKEY", "Process key"},
        {185, "VK_ATTN", "Attn key"},
        {200, "VK_CRSEL", "CrSel key"},
        {215, "VK_EXSEL", "ExSel key"},
        {230, "VK_EREOF", "Erase EOF key"},
        {245, "VK_PLAY", "Play key"},
        {260, "VK_ZOOM", "Zoom key"},
        {275, "VK_PA1", "PA1 key"},
        {290, "VK_OEM_CLEAR", "Clear key"},
        {305, "VK_CLEAR", "Clear key"},
        {320, "VK_NONAME", "Reserved for future use"},
        {350, "", "Keys below only used with GetAsyncKeyState and GetKeyState"},
        {370, "VK_LSHIFT", "Left Shift key"},
        {385, "VK_RSHIFT", "Right Shift key"},
        {400, "VK_LCONTROL", "Left Ctrl key"},
        {415, "VK_RCONTROL", "Right Ctrl key"},
        {430, "VK_LMENU", "Left Alt key"},
        {445, "VK_RMENU", "Right Alt key"},
    };
    ExpectWinRows(Page(4), kRows);
}

TEST(KeyTables, Win2DescriptionsStartInColumn17) {
    for (const TReferenceRow& row : Page(4).Rows) {
        if (row.Text.starts_with("Keys below")) {
            continue;
        }
        ASSERT_GT(row.Text.size(), 16u) << row.Text;
        EXPECT_EQ(row.Text[15], ' ') << row.Text;
        EXPECT_NE(row.Text[16], ' ') << row.Text;
    }
}

TEST(KeyTables, FourEntryRowsAreFiftyNineCharacters) {
    for (const TReferenceRow& row : Page(0).Rows) {
        EXPECT_EQ(row.Text.size(), 59u) << row.Text;
    }
    const std::vector<TReferenceRow>& scanRows = Page(2).Rows;
    for (std::size_t r = 1; r < scanRows.size(); ++r) {
        EXPECT_EQ(scanRows[r].Text.size(), 59u) << scanRows[r].Text;
    }
}

TEST(KeyTables, SeparatorLines) {
    using Line = std::tuple<int, int, int, int>; // left, top, width, height
    EXPECT_EQ(LinesOf(Page(0)),
              (std::vector<Line>{{100, 5, 2, 481}, {210, 5, 2, 481}, {320, 5, 2, 481}}));
    EXPECT_EQ(
        LinesOf(Page(1)),
        (std::vector<Line>{{1, 61, 426, 2}, {1, 156, 426, 2}, {1, 251, 426, 2}, {1, 316, 426, 2}}));
    EXPECT_EQ(LinesOf(Page(2)),
              (std::vector<Line>{{97, 35, 2, 330}, {210, 35, 2, 330}, {322, 35, 2, 330}}));
    EXPECT_TRUE(Page(3).Lines.empty());
    EXPECT_TRUE(Page(4).Lines.empty());
}

TEST(KeyTables, SeparatorLinesNeverCrossText) {
    for (const TReferencePage& page : ReferencePages()) {
        for (const TSeparatorLine& line : page.Lines) {
            for (const TReferenceRow& row : page.Rows) {
                bool sharesRows =
                    line.Top < row.Top + kLineHeight && row.Top < line.Top + line.Height;
                if (!sharesRows) {
                    continue;
                }
                for (std::size_t i = 0; i < row.Text.size(); ++i) {
                    if (row.Text[i] == ' ') {
                        continue;
                    }
                    int cellLeft = row.Left + kCharWidth * static_cast<int>(i);
                    bool crosses =
                        line.Left < cellLeft + kCharWidth && cellLeft < line.Left + line.Width;
                    EXPECT_FALSE(crosses) << page.Caption << ": line at " << line.Left << ","
                                          << line.Top << " crosses \"" << row.Text << "\" at " << i;
                }
            }
        }
    }
}
