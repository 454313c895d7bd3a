#include "vcl/Bevels.h"

namespace {

// One ring of a bevel round the rectangle x, y, w, h.
void AddRing(std::vector<TNativeLine>& lines, int x, int y, int w, int h, TBevelCut cut) {
    if (cut == bvNone || w <= 0 || h <= 0) {
        return;
    }
    TColor topLeft = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottomRight = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    lines.push_back({x, y, x + w - 1, y, topLeft});
    lines.push_back({x, y, x, y + h - 1, topLeft});
    lines.push_back({x, y + h - 1, x + w - 1, y + h - 1, bottomRight});
    lines.push_back({x + w - 1, y, x + w - 1, y + h - 1, bottomRight});
}

} // namespace

std::vector<TNativeLine> PanelLines(int width, int height, TBevelCut outer, TBevelCut inner,
                                    int bevelWidth) {
    std::vector<TNativeLine> lines;
    for (int i = 0; i < bevelWidth; ++i) {
        AddRing(lines, i, i, width - 2 * i, height - 2 * i, outer);
    }
    int inset = outer == bvNone ? 0 : bevelWidth;
    for (int i = 0; i < bevelWidth; ++i) {
        AddRing(lines, inset + i, inset + i, width - 2 * (inset + i), height - 2 * (inset + i),
                inner);
    }
    return lines;
}

std::vector<TNativeLine> BevelLines(int width, int height, TBevelCut style) {
    std::vector<TNativeLine> lines;
    if (width != 2 && height != 2) {
        AddRing(lines, 0, 0, width, height, style);
        return lines;
    }
    if (width <= 0 || height <= 0) {
        return lines;
    }
    // A two-pixel bevel is an etched line: shadow then highlight for a
    // lowered cut, the other way round for any other.
    TColor first = style == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style == bvLowered ? clBtnHighlight : clBtnShadow;
    if (width == 2) {
        lines.push_back({0, 0, 0, height - 1, first});
        lines.push_back({1, 0, 1, height - 1, second});
    } else {
        lines.push_back({0, 0, width - 1, 0, first});
        lines.push_back({0, 1, width - 1, 1, second});
    }
    return lines;
}
