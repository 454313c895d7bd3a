// Asking a selection's owner for text by the ICCCM (section 2): its
// TARGETS first (unless the asker names them), then the best text target
// it offers, read whole or in the chunked (INCR) transfer, with or without
// a size announced. Driven by the events as they come, so the program goes
// on meanwhile. What is read is bounded by what the asker can use, never
// by what the owner sends: properties are read only up to that bound, in
// every format, and a transfer that has brought it is ended there.
#include "text/Utf8.h"
#include "vcl/x11/SelectionWindow.h"
#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Without any answer for this long the owner is given up.
constexpr auto kStall = std::chrono::seconds(2);
// The edit menu waits no longer for the clipboard's owner to list its
// targets.
constexpr auto kQuestionWait = std::chrono::milliseconds(300);
// The most targets read of an owner's list; text targets further on are
// tried anyway when none came before.
constexpr long kMostTargets = 1024;
// Each ask answers into a property of its own, so late answers to an ask
// given up cannot mix into the next.
constexpr unsigned kProperties = 8;

enum class TStage { Targets, Data, Chunks };

struct TRequest {
    TStage Stage = TStage::Targets;
    // The edit menu's question: TARGETS only, answered as a yes or no.
    bool Question = false;
    Atom Selection = None;
    Atom Property = None;
    Atom Target = None;
    Time When = CurrentTime;
    std::size_t MostBytes = 0;
    // The targets still to try, best first.
    std::vector<Atom> Next;
    Atom Type = None;
    std::string Bytes;
    TSelectionClock::time_point Deadline;
    TSelectionReceived Done;
    std::function<void(bool)> Answer;
};
std::vector<std::unique_ptr<TRequest>> requests;
unsigned asked = 0;

Display* Connection() {
    return XConnection();
}

Atom FreeProperty() {
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "_NUMORA_PASTE_%u", asked++ % kProperties);
        const Atom property = NamedAtom(name);
        const bool inUse = std::any_of(requests.begin(), requests.end(),
                                       [&](const auto& r) { return r->Property == property; });
        if (!inUse) {
            return property;
        }
    }
}

void Convert(TRequest& request, Atom target) {
    request.Target = target;
    request.Stage = target == NamedAtom("TARGETS") ? TStage::Targets : TStage::Data;
    request.Deadline = TSelectionClock::now() + (request.Question ? kQuestionWait : kStall);
    XConvertSelection(Connection(), request.Selection, target, request.Property, SelectionWindow(),
                      request.When);
    XFlush(Connection());
}

// Takes the request out of the list, its property released, and runs its
// callback (after it is out, so the callback may ask again).
void Finish(TRequest* request, std::optional<std::string> text, bool offersText) {
    auto at = std::find_if(requests.begin(), requests.end(),
                           [&](const auto& r) { return r.get() == request; });
    if (at == requests.end()) {
        return;
    }
    std::unique_ptr<TRequest> ended = std::move(*at);
    requests.erase(at);
    XDeleteProperty(Connection(), SelectionWindow(), ended->Property);
    XFlush(Connection());
    if (ended->Question) {
        // What came while the question was out goes on to the toolkit.
        ReleaseHeldEvents();
        if (ended->Answer) {
            ended->Answer(offersText);
        }
    } else if (ended->Done) {
        ended->Done(std::move(text));
    }
}

void Fail(TRequest* request) {
    Finish(request, std::nullopt, false);
}

void TryNextTarget(TRequest* request) {
    if (request->Next.empty()) {
        Fail(request);
        return;
    }
    Atom next = request->Next.front();
    request->Next.erase(request->Next.begin());
    Convert(*request, next);
}

// The first part of a property of the selection window: at most
// mostUnits 32-bit units of it, so at most 4 * mostUnits bytes in
// format 8 and mostUnits items in format 32.
struct TPiece {
    bool Read = false;
    Atom Type = None;
    int Format = 0;
    std::string Bytes;
    std::vector<long> Items;
    bool Whole = true;
};

TPiece ReadPiece(Atom property, long mostUnits) {
    TPiece piece;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Connection(), SelectionWindow(), property, 0, mostUnits, False,
                           AnyPropertyType, &piece.Type, &piece.Format, &count, &after,
                           &data) != Success) {
        return piece;
    }
    piece.Read = piece.Type != None;
    piece.Whole = after == 0;
    if (data && piece.Format == 8) {
        piece.Bytes.assign(reinterpret_cast<const char*>(data), count);
    } else if (data && piece.Format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);
        piece.Items.assign(items, items + count);
    }
    if (data) {
        XFree(data);
    }
    return piece;
}

