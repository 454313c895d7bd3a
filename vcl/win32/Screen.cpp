// What the library asks of the screen: its area and its pixels per inch.
#include "vcl/Native.h"
#include "vcl/win32/Win32.h"

namespace Native {

TRect Desktop() {
    // The virtual screen spanned by all monitors.
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int ScreenDpi() {
    // The system's setting; the program says in its manifest that it
    // scales itself, so the system does not stretch it.
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

} // namespace Native
