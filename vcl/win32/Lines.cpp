// The library's lines, drawn with a pen of their colour.
#include "vcl/win32/Lines.h"

#include "vcl/win32/Colors.h"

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
