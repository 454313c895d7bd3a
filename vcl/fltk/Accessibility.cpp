// Support for assistive technologies on X: the bus watcher's answers and
// GLib's main context, both waited on in FLTK's loop, and the keys offered
// to the technologies first. Nothing is loaded until a technology asks for
// the tree.
#include "vcl/Native.h"
#include "vcl/fltk/Application.h"
#include "vcl/atk/Adapter.h"
#include "vcl/atk/BusWatcher.h"
#include "vcl/atk/KeyListeners.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <unistd.h>

namespace {

std::vector<AtkAdapter::TWatch> watched;
bool pumping = false;

void Pump();

void OnWatchReady(int, void*) {
    Pump();
}

void OnTimeout(void*) {
    Pump();
}

void OnCheck(void*) {
    Pump();
}

// Runs GLib's context, then waits on what it waits on, in FLTK's loop.
void Pump() {
    // A handler that waits on FLTK's loop itself does not run GLib again.
    if (pumping) {
        return;
    }
    pumping = true;
    std::vector<AtkAdapter::TWatch> watches;
    int timeoutMs = -1;
    AtkAdapter::Iterate(watches, timeoutMs);
    if (watches != watched) {
        for (const AtkAdapter::TWatch& watch : watched) {
            Fl::remove_fd(watch.Fd);
        }
        for (const AtkAdapter::TWatch& watch : watches) {
            int when = (watch.Read ? FL_READ : 0) | (watch.Write ? FL_WRITE : 0);
            Fl::add_fd(watch.Fd, when, OnWatchReady);
        }
        watched = watches;
    }
    Fl::remove_timeout(OnTimeout);
    if (timeoutMs >= 0) {
        Fl::add_timeout(timeoutMs / 1000.0, OnTimeout);
    }
    pumping = false;
}

void OnSettled(void*) {
    AtkAdapter::TellCurrentFocus();
}

// The key of the current X event as toolkits give it to ATK: the keysym
// with the modifiers applied, and for a key that types no visible
// character its name ("Return", "space", "Insert").
TAccessibleKey KeyOfEvent(bool pressed) {
    TAccessibleKey key;
    key.Pressed = pressed;
    if (fl_xevent && (fl_xevent->type == KeyPress || fl_xevent->type == KeyRelease)) {
        XKeyEvent event = fl_xevent->xkey;
        char typed[8];
        KeySym keysym = NoSymbol;
        XLookupString(&event, typed, sizeof typed, &keysym, nullptr);
        key.State = event.state;
        key.Keysym = static_cast<unsigned>(keysym);
        key.Keycode = event.keycode;
        key.Time = static_cast<unsigned>(event.time);
    } else {
        key.Keysym = static_cast<unsigned>(Fl::event_key());
    }
    const char* text = Fl::event_text();
    int length = pressed ? Fl::event_length() : 0;
    key.TextLength = length;
    auto first = length > 0 ? static_cast<unsigned char>(text[0]) : 0u;
    if (first > ' ' && first != 0x7f) {
        key.Text.assign(text, static_cast<std::size_t>(length));
    } else if (const char* name = XKeysymToString(static_cast<KeySym>(key.Keysym))) {
        key.Text = name;
    }
    return key;
}

Fl_Event_Dispatch programsDispatch = nullptr;

// Each key goes to the technologies before the program sees it; one they
// take goes no further.
int OfferKeysFirst(int event, Fl_Window* window) {
    if ((event == FL_KEYBOARD || event == FL_KEYUP) &&
        AtkAdapter::KeyTaken(KeyOfEvent(event == FL_KEYBOARD))) {
        return 1;
    }
    return programsDispatch ? programsDispatch(event, window) : Fl::handle_(event, window);
}

bool started = false;

// A byte each time a technology wants the tree on a bus the program is not
// on: the first starts the support, later ones start the bridge again.
void OnAsked(int fd, void*) {
    char asked = 0;
    if (read(fd, &asked, 1) != 1) {
        Fl::remove_fd(fd);
        close(fd);
        return;
    }
    if (started) {
        AtkAdapter::Restart();
        Pump();
        Fl::add_timeout(0.25, OnSettled);
        return;
    }
    if (!AtkAdapter::Start()) {
        Fl::remove_fd(fd);
        close(fd);
        return;
    }
    started = true;
    programsDispatch = Fl::event_dispatch();
    Fl::event_dispatch(OfferKeysFirst);
    // Before every wait, modal loops' included.
    Fl::add_check(OnCheck);
    Pump();
    // The bridge joins the registry in the background, and a technology
    // hears of the program from the registry: what is told before then
    // is lost to it. A quarter of a second covers the join many times.
    Fl::add_timeout(0.25, OnSettled);
}

} // namespace

void StartAccessibility() {
    int asked = BusWatcher::Start();
    if (asked >= 0) {
        Fl::add_fd(asked, FL_READ, OnAsked);
    }
}
