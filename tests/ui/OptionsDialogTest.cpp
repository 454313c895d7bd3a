// The Options dialog with real input: what the first opening shows, the check
// boxes and what each acts on, the two ways out, the copy button's outcome
// texts, tab order.
#include "tests/ui/GuiHarness.h"
#include "tests/ui/MainBoxes.h"
#include "tests/ui/ScratchDirectory.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "settings/Unit3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Settings(TGuiHarness& gui) {
    return gui.Gui([] { return std::string(ConverterState.WorkingSettings, 5); });
}

struct TBoxLook {
    std::string Font1, Font2, Font3;
    TEditCharCase HexCase;
    bool operator==(const TBoxLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBoxLook& l) {
    return out << l.Font1 << " / " << l.Font2 << " / " << l.Font3 << ", case " << l.HexCase;
}

TBoxLook ReadLook(TGuiHarness& gui) {
    return gui.Gui([] {
        return TBoxLook{Form1->Edit1->Font().Name(), Form1->Edit2->Font().Name(),
                        Form1->Edit3->Font().Name(), Form1->Edit2->CharCase()};
    });
}

bool Checked(TGuiHarness& gui, TCheckBox* TForm3::*box) {
    return gui.Gui([box] { return (Form3->*box)->Checked(); });
}

bool Shown(TGuiHarness& gui, TForm* form) {
    return gui.Gui([form] { return form->Showing(); });
}

// Waits until a dialog opened by a click is on screen, so the next input
// reaches it.
bool WaitShown(TGuiHarness& gui, TForm* form) {
    bool shown = gui.WaitUntil([form] { return form->Showing(); });
    gui.Settle();
    return shown;
}

bool WaitHidden(TGuiHarness& gui, TForm* form) {
    return gui.WaitUntil([form] { return !form->Visible(); });
}

// "?" in the main window, then "Options" in the About dialog.
bool OpenOptions(TGuiHarness& gui) {
    gui.ClickControl(Form1->Button2);
    if (!WaitShown(gui, Form2)) {
        return false;
    }
    gui.ClickControl(Form2->Button2);
    return WaitShown(gui, Form3);
}

// Clicks the box only when it is not in the wanted state yet.
void SetBox(TGuiHarness& gui, TCheckBox* TForm3::*box, bool checked) {
    if (Checked(gui, box) != checked) {
        gui.ClickControl(Form3->*box);
    }
    ASSERT_EQ(Checked(gui, box), checked);
}

// Hex goes in by the keyboard, as a user enters it.
void ConvertHex(TGuiHarness& gui, const std::string& hex) {
    gui.ClickControl(Form1->Edit2);
    gui.Key("a", "ctrl");
    gui.Type(hex);
    gui.Key("Return");
}

void ConvertDecimal(TGuiHarness& gui, const std::string& decimal) {
    gui.ClickControl(Form1->Edit1);
    gui.Key("a", "ctrl");
    gui.Type(decimal);
    gui.Key("Return");
}

struct TLabelAndButton {
    std::string Label6, Button1;
    bool operator==(const TLabelAndButton&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TLabelAndButton& t) {
    return out << '"' << t.Label6 << "\" \"" << t.Button1 << '"';
}

TLabelAndButton ReadOutcome(TGuiHarness& gui) {
    return gui.Gui([] {
        return TLabelAndButton{Form3->Label6->Caption(), Form3->Button1->Caption()};
    });
}

const TLabelAndButton kLayoutTexts{"The new version will be saved as;  Numora2.exe",
                                   "Create a Personalised Numora"};

std::vector<char> ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(OptionsDialog, FirstOpeningShowsTheShippedSettingsAndChangesNothingInTheMainWindow) {
    TGuiHarness gui;
    ASSERT_EQ(Settings(gui), "0110.");
    const TBoxes boxesBefore = ReadBoxes(gui);
    const TBoxLook lookBefore = ReadLook(gui);
    EXPECT_EQ(lookBefore, (TBoxLook{"Courier New", "Courier New", "Courier New", ecNormal}));

    ASSERT_TRUE(OpenOptions(gui));
    EXPECT_EQ(gui.Gui([] { return Form3->Caption(); }), " Numora 1.0  -  Options");
    EXPECT_EQ(gui.Gui([] { return Form3->ClientWidth(); }), 326);
    EXPECT_EQ(gui.Gui([] { return Form3->ClientHeight(); }), 319);
    TPoint at = gui.Gui([] { return Form3->ScreenPosition(); });
    TPoint centred = gui.CentredClient(Form3, 326, 319);
    EXPECT_EQ(at.X, centred.X);
    EXPECT_EQ(at.Y, centred.Y);

    struct TCase {
        TCheckBox* TForm3::*Box;
        const char* Caption;
        bool Checked;
    };
    const TCase cases[] = {
        {&TForm3::CheckBox1, "Startup with Hex edit box selected", false},
        {&TForm3::CheckBox2, "Use Monospaced Font in edit boxes", true},
        {&TForm3::CheckBox3, "Display Hex as Pairs", true},
        {&TForm3::CheckBox4, "Display Hex in Upper Case", false},
        {&TForm3::CheckBox5, "Display Binary in Nibbles", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(gui.Gui([&] { return (Form3->*c.Box)->Caption(); }), c.Caption);
        EXPECT_EQ(Checked(gui, c.Box), c.Checked);
    }
    EXPECT_EQ(ReadOutcome(gui), kLayoutTexts);

    EXPECT_EQ(ReadBoxes(gui), boxesBefore);
    EXPECT_EQ(ReadLook(gui), lookBefore);
    EXPECT_EQ(Settings(gui), "0110.") << "a setting that is not 1 is left as it is";
    gui.Screenshot(ScreenshotPath("options-dialog"));
}

TEST(OptionsDialog, CheckingThenUncheckingNibblesTurnsTheDotIntoZero) {
    TGuiHarness gui;
    ASSERT_TRUE(OpenOptions(gui));
    ASSERT_EQ(Settings(gui)[BinaryNibbles], '.');
    gui.ClickControl(Form3->CheckBox5);
    EXPECT_TRUE(Checked(gui, &TForm3::CheckBox5));
    EXPECT_EQ(Settings(gui)[BinaryNibbles], '1');
    gui.ClickControl(Form3->CheckBox5);
    EXPECT_FALSE(Checked(gui, &TForm3::CheckBox5));
    EXPECT_EQ(Settings(gui), "01100");
}

TEST(OptionsDialog, FontAndCaseActAtOnceWhileTheDialogIsOpen) {
    TGuiHarness gui;
    ConvertHex(gui, "deadbeef");
    const TBoxes shown{"3735928559", "de ad be ef", "11011110 10101101 10111110 11101111"};
    ASSERT_EQ(ReadBoxes(gui), shown);
    ASSERT_TRUE(OpenOptions(gui));

    gui.ClickControl(Form3->CheckBox2);
    EXPECT_EQ(ReadLook(gui),
              (TBoxLook{"MS Sans Serif", "MS Sans Serif", "MS Sans Serif", ecNormal}));
    EXPECT_EQ(Settings(gui)[MonospacedFont], '0');
    gui.ClickControl(Form3->CheckBox2);
    EXPECT_EQ(ReadLook(gui).Font2, "Courier New");
    EXPECT_EQ(Settings(gui)[MonospacedFont], '1');

    gui.ClickControl(Form3->CheckBox4);
    EXPECT_EQ(ReadLook(gui).HexCase, ecUpperCase);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "DE AD BE EF");
    EXPECT_EQ(gui.Gui([] { return std::string(ConverterState.HexText); }), "de ad be ef")
        << "only the box shows the case";
    EXPECT_EQ(Settings(gui)[HexUpperCase], '1');
    gui.ClickControl(Form3->CheckBox4);
    EXPECT_EQ(ReadLook(gui).HexCase, ecLowerCase) << "not back to the start-up mode";
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "de ad be ef");
    EXPECT_EQ(Settings(gui)[HexUpperCase], '0');

