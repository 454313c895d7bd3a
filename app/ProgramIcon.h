// The program's own icon: every window shows it, and the About dialog too.
#pragma once

#include "vcl/ExtCtrls.h"

#include <vector>

// The 32 px picture.
TPicture ProgramIcon();
// Every size drawn, 16, 32 and 48 px, for the window system to choose from.
std::vector<TPicture> ProgramIcons();
