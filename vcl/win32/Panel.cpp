// The panel: a pane with its bevels' lines drawn over its colour.
#include "vcl/win32/Win32Widget.h"

namespace {

class TWin32Panel : public TWin32Kind<TWin32Pane, TNativePanel> {
  public:
    TWin32Panel() : TWin32Kind(WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0) {}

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

TNativePanel* CreatePanel() {
    return new TWin32Panel;
}

} // namespace Native
