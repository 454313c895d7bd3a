// The widget base: state kept until the window is made, then handed to it;
// parents and children; what every kind does the same way.
#include "vcl/win32/Widget.h"

#include "vcl/win32/Accessibility.h"
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/Colors.h"
#include "vcl/win32/Fonts.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/WindowProc.h"

#include <algorithm>

TWin32Widget::TWin32Widget(const wchar_t* className, DWORD style, DWORD exStyle,
                           TNativeFocusEvents* focusEvents)
    : Style(style), ExStyle(exStyle), Visible((style & WS_VISIBLE) != 0), className_(className),
      focusEvents_(focusEvents) {}

TWin32Widget::~TWin32Widget() {
    // Leaving the parent's list keeps the parent from stacking or walking a widget that is gone.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children still here (the library deletes them first) lose their
    // parent; their windows go with this one.
    for (TWin32Widget* child : children_) {
        child->parent_ = nullptr;
    }
    ReleaseDescribed(described_);
    if (!Handle) {
        return;
    }
    // Only when the table maps the window to this widget is the class procedure put back and the
    // entry dropped, so what DestroyWindow sends no longer reaches this widget.
    if (WidgetOf(Handle) == this) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
        ForgetWindow(Handle);
    }
    DestroyWindow(Handle);
}

