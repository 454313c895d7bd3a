// The main window with real input: placeholders, the active box, Enter and
// Convert, tab order, limits, start-up settings, errors in handlers.
#include "tests/ui/GuiHarness.h"
#include "tests/ui/MainBoxes.h"

#include "app/ConverterState.h"
#include "app/EntryPoint.h"
#include "app/Unit1.h"

#include <gtest/gtest.h>

namespace {

int ActiveBox(TGuiHarness& gui) {
    return gui.Gui([] { return static_cast<int>(ConverterState.ActiveBox); });
}

TControl* FocusedControl(TGuiHarness& gui) {
    return gui.Gui([]() -> TControl* {
        for (TControl* c :
             {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
              static_cast<TControl*>(Form1->Edit3), static_cast<TControl*>(Form1->Button1),
              static_cast<TControl*>(Form1->Button2)}) {
            if (c->Focused()) {
                return c;
            }
        }
        return nullptr;
    });
}

const TBoxes kZero{"0", "00 00 00 00", "00000000 00000000 00000000 00000000"};

} // namespace

TEST(MainWindow, StartsWithPlaceholdersAndTheDecimalBoxSelected) {
    TGuiHarness gui;
    EXPECT_EQ(ReadBoxes(gui), (TBoxes{"Decimal", "Hex", "Binary"}));
    EXPECT_EQ(gui.Gui([] { return Form1->Caption(); }), " Numora 1.0      www.numora.example");
    EXPECT_EQ(gui.Gui([] { return Application->Title; }), "Numora 1.0");
    EXPECT_EQ(gui.TaskbarName(Form1), "Numora 1.0") << "the taskbar shows the title, not the caption";
    TPoint at = gui.Gui([] { return Form1->ScreenPosition(); });
    TPoint designed = gui.ClientAt(Form1, 369, 238);
    EXPECT_EQ(at.X, designed.X);
    EXPECT_EQ(at.Y, designed.Y);
    EXPECT_EQ(gui.Gui([] { return Form1->ClientWidth() * 1000 + Form1->ClientHeight(); }),
              376 * 1000 + 56);
    EXPECT_EQ(FocusedControl(gui), Form1->Edit1);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->SelLength(); }), 7);
    EXPECT_EQ(ActiveBox(gui), 1);

    gui.FocusForm(Form1);
    gui.Type("7");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "7");
    EXPECT_EQ(ActiveBox(gui), 1);
    gui.Screenshot(ScreenshotPath("main-window"));
}

TEST(MainWindow, ConvertBeforeAnythingElseShowsZero) {
    TGuiHarness gui;
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(ReadBoxes(gui), kZero);
}

TEST(MainWindow, EnterInTheHexBoxStillShowingHexReadsItsE) {
    TGuiHarness gui;
    gui.FocusForm(Form1);
    gui.Key("Tab"); // into the Hex box, all selected; Tab leaves the active box
    EXPECT_EQ(FocusedControl(gui), Form1->Edit2);
    EXPECT_EQ(ActiveBox(gui), 1);
    gui.Key("Return");
    EXPECT_EQ(ReadBoxes(gui), (TBoxes{"14", "00 00 00 0e", "00000000 00000000 00000000 00001110"}));
    EXPECT_EQ(ActiveBox(gui), 2);
    EXPECT_EQ(FocusedControl(gui), Form1->Edit2) << "Enter never moves the focus";
}

TEST(MainWindow, ClickEmptiesABoxOnlyWhileItShowsExactlyItsPlaceholder) {
    TGuiHarness gui;
    struct TCase {
        const char* Before;
        const char* After;
    };
    const TCase cases[] = {
        {"decimal", "decimal"},   {"Decimal ", "Decimal "}, {" Decimal", " Decimal"},
        {"Decimals", "Decimals"}, {"Decimal", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Before);
        gui.Gui([&] { Form1->Edit1->SetText(c.Before); });
        gui.ClickControl(Form1->Edit1);
        EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), c.After);
        EXPECT_EQ(ActiveBox(gui), 1);
    }
    gui.ClickControl(Form1->Edit3);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Text(); }), "");
    EXPECT_EQ(ActiveBox(gui), 3);
    gui.ClickControl(Form1->Edit2);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "");
    EXPECT_EQ(ActiveBox(gui), 2);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->SelLength(); }), 0) << "a click places the caret";
}

TEST(MainWindow, TabMovesTheFocusButConvertParsesTheBoxLastTypedIn) {
    TGuiHarness gui;
    gui.FocusForm(Form1);
    gui.Type("12");
    gui.Key("Tab");
    EXPECT_EQ(FocusedControl(gui), Form1->Edit2);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->SelLength(); }), 3) << "Tab selects all";
    gui.Key("Tab");
    EXPECT_EQ(FocusedControl(gui), Form1->Edit3);
    gui.Key("Tab");
    EXPECT_EQ(FocusedControl(gui), Form1->Button1);
    gui.Key("Tab");
    EXPECT_EQ(FocusedControl(gui), Form1->Button2);
    gui.Key("Tab");
    EXPECT_EQ(FocusedControl(gui), Form1->Edit1);
    gui.Key("Tab", "shift");
    EXPECT_EQ(FocusedControl(gui), Form1->Button2);
    gui.Key("Tab", "shift");
    EXPECT_EQ(FocusedControl(gui), Form1->Button1);
    EXPECT_EQ(ActiveBox(gui), 1);
    gui.Key("space"); // Convert, by the keyboard
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "00 00 00 0c");
    gui.Key("Return"); // Enter presses the focused button too
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "12");
}

