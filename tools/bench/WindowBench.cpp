// Start-up, memory and key-to-repaint benchmark: Numora.exe against a bare
// FLTK window, started in turn on one private Xvfb so that both meet the same
// server, the same caches and the same machine load.
//
// Start-up: the clock starts just before fork() and stops when the program's
// top-level window is mapped. With no window manager nobody redirects the
// map, so its MapNotify reaches us through SubstructureNotify on the root.
//
// Memory: VmRSS from /proc/PID/status, read as soon as that MapNotify is in.
//
// First paint, shown for reference: from the same start until the last
// damage of the window's first paint (see below). Work moved from before the
// map to after it shows here.
//
// Key to repaint: once the first paint has settled, the window gets the input
// focus and a few digits are typed (into Numora's Decimal box, and into the
// bare window's input). Then the timed key goes out through XTest: Enter for
// Numora, one more digit for the bare window. The X server reports every
// drawing into the window as a raw damage rectangle (XDamage). The repaint
// is over when the damage since the press covers every box the key changes
// and then no damage comes for kSettleMs; the time at which the last damage
// touching a box arrived is the end. Numora draws through a back buffer, so
// each of its repaints arrives as a copy of the whole window; taking the last
// one counts all three of its box repaints. A picture of the last box taken
// before and after the key must differ, so a key that went nowhere is caught.
//
// NUMORA_BENCH_TRACE=1 prints every damage rectangle after the timed key.
#include "tools/bench/PrivateScreen.h"
#include "tools/bench/Repaint.h"
#include "tools/bench/ResidentMemory.h"
#include "tools/bench/Summary.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultRuns = 30;
constexpr int kWarmUpRuns = 1;
constexpr double kMapTimeoutMs = 10000;
constexpr double kSettleMs = 100;
constexpr double kRepaintTimeoutMs = 3000;
constexpr const char* kTypedFirst = "30541989";

constexpr double kStartUpTarget = 1.2;
constexpr double kMemoryTarget = 1.2;
constexpr double kMemoryLimitMb = 10.0;
constexpr double kKeyTarget = 1.5;

struct TProgram {
    const char* Name;
    std::string Path;
    // Window-relative rectangles the timed key repaints.
    std::vector<TBox> Boxes;
    // Whether every pixel of each box must be repainted, or only some: an
    // FLTK input redraws just the text that changed.
    bool WholeBoxes;
    KeySym TimedKey;
};

struct TSample {
    double StartUpMs = 0;
    double RssMb = 0;
    double FirstPaintMs = 0;
    double KeyMs = 0;
};

class TSession {
  public:
    explicit TSession(TPrivateScreen& screen) : screen_(screen), display_(screen.XDisplay()) {}

    TSample Run(const TProgram& program) {
        TSample sample;
        screen_.Drain();

        double start = NowMs();
        pid_t pid = screen_.Start({program.Path});
        Window window = screen_.WaitForMap(pid, start + kMapTimeoutMs, false);
        if (window == None) {
            std::fprintf(stderr, "%s: no window mapped\n", program.Name);
            screen_.Stop(pid);
            return sample;
        }
        sample.StartUpMs = NowMs() - start;
        sample.RssMb = std::max(ResidentBytes(pid), 0.0) / 1e6;

        {
            TDamageWatch damage(screen_, window);
            double painted = Settle(damage);
            sample.FirstPaintMs = painted > 0 ? painted - start : 0;
            XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
            Settle(damage);
            for (const char* c = kTypedFirst; *c; ++c) {
                PressKey(display_, XStringToKeysym(std::string(1, *c).c_str()));
            }
            Settle(damage);

            const TBox& last = program.Boxes.back();
            std::vector<char> before = screen_.Picture(window, last);
            sample.KeyMs = TimeKey(damage, program);
            std::vector<char> after = screen_.Picture(window, last);
            if (sample.KeyMs <= 0 || before.empty() || before == after) {
                std::fprintf(stderr, "%s: the key left no complete repaint\n", program.Name);
                sample.KeyMs = 0;
            }
        }
        screen_.Stop(pid);
        return sample;
    }

