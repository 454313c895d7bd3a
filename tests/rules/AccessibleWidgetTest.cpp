// What the widgets are told for screen readers that read the system's own
// windows: the order their children are stacked in and a description.
#include "tests/rules/RuleTest.h"

#include <initializer_list>
#include <vector>

namespace {

using AccessibleWidget = RuleTest;

std::vector<TNativeControl*> Stacked(const TControl& parent) {
    return dynamic_cast<TRecordedWidget&>(*parent.Native()).StackedChildren;
}

std::vector<TNativeControl*> Widgets(std::initializer_list<TControl*> controls) {
    std::vector<TNativeControl*> widgets;
    for (TControl* control : controls) {
        widgets.push_back(control->Native());
    }
    return widgets;
}

} // namespace

// Each parent's children are stacked in tab order, the first on top, as
// Windows' dialog manager and its screen readers take them; those of one
// TabOrder stay in the order they came, whether they take the focus or not.
TEST_F(AccessibleWidget, ChildrenAreStackedInTabOrderWhateverOrderTheyCameIn) {
    TForm* form = MakeForm("Stack");
    TControl* last = Add<TButton>(form, 3);
    TControl* first = Add<TEdit>(form, 0);
    TGroupBox* group = Add<TGroupBox>(form, 1);
    TControl* labelA = Add<TLabel>(group, 0);
    TControl* box = Add<TCheckBox>(group, 0);
    TControl* labelB = Add<TLabel>(group, 0);
    TControl* middle = Add<TEdit>(form, 2);
    EXPECT_EQ(Stacked(*form), Widgets({first, group, middle, last}));
    EXPECT_EQ(Stacked(*group), Widgets({labelA, box, labelB}));
    // A new tab order restacks; a control moved to another parent takes its
    // place there.
    last->SetTabOrder(-1);
    EXPECT_EQ(Stacked(*form), Widgets({last, first, group, middle}));
    middle->SetParent(group);
    EXPECT_EQ(Stacked(*form), Widgets({last, first, group}));
    EXPECT_EQ(Stacked(*group), Widgets({labelA, box, labelB, middle}));
}

TEST_F(AccessibleWidget, TheDescriptionGoesToTheWidget) {
    TButton* button = Add<TButton>(MakeForm("Described"));
    button->SetAccessibleDescription("Opens the next window");
    EXPECT_EQ(Recording::Of<TRecordedButton>(*button).AccessibleDescription,
              "Opens the next window");
    button->SetAccessibleDescription("");
    EXPECT_EQ(Recording::Of<TRecordedButton>(*button).AccessibleDescription, "");
}
