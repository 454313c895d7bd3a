#include "tests/support/DragSource.h"

#include "tests/support/SelectionPeer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>

namespace {

Atom Intern(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

std::string NameOf(Display* display, Atom atom) {
    if (atom == None) {
        return "";
    }
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "";
    if (name) {
        XFree(name);
    }
    return text;
}

bool DropAware(Display* display, Window window) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool aware =
        XGetWindowProperty(display, window, Intern(display, "XdndAware"), 0, 1, False, XA_ATOM,
                           &actual, &format, &count, &after, &data) == Success &&
        actual == XA_ATOM && count == 1;
    if (data) {
        XFree(data);
    }
    return aware;
}

// A server timestamp, as a source has one from the user's button press.
Time ServerTime(Display* display, Window window) {
    const Atom stamp = Intern(display, "_TEST_DRAG_TIME");
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(display);
    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == stamp) {
            return event.xproperty.time;
        }
    }
}

} // namespace

TDragSource::TDragSource(TDragAnswer answer) : answer_(std::move(answer)) {
    display_ = XOpenDisplay(nullptr);
    control_ = XOpenDisplay(nullptr);
    if (!display_ || !control_) {
        return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
    time_ = ServerTime(display_, window_);
    if (answer_.Types.size() > 3) {
        std::vector<Atom> types;
        for (const std::string& type : answer_.Types) {
            types.push_back(Intern(display_, type.c_str()));
        }
        XChangeProperty(display_, window_, Intern(display_, "XdndTypeList"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(types.data()),
                        static_cast<int>(types.size()));
    }
    const Atom selection = Intern(display_, "XdndSelection");
    XSetSelectionOwner(display_, selection, window_, time_);
    ready_ = XGetSelectionOwner(display_, selection) == window_;
    XSync(display_, False);
    thread_ = std::thread([this] { Serve(); });
}

TDragSource::~TDragSource() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (display_) {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    if (control_) {
        XCloseDisplay(control_);
    }
}

std::size_t TDragSource::TotalSize() const {
    return std::max(answer_.Size, answer_.Bytes.size());
}

std::string TDragSource::Piece(std::size_t from, std::size_t size) const {
    std::string piece;
    piece.reserve(size);
    const std::string& bytes = answer_.Bytes;
    for (std::size_t at = from % bytes.size(); piece.size() < size; at = 0) {
        piece.append(bytes, at, std::min(bytes.size() - at, size - piece.size()));
    }
    return piece;
}

void TDragSource::Serve() {
    const Atom selection = Intern(display_, "XdndSelection");
    const Atom targets = Intern(display_, "TARGETS");
    const Atom status = Intern(display_, "XdndStatus");
    const Atom finished = Intern(display_, "XdndFinished");
    const std::size_t chunk = std::max<std::size_t>(1, answer_.Chunk);
    std::vector<Atom> offered;
    for (const std::string& type : answer_.Types) {
        offered.push_back(Intern(display_, type.c_str()));
    }
    std::vector<TChunkedSend> outgoing;
    auto vanish = [&] {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
        display_ = nullptr;
    };
    while (!stop_) {
        AwaitEvents(display_, 10);
        while (!stop_ && XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage) {
                std::lock_guard<std::mutex> lock(mutex_);
                const long* l = event.xclient.data.l;
                if (event.xclient.message_type == status) {
                    ++statuses_;
                    accepted_ = (l[1] & 1) != 0;
                    statusAction_ = NameOf(display_, static_cast<Atom>(l[4]));
                } else if (event.xclient.message_type == finished) {
                    finished_ =
                        TFinished{(l[1] & 1) != 0, NameOf(display_, static_cast<Atom>(l[2]))};
                }
                continue;
            }
            if (TChunkedSend* at = ChunkAsked(outgoing, event)) {
                if (chunks_ == answer_.StallsAfter) {
                    continue;
                }
                if (chunks_ == answer_.VanishesAfter) {
                    vanish();
                    return;
                }
                SleepMs(answer_.DelayMs);
                const std::size_t size = std::min(chunk, TotalSize() - at->Sent);
                SendChunk(display_, *at, Piece(at->Sent, size).data(), size);
                ++chunks_;
                if (size == 0) {
                    delivered_ = true;
                    EndChunks(outgoing, *at);
                }
                continue;
            }
            if (event.type != SelectionRequest || event.xselectionrequest.selection != selection) {
                continue;
            }
            requested_ = true;
            if (answer_.StallsAfter == 0) {
                continue;
            }
            if (answer_.VanishesAfter == 0) {
                vanish();
                return;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply = AnswerFor(request);
            const bool served =
                std::find(offered.begin(), offered.end(), request.target) != offered.end();
            if (request.target == targets) {
                std::vector<Atom> list = {targets};
                list.insert(list.end(), offered.begin(), offered.end());
                XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
            } else if (served && answer_.Incremental) {
                StartChunks(display_, outgoing, reply, request.target,
                            answer_.Announces ? *answer_.Announces
                                              : static_cast<long>(TotalSize()));
            } else if (served) {
                // In pieces, so the source holds no copy of a large text.
                for (std::size_t at = 0, first = 1; first || at < TotalSize(); first = 0) {
                    const std::size_t size = std::min(chunk, TotalSize() - at);
                    const std::string piece = Piece(at, size);
                    XChangeProperty(display_, request.requestor, reply.property, request.target, 8,
                                    first ? PropModeReplace : PropModeAppend,
                                    reinterpret_cast<const unsigned char*>(piece.data()),
                                    static_cast<int>(size));
                    at += size;
                }
                delivered_ = true;
            } else {
                reply.property = None;
            }
            SendAnswer(display_, reply);
        }
    }
}

void TDragSource::Send(const char* message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target_;
    event.xclient.message_type = Intern(control_, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(window_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(control_, target_, False, NoEventMask, &event);
    XFlush(control_);
}

std::optional<bool> TDragSource::MoveTo(int x, int y, int timeoutMs) {
    // The top-level window under the point that says it takes drops.
    const Window root = DefaultRootWindow(control_);
    Window under = None;
    for (Window at = root;;) {
        Window child = None;
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(control_, root, at, x, y, &cx, &cy, &child) || child == None) {
            break;
        }
        at = child;
        if (DropAware(control_, at)) {
            under = at;
            break;
        }
    }
    if (under != target_) {
        if (target_) {
            Leave();
        }
        target_ = under;
        if (!target_) {
            return std::nullopt;
        }
        const long more = answer_.Types.size() > 3 ? 1 : 0;
        long types[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3 && i < answer_.Types.size(); ++i) {
            types[i] = static_cast<long>(Intern(control_, answer_.Types[i].c_str()));
        }
        Send("XdndEnter", (answer_.Version << 24) | more, types[0], types[1], types[2]);
    }
    int before = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        before = statuses_;
    }
    // A move: the target must answer with a copy of its own choosing.
    Send("XdndPosition", 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), static_cast<long>(time_),
         static_cast<long>(Intern(control_, "XdndActionMove")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (statuses_ > before) {
                return accepted_;
            }
        }
        SleepMs(5);
    }
    return std::nullopt;
}

void TDragSource::Leave() {
    if (target_) {
        Send("XdndLeave", 0, 0, 0, 0);
        target_ = 0;
    }
}

void TDragSource::Drop() {
    if (target_) {
        Send("XdndDrop", 0, static_cast<long>(time_), 0, 0);
    }
}

std::optional<TFinished> TDragSource::WaitForFinished(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (finished_ || std::chrono::steady_clock::now() >= deadline) {
                return finished_;
            }
        }
        SleepMs(5);
    }
}

std::string TDragSource::StatusAction() {
    std::lock_guard<std::mutex> lock(mutex_);
    return statusAction_;
}

void ForgeDropAnswer(unsigned long requestor, const std::string& property,
                     const std::string& text) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return;
    }
    const Atom name = Intern(display, property.c_str());
    const Atom utf8 = Intern(display, "UTF8_STRING");
    XChangeProperty(display, requestor, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSelectionEvent forged{};
    forged.type = SelectionNotify;
    forged.requestor = requestor;
    forged.selection = Intern(display, "XdndSelection");
    forged.target = utf8;
    forged.property = name;
    forged.time = CurrentTime;
    XSendEvent(display, requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&forged));
    XSync(display, False);
    XCloseDisplay(display);
}
