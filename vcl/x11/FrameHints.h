// What window managers read of a form's window before it maps: the frame's
// functions and decorations, the window type, the class, and the frame's
// extents they answer with.
#pragma once

#include "vcl/Native.h"

#include <X11/Xlib.h>

#include <string>

// _MOTIF_WM_HINTS (the allowed actions and the decorations drawn) and
// _NET_WM_WINDOW_TYPE, from the frame.
void WriteFrameHints(Display* display, Window xid, const TNativeFrame& frame);
// WM_CLASS: the instance is the program file's name, the class the
// application's name, the title's first word. Taskbars group and name the
// windows by these.
void WriteWindowClass(Display* display, Window xid, const std::string& applicationTitle);
// The frame a window manager will put round the window, asked before it
// is mapped where the window manager answers such a request: left, top,
// right and bottom in that order; all 0 without one.
TRect RequestFrameExtents(Display* display, Window xid);