TEST(MainWindow, ConvertParsesTheBoxLastClickedIn) {
    TGuiHarness gui;
    gui.ClickControl(Form1->Edit3);
    gui.Type("101");
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "5");
    gui.ClickControl(Form1->Edit2);
    gui.Key("ctrl+a" == std::string() ? "a" : "a", "ctrl");
    gui.Type("ff");
    // Clicking the Decimal box, which shows a converted value, only makes it active.
    gui.ClickControl(Form1->Edit1);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "5");
    EXPECT_EQ(ActiveBox(gui), 1);
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(ReadBoxes(gui), (TBoxes{"5", "00 00 00 05", "00000000 00000000 00000000 00000101"}));
}

TEST(MainWindow, EscapeClosesNothingAndOtherKeysMakeTheBoxActive) {
    TGuiHarness gui;
    gui.ClickControl(Form1->Edit3);
    gui.Key("Escape");
    EXPECT_TRUE(gui.Gui([] { return Form1->Visible(); }));
    EXPECT_EQ(ActiveBox(gui), 3);
    gui.Key("Tab", "shift");
    gui.Key("Tab", "shift"); // back to the Decimal box
    EXPECT_EQ(FocusedControl(gui), Form1->Edit1);
    EXPECT_EQ(ActiveBox(gui), 3);
    gui.Key("Left");
    EXPECT_EQ(ActiveBox(gui), 1);
}

TEST(MainWindow, LengthLimitsHoldForTypingAndPastingButNotForTheBinaryBox) {
    TGuiHarness gui;
    gui.FocusForm(Form1);
    gui.Type("123456789012345");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "1234567890");
    gui.Key("Tab");
    gui.Type("0123456789abcdef0123");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "0123456789abcde");
    gui.Key("Tab", "shift");
    gui.Paste("99999999999999999999");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "9999999999");
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "4294967295");

    std::string longBinary(1000, '1');
    gui.ClickControl(Form1->Edit3);
    gui.Key("a", "ctrl");
    gui.Paste(longBinary);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Text(); }), longBinary);
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return ConverterState.CurrentValue; }), 4294967295u);
    // The program's own writes are not limited: the pairs form is 11 long.
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "ff ff ff ff");
}

TEST(MainWindow, NonAsciiPasteIsSkippedByTheParser) {
    TGuiHarness gui;
    gui.ClickControl(Form1->Edit2);
    gui.Paste("é1f");
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return ConverterState.CurrentValue; }), 0x1fu);
    gui.ClickControl(Form1->Edit1);
    gui.Key("a", "ctrl");
    gui.Paste("١٢٣");
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return ConverterState.CurrentValue; }), 0u);
}

TEST(MainWindow, StartWithHexPutsTheFocusInTheHexBoxButLeavesTheDecimalBoxActive) {
    SetShippedSettings("1110.");
    TGuiHarness gui;
    EXPECT_EQ(FocusedControl(gui), Form1->Edit2);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->SelLength(); }), 3);
    EXPECT_EQ(ActiveBox(gui), 1);
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(ReadBoxes(gui), kZero) << "Convert parses the Decimal box";
}

TEST(MainWindow, StartWithHexTypingGoesStraightIntoTheHexBox) {
    SetShippedSettings("1110.");
    TGuiHarness gui;
    gui.FocusForm(Form1);
    gui.Type("ff");
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "255");
    EXPECT_EQ(ActiveBox(gui), 2);
}

TEST(MainWindow, ErrorInAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    TGuiHarness gui;
    gui.Gui([] { Form1->Button2->OnClick = [](TObject*) { throw Exception("Disk on fire"); }; });
    gui.ClickControl(Form1->Button2);
    std::optional<TErrorBoxView> box = gui.WaitForErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Caption, "Numora 1.0");
    EXPECT_EQ(box->Text, "Disk on fire.");
    gui.Screenshot(ScreenshotPath("error-box"));
    ASSERT_FALSE(box->OkCaption.empty()) << "no OK button";
    EXPECT_EQ(box->OkCaption, "OK");
    gui.Click(box->OkCentre.X, box->OkCentre.Y);
    ASSERT_TRUE(gui.WaitUntilNoErrorBox());
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(ReadBoxes(gui), kZero);
}

namespace {
void ThrowException() {
    throw Exception("Start failed");
}
void ThrowSomethingElse() {
    throw 42;
}
} // namespace

struct TStartUpFailure {
    void (*CreateForms)();
    const char* Shown;
};

void PrintTo(const TStartUpFailure& failure, std::ostream* out) {
    *out << "shows \"" << failure.Shown << "\"";
}

class EntryPoint : public testing::TestWithParam<TStartUpFailure> {};

TEST_P(EntryPoint, ErrorEscapingStartUpIsShownAndTheProgramEnds) {
    TGuiHarness gui(GetParam().CreateForms);
    std::optional<TErrorBoxView> box = gui.WaitForErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Caption, "Numora 1.0");
    EXPECT_EQ(box->Text, GetParam().Shown);
    gui.FocusErrorBox();
    gui.Key("Return"); // OK has the focus
    ASSERT_TRUE(gui.WaitForExit());
    EXPECT_EQ(gui.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EntryPoint,
                         testing::Values(TStartUpFailure{ThrowException, "Start failed."},
                                         TStartUpFailure{ThrowSomethingElse, ""}),
                         [](const testing::TestParamInfo<TStartUpFailure>& param) {
                             return param.index == 0 ? std::string("Exception")
                                                     : std::string("OtherThrownObject");
                         });

TEST(MainWindow, ClosingTheWindowEndsTheProgram) {
    TGuiHarness gui;
    gui.SendCloseRequest(Form1);
    ASSERT_TRUE(gui.WaitForExit());
    EXPECT_EQ(gui.ExitCode(), 0);
}
