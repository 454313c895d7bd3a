// What the clipboard holds, asked without losing events.
#pragma once

#include <FL/Fl_Window.H>

// Whether the clipboard holds text, asked of its owner as a paste asks;
// window is the asking widget's window.
bool ClipboardOffersText(Fl_Window* window);
