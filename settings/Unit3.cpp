#include "settings/Unit3.h"

#include "app/ConverterState.h"
#include "app/DialogFrame.h"
#include "app/Fonts.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "settings/PersonalisedCopy.h"

TForm3* Form3 = nullptr;

namespace {

struct TCheckBoxLayout {
    TCheckBox* TForm3::*Box;
    int Top, Width, TabOrder;
    const char* Caption;
};

// Top to bottom 1..5; the upper-case box comes last in tab order, after "Done!".
const TCheckBoxLayout kCheckBoxes[] = {
    {&TForm3::CheckBox1, 25, 181, 0, "Startup with Hex edit box selected"},
    {&TForm3::CheckBox2, 45, 201, 1, "Use Monospaced Font in edit boxes"},
    {&TForm3::CheckBox3, 65, 126, 2, "Display Hex as Pairs"},
    {&TForm3::CheckBox4, 85, 161, 5, "Display Hex in Upper Case"},
    {&TForm3::CheckBox5, 105, 146, 3, "Display Binary in Nibbles"},
};

struct TLabelLayout {
    TLabel* TForm3::*Label;
    int Top;
    const char* Caption;
};

const TLabelLayout kLabels[] = {
    {&TForm3::Label2, 25, "Numora is designed to be a self-contained single file program."},
    {&TForm3::Label3, 50, "To make the Settings above become permanent, click the"},
    {&TForm3::Label4, 65, "button below and a new version of Numora will be created"},
    {&TForm3::Label5, 80, "with the default settings you have selected."},
    {&TForm3::Label6, 105, kSavedAsText},
};

char SettingOf(const TCheckBox* box) {
    return box->Checked() ? '1' : '0';
}

TGroupBox* MakeGroupBox(TForm3* form, int top, int height, int tabOrder, const char* caption) {
    TGroupBox* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetBounds(5, top, 316, height);
    group->SetTabOrder(tabOrder);
    group->Font().Assign(form->Font());
    group->SetCaption(caption);
    return group;
}

TButton* MakeButton(TForm3* form, TGroupBox* group, int left, int top, int width, int tabOrder,
                    const char* caption) {
    TButton* button = new TButton(form);
    button->SetParent(group);
    button->SetBounds(left, top, width, 21);
    button->SetTabOrder(tabOrder);
    button->Font().Assign(form->Font());
    button->SetCaption(caption);
    return button;
}

} // namespace

TForm3::TForm3(TControl* Owner) : TForm(Owner) {
    SetCaption(" Numora 1.0  -  Options");
    SetClientSize(326, 319);
    SetDialogFrame(this);
    SetPosition(poDesktopCenter);

    GroupBox1 = MakeGroupBox(this, 8, 133, 0, " Config Settings ");
    GroupBox2 = MakeGroupBox(this, 155, 156, 1, " Make Settings Permanent ");
    Button1 = MakeButton(this, GroupBox2, 10, 125, 181, 0, kCreateCaption);
    for (const TCheckBoxLayout& layout : kCheckBoxes) {
        TCheckBox* box = new TCheckBox(this);
        this->*layout.Box = box;
        box->SetParent(GroupBox1);
        box->SetBounds(20, layout.Top, layout.Width, 17);
        box->SetTabOrder(layout.TabOrder);
        box->Font().Assign(Font());
        box->SetCaption(layout.Caption);
    }
    for (const TLabelLayout& layout : kLabels) {
        TLabel* label = new TLabel(this);
        this->*layout.Label = label;
        label->SetParent(GroupBox2);
        label->SetBounds(10, layout.Top, 0, 0);
        label->Font().Assign(Font());
        label->SetCaption(layout.Caption);
    }
    Button2 = MakeButton(this, GroupBox1, 215, 100, 91, 4, "Done!");

    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    CheckBox3->OnClick = [this](TObject* s) { CheckBox3Click(s); };
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    CheckBox5->OnClick = [this](TObject* s) { CheckBox5Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TForm3::FormActivate(TObject*) {
    // In slot order. A box whose state changes runs its handler; a setting
    // that is not "1" leaves its box unchecked and its character untouched.
    TCheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    for (int slot = 0; slot < 5; ++slot) {
        boxes[slot]->SetChecked(SettingOn(ConverterState.WorkingSettings[slot]));
    }
}

void TForm3::FormClose(TObject*, TCloseAction&) {
    Label6->SetCaption(kSavedAsText);
    Button1->SetCaption(kCreateCaption);
}

void TForm3::CheckBox1Click(TObject*) {
    ConverterState.WorkingSettings[StartWithHex] = SettingOf(CheckBox1);
}

void TForm3::CheckBox2Click(TObject*) {
    ConverterState.WorkingSettings[MonospacedFont] = SettingOf(CheckBox2);
    Form1->SetBoxFontName(CheckBox2->Checked() ? kMonospacedFontName : kDialogFontName);
}

void TForm3::CheckBox3Click(TObject*) {
    ConverterState.WorkingSettings[HexPairs] = SettingOf(CheckBox3);
}

void TForm3::CheckBox4Click(TObject*) {
    ConverterState.WorkingSettings[HexUpperCase] = SettingOf(CheckBox4);
    Form1->Edit2->SetCharCase(CheckBox4->Checked() ? ecUpperCase : ecLowerCase);
    Form1->Edit2->Repaint();
}

void TForm3::CheckBox5Click(TObject*) {
    ConverterState.WorkingSettings[BinaryNibbles] = SettingOf(CheckBox5);
}

void TForm3::Button2Click(TObject*) {
    Close();
    Form2->Close();
}

void TForm3::Button1Click(TObject*) {
    CreatePersonalisedCopy();
    if (ConverterState.CopyFailed == 1) {
        Label6->SetCaption("Cannot create file if Numora2.exe is running!");
        Button1->SetCaption("Sorry! did NOT create file.");
    } else {
        Label6->SetCaption(kSavedAsText);
        Button1->SetCaption("Numora2.exe was created!");
    }
    Refresh();
}
