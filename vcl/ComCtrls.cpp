// Page control and tab sheets: the page list, the page on show and the keys
// that switch pages.
#include "vcl/ComCtrls.h"

#include "vcl/Forms.h"

#include <algorithm>

TPageControl::TPageControl(TControl* owner)
    : TWinControl(owner), pageControl_(Native::CreatePageControl(*this)) {
    SetNative(pageControl_, pageControl_, pageControl_);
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

int TPageControl::IndexOf(const TTabSheet* page) const {
    auto found = std::find(pages_.begin(), pages_.end(), page);
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

TTabSheet* TPageControl::ActivePage() const {
    return activePage_;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    int index = IndexOf(page);
    if (index < 0) {
        return;
    }
    bool changed = page != activePage_;
    activePage_ = page;
    pageControl_->ShowPage(index);
    pageControl_->Invalidate();
    if (changed) {
        Accessibility::Notify(*this, TAccessibleChange::Page);
    }
}

TControl* TPageControl::SelectedChild() const {
    return activePage_;
}

TRect TPageControl::PageArea() const {
    return pageControl_->PageArea(Width(), Height());
}

TRect TPageControl::TabRect(int index) const {
    return pageControl_->TabRect(index);
}

void TPageControl::AddPage(TTabSheet* page) {
    pages_.push_back(page);
    pageControl_->AddPage(page->sheet_, page->Caption());
    if (!activePage_) {
        SetActivePage(page);
    } else {
        pageControl_->ShowPage(IndexOf(activePage_)); // the new page stays hidden
    }
}

bool TPageControl::NativeKeyDown(WORD key, TShiftState shift) {
    int count = PageCount();
    if (count == 0) {
        return false;
    }
    int index = std::max(0, IndexOf(activePage_));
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

void TPageControl::NativePageSelected(int index) {
    if (TTabSheet* page = Page(index); page && page != activePage_) {
        activePage_ = page;
        Accessibility::Notify(*this, TAccessibleChange::Page);
    }
}

TTabSheet::TTabSheet(TControl* owner) : TWinControl(owner), sheet_(Native::CreateTabSheet()) {
    SetNative(sheet_, sheet_, nullptr);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    pageControl_ = pageControl;
    SetParent(pageControl);
    SetParentColor(true);
    pageControl->AddPage(this);
    // The page area depends on the tabs' font: until the form first shows,
    // the sheet is placed only then, so start-up opens no font it need not.
    TForm* form = ParentForm();
    if (!form || form->HasBeenShown()) {
        FillPageArea();
    }
}

void TTabSheet::FormShowing() {
    FillPageArea();
    TWinControl::FormShowing();
}

void TTabSheet::FillPageArea() {
    if (pageControl_) {
        TRect area = pageControl_->PageArea();
        SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
    }
}

bool TTabSheet::IsOnShow() const {
    return !pageControl_ || pageControl_->ActivePage() == this;
}

void TTabSheet::CaptionChanged() {
    if (pageControl_) {
        if (int index = pageControl_->IndexOf(this); index >= 0) {
            pageControl_->pageControl_->SetPageCaption(index, Caption());
        }
    }
}

unsigned TTabSheet::AccessibleStates() const {
    bool onShow = pageControl_ && pageControl_->ActivePage() == this;
    return AccessibleState::Selectable | (onShow ? AccessibleState::Selected : 0u);
}

void TTabSheet::DoAccessibleAction() {
    if (pageControl_) {
        pageControl_->SetActivePage(this);
    }
}

void TTabSheet::SetAccessibleTable(TAccessibleTable table) {
    table_ = std::move(table);
}

unsigned TTabSheet::AccessibleInterfaces() const {
    return TWinControl::AccessibleInterfaces() |
           (table_.Cells.empty() ? 0u : AccessibleInterface::Table);
}

const TAccessibleTable* TTabSheet::AccessibleTable() const {
    return table_.Cells.empty() ? nullptr : &table_;
}

TRect TTabSheet::AccessibleBounds() const {
    TRect area = TWinControl::AccessibleBounds();
    int index = pageControl_ ? pageControl_->IndexOf(this) : -1;
    if (index < 0) {
        return area;
    }
    TRect tab = pageControl_->TabRect(index);
    if (!IsOnShow()) {
        return tab;
    }
    return {std::min(tab.Left, area.Left), std::min(tab.Top, area.Top),
            std::max(tab.Right, area.Right), std::max(tab.Bottom, area.Bottom)};
}
