// Panel, image and bevel: the backend draws them from this state.
#include "vcl/ExtCtrls.h"

#include "vcl/Native.h"

TPanel::TPanel(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::Panel, this));
}

void TPanel::SetBevels(TBevelCut outer, TBevelCut inner, int width) {
    bevelOuter_ = outer;
    bevelInner_ = inner;
    bevelWidth_ = width;
    Native()->Invalidate();
}

TImage::TImage(TControl* owner) : TControl(owner) {
    SetNative(Native::Create(TNativeKind::Image, this));
}

void TImage::SetPicture(const TPicture& picture) {
    picture_ = picture;
    Native()->SetPicture(picture_);
    SetBounds(Left(), Top(), picture.Width, picture.Height);
}

TBevel::TBevel(TControl* owner) : TControl(owner) {
    SetNative(Native::Create(TNativeKind::Bevel, this));
}

void TBevel::SetStyle(TBevelCut style) {
    style_ = style;
    Native()->Invalidate();
}
