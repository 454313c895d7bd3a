// What tests need to drive real windows from another thread.
#pragma once

#include <functional>

class TForm;

// Runs work on the thread that runs the message loop, between events, and
// waits until it has run. Safe to call from any other thread. False when no
// message loop runs any more, so the work never ran.
bool RunOnGuiThread(const std::function<void()>& work);

// The X window of a shown form (0 while hidden).
unsigned long NativeWindowId(const TForm* form);
