#include "vcl/fltk/Form.h"

#include "vcl/Placement.h"
#include "vcl/fltk/Application.h"
#include "vcl/fltk/Fonts.h"

#include <FL/x.H>

TFltkForm::TFltkForm(TNativeFormEvents& events) : TFltkKind(new TFormWindow(events)) {}

void TFltkForm::Place() {
    Window()->size(Width(), Height());
    PlaceChildren();
}

TPoint TFltkForm::ScreenOrigin() const {
    // Asked of the server: what FLTK keeps lags behind a window manager's
    // reparenting and placing.
    if (Window()->shown()) {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(fl_display, fl_xid(Window()), RootWindow(fl_display, fl_screen), 0, 0,
                              &x, &y, &child);
        return {x, y};
    }
    return {Window()->x_root(), Window()->y_root()};
}

void TFltkForm::SetCaption(const std::string& caption) {
    Window()->copy_label(caption.c_str());
}

void TFltkForm::SetFrame(const TNativeFrame& frame) {
    Window()->SetFrame(frame);
}

void TFltkForm::Show(const TNativePlacement& placement) {
    TFormWindow* window = Window();
    if (placement.Place) {
        TPoint at = placement.Centre
                        ? CentredClientPosition(Native::Desktop(), {}, Width(), Height())
                        : TPoint{placement.Left, placement.Top};
        window->resize(at.X, at.Y, Width(), Height());
        // A fixed size keeps resizing and maximising out of the window
        // manager's allowed actions.
        if (window->Frame().Resizable) {
            window->size_range(1, 1);
        } else {
            window->size_range(Width(), Height(), Width(), Height());
        }
    }
    window->CentreWhenMapped(placement.Place && placement.Centre);
    window->iconlabel(ApplicationTitle().c_str());
    window->show();
    // The window is on its way to the server before any font work starts:
    // the aliases are needed only for its first paint.
    XFlush(fl_display);
    EnsureClassicFontAliases();
}

void TFltkForm::Hide() {
    Window()->hide();
}

void TFltkForm::SetModal(bool modal) {
    // A dialog that was modal keeps its transient-for hint, as FLTK gives
    // it to non-modal dialogs too.
    if (modal) {
        Window()->set_modal();
    } else {
        Window()->clear_modal_states();
        Window()->set_non_modal();
    }
}

void TFltkForm::SetAcceptsInput(bool accepts) {
    Window()->SetAcceptsInput(accepts);
}

bool TFltkForm::IsMapped() const {
    // Made and not iconified: FLTK keeps the window while it is iconified
    // and marks it not visible until it is mapped again.
    return Window()->shown() && Window()->visible();
}

namespace Native {

TNativeForm* CreateForm(TNativeFormEvents& events) {
    return new TFltkForm(events);
}

} // namespace Native
