/*
 * Sends keys through XTest and sees the repaints they cause through XDamage. TDamageWatch creates
 * a Damage object on one window when it is made, which needs an open screen and a window that
 * exists. IsDamage picks that window's damage out of events that the screen's NextEvent returns,
 * and Settle loops over those events until the drawing stops.
 */
#include "tools/bench/Repaint.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

void PressKey(Display* display, KeySym key, KeySym modifier) {
    const KeyCode code = XKeysymToKeycode(display, key);
    // A keysym with no keycode maps to 0, so an unmapped modifier is simply not held.
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    if (held) {
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (held) {
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    }
    XFlush(display);
}

TDamageWatch::TDamageWatch(TPrivateScreen& screen, Window window)
    : screen_(screen), window_(window) {
    int error = 0;
    // The event base is needed because damage event types are numbered from it. The error base is
    // not used.
    XDamageQueryExtension(screen_.XDisplay(), &damageEvent_, &error);
    damage_ = XDamageCreate(screen_.XDisplay(), window_, XDamageReportRawRectangles);
}

TDamageWatch::~TDamageWatch() {
    XDamageDestroy(screen_.XDisplay(), damage_);
    // The round trip makes sure the server has dropped the Damage before the watch is gone.
    XSync(screen_.XDisplay(), False);
}

bool TDamageWatch::IsDamage(const XEvent& event, XRectangle* area) const {
    if (event.type != damageEvent_ + XDamageNotify) {
        return false;
    }
    static_assert(sizeof(XDamageNotifyEvent) <= sizeof(XEvent));
    XDamageNotifyEvent damage;
    // Copied rather than cast, so the XEvent is read as the damage event's layout without aliasing
    // it.
    std::memcpy(&damage, &event, sizeof damage);
    if (damage.drawable != window_) {
        return false;
    }
    if (area) {
        *area = damage.area;
    }
    return true;
}

double TDamageWatch::Settle(double firstWithinMs, double quietMs, double limitMs, bool trace) {
    XFlush(screen_.XDisplay());
    const double start = NowMs();
    const double end = start + limitMs;
    double lastDamage = 0;
    // With firstWithinMs = quietMs = 100, damage at 40 ms and 120 ms after the start moves the
    // deadline to 220 ms, and the 120 ms time is returned.
    double deadline = std::min(end, start + firstWithinMs);
    XEvent event;
    XRectangle area{};
    while (screen_.NextEvent(event, deadline)) {
        if (IsDamage(event, &area)) {
            lastDamage = NowMs();
            if (trace) {
                std::fprintf(stderr, "damage %d,%d %dx%d\n", area.x, area.y, area.width,
                             area.height);
            }
            deadline = std::min(end, lastDamage + quietMs);
        }
    }
    return lastDamage;
}
