// A page of a page control: a pane inside the tab control, shown while it
// is the page on show.
#include "vcl/win32/Win32Widget.h"

TWin32TabSheet::TWin32TabSheet()
    : TWin32Kind(WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT) {}

TWin32TabSheet::~TWin32TabSheet() {
    if (Tabs) {
        ForgetPage(Tabs, this);
    }
}

void TWin32TabSheet::SetVisible(bool visible) {
    visible_ = visible;
    ShowWindowIf(visible_ && shown_);
}

void TWin32TabSheet::SetShown(bool shown) {
    shown_ = shown;
    ShowWindowIf(visible_ && shown_);
}

namespace Native {

TNativeTabSheet* CreateTabSheet() {
    return new TWin32TabSheet;
}

} // namespace Native
