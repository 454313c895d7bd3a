// FLTK makes and maps a window's X window in one step (Fl_X::make_xid);
// window managers read the frame's hints when the window maps, so they
// must be on it before. FLTK's way in for a window class of its own is a
// show() that makes the X window itself and hands it over with
// Fl_X::set_xid; this one does what make_xid does for a top-level window,
// then adds the frame's hints, then maps.
#include "vcl/fltk/FormWindow.h"

#include "vcl/Placement.h"
#include "vcl/fltk/Application.h"
#include "vcl/fltk/Drop.h"
#include "vcl/x11/FrameHints.h"

#include <FL/Fl.H>
#define FL_INTERNALS // Fl_X, for a window class that makes its own X window
#include <FL/x.H>

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The events FLTK's own top-level windows ask for.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            KeymapStateMask | FocusChangeMask | ButtonPressMask |
                            ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                            PropertyChangeMask | PointerMotionMask;

// Keeps a window of width x height at x, y on the screen it is on, with
// room for a minimal frame, as FLTK does where no window manager does it.
void KeepOnScreen(int& x, int& y, int width, int height) {
    int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
    Fl::screen_xywh(screenX, screenY, screenW, screenH, x, y, width, height);
    const int top = 20, left = 1, right = 1, bottom = 1;
    if (x + width + right > screenX + screenW) {
        x = screenX + screenW - right - width;
    }
    if (x - left < screenX) {
        x = screenX + left;
    }
    if (y + height + bottom > screenY + screenH) {
        y = screenY + screenH - bottom - height;
    }
    if (y - top < screenY) {
        y = screenY + top;
    }
    // The contents on the screen matter more than the frame.
    if (x + width > screenX + screenW) {
        x = screenX + screenW - width;
    }
    if (x < screenX) {
        x = screenX;
    }
    if (y + height > screenY + screenH) {
        y = screenY + screenH - height;
    }
    if (y < screenY) {
        y = screenY;
    }
}

void ChangeAtomProperty(Window xid, const char* property, Atom value, int mode) {
    XChangeProperty(fl_display, xid, XInternAtom(fl_display, property, False), XA_ATOM, 32, mode,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

} // namespace

TFormWindow::TFormWindow(TNativeFormEvents& events)
    : Fl_Double_Window(0, 0, 100, 100), events_(events) {
    end();
    labeltype(FL_NO_LABEL); // the caption is the title bar's only
    callback(WindowCallback, this);
}

void TFormWindow::WindowCallback(Fl_Widget*, void* data) {
    // FLTK calls this for the close box and for an unused Esc, which
    // closes nothing here.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        return;
    }
    auto* window = static_cast<TFormWindow*>(data);
    if (window->acceptsInput_) {
        window->events_.NativeCloseRequest();
    }
}

void TFormWindow::show() {
    if (shown()) {
        Fl_Double_Window::show(); // maps and raises the window it has
        return;
    }
    fl_open_display();
    MakeXWindow();
}

void TFormWindow::MakeXWindow() {
    Fl_Group::current(nullptr);
    int x = this->x();
    int y = this->y();
    int width = std::max(w(), 1);
    int height = std::max(h(), 1);
    XSetWindowAttributes attributes{};
    unsigned long mask = CWBorderPixel | CWColormap | CWEventMask | CWBitGravity;
    attributes.event_mask = kEventMask;
    attributes.colormap = fl_colormap;
    attributes.border_pixel = 0;
    attributes.bit_gravity = 0;
    if (Fl::grab()) {
        attributes.save_under = 1;
        mask |= CWSaveUnder;
    } else {
        KeepOnScreen(x, y, width, height);
    }
    // A dialog stays over the window shown last, as FLTK's dialogs do.
    Fl_Window* owner = non_modal() ? Fl::first_window() : nullptr;
    Window xid = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), x, y,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               fl_visual->depth, InputOutput, fl_visual->visual, mask, &attributes);
    Fl_X* made = Fl_X::set_xid(this, xid);

    // What FLTK tells the window manager of its own windows.
    XSetWMProperties(fl_display, xid, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    long pid = getpid();
    XChangeProperty(fl_display, xid, XInternAtom(fl_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    label(label(), iconlabel()); // the title and the icon name
    Atom deleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
    XChangeProperty(fl_display, xid, XInternAtom(fl_display, "WM_PROTOCOLS", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&deleteWindow), 1);
    made->sendxjunk(); // size hints, and FLTK's frame hints, replaced below
    bool showIt = true;
    if (owner) {
        while (owner->parent()) {
            owner = owner->window();
        }
        XSetTransientForHint(fl_display, xid, fl_xid(owner));
        showIt = owner->visible() != 0;
        if (modal()) {
            ChangeAtomProperty(xid, "_NET_WM_STATE",
                               XInternAtom(fl_display, "_NET_WM_STATE_MODAL", False),
                               PropModeAppend);
        }
    }
    TakeDropsOn(xid);
    XWMHints* hints = XAllocWMHints();
    hints->input = True;
    hints->flags = InputHint;
    XSetWMHints(fl_display, xid, hints);
    XFree(hints);
    made->set_icons();

    // The form's own frame, after FLTK's, so that it is what the window
    // manager reads.
    WriteFrameHints(fl_display, xid, frame_);
    WriteWindowClass(fl_display, xid, ApplicationTitle());
    if (!centre_) {
        Map(showIt);
        return;
    }
    // Centred by its outer size: it maps once the window manager has said
    // what frame it will put round it, the loop going on meanwhile.
    centre_ = false;
    AskFrameExtents(xid, [this, showIt](const TRect& frame) {
        TPoint at = CentredClientPosition(Native::Desktop(), frame, w(), h());
        if (at.X != this->x() || at.Y != this->y()) {
            position(at.X, at.Y);
        }
        Map(showIt);
    });
}

void TFormWindow::Map(bool showIt) {
    XMapWindow(fl_display, fl_xid(this));
    if (showIt) {
        set_visible();
        handle(FL_SHOW); // shows what the window holds
        redraw();
    }
}

void TFormWindow::hide() {
    if (shown()) {
        ForgetFrameExtents(fl_xid(this));
    }
    Fl_Double_Window::hide();
}

TFormWindow::~TFormWindow() {
    if (shown()) {
        ForgetFrameExtents(fl_xid(this));
    }
}

void TFormWindow::resize(int x, int y, int width, int height) {
    bool resized = width != w() || height != h();
    Fl_Double_Window::resize(x, y, width, height);
    // A resize by the program renews FLTK's size range, whose hints replace
    // the frame's: put them back.
    if (resized && shown()) {
        WriteFrameHints(fl_display, fl_xid(this), frame_);
    }
}

int TFormWindow::handle(int event) {
    if (event == FL_FOCUS && shown()) {
        // The window system gives the window the focus: the library gives
        // it back to the control that had it, or FLTK puts it on the first.
        int result = events_.NativeRestoreFocus() ? 1 : Fl_Double_Window::handle(event);
        events_.NativeActivated();
        return result;
    }
    return Fl_Double_Window::handle(event);
}

void TFormWindow::draw() {
    Fl_Double_Window::draw();
    events_.NativePainted();
}
