// The edit box's context menu with real input: the right button, the
// context-menu key and Shift+F10 open it; it acts on the box, pastes through
// the box's limit and letter case, and is no click on the box.
#include "tests/ui/GuiHarness.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"

#include <gtest/gtest.h>

namespace {

std::string TextOf(TGuiHarness& gui, TEdit* box) {
    return gui.Gui([box] { return box->Text(); });
}

// Opens the box's menu with the right button over its middle.
void RightClick(TGuiHarness& gui, TEdit* box) {
    TPoint at = gui.CentreOf(box);
    gui.Click(at.X, at.Y, 3);
}

// Picks the n-th enabled item from the top with the arrow keys; greyedAbove
// greyed items stand above it, which some systems' menus stop on.
void Pick(TGuiHarness& gui, int enabledIndex, int greyedAbove) {
    for (int i = gui.MenuSteps(enabledIndex, greyedAbove); i > 0; --i) {
        gui.Key("Down");
    }
    gui.Key("Return");
}

} // namespace

TEST(EditMenu, RightButtonCutsAndPastesAndIsNoClick) {
    TGuiHarness gui;
    gui.ClickControl(Form1->Edit1);
    gui.Type("12345");
    gui.Key("Home");
    gui.Key("Right", "shift");
    gui.Key("Right", "shift");
    EXPECT_EQ(gui.Gui([] { return ConverterState.ActiveBox; }), 1);

    // Undo, Cut, Copy, (Paste greyed: nothing copied yet), Delete, Select All.
    RightClick(gui, Form1->Edit1);
    gui.Screenshot(ScreenshotPath("edit-menu"));
    Pick(gui, 1, 0); // Cut
    EXPECT_EQ(TextOf(gui, Form1->Edit1), "345");

    // The right button on the Hex box keeps its placeholder and does not make
    // it the active box; the menu's Paste goes into it.
    RightClick(gui, Form1->Edit2);
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "Hex");
    gui.Key("Escape");
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "Hex") << "Esc closes the menu only";
    EXPECT_EQ(gui.Gui([] { return ConverterState.ActiveBox; }), 1);
    EXPECT_TRUE(gui.Gui([] { return Form1->Edit2->Focused(); })) << "the menu's box has the focus";

    gui.Key("End"); // a key in the box: now it is the active one
    RightClick(gui, Form1->Edit2);
    // Nothing selected in the Hex box: Undo greyed, Paste the first enabled.
    Pick(gui, 0, 3); // Paste, under Undo, Cut and Copy
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "Hex12");
}

TEST(EditMenu, MenuKeyAndShiftF10OpenItAndPasteKeepsLimitAndCase) {
    TGuiHarness gui;
    gui.Gui([] {
        Form1->Edit2->SetCharCase(ecUpperCase);
        Form1->Edit2->SetText("");
    });
    gui.ClickControl(Form1->Edit2);
    gui.Paste("abcdefabcdefabcdefab"); // 20 characters; the Hex box takes 15
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "ABCDEFABCDEFABC");

    // Select All from the keyboard: the menu key.
    gui.Key("End");
    gui.Key("Menu");
    // Undo, Cut? no selection: Undo, Paste, Select All enabled.
    Pick(gui, 2, 3); // Select All, under Cut, Copy and Delete
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->SelLength(); }), 15);

    // Delete by Shift+F10: Undo, Cut, Copy, Paste, Delete.
    gui.Key("F10", "shift");
    Pick(gui, 4, 0);
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "");

    // Paste through the menu obeys the limit and the case as Ctrl+V does.
    gui.Gui([] { Form1->Edit1->SetText("x"); });
    gui.Key("Menu");
    Pick(gui, 1, 2); // Undo, Paste, with Cut and Copy greyed between
    // The text comes back from the clipboard's owner, another program.
    EXPECT_TRUE(gui.WaitUntil([] { return !Form1->Edit2->Text().empty(); }));
    EXPECT_EQ(TextOf(gui, Form1->Edit2), "ABCDEFABCDEFABC");
}
