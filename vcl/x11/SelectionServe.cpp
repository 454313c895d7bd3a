// Serving the selections the program owns, by the ICCCM (section 2): the
// targets asked for, and texts larger than one request in the chunked
// (INCR) transfer, one chunk each time the reader deletes the last.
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

struct TOffer {
    TText Text;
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

TOffer& OfferOf(TSelection which) {
    return offers[which == TSelection::Clipboard ? 1 : 0];
}

// Less than the server takes in one request, whatever its limit.
std::size_t ChunkSize() {
    long largest = XExtendedMaxRequestSize(XConnection());
    if (largest == 0) {
        largest = XMaxRequestSize(XConnection());
    }
    const std::size_t bytes = static_cast<std::size_t>(largest) * 4;
    return std::min(kLargestChunk, bytes > 1024 ? bytes - 1024 : bytes / 2);
}

void SendText(Window requestor, Atom property, Atom type, TText bytes) {
    if (bytes->size() <= ChunkSize()) {
        XChangeProperty(XConnection(), requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes->data()),
                        static_cast<int>(bytes->size()));
        return;
    }
    // The reader's deletes of the property pace the chunks.
    XSelectInput(XConnection(), requestor, PropertyChangeMask);
    const long size = static_cast<long>(bytes->size());
    XChangeProperty(XConnection(), requestor, property, NamedAtom("INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    outgoing.push_back({requestor, property, type, std::move(bytes), 0, TSelectionClock::now()});
    WatchTransfers();
}

void AnswerRequest(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = XConnection();
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Obsolete readers name no property: the target is the property then.
    reply.property = request.property != None ? request.property : request.target;

    const Atom utf8 = NamedAtom("UTF8_STRING");
    const Atom targets = NamedAtom("TARGETS");
    const TOffer* offer = nullptr;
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
        XChangeProperty(XConnection(), request.requestor, reply.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                        static_cast<int>(std::size(offered)));
    } else if (request.target == NamedAtom("TIMESTAMP")) {
        const long since = static_cast<long>(offer->Since);
        XChangeProperty(XConnection(), request.requestor, reply.property, XA_INTEGER, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&since), 1);
    } else if (request.target == utf8 || request.target == NamedAtom("TEXT") ||
               request.target == NamedAtom("text/plain;charset=utf-8")) {
        SendText(request.requestor, reply.property, utf8, offer->Text);
    } else if (request.target == XA_STRING) {
        // STRING is Latin-1.
        SendText(request.requestor, reply.property, XA_STRING,
                 std::make_shared<const std::string>(Utf8ToLatin1(*offer->Text)));
    } else {
        // MULTIPLE and every other target are refused.
        reply.property = None;
    }
    XSendEvent(XConnection(), request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&reply));
    XFlush(XConnection());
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
    XChangeProperty(XConnection(), at->Requestor, at->Property, at->Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(at->Bytes->data() + at->Sent),
                    static_cast<int>(chunk));
    at->Sent += chunk;
    at->Progress = TSelectionClock::now();
    if (chunk == 0) {
        const Window requestor = at->Requestor;
        outgoing.erase(at);
        const bool more = std::any_of(outgoing.begin(), outgoing.end(),
                                      [&](const TOutgoing& o) { return o.Requestor == requestor; });
        if (!more) {
            XSelectInput(XConnection(), requestor, NoEventMask);
        }
    }
    XFlush(XConnection());
    return true;
}

} // namespace

void OfferSelection(TSelection which, std::string text) {
    const Time now = XEventTime();
    const Atom selection = SelectionAtom(which);
    XSetSelectionOwner(XConnection(), selection, SelectionWindow(), now);
    if (XGetSelectionOwner(XConnection(), selection) != SelectionWindow()) {
        return;
    }
    OfferOf(which) = {std::make_shared<const std::string>(std::move(text)), now};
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
    std::erase_if(outgoing, [&](const TOutgoing& o) { return now - o.Progress > kServeStall; });
    return !outgoing.empty();
}

bool OwnsSelection(TSelection which) {
    const Window own = SelectionWindowIfMade();
    return own != None && XGetSelectionOwner(XConnection(), SelectionAtom(which)) == own;
}
