#include "vcl/TextLines.h"

#include "vcl/Native.h"

#include <algorithm>

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

TPoint TextExtent(const TFont& font, const std::string& text) {
    TPoint extent;
    for (const std::string& line : SplitLines(text)) {
        TPoint size = Native::LineExtent(font, line);
        extent.X = std::max(extent.X, size.X);
        extent.Y += size.Y;
    }
    return extent;
}
