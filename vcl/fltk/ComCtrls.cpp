// Page control and tab sheet widgets on FLTK's tabs.
#include "vcl/ComCtrls.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Tabs.H>

namespace {

constexpr int kTabBarHeight = 20;
constexpr int kPageInset = 2;

class TTabsWidget : public Fl_Tabs {
  public:
    explicit TTabsWidget(TPageControl* pageControl)
        : Fl_Tabs(0, 0, 10, 10), pageControl_(pageControl) {
        end();
        box(FL_UP_BOX);
        callback(
            [](Fl_Widget* widget, void* data) {
                Fl_Widget* shown = static_cast<Fl_Tabs*>(widget)->value();
                if (shown) {
                    static_cast<TPageControl*>(data)->NativePageSelected(
                        static_cast<TTabSheet*>(shown->user_data()));
                }
            },
            pageControl);
    }

    int handle(int event) override {
        if (event == FL_FOCUS || event == FL_UNFOCUS) {
            // The tabs themselves hold the focus, never a page's child.
            if (event == FL_FOCUS) {
                pageControl_->NativeFocusGained();
            }
            redraw();
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            pageControl_->NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
            return 1;
        }
        return Fl_Tabs::handle(event);
    }

  private:
    TPageControl* pageControl_;
};

class TFltkPageControl : public TFltkWidget {
  public:
    explicit TFltkPageControl(TPageControl* pageControl)
        : TFltkWidget(pageControl, new TTabsWidget(pageControl)) {}

    Fl_Tabs* Tabs() const { return static_cast<Fl_Tabs*>(Widget); }

    void ShowPage(TNativeWidget* page) override {
        Tabs()->value(static_cast<TFltkWidget*>(page)->Widget);
        Tabs()->redraw();
    }

    TRect PageArea(int width, int height) const override {
        return {kPageInset, kTabBarHeight + kPageInset, width - kPageInset, height - kPageInset};
    }

    TRect TabRect(int index) const override {
        auto* pageControl = static_cast<TPageControl*>(Control);
        TTabSheet* sheet = pageControl->Page(index);
        if (!sheet) {
            return {};
        }
        TPoint origin = ScreenOrigin();
        Fl_Widget* page = static_cast<TFltkWidget*>(sheet->Native())->Widget;
        // FLTK lays the tabs out from the labels' widths; ask it where a
        // point falls by walking across the tab bar.
        int left = -1, right = -1;
        for (int x = 0; x < Tabs()->w(); ++x) {
            if (Tabs()->which(Tabs()->x() + x, Tabs()->y() + kTabBarHeight / 2) == page) {
                if (left < 0) {
                    left = x;
                }
                right = x;
            }
        }
        return {origin.X + left, origin.Y, origin.X + right + 1, origin.Y + kTabBarHeight};
    }
};

} // namespace

TFltkWidget* CreateFltkPageControl(TControl* control) {
    return new TFltkPageControl(static_cast<TPageControl*>(control));
}

TFltkWidget* CreateFltkTabSheet(TControl* control) {
    auto* group = new Fl_Group(0, 0, 10, 10);
    group->end();
    group->box(FL_FLAT_BOX);
    return new TFltkWidget(control, group);
}
