// Edit box, push button, check box, label and group box.
#include "vcl/StdCtrls.h"

#include "vcl/CharCase.h"
#include "vcl/Forms.h"
#include "vcl/OutsideText.h"
#include "vcl/TextLines.h"

#include <algorithm>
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

TEdit::TEdit(TControl* owner) : TWinControl(owner), edit_(Native::CreateEdit(*this)) {
    SetNative(edit_, edit_, edit_);
    SetTabStop(true);
    SetColor(clWindow);
}

std::string TEdit::Text() const {
    return edit_->Text();
}

void TEdit::SetText(const std::string& text) {
    edit_->SetText(ApplyCharCase(text, NativeCaseOf(charCase_)));
    Accessibility::Notify(*this, TAccessibleChange::Text);
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    edit_->SetMaxLength(maxLength);
}

void TEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    edit_->SetCase(NativeCaseOf(charCase));
    // The case mode acts on what is typed from now on; the text already
    // there is rewritten, keeping the selection.
    int anchor = 0;
    int caret = 0;
    edit_->Selection(anchor, caret);
    edit_->SetText(ApplyCharCase(edit_->Text(), NativeCaseOf(charCase_)));
    edit_->SetSelection(anchor, caret);
    Accessibility::Notify(*this, TAccessibleChange::Text);
}

void TEdit::SelectAll() {
    edit_->SetSelection(0, static_cast<int>(edit_->Text().size()));
}

int TEdit::SelStart() const {
    int anchor = 0;
    int caret = 0;
    edit_->Selection(anchor, caret);
    return std::min(anchor, caret);
}

int TEdit::SelLength() const {
    int anchor = 0;
    int caret = 0;
    edit_->Selection(anchor, caret);
    return std::abs(caret - anchor);
}

void TEdit::Selection(int& anchor, int& caret) const {
    edit_->Selection(anchor, caret);
}

void TEdit::SetSelection(int anchor, int caret) {
    edit_->SetSelection(anchor, caret);
}

TRect TEdit::CharacterBounds(int at) const {
    TRect box = edit_->CharacterBox(at);
    TPoint origin = ClientOrigin();
    return {box.Left + origin.X, box.Top + origin.Y, box.Right + origin.X, box.Bottom + origin.Y};
}

// The widget reports these changes (NativeChanged), as it does the user's.
// Text the box takes nothing of (none, or a first line that is empty)
// still replaces start..end: with nothing.
void TEdit::ReplaceText(int start, int end, const std::string& text) {
    edit_->SetSelection(start, end);
    if (TextForBox(text, NativeCaseOf(charCase_), 1, TTextUnit::Character).empty()) {
        edit_->DeleteSelection();
    } else {
        edit_->InsertText(text);
    }
}

bool TEdit::AccessibleReplace(int start, int end, const std::string& text) {
    if (!Accessibility::TakesRequest(*this)) {
        return false;
    }
    ReplaceText(start, end, text);
    TellTypedLater();
    return true;
}

bool TEdit::AccessibleCopy(int start, int end) {
    if (!Accessibility::TakesRequest(*this)) {
        return false;
    }
    int anchor = 0;
    int caret = 0;
    edit_->Selection(anchor, caret);
    edit_->SetSelection(start, end);
    edit_->CopySelection();
    edit_->SetSelection(anchor, caret);
    return true;
}

bool TEdit::AccessibleCut(int start, int end) {
    if (!Accessibility::TakesRequest(*this)) {
        return false;
    }
    edit_->SetSelection(start, end);
    edit_->CopySelection();
    edit_->DeleteSelection();
    TellTypedLater();
    return true;
}

bool TEdit::AccessiblePaste(int at) {
    if (!Accessibility::TakesRequest(*this)) {
        return false;
    }
    edit_->SetSelection(at, at);
    edit_->Paste();
    TellTypedLater();
    return true;
}

void TEdit::TellTypedLater() {
    Accessibility::RequestWork(*this, [](TControl& control) {
        auto& edit = static_cast<TEdit&>(control);
        if (edit.OnKeyDown) {
            WORD key = VK_PROCESSKEY;
            RunHandler([&] { edit.OnKeyDown(&edit, key, TShiftState{}); });
        }
    });
}

void TEdit::DeleteText(int start, int end) {
    edit_->SetSelection(start, end);
    edit_->DeleteSelection();
}

