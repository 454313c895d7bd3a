// Start-up of the Windows program under Wine against two floors, the same
// toolchain and runtime each: the program's main window written by hand on
// the Win32 API (vcl/win32/bench/MainWindow.cpp: the same frame, boxes,
// buttons, fonts, resources and manifest), the fair floor, and a bare Win32
// window (vcl/win32/bench/BareWindow.cpp). All three are started in turn in
// one prefix on one private Xvfb with the wineserver already running, so
// that they meet the same server, the same caches and the same machine load:
//   bench_wine_window NUMORA_EXE MAIN_WINDOW_EXE BARE_WINDOW_EXE [RUNS]
//
// The clock starts just before fork() and stops when the program's first
// window of real size is mapped. Wine maps its own 1 x 1 windows too (the
// input method's, and Numora's title-carrying application window), which
// are not what the user waits for. With no window manager (Managed=N) every
// map reaches us through SubstructureNotify on the root.
#include "tests/support/Xvfb.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultRuns = 30;
constexpr int kWarmUpRuns = 2;
constexpr double kMapTimeoutMs = 10000;
// Numora against the hand-written main window.
constexpr double kTarget = 1.05;
constexpr int kMinimumSide = 16;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

class TBench {
  public:
    explicit TBench(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }

    // Milliseconds from exec to the first real window mapped; < 0 if none.
    double StartOnce(const std::string& program) {
        Drain();
        const double start = NowMs();
        TProcessOptions options;
        options.Input = TStream::Inherited;
        const pid_t pid = StartProcess({"wine", program}, options).Pid;
        if (pid < 0) {
            return -1;
        }
        double mapped = -1;
        while (mapped < 0 && NowMs() - start < kMapTimeoutMs) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && event.xmap.event == root_ && mapped < 0 &&
                    IsRealWindow(event.xmap.window)) {
                    mapped = NowMs() - start;
                }
            }
            if (mapped < 0) {
                pollfd wait{ConnectionNumber(display_), POLLIN, 0};
                poll(&wait, 1, 5);
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Lets the server take down the killed process's windows before the
        // next start, so no late event of this run is taken for the next.
        usleep(150000);
        Drain();
        return mapped;
    }

  private:
    bool IsRealWindow(Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) {
            return false;
        }
        return attributes.width >= kMinimumSide && attributes.height >= kMinimumSide;
    }

    void Drain() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    Display* display_;
    Window root_;
};

struct TStats {
    double Median = 0, Low = 0, High = 0;
};

TStats Summarise(std::vector<double> values) {
    TStats stats;
    if (values.empty()) {
        return stats;
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    const std::size_t n = values.size();
    stats.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    stats.Low = at(0.25);
    stats.High = at(0.75);
    return stats;
}

long FileSize(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 ? static_cast<long>(facts.st_size) : -1;
}

struct TProgram {
    const char* Name;
    std::string Path;
    std::vector<double> Times; // by round; < 0 where it mapped nothing
    TStats Stats;
};

// The median over the rounds of a / b, each round's pair started one right
// after the other: steadier than a ratio of medians when the machine's load
// drifts during the run.
double PairedRatio(const TProgram& a, const TProgram& b) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < a.Times.size() && round < b.Times.size(); ++round) {
        if (a.Times[round] > 0 && b.Times[round] > 0) {
            ratios.push_back(a.Times[round] / b.Times[round]);
        }
    }
    return Summarise(ratios).Median;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s NUMORA_EXE MAIN_WINDOW_EXE BARE_WINDOW_EXE [RUNS]\n",
                     argv[0]);
        return 2;
    }
    TProgram programs[] = {
        {"Numora.exe", std::filesystem::absolute(argv[1]).string(), {}, {}},
        {"main window", std::filesystem::absolute(argv[2]).string(), {}, {}},
        {"bare window", std::filesystem::absolute(argv[3]).string(), {}, {}},
    };
    constexpr int kPrograms = 3;
    const int runs = std::max(argc > 4 ? std::atoi(argv[4]) : kDefaultRuns, 1);
    const std::string& numora = programs[0].Path;

    // One prefix for all, copied from the template of the Windows build
    // folder the program comes from.
    const std::string build = std::filesystem::path(numora).parent_path().string();
    const std::string prefix = build + "/wine-template.runs/bench-" + std::to_string(getpid());
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEARCH", "win64", 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
    if (RunProcess({NUMORA_WINE_TOOLS "/copy-prefix.sh", build + "/wine-template", prefix}) != 0) {
        std::fprintf(stderr, "could not make the Wine prefix %s\n", prefix.c_str());
        return 1;
    }

    pid_t xvfb = StartXvfb();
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
    // The server stays up between the starts, as on a desktop in use.
    RunProcess({"wineserver", "-p"});

    TBench bench(display);
    std::size_t lost = 0;
    for (int run = -kWarmUpRuns; run < runs; ++run) {
        // Each round starts all three, the first one rotating, so that none
        // always follows the same other.
        const int first = ((run % kPrograms) + kPrograms) % kPrograms;
        for (int turn = 0; turn < kPrograms; ++turn) {
            TProgram& program = programs[(first + turn) % kPrograms];
            const double ms = bench.StartOnce(program.Path);
            if (run < 0) {
                continue;
            }
            lost += ms < 0;
            program.Times.push_back(ms);
        }
    }

    XCloseDisplay(display);
    RunProcess({"wineserver", "-k"});
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(prefix, ignored);

    bool complete = true;
    for (TProgram& program : programs) {
        std::vector<double> mapped;
        for (double ms : program.Times) {
            if (ms > 0) {
                mapped.push_back(ms);
            }
        }
        complete = complete && !mapped.empty();
        program.Stats = Summarise(mapped);
    }
    std::printf("Windows program under Wine: exec to first window, median of %d runs each,\n"
                "rotating, one prefix, wineserver running, private Xvfb, no window manager\n",
                runs);
    std::printf("%-14s %10s %17s\n", "", "median ms", "quartiles");
    for (const TProgram& program : programs) {
        std::printf("%-14s %10.2f %8.2f..%-8.2f\n", program.Name, program.Stats.Median,
                    program.Stats.Low, program.Stats.High);
    }
    std::printf("%-40s %6s %7s   %s\n", "Numora.exe against", "ratio", "paired", "target");
    for (int floor = 1; floor < kPrograms; ++floor) {
        const TProgram& against = programs[floor];
        const double ratio =
            against.Stats.Median > 0 ? programs[0].Stats.Median / against.Stats.Median : 0;
        std::printf("%-40s %6.2f %7.2f", floor == 1 ? "  the hand-written main window (floor)"
                                                    : "  the bare Win32 window",
                    ratio, PairedRatio(programs[0], against));
        if (floor == 1) {
            std::printf("   <= %.2f  %s", kTarget, ratio <= kTarget ? "met" : "missed");
        }
        std::printf("\n");
    }
    std::printf("%-40s %6.2f %7.2f\n", "the main window against the bare window",
                programs[2].Stats.Median > 0 ? programs[1].Stats.Median / programs[2].Stats.Median
                                             : 0,
                PairedRatio(programs[1], programs[2]));
    std::printf("Numora.exe (PE32+) file size: %ld bytes (limit 700000)\n", FileSize(numora));
    if (lost > 0) {
        std::printf("%zu of %d starts mapped no window and were left out\n", lost,
                    kPrograms * runs);
    }
    return complete ? 0 : 1;
}
