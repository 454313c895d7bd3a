#include "app/Unit1.h"

#include "app/BoxSteps.h"
#include "app/ConverterState.h"
#include "app/Fonts.h"
#include "app/MakerAddress.h"
#include "reference/Unit2.h"
#include "settings/LoadSettings.h"

TForm1* Form1 = nullptr;

namespace {

struct TBoxLayout {
    TEdit* TForm1::*Box;
    int Left, Top, Width, Height, TabOrder;
    const char* Placeholder;
    int MaxLength; // 0: no limit
    // What a screen reader calls the box, whatever it holds.
    const char* AccessibleName;
};

constexpr TBoxLayout kBoxes[] = {
    {&TForm1::Edit1, 5, 5, 121, 22, 0, "Decimal", 10, "Decimal"},
    {&TForm1::Edit2, 135, 5, 121, 22, 1, "Hex", 15, "Hex"},
    {&TForm1::Edit3, 5, 30, 366, 22, 2, "Binary", 0, "Binary"},
};

struct TButtonLayout {
    TButton* TForm1::*Button;
    int Left, Top, Width, Height, TabOrder;
    const char* Caption;
};

constexpr TButtonLayout kButtons[] = {
    {&TForm1::Button1, 265, 5, 81, 21, 3, "Convert"},
    {&TForm1::Button2, 350, 5, 20, 21, 4, "?"},
};

// A click empties a box only while it still shows its placeholder.
void ClearPlaceholder(TEdit* box, const char* placeholder) {
    if (box->Text() == placeholder) {
        box->SetText("");
    }
}

} // namespace

TForm1::TForm1(TControl* Owner) : TForm(Owner) {
    SetCaption(std::string(" Numora 1.0      ") + kMakerAddress);
    SetBounds(369, 238, 376, 56);
    SetClientSize(376, 56);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetColor(clBtnFace);
    Font().SetName(kDialogFontName);
    Font().SetHeight(11);

    for (const TBoxLayout& layout : kBoxes) {
        TEdit* box = new TEdit(this);
        this->*layout.Box = box;
        box->SetParent(this);
        box->SetBounds(layout.Left, layout.Top, layout.Width, layout.Height);
        box->SetTabOrder(layout.TabOrder);
        box->Font().SetName(kMonospacedFontName);
        box->Font().SetHeight(11);
        box->SetText(layout.Placeholder);
        box->SetMaxLength(layout.MaxLength);
        box->SetAccessibleName(layout.AccessibleName);
    }
    Edit2->SetCharCase(ecNormal);
    for (const TButtonLayout& layout : kButtons) {
        TButton* button = new TButton(this);
        this->*layout.Button = button;
        button->SetParent(this);
        button->SetBounds(layout.Left, layout.Top, layout.Width, layout.Height);
        button->SetTabOrder(layout.TabOrder);
        button->Font().Assign(Font());
        button->SetCaption(layout.Caption);
    }
    Button2->SetAccessibleDescription("Opens About, and from there Options and the key tables");

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    Edit1->OnClick = [this](TObject* s) { Edit1Click(s); };
    Edit2->OnClick = [this](TObject* s) { Edit2Click(s); };
    Edit3->OnClick = [this](TObject* s) { Edit3Click(s); };
    Edit1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit1KeyDown(s, k, sh); };
    Edit2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit2KeyDown(s, k, sh); };
    Edit3->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit3KeyDown(s, k, sh); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm1::FormCreate(TObject*) {
    LoadSettings();
}

void TForm1::FormActivate(TObject*) {
    if (ConverterState.FirstActivation == 1 &&
        ConverterState.WorkingSettings[StartWithHex] == '1') {
        Edit2->SelectAll();
        Edit2->SetFocus();
    }
    ConverterState.FirstActivation = 0;
}

void TForm1::Edit1Click(TObject*) {
    ClearPlaceholder(Edit1, "Decimal");
    ConverterState.ActiveBox = 1;
}

void TForm1::Edit2Click(TObject*) {
    ClearPlaceholder(Edit2, "Hex");
    ConverterState.ActiveBox = 2;
}

void TForm1::Edit3Click(TObject*) {
    ClearPlaceholder(Edit3, "Binary");
    ConverterState.ActiveBox = 3;
}

void TForm1::Edit1KeyDown(TObject*, WORD& Key, TShiftState) {
    ConverterState.ActiveBox = 1;
    if (Key == VK_RETURN) {
        ParseDecimal();
        DisplayValue();
    }
}

void TForm1::Edit2KeyDown(TObject*, WORD& Key, TShiftState) {
    ConverterState.ActiveBox = 2;
    if (Key == VK_RETURN) {
        ParseHex();
        DisplayValue();
    }
}

void TForm1::Edit3KeyDown(TObject*, WORD& Key, TShiftState) {
    ConverterState.ActiveBox = 3;
    if (Key == VK_RETURN) {
        ParseBinary();
        DisplayValue();
    }
}

void TForm1::Button1Click(TObject*) {
    switch (ConverterState.ActiveBox) {
    case 1:
        ParseDecimal();
        break;
    case 2:
        ParseHex();
        break;
    case 3:
        ParseBinary();
        break;
    default:
        break;
    }
    DisplayValue();
}

void TForm1::Button2Click(TObject*) {
    Form2->ShowModal();
}

void TForm1::SetBoxFontName(const std::string& name) {
    Edit1->Font().SetName(name);
    Edit2->Font().SetName(name);
    Edit3->Font().SetName(name);
}
