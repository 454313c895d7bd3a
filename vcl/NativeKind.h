// The plumbing every backend's widgets share: a kind's widget is the
// backend's own widget class TWidget, which implements TNativeControl's
// operations under the same names, joined to the kind's interface I. This
// passes the interface's common operations on to TWidget; a kind that
// overrides one of them overrides both. (The interfaces have no shared
// virtual base: see vcl/Native.h.)
#pragma once

#include "vcl/Native.h"

template <class TWidget, class I> class TNativeKind : public TWidget, public I {
  public:
    using TWidget::TWidget;
    void SetBounds(int left, int top, int width, int height) override {
        TWidget::SetBounds(left, top, width, height);
    }
    void SetEnabled(bool enabled) override { TWidget::SetEnabled(enabled); }
    void SetFont(const TFont& font) override { TWidget::SetFont(font); }
    void SetColor(TColor color) override { TWidget::SetColor(color); }
    void Invalidate() override { TWidget::Invalidate(); }
    void PaintNow() override { TWidget::PaintNow(); }
    TPoint ScreenOrigin() const override { return TWidget::ScreenOrigin(); }
};
