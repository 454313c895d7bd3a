// Drawing the library's lines (bevels, panel edges).
#pragma once

#include "vcl/Native.h"
#include "vcl/fltk/Widget.h"

#include <vector>

// Draws lines counted from x, y: the control's top-left corner in its window.
void DrawLines(const std::vector<TNativeLine>& lines, int x, int y);

// The kind whose widget W draws its Lines: the panel and the bevel.
template <class I, class W> class TFltkLinedKind : public TFltkKind<I> {
  public:
    TFltkLinedKind() : TFltkKind<I>(new W) {}
    void SetParent(TNativeControl* parent) override { this->MoveInto(parent); }
    void SetVisible(bool visible) override { this->ShowWidget(visible); }
    void SetLines(const std::vector<TNativeLine>& lines) override {
        static_cast<W*>(this->Widget)->Lines = lines;
        this->Widget->redraw();
    }
};
