#include "tests/support/Xvfb.h"

#include <cstdio>
#include <cstdlib>
#include <string>

pid_t StartXvfb() {
    // The server goes with the test process, however that ends: a killed
    // test leaves no Xvfb behind. It writes the display number it chose to
    // its output once it accepts connections.
    TProcessOptions options;
    options.Output = TStream::Pipe;
    options.EndsWithCaller = true;
    TProcess server = StartProcess({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                    "-noreset", "-nolisten", "tcp"},
                                   options);
    if (server.Pid < 0) {
        return -1;
    }
    const std::string number = ReadLine(server.Output);
    if (number.empty()) {
        StopProcess(server.Pid);
        return -1;
    }
    char name[32];
    std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
    setenv("DISPLAY", name, 1);
    return server.Pid;
}
