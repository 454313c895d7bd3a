// Page control with tab sheets.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Native.h"

#include <utility>

class TTabSheet;

class TPageControl : public TWinControl,
                     public TNativePageControlEvents,
                     public TAccessibleSelection {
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
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PageTabList; }
    unsigned AccessibleInterfaces() const override { return AccessibleInterface::Selection; }
    const TAccessibleSelection* AccessibleSelection() const override { return this; }
    // The page on show.
    TControl* SelectedChild() const override;

    // Backend events.
    void NativeFocusGained() override { FocusGained(); }
    bool NativeKeyDown(WORD key, TShiftState shift) override;
    void NativePageSelected(int index) override;

  private:
    friend class TTabSheet;
    void AddPage(TTabSheet* page);
    int IndexOf(const TTabSheet* page) const;
    TNativePageControl* const pageControl_;
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
};

class TTabSheet : public TWinControl {
  public:
    explicit TTabSheet(TControl* owner);
    // Makes the sheet a page of pageControl, after the pages it already has.
    void SetPageControl(TPageControl* pageControl);
    TPageControl* PageControl() const { return pageControl_; }
    bool IsOnShow() const override;
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PageTab; }
    unsigned AccessibleStates() const override;
    const char* AccessibleActionName() const override { return "switch"; }
    // The page's rows read as a table, by row and column; the labels stay
    // what the screen shows. Layout data, given once the rows are made.
    void SetAccessibleTable(TAccessibleTable table);
    unsigned AccessibleInterfaces() const override;
    const TAccessibleTable* AccessibleTable() const override;
    // Its tab, and while on show the page area too, so that what is on the
    // page lies inside it.
    TRect AccessibleBounds() const override;
    // Shows the page, as a click on its tab does.
    void DoAccessibleAction() override;
    // Fills the page control's page area, which is measured in the tabs'
    // font: first when the form shows.
    void FormShowing() override;

  protected:
    // The caption is the tab's.
    void CaptionChanged() override;

  private:
    friend class TPageControl;
    void FillPageArea();
    TNativeTabSheet* const sheet_;
    TPageControl* pageControl_ = nullptr;
    TAccessibleTable table_;
};