long UnitsFor(std::size_t bytes) {
    const std::size_t units = (bytes + 3) / 4;
    return static_cast<long>(std::min<std::size_t>(units, 1u << 30));
}

std::string TextOf(Atom type, std::string bytes) {
    if (type == XA_STRING) {
        return Latin1ToUtf8(bytes);
    }
    if (type == NamedAtom("COMPOUND_TEXT")) {
        XTextProperty property{reinterpret_cast<unsigned char*>(bytes.data()), type, 8,
                               bytes.size()};
        char** list = nullptr;
        int count = 0;
        std::string text;
        if (Xutf8TextPropertyToTextList(Connection(), &property, &list, &count) >= Success &&
            list) {
            for (int i = 0; i < count; ++i) {
                text += (i ? "\n" : "");
                text += list[i];
            }
            XFreeStringList(list);
        }
        return text;
    }
    // UTF8_STRING, and whatever else a text target came as: read as UTF-8.
    return bytes;
}

void Deliver(TRequest* request) {
    std::string& bytes = request->Bytes;
    if (bytes.size() > request->MostBytes) {
        bytes.resize(request->MostBytes);
    }
    std::string text = TextOf(request->Type, std::move(bytes));
    Finish(request, std::move(text), true);
}

bool IsTextTarget(Atom atom) {
    return atom == NamedAtom("UTF8_STRING") || atom == XA_STRING || atom == NamedAtom("TEXT");
}

void TargetsAnswered(TRequest* request, const XSelectionEvent& answer) {
    const Atom utf8 = NamedAtom("UTF8_STRING");
    TPiece offered;
    if (answer.property != None) {
        offered = ReadPiece(request->Property, kMostTargets);
        XDeleteProperty(Connection(), SelectionWindow(), request->Property);
    }
    if (offered.Format != 32) {
        offered.Items.clear();
    }
    if (request->Question) {
        const bool text = std::any_of(offered.Items.begin(), offered.Items.end(), [](long atom) {
            return IsTextTarget(static_cast<Atom>(atom));
        });
        Finish(request, std::nullopt, text);
        return;
    }
    request->Next.clear();
    for (Atom wanted : {utf8, static_cast<Atom>(XA_STRING), NamedAtom("TEXT")}) {
        if (std::find(offered.Items.begin(), offered.Items.end(), static_cast<long>(wanted)) !=
            offered.Items.end()) {
            request->Next.push_back(wanted);
        }
    }
    if (request->Next.empty()) {
        // An owner that lists no targets, or lists more than are read, may
        // still have text.
        request->Next = {utf8, XA_STRING};
    }
    TryNextTarget(request);
}

void DataAnswered(TRequest* request, const XSelectionEvent& answer) {
    if (answer.property == None) {
        TryNextTarget(request);
        return;
    }
    TPiece piece = ReadPiece(request->Property, UnitsFor(request->MostBytes));
    XDeleteProperty(Connection(), SelectionWindow(), request->Property);
    XFlush(Connection());
    if (piece.Read && piece.Type == NamedAtom("INCR")) {
        // Deleting the property (done) asks for the first chunk; the size,
        // when given, is only a lower bound.
        request->Stage = TStage::Chunks;
        request->Type = None;
        request->Bytes.clear();
        if (!piece.Items.empty() && piece.Items[0] > 0) {
            request->Bytes.reserve(
                std::min(static_cast<std::size_t>(piece.Items[0]), request->MostBytes));
        }
        request->Deadline = TSelectionClock::now() + kStall;
        return;
    }
    if (!piece.Read || piece.Format != 8) {
        // No text in any format but bytes: the next target, if any.
        TryNextTarget(request);
        return;
    }
    request->Type = piece.Type;
    request->Bytes = std::move(piece.Bytes);
    Deliver(request);
}

void ChunkArrived(TRequest* request) {
    const std::size_t left =
        request->MostBytes - std::min(request->MostBytes, request->Bytes.size());
    TPiece piece = ReadPiece(request->Property, UnitsFor(left));
    if (!piece.Read) {
        // No property: not a chunk.
        return;
    }
    request->Deadline = TSelectionClock::now() + kStall;
    if (piece.Format != 8) {
        Fail(request);
        return;
    }
    if (request->Type == None) {
        request->Type = piece.Type;
    }
    const bool last = piece.Bytes.empty();
    request->Bytes += piece.Bytes;
    if (last || request->Bytes.size() >= request->MostBytes) {
        // The empty chunk ends the transfer; so does having all that can
        // be used (the owner's later chunks are ignored).
        Deliver(request);
        return;
    }
    // Deleting it asks for the next chunk.
    XDeleteProperty(Connection(), SelectionWindow(), request->Property);
    XFlush(Connection());
}

