// The page control: the keys on its tabs, a page picked by the user, and
// the page on show kept while hidden.
#include "tests/rules/RuleTest.h"

namespace {

// Fixture for every test here: a form holding a page control with three tab sheets captioned "Page
// 1" to "Page 3", attached before the form shows. It keeps the recorded backend widget so tests
// can compare the library's active page with what the backend shows.
class PageControl : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        form = MakeForm("Pages");
        // Tab order 0 at 5,5, sized 280 by 180; the page-area check later asks the backend for the
        // area of this same size.
        control = Add<TPageControl>(form, 0, 5, 5, 280, 180);
        for (int i = 0; i < 3; ++i) {
            sheets[i] = new TTabSheet(form);
            sheets[i]->SetCaption("Page " + std::to_string(i + 1));
            sheets[i]->SetPageControl(control);
        }
        form->Show();
        widget = &Recording::Of<TRecordedPageControl>(*control);
    }

    // Maps ActivePage back to 0..2 by pointer; it gives -1 when the active page is none of the
    // three sheets, e.g. null.
    int ActiveIndex() const {
        for (int i = 0; i < 3; ++i) {
            if (control->ActivePage() == sheets[i]) {
                return i;
            }
        }
        return -1;
    }

    TForm* form = nullptr;
    TPageControl* control = nullptr;
    TTabSheet* sheets[3] = {};
    TRecordedPageControl* widget = nullptr;
};

// One key press: the page to start on, the key with its ss shift flags, the page index expected
// afterwards, and who handled the press.
struct TKeyCase {
    int From;
    WORD Key;
    unsigned Shift;
    int To;
    TKeyOutcome Outcome;
};

// Ctrl+Tab and Ctrl+Shift+Tab wrap round (2 to 0, 0 to 2), arrows clamp, and Home and Ctrl+A fall
// to default handling without changing page.
const TKeyCase kKeys[] = {
    {0, VK_TAB, ssCtrl, 1, TKeyOutcome::Control},
    {2, VK_TAB, ssCtrl, 0, TKeyOutcome::Control}, // round
    {0, VK_TAB, ssCtrl | ssShift, 2, TKeyOutcome::Control},
    {1, VK_TAB, ssCtrl | ssShift, 0, TKeyOutcome::Control},
    {0, VK_RIGHT, 0, 1, TKeyOutcome::Control},
    {1, VK_DOWN, 0, 2, TKeyOutcome::Control},
    {2, VK_RIGHT, 0, 2, TKeyOutcome::Control}, // arrows stop at the ends
    {2, VK_LEFT, 0, 1, TKeyOutcome::Control},
    {1, VK_UP, 0, 0, TKeyOutcome::Control},
    {0, VK_LEFT, 0, 0, TKeyOutcome::Control},
    {1, VK_HOME, 0, 1, TKeyOutcome::Default},
    {1, 'A', ssCtrl, 1, TKeyOutcome::Default},
    // Tab alone is a focus move, the form's.
    {1, VK_TAB, 0, 1, TKeyOutcome::Form},
};

} // namespace

TEST_F(PageControl, TheKeysOnTheTabsSwitchPages) {
    for (const TKeyCase& c : kKeys) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.From << " key " << c.Key << " shift " << c.Shift);
        // Setting the page and then the focus makes every case start on its own page, with the key
        // going to the control.
        control->SetActivePage(sheets[c.From]);
        control->SetFocus();
        EXPECT_EQ(Window(form).PressKey(c.Key, TShiftState{c.Shift}), c.Outcome);
        EXPECT_EQ(ActiveIndex(), c.To);
        // ShownPage is checked as well as ActivePage, so the library and the backend must agree
        // after each key.
        EXPECT_EQ(widget->ShownPage, c.To);
    }
}

TEST_F(PageControl, APagePickedByItsTabBecomesTheActivePage) {
    // Asserted, since the checks below only mean anything if the simulated click took effect.
    ASSERT_TRUE(widget->UserPickPage(2));
    EXPECT_EQ(control->ActivePage(), sheets[2]);
    EXPECT_TRUE(sheets[2]->IsOnShow());
    EXPECT_FALSE(sheets[0]->IsOnShow());
    control->SetFocus();
    // Left from the picked page 2 lands on 1, so the pick also moved the index that the arrow keys
    // start from.
    Window(form).PressKey(VK_LEFT);
    EXPECT_EQ(control->ActivePage(), sheets[1]);
}

TEST_F(PageControl, PagesAreAddedBehindThePageOnShowAndKeepIt) {
    EXPECT_EQ(widget->ShownPage, 0); // the first page added, the others behind it
    EXPECT_EQ(widget->Captions, (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    sheets[1]->SetCaption("Renamed");
    EXPECT_EQ(widget->Captions[1], "Renamed");
    // Each page fills the area the backend gives.
    TRect area = widget->PageArea(280, 180);
    // The recorded sheet must match PageArea exactly; Right and Bottom are the far edges, so width
    // is Right minus Left.
    auto& sheet = Recording::Of<TRecordedTabSheet>(*sheets[2]);
    EXPECT_EQ(sheet.Left, area.Left);
    EXPECT_EQ(sheet.Top, area.Top);
    EXPECT_EQ(sheet.Width, area.Right - area.Left);
    EXPECT_EQ(sheet.Height, area.Bottom - area.Top);

    // The page changes while the control is hidden, and the form is hidden and shown again; the
    // third page must still be on show afterwards.
    control->SetVisible(false);
    control->SetActivePage(sheets[2]);
    form->Hide();
    form->Show();
    control->SetVisible(true);
    EXPECT_EQ(control->ActivePage(), sheets[2]);
    EXPECT_EQ(widget->ShownPage, 2);
}
