// The target's side of XDND: a source enters one of our top-level windows
// (XdndEnter, with the types it offers), moves over it (XdndPosition, each
// answered by XdndStatus: whether a drop there would be taken), and either
// leaves (XdndLeave) or drops (XdndDrop). A drop is read as the
// XdndSelection in the best text type offered, by the selection transfer
// of a paste, with its bound and its stall rule; the source is told the
// outcome by XdndFinished. Only a copy is ever done: the box may take less
// than was dragged, and a move would have the source delete the rest.
#include "vcl/x11/Drop.h"

#include "vcl/x11/SelectionWindow.h"
#include "vcl/x11/XLayer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <utility>

namespace {

// The oldest version whose messages read as today's.
constexpr long kOldestVersion = 3;
// A type list longer than this is read only this far.
constexpr long kTypesRead = 1024;

struct TAtoms {
    Atom Selection, Enter, Position, Reply, Leave, Drop, Finished, TypeList, Copy;
    // Text types, best first.
    Atom Text[4];
};

std::unique_ptr<TDropSite> (*siteAt)(Window topLevel, int x, int y) = nullptr;
TAtoms atoms{};

// The drag over one of our windows, from XdndEnter to XdndLeave or XdndDrop.
struct TDrag {
    Window Source = None;
    Window Target = None;
    long Version = 0;
    Atom Type = None;
    bool Positioned = false;
    int X = 0, Y = 0;
} drag;

// A drop whose text is on its way. Each has its own number, so the answer
// to one given up or replaced never lands as another's.
struct TTransfer {
    Window Source = None;
    Window Target = None;
    long Version = 0;
    unsigned long Number = 0;
    std::unique_ptr<TDropSite> Site;
} transfer;
unsigned long transfers = 0;

Atom Intern(const char* name) {
    return XInternAtom(XConnection(), name, False);
}

void Send(Window to, Atom message, long l1, long l2, long l3, long l4, Window from) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = XConnection();
    event.xclient.window = to;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(from);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(XConnection(), to, False, NoEventMask, &event);
    XFlush(XConnection());
}

// Version 5 says whether the drop was taken and what was done.
void Finish(Window source, Window target, long version, bool taken) {
    const bool told = version >= 5;
    Send(source, atoms.Finished, told && taken ? 1 : 0,
         told && taken ? static_cast<long>(atoms.Copy) : 0, 0, 0, target);
}

// The best text type among those offered; None when there is none.
Atom BestType(const Atom* offered, std::size_t count) {
    for (Atom wanted : atoms.Text) {
        if (std::find(offered, offered + count, wanted) != offered + count) {
            return wanted;
        }
    }
    return None;
}

