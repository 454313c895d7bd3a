// The window procedure every window of ours runs in front of its class's
// own, and what it shares with the other procedures of the backend.
#pragma once

#include "vcl/win32/Widget.h"
#include "vcl/win32/Win32.h"

// Puts widget's procedure in front of window's own; ForgetWindow drops the
// window from the table of widgets.
void Subclass(HWND window, TWin32Widget* widget);
void ForgetWindow(HWND window);
// Holds an exception thrown inside a window procedure, which must not
// cross DispatchMessage; RethrowPending throws it once that has returned.
void HoldPendingError();
void RethrowPending();
// What a control or a menu tells the window that owns it, whichever window
// that is (a form, a group, or the application window for a control made
// before it had a parent): WM_NOTIFY goes to the control's widget, the
// menu's item messages to the menu showing. True when result is the answer.
bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
