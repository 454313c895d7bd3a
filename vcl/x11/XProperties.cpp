#include "vcl/x11/XProperties.h"

#include <poll.h>

#include <chrono>

std::vector<long> WindowProperty32(Display* display, Window window, const char* property,
                                   Atom type) {
    std::vector<long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False,
                           type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

bool TakeMatchingEvent(Display* display, bool (*matches)(const XEvent& event, const void* wanted),
                       const void* wanted, int milliseconds, XEvent* event) {
    struct TMatch {
        bool (*Matches)(const XEvent&, const void*);
        const void* Wanted;
    } match{matches, wanted};
    auto test = [](Display*, XEvent* candidate, XPointer data) -> Bool {
        auto* m = reinterpret_cast<TMatch*>(data);
        return m->Matches(*candidate, m->Wanted) ? True : False;
    };
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    XFlush(display);
    // XCheckIfEvent reads what the connection has; between checks the wait
    // is for the connection to bring more, up to the deadline.
    while (!XCheckIfEvent(display, event, test, reinterpret_cast<XPointer>(&match))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    return true;
}
