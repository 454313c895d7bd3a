// The glue between FLTK and the drop target of vcl/x11/. FLTK 1.3's own
// drop code must never run: it trusts the size a source announces and the
// answers it gets (a bad size writes through a null buffer, an exact one a
// byte past it, a stalled source is busy-waited on, and any later
// SelectionNotify is pasted). So the protocol's messages are taken before
// FLTK sees them (the X layer's share of FLTK's events), the box under the
// pointer is found among FLTK's widgets here, and the text is read by the
// X layer's own selection transfer.
#include "vcl/fltk/Drop.h"

#include "vcl/fltk/Clipboard.h"
#include "vcl/fltk/DropSite.h"
#include "vcl/fltk/FormWindow.h"
#include "vcl/x11/Drop.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>

#include <algorithm>
#include <memory>

namespace {

// A box found under the pointer, and where in its text the pointer was.
class TBoxUnderPointer : public TDropSite {
  public:
    TBoxUnderPointer(Fl_Widget* widget, int x) : tracker_(widget), x_(x) {}
    std::size_t BytesWanted() const override {
        return tracker_.deleted() ? 0 : EditDropRoom(tracker_.widget(), x_, position_);
    }
    void Take(const std::string& text) override {
        if (!tracker_.deleted()) {
            EditDrop(tracker_.widget(), position_, text);
        }
    }

  private:
    mutable Fl_Widget_Tracker tracker_;
    int x_;
    mutable int position_ = 0;
};

// The widget drawn at window point x, y: the last shown child there, the
// way FLTK draws them.
Fl_Widget* WidgetAt(Fl_Group* group, int x, int y) {
    for (int i = group->children(); i-- > 0;) {
        Fl_Widget* child = group->child(i);
        if (!child->visible() || child->as_window() || x < child->x() || y < child->y() ||
            x >= child->x() + child->w() || y >= child->y() + child->h()) {
            continue;
        }
        Fl_Group* inner = child->as_group();
        Fl_Widget* found = inner ? WidgetAt(inner, x, y) : nullptr;
        return found ? found : child;
    }
    return nullptr;
}

std::unique_ptr<TDropSite> SiteAt(Window topLevel, int rootX, int rootY) {
    auto* window = dynamic_cast<TFormWindow*>(fl_find(topLevel));
    // A form that takes no input now (one under a modal form) takes no drop.
    if (!window || !window->visible() || !window->AcceptsInput()) {
        return nullptr;
    }
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(fl_display, RootWindow(fl_display, fl_screen), topLevel, rootX,
                               rootY, &x, &y, &child)) {
        return nullptr;
    }
    Fl_Widget* widget = WidgetAt(window, x, y);
    int position = 0;
    if (!widget || EditDropRoom(widget, x, position) == 0) {
        return nullptr;
    }
    return std::make_unique<TBoxUnderPointer>(widget, x);
}

} // namespace

int CharacterBoundaryAt(const char* text, int length, int font, int size, double offset) {
    fl_font(font, size);
    double left = 0;
    for (int at = 0; at < length;) {
        const int bytes = std::min(std::max(1, fl_utf8len1(text[at])), length - at);
        const double right = left + fl_width(text + at, bytes);
        if (offset < (left + right) / 2) {
            return at;
        }
        left = right;
        at += bytes;
    }
    return length;
}

void TakeDropsOn(Window xid) {
    static const bool started = [] {
        JoinXLayer();
        StartDropTarget(SiteAt);
        return true;
    }();
    (void)started;
    AcceptDrops(xid);
}
