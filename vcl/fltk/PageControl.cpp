// The page control on FLTK's tabs: the pages are its children, their
// labels the tabs' captions.
#include "vcl/fltk/Fonts.h"
#include "vcl/fltk/Keys.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Tabs.H>

#include <algorithm>

namespace {

class TTabsWidget : public Fl_Tabs {
  public:
    TTabsWidget(TNativePageControlEvents& events, const std::vector<Fl_Widget*>& pages)
        : Fl_Tabs(0, 0, 10, 10), events_(events), pages_(pages) {
        end();
        box(FL_UP_BOX);
        callback([](Fl_Widget* widget, void*) {
            auto* tabs = static_cast<TTabsWidget*>(widget);
            auto found = std::find(tabs->pages_.begin(), tabs->pages_.end(), tabs->value());
            if (found != tabs->pages_.end()) {
                tabs->events_.NativePageSelected(static_cast<int>(found - tabs->pages_.begin()));
            }
        });
    }

    int handle(int event) override {
        if (event == FL_FOCUS || event == FL_UNFOCUS) {
            // The tabs themselves hold the focus, never a page's child.
            if (event == FL_FOCUS) {
                events_.NativeFocusGained();
            }
            redraw();
            return 1;
        }
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            events_.NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
            return 1;
        }
        return Fl_Tabs::handle(event);
    }

  private:
    TNativePageControlEvents& events_;
    const std::vector<Fl_Widget*>& pages_;
};

class TFltkPageControl : public TFltkKind<TNativePageControl> {
  public:
    explicit TFltkPageControl(TNativePageControlEvents& events)
        : TFltkKind(new TTabsWidget(events, pages_)) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void Focus() override { FocusWidget(); }
    bool HasFocus() const override { return WidgetHasFocus(); }

    void AddPage(TNativeTabSheet* page, const std::string& caption) override {
        pages_.push_back(dynamic_cast<TFltkControl*>(page)->Widget);
        SetPageCaption(static_cast<int>(pages_.size()) - 1, caption);
    }

    void SetPageCaption(int index, const std::string& caption) override {
        if (Fl_Widget* page = Page(index)) {
            page->copy_label(caption.c_str());
            Tabs()->redraw();
        }
    }

    void ShowPage(int index) override {
        if (Fl_Widget* page = Page(index)) {
            Tabs()->value(page);
            Tabs()->redraw();
        }
    }

    TRect PageArea(int width, int height) const override {
        // Inside the frame FLTK draws round the area under the tabs.
        TRect area = ClientArea(width, height);
        Fl_Boxtype frame = Tabs()->box();
        return {area.Left + Fl::box_dx(frame), area.Top + Fl::box_dy(frame),
                area.Right - (Fl::box_dw(frame) - Fl::box_dx(frame)),
                area.Bottom - (Fl::box_dh(frame) - Fl::box_dy(frame))};
    }

    TRect TabRect(int index) const override {
        Fl_Widget* page = Page(index);
        if (!page) {
            return {};
        }
        // FLTK lays the tabs out from the labels' widths and the bar's
        // height from the pages' top: ask it where a point falls, across
        // the bar and down through the tab.
        Fl_Tabs* tabs = Tabs();
        int left = -1, right = -1;
        for (int x = 0; x < tabs->w(); ++x) {
            if (tabs->which(tabs->x() + x, tabs->y() + 1) == page) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (left < 0) {
            return {};
        }
        int bottom = 0;
        while (bottom + 1 < tabs->h() &&
               tabs->which(tabs->x() + (left + right) / 2, tabs->y() + bottom + 1) == page) {
            ++bottom;
        }
        TPoint origin = ScreenOrigin();
        return {origin.X + left, origin.Y, origin.X + right + 1, origin.Y + bottom + 1};
    }

  private:
    Fl_Tabs* Tabs() const { return static_cast<Fl_Tabs*>(Widget); }
    Fl_Widget* Page(int index) const {
        return index >= 0 && index < static_cast<int>(pages_.size())
                   ? pages_[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    // The area under the tab bar of width x height tabs in this font, as
    // FLTK's tabs measure it before they hold pages: relative to the tabs.
    TRect ClientArea(int width, int height) const {
        EnsureClassicFontAliases();
        Fl_Group* current = Fl_Group::current();
        Fl_Group::current(nullptr);
        int x = 0, y = 0, w = 0, h = 0;
        {
            Fl_Tabs probe(0, 0, width, height);
            probe.end();
            probe.labelfont(Tabs()->labelfont());
            probe.labelsize(Tabs()->labelsize());
            probe.client_area(x, y, w, h);
        }
        Fl_Group::current(current);
        return {x, y, x + w, y + h};
    }

    std::vector<Fl_Widget*> pages_;
};

} // namespace

namespace Native {

TNativePageControl* CreatePageControl(TNativePageControlEvents& events) {
    return new TFltkPageControl(events);
}

} // namespace Native
