// A page of a page control: a pane inside the tab control, shown while it
// is the page on show.
#include "vcl/win32/TabSheet.h"

#include "vcl/win32/Widget.h"

TWin32TabSheet::TWin32TabSheet()
    : TWin32Kind(WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT) {
    HidesChildren = true;
}

TWin32TabSheet::~TWin32TabSheet() {
    if (Tabs) {
        ForgetPage(Tabs, this);
    }
}

void TWin32TabSheet::SetVisible(bool visible) {
    visible_ = visible;
    Show();
}

void TWin32TabSheet::SetShown(bool shown) {
    shown_ = shown;
    Show();
}

void TWin32TabSheet::Show() {
    // The windows on the page change while the page is hidden, so that
    // they are painted once, when it shows.
    const bool show = visible_ && shown_;
    if (show == Visible) {
        return;
    }
    if (!show) {
        ShowWindowIf(false);
    }
    HidesChildren = !show;
    ShowChildrenIf();
    if (show) {
        ShowWindowIf(true);
    }
}

namespace Native {

TNativeTabSheet* CreateTabSheet() {
    return new TWin32TabSheet;
}

} // namespace Native
