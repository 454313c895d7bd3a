// What the Win32 backend offers of the optional part of the interface.
#include "vcl/Native.h"
#include "vcl/win32/ErrorBox.h"
#include "vcl/win32/Widget.h"

namespace Native {

const TNativeCapabilities& Capabilities() {
    static const TNativeCapabilities offered{
        // The EDIT class answers the right button, the context-menu key and
        // Shift+F10 with its own menu.
        .EditContextMenu = true,
        // The EDIT control raises its own caret events.
        .CaretEvents = false,
        // Windows keeps no modal state of its own for a window: a dialog is
        // modal by its owners taking no input.
        .ModalWindows = false,
        // A hidden label before the box in z-order names it.
        .EditNames = true,
        .ShowErrorBox = &ShowErrorBox,
        // The standard controls answer Active Accessibility (and UI
        // Automation through the system's proxies) by themselves from their
        // first message on: there is nothing to start.
        .StartAccessibility = nullptr,
        // A description through the window's accessible object; the
        // z-order, which screen readers walk.
        .SetAccessibleDescription = &SetAccessibleDescription,
        .StackChildren = &StackChildren,
    };
    return offered;
}

} // namespace Native
