// The main converter window: three boxes, Convert and "?".
#pragma once

#include "vcl/Vcl.h"

class TForm1 : public TForm {
  public:
    explicit TForm1(TControl* Owner);

    TEdit* Edit1;     // Decimal box
    TEdit* Edit2;     // Hex box
    TEdit* Edit3;     // Binary box
    TButton* Button1; // Convert
    TButton* Button2; // "?"

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Edit1Click(TObject* Sender);
    void Edit2Click(TObject* Sender);
    void Edit3Click(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Edit2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Edit3KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    // The face of all three boxes' font; size and style stay as laid out.
    void SetBoxFontName(const std::string& name);
};

extern TForm1* Form1;
