// Reading window properties.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// A 32-bit property of a window (atoms, windows, cardinals); empty when absent.
std::vector<long> WindowProperty32(Display* display, Window window, const char* property,
                                   Atom type);
