// main() for the tests that need an X server: each test process starts its
// own Xvfb, so tests never share a pointer, a keyboard focus or a clipboard.
// NUMORA_WINDOW_MANAGER=openbox runs a window manager on it too;
// NUMORA_SCREEN_DPI=144 gives it the desktop's pixels-per-inch setting.
#include "tests/support/WindowManager.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    }
    pid_t xvfb = -1;
    if (!listing) {
        // Two servers starting at once can race for the same display number.
        for (int attempt = 0; attempt < 5 && xvfb < 0; ++attempt) {
            if (attempt > 0) {
                usleep(200000 + 100000 * static_cast<unsigned>(getpid() % 7));
            }
            xvfb = StartXvfb();
        }
        if (xvfb < 0) {
            std::fprintf(stderr, "could not start a private Xvfb\n");
            return 1;
        }
    }
    // What a desktop sets for scaled text, read by programs when they start.
    const char* dpi = std::getenv("NUMORA_SCREEN_DPI");
    if (!listing && dpi && *dpi) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "no display to set Xft.dpi on\n");
            return 1;
        }
        std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
        XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        XCloseDisplay(display);
    }
    pid_t windowManager = -1;
    const char* manager = std::getenv("NUMORA_WINDOW_MANAGER");
    if (!listing && manager && *manager) {
        windowManager = StartWindowManager(manager);
        if (windowManager < 0) {
            std::fprintf(stderr, "could not start the window manager %s\n", manager);
            StopProcess(xvfb);
            return 1;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (windowManager > 0) {
        StopProcess(windowManager);
    }
    if (xvfb > 0) {
        StopProcess(xvfb);
    }
    return result;
}
