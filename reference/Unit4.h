// The Keys dialog: five pages of keyboard-code tables.
#pragma once

#include "vcl/Vcl.h"

#include <vector>

class TForm4 : public TForm {
  public:
    explicit TForm4(TControl* Owner);

    TPageControl* PageControl1;
    TTabSheet* TabSheet1; // Ascii Key Codes
    TTabSheet* TabSheet2; // Extended Codes
    TTabSheet* TabSheet3; // Scan Codes
    TTabSheet* TabSheet4; // Win 1
    TTabSheet* TabSheet5; // Win 2
    // One label a row and one bevel a separator line, built from the tables,
    // page by page in tab order.
    std::vector<TLabel*> RowLabels[5];
    std::vector<TBevel*> SeparatorBevels[5];

    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
};

extern TForm4* Form4;
