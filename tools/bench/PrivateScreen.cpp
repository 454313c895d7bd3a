/*
 * Runs the program under measure on a private X server and watches it through one connection. Open
 * starts the server, connects, and selects substructure events on the root, so it must come before
 * every other call. Start and Stop hand the program's pid to a signal handler through globals, so
 * a stopped bench still ends both children. WaitForMap reads events through NextEvent until a
 * suitable top-level map arrives, and Extent, Grab and Picture read a window's size and pixels
 * afterwards.
 */
#include "tools/bench/PrivateScreen.h"

#include "tests/support/Xvfb.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A mapped Wine window must be at least 16 pixels on each side to count, so a 1 x 1 window fails
// both tests.
constexpr int kMinimumSide = 16;
// How often the wait for a map looks whether the program is still there.
constexpr double kLookMs = 50;

// What to end if the bench itself is stopped half-way.
volatile sig_atomic_t runningServer = 0;
// Both hold a pid, or 0 for nothing to end; they are volatile sig_atomic_t because the signal
// handler reads them.
volatile sig_atomic_t runningProgram = 0;

// Uses only kill and _exit, which may be called from a handler. The exit status is 128 plus the
// signal, so SIGINT (2) gives 130.
void StopChildrenAndExit(int signalNumber) {
    if (runningProgram > 0) {
        kill(runningProgram, SIGKILL);
    }
    if (runningServer > 0) {
        kill(runningServer, SIGTERM);
    }
    _exit(128 + signalNumber);
}

// Returning 0 replaces Xlib's default handler, which ends the process, so a failed request only
// fails that call.
int IgnoreXError(Display*, XErrorEvent*) {
    // The program under measure may be gone already when its window is
    // looked at.
    return 0;
}

// Whether pid has ended, leaving it to be waited for.
bool HasEnded(pid_t pid) {
    // WNOWAIT leaves an ended child unreaped for Stop's WaitForProcess. With WNOHANG, a running
    // child also yields 0 but leaves si_pid 0, hence the second test.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

} // namespace

double NowMs() {
    timespec now{};
    // Whole seconds times 1000 plus nanoseconds over 10^6, so 2 s and 500000000 ns give 2500 ms.
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Clears runningServer only after the server is reaped, so a later signal cannot hit a reused pid.
TPrivateScreen::~TPrivateScreen() {
    if (display_) {
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        kill(server_, SIGTERM);
        WaitForProcess(server_);
        runningServer = 0;
    }
}

bool TPrivateScreen::Open() {
    // The handlers go in before the server starts, so a stop at any later point still ends it.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        std::signal(signalNumber, StopChildrenAndExit);
    }
    server_ = StartXvfb();
    // Stored before the failure test; a negative pid is skipped by the handler's > 0 check.
    runningServer = server_;
    if (server_ < 0) {
        std::fprintf(stderr, "could not start a private Xvfb\n");
        return false;
    }
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        std::fprintf(stderr, "could not open the private display\n");
        return false;
    }
    XSetErrorHandler(IgnoreXError);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    // The round trip makes the selection take effect before any program starts, so no early map is
    // missed.
    XSync(display_, False);
    return true;
}

bool TPrivateScreen::NextEvent(XEvent& event, double deadline) {
    // XPending flushes and reads what has already arrived. Only when nothing is queued does the
    // loop poll the socket. The wait is rounded up, so 0.3 ms left waits 1 ms rather than
    // spinning.
    while (XPending(display_) == 0) {
        const double left = deadline - NowMs();
        if (left <= 0) {
            return false;
        }
        pollfd watched{ConnectionNumber(display_), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(std::ceil(left)));
    }
    XNextEvent(display_, &event);
    return true;
}

void TPrivateScreen::Drain() {
    // The round trip first brings in every event that earlier requests caused, so none leaks into
    // the next measurement.
    XSync(display_, False);
    XEvent event;
    while (XPending(display_) > 0) {
        XNextEvent(display_, &event);
    }
}

pid_t TPrivateScreen::Start(const std::vector<std::string>& command,
                            const TProcessOptions& options) {
    const pid_t pid = StartProcess(command, options).Pid;
    runningProgram = pid;
    return pid;
}

// SIGKILL, then reaping the child. A pid of 0 or less only clears the handler's record.
void TPrivateScreen::Stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGKILL);
        WaitForProcess(pid);
    }
    runningProgram = 0;
}

Window TPrivateScreen::WaitForMap(pid_t pid, double deadline, bool wine) {
    XEvent event;
    while (NowMs() < deadline) {
        // Each wait lasts at most kLookMs, so HasEnded is checked about every 50 ms while no
        // events come.
        if (!NextEvent(event, std::min(deadline, NowMs() + kLookMs))) {
            if (HasEnded(pid)) {
                return None;
            }
            continue;
        }
        // Only maps reported to the root count, which means its direct children, the top-level
        // windows.
        if (event.type != MapNotify || event.xmap.event != root_) {
            continue;
        }
        if (!wine) {
            if (!event.xmap.override_redirect) {
                return event.xmap.window;
            }
            continue;
        }
        // A window that is already gone reads as 0 x 0 and fails the size test, so the wait goes
        // on.
        const TBox extent = Extent(event.xmap.window);
        if (extent.W >= kMinimumSide && extent.H >= kMinimumSide) {
            return event.xmap.window;
        }
    }
    return None;
}

TBox TPrivateScreen::Extent(Window window) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) {
        return {0, 0, 0, 0};
    }
    return {0, 0, attributes.width, attributes.height};
}

TImage TPrivateScreen::Grab(Window window, const TBox& box) const {
    // An empty box gives null without a request to the server.
    if (box.W <= 0 || box.H <= 0) {
        return nullptr;
    }
    return TImage(XGetImage(display_, window, box.X, box.Y, static_cast<unsigned>(box.W),
                            static_cast<unsigned>(box.H), AllPlanes, ZPixmap));
}

std::vector<char> TPrivateScreen::Picture(Window window, const TBox& box) const {
    const TImage image = Grab(window, box);
    if (!image) {
        return {};
    }
    // Row padding is copied too, so two pictures are equal only if their geometry matches as well
    // as their pixels.
    return std::vector<char>(image->data,
                             image->data + static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(image->height));
}
