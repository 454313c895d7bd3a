#include "vcl/x11/SelectionWindow.h"

#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>

namespace {

constexpr double kWatchSeconds = 0.1;
bool watching = false;
Window window = None;

void Watch(void*) {
    const auto now = TSelectionClock::now();
    const bool serving = ServeTransfersUnderWay(now);
    const bool receiving = ReceiveTransferUnderWay(now);
    watching = serving || receiving;
    if (watching) {
        XAfter(kWatchSeconds, Watch, nullptr);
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
        XAfter(kWatchSeconds, Watch, nullptr);
    }
}
