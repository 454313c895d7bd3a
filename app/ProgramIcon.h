// The program's own icon: every window shows it, and the About dialog too.
#pragma once

#include "vcl/ExtCtrls.h"

TPicture ProgramIcon();
