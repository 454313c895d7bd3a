#include "vcl/fltk/Clipboard.h"

#include "vcl/fltk/SelectionWindow.h"
#include "vcl/fltk/XProperties.h"

// fl_message_window: the window FLTK owns its selections with.
#define FL_INTERNALS
#include <FL/x.H>

#include <X11/Xatom.h>

bool ClipboardOffersText(Fl_Window* window) {
    // FLTK's own clipboard_contains() takes up to twenty events off the
    // queue while it waits and drops them: keys and clicks would be lost.
    // This waits for the one answer it asked for and leaves the rest.
    if (!fl_display || !window || !fl_xid(window)) {
        return false;
    }
    Atom clipboard = SelectionAtom(TSelection::Clipboard);
    ::Window owner = XGetSelectionOwner(fl_display, clipboard);
    if (owner == None) {
        return false;
    }
    // The program's own copy (text only); asking ourselves would wait for
    // an answer only our loop could give.
    if (owner == SelectionWindow() || owner == fl_message_window) {
        return true;
    }
    Atom targets = NamedAtom("TARGETS");
    Atom answer = NamedAtom("_NUMORA_CLIPBOARD_TARGETS");
    // Asked into the backend's own window: an answer coming after the wait
    // is taken there and dropped, not read by FLTK as a paste.
    ::Window xid = SelectionWindow();
    XConvertSelection(fl_display, clipboard, targets, answer, xid, CurrentTime);
    XFlush(fl_display);
    struct TWanted {
        ::Window Window;
        Atom Selection;
        Atom Target;
        Atom Property;
    } wanted{xid, clipboard, targets, answer};
    auto isAnswer = [](const void* candidate, const void* data) {
        auto* e = static_cast<const XEvent*>(candidate);
        auto* w = static_cast<const TWanted*>(data);
        return e->type == SelectionNotify && e->xselection.requestor == w->Window &&
               e->xselection.selection == w->Selection && e->xselection.target == w->Target &&
               (e->xselection.property == None || e->xselection.property == w->Property);
    };
    XEvent event;
    if (!TakeMatchingEvent(isAnswer, &wanted, 300, &event)) {
        return false;
    }
    if (event.xselection.property != answer) {
        return false;
    }
    bool text = false;
    const Atom utf8 = NamedAtom("UTF8_STRING");
    const Atom plain = NamedAtom("TEXT");
    for (long atom : WindowProperty32(xid, "_NUMORA_CLIPBOARD_TARGETS", XA_ATOM)) {
        text = text || static_cast<Atom>(atom) == utf8 || static_cast<Atom>(atom) == XA_STRING ||
               static_cast<Atom>(atom) == plain;
    }
    XDeleteProperty(fl_display, xid, answer);
    return text;
}

void TakeOverPrimaryFromToolkit(const std::string& text) {
    if (XGetSelectionOwner(fl_display, XA_PRIMARY) == fl_message_window) {
        OfferSelection(TSelection::Primary, text);
    }
}

bool RequestSelectionText(TSelection which, std::function<void(std::string)> receive) {
    const ::Window owner = XGetSelectionOwner(fl_display, SelectionAtom(which));
    if (owner == None) {
        return true;
    }
    if (owner == fl_message_window) {
        return false;
    }
    if (owner == SelectionWindow()) {
        // Our own text: no round trip through the server.
        receive(OfferedText(which));
        return true;
    }
    StartSelectionRequest(which, std::move(receive));
    return true;
}
