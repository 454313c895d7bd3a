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

// True when the event belonged to the layer's own conversation, or is held
// back from the toolkit.
bool TakeXEvent(const XEvent& event);

// Holds every event bound for the toolkit back until ReleaseHeldEvents
// puts them in front of the queue again, in their order: what came while a
// menu waited for another program's answer (the user's keys, and all that
// came after them: focus changes, exposures, other programs' messages)
// reaches the toolkit once the menu opens, as if the program had waited,
// while the loop goes on meanwhile (timers run, selections are served).
// Holding the input alone would let later events overtake it. The
// selection conversation's own events are never held.
void HoldToolkitEvents();
void ReleaseHeldEvents();
