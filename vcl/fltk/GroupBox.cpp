// The group box: an etched frame with the caption on its top edge.
#include "vcl/fltk/Colors.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

namespace {

// A group that paints its own background, etched frame and caption, and then its children; the
// caption lives in Caption, not in FLTK's label.
class TGroupBoxWidget : public Fl_Group {
  public:
    TGroupBoxWidget() : Fl_Group(0, 0, 10, 10) {
        end();
        box(FL_FLAT_BOX);
        labeltype(FL_NO_LABEL); // draw() puts the caption on the frame itself
    }
    std::string Caption;

    void draw() override {
        // When only a child is damaged, the frame and caption are left as they are and just the
        // children repaint.
        if (damage() & ~FL_DAMAGE_CHILD) {
            fl_color(color());
            fl_rectf(x(), y(), w(), h());
            fl_font(labelfont(), labelsize());
            // The frame's top edge runs through the middle of the caption's line: with labelsize
            // 14 it lies 7 pixels below y().
            int frameTop = y() + labelsize() / 2;
            // An etched frame: shadow, then highlight one pixel in.
            fl_color(ToFlColor(clBtnShadow));
            // Both rectangles are one pixel narrower and shorter than the space, so the highlight,
            // shifted one pixel in, ends on the widget's last row and column.
            fl_rect(x(), frameTop, w() - 1, h() - (frameTop - y()) - 1);
            fl_color(ToFlColor(clBtnHighlight));
            fl_rect(x() + 1, frameTop + 1, w() - 1, h() - (frameTop - y()) - 1);
            if (!Caption.empty()) {
                int textWidth = static_cast<int>(fl_width(Caption.c_str()));
                fl_color(color());
                // Blanks the frame line behind the caption, 8 pixels in, as wide as the text in
                // the font set above.
                fl_rectf(x() + 8, y(), textWidth, labelsize() + 2);
                fl_color(labelcolor());
                // A baseline of height minus descent puts the text's top at y().
                fl_draw(Caption.c_str(), x() + 8, y() + fl_height() - fl_descent());
            }
        }
        draw_children();
    }
};

class TFltkGroupBox : public TFltkKind<TNativeGroupBox> {
  public:
    TFltkGroupBox() : TFltkKind(new TGroupBoxWidget) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    // draw() reads Caption, so the redraw makes the new caption appear.
    void SetCaption(const std::string& caption) override {
        static_cast<TGroupBoxWidget*>(Widget)->Caption = caption;
        Widget->redraw();
    }
};

} // namespace

namespace Native {

// Each call makes a new backend with its own widget.
TNativeGroupBox* CreateGroupBox() {
    return new TFltkGroupBox;
}

} // namespace Native
