// The two faces the program's windows use, by the names the layouts give.
#pragma once

#include "vcl/Graphics.h"

// The dialogs' face, the class library's default.
inline constexpr const char* kDialogFontName = kDefaultFontName;
// The fixed-pitch face of the boxes (when chosen) and of the key tables.
inline constexpr const char* kMonospacedFontName = "Courier New";
