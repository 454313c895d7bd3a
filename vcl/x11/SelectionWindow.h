// The hidden window the program owns and asks for selections with, and the
// X events that belong to its transfers, taken before the toolkit sees them.
#pragma once

#include "vcl/x11/Selection.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>

using TSelectionClock = std::chrono::steady_clock;

// Made on first use; the events of its transfers go to the functions below.
Window SelectionWindow();
// None until it is made.
Window SelectionWindowIfMade();
Atom SelectionAtom(TSelection which);
Atom NamedAtom(const char* name);
// Keeps a timer running while a transfer is under way, to end stalled ones.
void WatchTransfers();
// Ends the stalled ones now, if the timer is late.
void ExpireTransfers();

// Serving (SelectionServe.cpp): true when the event was one of its own.
bool ServeSelectionEvent(const XEvent& event);
bool ServeTransfersUnderWay(TSelectionClock::time_point now);

// Receiving (SelectionReceive.cpp).
bool ReceiveSelectionEvent(const XEvent& event);
bool ReceiveTransferUnderWay(TSelectionClock::time_point now);
// Asks selection in target alone, reading up to limit bytes; done runs
// once with the text, or with nothing when none comes, and tag.
void StartTargetRequest(Atom selection, Atom target, Time when, std::size_t limit,
                        void (*done)(const std::string* text, unsigned long tag),
                        unsigned long tag);
