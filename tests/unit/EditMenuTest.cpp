// The edit box's context menu: six items in two separated groups, each
// greyed exactly when it cannot act.
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Enabled items as a string of initials, U X C P D A, '-' for greyed.
std::string Enabled(const TEditMenuState& state) {
    std::string shown;
    const char initials[] = {'U', 'X', 'C', 'P', 'D', 'A'};
    auto items = EditMenuItems(state);
    for (std::size_t i = 0; i < items.size(); ++i) {
        shown += items[i].Enabled ? initials[i] : '-';
    }
    return shown;
}

struct TMenuCase {
    TEditMenuState State;
    const char* Enabled;
};

} // namespace

TEST(EditMenuItems, ItemsInOrderWithTheirSeparators) {
    auto items = EditMenuItems({});
    ASSERT_EQ(items.size(), 6u);
    const char* captions[] = {"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"};
    const TEditCommand commands[] = {TEditCommand::Undo,   TEditCommand::Cut,
                                     TEditCommand::Copy,   TEditCommand::Paste,
                                     TEditCommand::Delete, TEditCommand::SelectAll};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Caption, captions[i]);
        EXPECT_EQ(items[i].Command, commands[i]);
        // A separator after Undo and after Delete.
        EXPECT_EQ(items[i].SeparatorAfter, i == 0 || i == 4) << captions[i];
    }
}

TEST(EditMenuItems, EachItemIsGreyedWhenItCannotAct) {
    // CanUndo, HasSelection, HasText, AllSelected, ClipboardHasText.
    const TMenuCase cases[] = {
        {{false, false, false, false, false}, "------"}, // empty box, empty clipboard
        {{false, false, false, false, true}, "---P--"},
        {{true, false, true, false, false}, "U----A"}, // typed, nothing selected
        {{false, true, true, false, false}, "-XC-DA"}, // part selected
        {{false, true, true, true, true}, "-XCPD-"},   // all selected
        {{true, true, true, true, true}, "UXCPD-"},
    };
    for (const TMenuCase& c : cases) {
        EXPECT_EQ(Enabled(c.State), c.Enabled);
    }
}
