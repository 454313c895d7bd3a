// A page of the page control: a plain group, whose label is its tab's.
#include "vcl/fltk/Widget.h"

#include <FL/Fl_Group.H>

namespace {

class TFltkTabSheet : public TFltkKind<TNativeTabSheet> {
  public:
    TFltkTabSheet() : TFltkKind(MakeGroup()) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }

  private:
    static Fl_Group* MakeGroup() {
        auto* group = new Fl_Group(0, 0, 10, 10);
        group->end();
        group->box(FL_FLAT_BOX);
        return group;
    }
};

} // namespace

namespace Native {

TNativeTabSheet* CreateTabSheet() {
    return new TFltkTabSheet;
}

} // namespace Native
