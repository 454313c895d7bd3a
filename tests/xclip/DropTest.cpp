// Drops from other programs on X: a drag source of the test's own moves
// over a box, drops, and answers the drop's selection the way a case
// chooses (a type, the chunked transfer announcing any size, slowly,
// stalling or vanishing half way). Every case goes into each of the three
// boxes; the box must hold the first line of the text, valid and within
// its room, or stay as it was with nothing of a part received; the source
// is told the outcome; the program answers a key within 1 s throughout,
// stays within a bound of memory, and takes the next drop.
#include "tests/support/BoxText.h"
#include "tests/support/DragSource.h"
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "text/Utf8.h"
#include "vcl/OutsideText.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

const std::size_t kMiB = 1 << 20;
// The most a box without a limit takes from outside.
const std::size_t kUnlimitedRoom = kUnlimitedBoxRoom;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory aside for a while.
constexpr long kMemoryBoundKiB = 128 * 1024;
#else
// What a drop may add to the program's peak, whatever the source sends.
constexpr long kMemoryBoundKiB = 24 * 1024;
#endif

enum class TOutcome {
    // The box takes the text.
    Taken,
    // Refused before the drop: the status said no, nothing was asked.
    Refused,
    // Taken on, but nothing complete came: given up, the box as it was.
    GivenUp,
    // A source of a version not offered is not answered at all.
    Ignored,
};

struct TDropCase {
    const char* Name;
    // Dropped one after another, each into the box as Before left it.
    std::vector<TDragAnswer> Drops;
    TOutcome Outcome = TOutcome::Taken;
    // What a box without a limit holds after the last drop (cut to each
    // box's room for the others).
    std::string Line;
    std::string Before;
};

std::ostream& operator<<(std::ostream& out, const TDropCase& c) {
    return out << c.Name;
}

TDragAnswer Plain(std::string bytes, std::string type = "UTF8_STRING") {
    TDragAnswer answer;
    answer.Bytes = std::move(bytes);
    answer.Types = {std::move(type)};
    return answer;
}

TDragAnswer Chunked(std::string bytes, std::size_t size, std::optional<long> announces = {}) {
    TDragAnswer answer = Plain(std::move(bytes));
    answer.Size = size;
    answer.Incremental = true;
    answer.Announces = announces;
    return answer;
}

TDropCase Case(const char* name, std::vector<TDragAnswer> drops, TOutcome outcome, std::string line,
               std::string before = "") {
    return TDropCase{name, std::move(drops), outcome, std::move(line), std::move(before)};
}

std::string Repeated(const std::string& bytes, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += bytes;
    }
    return text.substr(0, size);
}

