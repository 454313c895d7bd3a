// Scaling to the screen's pixels per inch (NUMORA_SCREEN_DPI, 96 when not
// set): forms laid out at 96 grow by the classic rule when they are created,
// the Keys dialog keeps its pixel sizes, and the program still converts.
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

int ScreenDpi() {
    const char* dpi = std::getenv("NUMORA_SCREEN_DPI");
    return dpi && *dpi ? std::atoi(dpi) : 96;
}

// What the About dialog and the main window measure at each setting,
// worked out by hand: a * dpi / 96, halves rounded up.
struct TScaled {
    int Dpi;
    int AboutWidth, AboutHeight, TitleFont, DialogFont;
    int MainWidth, MainHeight, BoxWidth, BoxFont;
};

const TScaled kScaled[] = {
    {96, 321, 199, 16, 11, 376, 56, 121, 11},
    {144, 482, 299, 24, 17, 564, 84, 182, 17},
    {192, 642, 398, 32, 22, 752, 112, 242, 22},
};

const TScaled* ScaledFor(int dpi) {
    for (const TScaled& scaled : kScaled) {
        if (scaled.Dpi == dpi) {
            return &scaled;
        }
    }
    return nullptr;
}

} // namespace

TEST(Scaling, AboutAndMainWindowScaleTheKeysDialogDoesNot) {
    const TScaled* expected = ScaledFor(ScreenDpi());
    ASSERT_NE(expected, nullptr) << "no expectations for " << ScreenDpi() << " dpi";
    TGuiHarness gui;

    EXPECT_EQ(gui.Gui([] { return Form1->ClientWidth(); }), expected->MainWidth);
    EXPECT_EQ(gui.Gui([] { return Form1->ClientHeight(); }), expected->MainHeight);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Width(); }), expected->BoxWidth);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Font().Height(); }), expected->BoxFont);
    // Scaled boxes still convert.
    gui.ClickControl(Form1->Edit2);
    gui.Type("ff");
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "255");

    gui.ClickControl(Form1->Button2);
    ASSERT_TRUE(gui.WaitUntil([] { return Form2->Showing(); }));
    EXPECT_EQ(gui.Gui([] { return Form2->ClientWidth(); }), expected->AboutWidth);
    EXPECT_EQ(gui.Gui([] { return Form2->ClientHeight(); }), expected->AboutHeight);
    EXPECT_EQ(gui.Gui([] { return Form2->Label2->Font().Height(); }), expected->TitleFont);
    EXPECT_EQ(gui.Gui([] { return Form2->Label3->Font().Height(); }), expected->DialogFont);
    // The labels measure their scaled text.
    EXPECT_GT(gui.Gui([] { return Form2->Label2->Height(); }), expected->TitleFont);
    gui.Screenshot(ScreenshotPath("about-dialog-" + std::to_string(ScreenDpi()) + "dpi"));

    gui.ClickControl(Form2->Button3); // Keys
    ASSERT_TRUE(gui.WaitUntil([] { return Form4->Showing(); }));
    EXPECT_EQ(gui.Gui([] { return Form4->ClientWidth(); }), 458);
    EXPECT_EQ(gui.Gui([] { return Form4->ClientHeight(); }), 534);
    // Rows in 11-pixel Courier New, 59 cells of 7 pixels, at every setting.
    EXPECT_EQ(gui.Gui([] { return Form4->RowLabels[0].front()->Font().Height(); }), 11);
    EXPECT_EQ(gui.Gui([] { return Form4->RowLabels[0].front()->Width(); }), 413);
}
