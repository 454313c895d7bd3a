// A popup menu at a screen position, in a font.
#pragma once

#include "vcl/Native.h"

#include <FL/Fl_Window.H>

#include <vector>

// Shows items at screen x, y and waits: the item picked, or -1. window is
// the one the event that opened the menu came to.
int ShowPopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x, int y,
                  Fl_Window* window);
