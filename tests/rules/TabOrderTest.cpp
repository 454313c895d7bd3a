// Tab and Shift+Tab: by TabOrder within each parent, into group boxes and
// the page shown, past hidden and disabled controls, round at the ends.
#include "tests/rules/RuleTest.h"

#include <map>
#include <vector>

namespace {

constexpr TShiftState kShift{ssShift};

class TabOrder : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        form = MakeForm("Tabs");
        // Made out of tab order: the order is TabOrder's, not the making's.
        Name(Add<TEdit>(form, 2), "Second");
        first = Add<TEdit>(form, 0);
        Name(first, "First");
        TGroupBox* group = Add<TGroupBox>(form, 1);
        Name(Add<TCheckBox>(group, 3), "GroupLast");
        Name(Add<TCheckBox>(group, 0), "GroupFirst");
        Add<TCheckBox>(group, 1)->SetVisible(false);
        Add<TCheckBox>(group, 2)->SetEnabled(false);
        TGroupBox* disabledGroup = Add<TGroupBox>(form, 3);
        Add<TEdit>(disabledGroup, 0);
        disabledGroup->SetEnabled(false);
        TGroupBox* hiddenGroup = Add<TGroupBox>(form, 4);
        Add<TEdit>(hiddenGroup, 0);
        hiddenGroup->SetVisible(false);
        Name(Add<TButton>(form, 5), "Button");
        form->Show();
    }

    void Name(TControl* control, const std::string& name) { names[control] = name; }

    std::string FocusName() const {
        for (const auto& [control, name] : names) {
            if (control->Focused()) {
                return name;
            }
        }
        return Recording::Focused() ? "(unnamed)" : "(none)";
    }

    // Presses key n times and gives the controls that had the focus after each.
    std::vector<std::string> Walk(int n, TShiftState shift = {}) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Window(form).PressKey(VK_TAB, shift), TKeyOutcome::Form);
            seen.push_back(FocusName());
        }
        return seen;
    }

    TForm* form = nullptr;
    TEdit* first = nullptr;
    std::map<TControl*, std::string> names;
};

} // namespace

TEST_F(TabOrder, ForwardIntoGroupBoxesPastHiddenAndDisabledRoundTheEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Walk(6), (V{"First", "GroupFirst", "GroupLast", "Second", "Button", "First"}));
}

TEST_F(TabOrder, ShiftTabGoesBackward) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Walk(6, kShift),
              (V{"Button", "Second", "GroupLast", "GroupFirst", "First", "Button"}));
}

TEST_F(TabOrder, StartsFromTheFocusedControl) {
    struct TStart {
        const char* Control;
        bool Backward;
        const char* Next;
    };
    const TStart starts[] = {
        {"GroupLast", false, "Second"},
        {"GroupFirst", true, "First"},
        {"Button", false, "First"},
        {"First", true, "Button"},
    };
    for (const TStart& start : starts) {
        for (const auto& [control, name] : names) {
            if (name == start.Control) {
                control->SetFocus();
            }
        }
        ASSERT_EQ(FocusName(), start.Control);
        EXPECT_EQ(Walk(1, start.Backward ? kShift : TShiftState{}),
                  std::vector<std::string>{start.Next})
            << "from " << start.Control;
    }
}

TEST_F(TabOrder, NeverReachesTheKeyHandler) {
    int keys = 0;
    first->OnKeyDown = [&keys](TObject*, WORD&, TShiftState) { ++keys; };
    first->SetFocus();
    Walk(1);
    first->SetFocus();
    Walk(1, kShift);
    EXPECT_EQ(keys, 0);
}

// The page control is a stop of its own; the controls on the page shown
// follow it, those on the other pages are never reached.
TEST_F(TabOrder, IntoThePageShownOnly) {
    TForm* pages = MakeForm("Pages");
    TEdit* before = Add<TEdit>(pages, 0);
    TPageControl* control = Add<TPageControl>(pages, 1, 8, 40, 200, 120);
    TTabSheet* sheets[2] = {new TTabSheet(pages), new TTabSheet(pages)};
    TEdit* onPage[2] = {};
    for (int i = 0; i < 2; ++i) {
        sheets[i]->SetPageControl(control);
        onPage[i] = Add<TEdit>(sheets[i], 0);
    }
    TButton* after = Add<TButton>(pages, 2);
    pages->Show();
    before->SetFocus();

    TRecordedForm& window = Window(pages);
    window.PressKey(VK_TAB);
    EXPECT_TRUE(control->Focused());
    window.PressKey(VK_TAB);
    EXPECT_TRUE(onPage[0]->Focused());
    window.PressKey(VK_TAB);
    EXPECT_TRUE(after->Focused());

    // The user picks the second page by its tab.
    ASSERT_TRUE(Recording::Of<TRecordedPageControl>(*control).UserPickPage(1));
    control->SetFocus();
    window.PressKey(VK_TAB);
    EXPECT_TRUE(onPage[1]->Focused());
    window.PressKey(VK_TAB, kShift);
    window.PressKey(VK_TAB, kShift);
    EXPECT_TRUE(before->Focused());
}
