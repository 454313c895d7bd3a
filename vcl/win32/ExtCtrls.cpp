// Panel, image and bevel: panes that paint themselves from their control.
#include "vcl/ExtCtrls.h"
#include "vcl/win32/Win32Widget.h"

namespace {

class TWin32Pane : public TWin32Widget {
  public:
    TWin32Pane(TControl* control, DWORD style)
        : TWin32Widget(control, kPaneClass, WS_CHILD | WS_VISIBLE | style) {}

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        switch (message) {
        case WM_ERASEBKGND:
            handled = true;
            FillRect(reinterpret_cast<HDC>(wParam), ClientArea(), BrushOf(Background()));
            return 1;
        case WM_PAINT: {
            handled = true;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle, &paint);
            Paint(dc);
            EndPaint(Handle, &paint);
            return 0;
        }
        default:
            break;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }

  protected:
    virtual void Paint(HDC dc) = 0;
    // Images and bevels are drawn over their parent's colour, like a
    // toolkit's transparent box.
    virtual TColor Background() const { return Color; }
    TColor ParentColour() const {
        return Control->Parent() ? Control->Parent()->EffectiveColor() : Color;
    }
    const RECT* ClientArea() {
        GetClientRect(Handle, &area_);
        return &area_;
    }

  private:
    RECT area_{};
};

void Line(HDC dc, int x1, int y1, int x2, int y2, TColor color) {
    HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(color));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// One pixel of bevel: the lit edges top and left for a raised cut.
void BevelEdge(HDC dc, int x, int y, int w, int h, TBevelCut cut) {
    if (cut == bvNone || w <= 0 || h <= 0) {
        return;
    }
    TColor topLeft = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottomRight = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Line(dc, x, y, x + w, y, topLeft);
    Line(dc, x, y, x, y + h, topLeft);
    Line(dc, x, y + h - 1, x + w, y + h - 1, bottomRight);
    Line(dc, x + w - 1, y, x + w - 1, y + h, bottomRight);
}

class TWin32Panel : public TWin32Pane {
  public:
    explicit TWin32Panel(TPanel* panel)
        : TWin32Pane(panel, WS_CLIPCHILDREN | WS_CLIPSIBLINGS), panel_(panel) {}

  protected:
    void Paint(HDC dc) override {
        const RECT* area = ClientArea();
        const int w = area->right;
        const int h = area->bottom;
        const int width = panel_->BevelWidth();
        for (int i = 0; i < width; ++i) {
            BevelEdge(dc, i, i, w - 2 * i, h - 2 * i, panel_->BevelOuter());
        }
        const int inset = panel_->BevelOuter() == bvNone ? 0 : width;
        for (int i = 0; i < width; ++i) {
            BevelEdge(dc, inset + i, inset + i, w - 2 * (inset + i), h - 2 * (inset + i),
                      panel_->BevelInner());
        }
    }

  private:
    TPanel* panel_;
};

class TWin32Image : public TWin32Pane {
  public:
    explicit TWin32Image(TControl* image) : TWin32Pane(image, 0) {}
    void SetPicture(const TPicture& picture) override {
        picture_ = picture;
        if (Handle) {
            InvalidateRect(Handle, nullptr, TRUE);
        }
    }

  protected:
    TColor Background() const override { return ParentColour(); }
    void Paint(HDC dc) override {
        if (picture_.Width <= 0 || picture_.Height <= 0) {
            return;
        }
        // Alpha blended over the background here, once, rather than by
        // AlphaBlend on every paint.
        const COLORREF back = ToColorRef(Background());
        const unsigned backR = GetRValue(back), backG = GetGValue(back), backB = GetBValue(back);
        std::vector<std::uint32_t> pixels(picture_.Pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t argb = picture_.Pixels[i];
            const unsigned a = argb >> 24;
            auto mix = [a](unsigned fore, unsigned backValue) {
                return (fore * a + backValue * (255 - a)) / 255;
            };
            const unsigned r = mix((argb >> 16) & 0xFF, backR);
            const unsigned g = mix((argb >> 8) & 0xFF, backG);
            const unsigned b = mix(argb & 0xFF, backB);
            pixels[i] = (r << 16) | (g << 8) | b;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture_.Width;
        info.bmiHeader.biHeight = -picture_.Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture_.Width),
                          static_cast<DWORD>(picture_.Height), 0, 0, 0,
                          static_cast<UINT>(picture_.Height), pixels.data(), &info, DIB_RGB_COLORS);
    }

  private:
    TPicture picture_;
};

class TWin32Bevel : public TWin32Pane {
  public:
    explicit TWin32Bevel(TBevel* bevel) : TWin32Pane(bevel, 0), bevel_(bevel) {}

  protected:
    TColor Background() const override { return ParentColour(); }
    void Paint(HDC dc) override {
        const RECT* area = ClientArea();
        const int w = area->right;
        const int h = area->bottom;
        const TBevelCut style = bevel_->Style();
        if (w != 2 && h != 2) {
            BevelEdge(dc, 0, 0, w, h, style);
            return;
        }
        // A two-pixel bevel is an etched line.
        const TColor first = style == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor second = style == bvLowered ? clBtnHighlight : clBtnShadow;
        if (w == 2) {
            Line(dc, 0, 0, 0, h, first);
            Line(dc, 1, 0, 1, h, second);
        } else {
            Line(dc, 0, 0, w, 0, first);
            Line(dc, 0, 1, w, 1, second);
        }
    }

  private:
    TBevel* bevel_;
};

} // namespace

TWin32Widget* CreateWin32Panel(TControl* control) {
    return new TWin32Panel(static_cast<TPanel*>(control));
}

TWin32Widget* CreateWin32Image(TControl* control) {
    return new TWin32Image(control);
}

TWin32Widget* CreateWin32Bevel(TControl* control) {
    return new TWin32Bevel(static_cast<TBevel*>(control));
}
