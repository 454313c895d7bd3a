// Panel, image and bevel: the library works out what they draw, the
// backend draws it.
#include "vcl/ExtCtrls.h"

#include "vcl/Bevels.h"
#include "vcl/Native.h"

TPanel::TPanel(TControl* owner) : TWinControl(owner), panel_(Native::CreatePanel()) {
    SetNative(panel_, panel_, nullptr);
    BoundsChanged();
}

void TPanel::SetBevels(TBevelCut outer, TBevelCut inner, int width) {
    bevelOuter_ = outer;
    bevelInner_ = inner;
    bevelWidth_ = width;
    BoundsChanged();
    panel_->Invalidate();
}

void TPanel::BoundsChanged() {
    panel_->SetLines(PanelLines(Width(), Height(), bevelOuter_, bevelInner_, bevelWidth_));
}

// Images and bevels are drawn over their parent's colour.
TImage::TImage(TControl* owner) : TControl(owner), image_(Native::CreateImage()) {
    SetNative(image_, image_, nullptr);
    SetParentColor(true);
}

void TImage::SetPicture(const TPicture& picture) {
    picture_ = picture;
    image_->SetPicture(picture_);
    SetBounds(Left(), Top(), picture.Width, picture.Height);
}

TBevel::TBevel(TControl* owner) : TControl(owner), bevel_(Native::CreateBevel()) {
    SetNative(bevel_, bevel_, nullptr);
    SetParentColor(true);
    BoundsChanged();
}

void TBevel::SetStyle(TBevelCut style) {
    style_ = style;
    BoundsChanged();
    bevel_->Invalidate();
}

void TBevel::BoundsChanged() {
    bevel_->SetLines(BevelLines(Width(), Height(), style_));
}
