// What the user's real typing and Tab tell an assistive technology's
// adapter, through each system's own edit box and focus handling.
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The changes told on the GUI thread, as "kind name".
class TTold : public TAccessibilityEvents {
  public:
    void AccessibleChanged(TControl& control, TAccessibleChange change) override {
        const char* kind = change == TAccessibleChange::Text    ? "text"
                           : change == TAccessibleChange::Focus ? "focus"
                                                                : "other";
        Changes.push_back(std::string(kind) + " " + control.AccessibleName());
    }
    std::vector<std::string> Changes;
};

bool Told(TGuiHarness& gui, TTold& told, const std::string& change) {
    return gui.WaitUntil([&] {
        return std::find(told.Changes.begin(), told.Changes.end(), change) != told.Changes.end();
    });
}

} // namespace

TEST(AccessibleChanges, TypingAndTabAreTold) {
    TGuiHarness gui;
    TTold told;
    gui.Gui([&] { Accessibility::SetEvents(&told); });
    gui.FocusForm(Form1);
    // The Decimal box has the focus at start, its placeholder selected.
    gui.Type("7");
    EXPECT_TRUE(Told(gui, told, "text Decimal"));
    gui.Key("Tab");
    EXPECT_TRUE(Told(gui, told, "focus Hex"));
    gui.Type("f");
    EXPECT_TRUE(Told(gui, told, "text Hex"));
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "f");
    gui.Gui([] { Accessibility::SetEvents(nullptr); });
}
