// Starts a private Xvfb for tests and benchmarks.
#pragma once

#include "tests/support/Process.h"

#include <sys/types.h>

// Starts Xvfb on a display number of its own choosing and points DISPLAY at
// it once it accepts connections. Returns its process id, or -1 when it
// could not be started (then nothing is left running).
pid_t StartXvfb();
