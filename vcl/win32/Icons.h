// The program's icon on its windows.
#pragma once

#include "vcl/win32/Win32.h"

// Form windows take the program icon, now and whenever it changes.
void AddIconWindow(HWND window);
void RemoveIconWindow(HWND window);
