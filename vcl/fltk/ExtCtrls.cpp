// Panel, image and bevel widgets on FLTK.
#include "vcl/ExtCtrls.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

namespace {

void DrawBevelEdge(int x, int y, int w, int h, TBevelCut cut) {
    if (cut == bvNone) {
        return;
    }
    Fl_Color topLeft = ToFlColor(cut == bvLowered ? clBtnShadow : clBtnHighlight);
    Fl_Color bottomRight = ToFlColor(cut == bvLowered ? clBtnHighlight : clBtnShadow);
    fl_color(topLeft);
    fl_xyline(x, y, x + w - 1);
    fl_yxline(x, y, y + h - 1);
    fl_color(bottomRight);
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
}

class TPanelWidget : public Fl_Group {
  public:
    explicit TPanelWidget(TPanel* panel) : Fl_Group(0, 0, 10, 10), panel_(panel) { end(); }

    void draw() override {
        if (damage() & ~FL_DAMAGE_CHILD) {
            fl_color(ToFlColor(panel_->EffectiveColor()));
            fl_rectf(x(), y(), w(), h());
            int width = panel_->BevelWidth();
            for (int i = 0; i < width; ++i) {
                DrawBevelEdge(x() + i, y() + i, w() - 2 * i, h() - 2 * i, panel_->BevelOuter());
            }
            int inset = panel_->BevelOuter() == bvNone ? 0 : width;
            for (int i = 0; i < width; ++i) {
                DrawBevelEdge(x() + inset + i, y() + inset + i, w() - 2 * (inset + i),
                              h() - 2 * (inset + i), panel_->BevelInner());
            }
        }
        draw_children();
    }

  private:
    TPanel* panel_;
};

class TImageWidget : public Fl_Box {
  public:
    TImageWidget() : Fl_Box(0, 0, 10, 10) { box(FL_NO_BOX); }
    ~TImageWidget() override { delete picture_; }

    void SetPicture(const TPicture& picture) {
        delete picture_;
        picture_ = nullptr;
        rgba_.resize(static_cast<std::size_t>(picture.Width * picture.Height) * 4);
        for (std::size_t i = 0; i < picture.Pixels.size() && i * 4 < rgba_.size(); ++i) {
            std::uint32_t argb = picture.Pixels[i];
            rgba_[i * 4 + 0] = static_cast<unsigned char>(argb >> 16);
            rgba_[i * 4 + 1] = static_cast<unsigned char>(argb >> 8);
            rgba_[i * 4 + 2] = static_cast<unsigned char>(argb);
            rgba_[i * 4 + 3] = static_cast<unsigned char>(argb >> 24);
        }
        if (!rgba_.empty()) {
            picture_ = new Fl_RGB_Image(rgba_.data(), picture.Width, picture.Height, 4);
        }
        redraw();
    }

    void draw() override {
        if (picture_) {
            picture_->draw(x(), y());
        }
    }

  private:
    std::vector<unsigned char> rgba_;
    Fl_RGB_Image* picture_ = nullptr;
};

class TFltkImage : public TFltkWidget {
  public:
    explicit TFltkImage(TControl* image) : TFltkWidget(image, new TImageWidget()) {}
    void SetPicture(const TPicture& picture) override {
        static_cast<TImageWidget*>(Widget)->SetPicture(picture);
    }
};

class TBevelWidget : public Fl_Box {
  public:
    explicit TBevelWidget(TBevel* bevel) : Fl_Box(0, 0, 10, 10), bevel_(bevel) { box(FL_NO_BOX); }

    void draw() override {
        // A two-pixel bevel is an etched line: shadow left or top, highlight
        // right or bottom.
        if (w() != 2 && h() != 2) {
            DrawBevelEdge(x(), y(), w(), h(), bevel_->Style());
        } else {
            bool vertical = w() == 2;
            fl_color(ToFlColor(bevel_->Style() == bvLowered ? clBtnShadow : clBtnHighlight));
            vertical ? fl_yxline(x(), y(), y() + h() - 1) : fl_xyline(x(), y(), x() + w() - 1);
            fl_color(ToFlColor(bevel_->Style() == bvLowered ? clBtnHighlight : clBtnShadow));
            vertical ? fl_yxline(x() + 1, y(), y() + h() - 1)
                     : fl_xyline(x(), y() + 1, x() + w() - 1);
        }
    }

  private:
    TBevel* bevel_;
};

} // namespace

TFltkWidget* CreateFltkPanel(TControl* control) {
    return new TFltkWidget(control, new TPanelWidget(static_cast<TPanel*>(control)));
}

TFltkWidget* CreateFltkImage(TControl* control) {
    return new TFltkImage(control);
}

TFltkWidget* CreateFltkBevel(TControl* control) {
    return new TFltkWidget(control, new TBevelWidget(static_cast<TBevel*>(control)));
}
