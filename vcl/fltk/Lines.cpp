/*
 * Draws each line in its colour, offset by x and y: horizontal when Y1 equals Y2, otherwise
 * vertical at X1.
 */
#include "vcl/fltk/Lines.h"

#include "vcl/fltk/Colors.h"

#include <FL/fl_draw.H>

void DrawLines(const std::vector<TNativeLine>& lines, int x, int y) {
    for (const TNativeLine& line : lines) {
        fl_color(ToFlColor(line.Color));
        if (line.Y1 == line.Y2) {
            fl_xyline(x + line.X1, y + line.Y1, x + line.X2);
        } else {
            fl_yxline(x + line.X1, y + line.Y1, y + line.Y2);
        }
    }
}
