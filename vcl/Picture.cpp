#include "vcl/ExtCtrls.h"

#include <cstdio>
#include <map>
#include <string>

TPicture PictureFromXpm(const char* const* xpm) {
    TPicture picture;
    int colours = 0;
    int charsPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &picture.Width, &picture.Height, &colours,
                    &charsPerPixel) != 4 ||
        charsPerPixel != 1 || picture.Width <= 0 || picture.Height <= 0) {
        return {};
    }
    std::map<char, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        std::string line = xpm[i];
        std::size_t c = line.find(" c ");
        if (line.empty() || c == std::string::npos) {
            return {};
        }
        std::string value = line.substr(c + 3);
        std::uint32_t argb = 0;
        unsigned rgb = 0;
        if (value != "None" && std::sscanf(value.c_str(), "#%6x", &rgb) == 1) {
            argb = 0xFF000000u | rgb;
        }
        palette[line[0]] = argb;
    }
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width * picture.Height));
    for (int y = 0; y < picture.Height; ++y) {
        const char* row = xpm[1 + colours + y];
        for (int x = 0; x < picture.Width; ++x) {
            picture.Pixels.push_back(palette[row[x]]);
        }
    }
    return picture;
}
