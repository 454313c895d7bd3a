// What an assistive technology is shown of each kind of control, the
// changes it is told of, and its requests, run from the program's loop.
#include "tests/rules/RuleTest.h"

#include <vector>

namespace {

// The changes told, as "kind control-name".
class TTold : public TAccessibilityEvents {
  public:
    TTold() { Accessibility::SetEvents(this); }
    ~TTold() { Accessibility::SetEvents(nullptr); }
    TTold(const TTold&) = delete;
    TTold& operator=(const TTold&) = delete;
    void AccessibleChanged(TControl& control, TAccessibleChange change) override {
        static const char* const kNames[] = {"focus",  "text",      "caret",       "checked",
                                             "page",   "shown",     "hidden",      "activated",
                                             "deactivated", "name", "destroyed"};
        Changes.push_back(std::string(kNames[static_cast<int>(change)]) + " " +
                          control.AccessibleName());
    }
    std::vector<std::string> Changes;
};

using S = std::vector<std::string>;
namespace State = AccessibleState;

class Accessible : public RuleTest {
  protected:
    void SetUp() override {
        RuleTest::SetUp();
        main = MakeForm(" Main form ");
        box = Add<TEdit>(main, 0);
        box->SetAccessibleName("Decimal");
        box->SetText("12");
        button = Add<TButton>(main, 1);
        button->SetCaption("Convert");
        button->OnClick = [this](TObject*) { ++clicks; };
        check = Add<TCheckBox>(main, 2);
        check->SetCaption("Upper case");
        check->OnClick = [this](TObject*) { ++toggles; };
        group = Add<TGroupBox>(main, 3);
        group->SetCaption(" Config Settings ");
        label = Add<TLabel>(group);
        label->SetCaption("A label");
        pages = Add<TPageControl>(main, 4);
        for (const char* caption : {"First", "Second"}) {
            auto* sheet = new TTabSheet(pages);
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
        }
        onSecond = Add<TButton>(pages->Page(1));
        onSecond->SetCaption("On second");
        dialog = MakeForm("Dialog");
        main->Show();
        Window(main).UserActivate();
    }

    static unsigned Common() { return State::Enabled | State::Visible | State::Showing; }

  public:
    TForm* main = nullptr;
    TForm* dialog = nullptr;
    TEdit* box = nullptr;
    TButton* button = nullptr;
    TCheckBox* check = nullptr;
    TGroupBox* group = nullptr;
    TLabel* label = nullptr;
    TPageControl* pages = nullptr;
    TButton* onSecond = nullptr;
    int clicks = 0;
    int toggles = 0;
};

} // namespace

TEST_F(Accessible, EachKindHasItsRoleNameStatesAndAction) {
    struct TCase {
        TControl* Control;
        TAccessibleRole Role;
        std::string Name;
        unsigned States;
        const char* Action;
    };
    const unsigned tab = Common() | State::Focusable;
    const TCase cases[] = {
        {main, TAccessibleRole::Frame, "Main form", Common() | State::Active, nullptr},
        {dialog, TAccessibleRole::Dialog, "Dialog", State::Enabled, nullptr},
        // The box's name is its own, never its text; it has the focus.
        {box, TAccessibleRole::Text, "Decimal",
         tab | State::Focused | State::Editable | State::SingleLine, nullptr},
        {button, TAccessibleRole::PushButton, "Convert", tab, "click"},
        {check, TAccessibleRole::CheckBox, "Upper case", tab | State::Checkable, "toggle"},
        {group, TAccessibleRole::Grouping, "Config Settings", Common(), nullptr},
        {label, TAccessibleRole::Label, "A label", Common(), nullptr},
        {pages, TAccessibleRole::PageTabList, "", tab, nullptr},
        {pages->Page(0), TAccessibleRole::PageTab, "First",
         Common() | State::Selectable | State::Selected, "switch"},
        // A page not on show keeps its tab, not its controls.
        {pages->Page(1), TAccessibleRole::PageTab, "Second", Common() | State::Selectable,
         "switch"},
        {onSecond, TAccessibleRole::PushButton, "On second", State::Enabled | State::Focusable,
         "click"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Control->AccessibleRole(), c.Role);
        EXPECT_EQ(c.Control->AccessibleName(), c.Name);
        EXPECT_EQ(Accessibility::States(*c.Control), c.States);
        EXPECT_STREQ(c.Control->AccessibleActionName(), c.Action);
    }
    check->SetChecked(true);
    button->SetEnabled(false);
    EXPECT_EQ(Accessibility::States(*check) & State::Checked, State::Checked);
    EXPECT_EQ(Accessibility::States(*button), (Common() & ~State::Enabled) | State::Focusable);
    // The edit box's name goes to the platform's widget too.
    EXPECT_EQ(Recording::Of<TRecordedEdit>(*box).AccessibleName, "Decimal");
}

