#include "vcl/fltk/Colors.h"

#include <cstdint>

Fl_Color ToFlColor(TColor color) {
    switch (color) {
    case clBtnFace:
        return fl_rgb_color(212, 208, 200);
    case clWindow:
        return fl_rgb_color(255, 255, 255);
    case clWindowText:
        return fl_rgb_color(0, 0, 0);
    case clBtnShadow:
        return fl_rgb_color(128, 128, 128);
    case clBtnHighlight:
        return fl_rgb_color(255, 255, 255);
    default:
        break;
    }
    auto value = static_cast<std::uint32_t>(color);
    return fl_rgb_color(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
