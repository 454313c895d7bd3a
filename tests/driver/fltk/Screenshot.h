// A picture of the whole screen, as the user sees it.
#pragma once

#include <X11/Xlib.h>

#include <string>

// Reads the root window's pixels and writes them to path as a PNG file.
bool WriteScreenshot(Display* display, const std::string& path);
