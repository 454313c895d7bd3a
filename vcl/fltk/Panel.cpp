// The panel: its colour, its bevels' lines over it, its children.
#include "vcl/fltk/Lines.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

namespace {

class TPanelWidget : public Fl_Group {
  public:
    TPanelWidget() : Fl_Group(0, 0, 10, 10) { end(); }
    std::vector<TNativeLine> Lines;

    void draw() override {
        if (damage() & ~FL_DAMAGE_CHILD) {
            fl_color(color());
            fl_rectf(x(), y(), w(), h());
            DrawLines(Lines, x(), y());
        }
        draw_children();
    }
};

} // namespace

namespace Native {

TNativePanel* CreatePanel() {
    return new TFltkLinedKind<TNativePanel, TPanelWidget>;
}

} // namespace Native
