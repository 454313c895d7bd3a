// Start-up loading of the settings block: five characters copied as they
// stand, the font face applied, the letter case loaded but not applied.
#include "tests/ui/GuiHarness.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "settings/ConfigBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TSettingCharacter {
    char Character;
    const char* Name;
};

const TSettingCharacter kCharacters[] = {
    {'0', "Zero"}, {'1', "One"}, {'.', "Dot"}, {'x', "LetterX"}, {'\0', "ZeroByte"},
};

// Test listings show the case's name, not the struct's bytes.
void PrintTo(const TSettingCharacter& character, std::ostream* out) {
    *out << character.Name;
}

class LoadSettings : public testing::TestWithParam<TSettingCharacter> {};

} // namespace

// The same character in every slot: each slot is copied unchanged, and only
// "1" turns a setting on.
TEST_P(LoadSettings, CopiesEveryCharacterUnchangedAndAppliesOnlyTheFont) {
    const char c = GetParam().Character;
    const char settings[6] = {c, c, c, c, c, 0};
    SetShippedSettings(settings);
    TGuiHarness gui;
    std::string loaded = gui.Gui([] {
        return std::string(ConverterState.WorkingSettings, sizeof ConverterState.WorkingSettings);
    });
    EXPECT_EQ(loaded, std::string(5, c));

    const char* face = c == '1' ? "Courier New" : "MS Sans Serif";
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Font().Name(); }), face);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Font().Name(); }), face);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Font().Name(); }), face);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Font().Height(); }), 11) << "only the name changes";
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->CharCase(); }), ecNormal)
        << "the letter case waits for the Options dialog";
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "Decimal") << "placeholders stay";
    // Start with Hex acts only for "1": the focus starts in the Hex box, its
    // text selected, else in the first box of the tab order.
    TEdit* focused = gui.Gui([] {
        for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
            if (box->Focused()) {
                return box;
            }
        }
        return static_cast<TEdit*>(nullptr);
    });
    EXPECT_EQ(focused, c == '1' ? Form1->Edit2 : Form1->Edit1);
    if (c == '1') {
        EXPECT_EQ(gui.Gui([] { return Form1->Edit2->SelLength(); }), 3) << "\"Hex\" selected";
    }

    // Pairs and nibbles on only for "1"; the binary text tells both apart.
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), c == '1' ? "00 00 00 00" : "00000000");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Text(); }),
              c == '1' ? "0000 0000 0000 0000 0000 0000 0000 0000"
                       : "00000000 00000000 00000000 00000000");
    // Start with Hex does not make the Hex box the active one.
    EXPECT_EQ(gui.Gui([] { return ConverterState.ActiveBox; }), 1);
}

INSTANTIATE_TEST_SUITE_P(SettingCharacters, LoadSettings, testing::ValuesIn(kCharacters),
                         [](const testing::TestParamInfo<TSettingCharacter>& character) {
                             return std::string(character.param.Name);
                         });

TEST(LoadSettingsFiller, FillerAndEndMarkerChangeNothing) {
    for (int offset = 16; offset < 40; ++offset) {
        ConfigBlock[offset] = '1';
    }
    TGuiHarness gui;
    std::string loaded = gui.Gui([] {
        return std::string(ConverterState.WorkingSettings, sizeof ConverterState.WorkingSettings);
    });
    EXPECT_EQ(loaded, "0110.");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Font().Name(); }), "Courier New");
}
