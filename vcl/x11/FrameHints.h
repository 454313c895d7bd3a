// What window managers read of a form's window before it maps: the frame's
// functions and decorations, the window type, the class, and the frame's
// extents they answer with.
#pragma once

#include "vcl/Native.h"

#include <X11/Xlib.h>

#include <functional>
#include <string>

// _MOTIF_WM_HINTS (the allowed actions and the decorations drawn) and
// _NET_WM_WINDOW_TYPE, from the frame.
void WriteFrameHints(Display* display, Window xid, const TNativeFrame& frame);
// WM_CLASS: the instance is the program file's name, the class the
// application's name, the title's first word. Taskbars group and name the
// windows by these.
void WriteWindowClass(Display* display, Window xid, const std::string& applicationTitle);
// Asks the window manager for the frame it will put round xid, a window
// not yet mapped, without waiting: answered runs once, from the loop, with
// the frame's left, top, right and bottom in that order, when the window
// manager has published them; all 0 at once where no window manager
// answers such a request, or when none came within a bounded wait.
// Once the X layer is attached.
void AskFrameExtents(Window xid, std::function<void(const TRect& frame)> answered);
// Forgets the question for xid (its window is going); answered never runs.
void ForgetFrameExtents(Window xid);
// Answers the question whose answer the event brings (the window
// manager's _NET_FRAME_EXTENTS on its window). Leaves the event to the
// toolkit.
void TakeFrameExtentsEvent(const XEvent& event);
