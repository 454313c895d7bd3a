// Modal forms: which forms take input, closing, and loops that nest.
#include "tests/rules/RuleTest.h"

#include <gtest/gtest-spi.h>

#include <vector>

namespace {

class Modal : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        main = MakeForm("Main");
        outer = MakeForm("Outer");
        inner = MakeForm("Inner");
        main->Show();
        Window(main).UserActivate();
    }

    // Whether each of main, outer and inner takes input, as the windows
    // were told, and as the library holds it.
    std::vector<bool> Inputs() const {
        std::vector<bool> told;
        for (const TForm* form : {main, outer, inner}) {
            EXPECT_EQ(Window(form).AcceptsInput, form->AcceptsInput()) << form->Caption();
            told.push_back(Window(form).AcceptsInput);
        }
        return told;
    }

    // The log from the first entry equal to from.
    static std::vector<std::string> LogFrom(const std::string& from) {
        const auto& log = Recording::State().Log;
        auto start = std::find(log.begin(), log.end(), from);
        return {start, log.end()};
    }

    TForm* main = nullptr;
    TForm* outer = nullptr;
    TForm* inner = nullptr;
};

using V = std::vector<bool>;

} // namespace

TEST_F(Modal, OnlyTheInnermostModalFormTakesInput) {
    V inOuter, inInner, backInOuter, madeDuringModal;
    Script({
        [&] {
            inOuter = Inputs();
            inner->ShowModal();
            backInOuter = Inputs();
            // A form made while a modal one is up waits its turn too.
            TForm* late = MakeForm("Late");
            madeDuringModal = {Window(late).AcceptsInput};
            outer->Close();
        },
        [&] {
            inInner = Inputs();
            EXPECT_TRUE(Window(inner).Modal);
            EXPECT_TRUE(Window(outer).Modal);
            inner->Close();
        },
    });
    EXPECT_EQ(Inputs(), (V{true, true, true}));
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(inOuter, (V{false, true, false}));
    EXPECT_EQ(inInner, (V{false, false, true}));
    EXPECT_EQ(backInOuter, (V{false, true, false}));
    EXPECT_EQ(madeDuringModal, V{false});
    EXPECT_EQ(Inputs(), (V{true, true, true}));
    EXPECT_FALSE(Window(outer).Modal);
    EXPECT_FALSE(Window(inner).Modal);
    EXPECT_EQ(Application->ModalForm(), nullptr);
}

TEST_F(Modal, ErrorBoxTakesInputFromEveryFormButItsOwner) {
    // The platform's box keeps its owner off itself; the library's own box
    // is a modal form like the others.
    struct TCase {
        bool PlatformBox;
        V WhileUp; // main, outer, inner
        bool BoxFormTakesInput;
    };
    const TCase cases[] = {{true, {false, true, false}, false},
                           {false, {false, false, false}, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.PlatformBox ? "platform box" : "library box");
        if (!c.PlatformBox) {
            Recording::State().Capabilities.ShowErrorBox = nullptr;
        }
        V whileUp;
        bool boxTakesInput = false;
        Recording::State().WhileErrorBoxUp = [&] { whileUp = Inputs(); };
        Script({
            [&] { RunHandler([] { throw Exception("Broken"); }); },
            [&] { outer->Close(); },
        });
        if (!c.PlatformBox) {
            // The box's own loop waits before the outer one goes on.
            Recording::State().Script.insert(Recording::State().Script.begin() + 1, [&] {
                whileUp = Inputs();
                TForm* box = Application->ExceptionBox();
                ASSERT_NE(box, nullptr);
                boxTakesInput = Window(box).AcceptsInput;
                box->SetModalResult(mrOk);
            });
        }
        outer->ShowModal();
        EXPECT_EQ(whileUp, c.WhileUp);
        EXPECT_EQ(boxTakesInput, c.BoxFormTakesInput);
        EXPECT_EQ(Inputs(), (V{true, true, true}));
    }
}

TEST_F(Modal, ACloseRequestToAFormUnderAModalOneDoesNothing) {
    bool mainClosed = false;
    main->OnClose = [&mainClosed](TObject*, TCloseAction&) { mainClosed = true; };
    Script({
        [&] {
            EXPECT_TRUE(Window(main).UserClose()); // the request is sent
            EXPECT_EQ(Window(main).PressKey(VK_F4, TShiftState{ssAlt}), TKeyOutcome::Dropped);
            EXPECT_EQ(outer->ModalResult(), mrNone);
        },
        [&] { Window(outer).UserClose(); },
    });
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_FALSE(mainClosed);
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Recording::State().Waits, 2);
}

