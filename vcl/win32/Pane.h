// Panes: windows of our own class that paint themselves.
#pragma once

#include "vcl/win32/Widget.h"

// A window that paints itself: the panel, the image, the bevel and the tab
// sheet. It fills its background in its colour and draws over it.
class TWin32Pane : public TWin32Widget {
  public:
    TWin32Pane(DWORD style, DWORD exStyle);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  protected:
    virtual void Paint(HDC dc) { (void)dc; }
};
