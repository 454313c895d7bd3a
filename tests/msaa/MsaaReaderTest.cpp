// What a screen reader in another process learns of the running program
// through Active Accessibility: the boxes' names, roles and values, before
// and after a conversion, and the focus events that Tab raises.
#include "tests/msaa/Reader.h"

#include <algorithm>

TEST_F(MainWindowReader, BoxesAreNamedTextsWhoseValueIsWhatTheyShowBeforeAndAfterAConversion) {
    Hook(EVENT_OBJECT_VALUECHANGE);
    struct TStep {
        const char* Name;
        std::vector<WORD> Keys;
        const wchar_t* Shown[3];
    };
    const TStep steps[] = {
        {"at start", {}, {L"Decimal", L"Hex", L"Binary"}},
        // The Decimal box has the focus with its text selected: typing
        // replaces it, Enter converts.
        {"after 255 and Enter",
         {'2', '5', '5', VK_RETURN},
         {L"255", L"00 00 00 ff", L"00000000 00000000 00000000 11111111"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        Heard().clear();
        for (WORD key : step.Keys) {
            Key(key);
        }
        ASSERT_TRUE(PumpUntil([&] { return WindowText(boxes_[2]) == step.Shown[2]; }))
            << Narrow(WindowText(boxes_[2]));
        for (std::size_t i = 0; i < std::size(kMainBoxes); ++i) {
            SCOPED_TRACE(Narrow(kMainBoxes[i].Name));
            const TAccessible box = ReadWindow(boxes_[i]);
            EXPECT_EQ(box.Name, kMainBoxes[i].Name);
            EXPECT_EQ(box.Role, ROLE_SYSTEM_TEXT);
            EXPECT_EQ(box.Value, step.Shown[i]);
            EXPECT_EQ(box.Value, WindowText(boxes_[i]));
        }
    }
    // The conversion writes all three boxes, and each write is told as a
    // value change of the box. (Wine's EDIT raises none by itself, for
    // typing neither, so these are the program's.) They come a moment after
    // the text.
    const auto told = [](HWND box) {
        return std::any_of(Heard().begin(), Heard().end(), [box](const TWinEvent& event) {
            return event.Window == box && event.Object == OBJID_CLIENT &&
                   event.Child == CHILDID_SELF;
        });
    };
    PumpUntil([&] { return std::all_of(boxes_.begin(), boxes_.end(), told); }, 2s);
    for (std::size_t i = 0; i < std::size(kMainBoxes); ++i) {
        EXPECT_TRUE(told(boxes_[i])) << Narrow(kMainBoxes[i].Name);
    }
}

TEST_F(MainWindowReader, TabMovesTheFocusEventThroughTheControlsByName) {
    Hook(EVENT_OBJECT_FOCUS);
    // From the Decimal box round to it again.
    const wchar_t* const order[] = {L"Hex", L"Binary", L"Convert", L"?", L"Decimal"};
    HWND previous = boxes_[0];
    for (const wchar_t* name : order) {
        SCOPED_TRACE(Narrow(name));
        Heard().clear();
        Key(VK_TAB);
        ASSERT_TRUE(PumpUntil([&] {
            return !Heard().empty() && Heard().back().Window != previous &&
                   Heard().back().Window == FocusedWindow();
        })) << Heard().size() << " focus events";
        // Whatever else the move raises comes with it.
        Pump(50ms);
        const TWinEvent focus = Heard().back();
        EXPECT_EQ(focus.Window, FocusedWindow());
        EXPECT_EQ(ReadEvent(focus).Name, name);
        previous = focus.Window;
    }
    EXPECT_EQ(previous, boxes_[0]);
}
