// Colours and brushes: a brush is made once for each colour and kept for
// the program's life, since the library asks for the same few again and
// again.
#include "vcl/win32/Colors.h"

#include <map>

COLORREF ToColorRef(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        return GetSysColor(color & 0xFF);
    }
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

HBRUSH BrushOf(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        return GetSysColorBrush(color & 0xFF);
    }
    static std::map<TColor, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) {
        return found->second;
    }
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    brushes.emplace(color, brush);
    return brush;
}