std::vector<TDropCase> DropCases() {
    std::vector<TDropCase> cases;
    cases.push_back(Case("Utf8String", {Plain("12")}, TOutcome::Taken, "12"));
    cases.push_back(Case("TextPlainUtf8", {Plain("caf\xC3\xA9 4096", "text/plain;charset=utf-8")},
                         TOutcome::Taken, "caf\xC3\xA9 4096"));
    cases.push_back(Case("Latin1String",
                         {Plain("Gr\xF6\xDF"
                                "e 123456789",
                                "STRING")},
                         TOutcome::Taken,
                         "Gr\xC3\xB6\xC3\x9F"
                         "e 123456789"));
    {
        TDragAnswer many = Plain("77");
        many.Types = {"text/uri-list", "image/png", "text/html", "STRING", "UTF8_STRING"};
        cases.push_back(Case("TypeListOfFive", {many}, TOutcome::Taken, "77"));
    }
    {
        TDragAnswer older = Plain("34");
        older.Version = 3;
        cases.push_back(Case("Version3Source", {older}, TOutcome::Taken, "34"));
        older.Version = 4;
        cases.push_back(Case("Version4Source", {older}, TOutcome::Taken, "34"));
        older.Version = 6;
        cases.push_back(Case("Version6SourceIgnored", {older}, TOutcome::Ignored, "5", "5"));
    }
    cases.push_back(Case("MultiLine", {Plain("12\n34\n56")}, TOutcome::Taken, "12"));
    cases.push_back(Case("CrLf", {Plain("ff 0a\r\n34")}, TOutcome::Taken, "ff 0a"));
    {
        TDragAnswer huge = Plain("1");
        huge.Size = kMiB;
        huge.Chunk = kMiB;
        cases.push_back(
            Case("Huge1MiBWhole", {huge}, TOutcome::Taken, std::string(kUnlimitedRoom, '1')));
        TDragAnswer hugeChunked = Chunked("10", 64 * kMiB);
        hugeChunked.Chunk = 256 * 1024;
        cases.push_back(Case("Huge64MiBChunked", {hugeChunked}, TOutcome::Taken,
                             Repeated("10", kUnlimitedRoom)));
    }
    cases.push_back(Case("ChunkedAnnouncingMinusOne", {Chunked("1", 100000, -1)}, TOutcome::Taken,
                         std::string(kUnlimitedRoom, '1')));
    cases.push_back(Case("ChunkedAnnouncing2To31", {Chunked("1", 100000, 1L << 31)},
                         TOutcome::Taken, std::string(kUnlimitedRoom, '1')));
    cases.push_back(Case("ChunkedExactSize1000", {Chunked("1", 1000)}, TOutcome::Taken,
                         std::string(1000, '1')));
    cases.push_back(Case("ChunkedExactSize1MiBThen1MiBPlus8",
                         {Chunked("0", kMiB), Chunked("1", kMiB + 8)}, TOutcome::Taken,
                         std::string(kUnlimitedRoom, '1')));
    cases.push_back(Case("ChunkedExactSize4008EightTimes",
                         std::vector<TDragAnswer>(8, Chunked("10", 4008)), TOutcome::Taken,
                         Repeated("10", 4008)));
    {
        TDragAnswer stall = Chunked("1", kMiB);
        stall.Chunk = 4;
        stall.StallsAfter = 2;
        cases.push_back(Case("StallsAfterTwoChunks", {stall}, TOutcome::GivenUp, "5", "5"));
        TDragAnswer vanish = Chunked("1", kMiB);
        vanish.Chunk = 4;
        vanish.VanishesAfter = 2;
        cases.push_back(Case("VanishesAfterTwoChunks", {vanish}, TOutcome::GivenUp, "5", "5"));
        TDragAnswer gone = Plain("12");
        gone.VanishesAfter = 0;
        cases.push_back(Case("VanishesWhenAsked", {gone}, TOutcome::GivenUp, "5", "5"));
        TDragAnswer silent = Plain("12");
        silent.StallsAfter = 0;
        cases.push_back(Case("NeverAnswers", {silent}, TOutcome::GivenUp, "5", "5"));
    }
    cases.push_back(
        Case("NoTextType", {Plain("\x89PNG", "image/png")}, TOutcome::Refused, "5", "5"));
    return cases;
}

struct TBox {
    const char* Label;
    TEdit* Edit;
    std::size_t Room;
};

std::vector<TBox> Boxes() {
    return {{"Decimal", Form1->Edit1, 10},
            {"Hex", Form1->Edit2, 15},
            {"Binary", Form1->Edit3, kUnlimitedRoom}};
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        at += Utf8CharacterLength(text, at);
    }
    return text.substr(0, at);
}

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return -1;
}

// The peak from now on: the kernel's high-water mark set back to what the
// process holds now.
long ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS:");
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ExpectAnswersWithin1s(TGuiHarness& gui) {
    const auto start = TClock::now();
    gui.Settle();
    EXPECT_LT(TClock::now() - start, 1s) << "the program answered late";
}

// The source drops and is told no: its data never asked for, and the
// program answers a key within a second.
void ExpectDropRefused(TGuiHarness& gui, TDragSource& source) {
    source.Drop();
    const auto finished = source.WaitForFinished(5000);
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(finished->Taken);
    EXPECT_FALSE(source.Requested());
    ExpectAnswersWithin1s(gui);
}

std::string TextOf(TGuiHarness& gui, TEdit* box) {
    return gui.Gui([&] { return box->Text(); });
}

