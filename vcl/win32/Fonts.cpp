// Fonts: made once for each name, height and style and kept for the
// program's life, since the library asks for the same few again and again;
// the measure of a line of text in one.
#include "vcl/win32/Fonts.h"

#include "vcl/Native.h"
#include "vcl/win32/Utf16.h"

#include <map>
#include <string>
#include <tuple>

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
