#include "reference/KeyTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <set>
#include <string>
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

} // namespace

TEST(KeyTables, PagesInTabOrder) {
    std::vector<std::string> captions;
    for (const TReferencePage& page : ReferencePages()) {
        captions.push_back(page.Caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Ascii Key Codes", "Extended Codes", "Scan Codes",
                                                  "Win 1", "Win 2"}));
}

TEST(KeyTables, QuotedRowsVerbatim) {
    struct TQuoted {
        std::size_t Page;
        std::size_t Row;
        const char* Text;
    };
    const TQuoted kQuoted[] = {
        {0, 1, "Ctrl+A    1     !        33     A        65     a        97"},
        {0, 31, "Ctrl+-   31     ?        63     _        95     Ctrl+BS 127"},
        {1, 3, "27       Escape      Ctrl+["},
        {1, 5, "15       Shift+Tab  (back tab)"},
        {2, 0, "Scan codes returned by the keyboard hardware"},
        {2, 9, "8         9     S        31     /        53     L Arrow  75"},
        {3, 30, "VK_F1 to 24     (F1 to F24 keys)  (more on next page!)"},
    };
    for (const TQuoted& quoted : kQuoted) {
        ASSERT_LT(quoted.Row, Page(quoted.Page).Rows.size()) << quoted.Text;
        EXPECT_EQ(Page(quoted.Page).Rows[quoted.Row].Text, quoted.Text);
    }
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

TEST(KeyTables, WinRowsNameAKeyAndDescribeItFromColumn17) {
    for (std::size_t p : {3u, 4u}) {
        std::set<std::string> names;
        for (const TReferenceRow& row : Page(p).Rows) {
            if (row.Text.starts_with("Keys below")) {
                continue; // the one sub-heading
            }
            EXPECT_TRUE(row.Text.starts_with("VK_")) << row.Text;
            ASSERT_GT(row.Text.size(), 16u) << row.Text;
            EXPECT_EQ(row.Text[15], ' ') << row.Text;
            EXPECT_NE(row.Text[16], ' ') << row.Text;
            EXPECT_TRUE(names.insert(TrimRight(row.Text.substr(0, 16))).second)
                << "twice: " << row.Text;
        }
    }
}

TEST(KeyTables, ScanCodesRunDownEachColumnFromOne) {
    const TReferencePage& scan = Page(2);
    ASSERT_EQ(scan.Rows.size(), 23u); // a heading and 22 rows
    std::set<std::string> keys;
    for (std::size_t r = 1; r < scan.Rows.size(); ++r) {
        std::vector<Entry> entries = ParseFourEntryRow(scan.Rows[r].Text);
        ASSERT_EQ(entries.size(), 4u) << scan.Rows[r].Text;
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(entries[column].second, static_cast<int>(r) + 22 * column)
                << scan.Rows[r].Text;
            const std::string& key = entries[column].first;
            EXPECT_FALSE(key.empty()) << scan.Rows[r].Text;
            EXPECT_TRUE(key == "(unused)" || keys.insert(key).second) << "twice: " << key;
        }
    }
}

TEST(KeyTables, ExtendedRowsGiveACodeOrARangeAndAKey) {
    for (const TReferenceRow& row : Page(1).Rows) {
        ASSERT_GT(row.Text.size(), 9u) << row.Text;
        const std::string code = TrimRight(row.Text.substr(0, 9));
        const std::size_t dash = code.find('-');
        int low = -1;
        int high = -1;
        const char* end = code.data() + code.size();
        if (dash == std::string::npos) {
            auto [ptr, ec] = std::from_chars(code.data(), end, low);
            EXPECT_TRUE(ec == std::errc() && ptr == end) << row.Text;
            high = low;
        } else {
            auto [ptr, ec] = std::from_chars(code.data(), code.data() + dash, low);
            EXPECT_TRUE(ec == std::errc() && ptr == code.data() + dash) << row.Text;
            auto [ptr2, ec2] = std::from_chars(code.data() + dash + 1, end, high);
            EXPECT_TRUE(ec2 == std::errc() && ptr2 == end) << row.Text;
        }
        EXPECT_GT(low, 0) << row.Text;
        EXPECT_LE(low, high) << row.Text;
        EXPECT_NE(low == high, dash != std::string::npos) << "a range of one: " << row.Text;
        EXPECT_LE(high, 255) << row.Text;
        EXPECT_NE(row.Text[9], ' ') << "no key after the code: " << row.Text;
    }
}

// Every row and line inside the page area (a 447 x 525 page control less
// its tabs and border), each row below the one before without touching it,
// the rows of a page in one column.
TEST(KeyTables, RowsStandInOrderInsideTheirPage) {
    constexpr int kPageWidth = 439;
    constexpr int kPageHeight = 497;
    for (const TReferencePage& page : ReferencePages()) {
        SCOPED_TRACE(page.Caption);
        ASSERT_FALSE(page.Rows.empty());
        for (std::size_t r = 0; r < page.Rows.size(); ++r) {
            const TReferenceRow& row = page.Rows[r];
            EXPECT_EQ(row.Left, page.Rows[0].Left) << row.Text;
            EXPECT_GE(row.Top, 0) << row.Text;
            EXPECT_LE(row.Left + kCharWidth * static_cast<int>(row.Text.size()), kPageWidth)
                << row.Text;
            EXPECT_LE(row.Top + kLineHeight, kPageHeight) << row.Text;
            if (r > 0) {
                EXPECT_GE(row.Top, page.Rows[r - 1].Top + kLineHeight) << row.Text;
            }
        }
        for (const TSeparatorLine& line : page.Lines) {
            EXPECT_TRUE((line.Width == 2) != (line.Height == 2))
                << "neither horizontal nor vertical at " << line.Left << "," << line.Top;
            EXPECT_GE(line.Left, 0);
            EXPECT_GE(line.Top, 0);
            EXPECT_LE(line.Left + line.Width, kPageWidth);
            EXPECT_LE(line.Top + line.Height, kPageHeight);
        }
    }
}

// A horizontal line stands in the gap between two rows; a vertical one
// runs the height of every row of entries it separates.
TEST(KeyTables, SeparatorLinesLieBetweenRowsAndColumns) {
    for (const TReferencePage& page : ReferencePages()) {
        SCOPED_TRACE(page.Caption);
        for (const TSeparatorLine& line : page.Lines) {
            if (line.Height == 2) {
                auto below = std::find_if(page.Rows.begin(), page.Rows.end(),
                                          [&](const TReferenceRow& row) { return row.Top > line.Top; });
                ASSERT_NE(below, page.Rows.begin()) << "line above every row at " << line.Top;
                ASSERT_NE(below, page.Rows.end()) << "line below every row at " << line.Top;
                EXPECT_GE(line.Top, std::prev(below)->Top + kLineHeight) << line.Top;
                EXPECT_LE(line.Top + line.Height, below->Top) << line.Top;
                continue;
            }
            for (const TReferenceRow& row : page.Rows) {
                if (row.Text.size() != 59) {
                    continue; // not a row of four entries
                }
                EXPECT_LE(line.Top, row.Top) << line.Left << ": " << row.Text;
                EXPECT_GE(line.Top + line.Height, row.Top + kLineHeight)
                    << line.Left << ": " << row.Text;
            }
        }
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
