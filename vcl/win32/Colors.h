// The library's colours as GDI colours and brushes.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/win32/Win32.h"

COLORREF ToColorRef(TColor color);
// Made once for each colour and kept.
HBRUSH BrushOf(TColor color);
