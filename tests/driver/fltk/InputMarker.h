// A marker that travels through the X server behind the test's own input:
// once the program has taken it in, every event sent before it has been
// dispatched.
#pragma once

#include <X11/Xlib.h>

class TInputMarker {
  public:
    // Watches the program's events for markers from now on.
    explicit TInputMarker(Display* display);
    ~TInputMarker();
    TInputMarker(const TInputMarker&) = delete;
    TInputMarker& operator=(const TInputMarker&) = delete;

    // Sends the next marker to window, a window of the program.
    long Send(Window window);
    // The last marker the program has taken in.
    long LastTakenIn() const;

  private:
    Display* display_;
    long serial_ = 0;
};
