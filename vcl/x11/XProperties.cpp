#include "vcl/x11/XProperties.h"

#include <chrono>
#include <thread>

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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!XCheckIfEvent(display, event, test, reinterpret_cast<XPointer>(&match))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
