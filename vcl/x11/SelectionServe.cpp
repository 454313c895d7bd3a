// Serving the selections the program owns, by the ICCCM (section 2): the
// targets asked for, and texts larger than one request in the chunked
// (INCR) transfer, one chunk each time the reader deletes the last. Every
// reader is a peer that may misbehave: each target's text is encoded once
// and shared by all readers, the transfers under way and the bytes they
// keep alive are bounded (a request past them is refused), a reader that
// stops taking chunks is dropped, and a requestor's window keeps the
// events this program already selected on it.
#include "text/Utf8.h"
#include "vcl/x11/SelectionWindow.h"
#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using TText = std::shared_ptr<const std::string>;

// A reader that stops taking chunks for this long is given up.
constexpr auto kServeStall = std::chrono::seconds(5);
constexpr std::size_t kLargestChunk = 256 * 1024;
// Past these a request for a chunked transfer is refused: readers that
// never delete cannot hold more of the program than this.
constexpr std::size_t kMostTransfers = 64;
constexpr std::size_t kMostBytesKept = 64u << 20;

struct TOffer {
    TText Text;
    // STRING's Latin-1, made at its first request and kept with the text.
    TText Latin1;
    Time Since = CurrentTime;
};
TOffer offers[2];

struct TOutgoing {
    Window Requestor;
    Atom Property;
    Atom Type;
    TText Bytes;
    std::size_t Sent;
    TSelectionClock::time_point Progress;
};
std::vector<TOutgoing> outgoing;

// The requestor windows whose event mask a transfer added to: what this
// client selected on them before, put back when their last transfer ends.
struct TWatched {
    Window Requestor;
    long MaskBefore;
    // The program's own window: its mask is never reduced.
    bool Own;
};
std::vector<TWatched> watched;

TOffer& OfferOf(TSelection which) {
    return offers[which == TSelection::Clipboard ? 1 : 0];
}

Display* Connection() {
    return XConnection();
}

// Less than the server takes in one request, whatever its limit.
std::size_t ChunkSize() {
    long largest = XExtendedMaxRequestSize(Connection());
    if (largest == 0) {
        largest = XMaxRequestSize(Connection());
    }
    const std::size_t bytes = static_cast<std::size_t>(largest) * 4;
    return std::min(kLargestChunk, bytes > 1024 ? bytes - 1024 : bytes / 2);
}

// The bytes the transfers keep alive, each shared text once, with the
// one that would be added.
std::size_t BytesKept(const TText& adding) {
    std::size_t bytes = adding->size();
    for (auto at = outgoing.begin(); at != outgoing.end(); ++at) {
        const bool counted = at->Bytes == adding ||
                             std::any_of(outgoing.begin(), at,
                                         [&](const TOutgoing& o) { return o.Bytes == at->Bytes; });
        bytes += counted ? 0 : at->Bytes->size();
    }
    return bytes;
}

// Adds PropertyChangeMask to what this client selects on the window;
// false when the window is gone.
bool WatchRequestor(Window requestor) {
    if (std::any_of(watched.begin(), watched.end(),
                    [&](const TWatched& w) { return w.Requestor == requestor; })) {
        return true;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(Connection(), requestor, &attributes)) {
        return false;
    }
    const long before = attributes.your_event_mask;
    if (!(before & PropertyChangeMask)) {
        XSelectInput(Connection(), requestor, before | PropertyChangeMask);
    }
    watched.push_back({requestor, before, IsProgramWindow(requestor)});
    return true;
}

// After a transfer to the window has ended: its mask as it was once no
// transfer to it is under way (the program's own windows keep theirs).
void ReleaseRequestor(Window requestor) {
    if (std::any_of(outgoing.begin(), outgoing.end(),
                    [&](const TOutgoing& o) { return o.Requestor == requestor; })) {
        return;
    }
    auto at = std::find_if(watched.begin(), watched.end(),
                           [&](const TWatched& w) { return w.Requestor == requestor; });
    if (at == watched.end()) {
        return;
    }
    if (!at->Own && !(at->MaskBefore & PropertyChangeMask)) {
        XSelectInput(Connection(), requestor, at->MaskBefore);
    }
    watched.erase(at);
}

