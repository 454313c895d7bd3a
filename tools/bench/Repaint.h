// Keys sent through XTest and the repaints they cause, seen through
// XDamage: the server reports every drawing into a watched window as a
// raw damage rectangle.
#pragma once

#include "tools/bench/PrivateScreen.h"

#include <X11/extensions/Xdamage.h>

#include <cmath>

// Presses and releases key at once (a key held down would repeat), with
// modifier held around it when given.
void PressKey(Display* display, KeySym key, KeySym modifier = NoSymbol);

// The damage to one window from its making until its end.
class TDamageWatch {
  public:
    TDamageWatch(TPrivateScreen& screen, Window window);
    TDamageWatch(const TDamageWatch&) = delete;
    TDamageWatch& operator=(const TDamageWatch&) = delete;
    ~TDamageWatch();

    // Whether event is damage to the window; its rectangle then in *area.
    bool IsDamage(const XEvent& event, XRectangle* area = nullptr) const;

    // Waits for the window's drawing to settle: the first damage within
    // firstWithinMs, then each next within quietMs, all within limitMs
    // when given. The time (NowMs) the last one came, or 0 when none came.
    // Trace prints each rectangle.
    double Settle(double firstWithinMs, double quietMs, double limitMs = HUGE_VAL,
                  bool trace = false);

  private:
    TPrivateScreen& screen_;
    Window window_;
    Damage damage_;
    int damageEvent_ = 0;
};
