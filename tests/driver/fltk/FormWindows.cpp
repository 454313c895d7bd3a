#include "tests/driver/fltk/FormWindows.h"

#include "vcl/Forms.h"
#include "vcl/fltk/Form.h"

#include <FL/x.H>

Window XWindowOfForm(const TForm* form) {
    auto* native = form ? dynamic_cast<TFltkForm*>(form->NativeForm()) : nullptr;
    if (!native || !native->Window()->shown()) {
        return 0;
    }
    return fl_xid(native->Window());
}
