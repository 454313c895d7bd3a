// The bevel: a pane with its lines drawn over its colour.
#include "vcl/win32/Win32Widget.h"

namespace {

class TWin32Bevel : public TWin32Kind<TWin32Pane, TNativeBevel> {
  public:
    TWin32Bevel() : TWin32Kind(WS_VISIBLE, 0) {}

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void SetLines(const std::vector<TNativeLine>& lines) override { lines_ = lines; }

  protected:
    void Paint(HDC dc) override { DrawLines(dc, lines_); }

  private:
    std::vector<TNativeLine> lines_;
};

} // namespace

namespace Native {

TNativeBevel* CreateBevel() {
    return new TWin32Bevel;
}

} // namespace Native
