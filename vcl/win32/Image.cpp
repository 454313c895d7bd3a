// The image: a pane with a picture at its top-left corner.
#include "vcl/ExtCtrls.h"
#include "vcl/win32/Colors.h"
#include "vcl/win32/Pane.h"
#include "vcl/win32/Widget.h"

namespace {

class TWin32Image : public TWin32Kind<TWin32Pane, TNativeImage> {
  public:
    TWin32Image() : TWin32Kind(WS_VISIBLE, 0) {}

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void SetPicture(const TPicture& picture) override {
        picture_ = picture;
        if (Handle) {
            InvalidateRect(Handle, nullptr, TRUE);
        }
    }

  protected:
    void Paint(HDC dc) override {
        if (picture_.Width <= 0 || picture_.Height <= 0) {
            return;
        }
        // Alpha blended over the control's colour here, once, rather than
        // by AlphaBlend on every paint.
        const COLORREF back = ToColorRef(Color);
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

} // namespace

namespace Native {

TNativeImage* CreateImage() {
    return new TWin32Image;
}

} // namespace Native
