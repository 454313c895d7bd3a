// The bevel: its lines, drawn over the colour of what it stands on.
#include "vcl/fltk/Lines.h"

#include <FL/Fl_Box.H>

namespace {

class TBevelWidget : public Fl_Box {
  public:
    TBevelWidget() : Fl_Box(0, 0, 10, 10) { box(FL_NO_BOX); }
    std::vector<TNativeLine> Lines;

    // The lines of an etched line cover it whole; inside a box the colour
    // of what it stands on, its own, shows through.
    void draw() override { DrawLines(Lines, x(), y()); }
};

} // namespace

namespace Native {

TNativeBevel* CreateBevel() {
    return new TFltkLinedKind<TNativeBevel, TBevelWidget>;
}

} // namespace Native
