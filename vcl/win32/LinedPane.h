// A pane whose picture is its lines over its colour: the panel and the
// bevel, which differ only in their window styles.
#pragma once

#include "vcl/win32/Lines.h"
#include "vcl/win32/Pane.h"
#include "vcl/win32/Widget.h"

#include <vector>

template <class I> class TWin32LinedPane : public TWin32Kind<TWin32Pane, I> {
  public:
    using TWin32Kind<TWin32Pane, I>::TWin32Kind;

    void SetParent(TNativeControl* parent) override { this->MoveToParent(parent); }
    void SetVisible(bool visible) override { this->ShowWindowIf(visible); }
    void SetLines(const std::vector<TNativeLine>& lines) override { lines_ = lines; }

  protected:
    void Paint(HDC dc) override { DrawLines(dc, lines_); }

  private:
    std::vector<TNativeLine> lines_;
};
