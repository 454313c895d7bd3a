#include "vcl/fltk/Clipboard.h"

#include "vcl/x11/XLayer.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace {

// Every event passes here before the toolkit: those of the X layer's own
// conversation end there, so FLTK's selection code never reads their
// properties.
int TakeEvent(void* event, void*) {
    return TakeXEvent(*static_cast<const XEvent*>(event)) ? 1 : 0;
}

Time EventTime() {
    return fl_event_time ? fl_event_time : CurrentTime;
}

void After(double seconds, void (*run)(void*), void* data) {
    Fl::add_timeout(seconds, run, data);
}

void Cancel(void (*run)(void*), void* data) {
    Fl::remove_timeout(run, data);
}

bool OwnWindow(Window window) {
    return fl_find(window) != nullptr;
}

} // namespace

void JoinXLayer() {
    if (XHostAttached()) {
        return;
    }
    fl_open_display();
    AttachXHost({fl_display, EventTime, After, Cancel, OwnWindow});
    Fl::add_system_handler(TakeEvent, nullptr);
}

void AskClipboardOffersText(Fl_Window* window, std::function<void(bool)> answer) {
    // FLTK's own clipboard_contains() takes up to twenty events off the
    // queue while it waits and drops them: keys and clicks would be lost.
    if (!fl_display || !window || !fl_xid(window)) {
        answer(false);
        return;
    }
    JoinXLayer();
    AskClipboardOffersText(std::move(answer));
}

void TakeOverPrimaryFromToolkit(const std::string& text) {
    // The selection FLTK has just taken is served by the program instead;
    // FLTK, told it has lost it, lets its copy go.
    JoinXLayer();
    OfferSelection(TSelection::Primary, text);
}

void RequestSelectionText(TSelection which, std::size_t mostBytes,
                          std::function<void(std::string)> receive) {
    JoinXLayer();
    ReceiveSelectionText(which, mostBytes,
                         [receive = std::move(receive)](std::optional<std::string> text) {
                             if (text) {
                                 receive(std::move(*text));
                             }
                         });
}
