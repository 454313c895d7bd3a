// Start-up of the Windows program under Wine against a bare Win32 window
// (vcl/win32/bench/BareWindow.cpp, same toolchain and runtime), started in
// turn in one prefix on one private Xvfb with the wineserver already
// running, so that both meet the same server, the same caches and the same
// machine load:
//   bench_wine_window NUMORA_EXE BARE_WINDOW_EXE [RUNS]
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
#include <fcntl.h>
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
constexpr double kTarget = 1.1;
constexpr int kMinimumSide = 16;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Runs a command with its output thrown away; its exit status, -1 if none.
int Run(const std::vector<std::string>& command) {
    pid_t pid = fork();
    if (pid == 0) {
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        pid_t pid = fork();
        if (pid == 0) {
            int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("wine", "wine", program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NUMORA_EXE BARE_WINDOW_EXE [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string numora = std::filesystem::absolute(argv[1]).string();
    const std::string bare = std::filesystem::absolute(argv[2]).string();
    const int runs = std::max(argc > 3 ? std::atoi(argv[3]) : kDefaultRuns, 1);

    // One prefix for both programs, copied from the template of the Windows
    // build folder the program comes from.
    const std::string build = std::filesystem::path(numora).parent_path().string();
    const std::string prefix = build + "/wine-template.runs/bench-" + std::to_string(getpid());
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEARCH", "win64", 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
    if (Run({NUMORA_WINE_TOOLS "/copy-prefix.sh", build + "/wine-template", prefix}) != 0) {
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
    Run({"wineserver", "-p"});

    TBench bench(display);
    std::vector<double> numoraTimes;
    std::vector<double> bareTimes;
    std::size_t lost = 0;
    for (int run = -kWarmUpRuns; run < runs; ++run) {
        // Alternating, and each pair in turn order, so that neither always
        // follows the other.
        const bool numoraFirst = run % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isNumora = (turn == 0) == numoraFirst;
            const double ms = bench.StartOnce(isNumora ? numora : bare);
            if (run < 0) {
                continue;
            }
            if (ms < 0) {
                ++lost;
            } else {
                (isNumora ? numoraTimes : bareTimes).push_back(ms);
            }
        }
    }

    XCloseDisplay(display);
    Run({"wineserver", "-k"});
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(prefix, ignored);

    const TStats n = Summarise(numoraTimes);
    const TStats b = Summarise(bareTimes);
    const double ratio = b.Median > 0 ? n.Median / b.Median : 0;
    std::printf("Windows program under Wine: median of %d runs each, alternating, one prefix,\n"
                "wineserver running, private Xvfb, no window manager\n",
                runs);
    std::printf("%-30s %10s %10s %7s   %-6s\n", "", "Numora.exe", "bare Win32", "ratio", "target");
    std::printf("%-30s %10.2f %10.2f %7.2f   <= %.1f  %s\n", "exec to first window (ms)", n.Median,
                b.Median, ratio, kTarget, ratio <= kTarget ? "met" : "missed");
    std::printf("  %-28s %6.2f..%-6.2f %6.2f..%-6.2f\n", "first to third quartile", n.Low, n.High,
                b.Low, b.High);
    std::printf("Numora.exe (PE32+) file size: %ld bytes (limit 700000)\n", FileSize(numora));
    if (lost > 0) {
        std::printf("%zu of %d starts mapped no window and were left out\n", lost, 2 * runs);
    }
    return numoraTimes.empty() || bareTimes.empty() ? 1 : 0;
}
