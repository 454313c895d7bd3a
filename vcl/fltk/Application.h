// What the program as a whole shows on X.
#pragma once

#include <string>

// Asks the session bus whether an assistive technology is about, and
// starts the screen-reader support once one is.
void StartAccessibility();

// The application's title: what a taskbar and an iconified window show,
// and the class the windows go by.
const std::string& ApplicationTitle();
