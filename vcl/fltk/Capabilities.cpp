// What the FLTK backend offers of the optional part of the interface.
#include "vcl/Native.h"
#include "vcl/fltk/Application.h"

namespace Native {

const TNativeCapabilities& Capabilities() {
    static const TNativeCapabilities offered{
        // FLTK's input has no menu of its own: the library's shows.
        .EditContextMenu = false,
        // Nothing on X tells an assistive technology of the caret but us.
        .CaretEvents = true,
        // The transient-for and modal hints.
        .ModalWindows = true,
        // The X adapter reads the name from the library's control.
        .EditNames = false,
        // X has no message box of its own: the library's form shows.
        .ShowErrorBox = nullptr,
        .StartAccessibility = &StartAccessibility,
        // The adapter reads the description and the order of the children
        // from the library's controls; FLTK's order of children only
        // decides drawing.
        .SetAccessibleDescription = nullptr,
        .StackChildren = nullptr,
    };
    return offered;
}

} // namespace Native
