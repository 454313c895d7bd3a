// Other X clients that misbehave, by accident or on purpose, each as a peer
// of the test's own on the private display: owners whose answers are huge,
// malformed, stray, stalled or gone, and requestors that never take their
// answers, flood the program, or name its own window. In every case the
// program goes on answering the user's keys within a second, the box holds
// valid text within its bound, the program's peak memory stays within the
// case's allowance, and an ordinary paste works afterwards.
#include "tests/support/BoxText.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/HostileRequestor.h"
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "text/Utf8.h"
#include "vcl/OutsideText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// The process's peak resident memory so far.
std::size_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoul(line.substr(6)) * kKiB;
        }
    }
    return 0;
}

long long Milliseconds(TClock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

enum class TBox { Decimal, Binary };

TEdit* EditOf(TBox box) {
    return box == TBox::Decimal ? Form1->Edit1 : Form1->Edit3;
}

struct THostileCase {
    const char* Name = "";
    // Pasted by Ctrl+V from this owner into Box, which holds "5" before.
    std::optional<TOwnerAnswer> Owner;
    TBox Box = TBox::Decimal;
    // What Box holds afterwards ("5": the paste was given up).
    std::string Expected = "5";
    // Or: the Binary box's text of this many bytes copied to the
    // clipboard, then read by these requestors (or 50 readers at once).
    std::size_t Copied = 0;
    std::optional<TRequestPlan> Requests;
    bool FiftyReaders = false;
    // Owners taking the clipboard from each other a thousand times a
    // second while the program pastes.
    bool Churn = false;
    // Peak memory allowed above what the program had before. The address
    // sanitizer keeps freed memory aside for a while (its quarantine is
    // 256 MiB), so it gets room for that; the old per-request copies still
    // took gigabytes.
#if defined(__SANITIZE_ADDRESS__)
    std::size_t Allowance = 256 * kMiB;
#else
    std::size_t Allowance = 48 * kMiB;
#endif
};

// For owners that answer with millions of format-32 items: what reading
// them all would take is several times this, and the owner of the test's
// own writes them in parts of half a megabyte.
constexpr std::size_t kItemsAllowance = 16 * kMiB;

std::ostream& operator<<(std::ostream& out, const THostileCase& c) {
    return out << c.Name;
}

// Pasted from owner into box; expected: what the box holds afterwards.
THostileCase Paste(const char* name, TOwnerAnswer owner, std::string expected = "5") {
    THostileCase c;
    c.Name = name;
    c.Owner = std::move(owner);
    c.Expected = std::move(expected);
    return c;
}

TRequestPlan Requests(const char* target, int count, int floodMs = 0, bool intoProgram = false) {
    TRequestPlan plan;
    plan.Target = target;
    plan.Count = count;
    plan.FloodMs = floodMs;
    plan.IntoProgramWindow = intoProgram;
    return plan;
}

THostileCase Named(const char* name) {
    THostileCase c;
    c.Name = name;
    return c;
}

// Copied bytes of the Binary box's text, then read by these requestors.
THostileCase Read(const char* name, std::size_t copied, TRequestPlan plan) {
    THostileCase c = Named(name);
    c.Copied = copied;
    c.Requests = std::move(plan);
    return c;
}

TOwnerAnswer Answer(std::string bytes) {
    TOwnerAnswer answer;
    answer.Bytes = std::move(bytes);
    return answer;
}

std::vector<THostileCase> HostileCases() {
    std::vector<THostileCase> cases;
    {
        // Four million items (the X server takes long to append more): a
        // reader that takes them all holds 32 MB in Xlib's copy alone (a
        // long an item) and as much again in its own, past this case's
        // allowance under the address sanitizer too; one that stops at its
        // bound holds a few kilobytes of them.
        TOwnerAnswer items = Answer("");
        items.Items32Target = "UTF8_STRING";
        items.Items32 = 4'000'000;
        THostileCase utf8 = Paste("Utf8AsFourMillionItems", items);
        utf8.Allowance = kItemsAllowance;
        cases.push_back(utf8);
        items = Answer("12");
        items.Items32Target = "TARGETS";
        items.Items32 = 4'000'000;
        THostileCase targets = Paste("TargetsOfFourMillionItems", items, "512");
        targets.Allowance = kItemsAllowance;
        cases.push_back(targets);
        items.Items32 = 100'000;
        cases.push_back(Paste("TargetsOfAHundredThousandAtoms", items, "512"));
    }
    {
        TOwnerAnswer huge = Answer("");
        huge.Incremental = true;
        huge.MadeBytes = 250 * kMiB;
        huge.Chunk = 256 * kKiB;
        cases.push_back(Paste("Chunked250MiBIntoDecimal", huge, "5" + std::string(9, '1')));
        THostileCase binary =
            Paste("Chunked250MiBIntoBinary", huge, "5" + std::string(kUnlimitedBoxRoom - 1, '1'));
        binary.Box = TBox::Binary;
        cases.push_back(binary);
    }
    {
        TOwnerAnswer wide = Answer("1234");
        wide.Format = 16;
        cases.push_back(Paste("Format16", wide));
        TOwnerAnswer items = Answer(std::string(8 * sizeof(long), '\1'));
        items.Format = 32;
        cases.push_back(Paste("Format32", items));
        TOwnerAnswer gone = Answer("12");
        gone.DeletesBeforeAnswer = true;
        cases.push_back(Paste("PropertyDeletedBeforeTheAnswer", gone));
    }
    {
        TOwnerAnswer strays = Answer("12");
        strays.StrayAnswers = 10'000;
        cases.push_back(Paste("TenThousandStrayAnswersFirst", strays, "512"));
    }
    {
        // Chunks small enough that half of them do not fill the box.
        TOwnerAnswer stall = Answer(std::string(64, '1'));
        stall.Incremental = true;
        stall.Chunk = 4;
        stall.StallsHalfWay = true;
        cases.push_back(Paste("StallsHalfWay", stall));
        TOwnerAnswer vanish = stall;
        vanish.StallsHalfWay = false;
        vanish.VanishesHalfWay = true;
        cases.push_back(Paste("VanishesHalfWay", vanish));
    }
    {
        THostileCase churn = Named("OwnerChurn");
        churn.Churn = true;
        cases.push_back(churn);
    }
    {
        cases.push_back(
            Read("RequestorIsTheMainWindow", 300 * kKiB, Requests("UTF8_STRING", 1, 0, true)));
        cases.push_back(Read("TwoThousandReadersThatNeverDelete", kMiB, Requests("STRING", 2000)));
        cases.push_back(Read("FloodOfStringRequests", kMiB, Requests("STRING", 0, 3000)));
        cases.push_back(Read("MultipleRequests", kMiB, Requests("MULTIPLE", 100)));
        THostileCase readers = Named("FiftyReadersAtOnce");
        readers.Copied = kMiB;
        readers.FiftyReaders = true;
        cases.push_back(readers);
    }
    return cases;
}

// A key the user presses: Tab takes the focus out of the box it was in.
// How long the program took to act on it; fails past a second.
TClock::duration MarkerKey(TGuiHarness& gui, TEdit* focused) {
    const auto start = TClock::now();
    gui.Key("Tab");
    const bool moved = gui.WaitUntil([&] { return !focused->Focused(); }, 5s);
    const auto took = TClock::now() - start;
    EXPECT_TRUE(moved) << "the program did not take the key";
    EXPECT_LT(took, 1s) << "the program answered the key late";
    return took;
}

class HostilePeer : public testing::TestWithParam<THostileCase> {};

TEST_P(HostilePeer, LeavesTheProgramAnsweringWithinItsBounds) {
    const THostileCase& c = GetParam();
    TGuiHarness gui;
    TEdit* box = gui.Gui([&] { return EditOf(c.Box); });
    std::string copied;
    if (c.Copied > 0) {
        copied.assign(c.Copied, '1');
        gui.Gui([&] { Form1->Edit3->SetText(copied); });
        gui.ClickControl(Form1->Edit3);
        gui.Key("a", "ctrl");
        gui.Key("c", "ctrl");
        gui.Settle();
        box = Form1->Edit3;
    } else {
        gui.Gui([&] { box->SetText("5"); });
        gui.ClickControl(box);
        gui.Key("End");
    }
    const std::size_t before = PeakMemory();
    TClock::duration marker{};
    const auto start = TClock::now();

    if (c.Owner) {
        TClipboardOwner owner(*c.Owner);
        ASSERT_TRUE(owner.Owns());
        gui.Key("v", "ctrl");
        // While the owner's answer is on its way in.
        const auto answering = TClock::now() + 10s;
        while (!owner.Answered() && TClock::now() < answering) {
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(100ms);
        marker = MarkerKey(gui, box);
        // Past the time an owner that stops is given.
        gui.WaitUntil([&] { return box->Text() == c.Expected; }, 3s);
        if (c.Expected == "5") {
            std::this_thread::sleep_for(2500ms);
        }
    } else if (c.Churn) {
        TOwnerChurn churn("CLIPBOARD", 1000);
        for (int i = 0; i < 20; ++i) {
            gui.ClickControl(box);
            gui.Key("v", "ctrl");
            std::this_thread::sleep_for(50ms);
        }
        marker = MarkerKey(gui, box);
        EXPECT_GT(churn.Changes(), 500);
    } else if (c.Requests) {
        gui.ClickControl(Form1->Edit1);
        THostileRequestor requestor(*c.Requests);
        std::this_thread::sleep_for(c.Requests->FloodMs > 0 ? 1000ms : 300ms);
        marker = MarkerKey(gui, Form1->Edit1);
        requestor.Finish();
        std::printf("[ peer    ] %s: %d requests, %d answered, %d refused\n", c.Name,
                    requestor.Sent(), requestor.Answered(), requestor.Refused());
        if (c.Requests->Target == "MULTIPLE") {
            EXPECT_EQ(requestor.Answered(), 0) << "MULTIPLE is refused";
        }
        // Whoever stopped taking their answers, a reader gets the text.
        std::this_thread::sleep_for(5500ms);
        EXPECT_EQ(ReadSelection("CLIPBOARD", "UTF8_STRING", 10000).value_or("").size(), c.Copied)
            << "a reader after them";
    } else if (c.FiftyReaders) {
        gui.ClickControl(Form1->Edit1);
        // Half of them as STRING, which is Latin-1.
        int whole = 0;
        std::thread readers([&] {
            whole = ReadAtOnce("CLIPBOARD", {"UTF8_STRING", "STRING"}, 50, c.Copied, '1', 20000);
        });
        marker = MarkerKey(gui, Form1->Edit1);
        readers.join();
        EXPECT_EQ(whole, 50) << "readers that got the whole text";
    }

    const std::size_t peak = PeakMemory();
    const std::string text = gui.Gui([&] { return box->Text(); });
    std::printf("[ peer    ] %s: key answered in %lld ms, peak memory +%zu KiB, box holds %s, "
                "%lld ms in all\n",
                c.Name, Milliseconds(marker), (peak - std::min(peak, before)) / kKiB,
                Shown(text).c_str(), Milliseconds(TClock::now() - start));
    EXPECT_LE(peak, before + c.Allowance)
        << "peak memory grew by " << (peak - before) / kKiB << " KiB";
    EXPECT_EQ(ValidUtf8(text), text) << "not valid UTF-8";
    if (c.Copied > 0) {
        EXPECT_TRUE(text == copied) << "the copied box changed";
    } else if (c.Churn) {
        EXPECT_LE(Characters(text), 10u);
    } else {
        EXPECT_EQ(Shown(text), Shown(c.Expected));
    }

    // An ordinary paste afterwards.
    TClipboardOwner next(Answer("9"));
    ASSERT_TRUE(next.Owns());
    gui.ClickControl(Form1->Edit1);
    gui.Key("a", "ctrl");
    gui.Key("v", "ctrl");
    EXPECT_TRUE(gui.WaitUntil([] { return Form1->Edit1->Text() == "9"; }, 3s))
        << "the next paste: " << Shown(gui.Gui([] { return Form1->Edit1->Text(); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePeer, testing::ValuesIn(HostileCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

} // namespace