TEST_F(Accessible, ChangesAreToldAsTheyHappen) {
    TTold told;
    box->SetText("255");
    check->SetChecked(true);
    pages->SetActivePage(pages->Page(1));
    pages->SetActivePage(pages->Page(1)); // no change, nothing told
    button->SetCaption("Go");
    button->SetCaption("Go");
    // A dialog comes up: the window is told active before its focus moves.
    auto* ok = Add<TButton>(dialog, 0);
    ok->SetCaption("OK");
    told.Changes.clear();
    Script({[&] { dialog->Close(); }});
    dialog->ShowModal();
    EXPECT_EQ(told.Changes, (S{"shown Dialog", "deactivated Main form", "activated Dialog",
                               "focus OK", "hidden Dialog", "deactivated Dialog",
                               "activated Main form", "focus Decimal"}));
    told.Changes.clear();
    delete ok;
    EXPECT_EQ(told.Changes, S{"destroyed OK"});
}

TEST_F(Accessible, ProgramAndUserChangesOfTheBoxAreTold) {
    TTold told;
    box->SetText("1");
    box->SetCharCase(ecUpperCase);
    // Put in and taken out through the platform's own editing, with no key
    // event; the widget reports the change.
    box->ReplaceText(0, 1, "ff");
    EXPECT_EQ(box->Text(), "ff");
    box->DeleteText(0, 1);
    EXPECT_EQ(box->Text(), "f");
    Recording::Of<TRecordedEdit>(*box).UserClick();
    box->NativeChanged();
    box->NativeCaretMoved();
    EXPECT_EQ(told.Changes, (S{"text Decimal", "text Decimal", "text Decimal", "text Decimal",
                               "text Decimal", "caret Decimal"}));
}

TEST_F(Accessible, RequestsRunFromTheLoopTheWayOfAUsersClick) {
    int keys = 0;
    box->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
    Accessibility::RequestAction(*button);
    Accessibility::RequestAction(*check);
    Accessibility::RequestAction(*pages->Page(1));
    Accessibility::RequestFocus(*box);
    // Nothing runs inside the request: the caller is answered first.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(toggles, 0);
    EXPECT_GT(Recording::State().Wakes, 0);
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(pages->ActivePage(), pages->Page(1));
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(keys, 0);
}

TEST_F(Accessible, RequestsAUserCouldNotMakeAreDropped) {
    struct TCase {
        const char* Name;
        std::function<void(Accessible&)> Prepare;
    };
    const TCase cases[] = {
        {"disabled", [](Accessible& t) { t.button->SetEnabled(false); }},
        {"hidden", [](Accessible& t) { t.button->SetVisible(false); }},
        {"on a page not on show",
         [](Accessible& t) { std::swap(t.button, t.onSecond); }},
        {"under a modal dialog", [](Accessible& t) { t.main->UpdateAcceptsInput(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare(*this);
        button->OnClick = [this](TObject*) { ++clicks; };
        Accessibility::RequestAction(*button);
        Application->ProcessMessages();
        EXPECT_EQ(clicks, 0);
        TearDown();
        SetUp();
    }
    // A control that goes before its request runs takes the request along.
    Accessibility::RequestAction(*button);
    delete button;
    button = nullptr;
    Application->ProcessMessages();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Accessible, EditsOfAnAssistiveTechnologyAreTheUsersTyping) {
    std::vector<WORD> keys;
    box->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back(key); };
    box->SetText("1");
    EXPECT_TRUE(box->AccessibleReplace(0, 1, "255"));
    EXPECT_EQ(box->Text(), "255");
    // The key handler hears of it from the loop, as of an input method's
    // text, never inside the request.
    EXPECT_TRUE(keys.empty());
    Application->ProcessMessages();
    EXPECT_EQ(keys, std::vector<WORD>{VK_PROCESSKEY});
    // Nothing set empties the box.
    EXPECT_TRUE(box->AccessibleReplace(0, 3, ""));
    EXPECT_EQ(box->Text(), "");
    EXPECT_TRUE(box->AccessibleReplace(0, 0, "12"));
    EXPECT_TRUE(box->AccessibleCopy(0, 1));
    EXPECT_TRUE(box->AccessibleCut(0, 1));
    EXPECT_TRUE(box->AccessiblePaste(0));
    EXPECT_EQ(Recording::Of<TRecordedEdit>(*box).Commands,
              (std::vector<std::string>{"delete", "copy", "copy", "delete", "paste"}));
    Application->ProcessMessages();
    EXPECT_EQ(keys.size(), 5u); // replace twice, cut, paste: not the copy
    // Where a click could not go, nothing is taken and nothing told.
    main->UpdateAcceptsInput(false);
    EXPECT_FALSE(box->AccessibleReplace(0, 0, "3"));
    EXPECT_FALSE(box->AccessibleCut(0, 1));
    EXPECT_FALSE(box->AccessiblePaste(0));
    EXPECT_FALSE(box->AccessibleCopy(0, 1));
    EXPECT_FALSE(Accessibility::RequestFocus(*box));
    EXPECT_FALSE(Accessibility::RequestAction(*button));
    EXPECT_EQ(box->Text(), "2");
    Application->ProcessMessages();
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(Accessible, SupportStartsOnceTheMainFormHasPaintedOnce) {
    // Set up has shown the main form: shown is not painted.
    EXPECT_EQ(Recording::State().AccessibilityStarts, 0);
    Window(dialog).UserPaint();
    EXPECT_EQ(Recording::State().AccessibilityStarts, 0);
    Window(main).UserPaint();
    Window(main).UserPaint();
    EXPECT_EQ(Recording::State().AccessibilityStarts, 1);
}
