/*
 * Reads 32-bit window properties and takes a single chosen event off the X queue, both on FLTK's
 * display connection fl_display, so FLTK must have opened its display first. TakeMatchingEvent
 * polls with XCheckIfEvent, then XSync, then a 2 ms sleep, until its deadline, so it removes only
 * the event it was asked for.
 */
#include "vcl/fltk/XProperties.h"

#include <FL/x.H>

#include <chrono>
#include <thread>

std::vector<long> WindowProperty32(unsigned long window, const char* property, unsigned long type) {
    std::vector<long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A failed call, an absent property or one of another format leaves the vector empty.
    if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, property, False), 0, 4096,
                           False, type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

bool TakeMatchingEvent(bool (*matches)(const void* event, const void* wanted), const void* wanted,
                       int milliseconds, void* event) {
    struct TMatch {
        bool (*Matches)(const void*, const void*);
        const void* Wanted;
    } match{matches, wanted};
    // Xlib wants a plain callback, so the caller's test and its data travel together through the
    // XPointer.
    auto test = [](Display*, XEvent* candidate, XPointer data) -> Bool {
        auto* m = reinterpret_cast<TMatch*>(data);
        return m->Matches(candidate, m->Wanted) ? True : False;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!XCheckIfEvent(fl_display, static_cast<XEvent*>(event), test,
                          reinterpret_cast<XPointer>(&match))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        XSync(fl_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
