// The event loop: waiting, waking, and every event passing the forms
// first, for the keys the library takes and the input a form must drop.
#include "vcl/fltk/Clipboard.h"
#include "vcl/fltk/FormWindow.h"
#include "vcl/fltk/Keys.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace {

// The form window that keys go to: the one holding the focus, or the modal
// one FLTK sends them to.
TFormWindow* KeyboardWindow(Fl_Window* window) {
    Fl_Window* target = Fl::focus() ? Fl::focus()->window() : window;
    if (Fl::focus() && Fl::focus()->as_window()) {
        target = Fl::focus()->as_window();
    }
    if (Fl::modal()) {
        target = Fl::modal();
    }
    return dynamic_cast<TFormWindow*>(target);
}

bool IsKey(int event) {
    return event == FL_KEYBOARD || event == FL_KEYUP || event == FL_SHORTCUT;
}

// What a window that takes no input drops: whatever starts something. A
// release or a drag ends a press that was taken.
bool IsUserInput(int event) {
    switch (event) {
    case FL_PUSH:
    case FL_MOUSEWHEEL:
    case FL_CLOSE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
        return true;
    default:
        return IsKey(event);
    }
}

int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_UNFOCUS && window) {
        // The window system's focus left the window: for another program's,
        // or on its way to one of ours, which activates itself.
        int result = Fl::handle_(event, window);
        if (auto* formWindow = dynamic_cast<TFormWindow*>(window)) {
            formWindow->Events().NativeDeactivated();
        }
        return result;
    }
    if (IsUserInput(event)) {
        TFormWindow* target =
            IsKey(event) ? KeyboardWindow(window) : dynamic_cast<TFormWindow*>(window);
        if (target && !target->AcceptsInput()) {
            return 0;
        }
    }
    if (event == FL_KEYBOARD) {
        // Every key goes to its form first (Tab, Shift+Tab, Alt+F4), before
        // FLTK's own focus moves and before any widget.
        if (TFormWindow* target = KeyboardWindow(window)) {
            if (target->Events().NativeFormKey(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
        }
    }
    return Fl::handle_(event, window);
}

} // namespace

namespace Native {

void Initialize(TNativeApplicationEvents&) {
    // X has no close request for the program as a whole: each window's
    // goes to its own form.
    Fl::lock(); // lets Fl::awake() end a wait from any thread
    fl_open_display();
    JoinXLayer();
    Fl::background(212, 208, 200);
    Fl::event_dispatch(DispatchEvent);
    Fl::visible_focus(1);
}

void WaitEvents(double seconds) {
    Fl::wait(seconds);
}

void Wake() {
    Fl::awake();
}

void DispatchPending() {
    Fl::check();
}

} // namespace Native
