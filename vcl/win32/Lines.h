// Drawing the library's lines (bevels, panel edges).
#pragma once

#include "vcl/Native.h"
#include "vcl/win32/Win32.h"

#include <vector>

// Draws lines, both end points included.
void DrawLines(HDC dc, const std::vector<TNativeLine>& lines);
