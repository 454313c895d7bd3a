#include "vcl/x11/XLayer.h"

#include "vcl/x11/Drop.h"
#include "vcl/x11/FrameHints.h"
#include "vcl/x11/SelectionWindow.h"

#include <vector>

namespace {

TXHost host;

// Past this many events held, they are let through: no wait is worth
// holding the program's windows back for long.
constexpr std::size_t kMostHeld = 512;
bool holding = false;
std::vector<XEvent> held;

// The selection conversation goes on while the toolkit's events are held:
// other programs' requests are served, and the answer waited for comes.
bool IsSelectionEvent(int type) {
    return type == SelectionRequest || type == SelectionClear || type == SelectionNotify ||
           type == PropertyNotify;
}

} // namespace

void HoldToolkitEvents() {
    holding = true;
}

void ReleaseHeldEvents() {
    holding = false;
    // Put back last first, so the first comes out first.
    for (auto at = held.rbegin(); at != held.rend(); ++at) {
        XPutBackEvent(host.Connection, &*at);
    }
    held.clear();
}

void AttachXHost(const TXHost& attached) {
    host = attached;
}

bool XHostAttached() {
    return host.Connection != nullptr;
}

Display* XConnection() {
    return host.Connection;
}

Time XEventTime() {
    return host.EventTime ? host.EventTime() : CurrentTime;
}

void XAfter(double seconds, void (*run)(void*), void* data) {
    host.After(seconds, run, data);
}

void XCancel(void (*run)(void*), void* data) {
    host.Cancel(run, data);
}

bool IsProgramWindow(Window window) {
    return window == SelectionWindowIfMade() || (host.OwnWindow && host.OwnWindow(window));
}

bool TakeXEvent(const XEvent& e) {
    // A window waiting for its frame maps once the window manager has
    // told it; the toolkit sees the event too.
    TakeFrameExtentsEvent(e);
    if (holding && !IsSelectionEvent(e.type)) {
        held.push_back(e);
        if (held.size() >= kMostHeld) {
            ReleaseHeldEvents();
        }
        return true;
    }
    if (TakeDropEvent(e)) {
        return true;
    }
    // The program asks for selections (a drop's too) into its selection
    // window alone: an answer sent to one of its other windows answers
    // nothing it asked (any client may send one, or name such a window as
    // requestor) and must not reach the toolkit's paste code.
    if (e.type == SelectionNotify && e.xselection.requestor != SelectionWindowIfMade()) {
        return true;
    }
    // Before the selection window exists nothing else can be ours.
    const Window own = SelectionWindowIfMade();
    if (own == None) {
        return false;
    }
    // The toolkit takes every event queued before it runs a timer: under a
    // flood of requests the transfers' deadlines are kept from here.
    ExpireTransfers();
    switch (e.type) {
    case SelectionRequest:
    case SelectionClear:
        return e.xany.window == own && ServeSelectionEvent(e);
    case SelectionNotify:
        if (e.xselection.requestor == own) {
            ReceiveSelectionEvent(e);
            return true;
        }
        return false;
    case PropertyNotify:
        if (e.xproperty.window == own) {
            ReceiveSelectionEvent(e);
            return true;
        }
        return ServeSelectionEvent(e);
    default:
        return false;
    }
}