// An ordinary drop afterwards: the program took the last one and goes on.
void ExpectLaterDropWorks(TGuiHarness& gui, TEdit* box) {
    gui.Gui([&] { box->SetText(""); });
    TDragSource source(Plain("9"));
    ASSERT_TRUE(source.Ready());
    const TPoint at = gui.CentreOf(box);
    EXPECT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true)) << "the later drop";
    source.Drop();
    EXPECT_TRUE(gui.WaitUntil([&] { return box->Text() == "9"; }, 5s)) << "the later drop";
    const auto finished = source.WaitForFinished(5000);
    ASSERT_TRUE(finished.has_value()) << "no XdndFinished for the later drop";
    EXPECT_TRUE(finished->Taken);
}

class Drop : public testing::TestWithParam<TDropCase> {};

TEST_P(Drop, IntoEachBox) {
    const TDropCase& c = GetParam();
    TGuiHarness gui;
    for (const TBox& box : Boxes()) {
        SCOPED_TRACE(box.Label);
        const std::string expected =
            c.Outcome == TOutcome::Taken ? FirstCharacters(c.Line, box.Room) : c.Before;
        const TPoint at = gui.CentreOf(box.Edit);
        const long base = ResetPeak();
        for (const TDragAnswer& answer : c.Drops) {
            gui.Gui([&] { box.Edit->SetText(c.Before); });
            TDragSource source(answer);
            ASSERT_TRUE(source.Ready());
            const std::optional<bool> status =
                source.MoveTo(at.X, at.Y, c.Outcome == TOutcome::Ignored ? 300 : 2000);
            if (c.Outcome == TOutcome::Ignored) {
                EXPECT_EQ(status, std::nullopt) << "a source of another version was answered";
            } else {
                ASSERT_TRUE(status.has_value()) << "no XdndStatus";
                EXPECT_EQ(*status, c.Outcome != TOutcome::Refused);
                EXPECT_EQ(source.StatusAction(),
                          c.Outcome == TOutcome::Refused ? "" : "XdndActionCopy");
            }
            const double cpu = CpuSeconds();
            const auto start = TClock::now();
            source.Drop();
            ExpectAnswersWithin1s(gui);
            const bool gone = answer.VanishesAfter >= 0;
            std::optional<TFinished> finished;
            if (c.Outcome == TOutcome::Taken) {
                // Told once the box has the text.
                finished = source.WaitForFinished(10000);
                std::printf(
                    "[ drop    ] %s into %s: %lld ms\n", c.Name, box.Label,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start)
                            .count()));
            } else if (c.Outcome == TOutcome::GivenUp) {
                // Past the time the program gives a source that stops.
                std::this_thread::sleep_for(2500ms);
                ExpectAnswersWithin1s(gui);
                // Waiting is no work: nothing polled meanwhile.
                const double used = CpuSeconds() - cpu;
                std::printf("[ stall   ] %s into %s: %.2f CPU seconds in 2.5 s\n", c.Name,
                            box.Label, used);
                EXPECT_LT(used, 0.5) << "CPU seconds while the source stalled";
                finished = source.WaitForFinished(gone ? 100 : 1000);
            } else {
                finished = source.WaitForFinished(c.Outcome == TOutcome::Ignored ? 300 : 2000);
            }
            if (c.Outcome == TOutcome::Ignored || gone) {
                // A source gone can be told nothing.
                EXPECT_FALSE(finished.has_value());
            } else {
                ASSERT_TRUE(finished.has_value()) << "no XdndFinished";
                const bool told = answer.Version >= 5;
                EXPECT_EQ(finished->Taken, told && c.Outcome == TOutcome::Taken);
                EXPECT_EQ(finished->Action,
                          told && c.Outcome == TOutcome::Taken ? "XdndActionCopy" : "");
            }
            if (c.Outcome == TOutcome::Refused) {
                EXPECT_FALSE(source.Requested()) << "a refused drop's data was asked for";
            }
        }
        const std::string text = TextOf(gui, box.Edit);
        EXPECT_EQ(Shown(text), Shown(expected));
        EXPECT_EQ(ValidUtf8(text), text) << "not valid UTF-8";
        EXPECT_LE(Characters(text), box.Room);
        const long peak = StatusKiB("VmHWM:");
        std::printf("[ memory  ] %s into %s: peak %ld KiB over %ld KiB\n", c.Name, box.Label,
                    peak - base, base);
        EXPECT_LT(peak - base, kMemoryBoundKiB) << "KiB over the program's size before the drop";
        ExpectLaterDropWorks(gui, box.Edit);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Drop, testing::ValuesIn(DropCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// A slow drop into one box while the user types into another: the key is
// neither lost nor does it end the drop.
TEST(DropWhileTyping, AKeyNeitherEndsTheDropNorIsLost) {
    TGuiHarness gui;
    gui.Gui([] {
        Form1->Edit1->SetText("");
        Form1->Edit3->SetText("");
    });
    gui.ClickControl(Form1->Edit3);
    TDragAnswer slow = Chunked("1234567890", 10);
    slow.Chunk = 2;
    slow.DelayMs = 150;
    TDragSource source(slow);
    ASSERT_TRUE(source.Ready());
    const TPoint at = gui.CentreOf(Form1->Edit1);
    ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
    source.Drop();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(source.ChunksSent(), 5) << "the drop ended before the key";
    gui.Type("1");
    EXPECT_EQ(TextOf(gui, Form1->Edit3), "1") << "the key typed during the drop";
    EXPECT_TRUE(gui.WaitUntil([] { return Form1->Edit1->Text() == "1234567890"; }, 5s));
    EXPECT_EQ(TextOf(gui, Form1->Edit1), "1234567890");
    const auto finished = source.WaitForFinished(5000);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(finished->Taken);
}

// Answers for the drop's selection that no request of ours asked for, sent
// to the form's window after a drop, put nothing into a box.
TEST(DropForgery, ASelectionNotifyAfterADropIsIgnored) {
    TGuiHarness gui;
    gui.Gui([] { Form1->Edit1->SetText(""); });
    const TPoint at = gui.CentreOf(Form1->Edit1);
    unsigned long window = 0;
    {
        TDragSource source(Plain("12"));
        ASSERT_TRUE(source.Ready());
        ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
        window = source.Target();
        source.Drop();
        ASSERT_TRUE(gui.WaitUntil([] { return Form1->Edit1->Text() == "12"; }));
        ASSERT_TRUE(source.WaitForFinished(5000).has_value());
    }
    // The property the toolkit once read drops from, and the transfers' own.
    for (const char* property :
         {"SECONDARY", "_NUMORA_PASTE_0", "_NUMORA_PASTE_1", "XdndSelection"}) {
        ForgeDropAnswer(window, property, "666");
    }
    ExpectAnswersWithin1s(gui);
    std::this_thread::sleep_for(200ms);
    ExpectAnswersWithin1s(gui);
    EXPECT_EQ(TextOf(gui, Form1->Edit1), "12");
    ExpectLaterDropWorks(gui, Form1->Edit1);
}

// A source that leaves before dropping leaves nothing; one that sends
// XdndLeave after its drop (out of turn) does not end the drop.
TEST(DropLeave, LeavingMidWayLeavesTheBoxAsItWas) {
    TGuiHarness gui;
    gui.Gui([] { Form1->Edit2->SetText("5"); });
    const TPoint at = gui.CentreOf(Form1->Edit2);
    {
        TDragSource source(Plain("12"));
        ASSERT_TRUE(source.Ready());
        ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
        source.Leave();
        ExpectAnswersWithin1s(gui);
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(source.Requested());
        EXPECT_EQ(TextOf(gui, Form1->Edit2), "5");
    }
    {
        gui.Gui([] { Form1->Edit2->SetText(""); });
        TDragAnswer slow = Chunked("abc", 3);
        slow.Chunk = 1;
        slow.DelayMs = 100;
        TDragSource source(slow);
        ASSERT_TRUE(source.Ready());
        ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
        source.Drop();
        const unsigned long target = source.Target();
        source.Leave();
        (void)target;
        EXPECT_TRUE(gui.WaitUntil([] { return Form1->Edit2->Text() == "abc"; }, 5s));
    }
    ExpectLaterDropWorks(gui, Form1->Edit2);
}

// Where no input may go, no drop goes: a disabled or hidden box, a full
// one, the main window under a modal dialog.
TEST(DropRefused, WhereNoInputMayGo) {
    TGuiHarness gui;
    const TPoint at = gui.CentreOf(Form1->Edit1);
    auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        TDragSource source(Plain("12"));
        ASSERT_TRUE(source.Ready());
        EXPECT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(false));
        ExpectDropRefused(gui, source);
    };
    gui.Gui([] {
        Form1->Edit1->SetText("3");
        Form1->Edit1->SetEnabled(false);
    });
    refused("disabled");
    gui.Gui([] {
        Form1->Edit1->SetEnabled(true);
        Form1->Edit1->SetVisible(false);
    });
    refused("hidden");
    gui.Gui([] {
        Form1->Edit1->SetVisible(true);
        Form1->Edit1->SetText("1234567890");
    });
    refused("full");
    EXPECT_EQ(TextOf(gui, Form1->Edit1), "1234567890");
    ExpectLaterDropWorks(gui, Form1->Edit1);
}

