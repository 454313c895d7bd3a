// The main window's three boxes as the UI tests read them.
#pragma once

#include "app/Unit1.h"
#include "tests/ui/GuiHarness.h"

#include <ostream>
#include <string>

struct TBoxes {
    std::string Decimal, Hex, Binary;
    bool operator==(const TBoxes&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TBoxes& b) {
    return out << '"' << b.Decimal << "\" \"" << b.Hex << "\" \"" << b.Binary << '"';
}

// What the boxes hold, read on the GUI thread.
inline TBoxes ReadBoxes(TGuiHarness& gui) {
    return gui.Gui([] {
        return TBoxes{Form1->Edit1->Text(), Form1->Edit2->Text(), Form1->Edit3->Text()};
    });
}
