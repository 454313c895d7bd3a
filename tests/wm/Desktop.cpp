#include "tests/wm/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

Display* X(void* display) {
    return static_cast<Display*>(display);
}

} // namespace

TDesktop::TDesktop() : display_(XOpenDisplay(nullptr)) {}

TDesktop::~TDesktop() {
    if (display_) {
        XCloseDisplay(X(display_));
    }
}

bool TDesktop::Open() const {
    return display_ != nullptr;
}

std::vector<unsigned long> TDesktop::Cardinals(TXWindow window, const char* property,
                                               bool windows) const {
    std::vector<unsigned long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom type = windows ? XA_WINDOW : AnyPropertyType;
    if (XGetWindowProperty(X(display_), window, XInternAtom(X(display_), property, False), 0,
                           1 << 20, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

std::vector<std::string> TDesktop::AtomNames(TXWindow window, const char* property) const {
    std::vector<std::string> names;
    for (unsigned long atom : Cardinals(window, property)) {
        char* name = XGetAtomName(X(display_), atom);
        names.push_back(name ? name : "");
        if (name) {
            XFree(name);
        }
    }
    return names;
}

std::string TDesktop::Text(TXWindow window, const char* property) const {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(X(display_), window, XInternAtom(X(display_), property, False), 0, 4096,
                           False, AnyPropertyType, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 8) {
        text.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    return text;
}

TXWindow TDesktop::Client(const std::string& caption) const {
    for (unsigned long window :
         Cardinals(DefaultRootWindow(X(display_)), "_NET_CLIENT_LIST", true)) {
        if (Text(window, "_NET_WM_NAME") == caption || Text(window, "WM_NAME") == caption) {
            return window;
        }
    }
    return 0;
}

std::set<std::string> TDesktop::AllowedActions(TXWindow window) const {
    auto names = AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    return {names.begin(), names.end()};
}

bool TDesktop::Hidden(TXWindow window) const {
    auto states = AtomNames(window, "_NET_WM_STATE");
    return std::count(states.begin(), states.end(), "_NET_WM_STATE_HIDDEN") > 0;
}

std::vector<unsigned long> TDesktop::Frame(TXWindow window) const {
    return Cardinals(window, "_NET_FRAME_EXTENTS");
}

TPoint TDesktop::ClientOrigin(TXWindow window) const {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(X(display_), window, DefaultRootWindow(X(display_)), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

void TDesktop::Ask(TXWindow window, const char* type, long first, long second) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(X(display_), type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(X(display_), DefaultRootWindow(X(display_)), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(X(display_), False);
}

long TDesktop::StackIndex(TXWindow window) const {
    auto stack = Cardinals(DefaultRootWindow(X(display_)), "_NET_CLIENT_LIST_STACKING", true);
    auto at = std::find(stack.begin(), stack.end(), window);
    return at == stack.end() ? -1 : at - stack.begin();
}

void TDesktop::Iconify(TXWindow window) const {
    XIconifyWindow(X(display_), window, DefaultScreen(X(display_)));
    XSync(X(display_), False);
}

TXWindow TDesktop::MapOtherWindow(const char* title) const {
    Window other = XCreateSimpleWindow(X(display_), DefaultRootWindow(X(display_)), 600, 500, 200,
                                       100, 0, 0, 0xFFFFFF);
    XStoreName(X(display_), other, title);
    XMapWindow(X(display_), other);
    XSync(X(display_), False);
    return other;
}

void TDesktop::DestroyWindow(TXWindow window) const {
    XDestroyWindow(X(display_), window);
    XSync(X(display_), False);
}
