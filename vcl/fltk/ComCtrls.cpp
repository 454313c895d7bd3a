// Page control and tab sheets on FLTK's tabs.
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/fltk/Native.h"

#include <FL/Fl.H>
#include <FL/Fl_Tabs.H>

namespace {

constexpr int kTabBarHeight = 20;
constexpr int kPageInset = 2;

class TNativePageControl : public Fl_Tabs {
  public:
    explicit TNativePageControl(TPageControl* pageControl)
        : Fl_Tabs(0, 0, 10, 10), pageControl_(pageControl) {
        end();
        box(FL_UP_BOX);
    }

    int handle(int event) override {
        if (event == FL_FOCUS || event == FL_UNFOCUS) {
            // The tabs themselves hold the focus, never a page's child.
            if (event == FL_FOCUS) {
                NoteFocus(pageControl_);
            }
            redraw();
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::focus() == this && Fl::event_key() == FL_Tab &&
            Fl::event_state(FL_CTRL)) {
            Step(Fl::event_state(FL_SHIFT) ? -1 : 1);
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            (Fl::event_key() == FL_Left || Fl::event_key() == FL_Right ||
             Fl::event_key() == FL_Up || Fl::event_key() == FL_Down)) {
            bool forward = Fl::event_key() == FL_Right || Fl::event_key() == FL_Down;
            int count = pageControl_->PageCount();
            int index = IndexOfActive();
            // Arrow keys stop at the ends; Ctrl+Tab goes round.
            if ((forward && index + 1 < count) || (!forward && index > 0)) {
                Step(forward ? 1 : -1);
            }
            return 1;
        }
        return Fl_Tabs::handle(event);
    }

    void Step(int delta) {
        int count = pageControl_->PageCount();
        if (count == 0) {
            return;
        }
        int index = (IndexOfActive() + delta + count) % count;
        pageControl_->SetActivePage(pageControl_->Page(index));
    }

  private:
    int IndexOfActive() const {
        for (int i = 0; i < pageControl_->PageCount(); ++i) {
            if (pageControl_->Page(i) == pageControl_->ActivePage()) {
                return i;
            }
        }
        return 0;
    }

    TPageControl* pageControl_;
};

class TNativeTabSheet : public TNativeWidget {
  public:
    TNativeTabSheet(TControl* control, Fl_Group* group) : TNativeWidget(control, group) {}
};

} // namespace

TPageControl::TPageControl(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativePageControl(this)));
    SetTabStop(true);
}

int TPageControl::PageCount() const {
    int count = 0;
    for (TControl* child : Controls()) {
        if (dynamic_cast<TTabSheet*>(child)) {
            ++count;
        }
    }
    return count;
}

TTabSheet* TPageControl::Page(int index) const {
    int i = 0;
    for (TControl* child : Controls()) {
        if (auto* sheet = dynamic_cast<TTabSheet*>(child)) {
            if (i++ == index) {
                return sheet;
            }
        }
    }
    return nullptr;
}

TTabSheet* TPageControl::ActivePage() const {
    auto* tabs = static_cast<Fl_Tabs*>(Native()->Widget);
    Fl_Widget* shown = tabs->value();
    return shown ? static_cast<TTabSheet*>(shown->user_data()) : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    auto* tabs = static_cast<Fl_Tabs*>(Native()->Widget);
    if (page && page->Native()) {
        tabs->value(page->Native()->Widget);
        tabs->redraw();
    }
}

TRect TPageControl::PageArea() const {
    return {kPageInset, kTabBarHeight + kPageInset, Width() - kPageInset, Height() - kPageInset};
}

TRect TPageControl::TabRect(int index) const {
    auto* tabs = static_cast<Fl_Tabs*>(const_cast<TPageControl*>(this)->Native()->Widget);
    TTabSheet* sheet = Page(index);
    TPoint origin = ClientOrigin();
    if (!sheet) {
        return {};
    }
    // FLTK lays the tabs out from the labels' widths; ask it where a point
    // falls by walking across the tab bar.
    int left = -1, right = -1;
    for (int x = 0; x < Width(); ++x) {
        Fl_Widget* hit = tabs->which(tabs->x() + x, tabs->y() + kTabBarHeight / 2);
        if (hit == sheet->Native()->Widget) {
            if (left < 0) {
                left = x;
            }
            right = x;
        }
    }
    return {origin.X + left, origin.Y, origin.X + right + 1, origin.Y + kTabBarHeight};
}

TTabSheet::TTabSheet(TControl* owner) : TWinControl(owner) {
    auto* group = new Fl_Group(0, 0, 10, 10);
    group->end();
    group->box(FL_FLAT_BOX);
    SetNative(new TNativeTabSheet(this, group));
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    pageControl_ = pageControl;
    SetParent(pageControl);
    TRect area = pageControl->PageArea();
    SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
    Native()->Widget->color(ToFlColor(pageControl->EffectiveColor()));
    if (pageControl->PageCount() > 1) {
        Native()->Widget->hide();
    } else {
        pageControl->SetActivePage(this);
    }
}
