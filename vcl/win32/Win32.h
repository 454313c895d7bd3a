// The Win32 API as the backend's files include it: the library's key codes
// (vcl/Classes.h) are declared before <windows.h> defines macros of the same
// names, which would otherwise stand in for the names in their declarations.
#pragma once

#include "vcl/Classes.h"

#include <windows.h>
