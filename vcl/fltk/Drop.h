// Drops from other programs onto the form windows, taken by the backend's
// own drop target rather than by FLTK's (see Drop.cpp).
#pragma once

#include <X11/Xlib.h>

// Lets sources drop onto the top-level window xid.
void TakeDropsOn(Window xid);
