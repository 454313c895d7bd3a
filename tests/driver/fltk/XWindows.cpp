#include "tests/driver/fltk/XWindows.h"

TRect FrameExtentsOf(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window frame = window;
    while (XQueryTree(display, frame, &root, &parent, &children, &count)) {
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == 0) {
            break;
        }
        frame = parent;
    }
    if (frame == window) {
        return {};
    }
    XWindowAttributes inner{};
    XWindowAttributes outer{};
    XGetWindowAttributes(display, window, &inner);
    XGetWindowAttributes(display, frame, &outer);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, frame, 0, 0, &x, &y, &child);
    return {x + outer.border_width, y + outer.border_width,
            outer.width - inner.width - x + outer.border_width,
            outer.height - inner.height - y + outer.border_width};
}

bool HasProperty(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool has =
        XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        type != None;
    if (data) {
        XFree(data);
    }
    return has;
}

std::string IconNameOf(Display* display, Window window) {
    char* name = nullptr;
    std::string iconName;
    if (window && XGetIconName(display, window, &name) && name) {
        iconName = name;
        XFree(name);
    }
    return iconName;
}

bool WindowManagerRunning(Display* display) {
    return HasProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
}