    gui.ClickControl(Form3->CheckBox1);
    EXPECT_EQ(ReadBoxes(gui), shown);
    EXPECT_EQ(Settings(gui), "1110.");

    gui.ClickControl(Form3->Button2); // Done!
    ASSERT_TRUE(WaitHidden(gui, Form2));
    EXPECT_FALSE(Shown(gui, Form3));
    EXPECT_EQ(ReadBoxes(gui), shown);
    // Lower-case mode holds for typing too.
    gui.ClickControl(Form1->Edit2);
    gui.Key("a", "ctrl");
    gui.Type("AB");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "ab");
}

TEST(OptionsDialog, GroupingShowsOnlyWhenTheAboutDialogCloses) {
    TGuiHarness gui;
    ConvertDecimal(gui, "255");
    struct TRound {
        bool Pairs, Nibbles;
        TBoxes After;
    };
    const TRound rounds[] = {
        {false, true, {"255", "000000ff", "0000 0000 0000 0000 0000 0000 1111 1111"}},
        {true, false, {"255", "00 00 00 ff", "00000000 00000000 00000000 11111111"}},
    };
    for (const TRound& r : rounds) {
        SCOPED_TRACE(r.After.Hex);
        const TBoxes before = ReadBoxes(gui);
        ASSERT_TRUE(OpenOptions(gui));
        SetBox(gui, &TForm3::CheckBox3, r.Pairs);
        SetBox(gui, &TForm3::CheckBox5, r.Nibbles);
        EXPECT_EQ(ReadBoxes(gui), before);

        // The close box returns to the About dialog, which still shows.
        gui.SendCloseRequest(Form3);
        ASSERT_TRUE(WaitHidden(gui, Form3));
        gui.Settle();
        EXPECT_TRUE(Shown(gui, Form2));
        EXPECT_EQ(ReadBoxes(gui), before);

        // The boxes keep their states; "Done!" closes both dialogs.
        gui.ClickControl(Form2->Button2);
        ASSERT_TRUE(WaitShown(gui, Form3));
        EXPECT_EQ(Checked(gui, &TForm3::CheckBox3), r.Pairs);
        EXPECT_EQ(Checked(gui, &TForm3::CheckBox5), r.Nibbles);
        EXPECT_EQ(ReadBoxes(gui), before);
        gui.ClickControl(Form3->Button2);
        ASSERT_TRUE(WaitHidden(gui, Form2));
        EXPECT_FALSE(Shown(gui, Form3));
        EXPECT_EQ(ReadBoxes(gui), r.After);
    }
}

