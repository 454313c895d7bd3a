#include "vcl/x11/XLayer.h"

#include "vcl/x11/Drop.h"
#include "vcl/x11/SelectionWindow.h"

namespace {

TXHost host;

} // namespace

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

bool TakeXEvent(const XEvent& e) {
    if (TakeDropEvent(e)) {
        return true;
    }
    // Before the selection window exists nothing can be ours.
    const Window own = SelectionWindowIfMade();
    if (own == None) {
        return false;
    }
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
