#include "tests/support/HostileRequestor.h"

#include "tests/support/SelectionPeer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The first viewable top-level window that says it is this process's.
Window WindowOfThisProcess(Display* display) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && *reinterpret_cast<long*>(data) == getpid()) {
            found = children[i];
        }
        if (data) {
            XFree(data);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

} // namespace

THostileRequestor::THostileRequestor(TRequestPlan plan) : plan_(std::move(plan)) {
    thread_ = std::thread([this] { Run(); });
}

THostileRequestor::~THostileRequestor() {
    stop_ = true;
    Finish();
}

void THostileRequestor::Finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void THostileRequestor::Run() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    const Window own =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Window requestor = plan_.IntoProgramWindow ? WindowOfThisProcess(display) : own;
    const Atom selection = XInternAtom(display, plan_.Selection.c_str(), False);
    const Atom target = XInternAtom(display, plan_.Target.c_str(), False);
    // A property for each request under way, as separate readers would use.
    std::vector<Atom> properties;
    for (int i = 0; i < 2048; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "_HOSTILE_%d", i);
        properties.push_back(XInternAtom(display, name, False));
    }
    // Answers are counted but never read: the properties stay.
    auto drain = [&] {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify) {
                (event.xselection.property == None ? refused_ : answered_)++;
            }
        }
    };
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(plan_.FloodMs);
    for (int i = 0; !stop_; ++i) {
        if (plan_.FloodMs > 0 ? std::chrono::steady_clock::now() >= end : i >= plan_.Count) {
            break;
        }
        XConvertSelection(display, selection, target,
                          properties[static_cast<std::size_t>(i) % properties.size()], requestor,
                          CurrentTime);
        ++sent_;
        if (i % 64 == 63) {
            XFlush(display);
            drain();
            if (plan_.FloodMs > 0) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(
                                                          1000000ll * (i + 1) / plan_.PerSecond));
            }
        }
    }
    XSync(display, False);
    // The answers to the last requests.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < settle && !stop_) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, own);
    XCloseDisplay(display);
}

int ReadAtOnce(const std::string& selection, const std::vector<std::string>& targets, int readers,
               std::size_t size, char byte, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 0;
    }
    struct TReader {
        ::Window Window;
        std::size_t Bytes = 0;
        bool Chunked = false, Done = false, Good = true;
    };
    std::vector<TReader> all(static_cast<std::size_t>(readers));
    const Atom property = XInternAtom(display, "_TEST_READ_AT_ONCE", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    for (std::size_t i = 0; i < all.size(); ++i) {
        TReader& r = all[i];
        const std::string& target = targets[i % targets.size()];
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        r.Window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent,
                                 InputOnly, CopyFromParent, CWEventMask, &attributes);
        XConvertSelection(display, XInternAtom(display, selection.c_str(), False),
                          XInternAtom(display, target.c_str(), False), property, r.Window,
                          CurrentTime);
    }
    XFlush(display);
    // Reads the reader's property whole, counts and checks it, deletes it;
    // whether it held anything.
    auto take = [&](TReader& r, Atom& type) {
        std::string data;
        int format = 0;
        if (!TakeProperty(display, r.Window, property, data, type, format)) {
            return false;
        }
        if (format == 8 && type != incr) {
            r.Good = r.Good && data.find_first_not_of(byte) == std::string::npos;
            r.Bytes += data.size();
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int done = 0;
    while (done < readers && std::chrono::steady_clock::now() < deadline) {
        if (!XPending(display)) {
            AwaitEvents(display, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const Window window = event.xany.window;
        auto at = std::find_if(all.begin(), all.end(),
                               [&](const TReader& r) { return r.Window == window; });
        if (at == all.end() || at->Done) {
            continue;
        }
        Atom type = None;
        if (event.type == SelectionNotify && !at->Chunked) {
            if (event.xselection.property == None || !take(*at, type)) {
                at->Done = true;
                at->Good = false;
                ++done;
            } else if (type == incr) {
                at->Chunked = true;
            } else {
                at->Done = true;
                ++done;
            }
        } else if (event.type == PropertyNotify && at->Chunked &&
                   event.xproperty.state == PropertyNewValue) {
            const std::size_t before = at->Bytes;
            if (take(*at, type) && at->Bytes == before) {
                at->Done = true;
                ++done;
            }
        }
    }
    int whole = 0;
    for (const TReader& r : all) {
        whole += r.Done && r.Good && r.Bytes == size ? 1 : 0;
        XDestroyWindow(display, r.Window);
    }
    XCloseDisplay(display);
    return whole;
}
