// Page control with tab sheets.
#pragma once

#include "vcl/Controls.h"

class TTabSheet;

class TPageControl : public TWinControl {
  public:
    explicit TPageControl(TControl* owner);
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int PageCount() const;
    TTabSheet* Page(int index) const;
    // The client area that pages fill, relative to the control.
    TRect PageArea() const;
    // Screen rectangle of page index's tab, for pointing at it.
    TRect TabRect(int index) const;

    // Backend events. A key pressed while the tabs have the focus: true when
    // the page control took it.
    bool NativeKeyDown(WORD key, TShiftState shift);
    // The user picked a page by its tab; the backend shows it already.
    void NativePageSelected(TTabSheet* page);

  private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

class TTabSheet : public TWinControl {
  public:
    explicit TTabSheet(TControl* owner);
    // Makes the sheet a page of pageControl, after the pages it already has.
    void SetPageControl(TPageControl* pageControl);
    TPageControl* PageControl() const { return pageControl_; }

  private:
    TPageControl* pageControl_ = nullptr;
};
