// The desktop windows are placed in, and its pixels per inch.
#include "vcl/Native.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>

namespace Native {

TRect Desktop() {
    // The virtual screen spanned by all monitors.
    TRect desktop;
    for (int i = 0; i < Fl::screen_count(); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        Fl::screen_xywh(x, y, w, h, i);
        if (i == 0) {
            desktop = {x, y, x + w, y + h};
        } else {
            desktop = {std::min(desktop.Left, x), std::min(desktop.Top, y),
                       std::max(desktop.Right, x + w), std::max(desktop.Bottom, y + h)};
        }
    }
    return desktop;
}

int ScreenDpi() {
    // The desktop's own setting for scaled text, where it gives one.
    const char* dpi = XGetDefault(fl_display, "Xft", "dpi");
    int value = dpi ? static_cast<int>(std::strtod(dpi, nullptr) + 0.5) : 0;
    return value > 0 ? value : 96;
}

} // namespace Native
