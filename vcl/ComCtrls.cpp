// Page control and tab sheets: the page list, the page on show and the keys
// that switch pages.
#include "vcl/ComCtrls.h"

#include "vcl/Native.h"

#include <algorithm>

TPageControl::TPageControl(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::PageControl, this));
    SetTabStop(true);
}

int TPageControl::PageCount() const {
    return static_cast<int>(pages_.size());
}

TTabSheet* TPageControl::Page(int index) const {
    if (index < 0 || index >= PageCount()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(index)];
}

TTabSheet* TPageControl::ActivePage() const {
    return activePage_;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
        return;
    }
    activePage_ = page;
    Native()->ShowPage(page->Native());
    Native()->Invalidate();
}

TRect TPageControl::PageArea() const {
    return Native()->PageArea(Width(), Height());
}

TRect TPageControl::TabRect(int index) const {
    return Native()->TabRect(index);
}

void TPageControl::AddPage(TTabSheet* page) {
    pages_.push_back(page);
    if (!activePage_) {
        SetActivePage(page);
    } else {
        Native()->ShowPage(activePage_->Native()); // the new page stays hidden
    }
}

bool TPageControl::NativeKeyDown(WORD key, TShiftState shift) {
    int count = PageCount();
    if (count == 0) {
        return false;
    }
    auto at = std::find(pages_.begin(), pages_.end(), activePage_);
    int index = at == pages_.end() ? 0 : static_cast<int>(at - pages_.begin());
    if (key == VK_TAB && shift.Contains(ssCtrl)) {
        // Ctrl+Tab and Ctrl+Shift+Tab go round.
        int step = shift.Contains(ssShift) ? count - 1 : 1;
        SetActivePage(Page((index + step) % count));
        return true;
    }
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
        // Arrow keys stop at the ends.
        bool forward = key == VK_RIGHT || key == VK_DOWN;
        if (forward && index + 1 < count) {
            SetActivePage(Page(index + 1));
        } else if (!forward && index > 0) {
            SetActivePage(Page(index - 1));
        }
        return true;
    }
    return false;
}

void TPageControl::NativePageSelected(TTabSheet* page) {
    if (std::find(pages_.begin(), pages_.end(), page) != pages_.end()) {
        activePage_ = page;
    }
}

TTabSheet::TTabSheet(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::TabSheet, this));
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    pageControl_ = pageControl;
    SetParent(pageControl);
    TRect area = pageControl->PageArea();
    SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
    SetParentColor(true);
    pageControl->AddPage(this);
}
