// main() for the tests that need an X server: each test process starts its
// own Xvfb, so tests never share a pointer, a keyboard focus or a clipboard.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    char number[32] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof number) - 1) {
        ssize_t n = read(fds[0], number + got, sizeof number - 1 - static_cast<size_t>(got));
        if (n <= 0) {
            break;
        }
        got += n;
        if (std::strchr(number, '\n')) {
            break;
        }
    }
    close(fds[0]);
    int display = std::atoi(number);
    if (got <= 0) {
        kill(pid, SIGTERM);
        return -1;
    }
    char name[32];
    std::snprintf(name, sizeof name, ":%d", display);
    setenv("DISPLAY", name, 1);
    return pid;
}

} // namespace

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
