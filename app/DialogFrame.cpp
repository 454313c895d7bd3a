#include "app/DialogFrame.h"

#include "app/Fonts.h"

void SetDialogFrame(TForm* form) {
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(biSystemMenu);
    form->SetColor(clBtnFace);
    form->Font().SetName(kDialogFontName);
    form->Font().SetHeight(11);
}
