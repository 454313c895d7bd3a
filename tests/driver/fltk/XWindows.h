// What the X server says of a window: its frame, its properties, whether
// a window manager runs.
#pragma once

#include "vcl/Classes.h"

#include <X11/Xlib.h>

#include <string>

// How far the frame window a window manager puts the window into reaches
// out on each side; all 0 without one.
TRect FrameExtentsOf(Display* display, Window window);
bool HasProperty(Display* display, Window window, const char* name);
// The window's icon name, what a taskbar shows.
std::string IconNameOf(Display* display, Window window);
bool WindowManagerRunning(Display* display);