unsigned TEdit::AccessibleStates() const {
    return AccessibleState::Editable | AccessibleState::SingleLine;
}

void TEdit::SetAccessibleName(const std::string& name) {
    TWinControl::SetAccessibleName(name);
    if (Native::Capabilities().EditNames) {
        edit_->SetAccessibleName(name);
    }
}

void TEdit::NativeChanged() {
    Accessibility::Notify(*this, TAccessibleChange::Text);
}

void TEdit::NativeCaretMoved() {
    Accessibility::Notify(*this, TAccessibleChange::Caret);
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
    if (!Native::Capabilities().EditContextMenu && (key == VK_APPS || (key == VK_F10 && shiftOnly))) {
        TPoint origin = ClientOrigin();
        NativeContextMenu(origin.X + 2, origin.Y + Height());
        return false;
    }
    // Enter is neither a character nor a move of the focus.
    return key != VK_RETURN;
}

std::vector<TEditMenuItem> TEdit::ContextMenuItems(bool clipboardHasText) const {
    TEditMenuState state;
    const int length = static_cast<int>(Text().size());
    state.CanUndo = edit_->CanUndo();
    state.HasSelection = SelLength() > 0;
    state.HasText = length > 0;
    state.AllSelected = length > 0 && SelLength() == length;
    state.ClipboardHasText = clipboardHasText;
    return EditMenuItems(state);
}

void TEdit::DoCommand(TEditCommand command) {
    switch (command) {
    case TEditCommand::Undo:
        edit_->Undo();
        break;
    case TEditCommand::Cut:
        edit_->CopySelection();
        edit_->DeleteSelection();
        break;
    case TEditCommand::Copy:
        edit_->CopySelection();
        break;
    case TEditCommand::Paste:
        edit_->Paste();
        break;
    case TEditCommand::Delete:
        edit_->DeleteSelection();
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
        edit_->Focus();
        FocusGained();
    }
    // Opens once the clipboard's owner has said whether it has text.
    edit_->AskClipboardHasText(
        [this, x, y](bool clipboardHasText) { ShowContextMenu(x, y, clipboardHasText); });
}

void TEdit::ShowContextMenu(int x, int y, bool clipboardHasText) {
    std::vector<TEditMenuItem> items = ContextMenuItems(clipboardHasText);
    std::vector<TNativeMenuItem> lines;
    for (const TEditMenuItem& item : items) {
        lines.push_back({item.Caption, item.Enabled, item.SeparatorAfter});
    }
    // In the font of the form's own text, as its menus would be.
    TForm* form = ParentForm();
    int picked = edit_->PopupMenu(lines, form ? form->Font() : Font(), x, y);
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

TButton::TButton(TControl* owner) : TWinControl(owner), button_(Native::CreateButton(*this)) {
    SetNative(button_, button_, button_);
    SetTabStop(true);
}

void TButton::CaptionChanged() {
    button_->SetCaption(Caption());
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

TCheckBox::TCheckBox(TControl* owner)
    : TWinControl(owner), checkBox_(Native::CreateCheckBox(*this)) {
    SetNative(checkBox_, checkBox_, checkBox_);
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::CaptionChanged() {
    checkBox_->SetCaption(Caption());
}

void TCheckBox::SetChecked(bool checked) {
    checkBox_->SetChecked(checked);
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    Accessibility::Notify(*this, TAccessibleChange::Checked);
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

unsigned TCheckBox::AccessibleStates() const {
    return AccessibleState::Checkable | (checked_ ? AccessibleState::Checked : 0u);
}

void TCheckBox::NativeToggle() {
    SetChecked(!checked_);
}

TLabel::TLabel(TControl* owner) : TControl(owner), label_(Native::CreateLabel()) {
    SetNative(label_, label_, nullptr);
    SetParentColor(true);
    label_->SetLines(SplitLines(Caption()));
}

void TLabel::CaptionChanged() {
    label_->SetLines(SplitLines(Caption()));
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
    TPoint extent = TextExtent(Font(), Caption());
    if (Width() != extent.X || Height() != extent.Y) {
        SetBounds(Left(), Top(), extent.X, extent.Y);
    }
}

TGroupBox::TGroupBox(TControl* owner) : TWinControl(owner), groupBox_(Native::CreateGroupBox()) {
    SetNative(groupBox_, groupBox_, nullptr);
    SetParentColor(true);
}

void TGroupBox::CaptionChanged() {
    groupBox_->SetCaption(Caption());
}
