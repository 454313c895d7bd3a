#include "vcl/ExtCtrls.h"

#include <cstdlib>
#include <map>
#include <string>

TPicture PictureFromXpm(const char* const* xpm) {
    // strtol rather than sscanf: scanf would add its whole parser to a
    // statically linked program for four numbers.
    TPicture picture;
    long header[4] = {};
    const char* at = xpm[0];
    for (long& number : header) {
        char* end = nullptr;
        number = std::strtol(at, &end, 10);
        if (end == at) {
            return {};
        }
        at = end;
    }
    picture.Width = static_cast<int>(header[0]);
    picture.Height = static_cast<int>(header[1]);
    const int colours = static_cast<int>(header[2]);
    if (header[3] != 1 || picture.Width <= 0 || picture.Height <= 0 || picture.Width > 4096 ||
        picture.Height > 4096 || colours <= 0) {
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
        if (value.size() >= 7 && value[0] == '#') {
            argb = 0xFF000000u | static_cast<std::uint32_t>(
                                     std::strtoul(value.substr(1, 6).c_str(), nullptr, 16));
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
