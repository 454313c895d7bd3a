// The one window procedure every window of ours runs in front of its class's
// own: it turns the messages controls send their parent into calls on the
// control's widget and passes the rest to the window's widget.
#include "vcl/win32/WindowProc.h"

#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/EditNames.h"
#include "vcl/win32/PopupMenu.h"
#include "vcl/win32/Widget.h"

#include <exception>
#include <unordered_map>

namespace {

// The widget behind each of our windows, whatever its class. A table of
// the process rather than a window property: it is asked for on nearly
// every message, and under Wine every property read is a round trip to the
// wineserver (most of the start-up time went there). Windows are made and
// used on the GUI thread only.
std::unordered_map<HWND, TWin32Widget*> widgets;

// Thrown inside a window procedure; it must not cross DispatchMessage (on
// 64-bit Windows an exception does not unwind through system frames), so it
// is held here and thrown again once DispatchMessage has returned.
std::exception_ptr pendingError;

// Put there with GWLP_WNDPROC rather than the common controls'
// SetWindowSubclass, which keeps its chain in a window property, read on
// every message: under Wine each read is a round trip to the wineserver.
LRESULT CALLBACK WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TWin32Widget* widget = WidgetOf(window);
    if (!widget) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        if (LRESULT result = 0; RouteToControl(message, wParam, lParam, result)) {
            return result;
        }
        switch (message) {
        case WM_GETOBJECT:
            MakeEditNames();
            break;
        case WM_COMMAND:
            if (lParam != 0) {
                if (TWin32Widget* child = WidgetOf(reinterpret_cast<HWND>(lParam))) {
                    child->Command(HIWORD(wParam));
                    return 0;
                }
            }
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (TWin32Widget* child = WidgetOf(reinterpret_cast<HWND>(lParam))) {
                return reinterpret_cast<LRESULT>(
                    child->ControlColor(reinterpret_cast<HDC>(wParam)));
            }
            break;
        case WM_NCDESTROY: {
            const WNDPROC original = widget->Original;
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            ForgetWindow(window);
            widget->Handle = nullptr;
            return CallWindowProcW(original, window, message, wParam, lParam);
        }
        default:
            break;
        }
        bool handled = false;
        LRESULT result = widget->Message(message, wParam, lParam, handled);
        if (handled) {
            return result;
        }
    } catch (...) {
        HoldPendingError();
        return 0;
    }
    return widget->CallDefault(message, wParam, lParam);
}

} // namespace

TWin32Widget* WidgetOf(HWND window) {
    if (!window) {
        return nullptr;
    }
    auto found = widgets.find(window);
    return found == widgets.end() ? nullptr : found->second;
}

TWin32Widget* WidgetOf(TNativeControl* control) {
    // Every native control of this backend is a widget.
    return dynamic_cast<TWin32Widget*>(control);
}

bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        TWin32Widget* child = WidgetOf(header->hwndFrom);
        if (child) {
            result = child->Notify(*header);
        }
        return child != nullptr;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_MENUCHAR:
        return MenuItemMessage(message, wParam, lParam, result);
    default:
        return false;
    }
}

void Subclass(HWND window, TWin32Widget* widget) {
    widgets[window] = widget;
    widget->Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WidgetProc)));
}

void ForgetWindow(HWND window) {
    widgets.erase(window);
    ForgetActiveForm(window);
}

void HoldPendingError() {
    if (!pendingError) {
        pendingError = std::current_exception();
    }
}

void RethrowPending() {
    if (pendingError) {
        std::exception_ptr error = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(error);
    }
}
