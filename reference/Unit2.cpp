#include "reference/Unit2.h"

#include "app/BoxSteps.h"
#include "app/DialogFrame.h"
#include "app/MakerAddress.h"
#include "app/ProgramIcon.h"
#include "app/Unit1.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"

TForm2* Form2 = nullptr;

namespace {

constexpr TColor kPanelColour = 7646607; // a muted green, #8FAD74

struct TLabelLayout {
    TLabel* TForm2::*Label;
    int Left, Top;
    const char* Caption;
    int FontHeight;
    unsigned FontStyle;
};

const TLabelLayout kLabels[] = {
    {&TForm2::Label2, 99, 10, "Numora 1.0", 16, fsBold},
    {&TForm2::Label3, 80, 75, "\xC2\xA9 2004 Numora Software", 11, 0},
    {&TForm2::Label4, 86, 90, kMakerAddress, 11, fsBold},
    {&TForm2::Label5, 100, 35, "Decimal-Hex-Binary Converter", 11, fsBold},
    {&TForm2::Label6, 100, 50, "Version 1.0   April 2004", 11, 0},
    {&TForm2::Label7, 50, 110, "Freeware!", 11, fsBold},
    {&TForm2::Label8, 130, 110, "", 11, 0},
    {&TForm2::Label9, 130, 125, "", 11, 0},
    {&TForm2::Label10, 130, 140, "", 11, 0},
};

struct TButtonLayout {
    TButton* TForm2::*Button;
    int Left, TabOrder;
    const char* Caption;
};

const TButtonLayout kButtons[] = {
    {&TForm2::Button2, 5, 0, "Options"},
    {&TForm2::Button1, 240, 2, "Done!"},
    {&TForm2::Button3, 120, 3, "Keys"},
};

} // namespace

TForm2::TForm2(TControl* Owner) : TForm(Owner) {
    SetCaption(" Numora 1.0  -  About");
    SetClientSize(321, 199);
    SetDialogFrame(this);
    SetPosition(poDesktopCenter);

    for (const TButtonLayout& layout : kButtons) {
        TButton* button = new TButton(this);
        this->*layout.Button = button;
        button->SetParent(this);
        button->SetBounds(layout.Left, 175, 75, 21);
        button->SetTabOrder(layout.TabOrder);
        button->Font().Assign(Font());
        button->SetCaption(layout.Caption);
    }

    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetBounds(5, 5, 311, 164);
    Panel1->SetColor(kPanelColour);
    Panel1->SetBevels(bvLowered, bvRaised, 1);
    Panel1->SetTabOrder(1);

    Image1 = new TImage(this);
    Image1->SetParent(Panel1);
    Image1->SetBounds(30, 20, 32, 32);
    Image1->SetPicture(ProgramIcon());

    for (const TLabelLayout& layout : kLabels) {
        TLabel* label = new TLabel(this);
        this->*layout.Label = label;
        label->SetParent(Panel1);
        label->SetBounds(layout.Left, layout.Top, 0, 0);
        label->Font().Assign(Font());
        label->Font().SetHeight(layout.FontHeight);
        label->Font().SetStyle(layout.FontStyle);
        label->SetCaption(layout.Caption);
    }

    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TForm2::Button2Click(TObject*) {
    if (Form3) {
        Form3->ShowModal();
    }
}

void TForm2::Button1Click(TObject*) {
    Close();
    Form1->Refresh();
}

void TForm2::FormClose(TObject*, TCloseAction&) {
    DisplayValue();
}

void TForm2::Button3Click(TObject*) {
    Form4->ShowModal();
}