Atom TypeOfList(Window source) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Atom best = None;
    if (XGetWindowProperty(XConnection(), source, atoms.TypeList, 0, kTypesRead, False, XA_ATOM,
                           &actual, &format, &count, &after, &data) == Success &&
        data && actual == XA_ATOM && format == 32) {
        best = BestType(reinterpret_cast<const Atom*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    return best;
}

void Entered(const XClientMessageEvent& message) {
    const long version = (message.data.l[1] >> 24) & 0xFF;
    drag = TDrag{};
    if (version < kOldestVersion || version > kDropVersion) {
        // A source that speaks a version we did not offer is not followed.
        return;
    }
    drag.Source = static_cast<Window>(message.data.l[0]);
    drag.Target = message.window;
    drag.Version = version;
    if (message.data.l[1] & 1) {
        drag.Type = TypeOfList(drag.Source);
    } else {
        const Atom offered[] = {static_cast<Atom>(message.data.l[2]),
                                static_cast<Atom>(message.data.l[3]),
                                static_cast<Atom>(message.data.l[4])};
        drag.Type = BestType(offered, 3);
    }
}

bool FromSource(const XClientMessageEvent& message) {
    return drag.Source != None && static_cast<Window>(message.data.l[0]) == drag.Source &&
           message.window == drag.Target;
}

std::unique_ptr<TDropSite> SiteUnder(const TDrag& over) {
    if (over.Type == None || !over.Positioned || !siteAt) {
        return nullptr;
    }
    std::unique_ptr<TDropSite> site = siteAt(over.Target, over.X, over.Y);
    return site && site->BytesWanted() > 0 ? std::move(site) : nullptr;
}

void Moved(const XClientMessageEvent& message) {
    if (!FromSource(message)) {
        return;
    }
    drag.Positioned = true;
    drag.X = static_cast<int>((message.data.l[2] >> 16) & 0xFFFF);
    drag.Y = static_cast<int>(message.data.l[2] & 0xFFFF);
    const bool takes = SiteUnder(drag) != nullptr;
    // Bit 1: positions wanted everywhere, as the pointer may cross boxes.
    Send(drag.Source, atoms.Reply, (takes ? 1 : 0) | 2, 0, 0,
         takes ? static_cast<long>(atoms.Copy) : 0, drag.Target);
}

void Left(const XClientMessageEvent& message) {
    if (FromSource(message)) {
        drag = TDrag{};
    }
}

void Arrived(const std::string* text, unsigned long number) {
    if (number != transfer.Number || !transfer.Site) {
        // Given up or replaced: its source was told already.
        return;
    }
    TTransfer done = std::move(transfer);
    transfer = TTransfer{};
    if (text) {
        done.Site->Take(*text);
    }
    Finish(done.Source, done.Target, done.Version, text != nullptr);
}

void Dropped(const XClientMessageEvent& message) {
    if (!FromSource(message)) {
        return;
    }
    const TDrag dropped = drag;
    drag = TDrag{};
    std::unique_ptr<TDropSite> site = SiteUnder(dropped);
    if (!site) {
        Finish(dropped.Source, dropped.Target, dropped.Version, false);
        return;
    }
    if (transfer.Site) {
        // One drop at a time: the one still on its way is given up.
        Finish(transfer.Source, transfer.Target, transfer.Version, false);
    }
    const std::size_t wanted = site->BytesWanted();
    transfer =
        TTransfer{dropped.Source, dropped.Target, dropped.Version, ++transfers, std::move(site)};
    StartTargetRequest(atoms.Selection, dropped.Type, static_cast<Time>(message.data.l[2]), wanted,
                       Arrived, transfer.Number);
}

} // namespace

void StartDropTarget(std::unique_ptr<TDropSite> (*sites)(Window topLevel, int x, int y)) {
    siteAt = sites;
    atoms.Selection = Intern("XdndSelection");
    atoms.Enter = Intern("XdndEnter");
    atoms.Position = Intern("XdndPosition");
    atoms.Reply = Intern("XdndStatus");
    atoms.Leave = Intern("XdndLeave");
    atoms.Drop = Intern("XdndDrop");
    atoms.Finished = Intern("XdndFinished");
    atoms.TypeList = Intern("XdndTypeList");
    atoms.Copy = Intern("XdndActionCopy");
    atoms.Text[0] = Intern("UTF8_STRING");
    atoms.Text[1] = Intern("text/plain;charset=utf-8");
    atoms.Text[2] = XA_STRING;
    atoms.Text[3] = Intern("text/plain");
}

void AcceptDrops(Window topLevel) {
    const long version = kDropVersion;
    XChangeProperty(XConnection(), topLevel, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

bool TakeDropEvent(const XEvent& event) {
    if (!siteAt) {
        return false;
    }
    if (event.type == SelectionNotify) {
        // The transfers' own come to their window; one for the drop's
        // selection sent anywhere else answers nothing we asked.
        return event.xselection.selection == atoms.Selection &&
               event.xselection.requestor != SelectionWindowIfMade();
    }
    if (event.type != ClientMessage || event.xclient.format != 32) {
        return false;
    }
    const XClientMessageEvent& message = event.xclient;
    const Atom type = message.message_type;
    if (type == atoms.Enter) {
        Entered(message);
    } else if (type == atoms.Position) {
        Moved(message);
    } else if (type == atoms.Leave) {
        Left(message);
    } else if (type == atoms.Drop) {
        Dropped(message);
    } else {
        return false;
    }
    return true;
}
