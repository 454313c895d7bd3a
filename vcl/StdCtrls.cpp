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
    // Enter is neither a character nor a move of the focus.
    return key != VK_RETURN;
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
