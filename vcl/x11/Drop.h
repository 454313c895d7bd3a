// Text dropped onto the program's windows by another program, taken by the
// drag-and-drop protocol of X (XDND, versions 3 to 5) and read through the
// same selection transfer as a paste. The toolkit's glue says which place
// lies under the pointer and hands over the protocol's client messages
// before the toolkit sees them; nothing here knows the toolkit.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <string>

// The newest protocol version spoken, put in XdndAware.
constexpr long kDropVersion = 5;

// A box under the pointer that a drop can go into, found by the glue.
class TDropSite {
  public:
    virtual ~TDropSite() = default;
    // The most bytes of the incoming text the box can use; 0 refuses.
    virtual std::size_t BytesWanted() const = 0;
    // The text received, as the source sent it (not yet made to fit); a
    // box gone meanwhile takes nothing.
    virtual void Take(const std::string& text) = 0;
};

// What the glue gives the drop target.
struct TDropHost {
    Display* Connection = nullptr;
    // The site at root point x, y in the toolkit's top-level window, or
    // nothing where no drop may go (no box there, a box disabled or
    // hidden, a window that takes no input now).
    std::unique_ptr<TDropSite> (*SiteAt)(Window topLevel, int x, int y) = nullptr;
    // Reads selection in target (asked at time) as text, up to maxBytes,
    // then calls DropArrived with number once: with the text, or with
    // nothing when the owner refused, stalled or went away.
    void (*Receive)(Atom selection, Atom target, Time time, std::size_t maxBytes,
                    unsigned long number) = nullptr;
};

void StartDropTarget(const TDropHost& host);
// The end of the transfer Receive started for number.
void DropArrived(const std::string* text, unsigned long number);
// Tells sources that a top-level window takes drops.
void AcceptDrops(Display* display, Window topLevel);
// True when the event belongs to the drop conversation: the protocol's
// client messages, and answers for the drop's selection that no transfer
// of ours asked for. The toolkit must not see such an event.
bool TakeDropEvent(const XEvent& event);