// False when refused.
bool SendText(Window requestor, Atom property, Atom type, TText bytes) {
    if (bytes->size() <= ChunkSize()) {
        XChangeProperty(Connection(), requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes->data()),
                        static_cast<int>(bytes->size()));
        return true;
    }
    if (outgoing.size() >= kMostTransfers || BytesKept(bytes) > kMostBytesKept) {
        return false;
    }
    // The reader's deletes of the property pace the chunks.
    if (!WatchRequestor(requestor)) {
        return false;
    }
    const long size = static_cast<long>(bytes->size());
    XChangeProperty(Connection(), requestor, property, NamedAtom("INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    outgoing.push_back({requestor, property, type, std::move(bytes), 0, TSelectionClock::now()});
    WatchTransfers();
    return true;
}

TText Latin1Of(TOffer& offer) {
    if (!offer.Latin1) {
        offer.Latin1 = std::make_shared<const std::string>(Utf8ToLatin1(*offer.Text));
    }
    return offer.Latin1;
}

void AnswerRequest(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = Connection();
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Obsolete readers name no property: the target is the property then.
    reply.property = request.property != None ? request.property : request.target;

    const Atom utf8 = NamedAtom("UTF8_STRING");
    const Atom targets = NamedAtom("TARGETS");
    TOffer* offer = nullptr;
    if (request.selection == SelectionAtom(TSelection::Clipboard)) {
        offer = &OfferOf(TSelection::Clipboard);
    } else if (request.selection == SelectionAtom(TSelection::Primary)) {
        offer = &OfferOf(TSelection::Primary);
    }
    const bool current = offer && offer->Text &&
                         (request.time == CurrentTime || offer->Since == CurrentTime ||
                          request.time >= offer->Since);
    if (!current) {
        reply.property = None;
    } else if (request.target == targets) {
        const Atom offered[] = {targets, NamedAtom("TIMESTAMP"), utf8, XA_STRING,
                                NamedAtom("TEXT")};
        XChangeProperty(Connection(), request.requestor, reply.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                        static_cast<int>(std::size(offered)));
    } else if (request.target == NamedAtom("TIMESTAMP")) {
        const long since = static_cast<long>(offer->Since);
        XChangeProperty(Connection(), request.requestor, reply.property, XA_INTEGER, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&since), 1);
    } else if (request.target == utf8 || request.target == NamedAtom("TEXT") ||
               request.target == NamedAtom("text/plain;charset=utf-8")) {
        if (!SendText(request.requestor, reply.property, utf8, offer->Text)) {
            reply.property = None;
        }
    } else if (request.target == XA_STRING) {
        // STRING is Latin-1.
        if (!SendText(request.requestor, reply.property, XA_STRING, Latin1Of(*offer))) {
            reply.property = None;
        }
    } else {
        // MULTIPLE and every other target are refused.
        reply.property = None;
    }
    // Sent when the loop next waits (or Xlib's buffer fills): a flood of
    // requests costs no write of its own each.
    XSendEvent(Connection(), request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&reply));
}

// The reader took the last chunk: the next one, or the empty one that ends
// the transfer.
bool SendNextChunk(const XPropertyEvent& event) {
    auto at = std::find_if(outgoing.begin(), outgoing.end(), [&](const TOutgoing& o) {
        return o.Requestor == event.window && o.Property == event.atom;
    });
    if (at == outgoing.end()) {
        return false;
    }
    if (event.state != PropertyDelete) {
        return true;
    }
    const std::size_t left = at->Bytes->size() - at->Sent;
    const std::size_t chunk = std::min(left, ChunkSize());
    XChangeProperty(Connection(), at->Requestor, at->Property, at->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(at->Bytes->data() + at->Sent),
                    static_cast<int>(chunk));
    at->Sent += chunk;
    at->Progress = TSelectionClock::now();
    if (chunk == 0) {
        const Window requestor = at->Requestor;
        outgoing.erase(at);
        ReleaseRequestor(requestor);
    }
    return true;
}

} // namespace

void OfferSelection(TSelection which, std::string text) {
    const Time now = XEventTime();
    const Atom selection = SelectionAtom(which);
    XSetSelectionOwner(Connection(), selection, SelectionWindow(), now);
    if (XGetSelectionOwner(Connection(), selection) != SelectionWindow()) {
        return;
    }
    OfferOf(which) = {std::make_shared<const std::string>(std::move(text)), nullptr, now};
}

std::string OfferedText(TSelection which) {
    const TOffer& offer = OfferOf(which);
    return offer.Text ? *offer.Text : std::string();
}

bool ServeSelectionEvent(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        AnswerRequest(event.xselectionrequest);
        return true;
    case SelectionClear:
        // Another owner took it; transfers under way finish with their text.
        if (event.xselectionclear.selection == SelectionAtom(TSelection::Clipboard)) {
            OfferOf(TSelection::Clipboard) = {};
        } else if (event.xselectionclear.selection == SelectionAtom(TSelection::Primary)) {
            OfferOf(TSelection::Primary) = {};
        }
        return true;
    case PropertyNotify:
        return SendNextChunk(event.xproperty);
    default:
        return false;
    }
}

bool ServeTransfersUnderWay(TSelectionClock::time_point now) {
    std::vector<Window> ended;
    std::erase_if(outgoing, [&](const TOutgoing& o) {
        if (now - o.Progress > kServeStall) {
            ended.push_back(o.Requestor);
            return true;
        }
        return false;
    });
    for (Window requestor : ended) {
        ReleaseRequestor(requestor);
    }
    return !outgoing.empty();
}
