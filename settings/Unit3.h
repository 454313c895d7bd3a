// The Options dialog: the five settings as check boxes, and the button that
// writes the personalised copy.
#pragma once

#include "vcl/Vcl.h"

class TForm3 : public TForm {
  public:
    explicit TForm3(TControl* Owner);

    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    TButton* Button1; // Create a Personalised Numora
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TCheckBox* CheckBox3;
    TCheckBox* CheckBox5;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TButton* Button2; // Done!
    TCheckBox* CheckBox4;

    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void CheckBox5Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
};

extern TForm3* Form3;

inline constexpr const char* kSavedAsText = "The new version will be saved as;  Numora2.exe";
inline constexpr const char* kCreateCaption = "Create a Personalised Numora";
