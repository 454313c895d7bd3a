// Starts a private Xvfb for tests and benchmarks.
#pragma once

#include <sys/types.h>

// Starts Xvfb on a display number of its own choosing and points DISPLAY at
// it once it accepts connections. Returns its process id, or -1 when it
// could not be started (then nothing is left running).
pid_t StartXvfb();

// Ends a server or window manager the tests started: SIGTERM, then SIGKILL
// if it has not gone within a few seconds, so a helper that hangs on its
// way out never holds up the test process that started it.
void StopProcess(pid_t pid);