  private:
    // Until the window has drawn nothing for kSettleMs.
    static double Settle(TDamageWatch& damage) { return damage.Settle(kSettleMs, kSettleMs); }

    // Milliseconds from the timed key press to the last damage of its
    // repaint, or 0 when the boxes were never all repainted.
    double TimeKey(TDamageWatch& damage, const TProgram& program) {
        std::vector<std::vector<bool>> covered;
        for (const TBox& box : program.Boxes) {
            covered.emplace_back(static_cast<std::size_t>(box.W * box.H), false);
        }

        double pressed = NowMs();
        PressKey(display_, program.TimedKey);

        double lastDamage = 0;
        bool repainted = false;
        double deadline = pressed + kRepaintTimeoutMs;
        XEvent event;
        XRectangle area{};
        while (screen_.NextEvent(event, deadline)) {
            if (!damage.IsDamage(event, &area)) {
                continue;
            }
            double arrived = NowMs();
            if (getenv("NUMORA_BENCH_TRACE")) {
                std::fprintf(stderr, "%s %.3f ms: %d,%d %dx%d\n", program.Name, arrived - pressed,
                             area.x, area.y, area.width, area.height);
            }
            bool touched = false;
            for (std::size_t i = 0; i < program.Boxes.size(); ++i) {
                touched = Cover(program.Boxes[i], area, covered[i]) || touched;
            }
            if (!touched) {
                continue;
            }
            lastDamage = arrived;
            repainted = std::all_of(covered.begin(), covered.end(), [&](const auto& mask) {
                auto isSet = [](bool b) { return b; };
                return program.WholeBoxes ? std::all_of(mask.begin(), mask.end(), isSet)
                                          : std::any_of(mask.begin(), mask.end(), isSet);
            });
            if (repainted) {
                deadline = std::min(pressed + kRepaintTimeoutMs, arrived + kSettleMs);
            }
        }
        Settle(damage);
        return repainted ? lastDamage - pressed : 0;
    }

    // Marks the part of box that area covers; true if they overlap.
    static bool Cover(const TBox& box, const XRectangle& area, std::vector<bool>& mask) {
        int left = std::max(box.X, static_cast<int>(area.x));
        int top = std::max(box.Y, static_cast<int>(area.y));
        int right = std::min(box.X + box.W, area.x + static_cast<int>(area.width));
        int bottom = std::min(box.Y + box.H, area.y + static_cast<int>(area.height));
        if (left >= right || top >= bottom) {
            return false;
        }
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                mask[static_cast<std::size_t>((y - box.Y) * box.W + (x - box.X))] = true;
            }
        }
        return true;
    }

    TPrivateScreen& screen_;
    Display* display_;
};

std::string Verdict(double ratio, double target) {
    char text[64];
    if (ratio <= target) {
        std::snprintf(text, sizeof text, "met");
    } else {
        std::snprintf(text, sizeof text, "missed by %.0f%%", (ratio / target - 1) * 100);
    }
    return text;
}

// A target of 0: a row for reference only.
void PrintRow(const char* what, const TSummary& numora, const TSummary& bare, double target) {
    double ratio = bare.Median > 0 ? numora.Median / bare.Median : 0;
    std::printf("%-30s %10.2f %10.2f %7.2f", what, numora.Median, bare.Median, ratio);
    if (target > 0) {
        std::printf("   <= %.1f  %s", target, Verdict(ratio, target).c_str());
    }
    std::printf("\n");
}

