#include "vcl/fltk/Clipboard.h"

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
    Atom clipboard = XInternAtom(fl_display, "CLIPBOARD", False);
    ::Window owner = XGetSelectionOwner(fl_display, clipboard);
    if (owner == None) {
        return false;
    }
    // The program's own copy (FLTK copies text only); asking ourselves
    // would wait for an answer only our loop could give.
    if (owner == fl_message_window) {
        return true;
    }
    Atom targets = XInternAtom(fl_display, "TARGETS", False);
    Atom answer = XInternAtom(fl_display, "_NUMORA_CLIPBOARD_TARGETS", False);
    ::Window xid = fl_xid(window);
    XConvertSelection(fl_display, clipboard, targets, answer, xid, CurrentTime);
    XFlush(fl_display);
    struct TWanted {
        ::Window Window;
        Atom Selection;
        Atom Target;
    } wanted{xid, clipboard, targets};
    auto isAnswer = [](const void* candidate, const void* data) {
        auto* e = static_cast<const XEvent*>(candidate);
        auto* w = static_cast<const TWanted*>(data);
        return e->type == SelectionNotify && e->xselection.requestor == w->Window &&
               e->xselection.selection == w->Selection && e->xselection.target == w->Target;
    };
    XEvent event;
    if (!TakeMatchingEvent(isAnswer, &wanted, 300, &event)) {
        return false;
    }
    if (event.xselection.property == None) {
        return false;
    }
    bool text = false;
    const Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
    const Atom plain = XInternAtom(fl_display, "TEXT", False);
    for (long atom : WindowProperty32(xid, "_NUMORA_CLIPBOARD_TARGETS", XA_ATOM)) {
        text = text || static_cast<Atom>(atom) == utf8 || static_cast<Atom>(atom) == XA_STRING ||
               static_cast<Atom>(atom) == plain;
    }
    XDeleteProperty(fl_display, xid, answer);
    return text;
}
