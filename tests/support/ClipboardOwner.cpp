#include "tests/support/ClipboardOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <vector>

namespace {

struct TOutgoing {
    Window Requestor;
    Atom Property;
    std::size_t Sent;
    int Chunks;
};

void Sleep(int ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

// Waits up to ms for the connection to have events.
void AwaitEvents(Display* display, int ms) {
    if (XPending(display)) {
        return;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, ms);
}

} // namespace

TClipboardOwner::TClipboardOwner(TOwnerAnswer answer) : answer_(std::move(answer)) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(display_, answer_.Selection.c_str(), False);
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    owns_ = XGetSelectionOwner(display_, selection) == window_;
    XSync(display_, False);
    thread_ = std::thread([this] { Serve(); });
}

TClipboardOwner::~TClipboardOwner() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (display_) {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
}

void TClipboardOwner::Serve() {
    const Atom targets = XInternAtom(display_, "TARGETS", False);
    const Atom target = XInternAtom(display_, answer_.Target.c_str(), False);
    const Atom type = XInternAtom(
        display_, (answer_.Type.empty() ? answer_.Target : answer_.Type).c_str(), False);
    const Atom incr = XInternAtom(display_, "INCR", False);
    const std::size_t chunk = std::max<std::size_t>(1, answer_.Chunk);
    const int allChunks = static_cast<int>((answer_.Bytes.size() + chunk - 1) / chunk);
    std::vector<TOutgoing> outgoing;
    auto put = [&](Window requestor, Atom property, Atom kind, const char* data, std::size_t size) {
        XChangeProperty(display_, requestor, property, kind, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data), static_cast<int>(size));
    };
    while (!stop_) {
        AwaitEvents(display_, 10);
        while (!stop_ && XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionClear) {
                owns_ = false;
                continue;
            }
            if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
                auto at = std::find_if(outgoing.begin(), outgoing.end(), [&](const TOutgoing& o) {
                    return o.Requestor == event.xproperty.window &&
                           o.Property == event.xproperty.atom;
                });
                if (at == outgoing.end()) {
                    continue;
                }
                if (answer_.StallsHalfWay && at->Chunks >= allChunks / 2) {
                    continue;
                }
                Sleep(answer_.DelayMs);
                const std::size_t size = std::min(chunk, answer_.Bytes.size() - at->Sent);
                put(at->Requestor, at->Property, type, answer_.Bytes.data() + at->Sent, size);
                at->Sent += size;
                ++at->Chunks;
                if (size == 0) {
                    delivered_ = true;
                    outgoing.erase(at);
                }
                XFlush(display_);
                continue;
            }
            if (event.type != SelectionRequest || answer_.Silent) {
                continue;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = request.property != None ? request.property : request.target;
            Sleep(answer_.DelayMs);
            if (request.target == targets && answer_.ListsTargets) {
                const Atom offered[] = {targets, target};
                XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                2);
            } else if (request.target == target && answer_.Incremental) {
                XSelectInput(display_, request.requestor, PropertyChangeMask);
                const long size =
                    answer_.AnnouncesSize ? static_cast<long>(answer_.Bytes.size()) : 0;
                XChangeProperty(display_, request.requestor, reply.property, incr, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
                outgoing.push_back({request.requestor, reply.property, 0, 0});
            } else if (request.target == target) {
                put(request.requestor, reply.property, type, answer_.Bytes.data(),
                    answer_.Bytes.size());
                delivered_ = true;
            } else {
                reply.property = None;
            }
            XSendEvent(display_, request.requestor, False, NoEventMask,
                       reinterpret_cast<XEvent*>(&reply));
            XFlush(display_);
        }
    }
}

std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target,
                                         int timeoutMs, std::string* type) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::nullopt;
    }
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                      CopyFromParent, CWEventMask, &attributes);
    const Atom property = XInternAtom(display, "_TEST_READ", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XConvertSelection(display, XInternAtom(display, selection.c_str(), False),
                      XInternAtom(display, target.c_str(), False), property, window, CurrentTime);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The whole property, deleted once read; false when absent.
    auto take = [&](std::string& into, Atom& actual) {
        long offset = 0;
        unsigned long after = 0;
        do {
            int format = 0;
            unsigned long count = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, offset, 1 << 20, False,
                                   AnyPropertyType, &actual, &format, &count, &after,
                                   &data) != Success) {
                return false;
            }
            if (data) {
                const std::size_t unit = format == 8    ? 1
                                         : format == 16 ? sizeof(short)
                                                        : sizeof(long);
                into.append(reinterpret_cast<const char*>(data), count * unit);
                offset += static_cast<long>(count * static_cast<unsigned long>(format) / 32);
                XFree(data);
            }
        } while (after > 0);
        XDeleteProperty(display, window, property);
        return actual != None;
    };
    std::optional<std::string> result;
    bool chunked = false;
    bool done = false;
    std::string bytes;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        AwaitEvents(display, 10);
        while (!done && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Atom actual = None;
            if (event.type == SelectionNotify && !chunked) {
                if (event.xselection.property == None) {
                    done = true;
                    break;
                }
                std::string first;
                if (!take(first, actual)) {
                    done = true;
                    break;
                }
                if (actual == incr) {
                    chunked = true;
                    continue;
                }
                if (type) {
                    char* name = XGetAtomName(display, actual);
                    *type = name;
                    XFree(name);
                }
                result = first;
                done = true;
            } else if (event.type == PropertyNotify && chunked &&
                       event.xproperty.atom == property &&
                       event.xproperty.state == PropertyNewValue) {
                std::string piece;
                if (!take(piece, actual)) {
                    continue;
                }
                if (type && type->empty()) {
                    char* name = XGetAtomName(display, actual);
                    *type = name;
                    XFree(name);
                }
                if (piece.empty()) {
                    result = bytes;
                    done = true;
                } else {
                    bytes += piece;
                }
            }
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}