// Under a modal dialog the main window takes no input, and no drop.
TEST(DropRefused, OnTheMainWindowUnderAModalDialog) {
    TGuiHarness gui;
    // The main window's X window, as a source finds it.
    unsigned long mainWindow = 0;
    {
        TDragSource source(Plain("12"));
        ASSERT_TRUE(source.Ready());
        const TPoint at = gui.CentreOf(Form1->Edit1);
        ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
        mainWindow = source.Target();
        source.Leave();
    }
    gui.Gui([] { Form1->Edit1->SetText(""); });
    gui.ClickControl(Form1->Button2); // About, shown modally
    ASSERT_TRUE(gui.WaitUntil([] { return Form2->Visible(); }));
    int tried = 0;
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
        const std::string before = TextOf(gui, box);
        TDragSource source(Plain("12"));
        ASSERT_TRUE(source.Ready());
        const TPoint at = gui.CentreOf(box);
        const std::optional<bool> status = source.MoveTo(at.X, at.Y);
        if (source.Target() != mainWindow) {
            // The dialog lies over this box.
            continue;
        }
        ++tried;
        EXPECT_EQ(status, std::optional<bool>(false));
        ExpectDropRefused(gui, source);
        EXPECT_EQ(TextOf(gui, box), before);
    }
    EXPECT_GT(tried, 0) << "the dialog covered every box";
}

