// The library's colours as FLTK colours.
#pragma once

#include "vcl/Graphics.h"

#include <FL/Enumerations.H>

Fl_Color ToFlColor(TColor color);
