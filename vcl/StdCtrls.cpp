// Edit box, push button, check box, label and group box.
#include "vcl/StdCtrls.h"

#include "vcl/Forms.h"
#include "vcl/Native.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

TNativeCase NativeCaseOf(TEditCharCase charCase) {
    switch (charCase) {
    case ecUpperCase:
        return TNativeCase::Upper;
    case ecLowerCase:
        return TNativeCase::Lower;
    default:
        return TNativeCase::Normal;
    }
}

// Keys that are only held for the chord that follows (Shift of Shift+Tab),
// not keys given to the box.
bool IsModifierKey(WORD key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LWIN ||
           key == VK_RWIN || key == VK_CAPITAL || key == VK_NUMLOCK;
}

} // namespace

std::string ApplyCharCase(std::string text, TEditCharCase charCase) {
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            continue; // part of a multi-byte character
        }
        if (charCase == ecUpperCase) {
            c = static_cast<char>(std::toupper(byte));
        } else if (charCase == ecLowerCase) {
            c = static_cast<char>(std::tolower(byte));
        }
    }
    return text;
}

TEdit::TEdit(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::Edit, this));
    SetTabStop(true);
    SetColor(clWindow);
    Font().SetName("MS Sans Serif");
}

std::string TEdit::Text() const {
    return Native()->Text();
}

void TEdit::SetText(const std::string& text) {
    Native()->SetText(ApplyCharCase(text, charCase_));
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    Native()->SetMaxLength(maxLength);
}

void TEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    Native()->SetCase(NativeCaseOf(charCase));
    // The case mode acts on what is typed from now on; the text already
    // there is rewritten, keeping the selection.
    int anchor = 0;
    int caret = 0;
    Native()->Selection(anchor, caret);
    Native()->SetText(ApplyCharCase(Native()->Text(), charCase_));
    Native()->SetSelection(anchor, caret);
}

void TEdit::SelectAll() {
    Native()->SetSelection(0, static_cast<int>(Native()->Text().size()));
}

int TEdit::SelStart() const {
    int anchor = 0;
    int caret = 0;
    Native()->Selection(anchor, caret);
    return std::min(anchor, caret);
}

int TEdit::SelLength() const {
    int anchor = 0;
    int caret = 0;
    Native()->Selection(anchor, caret);
    return std::abs(caret - anchor);
}

void TEdit::SetFocus() {
    TControl::SetFocus();
    if (autoSelect_) {
        SelectAll();
    }
}

bool TEdit::NativeKeyDown(WORD key, TShiftState shift) {
    if (IsModifierKey(key)) {
        return true;
    }
    // The key handler sees the key before the box acts on it.
    WORD handled = key;
    if (OnKeyDown) {
        RunHandler([&] { OnKeyDown(this, handled, shift); });
    }
    if (handled == 0) {
        return false;
    }
    // The context-menu key and Shift+F10 open the menu under the box.
    bool shiftOnly = shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (!Native()->HasPlatformContextMenu() && (key == VK_APPS || (key == VK_F10 && shiftOnly))) {
        TPoint origin = ClientOrigin();
        NativeContextMenu(origin.X + 2, origin.Y + Height());
        return false;
    }
    // Enter is neither a character nor a move of the focus.
    return key != VK_RETURN;
}

std::vector<TEditMenuItem> TEdit::ContextMenuItems() const {
    TEditMenuState state;
    const int length = static_cast<int>(Text().size());
    state.CanUndo = Native()->CanUndo();
    state.HasSelection = SelLength() > 0;
    state.HasText = length > 0;
    state.AllSelected = length > 0 && SelLength() == length;
    state.ClipboardHasText = Native()->ClipboardHasText();
    return EditMenuItems(state);
}

void TEdit::DoCommand(TEditCommand command) {
    switch (command) {
    case TEditCommand::Undo:
        Native()->Undo();
        break;
    case TEditCommand::Cut:
        Native()->CopySelection();
        Native()->DeleteSelection();
        break;
    case TEditCommand::Copy:
        Native()->CopySelection();
        break;
    case TEditCommand::Paste:
        Native()->Paste();
        break;
    case TEditCommand::Delete:
        Native()->DeleteSelection();
        break;
    case TEditCommand::SelectAll:
        SelectAll();
        break;
    }
}

void TEdit::NativeContextMenu(int x, int y) {
    // The menu acts on this box, so it takes the focus, keeping its
    // selection; it is not a click: OnClick does not run.
    if (!Focused()) {
        Native()->Focus();
        NativeFocusGained();
    }
    std::vector<TEditMenuItem> items = ContextMenuItems();
    std::vector<TNativeMenuItem> lines;
    for (const TEditMenuItem& item : items) {
        lines.push_back({item.Caption, item.Enabled, item.SeparatorAfter});
    }
    int picked = Native()->PopupMenu(lines, x, y);
    if (picked >= 0 && picked < static_cast<int>(items.size()) &&
        items[static_cast<std::size_t>(picked)].Enabled) {
        DoCommand(items[static_cast<std::size_t>(picked)].Command);
    }
}

void TEdit::NativeClick() {
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

TButton::TButton(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::Button, this));
    SetTabStop(true);
}

void TButton::Click() {
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

bool TButton::NativeKeyDown(WORD key, TShiftState) {
    // With no default button on a form, Enter clicks the focused button.
    if (key != VK_RETURN) {
        return false;
    }
    Click();
    return true;
}

TCheckBox::TCheckBox(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::CheckBox, this));
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::SetChecked(bool checked) {
    Native()->SetChecked(checked);
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

void TCheckBox::NativeToggled(bool checked) {
    SetChecked(checked);
}

TLabel::TLabel(TControl* owner) : TControl(owner) {
    SetNative(Native::Create(TNativeKind::Label, this));
    SetParentColor(true);
}

void TLabel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    AutoSize();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AutoSize();
}

void TLabel::AutoSize() {
    TForm* form = ParentForm();
    if (form && !form->HasBeenShown()) {
        return; // sized when the form first shows
    }
    AdjustSize();
}

void TLabel::AdjustSize() {
    TPoint extent = Native::TextExtent(Font(), Caption());
    if (Width() != extent.X || Height() != extent.Y) {
        SetBounds(Left(), Top(), extent.X, extent.Y);
    }
}

TGroupBox::TGroupBox(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::GroupBox, this));
    SetParentColor(true);
}
