// Starts a real window manager on the test display, for the tests whose
// meaning a window manager can change.
#pragma once

#include <string>
#include <sys/types.h>

// Starts name (openbox) on DISPLAY and waits until it manages the screen.
// Returns its process id, or -1 when it did not come up (then nothing is
// left running). The window manager ends with the calling process.
pid_t StartWindowManager(const std::string& name);
