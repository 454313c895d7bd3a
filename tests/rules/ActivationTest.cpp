// Activation: the first gives the focus to the first control in tab order;
// later ones give it back to the control that had it, selection and all.
#include "tests/rules/RuleTest.h"

namespace {

class Activation : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        main = MakeForm("Main");
        first = Add<TEdit>(main, 0);
        second = Add<TEdit>(main, 1);
        first->SetText("first");
        second->SetText("second");
        main->OnActivate = [this](TObject*) { ++activations; };
        main->Show();
    }

  public:
    TForm* main = nullptr;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    int activations = 0;
};

} // namespace

TEST_F(Activation, RestoringTheFocusGivesItBackToTheRememberedControlOnly) {
    struct TCase {
        const char* Name;
        std::function<void(Activation&)> Before;
        bool Restored;
        bool SecondFocused;
    };
    const TCase cases[] = {
        {"nothing remembered", [](Activation&) {}, false, false},
        {"the second box had it",
         [](Activation& t) { Recording::Of<TRecordedEdit>(*t.second).UserClick(); }, true, true},
        {"the second box had it, now disabled",
         [](Activation& t) {
             Recording::Of<TRecordedEdit>(*t.second).UserClick();
             t.second->SetEnabled(false);
         },
         false, false},
        {"the second box had it, now hidden",
         [](Activation& t) {
             Recording::Of<TRecordedEdit>(*t.second).UserClick();
             t.second->SetVisible(false);
         },
         false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Before(*this);
        auto& widget = Recording::Of<TRecordedEdit>(*second);
        widget.SetSelection(1, 3);
        Window(main).UserDeactivate();
        ASSERT_EQ(Recording::Focused(), nullptr);
        EXPECT_EQ(main->NativeRestoreFocus(), c.Restored);
        EXPECT_EQ(second->Focused(), c.SecondFocused);
        if (!c.Restored) {
            EXPECT_EQ(Recording::Focused(), nullptr); // left to the activation
        }
        EXPECT_EQ(widget.Anchor, 1);
        EXPECT_EQ(widget.Caret, 3);
        TearDown();
        SetUp();
    }
}

TEST_F(Activation, SwitchingBackRunsOnActivateAndKeepsTheSelection) {
    // The first activation: the first box, all selected.
    ASSERT_TRUE(Window(main).UserActivate());
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(first->SelLength(), 5);
    EXPECT_EQ(activations, 1);

    Recording::Of<TRecordedEdit>(*second).UserClick();
    Recording::Of<TRecordedEdit>(*second).SetSelection(2, 4);
    Window(main).UserDeactivate();
    EXPECT_EQ(main->Active(), false);
    ASSERT_TRUE(Window(main).UserActivate());
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->SelStart(), 2);
    EXPECT_EQ(second->SelLength(), 2);
    EXPECT_EQ(activations, 2);
    // Activated again while active: nothing runs.
    Window(main).UserActivate();
    EXPECT_EQ(activations, 2);
}

TEST_F(Activation, BackFromAModalDialogTheFocusReturnsWithItsSelection) {
    TForm* dialog = MakeForm("Dialog");
    TButton* ok = Add<TButton>(dialog);
    ok->OnClick = [dialog](TObject*) { dialog->SetModalResult(mrOk); };
    Window(main).UserActivate();
    Recording::Of<TRecordedEdit>(*second).UserClick();
    Recording::Of<TRecordedEdit>(*second).SetSelection(0, 3);
    Script({[&] {
        EXPECT_TRUE(ok->Focused());
        // While the dialog is modal the form below does not activate, even
        // if the window system says it got the focus.
        main->NativeActivated();
        EXPECT_EQ(activations, 1);
        EXPECT_TRUE(dialog->Active());
        EXPECT_TRUE(Window(dialog).UserActivate());
        EXPECT_TRUE(ok->Focused());
        Recording::Of<TRecordedButton>(*ok).UserClick();
    }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(main->Active());
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->SelStart(), 0);
    EXPECT_EQ(second->SelLength(), 3);
    EXPECT_EQ(activations, 2);
}