namespace {

// Into parent, below the windows already there.
void PutAtBottom(HWND window, HWND parent) {
    // SetParent runs only when the parent differs; a window already there is just moved to the
    // bottom.
    if (GetParent(window) != parent) {
        ::SetParent(window, parent);
    }
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace

HWND TWin32Widget::Realize() {
    if (!Handle) {
        // A widget with no parent is made inside the hidden application window.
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
    // WS_VISIBLE and WS_DISABLED come from the kept state, not from Style: a Style with WS_VISIBLE
    // on a page that hides its children is made hidden.
    const DWORD style = (Style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED)) |
                        (Shows() ? WS_VISIBLE : 0) | (WindowEnabled() ? 0 : WS_DISABLED);
    HWND window = MakeWindow(ExStyle, className_, WindowText.c_str(), style, Left, Top, Width,
                             Height, parent);
    Handle = window;
    // The window is subclassed before WM_SETFONT and Realized, so our procedure sees their
    // messages.
    Subclass(window, this);
    if (Font) {
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    Realized();
    // The system puts a new child below its siblings, so made in the order
    // of children_ the windows are stacked in it.
    for (TWin32Widget* child : children_) {
        // A child made on its own, such as one under the application window, is moved in. For
        // children A, B, C, each one going to the bottom leaves A on top and C lowest.
        if (child->Handle) {
            PutAtBottom(child->Handle, ChildParent());
        } else {
            child->Create(ChildParent());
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
    // Last among its siblings, as in children_, until the library says
    // where it goes.
    if (parent_ && parent_->Handle) {
        // The window is shown or hidden again because the new parent may hide its children.
        if (Handle) {
            PutAtBottom(Handle, parent_->ChildParent());
            ApplyShown();
        } else {
            Create(parent_->ChildParent());
        }
    } else if (Handle) {
        ::SetParent(Handle, ApplicationWindow());
    }
}

void TWin32Widget::StackChildren(const std::vector<TNativeControl*>& children) {
    // The library lists every child once.
    if (children.size() != children_.size()) {
        return;
    }
    bool moved = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        TWin32Widget* child = WidgetOf(children[i]);
        // Example: children_ A, B, C and a list C, A, B set moved, and C goes on top with A, then
        // B, below it. Unmade children are skipped and take their place when Create runs.
        moved = moved || child != children_[i];
        children_[i] = child;
    }
    if (!moved) {
        return;
    }
    // Each window made goes right below the one before it.
    HWND above = HWND_TOP;
    for (TWin32Widget* child : children_) {
        if (child->Handle) {
            SetWindowPos(child->Handle, above, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            above = child->Handle;
        }
    }
}

bool TWin32Widget::Shows() const {
    if (!Visible) {
        return false;
    }
    // Any ancestor with HidesChildren hides it, however far up.
    for (const TWin32Widget* parent = parent_; parent; parent = parent->parent_) {
        if (parent->HidesChildren) {
            return false;
        }
    }
    return true;
}

void TWin32Widget::ApplyShown() {
    if (Handle) {
        ShowWindow(Handle, Shows() ? SW_SHOWNA : SW_HIDE);
    }
}

void TWin32Widget::ShowWindowIf(bool visible) {
    Visible = visible;
    ApplyShown();
}

void TWin32Widget::ShowChildrenIf() {
    // This window is hidden meanwhile: nothing is drawn until it shows, and
    // a hidden window's children cost fewer messages shown this way.
    for (TWin32Widget* child : children_) {
        if (child->Handle) {
            // SWP_NOREDRAW skips painting each window; they are drawn together once the hidden
            // parent shows.
            SetWindowPos(child->Handle, nullptr, 0, 0, 0, 0,
                         (child->Shows() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE |
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        // The recursion reaches every level, since a hiding ancestor hides every window below it.
        child->ShowChildrenIf();
    }
}

void TWin32Widget::SetAccessibleDescription(const std::string& text) {
    description_ = Widen(text);
    // An object already answering screen readers takes the new text. The change is announced only
    // once one has asked, which is when described_ is set.
    SetDescription(described_, description_);
    if (Handle && described_) {
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Handle, OBJID_CLIENT, CHILDID_SELF);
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

void TWin32Widget::SetCaptionText(const std::wstring& text) {
    // Unchanged text returns early, so no name change is announced.
    if (text == WindowText) {
        return;
    }
    SetWidgetText(text);
    if (Handle) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle, OBJID_CLIENT, CHILDID_SELF);
    }
}

void TWin32Widget::SetFont(const TFont& font) {
    Font = FontOf(font);
    TextColor = font.Color();
    if (Handle) {
        // TRUE redraws in the new font; Create passes FALSE, before anything is drawn.
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    }
}

void TWin32Widget::SetColor(TColor color) {
    // The colour is only kept. Nothing is invalidated, so it shows at the next erase or
    // WM_CTLCOLOR* answer.
    Color = color;
}

void TWin32Widget::Invalidate() {
    if (Handle) {
        // This window and every window inside it are marked for erasing and painting later;
        // PaintNow paints what is marked at once.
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
    // Asking for the origin makes the window; the rectangle stays zero when there is none.
    if (HWND window = const_cast<TWin32Widget*>(this)->Realize()) {
        GetWindowRect(window, &frame);
    }
    return {frame.left, frame.top};
}

LRESULT TWin32Widget::Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // The focus is reported but not handled, so the class procedure still runs.
    if (message == WM_SETFOCUS && focusEvents_) {
        focusEvents_->NativeFocusGained();
    }
    if (message == WM_ERASEBKGND && FillsBackground) {
        RECT area{};
        // The area is filled with Color's brush, and the answer 1 tells the system the background
        // is erased.
        GetClientRect(Handle, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, BrushOf(Color));
        handled = true;
        return 1;
    }
    LRESULT result = 0;
    // Only a window with a description answers WM_GETOBJECT itself; otherwise handled is false and
    // the default runs.
    handled = message == WM_GETOBJECT && !description_.empty() &&
              AnswerDescribed(Handle, wParam, lParam, description_, described_, result);
    return result;
}

HBRUSH TWin32Widget::ControlColor(HDC dc) {
    // Text and its background take TextColor and Color, and the returned brush fills the rest of
    // the control.
    SetTextColor(dc, ToColorRef(TextColor));
    SetBkColor(dc, ToColorRef(Color));
    return BrushOf(Color);
}

// Both free functions find the widget behind the native control and pass the call on.
void SetAccessibleDescription(TNativeControl* control, const std::string& text) {
    WidgetOf(control)->SetAccessibleDescription(text);
}

void StackChildren(TNativeControl* parent, const std::vector<TNativeControl*>& children) {
    WidgetOf(parent)->StackChildren(children);
}
