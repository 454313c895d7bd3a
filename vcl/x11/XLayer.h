// The X layer's one tie to the toolkit above it: the connection the toolkit
// opened, the server time of the event it is handling, and the one-shot
// timers its loop runs. The toolkit's glue attaches once, after opening
// the display, and hands every X event to TakeXEvent before it looks at
// the event itself; an event taken there is the layer's own and the
// toolkit must not see it.
#pragma once

#include <X11/Xlib.h>

struct TXHost {
    Display* Connection = nullptr;
    // CurrentTime when no event of the user's is being handled.
    Time (*EventTime)() = nullptr;
    // A timer that runs run(data) once from the loop, and its removal
    // before it has run (nothing when it is not pending).
    void (*After)(double seconds, void (*run)(void*), void* data) = nullptr;
    void (*Cancel)(void (*run)(void*), void* data) = nullptr;
    // Whether the window is one of the toolkit's own.
    bool (*OwnWindow)(Window window) = nullptr;
};

void AttachXHost(const TXHost& host);
bool XHostAttached();
Display* XConnection();
Time XEventTime();
void XAfter(double seconds, void (*run)(void*), void* data);
void XCancel(void (*run)(void*), void* data);
// The toolkit's windows and the layer's own.
bool IsProgramWindow(Window window);

// True when the event belonged to the layer's own conversation, or is the
// user's input held back.
bool TakeXEvent(const XEvent& event);

// Holds the user's input (keys, buttons, pointer motion) back from the
// toolkit until ReleaseUserInput puts it in front of the queue again, in
// its order: what the user typed while a menu waited for another
// program's answer reaches the menu once it opens, as if the program had
// waited, while the loop goes on meanwhile.
void HoldUserInput();
void ReleaseUserInput();
