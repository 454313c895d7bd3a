// The edit box: letter case on the program's writes, the length limit,
// what the key handler sees, Enter, and where the selection goes.
#include "tests/rules/RuleTest.h"

namespace {

class Edit : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        form = MakeForm("Edit");
        edit = Add<TEdit>(form, 0);
        other = Add<TEdit>(form, 1);
        form->Show();
        widget = &Recording::Of<TRecordedEdit>(*edit);
    }
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TEdit* other = nullptr;
    TRecordedEdit* widget = nullptr;
};

} // namespace

TEST_F(Edit, CharCaseRewritesTheTextThereKeepingTheSelection) {
    struct TCase {
        const char* Text;
        int Anchor;
        int Caret;
        TEditCharCase Mode;
        const char* Shown;
        TNativeCase Typed;
    };
    const TCase cases[] = {
        {"abc Def 9", 1, 4, ecUpperCase, "ABC DEF 9", TNativeCase::Upper},
        {"ABC Def", 6, 2, ecLowerCase, "abc def", TNativeCase::Lower},
        {"caf\xC3\xA9 x", 0, 7, ecUpperCase, "CAF\xC3\xA9 X", TNativeCase::Upper},
        {"MiXeD", 2, 2, ecNormal, "MiXeD", TNativeCase::Normal},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        edit->SetCharCase(ecNormal);
        edit->SetText(c.Text);
        widget->SetSelection(c.Anchor, c.Caret); // the user's selection
        edit->SetCharCase(c.Mode);
        EXPECT_EQ(edit->Text(), c.Shown);
        EXPECT_EQ(widget->Anchor, c.Anchor);
        EXPECT_EQ(widget->Caret, c.Caret);
        EXPECT_EQ(widget->Case, c.Typed);
    }
}

TEST_F(Edit, TheProgramsWritesTakeTheCaseButNotTheLengthLimit) {
    edit->SetCharCase(ecUpperCase);
    edit->SetMaxLength(3);
    edit->SetText("ff0a12");
    EXPECT_EQ(edit->Text(), "FF0A12");
    EXPECT_EQ(widget->MaxLength, 3);
    edit->SetCharCase(ecLowerCase);
    edit->SetText("ABCDEF");
    EXPECT_EQ(edit->Text(), "abcdef");
}

TEST_F(Edit, KeyHandlerSeesKeysBeforeTheBoxButNotModifiers) {
    struct TKeyCase {
        WORD Key;
        TShiftState Shift;
        bool Consume; // the handler sets Key to 0
        bool HandlerSees;
        TKeyOutcome Outcome;
    };
    const TKeyCase cases[] = {
        {'A', {}, false, true, TKeyOutcome::Default},
        {'A', {}, true, true, TKeyOutcome::Control},
        {VK_DELETE, {}, false, true, TKeyOutcome::Default},
        {VK_F1, {}, false, true, TKeyOutcome::Default},
        {VK_ESCAPE, {}, false, true, TKeyOutcome::Default},
        // Enter is offered to the handler, then neither typed nor a move.
        {VK_RETURN, {}, false, true, TKeyOutcome::Control},
        {VK_RETURN, {ssShift}, false, true, TKeyOutcome::Control},
        // Keys held for the chord that follows.
        {VK_SHIFT, {ssShift}, false, false, TKeyOutcome::Default},
        {VK_CONTROL, {ssCtrl}, false, false, TKeyOutcome::Default},
        {VK_MENU, {ssAlt}, false, false, TKeyOutcome::Default},
        {VK_CAPITAL, {}, false, false, TKeyOutcome::Default},
        {VK_NUMLOCK, {}, false, false, TKeyOutcome::Default},
        {VK_LWIN, {}, false, false, TKeyOutcome::Default},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key << " shift " << c.Shift.Flags);
        edit->SetFocus();
        int seen = 0;
        edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
            ++seen;
            EXPECT_EQ(key, c.Key);
            EXPECT_EQ(shift.Flags, c.Shift.Flags);
            if (c.Consume) {
                key = 0;
            }
        };
        EXPECT_EQ(Window(form).PressKey(c.Key, c.Shift), c.Outcome);
        EXPECT_EQ(seen, c.HandlerSees ? 1 : 0);
        EXPECT_TRUE(edit->Focused()); // no key here moves the focus
    }
}

