// Edit box, push button, check box, label and group box on the standard
// window classes.
#include "vcl/StdCtrls.h"
#include "vcl/win32/Win32Widget.h"

#include <windowsx.h>

namespace {

// Byte offsets of the library against UTF-16 offsets of the edit control.
int Utf16Offset(const std::string& text, int byteOffset) {
    return static_cast<int>(
        Widen(text.substr(0, static_cast<std::size_t>(std::max(0, byteOffset)))).size());
}

int ByteOffset(const std::wstring& text, int utf16Offset) {
    return static_cast<int>(
        Narrow(text.substr(0, static_cast<std::size_t>(std::max(0, utf16Offset)))).size());
}

class TWin32Edit : public TWin32Widget {
  public:
    explicit TWin32Edit(TEdit* edit)
        : TWin32Widget(edit, L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                       WS_EX_CLIENTEDGE),
          edit_(edit) {}

    std::wstring WideText() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(Handle, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    std::string Text() const override { return Narrow(Handle ? WideText() : WindowText); }

    void SetText(const std::string& text) override {
        TWin32Widget::SetText(text);
        // As new text puts the box's caret at its start.
        start_ = end_ = 0;
    }
    void SetSelection(int start, int end) override {
        start_ = start;
        end_ = end;
        if (!Handle) {
            return;
        }
        const std::string text = Text();
        SendMessageW(Handle, EM_SETSEL, static_cast<WPARAM>(Utf16Offset(text, start)),
                     static_cast<LPARAM>(Utf16Offset(text, end)));
    }
    void Selection(int& start, int& end) const override {
        if (!Handle) {
            start = start_;
            end = end_;
            return;
        }
        DWORD first = 0;
        DWORD last = 0;
        SendMessageW(Handle, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                     reinterpret_cast<LPARAM>(&last));
        const std::wstring text = WideText();
        start = ByteOffset(text, static_cast<int>(first));
        end = ByteOffset(text, static_cast<int>(last));
    }
    // Limits typing and pasting, not WM_SETTEXT; 0 lifts the limit.
    void SetMaxLength(int maxLength) override {
        maxLength_ = maxLength;
        if (Handle) {
            ApplyMaxLength();
        }
    }
    void ApplyMaxLength() {
        SendMessageW(Handle, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, maxLength_)), 0);
    }
    // Acts on new typing only; the library rewrites the text already there.
    void SetCase(TNativeCase mode) override {
        Style &= ~static_cast<DWORD>(ES_UPPERCASE | ES_LOWERCASE);
        DWORD flag = 0;
        if (mode == TNativeCase::Upper) {
            flag = ES_UPPERCASE;
        } else if (mode == TNativeCase::Lower) {
            flag = ES_LOWERCASE;
        }
        Style |= flag;
        if (Handle) {
            SetWindowLongPtrW(Handle, GWL_STYLE,
                              (GetWindowLongPtrW(Handle, GWL_STYLE) &
                               ~static_cast<LONG_PTR>(ES_UPPERCASE | ES_LOWERCASE)) |
                                  flag);
        }
    }

    bool KeyDown(WORD key, TShiftState shift) override { return !edit_->NativeKeyDown(key, shift); }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == WM_LBUTTONUP) {
            handled = true;
            LRESULT result = CallDefault(message, wParam, lParam);
            // The box holds the mouse while the button is down, so the
            // release may come from elsewhere.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT area{};
            GetClientRect(Handle, &area);
            if (PtInRect(&area, point)) {
                edit_->NativeClick();
            }
            return result;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }

  protected:
    void Realized() override {
        if (maxLength_ >= 0) {
            ApplyMaxLength();
        }
        if (start_ || end_) {
            SetSelection(start_, end_);
        }
    }

  private:
    TEdit* edit_;
    int maxLength_ = -1;
    int start_ = 0;
    int end_ = 0;
};

class TWin32Button : public TWin32Widget {
  public:
    explicit TWin32Button(TButton* button)
        : TWin32Widget(button, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON),
          button_(button) {}

    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            button_->Click();
        }
    }
    // The button clicks on Space by itself; Enter would be the dialog
    // manager's, which the library does not use: the library decides.
    bool KeyDown(WORD key, TShiftState shift) override { return button_->NativeKeyDown(key, shift); }

  private:
    TButton* button_;
};

// BS_CHECKBOX, not BS_AUTOCHECKBOX: the library owns the state and turns
// every change into OnClick, so a click only asks for the other state.
class TWin32CheckBox : public TWin32Widget {
  public:
    explicit TWin32CheckBox(TCheckBox* checkBox)
        : TWin32Widget(checkBox, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX),
          checkBox_(checkBox) {}

    void SetChecked(bool checked) override {
        checked_ = checked;
        if (Handle) {
            SendMessageW(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            checkBox_->NativeToggled(!checkBox_->Checked());
        }
    }

  protected:
    void Realized() override {
        if (checked_) {
            SetChecked(true);
        }
    }

  private:
    TCheckBox* checkBox_;
    bool checked_ = false;
};

class TWin32GroupBox : public TWin32Widget {
  public:
    explicit TWin32GroupBox(TGroupBox* groupBox)
        // WS_EX_CONTROLPARENT: the check boxes inside take part in focus moves.
        : TWin32Widget(groupBox, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT) {}

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        switch (message) {
        case WM_ERASEBKGND:
            // A group box paints only its frame and caption; its inside
            // is its parent's colour, and no window under it paints that.
            handled = true;
            EraseBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_NCHITTEST:
            // Clicks on the frame reach nobody, as with any group box;
            // answering HTCLIENT keeps them from the window underneath.
            handled = true;
            return HTCLIENT;
        default:
            break;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }
};

} // namespace

TWin32Widget* CreateWin32Edit(TControl* control) {
    return new TWin32Edit(static_cast<TEdit*>(control));
}

TWin32Widget* CreateWin32Button(TControl* control) {
    return new TWin32Button(static_cast<TButton*>(control));
}

TWin32Widget* CreateWin32CheckBox(TControl* control) {
    return new TWin32CheckBox(static_cast<TCheckBox*>(control));
}

TWin32Widget* CreateWin32Label(TControl* control) {
    // SS_NOPREFIX: an ampersand shows as it is.
    return new TWin32Widget(control, L"STATIC",
                            WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
}

TWin32Widget* CreateWin32GroupBox(TControl* control) {
    return new TWin32GroupBox(static_cast<TGroupBox*>(control));
}
