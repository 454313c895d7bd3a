// What the library does on a backend that declines an optional operation:
// it never calls it, and what the operation stood for still holds by the
// library's own means.
#include "tests/rules/RuleTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Declined : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        main = MakeForm("Main");
        dialog = MakeForm("Dialog");
        main->Show();
        Window(main).UserActivate();
    }

    static bool Logged(const std::string& entry) {
        const auto& log = Recording::State().Log;
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    TForm* main = nullptr;
    TForm* dialog = nullptr;
};

} // namespace

TEST_F(Declined, WithoutModalWindowsADialogIsModalByTheFormsUnderItAlone) {
    Recording::State().Capabilities.ModalWindows = false;
    bool mainTookInput = true;
    bool dialogTookInput = false;
    Script({[&] {
        mainTookInput = Window(main).AcceptsInput;
        dialogTookInput = Window(dialog).AcceptsInput;
        dialog->Close();
    }});
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(mainTookInput);
    EXPECT_TRUE(dialogTookInput);
    EXPECT_FALSE(Logged("modal Dialog"));
    EXPECT_FALSE(Logged("modeless Dialog"));
    EXPECT_TRUE(Window(main).AcceptsInput);
}

// What the X adapter reads from the library's controls instead.
TEST_F(Declined, WithoutEditNamesOrDescriptionsTheTextsStayWithTheControl) {
    Recording::State().Capabilities.EditNames = false;
    Recording::State().Capabilities.SetAccessibleDescription = nullptr;
    TEdit* box = Add<TEdit>(main);
    box->SetAccessibleName("Hex");
    box->SetAccessibleDescription("The value in hexadecimal");
    EXPECT_EQ(box->AccessibleName(), "Hex");
    EXPECT_EQ(box->AccessibleDescription(), "The value in hexadecimal");
    EXPECT_EQ(Recording::Of<TRecordedEdit>(*box).AccessibleName, "");
    EXPECT_EQ(Recording::Of<TRecordedEdit>(*box).AccessibleDescription, "");
}

TEST_F(Declined, WithoutAnAccessibilityStartThePaintStartsNothing) {
    Recording::State().Capabilities.StartAccessibility = nullptr;
    Window(main).UserPaint();
    Window(main).UserPaint();
    EXPECT_EQ(Recording::State().AccessibilityStarts, 0);
    EXPECT_TRUE(main->Visible());
}

TEST_F(Declined, WithoutAnErrorBoxNoFormIsTurnedOffForOne) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    Recording::State().Log.clear();
    Script({[&] { Application->ExceptionBox()->SetModalResult(mrOk); }});
    Exception error("Broken");
    Application->ShowException(&error);
    EXPECT_TRUE(Recording::State().ErrorBoxes.empty());
    // The library's box is modal like any form: only the main window is
    // turned off and on again, once each.
    const auto& log = Recording::State().Log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "input off Main"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "input on Main"), 1);
    EXPECT_TRUE(Window(main).AcceptsInput);
}

// The backend keeps its widgets in the order they came; the order readers
// are given and Tab takes is the library's.
TEST_F(Declined, WithoutStackingTabStillGoesByTheTabOrder) {
    Recording::State().Capabilities.StackChildren = nullptr;
    TEdit* last = Add<TEdit>(main, 2);
    TEdit* first = Add<TEdit>(main, 0);
    TEdit* middle = Add<TEdit>(main, 1);
    first->SetTabOrder(-1);
    EXPECT_TRUE(dynamic_cast<TRecordedWidget&>(*main->Native()).StackedChildren.empty());
    last->SetFocus();
    Window(main).PressKey(VK_TAB);
    EXPECT_TRUE(first->Focused());
    Window(main).PressKey(VK_TAB);
    EXPECT_TRUE(middle->Focused());
    Window(main).PressKey(VK_TAB);
    EXPECT_TRUE(last->Focused());
}
