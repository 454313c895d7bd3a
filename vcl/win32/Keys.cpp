// Keys before the system translates them: the form's own keys first (Tab,
// Shift+Tab, Alt+F4), then the focused control's.
#include "vcl/win32/Keys.h"

#include "vcl/win32/Widget.h"
#include "vcl/win32/WindowProc.h"

TShiftState CurrentShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) {
        shift.Flags |= ssShift;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        shift.Flags |= ssCtrl;
    }
    if (GetKeyState(VK_MENU) < 0) {
        shift.Flags |= ssAlt;
    }
    return shift;
}

// Before TranslateMessage makes characters of the key, so a key used up
// here never types anything.
bool PreTranslateKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const WORD key = static_cast<WORD>(message.wParam);
    const TShiftState shift = CurrentShift();
    try {
        if (TWin32Widget* root = WidgetOf(GetAncestor(message.hwnd, GA_ROOT))) {
            if (root->FormKey(key, shift)) {
                return true;
            }
        }
        if (TWin32Widget* focused = WidgetOf(message.hwnd)) {
            return focused->KeyDown(key, shift);
        }
    } catch (...) {
        // Thrown again by the loop, as from a window procedure.
        HoldPendingError();
        return true;
    }
    return false;
}
