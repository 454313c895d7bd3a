// What the edit box's context menu offers: a rule of its own, so that it is
// tested without a window.
#include "vcl/StdCtrls.h"

std::vector<TEditMenuItem> EditMenuItems(const TEditMenuState& state) {
    return {
        {"&Undo", TEditCommand::Undo, state.CanUndo, true},
        {"Cu&t", TEditCommand::Cut, state.HasSelection, false},
        {"&Copy", TEditCommand::Copy, state.HasSelection, false},
        {"&Paste", TEditCommand::Paste, state.ClipboardHasText, false},
        {"&Delete", TEditCommand::Delete, state.HasSelection, true},
        {"Select &All", TEditCommand::SelectAll, state.HasText && !state.AllSelected, false},
    };
}
