// The forms' accessible tree on AT-SPI, through ATK and atk-bridge: one ATK
// object for each control, made when it is first asked for, whose role,
// name, states and action are the class library's (vcl/Accessibility.h).
#pragma once

#include <vector>

namespace AtkAdapter {

// Loads the libraries, gives ATK the program's root and starts atk-bridge,
// which puts the program on the accessibility bus; false when the libraries
// are not installed. Once.
bool Start();
// Shuts the bridge down and starts it again, on the accessibility bus there
// is now: a restarted bus knows nothing of the program.
void Restart();

// Tells of the active form and its focus, for a technology that has just
// found the program; nothing when the focus has been told since Start.
void TellCurrentFocus();

// A file descriptor GLib waits on.
struct TWatch {
    int Fd;
    bool Read;
    bool Write;
    bool operator==(const TWatch&) const = default;
};

// Dispatches what GLib's main context has ready, then says what it waits for
// next: its file descriptors, and the milliseconds until its next timeout
// (-1: none).
void Iterate(std::vector<TWatch>& watches, int& timeoutMs);

} // namespace AtkAdapter
