// A check box runs OnClick on every change of Checked, by the user or by
// the program, and on nothing else.
#include "tests/rules/RuleTest.h"

namespace {

struct TAction {
    const char* Name;
    std::function<void(TCheckBox* box, TRecordedCheckBox& widget, TRecordedForm& window)> Run;
    int Clicks;
    bool Checked;
};

const TAction kActions[] = {
    {"program checks", [](TCheckBox* b, auto&, auto&) { b->SetChecked(true); }, 1, true},
    {"program checks twice",
     [](TCheckBox* b, auto&, auto&) {
         b->SetChecked(true);
         b->SetChecked(true);
     },
     1, true},
    {"program unchecks an unchecked box", [](TCheckBox* b, auto&, auto&) { b->SetChecked(false); },
     0, false},
    {"program checks and unchecks",
     [](TCheckBox* b, auto&, auto&) {
         b->SetChecked(true);
         b->SetChecked(false);
     },
     2, false},
    {"user clicks", [](TCheckBox*, auto& w, auto&) { w.UserToggle(); }, 1, true},
    {"user clicks twice",
     [](TCheckBox*, auto& w, auto&) {
         w.UserToggle();
         w.UserToggle();
     },
     2, false},
    {"user presses Space",
     [](TCheckBox* b, auto&, auto& window) {
         b->SetFocus();
         window.PressKey(VK_SPACE);
     },
     1, true},
    {"user clicks, program sets the same",
     [](TCheckBox* b, auto& w, auto&) {
         w.UserToggle();
         b->SetChecked(true);
     },
     1, true},
    {"focus, Enter, caption, font, colour, bounds",
     [](TCheckBox* b, auto&, auto& window) {
         b->SetFocus();
         window.PressKey(VK_RETURN);
         b->SetCaption("Other");
         b->Font().SetHeight(20);
         b->SetColor(clWhite);
         b->SetBounds(1, 2, 3, 4);
     },
     0, false},
    {"user clicks a disabled box",
     [](TCheckBox* b, auto& w, auto&) {
         b->SetEnabled(false);
         w.UserToggle();
     },
     0, false},
};

using CheckBox = RuleTest;

} // namespace

TEST_F(CheckBox, OnClickOnEveryChangeOfCheckedAndNothingElse) {
    TForm* form = MakeForm("Boxes");
    form->Show();
    for (const TAction& action : kActions) {
        SCOPED_TRACE(action.Name);
        TCheckBox* box = Add<TCheckBox>(form);
        int clicks = 0;
        bool checkedInHandler = false;
        box->OnClick = [&](TObject* sender) {
            ++clicks;
            checkedInHandler = static_cast<TCheckBox*>(sender)->Checked();
        };
        auto& widget = Recording::Of<TRecordedCheckBox>(*box);
        action.Run(box, widget, Window(form));
        EXPECT_EQ(clicks, action.Clicks);
        EXPECT_EQ(box->Checked(), action.Checked);
        // The box shows only what the library says.
        EXPECT_EQ(widget.Checked, action.Checked);
        if (clicks > 0) {
            EXPECT_EQ(checkedInHandler, action.Checked); // the handler sees the new state
        }
        delete box;
    }
}
