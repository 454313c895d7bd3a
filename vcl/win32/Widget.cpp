// The widget base: state kept until the window is made, then handed to it;
// parents and children; what every kind does the same way.
#include "vcl/win32/Win32Widget.h"

#include <algorithm>

TWin32Widget::TWin32Widget(const wchar_t* className, DWORD style, DWORD exStyle,
                           TNativeFocusEvents* focusEvents)
    : Style(style), ExStyle(exStyle), Visible((style & WS_VISIBLE) != 0), className_(className),
      focusEvents_(focusEvents) {}

TWin32Widget::~TWin32Widget() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children still here (the library deletes them first) lose their
    // parent; their windows go with this one.
    for (TWin32Widget* child : children_) {
        child->parent_ = nullptr;
    }
    if (!Handle) {
        return;
    }
    if (WidgetOf(Handle) == this) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
        ForgetWindow(Handle);
    }
    DestroyWindow(Handle);
}

HWND TWin32Widget::Realize() {
    if (!Handle) {
        if (!parent_) {
            Create(ApplicationWindow());
        } else if (parent_->Realize() && !Handle) {
            // The parent makes its children along with itself; one whose
            // window failed before is made on its own.
            Create(parent_->ChildParent());
        }
    }
    return Handle;
}

void TWin32Widget::Create(HWND parent) {
    const DWORD style = (Style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED)) |
                        (Visible ? WS_VISIBLE : 0) | (WindowEnabled() ? 0 : WS_DISABLED);
    HWND window = MakeWindow(ExStyle, className_, WindowText.c_str(), style, Left, Top, Width,
                             Height, parent);
    Handle = window;
    Subclass(window, this);
    if (Font) {
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    Realized();
    // A new child goes below its siblings: made last first, the last given
    // this parent ends on top, as when each was moved in by SetParent.
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        if ((*child)->Handle) {
            ::SetParent((*child)->Handle, ChildParent());
        } else {
            (*child)->Create(ChildParent());
        }
    }
}

LRESULT TWin32Widget::CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(Original, Handle, message, wParam, lParam);
}

void TWin32Widget::MoveToParent(TNativeControl* parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent ? WidgetOf(parent) : nullptr;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (parent_ && parent_->Handle) {
        if (Handle) {
            ::SetParent(Handle, parent_->ChildParent());
        } else {
            Create(parent_->ChildParent());
            SetWindowPos(Handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    } else if (Handle) {
        ::SetParent(Handle, ApplicationWindow());
    }
}

void TWin32Widget::ShowWindowIf(bool visible) {
    Visible = visible;
    if (Handle) {
        ShowWindow(Handle, visible ? SW_SHOWNA : SW_HIDE);
    }
}

void TWin32Widget::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (Handle) {
        MoveWindow(Handle, left, top, width, height, TRUE);
    }
}

void TWin32Widget::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ApplyEnabled();
}

void TWin32Widget::ApplyEnabled() {
    if (Handle) {
        EnableWindow(Handle, WindowEnabled() ? TRUE : FALSE);
    }
}

void TWin32Widget::SetWidgetText(const std::wstring& text) {
    WindowText = text;
    if (Handle) {
        SetWindowTextW(Handle, WindowText.c_str());
    }
}

void TWin32Widget::SetFont(const TFont& font) {
    Font = FontOf(font);
    TextColor = font.Color();
    if (Handle) {
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    }
}

void TWin32Widget::SetColor(TColor color) {
    Color = color;
}

void TWin32Widget::Invalidate() {
    if (Handle) {
        RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void TWin32Widget::PaintNow() {
    if (Handle) {
        RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void TWin32Widget::FocusWindow() {
    if (HWND window = Realize()) {
        ::SetFocus(window);
    }
}

bool TWin32Widget::WindowHasFocus() const {
    return Handle && GetFocus() == Handle;
}

TPoint TWin32Widget::ScreenOrigin() const {
    RECT frame{};
    if (HWND window = const_cast<TWin32Widget*>(this)->Realize()) {
        GetWindowRect(window, &frame);
    }
    return {frame.left, frame.top};
}

LRESULT TWin32Widget::Message(UINT message, WPARAM, LPARAM, bool& handled) {
    if (message == WM_SETFOCUS && focusEvents_) {
        focusEvents_->NativeFocusGained();
    }
    handled = false;
    return 0;
}

HBRUSH TWin32Widget::ControlColor(HDC dc) {
    SetTextColor(dc, ToColorRef(TextColor));
    SetBkColor(dc, ToColorRef(Color));
    return BrushOf(Color);
}

void TWin32Widget::EraseBackground(HDC dc) {
    RECT area{};
    GetClientRect(Handle, &area);
    FillRect(dc, &area, BrushOf(Color));
}
