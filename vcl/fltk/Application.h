// What the program as a whole shows on X.
#pragma once

#include <string>

// The application's title: what a taskbar and an iconified window show,
// and the class the windows go by.
const std::string& ApplicationTitle();
