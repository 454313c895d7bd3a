// Pastes from other programs on X, with real input: owners of the test's
// own answer with the target, chunking, size announcement, delay or stall a
// case chooses; every case goes into each of the three boxes by Ctrl+V, the
// menu's Paste or the middle button, and the box must hold the first line of
// the text as valid UTF-8 within its limit, parse after Enter as that text
// typed would, and the program must answer throughout. Copying out: what a
// box holds comes back whole to another client, however large.
#include "tests/support/BoxText.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "text/Utf8.h"
#include "vcl/OutsideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

enum class TPasteBy { CtrlV, Menu, MiddleButton };

struct TPasteCase {
    const char* Name;
    TOwnerAnswer Answer;
    TPasteBy By = TPasteBy::CtrlV;
    // The box's text before, and after the paste in the Decimal (10
    // characters), Hex (15) and Binary (no limit: the bound on text from
    // outside) box.
    std::string Before;
    std::string Decimal, Hex, Binary;
    // No paste arrives: the box stays as it was, and a later paste works.
    bool Fails = false;
};

std::ostream& operator<<(std::ostream& out, const TPasteCase& c) {
    return out << c.Name;
}

const std::size_t kMiB = 1 << 20;
const std::string kOnes(kMiB, '1');
const std::string kZeros(kMiB, '0');
const std::string kBinaryOnes = kOnes.substr(0, kUnlimitedBoxRoom);

TOwnerAnswer Text(std::string bytes, std::string target = "UTF8_STRING") {
    TOwnerAnswer answer;
    answer.Bytes = std::move(bytes);
    answer.Target = std::move(target);
    return answer;
}

TOwnerAnswer Chunked(std::string bytes, bool announcesSize) {
    TOwnerAnswer answer = Text(std::move(bytes));
    answer.Incremental = true;
    answer.AnnouncesSize = announcesSize;
    return answer;
}

std::vector<TPasteCase> PasteCases() {
    std::vector<TPasteCase> cases;
    cases.push_back({"Utf8", Text("12"), TPasteBy::CtrlV, "", "12", "12", "12"});
    cases.push_back({"LineFeeds", Text("12\n34\n56"), TPasteBy::CtrlV, "", "12", "12", "12"});
    cases.push_back({"CrLf", Text("ff 0a\r\n34"), TPasteBy::CtrlV, "", "ff 0a", "ff 0a", "ff 0a"});
    cases.push_back({"Latin1String",
                     Text("Gr\xF6\xDF"
                          "e 123456789",
                          "STRING"),
                     TPasteBy::CtrlV, "",
                     "Gr\xC3\xB6\xC3\x9F"
                     "e 1234",
                     "Gr\xC3\xB6\xC3\x9F"
                     "e 123456789",
                     "Gr\xC3\xB6\xC3\x9F"
                     "e 123456789"});
    {
        TOwnerAnswer text = Text("caf\xE9", "TEXT");
        text.Type = "STRING";
        cases.push_back({"TextAsLatin1", text, TPasteBy::CtrlV, "", "caf\xC3\xA9", "caf\xC3\xA9",
                         "caf\xC3\xA9"});
    }
    cases.push_back({"InvalidUtf8",
                     Text("1\xFF"
                          "2\xE2\x82"),
                     TPasteBy::CtrlV, "",
                     "1\xEF\xBF\xBD"
                     "2\xEF\xBF\xBD",
                     "1\xEF\xBF\xBD"
                     "2\xEF\xBF\xBD",
                     "1\xEF\xBF\xBD"
                     "2\xEF\xBF\xBD"});
    {
        TOwnerAnswer plain = Text("77");
        plain.ListsTargets = false;
        cases.push_back({"NoTargetsList", plain, TPasteBy::CtrlV, "", "77", "77", "77"});
    }
    cases.push_back({"ChunkedWithSize1MiB", Chunked(kOnes, true), TPasteBy::CtrlV, "",
                     kOnes.substr(0, 10), kOnes.substr(0, 15), kBinaryOnes});
    {
        TOwnerAnswer unsized = Chunked(kZeros + "\n111", false);
        unsized.Chunk = 100000;
        cases.push_back({"ChunkedWithoutSizeAndALineBreak", unsized, TPasteBy::CtrlV, "",
                         kZeros.substr(0, 10), kZeros.substr(0, 15),
                         kZeros.substr(0, kUnlimitedBoxRoom)});
    }
    {
        TOwnerAnswer slow = Text("42");
        slow.DelayMs = 400;
        cases.push_back({"SlowOwner", slow, TPasteBy::CtrlV, "", "42", "42", "42"});
        TOwnerAnswer slowChunks = Chunked(std::string(300000, '1'), true);
        slowChunks.DelayMs = 30;
        cases.push_back({"SlowChunks", slowChunks, TPasteBy::CtrlV, "", kOnes.substr(0, 10),
                         kOnes.substr(0, 15), kBinaryOnes});
    }
    {
        // Chunks small enough that half of them do not fill a box.
        TOwnerAnswer stall = Chunked(std::string(64, '1'), true);
        stall.Chunk = 4;
        stall.StallsHalfWay = true;
        cases.push_back({"StallsHalfWay", stall, TPasteBy::CtrlV, "5", "5", "5", "5", true});
        TOwnerAnswer silent = Text("12");
        silent.Silent = true;
        cases.push_back({"NeverAnswers", silent, TPasteBy::CtrlV, "5", "5", "5", "5", true});
    }
    cases.push_back({"MenuPaste", Text("3\n4"), TPasteBy::Menu, "", "3", "3", "3"});
    cases.push_back({"MenuPasteChunked", Chunked(kOnes, false), TPasteBy::Menu, "",
                     kOnes.substr(0, 10), kOnes.substr(0, 15), kBinaryOnes});
    {
        TOwnerAnswer primary = Text("65\n1");
        primary.Selection = "PRIMARY";
        cases.push_back(
            {"MiddleButtonPrimary", primary, TPasteBy::MiddleButton, "", "65", "65", "65"});
        TOwnerAnswer primaryChunked = Chunked(kOnes, false);
        primaryChunked.Selection = "PRIMARY";
        cases.push_back({"MiddleButtonPrimaryChunked", primaryChunked, TPasteBy::MiddleButton, "",
                         kOnes.substr(0, 10), kOnes.substr(0, 15), kBinaryOnes});
    }
    return cases;
}

