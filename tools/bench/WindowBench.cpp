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
#include "tests/support/Xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

struct TBox {
    int X, Y, W, H;
};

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

// What to end if the benchmark itself is stopped half-way.
volatile sig_atomic_t runningXvfb = 0;
volatile sig_atomic_t runningProgram = 0;

void StopChildrenAndExit(int signalNumber) {
    if (runningProgram > 0) {
        kill(runningProgram, SIGKILL);
    }
    if (runningXvfb > 0) {
        kill(runningXvfb, SIGTERM);
    }
    _exit(128 + signalNumber);
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int IgnoreXError(Display*, XErrorEvent*) {
    // The program under test may be gone already when its window is looked at.
    return 0;
}

// Next event, or false once the deadline has passed.
bool NextEvent(Display* display, XEvent& event, double deadline) {
    while (XPending(display) == 0) {
        double left = deadline - NowMs();
        if (left <= 0) {
            return false;
        }
        pollfd watched{ConnectionNumber(display), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(std::ceil(left)));
    }
    XNextEvent(display, &event);
    return true;
}

double RssMb(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        return 0;
    }
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kilobytes = std::atof(line + 6);
            break;
        }
    }
    std::fclose(file);
    return kilobytes * 1024.0 / 1e6;
}

XDamageNotifyEvent AsDamage(const XEvent& event) {
    static_assert(sizeof(XDamageNotifyEvent) <= sizeof(XEvent));
    XDamageNotifyEvent damage;
    std::memcpy(&damage, &event, sizeof damage);
    return damage;
}

pid_t StartProgram(const std::string& path) {
    const pid_t pid = StartProcess({path}).Pid;
    runningProgram = pid;
    return pid;
}

void StopProgram(pid_t pid) {
    if (pid > 0) {
        StopProcess(pid);
    }
    runningProgram = 0;
}

class TSession {
  public:
    explicit TSession(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        int error = 0;
        XDamageQueryExtension(display_, &damageEvent_, &error);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    TSample Run(const TProgram& program) {
        TSample sample;
        XSync(display_, False);
        DropPendingEvents();

        double start = NowMs();
        pid_t pid = StartProgram(program.Path);
        Window window = WaitForMap(pid, start + kMapTimeoutMs);
        if (window == None) {
            std::fprintf(stderr, "%s: no window mapped\n", program.Name);
            StopProgram(pid);
            return sample;
        }
        sample.StartUpMs = NowMs() - start;
        sample.RssMb = RssMb(pid);

        Damage damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
        double painted = Settle(window);
        sample.FirstPaintMs = painted > 0 ? painted - start : 0;
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        Settle(window);
        for (const char* c = kTypedFirst; *c; ++c) {
            PressAndRelease(XStringToKeysym(std::string(1, *c).c_str()));
        }
        Settle(window);

        const TBox& last = program.Boxes.back();
        std::vector<char> before = Picture(window, last);
        sample.KeyMs = TimeKey(window, program);
        std::vector<char> after = Picture(window, last);
        if (sample.KeyMs <= 0 || before.empty() || before == after) {
            std::fprintf(stderr, "%s: the key left no complete repaint\n", program.Name);
            sample.KeyMs = 0;
        }

        XDamageDestroy(display_, damage);
        XSync(display_, False);
        StopProgram(pid);
        return sample;
    }

  private:
    void DropPendingEvents() {
        XEvent event;
        while (XPending(display_) > 0) {
            XNextEvent(display_, &event);
        }
    }

    Window WaitForMap(pid_t pid, double deadline) {
        XEvent event;
        while (NowMs() < deadline) {
            if (!NextEvent(display_, event, std::min(deadline, NowMs() + 50))) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    return None;
                }
                continue;
            }
            if (event.type == MapNotify && event.xmap.event == root_ &&
                !event.xmap.override_redirect) {
                return event.xmap.window;
            }
        }
        return None;
    }

    // Waits until the window has drawn nothing for kSettleMs; returns when
    // the last damage arrived, or 0 if none did.
    double Settle(Window window) {
        XFlush(display_);
        XEvent event;
        double lastDamage = 0;
        double deadline = NowMs() + kSettleMs;
        while (NextEvent(display_, event, deadline)) {
            if (IsDamageTo(event, window)) {
                lastDamage = NowMs();
                deadline = lastDamage + kSettleMs;
            }
        }
        return lastDamage;
    }

    bool IsDamageTo(const XEvent& event, Window window) const {
        return event.type == damageEvent_ + XDamageNotify && AsDamage(event).drawable == window;
    }

    void PressAndRelease(KeySym key) {
        KeyCode code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    // Milliseconds from the timed key press to the last damage of its
    // repaint, or 0 when the boxes were never all repainted.
    double TimeKey(Window window, const TProgram& program) {
        std::vector<std::vector<bool>> covered;
        for (const TBox& box : program.Boxes) {
            covered.emplace_back(static_cast<std::size_t>(box.W * box.H), false);
        }
        KeyCode code = XKeysymToKeycode(display_, program.TimedKey);

        // Released at once: a key held down would repeat.
        double pressed = NowMs();
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);

        double lastDamage = 0;
        bool repainted = false;
        double deadline = pressed + kRepaintTimeoutMs;
        XEvent event;
        while (NextEvent(display_, event, deadline)) {
            if (!IsDamageTo(event, window)) {
                continue;
            }
            double arrived = NowMs();
            XRectangle area = AsDamage(event).area;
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
        Settle(window);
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

    std::vector<char> Picture(Window window, const TBox& box) {
        XImage* image = XGetImage(display_, window, box.X, box.Y, static_cast<unsigned>(box.W),
                                  static_cast<unsigned>(box.H), AllPlanes, ZPixmap);
        if (!image) {
            return {};
        }
        std::vector<char> pixels(image->data,
                                 image->data + static_cast<std::size_t>(image->bytes_per_line) *
                                                   static_cast<std::size_t>(image->height));
        XDestroyImage(image);
        return pixels;
    }

    Display* display_;
    Window root_;
    int damageEvent_ = 0;
};

struct TSummary {
    double Median, Low, High; // median and quartiles
};

TSummary Summarise(std::vector<double> values) {
    if (values.empty()) {
        return {0, 0, 0};
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        double position = q * static_cast<double>(values.size() - 1);
        auto below = static_cast<std::size_t>(position);
        std::size_t above = std::min(below + 1, values.size() - 1);
        double fraction = position - static_cast<double>(below);
        return values[below] * (1 - fraction) + values[above] * fraction;
    };
    return {at(0.5), at(0.25), at(0.75)};
}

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

    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        std::signal(signalNumber, StopChildrenAndExit);
    }
    pid_t xvfb = StartXvfb();
    runningXvfb = xvfb;
    if (xvfb < 0) {
        std::fprintf(stderr, "could not start a private Xvfb\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "could not open the private display\n");
        kill(xvfb, SIGTERM);
        return 1;
    }
    XSetErrorHandler(IgnoreXError);

    // Numora's three boxes and the bare window's input, as laid out.
    TProgram numora{"Numora.exe",
                    argv[1],
                    {{5, 5, 121, 22}, {135, 5, 121, 22}, {5, 30, 366, 22}},
                    true,
                    XK_Return};
    TProgram bare{"bare FLTK window", argv[2], {{5, 5, 121, 22}}, false, XK_6};

    TSession session(display);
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
    XCloseDisplay(display);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);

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
