// The label on the system's STATIC class.
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

namespace {

class TWin32Label : public TWin32Kind<TWin32Widget, TNativeLabel> {
  public:
    // SS_NOPREFIX: an ampersand shows as it is; no word wrap: the lines
    // break where the library says.
    TWin32Label()
        : TWin32Kind(L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                       nullptr) {}

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }

    void SetLines(const std::vector<std::string>& lines) override {
        // The static control starts a new line at each line feed.
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += (i ? "\n" : "") + lines[i];
        }
        SetCaptionText(Widen(text));
    }
};

} // namespace

namespace Native {

TNativeLabel* CreateLabel() {
    return new TWin32Label;
}

} // namespace Native
