// Where forms go and how their layouts scale: plain arithmetic, shared by
// the library and the backends that place windows.
#pragma once

#include "vcl/Classes.h"

// The client area's position of a window width x height whose frame adds
// frame.Left, .Top, .Right, .Bottom around it, centred on desktop by its
// outer size, the outer corner never left of or above the desktop.
TPoint CentredClientPosition(const TRect& desktop, const TRect& frame, int width, int height);

// a * numerator / denominator rounded half away from zero, as the classic
// scaling rounds (the Win32 MulDiv, which this name must not clash with).
int RoundedMulDiv(int a, int numerator, int denominator);
