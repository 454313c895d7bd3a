// main() for the tests that need an X server: each test process starts its
// own Xvfb, so tests never share a pointer, a keyboard focus or a clipboard.
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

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
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return result;
}
