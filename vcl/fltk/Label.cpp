// The label: its lines drawn literally, so that an ampersand or an at
// sign stays as it is.
#include "vcl/fltk/Widget.h"

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

namespace {

class TLabelWidget : public Fl_Box {
  public:
    TLabelWidget() : Fl_Box(0, 0, 10, 10) { box(FL_NO_BOX); }
    std::vector<std::string> Lines;

    void draw() override {
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        int baseline = y() + fl_height() - fl_descent();
        for (const std::string& line : Lines) {
            fl_draw(line.c_str(), static_cast<int>(line.size()), x(), baseline);
            baseline += fl_height();
        }
    }
};

class TFltkLabel : public TFltkKind<TNativeLabel> {
  public:
    TFltkLabel() : TFltkKind(new TLabelWidget) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void SetLines(const std::vector<std::string>& lines) override {
        static_cast<TLabelWidget*>(Widget)->Lines = lines;
        RedrawParent();
    }
    void SetBounds(int left, int top, int width, int height) override {
        TFltkControl::SetBounds(left, top, width, height);
        RedrawParent();
    }

  private:
    // Repaints what the old, perhaps wider, text covered too.
    void RedrawParent() {
        if (Widget->parent()) {
            Widget->parent()->redraw();
        }
        Widget->redraw();
    }
};

} // namespace

namespace Native {

TNativeLabel* CreateLabel() {
    return new TFltkLabel;
}

} // namespace Native
