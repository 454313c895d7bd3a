#include "vcl/x11/SelectionWindow.h"

#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>

namespace {

constexpr auto kWatchPeriod = std::chrono::milliseconds(100);
bool watching = false;
TSelectionClock::time_point watched;
Window window = None;

// Ends the stalled transfers; false when none is left under way.
bool Expire() {
    const auto now = TSelectionClock::now();
    watched = now;
    const bool serving = ServeTransfersUnderWay(now);
    const bool receiving = ReceiveTransferUnderWay(now);
    return serving || receiving;
}

void Watch(void*) {
    watching = Expire();
    if (watching) {
        XAfter(std::chrono::duration<double>(kWatchPeriod).count(), Watch, nullptr);
    }
}

} // namespace

Window SelectionWindow() {
    if (window == None) {
        Display* display = XConnection();
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        // Never mapped: it only owns selections and receives their answers.
        window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0,
                               CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
    }
    return window;
}

Window SelectionWindowIfMade() {
    return window;
}

Atom NamedAtom(const char* name) {
    return XInternAtom(XConnection(), name, False);
}

Atom SelectionAtom(TSelection which) {
    return which == TSelection::Clipboard ? NamedAtom("CLIPBOARD") : XA_PRIMARY;
}

void WatchTransfers() {
    if (!watching) {
        watching = true;
        watched = TSelectionClock::now();
        XAfter(std::chrono::duration<double>(kWatchPeriod).count(), Watch, nullptr);
    }
}

void ExpireTransfers() {
    if (watching && TSelectionClock::now() - watched > 2 * kWatchPeriod) {
        Expire();
    }
}
