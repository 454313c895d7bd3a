// Pasting into the three boxes with real input: the box takes the first line
// of the clipboard's text, as valid UTF-8, blanks and all, cut to its limit,
// quickly however large the clipboard is; the box then answers keys at once,
// and Enter reads what it holds. The Binary box has no limit: it takes as
// much of a paste as the bound for such boxes lets in.
//
// The limit counts what the platform's edit box counts: characters on X,
// UTF-16 units on Windows (as the classic library's MaxLength does). The
// two agree for every character of the Basic Multilingual Plane; a
// character above it takes two units on Windows.
#include "tests/ui/GuiHarness.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "convert/TextToValue.h"
#include "text/Utf8.h"
#include "vcl/OutsideText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

struct TBox {
    const char* Name;
    TEdit* TForm1::*Edit;
    std::size_t Limit; // in the system's units
    std::uint32_t (*Read)(std::string_view text);
};

const TBox kBoxes[] = {
    {"Decimal", &TForm1::Edit1, 10, DecimalTextToValue},
    {"Hex", &TForm1::Edit2, 15, HexTextToValue},
    {"Binary", &TForm1::Edit3, kUnlimitedBoxRoom, BinaryTextToValue},
};

// What one character of valid UTF-8 text counts toward a box's limit.
std::size_t LimitUnits(std::string_view character) {
#ifdef _WIN32
    return character.size() == 4 ? 2 : 1;
#else
    (void)character;
    return 1;
#endif
}

// The longest start of a one-line valid text within limit.
std::string CutToLimit(const std::string& text, std::size_t limit) {
    std::size_t at = 0;
    std::size_t used = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8CharacterLength(text, at);
        used += LimitUnits(std::string_view(text).substr(at, length));
        if (used > limit) {
            break;
        }
        at += length;
    }
    return text.substr(0, at);
}

// Short, so that a mismatch of a megabyte-long text stays readable.
std::string Describe(const std::string& text) {
    if (text.size() <= 40) {
        return '"' + text + '"';
    }
    return std::to_string(text.size()) + " bytes starting \"" + text.substr(0, 20) + "\"";
}

// How soon a box must answer a key after a paste: on X the bound for any
// peer, on Windows what a user expects of a key.
#ifdef _WIN32
const auto kKeyAnswer = std::chrono::milliseconds(100);
#else
const auto kKeyAnswer = std::chrono::milliseconds(1000);
#endif

// Empties the box, pastes text into it with Ctrl+V and checks that it
// holds expected, valid, within the given time; with keyAfter, that the box
// then answers Backspace at once. Then Enter reads it.
void PasteAndCheck(TGuiHarness& gui, const TBox& box, const std::string& pasted,
                   std::string expected, std::chrono::seconds within, bool keyAfter = false) {
    TEdit* edit = Form1->*box.Edit;
    gui.Gui([edit] { edit->SetText(""); });
    gui.ClickControl(edit);
    const auto start = std::chrono::steady_clock::now();
    gui.Paste(pasted);
    // A large transfer on X goes on after the keys have been handled.
    gui.WaitUntil([edit, &expected] { return edit->Text() == expected; }, within);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, within) << box.Name << ": pasting " << Describe(pasted) << " took "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                            << " ms";
    const std::string text = gui.Gui([edit] { return edit->Text(); });
    EXPECT_TRUE(text == expected) << box.Name << ": pasting " << Describe(pasted) << " gave "
                                  << Describe(text) << ", not " << Describe(expected);
    EXPECT_TRUE(text == ValidUtf8(text)) << box.Name << ": " << Describe(text);
    if (keyAfter && !expected.empty()) {
        // Taken and shown: the key's marker comes back once the box has
        // handled the key and the window has painted.
        const auto pressed = std::chrono::steady_clock::now();
        gui.Key("BackSpace");
        const auto answered = std::chrono::steady_clock::now() - pressed;
        EXPECT_LT(answered, kKeyAnswer)
            << box.Name << ": a key after pasting " << Describe(pasted) << " took "
            << std::chrono::duration_cast<std::chrono::milliseconds>(answered).count() << " ms";
        expected.pop_back();
        EXPECT_TRUE(gui.Gui([edit] { return edit->Text(); }) == expected)
            << box.Name << ": Backspace after pasting " << Describe(pasted);
    }
    gui.Key("Return");
    EXPECT_EQ(gui.Gui([] { return ConverterState.CurrentValue; }), box.Read(expected))
        << box.Name << ": Enter after pasting " << Describe(pasted);
}

} // namespace

TEST(Paste, EveryBoxTakesTheFirstLineAsValidTextWithinItsLimit) {
    struct TCase {
        const char* Pasted;
        const char* Line; // the box's text before its limit is applied
    };
    const TCase kCases[] = {
        {"1234", "1234"},
        {"12\n34\n56", "12"},
        {"78\r\n90", "78"},
        {"ab\rcd", "ab"},
        {"\n1", ""},
        // Blanks are kept as typed ones are, wherever they are.
        {"  42  \n", "  42  "},
        {"1 2\t", "1 2\t"},
        // Ten characters in fourteen bytes: the Decimal box takes them all.
        {"Größe 1234", "Größe 1234"},
        // Mathematical digits, above the Basic Multilingual Plane: six
        // characters, twelve UTF-16 units.
        {"𝟏𝟐𝟑𝟒𝟓𝟔", "𝟏𝟐𝟑𝟒𝟓𝟔"},
        {"99999999999999999999", "99999999999999999999"},
        {"deadbeefcafe1234567", "deadbeefcafe1234567"},
    };
    TGuiHarness gui;
    for (const TBox& box : kBoxes) {
        for (const TCase& c : kCases) {
            PasteAndCheck(gui, box, c.Pasted, CutToLimit(c.Line, box.Limit),
                          std::chrono::seconds(10));
        }
    }
}

const std::size_t kLargeSizes[] = {std::size_t(1) << 20, std::size_t(16) << 20};

// The box takes what fits and nothing more is read or laid out, so the
// paste is quick and the box answers keys at once, Wine's edit control
// included (its time grows with the square of the line's length).
TEST(Paste, LargePastesAreQuickFillTheBoxAndLeaveItAnswering) {
    TGuiHarness gui;
    for (const TBox& box : kBoxes) {
        for (std::size_t size : kLargeSizes) {
            PasteAndCheck(gui, box, std::string(size, '1'), std::string(box.Limit, '1'),
                          std::chrono::seconds(10), true);
        }
    }
}

TEST(Paste, NoKeyPutsALineBreakIntoABox) {
    TGuiHarness gui;
    for (const TBox& box : kBoxes) {
        TEdit* edit = Form1->*box.Edit;
        gui.Gui([edit] { edit->SetText(""); });
        gui.ClickControl(edit);
        gui.Type("12");
        gui.Key("j", "ctrl");
        gui.Key("m", "ctrl");
        gui.Type("3");
        EXPECT_EQ(gui.Gui([edit] { return edit->Text(); }), "123") << box.Name;
        // Enter reads the box; with Ctrl held it is still Enter, and nothing
        // may follow it into the box.
        gui.Key("Return", "ctrl");
        const std::string shown = gui.Gui([edit] { return edit->Text(); });
        EXPECT_EQ(shown.find_first_of("\r\n"), std::string::npos) << box.Name;
        EXPECT_EQ(gui.Gui([] { return ConverterState.CurrentValue; }), box.Read("123")) << box.Name;
    }
}
