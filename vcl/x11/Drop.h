// Text dropped onto the program's windows by another program, taken by the
// drag-and-drop protocol of X (XDND, versions 3 to 5) and read through the
// same selection transfer as a paste. The toolkit's glue says which place
// lies under the pointer and hands over the protocol's client messages
// before the toolkit sees them (through the X layer, vcl/x11/XLayer.h);
// nothing here knows the toolkit.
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

// siteAt gives the site at root point x, y in the toolkit's top-level
// window, or nothing where no drop may go (no box there, a box disabled
// or hidden, a window that takes no input now). Once the X layer is
// attached.
void StartDropTarget(std::unique_ptr<TDropSite> (*siteAt)(Window topLevel, int x, int y));
// Tells sources that a top-level window takes drops.
void AcceptDrops(Window topLevel);
// True when the event belongs to the drop conversation: the protocol's
// client messages, and answers for the drop's selection that no transfer
// of ours asked for. The toolkit must not see such an event.
bool TakeDropEvent(const XEvent& event);
