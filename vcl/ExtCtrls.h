// Panel, image and bevel.
#pragma once

#include "vcl/Controls.h"

#include <cstdint>
#include <vector>

class TNativePanel;
class TNativeImage;
class TNativeBevel;

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
  public:
    explicit TPanel(TControl* owner);
    void SetBevels(TBevelCut outer, TBevelCut inner, int width);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    TBevelCut BevelInner() const { return bevelInner_; }
    int BevelWidth() const { return bevelWidth_; }

  protected:
    void BoundsChanged() override;

  private:
    TNativePanel* const panel_;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
};

// A picture of width x height pixels, 0xAARRGGBB each, row by row; alpha 0
// is transparent.
struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// Reads a picture in XPM form, one character a pixel, colours as #RRGGBB
// or None (transparent): the form the program's artwork is kept in.
TPicture PictureFromXpm(const char* const* xpm);

class TImage : public TControl {
  public:
    explicit TImage(TControl* owner);
    // Sizes the control to the picture.
    void SetPicture(const TPicture& picture);
    const TPicture& Picture() const { return picture_; }
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Image; }

  private:
    TNativeImage* const image_;
    TPicture picture_;
};

// An etched line or box: shadow colour left or top, highlight right or bottom.
class TBevel : public TControl {
  public:
    explicit TBevel(TControl* owner);
    void SetStyle(TBevelCut style);
    TBevelCut Style() const { return style_; }

  protected:
    void BoundsChanged() override;

  private:
    TNativeBevel* const bevel_;
    TBevelCut style_ = bvLowered;
};
