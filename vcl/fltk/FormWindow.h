// A form's window: FLTK's double-buffered window, whose X window is made
// here rather than by FLTK, so that the frame's hints are on it before it
// maps, and which drops input while the form takes none.
#pragma once

#include "vcl/Native.h"

#include <FL/Fl_Double_Window.H>

class TFormWindow : public Fl_Double_Window {
  public:
    explicit TFormWindow(TNativeFormEvents& events);
    ~TFormWindow() override;
    TNativeFormEvents& Events() const { return events_; }

    void SetFrame(const TNativeFrame& frame) { frame_ = frame; }
    const TNativeFrame& Frame() const { return frame_; }
    // Centred by its outer size, frame and all, when it next maps.
    void CentreWhenMapped(bool centre) { centre_ = centre; }
    void SetAcceptsInput(bool accepts) { acceptsInput_ = accepts; }
    bool AcceptsInput() const { return acceptsInput_; }

    void show() override;
    void hide() override;
    void resize(int x, int y, int width, int height) override;
    int handle(int event) override;
    void draw() override;

  private:
    // What Fl_X::make_xid does for a top-level window, with the frame's
    // hints and the centring put in before the map.
    void MakeXWindow();
    // Maps the window made; shown, FLTK draws it from then on.
    void Map(bool showIt);
    static void WindowCallback(Fl_Widget* widget, void* data);

    TNativeFormEvents& events_;
    TNativeFrame frame_;
    bool centre_ = false;
    bool acceptsInput_ = true;
};
