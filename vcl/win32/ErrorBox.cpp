// The system's own error box. The library has turned every other form off
// already; the box turns off its owner itself.
#include "vcl/win32/ErrorBox.h"

#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

void ShowErrorBox(TNativeForm* owner, const std::string& caption, const std::string& text) {
    // A form whose window was never made or is hidden owns nothing.
    HWND window = owner ? WidgetOf(owner)->Handle : nullptr;
    if (window && !IsWindowVisible(window)) {
        window = nullptr;
    }
    MessageBoxW(window, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONSTOP);
    if (window && IsWindowVisible(window)) {
        SetActiveWindow(window);
    }
}
