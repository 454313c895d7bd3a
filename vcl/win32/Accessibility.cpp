// Support for assistive technologies on Windows.
#include "vcl/win32/Win32Widget.h"

namespace Native {

// The standard controls answer Active Accessibility (and UI Automation
// through the system's proxies) by themselves from their first message on:
// there is nothing to start.
void StartAccessibility() {}

} // namespace Native
