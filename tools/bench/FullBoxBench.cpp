// Key to repaint with the Binary box full, the box without a length limit:
// on X the Linux program, with --wine the Windows program under Wine, each
// on a private Xvfb with no window manager.
//   bench_full_box [--wine] NUMORA_EXE [RUNS] [PASTED_CHARACTERS...]
//
// Each run starts the program, moves the focus to the Binary box by Tab
// (which selects its text), pastes PASTED_CHARACTERS ones from a clipboard
// owner of its own, and types zeros at the box's end. A key is
// timed from its press until the window's repaint has settled: the last
// damage (XDamage) before kSettleMs without any. A picture of the window
// taken before and after the key must differ, so a key that went nowhere
// is caught. Without sizes the paste is larger than any box takes, so the
// box holds what the program lets a paste put in: kUnlimitedBoxRoom.
//
// NUMORA_BENCH_TRACE=1 prints the damage, and
// keeps a picture of the window after each timed key in
// /tmp/full-box-N.ppm.
#include "tests/support/ClipboardOwner.h"
#include "tools/bench/PrivateScreen.h"
#include "tools/bench/Repaint.h"
#include "tools/bench/Summary.h"
#include "tools/bench/WinePrefix.h"
#include "vcl/OutsideText.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kKeysPerRun = 5;
constexpr double kMapTimeoutMs = 15000;
constexpr double kSettleMs = 150;
// For steps that may draw nothing more.
constexpr double kQuietMs = 1000;
// Wine's edit control takes minutes for a line of some megabytes: a paste
// that has not settled by then is reported as such.
constexpr double kPasteTimeoutMs = 60000;
constexpr double kKeyTimeoutMs = 10000;
constexpr double kTargetMs = 50;

struct TRun {
    double PasteMs = -1;       // from Ctrl+V until the window settled
    std::vector<double> KeyMs; // each timed key; the failed ones left out
};

bool Tracing() {
    return getenv("NUMORA_BENCH_TRACE") != nullptr;
}

class TBench {
  public:
    TBench(TPrivateScreen& screen, bool wine)
        : screen_(screen), display_(screen.XDisplay()), wine_(wine) {}

    TRun RunOnce(const std::string& program, std::size_t pasted) {
        TRun run;
        screen_.Drain();
        const pid_t pid = screen_.Start(wine_ ? std::vector<std::string>{"wine", program}
                                              : std::vector<std::string>{program});
        const Window window = screen_.WaitForMap(pid, NowMs() + kMapTimeoutMs, wine_);
        if (Tracing()) {
            std::fprintf(stderr, "window 0x%lx\n", window);
        }
        if (window != None) {
            TDamageWatch damage(screen_, window);
            auto settle = [&](double timeout) {
                return damage.Settle(timeout, kSettleMs, timeout, Tracing());
            };
            settle(kQuietMs);
            XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
            settle(kQuietMs);
            // Decimal box first in tab order, then Hex, then Binary.
            PressKey(display_, XK_Tab);
            PressKey(display_, XK_Tab);
            settle(kQuietMs);
            TOwnerAnswer answer;
            answer.Bytes = std::string(pasted, '1');
            const TClipboardOwner owner(answer);
            if (wine_) {
                // Wine takes note of a new owner on its own time.
                usleep(300000);
            }
            const double start = NowMs();
            PressKey(display_, XK_v, XK_Control_L);
            const double settled = settle(kPasteTimeoutMs);
            run.PasteMs = settled > 0 ? settled - start : -1;
            for (int key = 0; key < kKeysPerRun && run.PasteMs >= 0; ++key) {
                const std::vector<char> before = screen_.Picture(window, screen_.Extent(window));
                const double pressed = NowMs();
                PressKey(display_, XK_0);
                const double last = settle(kKeyTimeoutMs);
                if (Tracing()) {
                    SavePicture(window, "/tmp/full-box-" + std::to_string(key) + ".ppm");
                }
                if (last > 0 && screen_.Picture(window, screen_.Extent(window)) != before) {
                    run.KeyMs.push_back(last - pressed);
                }
            }
        }
        screen_.Stop(pid);
        usleep(150000);
        screen_.Drain();
        return run;
    }

  private:
    void SavePicture(Window window, const std::string& path) {
        const TImage image = screen_.Grab(window, screen_.Extent(window));
        FILE* file = image ? std::fopen(path.c_str(), "wb") : nullptr;
        if (!file) {
            return;
        }
        std::fprintf(file, "P6 %d %d 255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image.get(), x, y);
                std::fputc(static_cast<int>((pixel >> 16) & 0xFF), file);
                std::fputc(static_cast<int>((pixel >> 8) & 0xFF), file);
                std::fputc(static_cast<int>(pixel & 0xFF), file);
            }
        }
        std::fclose(file);
    }

    TPrivateScreen& screen_;
    Display* display_;
    bool wine_;
};

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool wine = argc > 1 && std::strcmp(argv[1], "--wine") == 0;
    first += wine;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--wine] NUMORA_EXE [RUNS] [PASTED_CHARACTERS...]\n",
                     argv[0]);
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[first]).string();
    const int runs = std::max(argc > first + 1 ? std::atoi(argv[first + 1]) : kDefaultRuns, 1);
    std::vector<std::size_t> sizes;
    for (int i = first + 2; i < argc; ++i) {
        sizes.push_back(static_cast<std::size_t>(std::atol(argv[i])));
    }
    const bool full = sizes.empty();
    if (full) {
        sizes.push_back(kUnlimitedBoxRoom * 4);
    }

    TWinePrefix prefix;
    if (wine && !prefix.Make(std::filesystem::path(program).parent_path().string(), "full-box")) {
        return 1;
    }
    TPrivateScreen screen;
    if (!screen.Open()) {
        return 1;
    }
    if (wine) {
        prefix.StartServer();
    }

    TBench bench(screen, wine);
    bool met = true;
    std::printf("Binary box (no length limit) %s: key to repaint after a paste, %d runs of %d "
                "keys,\nprivate Xvfb, no window manager; the bound for text from outside is %zu\n",
                wine ? "under Wine" : "on X", runs, kKeysPerRun, kUnlimitedBoxRoom);
    std::printf("%-22s %12s %14s %12s   target\n", "pasted characters", "paste ms",
                "key median ms", "key max ms");
    for (std::size_t size : sizes) {
        std::vector<double> pastes;
        std::vector<double> keys;
        for (int i = 0; i < runs; ++i) {
            const TRun run = bench.RunOnce(program, size);
            if (run.PasteMs >= 0) {
                pastes.push_back(run.PasteMs);
            }
            keys.insert(keys.end(), run.KeyMs.begin(), run.KeyMs.end());
        }
        // -1 where nothing was measured.
        const TSummary paste = Summarise(pastes);
        const TSummary key = Summarise(keys);
        const bool ok = !keys.empty() && key.Median < kTargetMs;
        met = met && (ok || !full);
        std::printf("%-22zu %12.1f %14.2f %12.2f   < %.0f  %s\n", size,
                    pastes.empty() ? -1 : paste.Median, keys.empty() ? -1 : key.Median,
                    keys.empty() ? -1 : key.Highest, kTargetMs, ok ? "met" : "missed");
        if (keys.size() < static_cast<std::size_t>(runs * kKeysPerRun)) {
            std::printf("  %zu of %d keys left no repaint or the paste did not settle\n",
                        static_cast<std::size_t>(runs * kKeysPerRun) - keys.size(),
                        runs * kKeysPerRun);
        }
    }
    return met ? 0 : 1;
}
