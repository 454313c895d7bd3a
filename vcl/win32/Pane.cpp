// Panes: windows of our own class that fill themselves in their colour and
// draw over it.
#include "vcl/win32/Pane.h"

#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/Widget.h"

TWin32Pane::TWin32Pane(DWORD style, DWORD exStyle)
    : TWin32Widget(kPaneClass, WS_CHILD | style, exStyle, nullptr) {
    FillsBackground = true;
}

LRESULT TWin32Pane::Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_PAINT) {
        handled = true;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(Handle, &paint);
        Paint(dc);
        EndPaint(Handle, &paint);
        return 0;
    }
    return TWin32Widget::Message(message, wParam, lParam, handled);
}
