// Support for assistive technologies on X: the bus watcher's answer and
// GLib's main context, both waited on in FLTK's loop. Nothing is loaded
// until a technology asks for the tree.
#include "vcl/Native.h"
#include "vcl/atk/Adapter.h"
#include "vcl/atk/BusWatcher.h"

#include <FL/Fl.H>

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

void OnAsked(int fd, void*) {
    char asked = 0;
    ssize_t got = read(fd, &asked, 1);
    Fl::remove_fd(fd);
    close(fd);
    if (got == 1 && AtkAdapter::Start()) {
        // Before every wait, modal loops' included.
        Fl::add_check(OnCheck);
        Pump();
        // The bridge joins the registry in the background, and a technology
        // hears of the program from the registry: what is told before then
        // is lost to it. A quarter of a second covers the join many times.
        Fl::add_timeout(0.25, OnSettled);
    }
}

} // namespace

namespace Native {

void StartAccessibility() {
    int asked = BusWatcher::Start();
    if (asked >= 0) {
        Fl::add_fd(asked, FL_READ, OnAsked);
    }
}

} // namespace Native
