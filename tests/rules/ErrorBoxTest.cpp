// Errors: an exception in a handler is shown in the error box and the
// program goes on; what the box says, whose it is, and the library's own
// box form where the platform has none.
#include "tests/rules/RuleTest.h"

#include <stdexcept>

namespace {

class ErrorBox : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        main = MakeForm("Main");
        button = Add<TButton>(main);
    }
    TForm* main = nullptr;
    TButton* button = nullptr;
};

struct TThrown {
    const char* Name;
    std::function<void()> Throw;
    const char* Shown;
};

const TThrown kThrown[] = {
    {"Exception", [] { throw Exception("Disk on fire"); }, "Disk on fire."},
    {"Exception ending in a stop", [] { throw Exception("Done."); }, "Done."},
    {"Exception ending below the stop", [] { throw Exception("Done!"); }, "Done!"},
    {"standard exception", [] { throw std::runtime_error("out of range"); }, "out of range."},
    {"anything else", [] { throw 42; }, ""},
};

} // namespace

TEST_F(ErrorBox, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    for (const TThrown& thrown : kThrown) {
        SCOPED_TRACE(thrown.Name);
        int runs = 0;
        button->OnClick = [&](TObject*) {
            ++runs;
            thrown.Throw();
        };
        Script({
            [&] { Recording::Of<TRecordedButton>(*button).UserClick(); },
            [&] { Recording::Of<TRecordedButton>(*button).UserClick(); },
            [&] { main->Close(); },
        });
        Application->Run();
        EXPECT_EQ(runs, 2);
        ASSERT_EQ(Recording::State().ErrorBoxes.size(), 2u);
        const Recording::TErrorBox& box = Recording::State().ErrorBoxes[0];
        EXPECT_EQ(box.Caption, "Rule test");
        EXPECT_EQ(box.Text, thrown.Shown);
        EXPECT_EQ(box.Owner, main->NativeForm());
        // Ran one step a wait: the loop went on after each box.
        EXPECT_EQ(Recording::State().Waits, 3);
        EXPECT_TRUE(Application->Terminated());
        // The next case in a program of its own.
        TearDown();
        SetUp();
    }
}

TEST_F(ErrorBox, AnExceptionOutOfTheEventDispatchIsShownAndTheLoopGoesOn) {
    Script({
        [] { throw Exception("From the dispatch"); },
        [] { throw 7; },
        [&] { main->Close(); },
    });
    Application->Run();
    ASSERT_EQ(Recording::State().ErrorBoxes.size(), 2u);
    EXPECT_EQ(Recording::State().ErrorBoxes[0].Text, "From the dispatch.");
    EXPECT_EQ(Recording::State().ErrorBoxes[1].Text, "");
}

TEST_F(ErrorBox, WithoutAPlatformBoxTheLibrarysBoxFormShows) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    TForm* box = nullptr;
    std::vector<std::string> lines;
    std::string caption;
    bool modal = false;
    TNativeFrame frame;
    button->OnClick = [](TObject*) { throw Exception("First line\nsecond line"); };
    Script({
        [&] { Recording::Of<TRecordedButton>(*button).UserClick(); },
        [&] {
            box = Application->ExceptionBox();
            ASSERT_NE(box, nullptr);
            TRecordedForm& window = Window(box);
            caption = window.Caption;
            modal = window.Modal;
            frame = window.Frame;
            for (TControl* control : box->Controls()) {
                if (auto* label = dynamic_cast<TRecordedLabel*>(control->Native())) {
                    lines = label->Lines;
                }
            }
            // Enter presses its one button, which has the focus.
            EXPECT_EQ(window.PressKey(VK_RETURN), TKeyOutcome::Control);
        },
        [&] {
            EXPECT_EQ(Application->ExceptionBox(), nullptr);
            main->Close();
        },
    });
    Application->Run();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(caption, "Rule test");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(frame.Dialog);
    EXPECT_EQ(lines, (std::vector<std::string>{"First line", "second line."}));
    // A backend without a box of its own is never asked for one.
    EXPECT_TRUE(Recording::State().ErrorBoxes.empty());
    EXPECT_EQ(Recording::State().Waits, 3);
}

TEST_F(ErrorBox, TheBoxShowsWhileTheProgramEndsAndItStillEnds) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    button->OnClick = [this](TObject*) {
        main->Close();
        throw Exception("Late");
    };
    bool boxShown = false;
    Script({
        [&] { Recording::Of<TRecordedButton>(*button).UserClick(); },
        [&] {
            boxShown = Application->ExceptionBox() != nullptr;
            Application->ExceptionBox()->SetModalResult(mrOk);
        },
    });
    Application->Run();
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Recording::State().Waits, 2);
}

TEST_F(ErrorBox, TheLibrarysBoxClosesOnEsc) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    TForm* box = nullptr;
    Script({[&] {
        box = Application->ExceptionBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Window(box).PressKey(VK_ESCAPE), TKeyOutcome::Form);
    }});
    Exception error("Esc");
    Application->ShowException(&error);
    EXPECT_EQ(Recording::State().Waits, 1);
}

// The forms an assistive technology lists are every form there is: the
// library's box too, while it is up.
TEST_F(ErrorBox, TheLibrarysBoxIsAmongTheFormsWhileItIsUp) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    std::vector<TForm*> whileUp;
    TForm* box = nullptr;
    TAccessibleRole role = TAccessibleRole::Panel;
    Script({[&] {
        whileUp = Application->Forms();
        box = Application->ExceptionBox();
        role = box->AccessibleRole();
        box->SetModalResult(mrOk);
    }});
    Exception error("Listed");
    Application->ShowException(&error);
    ASSERT_EQ(whileUp.size(), 2u);
    EXPECT_EQ(whileUp[0], main);
    EXPECT_EQ(whileUp[1], box);
    EXPECT_EQ(role, TAccessibleRole::Dialog);
    EXPECT_EQ(Application->Forms(), std::vector<TForm*>{main});
}

// Under the box, an assistive technology's requests for the form below are
// refused, as the user's clicks there are.
TEST_F(ErrorBox, RequestsForTheFormUnderTheBoxAreRefused) {
    Recording::State().Capabilities.ShowErrorBox = nullptr;
    main->Show();
    bool accepted = true;
    bool mainTakesInput = true;
    Script({[&] {
        mainTakesInput = main->AcceptsInput();
        accepted = Accessibility::RequestAction(*button);
        Application->ExceptionBox()->SetModalResult(mrOk);
    }});
    Exception error("Refused");
    Application->ShowException(&error);
    EXPECT_FALSE(mainTakesInput);
    EXPECT_FALSE(accepted);
}
