/*
 * Test helpers that act as both ends of an X11 selection transfer, each on its own display
 * connection. TClipboardOwner claims a selection and, on a background thread, answers requests as
 * its TOwnerAnswer settings direct: plain, incremental, target lists, long atom lists, stray
 * notifications, stalls or vanishing. TOwnerChurn passes ownership back and forth between two
 * windows at a fixed rate. ReadSelection is the requestor: it converts a selection and collects
 * either a single property or INCR chunks until a deadline. Both owner classes must join their
 * thread before the display it uses is closed.
 */
#include "tests/support/ClipboardOwner.h"

#include "tests/support/SelectionPeer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Answers to nothing the requestor asked, before the real one.
void SendStrayAnswers(Display* display, const XSelectionRequestEvent& request, Atom stray,
                      int strays) {
    // The stray property holds three bytes of text typed UTF8_STRING, so a requestor that accepts
    // a stray notification reads the wrong data.
    const char kStrayText[] = "666";
    XChangeProperty(display, request.requestor, stray, XInternAtom(display, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(kStrayText), 3);
    const Atom other = XInternAtom(display, "_OTHER", False);
    // Cycles through four mismatches, each naming the stray property: the other selection, another
    // target, matching fields, and a time one later. For strays = 5 the kinds sent are 0, 1, 2, 3,
    // 0.
    for (int i = 0; i < strays; ++i) {
        XSelectionEvent notify = AnswerFor(request);
        switch (i % 4) {
        case 0:
            notify.selection = request.selection == XA_PRIMARY
                                   ? XInternAtom(display, "CLIPBOARD", False)
                                   : XA_PRIMARY;
            notify.property = stray;
            break;
        case 1:
            notify.target = request.target == XA_STRING ? other : XA_STRING;
            notify.property = stray;
            break;
        case 2:
            notify.property = stray;
            break;
        default:
            notify.time = request.time + 1;
            notify.property = stray;
            break;
        }
        XSendEvent(display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&notify));
        // Flushes after i = 255, 511 and so on; the final flush below sends the remainder.
        if (i % 256 == 255) {
            XFlush(display);
        }
    }
    XFlush(display);
}

// Written in parts, so the owner holds one part of them.
void PutItems32(Display* display, Window requestor, Atom property, Atom type, Atom last,
                std::size_t all) {
    // Atoms that name no text target; the offered one comes last.
    const std::size_t part = 1 << 19;
    // One part holds 524288 items of XA_INTEGER. Only the last item of the final part becomes
    // `last`: for all = 600000 the parts are 524288 and 75712, and item 75711 of the second is
    // replaced.
    std::vector<long> items(part, static_cast<long>(XA_INTEGER));
    for (std::size_t sent = 0; sent < all; sent += part) {
        const std::size_t count = std::min(part, all - sent);
        if (sent + count == all) {
            items[count - 1] = static_cast<long>(last);
        }
        XChangeProperty(
            display, requestor, property, type, 32, sent == 0 ? PropModeReplace : PropModeAppend,
            reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(count));
    }
    // Written, before the answer says so.
    XSync(display, False);
}

} // namespace

// Ownership is taken at CurrentTime and then read back, so owns_ is false if another client holds
// it. If the display fails to open, no thread starts and the destructor has nothing to join.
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
    // Started last, so Serve sees display_, window_ and the atoms already set.
    thread_ = std::thread([this] { Serve(); });
}

// stop_ is set before the join, and the join happens before the window and display go, because
// Serve uses both until it sees stop_.
TClipboardOwner::~TClipboardOwner() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (display_) {
        if (window_) {
            XDestroyWindow(display_, window_);
        }
        XCloseDisplay(display_);
    }
}

