// The group box on the system's BUTTON class.
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

namespace {

class TWin32GroupBox : public TWin32Kind<TWin32Widget, TNativeGroupBox> {
  public:
    // WS_EX_CONTROLPARENT: the check boxes inside take part in focus moves.
    TWin32GroupBox()
        : TWin32Kind(L"BUTTON", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT, nullptr) {
        // A group box paints only its frame and caption; its inside is its
        // parent's colour, and no window under it paints that.
        FillsBackground = true;
    }

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void SetCaption(const std::string& caption) override { SetCaptionText(Widen(caption)); }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // Clicks on the frame reach nobody, as with any group box;
        // answering HTCLIENT keeps them from the window underneath.
        if (message == WM_NCHITTEST) {
            handled = true;
            return HTCLIENT;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }
};

} // namespace

namespace Native {

TNativeGroupBox* CreateGroupBox() {
    return new TWin32GroupBox;
}

} // namespace Native
