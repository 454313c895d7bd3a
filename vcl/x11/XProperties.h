// Reading window properties and waiting for one X event, leaving the rest
// of the queue to the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// A 32-bit property of a window (atoms, windows, cardinals); empty when absent.
std::vector<long> WindowProperty32(Display* display, Window window, const char* property,
                                   Atom type);
// Takes the one event that matches off the queue, leaving every other event
// for the toolkit; false when none came within milliseconds. Blocks: only
// for a window manager's answer a window must have before it maps.
bool TakeMatchingEvent(Display* display, bool (*matches)(const XEvent& event, const void* wanted),
                       const void* wanted, int milliseconds, XEvent* event);