// The text goes in where the pointer lets go, nothing replaced.
TEST(DropPlace, TheTextGoesInAtThePointer) {
    TGuiHarness gui;
    struct TPlace {
        const char* Name;
        int Dx;
        std::string Expected;
    };
    for (const TPlace& place : {TPlace{"start", 6, "21111"}, TPlace{"end", -6, "11112"}}) {
        SCOPED_TRACE(place.Name);
        gui.Gui([] {
            Form1->Edit3->SetText("1111");
            Form1->Edit3->SelectAll();
        });
        const TPoint at = gui.Gui([&] {
            TPoint origin = Form1->Edit3->ClientOrigin();
            const int x =
                place.Dx > 0 ? origin.X + place.Dx : origin.X + Form1->Edit3->Width() + place.Dx;
            return TPoint{x, origin.Y + Form1->Edit3->Height() / 2};
        });
        TDragSource source(Plain("2"));
        ASSERT_TRUE(source.Ready());
        ASSERT_EQ(source.MoveTo(at.X, at.Y), std::optional<bool>(true));
        source.Drop();
        EXPECT_TRUE(gui.WaitUntil([&] { return Form1->Edit3->Text() == place.Expected; }));
        EXPECT_EQ(TextOf(gui, Form1->Edit3), place.Expected);
    }
}

} // namespace