TEST_F(Edit, FocusByKeyboardSelectsAllAClickPlacesTheCaret) {
    edit->SetText("12345");
    other->SetText("abc");
    other->SetFocus();
    Window(form).PressKey(VK_TAB); // round to the first box
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 5);

    ASSERT_TRUE(Recording::Of<TRecordedEdit>(*other).UserClick());
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(other->SelLength(), 0);

    edit->SetAutoSelect(false);
    widget->SetSelection(1, 2);
    edit->SetFocus();
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 1);
}

TEST_F(Edit, OnClickOnTheMouseButtonsReleaseNotOnFocus) {
    int clicks = 0;
    edit->OnClick = [&clicks](TObject*) { ++clicks; };
    edit->SetFocus();
    Window(form).PressKey(VK_TAB);
    EXPECT_EQ(clicks, 0);
    widget->UserClick();
    EXPECT_EQ(clicks, 1);
    edit->SetEnabled(false);
    EXPECT_FALSE(widget->UserClick());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Edit, TheLibrarysContextMenuActsOnTheBox) {
    struct TPick {
        int Item;
        bool ClipboardText;
        std::vector<std::string> Commands;
    };
    // Undo, Cut, Copy, Paste, Delete, Select All.
    const TPick picks[] = {
        {1, false, {"copy", "delete"}}, {2, false, {"copy"}},
        {3, true, {"paste"}},           {3, false, {}}, // greyed: nothing to paste
        {4, false, {"delete"}},         {-1, true, {}},
    };
    form->Font().SetName("Menu Font");
    for (const TPick& pick : picks) {
        SCOPED_TRACE(pick.Item);
        Recording::State().Capabilities.EditContextMenu = false;
        widget->ClipboardText = pick.ClipboardText;
        widget->MenuPick = pick.Item;
        widget->Commands.clear();
        widget->Menus.clear();
        other->SetFocus();
        edit->SetText("0123");
        widget->SetSelection(1, 3);
        ASSERT_TRUE(widget->UserContextMenu());
        ASSERT_EQ(widget->Menus.size(), 1u);
        EXPECT_EQ(widget->Menus[0].size(), 6u);
        EXPECT_EQ(widget->MenuFont.Name(), "Menu Font");
        EXPECT_EQ(widget->Commands, pick.Commands);
        // It takes the focus for the menu, keeping the selection.
        EXPECT_TRUE(edit->Focused());
        EXPECT_EQ(edit->SelStart(), 1);
    }
    // The context-menu key opens it too; Select All selects all.
    widget->MenuPick = 5;
    EXPECT_EQ(Window(form).PressKey(VK_APPS), TKeyOutcome::Control);
    EXPECT_EQ(edit->SelLength(), 4);
    // A platform with its own menu shows that one instead.
    Recording::State().Capabilities.EditContextMenu = true;
    widget->Menus.clear();
    EXPECT_EQ(Window(form).PressKey(VK_F10, TShiftState{ssShift}), TKeyOutcome::Default);
    EXPECT_TRUE(widget->Menus.empty());
}

TEST_F(Edit, EnterOnTheFocusedButtonClicksItSpaceToo) {
    TButton* button = Add<TButton>(form, 2);
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    button->SetFocus();
    EXPECT_EQ(Window(form).PressKey(VK_RETURN), TKeyOutcome::Control);
    EXPECT_EQ(Window(form).PressKey(VK_SPACE), TKeyOutcome::Default);
    EXPECT_EQ(Window(form).PressKey('A'), TKeyOutcome::Default);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button->Focused());
}
