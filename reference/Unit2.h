// The About dialog: name, version, maker, icon, and the way to the Options
// and Keys dialogs.
#pragma once

#include "vcl/Vcl.h"

class TForm2 : public TForm {
  public:
    explicit TForm2(TControl* Owner);

    TButton* Button2; // Options
    TPanel* Panel1;
    TImage* Image1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TButton* Button1; // Done!
    TButton* Button3; // Keys

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button3Click(TObject* Sender);
};

extern TForm2* Form2;
