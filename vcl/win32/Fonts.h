// The library's fonts as GDI fonts.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/win32/Win32.h"

// Made once for each name, height and style and kept.
HFONT FontOf(const TFont& font);
