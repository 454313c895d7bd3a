// The Keys dialog on screen: its pages as built from the tables, the row
// widths in the face that renders them, page switching and reopening.
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "reference/KeyTables.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"

#include <gtest/gtest.h>

namespace {

void OpenKeys(TGuiHarness& gui) {
    gui.ClickControl(Form1->Button2);
    ASSERT_TRUE(gui.WaitUntil([] { return Form2->Visible(); }));
    gui.ClickControl(Form2->Button3);
    ASSERT_TRUE(gui.WaitUntil([] { return Form4->Visible(); }));
    gui.FocusForm(Form4);
}

int ActivePageIndex(TGuiHarness& gui) {
    return gui.Gui([] {
        for (int i = 0; i < Form4->PageControl1->PageCount(); ++i) {
            if (Form4->PageControl1->Page(i) == Form4->PageControl1->ActivePage()) {
                return i;
            }
        }
        return -1;
    });
}

// A row label is one line of "Courier New" at 11 px, which both systems
// give as Liberation Mono, each with its own line height: FLTK's, and the
// font's ascent plus descent as GDI reports them (under Wine).
#ifdef _WIN32
constexpr int kRowHeight = 12;
#else
constexpr int kRowHeight = 14;
#endif

} // namespace

TEST(KeysDialog, ShowsEveryTableRowWhereTheTablesPlaceIt) {
    TGuiHarness gui;
    OpenKeys(gui);
    EXPECT_EQ(gui.Gui([] { return Form4->Caption(); }), " Numora 1.0  -  Keys");
    EXPECT_EQ(gui.Gui([] { return Form4->ClientWidth() * 1000 + Form4->ClientHeight(); }),
              458 * 1000 + 534);
    TPoint at = gui.Gui([] { return Form4->ScreenPosition(); });
    TPoint designed = gui.ClientAt(Form4, 294, 114);
    EXPECT_EQ(at.X, designed.X);
    EXPECT_EQ(at.Y, designed.Y);
    EXPECT_EQ(ActivePageIndex(gui), 0);
    EXPECT_TRUE(gui.Gui([] { return Form4->PageControl1->Focused(); }));

    const std::vector<TReferencePage>& pages = ReferencePages();
    ASSERT_EQ(pages.size(), 5u);
    const int rowCounts[] = {32, 31, 23, 31, 29};
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(pages[static_cast<std::size_t>(p)].Caption);
        EXPECT_EQ(gui.Gui([p] { return Form4->PageControl1->Page(p)->Caption(); }),
                  pages[static_cast<std::size_t>(p)].Caption);
        ASSERT_EQ(gui.Gui([p] { return static_cast<int>(Form4->RowLabels[p].size()); }),
                  rowCounts[p]);
        for (int r = 0; r < rowCounts[p]; ++r) {
            const TReferenceRow& row =
                pages[static_cast<std::size_t>(p)].Rows[static_cast<std::size_t>(r)];
            TLabel* label =
                gui.Gui([p, r] { return Form4->RowLabels[p][static_cast<std::size_t>(r)]; });
            EXPECT_EQ(gui.Gui([label] { return label->Caption(); }), row.Text);
            EXPECT_EQ(gui.Gui([label] { return label->Left() * 1000 + label->Top(); }),
                      row.Left * 1000 + row.Top);
            EXPECT_EQ(gui.Gui([label] { return label->Height(); }), kRowHeight) << row.Text;
            bool fourEntryRow = (p == 0 || p == 2) && row.Text.size() == 59;
            if (fourEntryRow) {
                // 7 pixels a character cell: the separator lines fall in the gaps.
                EXPECT_EQ(gui.Gui([label] { return label->Width(); }), 413) << row.Text;
            }
        }
        EXPECT_EQ(gui.Gui([p] { return static_cast<int>(Form4->SeparatorBevels[p].size()); }),
                  static_cast<int>(pages[static_cast<std::size_t>(p)].Lines.size()));
    }
}

TEST(KeysDialog, KeysAndTabsSwitchPagesAndTheDialogReopensOnTheLastOne) {
    TGuiHarness gui;
    OpenKeys(gui);
    const char* names[] = {"keys-ascii", "keys-extended", "keys-scan", "keys-win1", "keys-win2"};
    gui.Screenshot(ScreenshotPath(names[0]));
    gui.Key("Right");
    EXPECT_EQ(ActivePageIndex(gui), 1);
    gui.Screenshot(ScreenshotPath(names[1]));
    gui.Key("Tab", "ctrl");
    EXPECT_EQ(ActivePageIndex(gui), 2);
    gui.Screenshot(ScreenshotPath(names[2]));
    gui.Key("Tab", "ctrl");
    gui.Key("Tab", "ctrl");
    EXPECT_EQ(ActivePageIndex(gui), 4);
    gui.Screenshot(ScreenshotPath(names[4]));
    gui.Key("Tab", "ctrl"); // round to the first
    EXPECT_EQ(ActivePageIndex(gui), 0);
    gui.Key("Tab", "ctrl+shift");
    EXPECT_EQ(ActivePageIndex(gui), 4);
    gui.Key("Left");
    EXPECT_EQ(ActivePageIndex(gui), 3);
    gui.Screenshot(ScreenshotPath(names[3]));
    gui.Key("Tab"); // the tabs are the only focus stop
    EXPECT_TRUE(gui.Gui([] { return Form4->PageControl1->Focused(); }));

    TRect scanTab = gui.Gui([] { return Form4->PageControl1->TabRect(2); });
    ASSERT_LT(scanTab.Left, scanTab.Right);
    gui.Click((scanTab.Left + scanTab.Right) / 2, (scanTab.Top + scanTab.Bottom) / 2);
    EXPECT_EQ(ActivePageIndex(gui), 2);

    gui.Key("F4", "alt");
    ASSERT_TRUE(gui.WaitUntil([] { return !Form4->Visible() && !Form2->Visible(); }));
    OpenKeys(gui);
    EXPECT_EQ(ActivePageIndex(gui), 2);
}