void TClipboardOwner::Serve() {
    const Atom targets = XInternAtom(display_, "TARGETS", False);
    const Atom target = XInternAtom(display_, answer_.Target.c_str(), False);
    const Atom type = XInternAtom(
        display_, (answer_.Type.empty() ? answer_.Target : answer_.Type).c_str(), False);
    // Clamped to at least 1 so the ceiling division cannot divide by zero: 10 bytes in chunks of 4
    // gives 3 chunks.
    const std::size_t chunk = std::max<std::size_t>(1, answer_.Chunk);
    const std::size_t allBytes = answer_.MadeBytes ? answer_.MadeBytes : answer_.Bytes.size();
    const int allChunks = static_cast<int>((allBytes + chunk - 1) / chunk);
    // With MadeBytes, every chunk sends this same buffer of chunk '1' characters instead of slices
    // of Bytes.
    const std::string made(answer_.MadeBytes ? chunk : 0, '1');
    const Atom items32Target = answer_.Items32Target.empty()
                                   ? None
                                   : XInternAtom(display_, answer_.Items32Target.c_str(), False);
    const Atom stray = XInternAtom(display_, "_STRAY_ANSWER", False);
    std::vector<TChunkedSend> outgoing;
    while (!stop_) {
        AwaitEvents(display_, 10);
        while (!stop_ && XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            // Losing ownership is recorded, but requests keep being served.
            if (event.type == SelectionClear) {
                owns_ = false;
                continue;
            }
            // A request for the next chunk of a transfer in progress is handled before the
            // SelectionRequest check.
            if (TChunkedSend* at = ChunkAsked(outgoing, event)) {
                // Half is integer division: with 7 chunks the halfway point is 3. Vanishing zeroes
                // window_ and ends the thread, so the destructor skips XDestroyWindow; stalling
                // ignores every later ask.
                if ((answer_.StallsHalfWay || answer_.VanishesHalfWay) &&
                    at->Chunks >= allChunks / 2) {
                    if (answer_.VanishesHalfWay) {
                        XDestroyWindow(display_, window_);
                        window_ = 0;
                        XSync(display_, False);
                        owns_ = false;
                        return;
                    }
                    continue;
                }
                SleepMs(answer_.DelayMs);
                // Parts for 10 bytes in chunks of 4 are 4, 4, 2, then 0. The zero-length chunk
                // marks the end, so the data counts as delivered and the transfer is dropped.
                const std::size_t part = std::min(chunk, allBytes - at->Sent);
                SendChunk(display_, *at,
                          answer_.MadeBytes ? made.data() : answer_.Bytes.data() + at->Sent, part);
                if (part == 0) {
                    delivered_ = true;
                    EndChunks(outgoing, *at);
                }
                continue;
            }
            // A Silent owner never answers, and non-request events that are not chunk asks are
            // ignored.
            if (event.type != SelectionRequest || answer_.Silent) {
                continue;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply = AnswerFor(request);
            SleepMs(answer_.DelayMs);
            SendStrayAnswers(display_, request, stray, answer_.StrayAnswers);
            // Tested before the TARGETS branch, so naming TARGETS as Items32Target replaces the
            // two-atom list with the long one, typed XA_ATOM. For any other target it uses the
            // answer's type, and the offered target comes last.
            if (request.target == items32Target && answer_.Items32 > 0) {
                PutItems32(display_, request.requestor, reply.property,
                           request.target == targets ? XA_ATOM : type, target, answer_.Items32);
            } else if (request.target == targets && answer_.ListsTargets) {
                const Atom offered[] = {targets, target};
                XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                2);
            } else if (request.target == target && answer_.Incremental) {
                // The size announced is allBytes, or 0 when AnnouncesSize is off.
                StartChunks(display_, outgoing, reply, type,
                            answer_.AnnouncesSize ? static_cast<long>(allBytes) : 0);
            } else if (request.target == target) {
                const int format = answer_.Format;
                // Xlib takes 16-bit items as shorts and 32-bit ones as longs.
                const std::size_t unit = format == 8    ? 1
                                         : format == 16 ? sizeof(short)
                                                        : sizeof(long);
                XChangeProperty(display_, request.requestor, reply.property, type, format,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(answer_.Bytes.data()),
                                static_cast<int>(answer_.Bytes.size() / unit));
                // The property is gone before the notification arrives, so the requestor finds it
                // absent.
                if (answer_.DeletesBeforeAnswer) {
                    XDeleteProperty(display_, request.requestor, reply.property);
                }
                delivered_ = true;
            } else {
                // No match: a refusal, with property None.
                reply.property = None;
            }
            SendAnswer(display_, reply);
            // answered_ is set for every request except a TARGETS one, unless TARGETS is also the
            // long-list target.
            if (request.target != targets || request.target == items32Target) {
                answered_ = true;
            }
        }
    }
}

// Runs entirely on its own thread and display. The step is 1000000 / perSecond microseconds, with
// perSecond at or below 0 treated as 1: 200 per second gives 5000. sleep_until on a running
// schedule keeps the rate steady even when an iteration is slow.
TOwnerChurn::TOwnerChurn(const std::string& selection, int perSecond) {
    thread_ = std::thread([this, selection, perSecond] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            return;
        }
        Window windows[2];
        for (Window& w : windows) {
            w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        }
        const Atom atom = XInternAtom(display, selection.c_str(), False);
        const auto step = std::chrono::microseconds(1000000 / std::max(1, perSecond));
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; !stop_; ++i) {
            XSetSelectionOwner(display, atom, windows[i % 2], CurrentTime);
            XFlush(display);
            ++changes_;
            // Requests to the windows are never answered: they are dropped.
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            next += step;
            std::this_thread::sleep_until(next);
        }
        for (Window w : windows) {
            XDestroyWindow(display, w);
        }
        XCloseDisplay(display);
    });
}

// The thread checks stop_ once per step, so the join can wait up to one step.
TOwnerChurn::~TOwnerChurn() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Returns nullopt if the display fails, on a refusal, if the property is missing, or on timeout.
// When type is given, it receives the name of the property's type atom.
std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target,
                                         int timeoutMs, std::string* type) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::nullopt;
    }
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // PropertyChangeMask lets the window see the new property values that carry INCR chunks.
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
        int format = 0;
        return TakeProperty(display, window, property, into, actual, format);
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
            // Only the first SelectionNotify counts; once chunked, any later notification is
            // ignored.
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
                // Under ICCCM, deleting the INCR property, which take does, is the requestor's
                // signal for the owner to send the first chunk.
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
                // In chunked mode the type comes from the first chunk, and only if the caller's
                // string is empty.
                if (type && type->empty()) {
                    char* name = XGetAtomName(display, actual);
                    *type = name;
                    XFree(name);
                }
                // The empty chunk ends the transfer; a timeout before it leaves the result as
                // nullopt.
                if (piece.empty()) {
                    result = bytes;
                    done = true;
                } else {
                    bytes += piece;
                }
            }
        }
    }
    // Runs on every path that opened the display, including timeout.
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}
