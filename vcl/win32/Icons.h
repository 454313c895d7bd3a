// The program's icon on its windows.
#pragma once

#include "vcl/win32/Win32.h"

// The program's icons, from its resource, on a class to be registered.
void SetClassIcons(WNDCLASSEXW& windowClass);
// Form windows take the program icon, now and whenever it changes, when it
// is not their class's.
void AddIconWindow(HWND window);
void RemoveIconWindow(HWND window);
