#include "app/BoxSteps.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "convert/TextToValue.h"
#include "convert/ValueText.h"

#include <cstdint>

namespace {

template <std::size_t N>
void ParseBox(TEdit* box, char (&buffer)[N], std::uint32_t (*textToValue)(std::string_view)) {
    ConverterState.CurrentValue = 0;
    // The Binary box has no length limit: the copy is cut to the buffer, which
    // changes no value since only the first characters are examined.
    CopyTextIntoBuffer(box->Text(), buffer, N);
    ConverterState.CurrentValue = textToValue(buffer);
}

} // namespace

void DisplayValue() {
    TConverterState& state = ConverterState;
    MakeValueTexts(state.CurrentValue, state.WorkingSettings[HexPairs],
                   state.WorkingSettings[BinaryNibbles], state.DecimalText, state.HexText,
                   state.BinaryText);
    Form1->Edit1->SetText(state.DecimalText);
    Form1->Edit2->SetText(state.HexText);
    Form1->Edit3->SetText(state.BinaryText);
    Form1->Edit1->Repaint();
    Form1->Edit2->Repaint();
    Form1->Edit3->Repaint();
}

void ParseDecimal() {
    ParseBox(Form1->Edit1, ConverterState.DecimalText, DecimalTextToValue);
}

void ParseHex() {
    ParseBox(Form1->Edit2, ConverterState.HexText, HexTextToValue);
}

void ParseBinary() {
    ParseBox(Form1->Edit3, ConverterState.BinaryText, BinaryTextToValue);
}
