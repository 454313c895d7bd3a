// Colours, brushes, fonts and lines: GDI objects made once and kept for the
// program's life, since the library asks for the same few again and again.
#include "vcl/win32/Win32Widget.h"

#include <map>
#include <tuple>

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

HFONT FontOf(const TFont& font) {
    static std::map<std::tuple<std::string, int, unsigned>, HFONT> fonts;
    auto key = std::make_tuple(font.Name(), font.Height(), font.Style());
    auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    // A negative height asks for the character height, as laid out.
    HFONT handle =
        CreateFontW(-font.Height(), 0, 0, 0, (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL,
                    (font.Style() & fsItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, Widen(font.Name()).c_str());
    fonts.emplace(key, handle);
    return handle;
}

void DrawLines(HDC dc, const std::vector<TNativeLine>& lines) {
    for (const TNativeLine& line : lines) {
        HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(line.Color));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, line.X1, line.Y1, nullptr);
        // LineTo leaves out its end point: go one pixel past it.
        const int stepX = line.X2 > line.X1 ? 1 : line.X2 < line.X1 ? -1 : 0;
        const int stepY = line.Y2 > line.Y1 ? 1 : line.Y2 < line.Y1 ? -1 : 0;
        if (stepX == 0 && stepY == 0) {
            LineTo(dc, line.X2 + 1, line.Y2);
        } else {
            LineTo(dc, line.X2 + stepX, line.Y2 + stepY);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

namespace Native {

TPoint LineExtent(const TFont& font, const std::string& line) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring wide = Widen(line);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

} // namespace Native
