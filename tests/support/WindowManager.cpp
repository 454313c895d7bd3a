#include "tests/support/WindowManager.h"

#include "tests/support/Process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A window manager that follows the standard names a check window on the
// root once it has taken the screen.
bool WindowManagerRunning(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool running =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && count == 1;
    if (data) {
        XFree(data);
    }
    return running;
}

// Openbox's own configuration with its iconify animation off: during the
// animation a restored window is on the screen but not yet where it ends
// up, and a test's click would land on the animation.
std::string QuietOpenboxConfig() {
    std::ifstream in("/etc/xdg/openbox/rc.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string animate = "<animateIconify>yes</animateIconify>";
    if (text.empty() || text.find(animate) == std::string::npos) {
        return {};
    }
    text.replace(text.find(animate), animate.size(), "<animateIconify>no</animateIconify>");
    char path[] = "/tmp/numora-openbox-rc.XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written ? path : std::string();
}

} // namespace

pid_t StartWindowManager(const std::string& name) {
    const std::string config = name == "openbox" ? QuietOpenboxConfig() : std::string();
    std::vector<std::string> command = {name, "--sm-disable"};
    if (!config.empty()) {
        command.insert(command.end(), {"--config-file", config});
    }
    TProcessOptions options;
    options.EndsWithCaller = true;
    const pid_t pid = StartProcess(command, options).Pid;
    if (pid < 0) {
        return -1;
    }
    Display* display = XOpenDisplay(nullptr);
    bool running = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (display && !running && std::chrono::steady_clock::now() < deadline) {
        running = WindowManagerRunning(display);
        if (!running) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                break; // it ended
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (display) {
        XCloseDisplay(display);
    }
    // It announces itself a moment before it takes on new windows, and a
    // window mapped in between is never managed; nothing on the root marks
    // the end of its start-up, so give it that moment.
    if (running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (!config.empty()) {
        unlink(config.c_str()); // read once it runs
    }
    if (!running) {
        StopProcess(pid);
        return -1;
    }
    return pid;
}
