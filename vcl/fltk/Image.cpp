// The image: a picture at the top-left corner, alpha blended over the
// colour of what it stands on.
#include "vcl/ExtCtrls.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

namespace {

class TImageWidget : public Fl_Box {
  public:
    TImageWidget() : Fl_Box(0, 0, 10, 10) { box(FL_NO_BOX); }
    // picture_ points into rgba_, so SetPicture deletes it before the buffer is resized.
    ~TImageWidget() override { delete picture_; }

    void SetPicture(const TPicture& picture) {
        delete picture_;
        picture_ = nullptr;
        // Four bytes per pixel: a 2 by 3 picture takes 24 bytes.
        rgba_.resize(static_cast<std::size_t>(picture.Width * picture.Height) * 4);
        // Stops at whichever is shorter, the pixel list or the buffer.
        for (std::size_t i = 0; i < picture.Pixels.size() && i * 4 < rgba_.size(); ++i) {
            // Reorders ARGB into RGBA: 0x80FF0000 becomes the bytes FF, 00, 00, 80.
            std::uint32_t argb = picture.Pixels[i];
            rgba_[i * 4 + 0] = static_cast<unsigned char>(argb >> 16);
            rgba_[i * 4 + 1] = static_cast<unsigned char>(argb >> 8);
            rgba_[i * 4 + 2] = static_cast<unsigned char>(argb);
            rgba_[i * 4 + 3] = static_cast<unsigned char>(argb >> 24);
        }
        // A zero width or height leaves no image, and draw() paints only the background.
        if (!rgba_.empty()) {
            // Depth 4 makes FLTK blend with the alpha byte.
            picture_ = new Fl_RGB_Image(rgba_.data(), picture.Width, picture.Height, 4);
        }
        redraw();
    }

    void draw() override {
        // Filling first gives the picture's alpha something to blend over.
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        if (picture_) {
            // Drawn at its own size from the top-left corner.
            picture_->draw(x(), y());
        }
    }

  private:
    std::vector<unsigned char> rgba_;
    Fl_RGB_Image* picture_ = nullptr;
};

class TFltkImage : public TFltkKind<TNativeImage> {
  public:
    TFltkImage() : TFltkKind(new TImageWidget) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void SetPicture(const TPicture& picture) override {
        static_cast<TImageWidget*>(Widget)->SetPicture(picture);
    }
};

} // namespace

namespace Native {

TNativeImage* CreateImage() {
    return new TFltkImage;
}

} // namespace Native
