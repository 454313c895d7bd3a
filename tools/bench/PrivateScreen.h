// The screen a bench measures on: a private Xvfb with no window manager,
// the connection the bench watches it through, and the program under
// measure, ended with the server when the bench itself is stopped. With
// no window manager nobody redirects a map, so every top-level window's
// MapNotify reaches the bench through SubstructureNotify on the root.
#pragma once

#include "tests/support/Process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <vector>

// Milliseconds on the clock Wine's performance counter reads, so that the
// phases a Windows program marks line up with the time it was started.
double NowMs();

// A rectangle of a window, in its own coordinates.
struct TBox {
    int X, Y, W, H;
};

struct TImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using TImage = std::unique_ptr<XImage, TImageDeleter>;

class TPrivateScreen {
  public:
    TPrivateScreen() = default;
    TPrivateScreen(const TPrivateScreen&) = delete;
    TPrivateScreen& operator=(const TPrivateScreen&) = delete;
    // Closes the connection and ends the server.
    ~TPrivateScreen();

    // Starts the server and connects to it; false, said on stderr, when
    // either fails.
    bool Open();

    Display* XDisplay() const { return display_; }
    Window Root() const { return root_; }

    // The next event, or false once the deadline (NowMs) has passed.
    bool NextEvent(XEvent& event, double deadline);
    // Drops what has come, after a round trip.
    void Drain();

    // Starts the program under measure (one at a time).
    pid_t Start(const std::vector<std::string>& command, const TProcessOptions& options = {});
    // Ends it at once: what it does on its way out is not measured.
    void Stop(pid_t pid);

    // The first top-level window that pid's program maps; None when the
    // deadline passes or the program ends first. Under Wine, the first of
    // real size, override-redirect or not: Wine maps 1 x 1 windows of its
    // own, and its windows are override-redirect when it is told there is
    // no window manager. Otherwise the first that is not override-redirect,
    // taken with no round trip to the server, so the clock stops at once.
    Window WaitForMap(pid_t pid, double deadline, bool wine);

    // The whole of a window, from its origin.
    TBox Extent(Window window) const;
    // What a part of a window shows; null when it cannot be read.
    TImage Grab(Window window, const TBox& box) const;
    // Its pixels as bytes, to compare; empty when it cannot be read.
    std::vector<char> Picture(Window window, const TBox& box) const;

  private:
    Display* display_ = nullptr;
    Window root_ = None;
    pid_t server_ = -1;
};
