// The About dialog with real input: opening, every way of closing, focus,
// placement, and the Keys dialog's closing taking it along.
#include "tests/ui/GuiHarness.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const kZero[] = {"0", "00 00 00 00", "00000000 00000000 00000000 00000000"};

void ExpectBoxesShowZero(TGuiHarness& gui) {
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), kZero[0]);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), kZero[1]);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Text(); }), kZero[2]);
}

void OpenAbout(TGuiHarness& gui) {
    gui.ClickControl(Form1->Button2);
    ASSERT_TRUE(gui.WaitUntil([] { return Form2->Visible(); }));
    gui.FocusForm(Form2);
}

bool Showing(TGuiHarness& gui, TForm* form) {
    return gui.Gui([form] { return form->Visible(); });
}

} // namespace

TEST(AboutDialog, OpensCentredWithItsTextsAndTheFocusOnOptions) {
    TGuiHarness gui;
    OpenAbout(gui);
    EXPECT_EQ(gui.Gui([] { return Form2->Caption(); }), " Numora 1.0  -  About");
    EXPECT_EQ(gui.Gui([] { return Form2->ClientWidth() * 1000 + Form2->ClientHeight(); }),
              321 * 1000 + 199);
    TPoint at = gui.Gui([] { return Form2->ScreenPosition(); });
    TPoint centred = gui.CentredClient(Form2, 321, 199);
    EXPECT_EQ(at.X, centred.X);
    EXPECT_EQ(at.Y, centred.Y);
    EXPECT_TRUE(gui.Gui([] { return Form2->Button2->Focused(); }));
    EXPECT_EQ(gui.Gui([] { return Form2->Label2->Caption(); }), "Numora 1.0");
    EXPECT_EQ(gui.Gui([] { return Form2->Label5->Caption(); }), "Decimal-Hex-Binary Converter");
    EXPECT_EQ(gui.Gui([] { return Form2->Label6->Caption(); }), "Version 1.0   April 2004");
    EXPECT_EQ(gui.Gui([] { return Form2->Label4->Caption(); }), "www.numora.example");
    EXPECT_EQ(gui.Gui([] { return Form2->Panel1->Color(); }), 7646607);
    EXPECT_EQ(gui.Gui([] { return Form2->Label7->EffectiveColor(); }), 7646607)
        << "labels take the panel's colour";
    EXPECT_EQ(gui.Gui([] { return Form2->Image1->Picture().Width; }), 32);
    gui.Screenshot(ScreenshotPath("about-dialog"));
    // The main window takes no input meanwhile.
    gui.ClickControl(Form1->Button1);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "Decimal");
}

enum TCloseWay { kDoneButton, kCloseBox, kAltF4 };

void PrintTo(TCloseWay way, std::ostream* out) {
    const char* const names[] = {"Done!", "close box", "Alt+F4"};
    *out << names[way];
}

class AboutDialogClosing : public testing::TestWithParam<TCloseWay> {};

TEST_P(AboutDialogClosing, RewritesTheBoxesAndThrowsTypedTextAway) {
    TGuiHarness gui;
    gui.FocusForm(Form1);
    gui.Type("123"); // typed, never converted
    OpenAbout(gui);
    switch (GetParam()) {
    case kDoneButton:
        gui.ClickControl(Form2->Button1);
        break;
    case kCloseBox:
        gui.SendCloseRequest(Form2);
        break;
    case kAltF4:
        gui.Key("F4", "alt");
        break;
    }
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    ExpectBoxesShowZero(gui);
    EXPECT_TRUE(gui.Gui([] { return Form1->Active(); }));
}

std::string CloseWayName(const testing::TestParamInfo<TCloseWay>& way) {
    switch (way.param) {
    case kDoneButton:
        return "DoneButton";
    case kCloseBox:
        return "CloseBox";
    case kAltF4:
        return "AltF4";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, AboutDialogClosing,
                         testing::Values(kDoneButton, kCloseBox, kAltF4), CloseWayName);

std::vector<std::string> paintedDecimalTexts;

TEST(AboutDialog, DoneRepaintsTheMainWindowBeforeTheBoxesAreRewritten) {
    TGuiHarness gui;
    OpenAbout(gui);
    gui.Gui([] {
        Form1->OnPaint = [](TObject*) { paintedDecimalTexts.push_back(Form1->Edit1->Text()); };
        Form2->Button1->OnClick = [](TObject* sender) {
            Form2->Button1Click(sender);
            // Only the handler's own repaint counts here.
            Form1->OnPaint = nullptr;
        };
    });
    gui.ClickControl(Form2->Button1);
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    EXPECT_EQ(gui.Gui([] { return paintedDecimalTexts; }), std::vector<std::string>{"Decimal"})
        << "the main window painted once, before DisplayValue ran";
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "0");
}

TEST(AboutDialog, EscapeDoesNothingAndEnterPressesTheFocusedButton) {
    TGuiHarness gui;
    OpenAbout(gui);
    gui.Key("Escape");
    EXPECT_TRUE(Showing(gui, Form2));
    gui.Key("Return"); // "Options" has the focus
    ASSERT_TRUE(gui.WaitUntil([] { return Form3->Visible(); }));
    gui.SendCloseRequest(Form3); // the Options dialog's close box
    ASSERT_TRUE(gui.WaitUntil([] { return !Form3->Visible(); }));
    EXPECT_TRUE(Showing(gui, Form2)) << "only the Options dialog closes";
    gui.FocusForm(Form2);
    gui.Key("Tab"); // "Options" -> "Done!" (tab order, not left to right)
    EXPECT_TRUE(gui.Gui([] { return Form2->Button1->Focused(); }));
    gui.Key("space");
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    ExpectBoxesShowZero(gui);
    // Reopened, the focus is where it was when the dialog closed.
    OpenAbout(gui);
    EXPECT_TRUE(gui.Gui([] { return Form2->Button1->Focused(); }));
}

TEST(AboutDialog, AMovedDialogReopensWhereItWasLeft) {
    TGuiHarness gui;
    OpenAbout(gui);
    gui.MoveWindow(Form2, 40, 60);
    gui.ClickControl(Form2->Button1);
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    OpenAbout(gui);
    TPoint at = gui.Gui([] { return Form2->ScreenPosition(); });
    TPoint moved = gui.ClientAt(Form2, 40, 60);
    EXPECT_EQ(at.X, moved.X);
    EXPECT_EQ(at.Y, moved.Y);
}

TEST(AboutDialog, ClosingTheKeysDialogClosesTheAboutDialogToo) {
    TGuiHarness gui;
    OpenAbout(gui);
    gui.ClickControl(Form2->Button3);
    ASSERT_TRUE(gui.WaitUntil([] { return Form4->Visible(); }));
    gui.FocusForm(Form4);
    gui.Key("Escape");
    EXPECT_TRUE(Showing(gui, Form4)) << "Esc closes nothing";
    gui.SendCloseRequest(Form4);
    ASSERT_TRUE(gui.WaitUntil([] { return !Form4->Visible() && !Form2->Visible(); }));
    ExpectBoxesShowZero(gui);
    EXPECT_TRUE(gui.Gui([] { return Form1->Active(); }));
}
