// Keys in the library's terms, before the system translates them.
#pragma once

#include "vcl/Classes.h"
#include "vcl/win32/Win32.h"

TShiftState CurrentShift();
// Gives a key to its form and then to the focused control before
// TranslateMessage makes characters of it: true when it was used up.
bool PreTranslateKey(const MSG& message);
