// Key to repaint with the Binary box full, the box without a length limit:
// on X the Linux program, with --wine the Windows program under Wine, each
// on a private Xvfb with no window manager.
//   bench_full_box [--wine] NUMORA_EXE [RUNS] [PASTED_CHARACTERS...]
//
// Each run starts the program, moves the focus to the Binary box by Tab
// (which selects its text), pastes PASTED_CHARACTERS ones through a
// clipboard this program owns, and types zeros at the box's end. A key is
// timed from its press until the window's repaint has settled: the last
// damage (XDamage) before kSettleMs without any. A picture of the window
// taken before and after the key must differ, so a key that went nowhere
// is caught. Without sizes the paste is larger than any box takes, so the
// box holds what the program lets a paste put in: kUnlimitedBoxRoom.
//
// NUMORA_BENCH_TRACE=1 prints the clipboard requests and the damage, and
// keeps a picture of the window after each timed key in
// /tmp/full-box-N.ppm.
#include "tests/support/Xvfb.h"
#include "vcl/OutsideText.h"

#include <X11/Xatom.h>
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
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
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
constexpr int kMinimumSide = 16;

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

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

XDamageNotifyEvent AsDamage(const XEvent& event) {
    static_assert(sizeof(XDamageNotifyEvent) <= sizeof(XEvent));
    XDamageNotifyEvent damage;
    std::memcpy(&damage, &event, sizeof damage);
    return damage;
}

struct TRun {
    double PasteMs = -1;       // from Ctrl+V until the window settled
    std::vector<double> KeyMs; // each timed key; the failed ones left out
};

class TBench {
  public:
    TBench(Display* display, bool wine)
        : display_(display), root_(DefaultRootWindow(display)), wine_(wine) {
        int error = 0;
        XDamageQueryExtension(display_, &damageEvent_, &error);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        owner_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSync(display_, False);
    }

