// Keys of the current FLTK event in the library's terms.
#pragma once

#include "vcl/Classes.h"

// The Windows virtual-key code of the key in the current FLTK event.
WORD VirtualKeyOfEvent();
TShiftState ShiftOfEvent();