struct TBoxes {
    std::string Decimal, Hex, Binary;
    bool operator==(const TBoxes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBoxes& b) {
    return out << '"' << b.Decimal << "\" \"" << b.Hex << "\" \"" << b.Binary.substr(0, 40) << '"';
}

TBoxes ReadBoxes(TGuiHarness& gui) {
    return gui.Gui([] {
        return TBoxes{Form1->Edit1->Text(), Form1->Edit2->Text(), Form1->Edit3->Text()};
    });
}

void PasteInto(TGuiHarness& gui, TEdit* box, TPasteBy by) {
    TPoint at = gui.CentreOf(box);
    switch (by) {
    case TPasteBy::CtrlV:
        gui.Key("v", "ctrl");
        break;
    case TPasteBy::Menu:
        gui.Click(at.X, at.Y, 3);
        // Undo, Cut and Copy greyed: nothing changed or selected yet.
        for (int i = gui.MenuSteps(0, 3); i > 0; --i) {
            gui.Key("Down");
        }
        gui.Key("Return");
        break;
    case TPasteBy::MiddleButton:
        gui.Click(at.X, at.Y, 2);
        break;
    }
}

// Puts the caret at the end of the box's text, the box focused.
void Prepare(TGuiHarness& gui, TEdit* box, const std::string& before) {
    gui.Gui([&] { box->SetText(before); });
    gui.ClickControl(box);
    gui.Key("End");
}

// After Enter the three boxes show what the box's text typed would give.
void ExpectEnterParsesAsTyped(TGuiHarness& gui, TEdit* box, const std::string& text) {
    gui.Key("Return");
    TBoxes pasted = ReadBoxes(gui);
    gui.Gui([&] { box->SetText(text); });
    gui.Key("Return");
    EXPECT_EQ(pasted, ReadBoxes(gui)) << "Enter after the paste";
}

class ClipboardPaste : public testing::TestWithParam<TPasteCase> {};

TEST_P(ClipboardPaste, IntoEachBox) {
    const TPasteCase& c = GetParam();
    TGuiHarness gui;
    struct TBox {
        const char* Label;
        TEdit* Edit;
        std::string Expected;
        std::size_t Limit;
    } boxes[] = {{"Decimal", Form1->Edit1, c.Decimal, 10},
                 {"Hex", Form1->Edit2, c.Hex, 15},
                 {"Binary", Form1->Edit3, c.Binary, kUnlimitedBoxRoom}};
    for (const TBox& box : boxes) {
        SCOPED_TRACE(box.Label);
        Prepare(gui, box.Edit, c.Before);
        std::string text;
        {
            TClipboardOwner owner(c.Answer);
            ASSERT_TRUE(owner.Owns());
            const auto start = TClock::now();
            PasteInto(gui, box.Edit, c.By);
            // Whatever the owner does, the program goes on taking input.
            const auto answered = TClock::now();
            gui.Settle();
            EXPECT_LT(TClock::now() - answered, 1s) << "the program answered late";
            if (c.Fails) {
                // Past the time the program gives an owner that stops.
                std::this_thread::sleep_for(2500ms);
                gui.Settle();
            } else {
                gui.WaitUntil([&] { return box.Edit->Text() == box.Expected; }, 10s);
                std::printf(
                    "[ paste   ] %s into %s: %lld ms\n", c.Name, box.Label,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start)
                            .count()));
            }
            text = gui.Gui([&] { return box.Edit->Text(); });
            EXPECT_EQ(Shown(text), Shown(box.Expected));
        }
        EXPECT_EQ(ValidUtf8(text), text) << "not valid UTF-8";
        EXPECT_LE(Characters(text), box.Limit);
        if (c.Fails) {
            // The program gave up that owner and takes the next paste.
            TClipboardOwner next(Text("9"));
            ASSERT_TRUE(next.Owns());
            gui.Key("End");
            gui.Key("v", "ctrl");
            gui.WaitUntil([&] { return box.Edit->Text() == c.Before + "9"; });
            text = gui.Gui([&] { return box.Edit->Text(); });
            EXPECT_EQ(text, c.Before + "9") << "the paste after a failed one";
        }
        ExpectEnterParsesAsTyped(gui, box.Edit, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardPaste, testing::ValuesIn(PasteCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(ClipboardKeys, NoKeyPutsALineBreakIntoABox) {
    TGuiHarness gui;
    struct TKeyCase {
        const char* Key;
        const char* Modifiers;
        // Enter's own keys convert the box; the others leave it as it was.
        bool Converts;
    };
    const TKeyCase cases[] = {{"j", "ctrl", false},    {"m", "ctrl", false},
                              {"Linefeed", "", false}, {"j", "ctrl+shift", false},
                              {"KP_Enter", "", true},  {"Return", "shift", true}};
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.Modifiers) + " " + c.Key);
        Prepare(gui, Form1->Edit3, "10");
        gui.Key(c.Key, c.Modifiers);
        const std::string text = gui.Gui([] { return Form1->Edit3->Text(); });
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(text, c.Converts ? "00000000 00000000 00000000 00000010" : "10");
        gui.Type("1");
        EXPECT_EQ(gui.Gui([] { return Form1->Edit3->Text(); }), text + "1")
            << "the caret stayed at the end";
    }
}

