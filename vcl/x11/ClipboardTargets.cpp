// Whether the clipboard holds text, asked of its owner as a paste asks.
#include "vcl/x11/SelectionWindow.h"
#include "vcl/x11/XLayer.h"
#include "vcl/x11/XProperties.h"

#include <X11/Xatom.h>

bool ClipboardOffersText(unsigned long toolkitWindow) {
    Display* display = XConnection();
    Atom clipboard = SelectionAtom(TSelection::Clipboard);
    Window owner = XGetSelectionOwner(display, clipboard);
    if (owner == None) {
        return false;
    }
    // The program's own copy (text only); asking ourselves would wait for
    // an answer only our loop could give.
    if (owner == SelectionWindowIfMade() || owner == toolkitWindow) {
        return true;
    }
    Atom targets = NamedAtom("TARGETS");
    Atom answer = NamedAtom("_NUMORA_CLIPBOARD_TARGETS");
    // Asked into the program's own window: an answer coming after the wait
    // is taken there and dropped, not read by the toolkit as a paste.
    Window xid = SelectionWindow();
    XConvertSelection(display, clipboard, targets, answer, xid, CurrentTime);
    XFlush(display);
    struct TWanted {
        ::Window Window;
        Atom Selection;
        Atom Target;
        Atom Property;
    } wanted{xid, clipboard, targets, answer};
    auto isAnswer = [](const XEvent& e, const void* data) {
        auto* w = static_cast<const TWanted*>(data);
        return e.type == SelectionNotify && e.xselection.requestor == w->Window &&
               e.xselection.selection == w->Selection && e.xselection.target == w->Target &&
               (e.xselection.property == None || e.xselection.property == w->Property);
    };
    XEvent event;
    if (!TakeMatchingEvent(display, isAnswer, &wanted, 300, &event)) {
        return false;
    }
    if (event.xselection.property != answer) {
        return false;
    }
    bool text = false;
    const Atom utf8 = NamedAtom("UTF8_STRING");
    const Atom plain = NamedAtom("TEXT");
    for (long atom : WindowProperty32(display, xid, "_NUMORA_CLIPBOARD_TARGETS", XA_ATOM)) {
        text = text || static_cast<Atom>(atom) == utf8 || static_cast<Atom>(atom) == XA_STRING ||
               static_cast<Atom>(atom) == plain;
    }
    XDeleteProperty(display, xid, answer);
    return text;
}
