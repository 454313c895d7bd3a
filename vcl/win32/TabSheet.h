// The page of a page control, and what the two tell each other.
#pragma once

#include "vcl/win32/Pane.h"

class TWin32PageControl;

// A page of a page control: shows only while it is its control's page on
// show and visible itself.
class TWin32TabSheet : public TWin32Kind<TWin32Pane, TNativeTabSheet> {
  public:
    TWin32TabSheet();
    ~TWin32TabSheet() override;
    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override;
    void SetShown(bool shown);
    // The page control the sheet is a page of, told when it is added.
    TWin32PageControl* Tabs = nullptr;

  private:
    void Show();
    bool visible_ = true;
    bool shown_ = false;
};
// Takes sheet out of the pages of tabs, as the sheet goes.
void ForgetPage(TWin32PageControl* tabs, TWin32TabSheet* sheet);
