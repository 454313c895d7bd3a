// Form windows: top-level windows owned by the application window.
#include "vcl/Placement.h"
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/Icons.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

namespace {

class TWin32Form : public TWin32Kind<TWin32Widget, TNativeForm> {
  public:
    explicit TWin32Form(TNativeFormEvents& events)
        : TWin32Kind(kFormClass, kDefaultStyle, WS_EX_CONTROLPARENT, nullptr), events_(events) {
        Left = Top = CW_USEDEFAULT;
        Width = Height = 100;
        Visible = false;
        FillsBackground = true;
    }

    ~TWin32Form() override {
        if (Handle) {
            RemoveIconWindow(Handle);
        }
    }

    void SetBounds(int, int, int width, int height) override {
        // Width and height are the client area's; the position is given
        // when the form first shows.
        clientWidth_ = width;
        clientHeight_ = height;
        Resize(0);
    }

    TPoint ScreenOrigin() const override {
        POINT origin{0, 0};
        if (HWND window = const_cast<TWin32Form*>(this)->Realize()) {
            ClientToScreen(window, &origin);
        }
        return {origin.x, origin.y};
    }

    void SetCaption(const std::string& caption) override { SetWidgetText(Widen(caption)); }

    void SetFrame(const TNativeFrame& frame) override {
        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
        DWORD exStyle = WS_EX_CONTROLPARENT;
        if (frame.Resizable) {
            style |= WS_THICKFRAME;
        }
        if (frame.CloseBox) {
            style |= WS_SYSMENU;
        }
        if (frame.Minimize) {
            style |= WS_MINIMIZEBOX;
        }
        if (frame.Maximize) {
            style |= WS_MAXIMIZEBOX;
        }
        if (frame.Dialog) {
            exStyle |= WS_EX_DLGMODALFRAME;
        }
        main_ = frame.Main;
        Style = style;
        ExStyle = exStyle;
        if (Handle) {
            SetWindowLongPtrW(Handle, GWL_STYLE, static_cast<LONG_PTR>(style));
            SetWindowLongPtrW(Handle, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
        }
        Resize(SWP_FRAMECHANGED);
    }

    void Show(const TNativePlacement& placement) override {
        if (placement.Place) {
            // Left and Top are the outer window's, as the system counts them.
            RECT frame = FrameRect();
            int left = placement.Left;
            int top = placement.Top;
            if (placement.Centre) {
                TRect extents{-frame.left, -frame.top, frame.right - clientWidth_,
                              frame.bottom - clientHeight_};
                TPoint client =
                    CentredClientPosition(Native::Desktop(), extents, clientWidth_, clientHeight_);
                left = client.X + frame.left;
                top = client.Y + frame.top;
            }
            if (Handle) {
                SetWindowPos(Handle, nullptr, left, top, frame.right - frame.left,
                             frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                // Made where it goes: one move less.
                Left = left;
                Top = top;
            }
        }
        Realize();
        Visible = true;
        ShowWindow(Handle, SW_SHOW);
        SetForegroundWindow(Handle);
        ShowApplicationWindow();
    }

    void Hide() override {
        Visible = false;
        if (Handle) {
            ShowWindow(Handle, SW_HIDE);
        }
    }

    void SetAcceptsInput(bool accepts) override {
        acceptsInput_ = accepts;
        ApplyEnabled();
    }

    bool IsMapped() const override { return Handle && IsWindowVisible(Handle); }

    bool FormKey(WORD key, TShiftState shift) override { return events_.NativeFormKey(key, shift); }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        switch (message) {
        case WM_CLOSE:
            handled = true;
            events_.NativeCloseRequest();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                handled = true;
                NoteActiveForm(Handle);
                // The system would put the focus on the window itself: the
                // library gives it back to the control that had it.
                if (!events_.NativeRestoreFocus() && !HIWORD(wParam)) {
                    ::SetFocus(Handle);
                }
                // The library hears of it once whatever showed or hid a
                // window has finished, as it would hear of a window system's
                // focus event.
                PostMessageW(Handle, kActivatedMessage, 0, 0);
                return 0;
            }
            // Another program's window takes over: switching back later
            // activates the form again.
            if (HWND other = reinterpret_cast<HWND>(lParam);
                !other || GetWindowThreadProcessId(other, nullptr) != GetCurrentThreadId()) {
                events_.NativeDeactivated();
            }
            break;
        case kActivatedMessage:
            handled = true;
            if (GetActiveWindow() == Handle) {
                events_.NativeActivated();
            }
            return 0;
        case WM_PAINT: {
            handled = true;
            LRESULT result = CallDefault(message, wParam, lParam);
            events_.NativePainted();
            return result;
        }
        case WM_SYSCOMMAND:
            // Minimising the main form minimises the application window,
            // which takes every form along, as the taskbar expects.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && main_) {
                handled = true;
                ShowWindow(ApplicationWindow(), SW_MINIMIZE);
                return 0;
            }
            break;
        default:
            break;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }

  protected:
    void Realized() override { AddIconWindow(Handle); }
    bool WindowEnabled() const override { return acceptsInput_ && TWin32Widget::WindowEnabled(); }

  private:
    static constexpr DWORD kDefaultStyle =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

    // The outer window round the client area at 0, 0.
    RECT FrameRect() const {
        RECT frame{0, 0, clientWidth_, clientHeight_};
        AdjustWindowRectEx(
            &frame, Handle ? static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_STYLE)) : Style,
            FALSE, Handle ? static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_EXSTYLE)) : ExStyle);
        return frame;
    }

    // The outer size round the client area, kept for the window to come.
    void Resize(UINT flags) {
        RECT frame = FrameRect();
        Width = frame.right - frame.left;
        Height = frame.bottom - frame.top;
        if (Handle) {
            SetWindowPos(Handle, nullptr, 0, 0, Width, Height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
        }
    }

    TNativeFormEvents& events_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool main_ = false;
    bool acceptsInput_ = true;
};

} // namespace

namespace Native {

TNativeForm* CreateForm(TNativeFormEvents& events) {
    return new TWin32Form(events);
}

} // namespace Native