TEST(ClipboardCopy, WhatABoxHoldsComesBackWholeToAnotherProgram) {
    TGuiHarness gui;
    // 16 MiB, more than the server takes in one request.
    std::string large(16 * kMiB, '0');
    for (std::size_t i = 0; i < large.size(); i += 7) {
        large[i] = '1';
    }
    gui.Gui([&] { Form1->Edit3->SetText(large); });
    gui.ClickControl(Form1->Edit3);
    gui.Key("a", "ctrl");
    gui.Key("c", "ctrl");
    std::string type;
    std::optional<std::string> copied = ReadSelection("CLIPBOARD", "UTF8_STRING", 30000, &type);
    ASSERT_TRUE(copied.has_value()) << "no answer";
    EXPECT_EQ(copied->size(), large.size());
    EXPECT_TRUE(*copied == large) << "the bytes differ";
    EXPECT_EQ(type, "UTF8_STRING");

    // STRING is Latin-1; the menu's Cut serves the clipboard too.
    gui.Gui([] { Form1->Edit1->SetText("caf\xC3\xA9"); });
    gui.ClickControl(Form1->Edit1);
    gui.Key("a", "ctrl");
    gui.Key("x", "ctrl");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "");
    EXPECT_EQ(ReadSelection("CLIPBOARD", "STRING", 5000, &type),
              std::optional<std::string>("caf\xE9"));
    EXPECT_EQ(type, "STRING");
    EXPECT_EQ(ReadSelection("CLIPBOARD", "TEXT", 5000), std::optional<std::string>("caf\xC3\xA9"));
    EXPECT_EQ(ReadSelection("CLIPBOARD", "MULTIPLE", 5000), std::nullopt) << "refused";
    // Pasted back into the program from its own copy.
    gui.Key("v", "ctrl");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "caf\xC3\xA9");

    // A double click selects the word and offers it as the primary selection.
    gui.Gui([] { Form1->Edit2->SetText("ab12"); });
    TPoint at = gui.Gui([] {
        TPoint origin = Form1->Edit2->ClientOrigin();
        return TPoint{origin.X + 12, origin.Y + Form1->Edit2->Height() / 2};
    });
    gui.Click(at.X, at.Y);
    gui.Click(at.X, at.Y);
    EXPECT_EQ(ReadSelection("PRIMARY", "UTF8_STRING", 5000), std::optional<std::string>("ab12"));
}

TEST(ClipboardPasteTimes, IntoTheBinaryBox) {
    TGuiHarness gui;
    for (std::size_t size : {64 * 1024ul, kMiB, 16 * kMiB}) {
        SCOPED_TRACE(size);
        Prepare(gui, Form1->Edit3, "");
        TOwnerAnswer answer = Chunked(std::string(size, '1'), true);
        answer.Chunk = 256 * 1024;
        TClipboardOwner owner(answer);
        ASSERT_TRUE(owner.Owns());
        const auto start = TClock::now();
        gui.Key("v", "ctrl");
        const std::size_t kept = std::min(size, kUnlimitedBoxRoom);
        EXPECT_TRUE(gui.WaitUntil([&] { return Form1->Edit3->Text().size() == kept; }, 30s));
        const auto pasted = TClock::now();
        gui.Settle();
        const auto answered = TClock::now();
        std::printf(
            "[ paste   ] %zu bytes into the Binary box: %lld ms, then answering in %lld ms\n", size,
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(pasted - start).count()),
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(answered - pasted).count()));
        EXPECT_LT(answered - pasted, 2s);
    }
}

} // namespace