void PrintSpread(const char* what, const TSummary& numora, const TSummary& bare) {
    std::printf("  %-28s %6.2f..%-6.2f %6.2f..%-6.2f\n", what, numora.Low, numora.High, bare.Low,
                bare.High);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NUMORA_EXE BARE_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    int runs = argc > 3 ? std::atoi(argv[3]) : kDefaultRuns;
    runs = std::max(runs, 1);

    TPrivateScreen screen;
    if (!screen.Open()) {
        return 1;
    }

    // Numora's three boxes and the bare window's input, as laid out.
    TProgram numora{"Numora.exe",
                    argv[1],
                    {{5, 5, 121, 22}, {135, 5, 121, 22}, {5, 30, 366, 22}},
                    true,
                    XK_Return};
    TProgram bare{"bare FLTK window", argv[2], {{5, 5, 121, 22}}, false, XK_6};

    TSession session(screen);
    std::vector<TSample> numoraSamples;
    std::vector<TSample> bareSamples;
    for (int i = 0; i < kWarmUpRuns + runs; ++i) {
        // Alternate which goes first, so a drift in load hits both alike.
        bool numoraFirst = i % 2 == 0;
        TSample first = session.Run(numoraFirst ? numora : bare);
        TSample second = session.Run(numoraFirst ? bare : numora);
        if (i < kWarmUpRuns) {
            continue;
        }
        numoraSamples.push_back(numoraFirst ? first : second);
        bareSamples.push_back(numoraFirst ? second : first);
    }
    // A zero is a measurement that did not come off.
    auto summary = [](const std::vector<TSample>& samples, double TSample::*field) {
        std::vector<double> values;
        for (const TSample& sample : samples) {
            if (sample.*field > 0) {
                values.push_back(sample.*field);
            }
        }
        return std::pair{Summarise(values), values.size()};
    };
    auto [numoraStart, numoraStarted] = summary(numoraSamples, &TSample::StartUpMs);
    auto [bareStart, bareStarted] = summary(bareSamples, &TSample::StartUpMs);
    auto [numoraRss, numoraRssCount] = summary(numoraSamples, &TSample::RssMb);
    auto [bareRss, bareRssCount] = summary(bareSamples, &TSample::RssMb);
    auto numoraPaint = summary(numoraSamples, &TSample::FirstPaintMs).first;
    auto barePaint = summary(bareSamples, &TSample::FirstPaintMs).first;
    auto [numoraKey, numoraKeyed] = summary(numoraSamples, &TSample::KeyMs);
    auto [bareKey, bareKeyed] = summary(bareSamples, &TSample::KeyMs);

    std::printf("Window programs: median of %d runs each, alternating, on a private Xvfb\n", runs);
    std::printf("%-30s %10s %10s %7s   %-6s\n", "", "Numora.exe", "bare FLTK", "ratio", "target");
    PrintRow("start-up to window mapped, ms", numoraStart, bareStart, kStartUpTarget);
    PrintRow("resident memory at map, MB", numoraRss, bareRss, kMemoryTarget);
    PrintRow("key to repaint, ms", numoraKey, bareKey, kKeyTarget);
    PrintRow("start-up to first paint, ms", numoraPaint, barePaint, 0);
    std::printf("Numora.exe memory under %.0f MB: %s (%.2f MB; 1 MB = 10^6 bytes)\n",
                kMemoryLimitMb, numoraRss.Median < kMemoryLimitMb ? "met" : "missed",
                numoraRss.Median);
    std::printf("Key to repaint: Numora Enter in the Decimal box until all three boxes are\n"
                "repainted; bare window one typed digit until its input is repainted.\n");
    std::printf("Spread, first to third quartile:      Numora.exe    bare FLTK\n");
    PrintSpread("start-up, ms", numoraStart, bareStart);
    PrintSpread("memory, MB", numoraRss, bareRss);
    PrintSpread("key to repaint, ms", numoraKey, bareKey);
    PrintSpread("first paint, ms", numoraPaint, barePaint);

    std::size_t expected = 2 * static_cast<std::size_t>(runs);
    // The first paint is for reference: one that the damage watch came too
    // late for is only left out.
    std::size_t lost =
        expected - std::min({numoraStarted + bareStarted, numoraRssCount + bareRssCount,
                             numoraKeyed + bareKeyed});
    if (lost > 0) {
        std::printf("%zu of %zu runs missed a measurement and were left out of it\n", lost,
                    expected);
    }
    return lost * 4 > expected ? 1 : 0;
}
