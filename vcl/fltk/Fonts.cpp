// Font names, the classic faces' aliases and text measuring.
#include "vcl/fltk/Fonts.h"

#include "vcl/Native.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>

Fl_Font ToFlFont(const std::string& name, unsigned style) {
    static std::map<std::string, Fl_Font> registered;
    static int next = FL_FREE_FONT;
    // The first character of an FLTK font name is its style: a space for
    // regular, B bold, I italic, P bold italic. A name is never read as
    // carrying a style of its own.
    char prefix = ' ';
    if ((style & fsBold) && (style & fsItalic)) {
        prefix = 'P';
    } else if (style & fsBold) {
        prefix = 'B';
    } else if (style & fsItalic) {
        prefix = 'I';
    }
    std::string key = prefix + name;
    auto found = registered.find(key);
    if (found != registered.end()) {
        return found->second;
    }
    Fl_Font font = static_cast<Fl_Font>(next++);
    Fl::set_font(font, strdup(key.c_str())); // FLTK keeps the pointer
    registered.emplace(key, font);
    return font;
}

void EnsureClassicFontAliases() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Without this fontconfig falls back to a much wider face for the
    // classic dialog font; Liberation Sans keeps the laid-out widths.
    static const char kAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>MS Sans Serif</family>
    <prefer><family>Liberation Sans</family></prefer>
  </alias>
</fontconfig>)";
    FcInit();
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kAliases),
                                   FcFalse);
}

void MeasureLine(Fl_Font font, int size, const std::string& text, int& width, int& height) {
    fl_font(font, size);
    width = static_cast<int>(fl_width(text.data(), static_cast<int>(text.size())) + 0.5);
    height = fl_height();
}

namespace Native {

TPoint LineExtent(const TFont& font, const std::string& line) {
    EnsureClassicFontAliases();
    fl_font(ToFlFont(font.Name(), font.Style()), font.Height());
    double width = fl_width(line.c_str(), static_cast<int>(line.size()));
    return {static_cast<int>(width + 0.5), fl_height()};
}

} // namespace Native