TEST_F(Modal, CloseSetsTheResultThenOnCloseRunsThenTheFormHides) {
    int resultInOnClose = -1;
    bool visibleInOnClose = false;
    outer->OnClose = [&](TObject*, TCloseAction&) {
        Recording::Mark("OnClose");
        resultInOnClose = outer->ModalResult();
        visibleInOnClose = outer->Visible();
    };
    Script({[&] {
        Recording::Mark("Close");
        outer->Close();
        Recording::Mark("Close returned");
        EXPECT_EQ(outer->ModalResult(), mrCancel);
        EXPECT_TRUE(outer->Visible());
    }});
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(resultInOnClose, mrCancel);
    EXPECT_TRUE(visibleInOnClose);
    // The forms below take input again before the dialog goes, so the
    // window system hands the activation back to them.
    EXPECT_EQ(LogFrom("Close"), (std::vector<std::string>{
                                    "Close", "wake", "Close returned", "input on Main",
                                    "input on Inner", "OnClose", "hide Outer", "modeless Outer"}));
    EXPECT_FALSE(outer->Visible());
    EXPECT_EQ(Application->ActiveForm(), main);
}

TEST_F(Modal, ADialogThatClosesTheDialogUnderItEndsBothLoops) {
    // A button of the inner dialog that closes both (as a "done" button
    // does), or the inner dialog's close box with an OnClose that closes
    // the outer one.
    struct TWay {
        const char* Name;
        std::function<void(TForm* outer, TForm* inner, TButton* done)> Wire;
        std::function<void(TForm* inner, TButton* done)> Act;
    };
    const TWay ways[] = {
        {"done button",
         [](TForm* o, TForm* i, TButton* done) {
             done->OnClick = [o, i](TObject*) {
                 i->Close();
                 o->Close();
             };
         },
         [](TForm*, TButton* done) { Recording::Of<TRecordedButton>(*done).UserClick(); }},
        {"close box",
         [](TForm* o, TForm* i, TButton*) {
             i->OnClose = [o](TObject*, TCloseAction&) { o->Close(); };
         },
         [](TForm* i, TButton*) { Window(i).UserClose(); }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        Recording::State() = Recording::TState{};
        TButton* open = Add<TButton>(outer);
        TButton* done = Add<TButton>(inner);
        open->OnClick = [this](TObject*) { inner->ShowModal(); };
        way.Wire(outer, inner, done);
        int outerActivations = 0;
        outer->OnActivate = [&outerActivations](TObject*) { ++outerActivations; };
        Script({
            [&] { Recording::Of<TRecordedButton>(*open).UserClick(); },
            [&] { way.Act(inner, done); },
        });
        EXPECT_EQ(outer->ShowModal(), mrCancel);
        // Neither loop waited again.
        EXPECT_EQ(Recording::State().Waits, 2);
        EXPECT_FALSE(inner->Visible());
        EXPECT_FALSE(outer->Visible());
        EXPECT_EQ(Application->ModalForm(), nullptr);
        EXPECT_EQ(Application->ActiveForm(), main);
        // Shown, and back from the inner dialog before its own loop ended.
        EXPECT_EQ(outerActivations, 2);
        EXPECT_EQ(Inputs(), (V{true, true, true}));
        delete open;
        delete done;
        inner->OnClose = nullptr;
    }
}

TEST_F(Modal, ALoopWithNothingLeftToDoFailsInsteadOfHanging) {
    static TForm* dialog;
    dialog = outer;
    EXPECT_NONFATAL_FAILURE(dialog->ShowModal(), "no scripted step left");
    EXPECT_FALSE(outer->Visible());
}

TEST_F(Modal, EscClosesNothingAndGoesToTheFocusedControl) {
    TEdit* edit = Add<TEdit>(outer);
    WORD seen = 0;
    edit->OnKeyDown = [&seen](TObject*, WORD& key, TShiftState) { seen = key; };
    Script({
        [&] {
            EXPECT_TRUE(edit->Focused());
            EXPECT_EQ(Window(outer).PressKey(VK_ESCAPE), TKeyOutcome::Default);
            EXPECT_EQ(outer->ModalResult(), mrNone);
            EXPECT_EQ(seen, VK_ESCAPE);
        },
        [&] { Window(outer).PressKey(VK_F4, TShiftState{ssAlt}); },
    });
    EXPECT_EQ(outer->ShowModal(), mrCancel);
    EXPECT_EQ(Recording::State().Waits, 2);
}

// What OnClose leaves in the action decides: caHide (given to it) hides the
// form, and the main form hidden ends the program; caNone keeps it open.
TEST_F(Modal, TheCloseActionHidesOrKeepsTheForm) {
    struct Case {
        const char* Name;
        bool MainForm;
        bool KeepOpen;
        bool Visible;
        bool Terminated;
    };
    const Case kCases[] = {
        {"a form hides", false, false, false, false},
        {"a form kept open", false, true, true, false},
        {"the main form ends the program", true, false, false, true},
        {"the main form kept open", true, true, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        TForm* form = c.MainForm ? main : outer;
        form->Show();
        TCloseAction given = caNone;
        form->OnClose = [&](TObject*, TCloseAction& action) {
            given = action;
            if (c.KeepOpen) {
                action = caNone;
            }
        };
        form->Close();
        EXPECT_EQ(given, caHide);
        EXPECT_EQ(form->Visible(), c.Visible);
        EXPECT_EQ(Application->Terminated(), c.Terminated);
    }
}