TRequest* Pending(Atom selection, bool question) {
    for (const auto& r : requests) {
        if (r->Selection == selection && r->Question == question) {
            return r.get();
        }
    }
    return nullptr;
}

TRequest* Start(Atom selection, Time when, bool question) {
    auto request = std::make_unique<TRequest>();
    request->Selection = selection;
    request->When = when;
    request->Question = question;
    request->Property = FreeProperty();
    XDeleteProperty(Connection(), SelectionWindow(), request->Property);
    requests.push_back(std::move(request));
    WatchTransfers();
    return requests.back().get();
}

} // namespace

void ReceiveSelection(const TSelectionAsk& ask, TSelectionReceived done) {
    // A new ask replaces one still waiting for the same selection.
    if (TRequest* earlier = Pending(ask.Selection, false)) {
        Fail(earlier);
    }
    if (ask.MostBytes == 0) {
        // Nothing could be used: nothing is asked.
        done(std::string());
        return;
    }
    TRequest* request = Start(ask.Selection, ask.Time, false);
    request->MostBytes = ask.MostBytes;
    request->Done = std::move(done);
    if (ask.Targets.empty()) {
        Convert(*request, NamedAtom("TARGETS"));
    } else {
        request->Next.assign(ask.Targets.begin(), ask.Targets.end());
        TryNextTarget(request);
    }
}

void StartTargetRequest(Atom selection, Atom target, Time when, std::size_t limit,
                        void (*done)(const std::string* text, unsigned long tag),
                        unsigned long tag) {
    TSelectionAsk ask;
    ask.Selection = selection;
    ask.Time = when;
    ask.Targets = {target};
    ask.MostBytes = limit;
    ReceiveSelection(ask, [done, tag](std::optional<std::string> text) {
        done(text ? &*text : nullptr, tag);
    });
}

void ReceiveSelectionText(TSelection which, std::size_t mostBytes, TSelectionReceived done) {
    const Atom selection = SelectionAtom(which);
    const Window owner = XGetSelectionOwner(Connection(), selection);
    if (owner == None) {
        done(std::nullopt);
        return;
    }
    if (owner == SelectionWindowIfMade()) {
        // Our own text: no round trip through the server.
        std::string text = OfferedText(which);
        if (text.size() > mostBytes) {
            text.resize(mostBytes);
        }
        done(std::move(text));
        return;
    }
    TSelectionAsk ask;
    ask.Selection = selection;
    ask.Time = XEventTime();
    ask.MostBytes = mostBytes;
    ReceiveSelection(ask, std::move(done));
}

void AskClipboardOffersText(std::function<void(bool)> answer) {
    CancelClipboardQuestion();
    const Atom clipboard = SelectionAtom(TSelection::Clipboard);
    const Window owner = XGetSelectionOwner(Connection(), clipboard);
    if (owner == None) {
        answer(false);
        return;
    }
    // The program's own copy (text only): no round trip through the server.
    if (owner == SelectionWindowIfMade()) {
        answer(true);
        return;
    }
    TRequest* request = Start(clipboard, XEventTime(), true);
    request->Answer = std::move(answer);
    HoldToolkitEvents();
    Convert(*request, NamedAtom("TARGETS"));
}

void CancelClipboardQuestion() {
    if (TRequest* request = Pending(SelectionAtom(TSelection::Clipboard), true)) {
        request->Answer = nullptr;
        Fail(request);
    }
}

bool ReceiveSelectionEvent(const XEvent& event) {
    if (event.type == SelectionNotify) {
        const XSelectionEvent& answer = event.xselection;
        for (const auto& r : requests) {
            const bool ours = r->Stage != TStage::Chunks && answer.selection == r->Selection &&
                              answer.target == r->Target && answer.time == r->When &&
                              (answer.property == None || answer.property == r->Property);
            if (!ours) {
                continue;
            }
            if (r->Stage == TStage::Targets) {
                TargetsAnswered(r.get(), answer);
            } else {
                DataAnswered(r.get(), answer);
            }
            break;
        }
        return true;
    }
    if (event.type == PropertyNotify && event.xproperty.state == PropertyNewValue) {
        for (const auto& r : requests) {
            if (r->Stage == TStage::Chunks && event.xproperty.atom == r->Property) {
                ChunkArrived(r.get());
                break;
            }
        }
    }
    return true;
}

bool ReceiveTransferUnderWay(TSelectionClock::time_point now) {
    for (std::size_t i = 0; i < requests.size();) {
        if (now >= requests[i]->Deadline) {
            Fail(requests[i].get());
            i = 0;
        } else {
            ++i;
        }
    }
    return !requests.empty();
}
