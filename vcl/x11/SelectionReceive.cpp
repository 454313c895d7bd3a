// Asking a selection's owner for text by the ICCCM (section 2): its
// TARGETS first, then the best text target it offers, read whole or in the
// chunked (INCR) transfer, with or without a size announced. Driven by the
// events as they come, so the program goes on meanwhile; an owner that
// stops answering is given up and nothing is pasted.
#include "text/Utf8.h"
#include "vcl/x11/SelectionWindow.h"
#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

namespace {

// Without any answer for this long the owner is given up.
constexpr auto kStall = std::chrono::seconds(2);
// A text larger than this is no paste anyone means: given up.
constexpr std::size_t kLargestText = 256u << 20;
// Each request answers into a property of its own, so late answers to a
// request given up cannot mix into the next.
constexpr unsigned kProperties = 8;

enum class TStage { Idle, Targets, Data, Chunks };

struct TRequest {
    TStage Stage = TStage::Idle;
    Atom Selection = None;
    Atom Property = None;
    Atom Target = None;
    Time When = CurrentTime;
    // The targets still to try, best first.
    std::vector<Atom> Next;
    Atom Type = None;
    std::string Bytes;
    TSelectionClock::time_point Progress;
    std::function<void(std::string)> Receive;
    // The most bytes read; what comes past them cannot matter.
    std::size_t Limit = kLargestText;
    bool Full = false;
    // Told the outcome instead, with its tag: the text, or nothing.
    void (*Done)(const std::string* text, unsigned long tag) = nullptr;
    unsigned long Tag = 0;
} request;
unsigned requests = 0;

void Convert(Atom target) {
    request.Target = target;
    request.Stage = target == NamedAtom("TARGETS") ? TStage::Targets : TStage::Data;
    request.Progress = TSelectionClock::now();
    XConvertSelection(XConnection(), request.Selection, target, request.Property, SelectionWindow(),
                      request.When);
    XFlush(XConnection());
}

void End() {
    if (request.Property != None) {
        XDeleteProperty(XConnection(), SelectionWindow(), request.Property);
    }
    const auto done = request.Done;
    const unsigned long tag = request.Tag;
    request.Stage = TStage::Idle;
    request.Receive = nullptr;
    request.Bytes = std::string();
    request.Next.clear();
    request.Limit = kLargestText;
    request.Full = false;
    request.Done = nullptr;
    if (done) {
        done(nullptr, tag);
    }
}

void TryNextTarget() {
    if (request.Next.empty()) {
        End();
        return;
    }
    Atom next = request.Next.front();
    request.Next.erase(request.Next.begin());
    Convert(next);
}

// The property's whole value, appended to bytes (format 8) or as longs
// (format 32), and then deleted; false when it could not be read.
bool TakeProperty(Atom& type, std::string& bytes, std::vector<long>& longs) {
    long offset = 0;
    for (;;) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const long room =
            static_cast<long>((request.Limit - std::min(request.Limit, bytes.size())) / 4 + 1);
        if (XGetWindowProperty(XConnection(), SelectionWindow(), request.Property, offset,
                               std::min(1L << 20, room), False, AnyPropertyType, &actual, &format,
                               &count, &after, &data) != Success) {
            return false;
        }
        type = actual;
        if (data && format == 8) {
            const std::size_t kept = std::min<std::size_t>(count, request.Limit - bytes.size());
            bytes.append(reinterpret_cast<const char*>(data), kept);
            request.Full = request.Full || bytes.size() >= request.Limit;
            offset += static_cast<long>(count / 4);
        } else if (data && format == 32) {
            const auto* values = reinterpret_cast<const long*>(data);
            longs.insert(longs.end(), values, values + count);
            offset += static_cast<long>(count);
        } else if (data && format == 16) {
            offset += static_cast<long>(count / 2);
        }
        if (data) {
            XFree(data);
        }
        if (after == 0 || actual == None || request.Full) {
            break;
        }
    }
    XDeleteProperty(XConnection(), SelectionWindow(), request.Property);
    return true;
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
        if (Xutf8TextPropertyToTextList(XConnection(), &property, &list, &count) >= Success &&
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

void Deliver() {
    std::string text = TextOf(request.Type, std::move(request.Bytes));
    auto receive = std::move(request.Receive);
    const auto done = request.Done;
    const unsigned long tag = request.Tag;
    request.Done = nullptr;
    End();
    if (receive) {
        receive(std::move(text));
    } else if (done) {
        done(&text, tag);
    }
}

void TargetsAnswered(const XSelectionEvent& answer) {
    const Atom utf8 = NamedAtom("UTF8_STRING");
    const Atom latin1 = XA_STRING;
    const Atom text = NamedAtom("TEXT");
    if (answer.property == None) {
        // An owner that lists no targets may still have text.
        request.Next = {utf8, latin1};
        TryNextTarget();
        return;
    }
    Atom type = None;
    std::string ignored;
    std::vector<long> offered;
    if (!TakeProperty(type, ignored, offered) || offered.empty()) {
        request.Next = {utf8, latin1};
        TryNextTarget();
        return;
    }
    request.Next.clear();
    for (Atom wanted : {utf8, latin1, text}) {
        for (long atom : offered) {
            if (static_cast<Atom>(atom) == wanted) {
                request.Next.push_back(wanted);
                break;
            }
        }
    }
    TryNextTarget();
}

void DataAnswered(const XSelectionEvent& answer) {
    if (answer.property == None) {
        TryNextTarget();
        return;
    }
    Atom type = None;
    std::vector<long> longs;
    request.Bytes.clear();
    if (!TakeProperty(type, request.Bytes, longs)) {
        End();
        return;
    }
    if (type == NamedAtom("INCR") && !request.Full) {
        // Deleting the property (done) asks for the first chunk; the size,
        // when given, is only a lower bound.
        request.Stage = TStage::Chunks;
        request.Type = None;
        request.Bytes.clear();
        if (!longs.empty() && longs[0] > 0) {
            request.Bytes.reserve(std::min(static_cast<std::size_t>(longs[0]), kLargestText));
        }
        request.Progress = TSelectionClock::now();
        XFlush(XConnection());
        return;
    }
    request.Type = type;
    Deliver();
}

void ChunkArrived() {
    Atom type = None;
    std::vector<long> ignored;
    const std::size_t before = request.Bytes.size();
    if (!TakeProperty(type, request.Bytes, ignored)) {
        End();
        return;
    }
    XFlush(XConnection());
    if (type == None) {
        // No property: not a chunk.
        return;
    }
    request.Progress = TSelectionClock::now();
    if (request.Type == None) {
        request.Type = type;
    }
    if (request.Bytes.size() == before || request.Full) {
        // The empty chunk ends the transfer.
        Deliver();
    }
}

void Begin(Atom selection, Atom target, Time when) {
    char name[32];
    std::snprintf(name, sizeof name, "_NUMORA_PASTE_%u", requests++ % kProperties);
    request.Selection = selection;
    request.Property = NamedAtom(name);
    request.When = when;
    XDeleteProperty(XConnection(), SelectionWindow(), request.Property);
    Convert(target);
    WatchTransfers();
}

} // namespace

void StartSelectionRequest(TSelection which, std::function<void(std::string)> receive) {
    // A new paste replaces one still waiting.
    End();
    request.Receive = std::move(receive);
    Begin(SelectionAtom(which), NamedAtom("TARGETS"), XEventTime());
}

void StartTargetRequest(Atom selection, Atom target, Time when, std::size_t limit,
                        void (*done)(const std::string* text, unsigned long tag),
                        unsigned long tag) {
    End();
    request.Limit = limit;
    request.Done = done;
    request.Tag = tag;
    Begin(selection, target, when);
}

bool ReceiveSelectionEvent(const XEvent& event) {
    if (event.type == SelectionNotify) {
        const XSelectionEvent& answer = event.xselection;
        const bool ours = answer.selection == request.Selection &&
                          answer.target == request.Target &&
                          (answer.property == None || answer.property == request.Property);
        if (!ours) {
            return true;
        }
        if (request.Stage == TStage::Targets) {
            TargetsAnswered(answer);
        } else if (request.Stage == TStage::Data) {
            DataAnswered(answer);
        }
        return true;
    }
    if (event.type == PropertyNotify && request.Stage == TStage::Chunks &&
        event.xproperty.atom == request.Property && event.xproperty.state == PropertyNewValue) {
        ChunkArrived();
    }
    return true;
}

bool ReceiveTransferUnderWay(TSelectionClock::time_point now) {
    if (request.Stage != TStage::Idle && now - request.Progress > kStall) {
        End();
    }
    return request.Stage != TStage::Idle;
}

void ReceiveSelectionText(TSelection which, std::function<void(std::string)> receive) {
    const Window owner = XGetSelectionOwner(XConnection(), SelectionAtom(which));
    if (owner == None) {
        return;
    }
    if (owner == SelectionWindowIfMade()) {
        // Our own text: no round trip through the server.
        receive(OfferedText(which));
        return;
    }
    StartSelectionRequest(which, std::move(receive));
}
