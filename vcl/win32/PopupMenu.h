// A popup menu at a screen position, in a font.
#pragma once

#include "vcl/Native.h"
#include "vcl/win32/Win32.h"

#include <vector>

// Shows a popup menu owned by owner at screen x, y and waits: the item
// picked, or -1.
int ShowPopupMenu(HWND owner, const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y);
// WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR for the menu showing, sent to
// its owner: true when result is the answer.
bool MenuItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
