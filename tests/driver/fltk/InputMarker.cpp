#include "tests/driver/fltk/InputMarker.h"

#include <FL/Fl.H>

#include <atomic>

namespace {

Atom markerAtom = 0;
std::atomic<long> lastTakenIn{0};

// Runs on the GUI thread for every X event, before FLTK handles it.
int WatchMarkers(void* event, void*) {
    auto* xevent = static_cast<XEvent*>(event);
    if (xevent->type == ClientMessage && xevent->xclient.message_type == markerAtom) {
        lastTakenIn = xevent->xclient.data.l[0];
        return 1;
    }
    return 0;
}

} // namespace

TInputMarker::TInputMarker(Display* display) : display_(display) {
    markerAtom = XInternAtom(display_, "_NUMORA_TEST_INPUT_MARKER", False);
    Fl::add_system_handler(WatchMarkers, nullptr);
}

TInputMarker::~TInputMarker() {
    Fl::remove_system_handler(WatchMarkers);
}

long TInputMarker::Send(Window window) {
    long serial = ++serial_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = markerAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = serial;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
    return serial;
}

long TInputMarker::LastTakenIn() const {
    return lastTakenIn;
}