TEST(OptionsDialog, ShippedUpperCaseActsOnlyFromTheFirstOpening) {
    SetShippedSettings("0111.");
    TGuiHarness gui;
    ConvertHex(gui, "beef");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "00 00 be ef");
    EXPECT_EQ(ReadLook(gui).HexCase, ecNormal);

    ASSERT_TRUE(OpenOptions(gui));
    EXPECT_TRUE(Checked(gui, &TForm3::CheckBox4));
    EXPECT_EQ(ReadLook(gui).HexCase, ecUpperCase);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "00 00 BE EF");
    EXPECT_EQ(Settings(gui), "0111.");
    gui.ClickControl(Form3->Button2);
    ASSERT_TRUE(WaitHidden(gui, Form2));

    ConvertDecimal(gui, "43981");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "00 00 AB CD");
    EXPECT_EQ(gui.Gui([] { return std::string(ConverterState.HexText); }), "00 00 ab cd");
}

TEST(OptionsDialog, CopyOutcomeTextsLastUntilTheDialogCloses) {
    TScratchDirectory scratch("numora-opt"); // no Numora.exe here
    TGuiHarness gui;
    ASSERT_TRUE(OpenOptions(gui));
    const TLabelAndButton failed{"Cannot create file if Numora2.exe is running!",
                                 "Sorry! did NOT create file."};

    gui.ClickControl(Form3->Button1);
    EXPECT_EQ(ReadOutcome(gui), failed);
    EXPECT_EQ(gui.Gui([] { return static_cast<int>(ConverterState.CopyFailed); }), 1);
    EXPECT_FALSE(std::filesystem::exists("Numora2.exe"));

    gui.SendCloseRequest(Form3);
    ASSERT_TRUE(WaitHidden(gui, Form3));
    gui.ClickControl(Form2->Button2);
    ASSERT_TRUE(WaitShown(gui, Form3));
    EXPECT_EQ(ReadOutcome(gui), kLayoutTexts);

    gui.ClickControl(Form3->Button1);
    ASSERT_EQ(ReadOutcome(gui), failed);

    // A program image with its settings block past the scan start.
    constexpr std::size_t kAt = 0x50000 + 10;
    std::vector<char> image(0x50000 + 100, '\0');
    const std::string block =
        std::string("CONFIGstart") + "xxxxx" + std::string(15, ' ') + "CONFIGend";
    ASSERT_EQ(block.size(), 40u);
    std::copy(block.begin(), block.end(), image.begin() + kAt);
    {
        std::ofstream out("Numora.exe", std::ios::binary);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    gui.ClickControl(Form3->CheckBox1); // a setting the user changed goes in too
    ASSERT_EQ(Settings(gui), "1110.");

    gui.ClickControl(Form3->Button1);
    EXPECT_EQ(ReadOutcome(gui), (TLabelAndButton{kLayoutTexts.Label6, "Numora2.exe was created!"}));
    EXPECT_EQ(gui.Gui([] { return static_cast<int>(ConverterState.CopyFailed); }), 0);
    std::vector<char> expected = image;
    const std::string settings = "1110.";
    std::copy(settings.begin(), settings.end(), expected.begin() + kAt + 11);
    EXPECT_TRUE(ReadFile("Numora2.exe") == expected) << "only the five settings differ";

    gui.ClickControl(Form3->Button2);
    ASSERT_TRUE(WaitHidden(gui, Form2));
    ASSERT_TRUE(OpenOptions(gui));
    EXPECT_EQ(ReadOutcome(gui), kLayoutTexts);
}

TEST(OptionsDialog, TabFromDoneGoesToUpperCaseAndSpaceTogglesTheFocusedBox) {
    TGuiHarness gui;
    ASSERT_TRUE(OpenOptions(gui));
    gui.FocusForm(Form3);
    auto focused = [&gui] {
        return gui.Gui([]() -> TControl* {
            for (TControl* c : Form3->TabList()) {
                if (c->Focused()) {
                    return c;
                }
            }
            return nullptr;
        });
    };
    ASSERT_EQ(focused(), Form3->CheckBox1) << "the first stop has the focus on opening";
    const std::vector<TControl*> forward = {Form3->CheckBox2, Form3->CheckBox3, Form3->CheckBox5,
                                            Form3->Button2,   Form3->CheckBox4, Form3->Button1,
                                            Form3->CheckBox1};
    for (TControl* next : forward) {
        gui.Key("Tab");
        EXPECT_EQ(focused(), next) << gui.Gui([next] { return next->Caption(); });
    }
    gui.Key("Tab", "shift");
    EXPECT_EQ(focused(), Form3->Button1);
    gui.Key("Tab", "shift");
    EXPECT_EQ(focused(), Form3->CheckBox4);
    gui.Key("Tab", "shift");
    ASSERT_EQ(focused(), Form3->Button2);
    gui.Key("Tab");
    ASSERT_EQ(focused(), Form3->CheckBox4);

    gui.Key("space");
    EXPECT_TRUE(Checked(gui, &TForm3::CheckBox4));
    EXPECT_EQ(Settings(gui)[HexUpperCase], '1');
    EXPECT_EQ(ReadLook(gui).HexCase, ecUpperCase);
    gui.Key("space");
    EXPECT_FALSE(Checked(gui, &TForm3::CheckBox4));
    EXPECT_EQ(Settings(gui)[HexUpperCase], '0');
    EXPECT_EQ(ReadLook(gui).HexCase, ecLowerCase);
    EXPECT_TRUE(Shown(gui, Form3)) << "Space toggles; it closes nothing";
}
