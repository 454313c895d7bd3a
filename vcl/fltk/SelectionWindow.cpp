/*
 * Keeps an unmapped X window that owns selections and receives their answers. It filters X events
 * for that window before FLTK sees them, and ticks a timer every 0.1 seconds while transfers are
 * under way. The first call of SelectionWindow creates the window and installs the filter.
 * WatchTransfers starts the timer, which stops itself once neither the serving nor the receiving
 * side has work left.
 */
#include "vcl/fltk/SelectionWindow.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/Xatom.h>

namespace {

constexpr double kWatchSeconds = 0.1;
// Shared by WatchTransfers and Watch so that at most one timer is pending.
bool watching = false;

// Every event passes here before the toolkit: those of the backend's own
// transfers end here, so FLTK's selection code never reads their
// properties.
int TakeSelectionEvent(void* event, void*) {
    const auto& e = *static_cast<const XEvent*>(event);
    switch (e.type) {
    case SelectionRequest:
    case SelectionClear:
        // Requests are consumed only when the serving side claims them; the rest go on to FLTK.
        return e.xany.window == SelectionWindow() && ServeSelectionEvent(e) ? 1 : 0;
    case SelectionNotify:
        if (e.xselection.requestor == SelectionWindow()) {
            ReceiveSelectionEvent(e);
            return 1;
        }
        return 0;
    case PropertyNotify:
        if (e.xproperty.window == SelectionWindow()) {
            ReceiveSelectionEvent(e);
            return 1;
        }
        // Property changes on other windows are offered to the serving side, and unclaimed ones
        // pass on.
        return ServeSelectionEvent(e) ? 1 : 0;
    default:
        return 0;
    }
}

void Watch(void*) {
    const auto now = TSelectionClock::now();
    const bool serving = ServeTransfersUnderWay(now);
    const bool receiving = ReceiveTransferUnderWay(now);
    // Both are called before the OR, so one side still gets its tick when the other already has
    // work.
    watching = serving || receiving;
    if (watching) {
        // Scheduled from the previous timeout's due time, keeping a steady rate.
        Fl::repeat_timeout(kWatchSeconds, Watch);
    }
}

} // namespace

Window SelectionWindow() {
    // The static is initialised once, so the window is made and the handler added only on the
    // first call.
    static const Window window = [] {
        XSetWindowAttributes attributes{};
        // Without this mask no PropertyNotify would arrive for the window's own properties.
        attributes.event_mask = PropertyChangeMask;
        // Never mapped: it only owns selections and receives their answers.
        Window made =
            XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), -10, -10, 1, 1, 0,
                          CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
        Fl::add_system_handler(TakeSelectionEvent, nullptr);
        return made;
    }();
    return window;
}

Atom NamedAtom(const char* name) {
    // False creates the atom if the server does not have it yet.
    return XInternAtom(fl_display, name, False);
}

Atom SelectionAtom(TSelection which) {
    // Any other selection is PRIMARY.
    return which == TSelection::Clipboard ? NamedAtom("CLIPBOARD") : XA_PRIMARY;
}

void WatchTransfers() {
    if (!watching) {
        watching = true;
        Fl::add_timeout(kWatchSeconds, Watch);
    }
}
