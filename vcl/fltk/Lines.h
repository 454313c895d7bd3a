// Drawing the library's lines (bevels, panel edges).
#pragma once

#include "vcl/Native.h"

#include <vector>

// Draws lines counted from x, y: the control's top-left corner in its window.
void DrawLines(const std::vector<TNativeLine>& lines, int x, int y);