    TRun RunOnce(const std::string& program, std::size_t pasted) {
        TRun run;
        Drain();
        pid_t pid = fork();
        if (pid == 0) {
            int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            if (wine_) {
                execlp("wine", "wine", program.c_str(), static_cast<char*>(nullptr));
            } else {
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        runningProgram = pid;
        const Window window = WaitForMap(NowMs() + kMapTimeoutMs);
        if (getenv("NUMORA_BENCH_TRACE")) {
            std::fprintf(stderr, "window 0x%lx\n", window);
        }
        if (window != None) {
            Damage damage = XDamageCreate(display_, window, XDamageReportRawRectangles);
            Settle(window, kQuietMs);
            XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
            Settle(window, kQuietMs);
            // Decimal box first in tab order, then Hex, then Binary.
            Press(XK_Tab);
            Press(XK_Tab);
            Settle(window, kQuietMs);
            Own(std::string(pasted, '1'));
            const double start = NowMs();
            Press(XK_v, XK_Control_L);
            const double settled = Settle(window, kPasteTimeoutMs);
            run.PasteMs = settled > 0 ? settled - start : -1;
            for (int key = 0; key < kKeysPerRun && run.PasteMs >= 0; ++key) {
                const std::vector<char> before = Picture(window);
                const double pressed = NowMs();
                Press(XK_0);
                const double last = Settle(window, kKeyTimeoutMs);
                if (getenv("NUMORA_BENCH_TRACE")) {
                    SavePicture(window, "/tmp/full-box-" + std::to_string(key) + ".ppm");
                }
                if (last > 0 && Picture(window) != before) {
                    run.KeyMs.push_back(last - pressed);
                }
            }
            XDamageDestroy(display_, damage);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        runningProgram = 0;
        usleep(150000);
        Drain();
        return run;
    }

  private:
    // Next event, or false once the deadline has passed; clipboard
    // requests are answered on the way.
    bool NextEvent(XEvent& event, double deadline) {
        for (;;) {
            while (XPending(display_) == 0) {
                const double left = deadline - NowMs();
                if (left <= 0) {
                    return false;
                }
                pollfd watched{ConnectionNumber(display_), POLLIN, 0};
                poll(&watched, 1, static_cast<int>(std::ceil(left)));
            }
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) {
                if (getenv("NUMORA_BENCH_TRACE")) {
                    std::fprintf(stderr, "selection request %s\n",
                                 XGetAtomName(display_, event.xselectionrequest.target));
                }
                Answer(event.xselectionrequest);
                continue;
            }
            return true;
        }
    }

    void Drain() {
        XSync(display_, False);
        XEvent event;
        while (XPending(display_) > 0 && NextEvent(event, NowMs())) {
        }
    }

    Window WaitForMap(double deadline) {
        XEvent event;
        while (NextEvent(event, deadline)) {
            // Wine's windows are override-redirect when it is told there
            // is no window manager.
            if (event.type == MapNotify && event.xmap.event == root_ &&
                (wine_ || !event.xmap.override_redirect) && IsRealWindow(event.xmap.window)) {
                return event.xmap.window;
            }
        }
        return None;
    }

    // Wine maps 1 x 1 windows of its own too.
    bool IsRealWindow(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.width >= kMinimumSide && attributes.height >= kMinimumSide;
    }

    // Waits for the window's drawing to settle: the first damage within
    // timeout, then each next within kSettleMs. The time the last one came,
    // or 0 if none came.
    double Settle(Window window, double timeout) {
        XFlush(display_);
        const double end = NowMs() + timeout;
        double lastDamage = 0;
        double deadline = end;
        XEvent event;
        while (NextEvent(event, deadline)) {
            if (event.type == damageEvent_ + XDamageNotify && AsDamage(event).drawable == window) {
                lastDamage = NowMs();
                if (getenv("NUMORA_BENCH_TRACE")) {
                    const XRectangle area = AsDamage(event).area;
                    std::fprintf(stderr, "damage %d,%d %dx%d\n", area.x, area.y, area.width,
                                 area.height);
                }
                deadline = std::min(end, lastDamage + kSettleMs);
            }
        }
        return lastDamage;
    }

    void Press(KeySym key, KeySym modifier = NoSymbol) {
        const KeyCode code = XKeysymToKeycode(display_, key);
        const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display_, modifier);
        if (held) {
            XTestFakeKeyEvent(display_, held, True, CurrentTime);
        }
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (held) {
            XTestFakeKeyEvent(display_, held, False, CurrentTime);
        }
        XFlush(display_);
    }

    void Own(std::string text) {
        text_ = std::move(text);
        XSetSelectionOwner(display_, clipboard_, owner_, CurrentTime);
        XSync(display_, False);
        // Wine takes note of a new owner on its own time.
        if (wine_) {
            XEvent event;
            NextEvent(event, NowMs() + 300);
        }
    }

    // The whole text in one property: the sizes measured fit one request.
    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property == None ? request.target : request.property;
        if (request.selection != clipboard_) {
            reply.property = None;
        } else if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_, XA_STRING};
            XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 3);
        } else if (request.target == utf8_ || request.target == XA_STRING) {
            XChangeProperty(display_, request.requestor, reply.property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()),
                            static_cast<int>(text_.size()));
        } else {
            reply.property = None;
        }
        XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    void SavePicture(Window window, const std::string& path) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image) {
            return;
        }
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fprintf(file, "P6 %d %d 255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                std::fputc(static_cast<int>((pixel >> 16) & 0xFF), file);
                std::fputc(static_cast<int>((pixel >> 8) & 0xFF), file);
                std::fputc(static_cast<int>(pixel & 0xFF), file);
            }
        }
        std::fclose(file);
        XDestroyImage(image);
    }

    std::vector<char> Picture(Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) {
            return {};
        }
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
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
    bool wine_;
    int damageEvent_ = 0;
    Window owner_;
    Atom clipboard_, targets_, utf8_;
    std::string text_;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Highest(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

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

    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        std::signal(signalNumber, StopChildrenAndExit);
    }
    std::string prefix;
    if (wine) {
        const std::string build = std::filesystem::path(program).parent_path().string();
        prefix = build + "/wine-template.runs/full-box-" + std::to_string(getpid());
        setenv("WINEPREFIX", prefix.c_str(), 1);
        setenv("WINEARCH", "win64", 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
        if (Run({NUMORA_WINE_TOOLS "/copy-prefix.sh", build + "/wine-template", prefix}) != 0) {
            std::fprintf(stderr, "could not make the Wine prefix %s\n", prefix.c_str());
            return 1;
        }
    }
    const pid_t xvfb = StartXvfb();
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
    if (wine) {
        Run({"wineserver", "-p"});
    }

    TBench bench(display, wine);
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
        const double key = Median(keys);
        const bool ok = key >= 0 && key < kTargetMs;
        met = met && (ok || !full);
        std::printf("%-22zu %12.1f %14.2f %12.2f   < %.0f  %s\n", size, Median(pastes), key,
                    Highest(keys), kTargetMs, ok ? "met" : "missed");
        if (keys.size() < static_cast<std::size_t>(runs * kKeysPerRun)) {
            std::printf("  %zu of %d keys left no repaint or the paste did not settle\n",
                        static_cast<std::size_t>(runs * kKeysPerRun) - keys.size(),
                        runs * kKeysPerRun);
        }
    }
    XCloseDisplay(display);
    if (wine) {
        Run({"wineserver", "-k"});
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    if (!prefix.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(prefix, ignored);
    }
    return met ? 0 : 1;
}
