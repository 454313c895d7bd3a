// What tests need to drive real windows from another thread.
#pragma once

#include <functional>

class TForm;

// Runs work on the thread that runs the message loop, between events, and
// waits until it has run. Safe to call from any other thread. False when no
// message loop runs any more, so the work never ran.
bool RunOnGuiThread(const std::function<void()>& work);

// Tests mark a point in the stream of input events by sending the form's
// window a client message of this type carrying a serial number; once the
// program has taken that message in, it has dispatched every event sent
// before it. The last serial taken in, or 0.
const char* const kInputMarkerAtom = "_NUMORA_INPUT_MARKER";
long LastInputMarker();

// The X window of a shown form (0 while hidden).
unsigned long NativeWindowId(const TForm* form);
