#include "tests/driver/fltk/ErrorBoxView.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

std::optional<TErrorBoxView> LibraryErrorBoxView() {
    TForm* box = Application ? Application->ExceptionBox() : nullptr;
    if (!box) {
        return std::nullopt;
    }
    TErrorBoxView view;
    view.Caption = box->Caption();
    view.Text = "no label";
    bool labelled = false;
    for (TControl* c : box->Controls()) {
        if (!labelled && dynamic_cast<TLabel*>(c)) {
            view.Text = c->Caption();
            labelled = true;
        } else if (dynamic_cast<TButton*>(c) && view.OkCaption.empty()) {
            view.OkCaption = c->Caption();
            TPoint origin = c->ClientOrigin();
            view.OkCentre = {origin.X + c->Width() / 2, origin.Y + c->Height() / 2};
        }
    }
    return view;
}
