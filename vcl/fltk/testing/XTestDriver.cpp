// The test driver on X: input through XTest on a connection of the test's
// own, work handed to the GUI thread with Fl::awake, and an input marker
// that travels through the X server behind the test's own events.
#include "tests/driver/TestDriver.h"

#include "tests/driver/GuiWork.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// lastInputMarker is atomic because the GUI thread writes it while the test thread polls it.
// inputMarkerAtom is set once, in the driver's constructor.
const char* const kInputMarkerAtomName = "_NUMORA_TEST_INPUT_MARKER";
Atom inputMarkerAtom = 0;
std::atomic<long> lastInputMarker{0};

// Runs on the GUI thread for every X event, before FLTK handles it.
int WatchInputMarkers(void* event, void*) {
    // A marker message is consumed here: returning 1 tells FLTK the event is handled, so no window
    // sees it. Atoms are server-wide, so the atom interned on the test's connection matches the
    // one arriving here.
    auto* xevent = static_cast<XEvent*>(event);
    if (xevent->type == ClientMessage && xevent->xclient.message_type == inputMarkerAtom) {
        lastInputMarker = xevent->xclient.data.l[0];
        return 1;
    }
    return 0;
}

// Most punctuation has no one-character keysym name, so XStringToKeysym("!") gives NoSymbol. The
// fallback then uses '!' (0x21), which is XK_exclam. Letters and digits are found by name.
KeySym KeysymForChar(char c) {
    switch (c) {
    case ' ':
        return XK_space;
    case '\n':
        return XK_Return;
    default:
        break;
    }
    char name[2] = {c, 0};
    KeySym keysym = XStringToKeysym(name);
    if (keysym == NoSymbol) {
        // Punctuation goes by its Latin-1 code, which is its keysym.
        keysym = static_cast<unsigned char>(c);
    }
    return keysym;
}

// Every input call goes through display_, the driver's own connection, and ends with XSync, so the
// server has taken each event before the call returns. Reading the program's state goes through
// RunOnGuiThread.
class TXTestDriver : public TTestDriver {
  public:
    explicit TXTestDriver(const std::atomic<bool>& ended) : ended_(ended) {
        display_ = XOpenDisplay(nullptr);
        if (display_) {
            inputMarkerAtom = XInternAtom(display_, kInputMarkerAtomName, False);
            // The pointer starts over no window.
            XTestFakeMotionEvent(display_, 0, 1000, 740, CurrentTime);
            XSync(display_, False);
        }
        // The handler is installed even when no display opened; the destructor removes it.
        Fl::add_system_handler(WatchInputMarkers, nullptr);
    }

    ~TXTestDriver() override {
        Fl::remove_system_handler(WatchInputMarkers);
        if (display_) {
            XCloseDisplay(display_);
        }
    }

    bool Ready() const { return display_ != nullptr; }

    bool RunOnGuiThread(const std::function<void()>& work) override {
        // Fl::awake works once the program has readied FLTK's threads,
        // which it does before it opens its display.
        while (!fl_display) {
            if (ended_) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return RunGuiWork(
            work,
            [](void (*handler)(void*), void* data) { return Fl::awake(handler, data) == 0; },
            ended_, [] {
                // Whatever the work changed on screen reaches the server
                // before the caller goes on, so its next input meets the
                // windows as they now are.
                if (fl_display) {
                    XSync(fl_display, False);
                }
            });
    }

    void MovePointer(int x, int y) override {
        XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
        XSync(display_, False);
    }

    void Button(int button, bool press) override {
        XTestFakeButtonEvent(display_, static_cast<unsigned>(button), press ? True : False,
                             CurrentTime);
        XSync(display_, False);
    }

    // keyName is first tried as a keysym name, such as "Return" or "F5", then as a single
    // character. modifiers is searched for "ctrl", "alt" and "shift" as substrings, so
    // "ctrl+shift" holds both. When no keycode is found, it returns false having sent nothing.
    bool Key(const std::string& keyName, const std::string& modifiers) override {
        KeySym keysym = XStringToKeysym(keyName.c_str());
        if (keysym == NoSymbol && keyName.size() == 1) {
            keysym = KeysymForChar(keyName[0]);
        }
        if (keysym == NoSymbol) {
            return false;
        }
        bool needsShift = false;
        unsigned code = KeycodeFor(keysym, needsShift);
        if (code == 0) {
            return false;
        }
        std::vector<unsigned> held;
        auto hold = [&](const char* name, KeySym sym) {
            if (modifiers.find(name) != std::string::npos) {
                held.push_back(XKeysymToKeycode(display_, sym));
            }
        };
        hold("ctrl", XK_Control_L);
        hold("alt", XK_Alt_L);
        // A character that needs Shift gets it even when not asked for, and this check keeps Shift
        // from being pressed twice. Modifiers go down in the order ctrl, alt, shift and come up in
        // reverse. Key("A", "ctrl") presses Control, Shift and A, then releases A, Shift and
        // Control.
        if (needsShift && modifiers.find("shift") == std::string::npos) {
            held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
        }
        hold("shift", XK_Shift_L);
        for (unsigned h : held) {
            SendKey(h, true);
        }
        SendKey(code, true);
        SendKey(code, false);
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            SendKey(*it, false);
        }
        return true;
    }

    // Each character is its own press and release, with Shift added where its keysym sits on the
    // key's shifted level. It stops with false at the first character without a keycode; the
    // earlier ones have already been sent.
    bool Type(const std::string& text) override {
        for (char c : text) {
            bool needsShift = false;
            unsigned code = KeycodeFor(KeysymForChar(c), needsShift);
            if (code == 0) {
                return false;
            }
            unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
            if (needsShift) {
                SendKey(shift, true);
            }
            SendKey(code, true);
            SendKey(code, false);
            if (needsShift) {
                SendKey(shift, false);
            }
        }
        return true;
    }

    bool PutOnClipboard(const std::string& text) override {
        // xclip stays behind to serve the selection until another owner
        // takes it.
        FILE* pipe = popen("xclip -selection clipboard -i >/dev/null 2>&1", "w");
        if (!pipe) {
            return false;
        }
        std::fwrite(text.data(), 1, text.size(), pipe);
        // pclose waits for the command and a zero status counts as success; the 100 ms pause
        // follows whatever the status.
        bool good = pclose(pipe) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return good;
    }

    void SendCloseRequest(TForm* form) override {
        // This is the WM_DELETE_WINDOW message a window manager sends to close a window. With no
        // event mask, XSendEvent delivers it to the client that created the window.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = WindowId(form);
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, event.xclient.window, False, NoEventMask, &event);
        XSync(display_, False);
    }

    bool MoveWindow(TForm* form, int x, int y) override {
        Window window = WindowId(form);
        if (window == 0) {
            return false;
        }
        XMoveWindow(display_, window, x, y);
        XSync(display_, False);
        return true;
    }

    bool FocusForm(TForm* form) override {
        Window window = WindowId(form);
        if (window == 0) {
            return false;
        }
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        return true;
    }

    // A window manager puts the form's window into a frame window of its
    // own; without one the window is a child of the root and has none.
    TRect FrameExtents(TForm* form) override {
        Window window = WindowId(form);
        if (window == 0) {
            return {};
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window frame = window;
        // Walks up from the form's window until the next parent is the root, so frame ends as the
        // top-level window the form sits in. A failing XQueryTree also stops the walk.
        while (XQueryTree(display_, frame, &root, &parent, &children, &count)) {
            if (children) {
                XFree(children);
            }
            if (parent == root || parent == 0) {
                break;
            }
            frame = parent;
        }
        if (frame == window) {
            return {};
        }
        XWindowAttributes inner{};
        XWindowAttributes outer{};
        XGetWindowAttributes(display_, window, &inner);
        XGetWindowAttributes(display_, frame, &outer);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, frame, 0, 0, &x, &y, &child);
        // With the client at (4, 24) inside an 808 x 628 frame of border 0 round an 800 x 600
        // window, this gives 4, 24, 808 - 800 - 4 = 4 and 628 - 600 - 24 = 4.
        return {x + outer.border_width, y + outer.border_width,
                outer.width - inner.width - x + outer.border_width,
                outer.height - inner.height - y + outer.border_width};
    }

    // FLTK puts the client area itself at the position, with or without a
    // window manager's frame round it.
    TPoint PlacedClientOrigin(TForm*, int left, int top) override { return {left, top}; }

    // Reads the window's icon name through XGetIconName; empty while the form is hidden or no name
    // is set.
    std::string TaskbarName(TForm* mainForm) override {
        Window window = WindowId(mainForm);
        char* name = nullptr;
        std::string taskbar;
        if (window && XGetIconName(display_, window, &name) && name) {
            taskbar = name;
            XFree(name);
        }
        return taskbar;
    }

    // Each call sends a marker with a larger serial to a window of the program. Once
    // WatchInputMarkers has recorded that serial on the GUI thread, the program has read every
    // event queued for it before the marker, including this driver's input. It then waits, within
    // the same deadline, for the shown windows to be placed.
    bool MarkAndWait(int timeoutMs) override {
        // Any window of the program will do: the marker is seen on the way
        // in, whichever window it is for.
        if (markerWindow_ == 0) {
            // The main form's window is looked up once, then reused for every later marker.
            markerWindow_ = ProgramWindow();
        }
        if (markerWindow_ == 0) {
            XSync(display_, False);
            return true; // no window yet: nothing sent could be waiting
        }
        long serial = ++markerSerial_;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = markerWindow_;
        event.xclient.message_type = inputMarkerAtom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = serial;
        XSendEvent(display_, markerWindow_, False, NoEventMask, &event);
        XSync(display_, False);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (lastInputMarker < serial) {
            // An ended test counts as settled rather than as a failure.
            if (ended_) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                std::fprintf(stderr, "input marker %ld not taken in\n", serial);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return WindowsPlaced(deadline);
    }

    void Flush() override { XSync(display_, False); }

    // FLTK's menus, and the library's edit menu with them, skip them.
    bool MenuKeysStopOnGreyedItems() const override { return false; }

    bool Screenshot(const std::string& path) override {
        std::string command = "import -window root '" + path + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The library draws the error box itself on this backend.
    std::optional<TErrorBoxView> ErrorBox() override {
        // Read on the GUI thread. The first label's caption becomes Text, and the button that
        // first gives a non-empty caption supplies OkCaption and its centre: client origin (100,
        // 200) and size 75 x 25 give (137, 212). The result is nullopt when there is no error box.
        std::optional<TErrorBoxView> view;
        RunOnGuiThread([&] {
            TForm* box = Application ? Application->ExceptionBox() : nullptr;
            if (!box) {
                return;
            }
            TErrorBoxView found;
            found.Caption = box->Caption();
            found.Text = "no label";
            bool labelled = false;
            for (TControl* c : box->Controls()) {
                if (!labelled && dynamic_cast<TLabel*>(c)) {
                    found.Text = c->Caption();
                    labelled = true;
                } else if (dynamic_cast<TButton*>(c) && found.OkCaption.empty()) {
                    found.OkCaption = c->Caption();
                    TPoint origin = c->ClientOrigin();
                    found.OkCentre = {origin.X + c->Width() / 2, origin.Y + c->Height() / 2};
                }
            }
            view = found;
        });
        return view;
    }

    bool FocusErrorBox() override {
        TForm* box = nullptr;
        RunOnGuiThread([&] { box = Application ? Application->ExceptionBox() : nullptr; });
        // False when there is no error box or its window is not shown.
        return box && FocusForm(box);
    }

    void DismissErrorBox() override {
        if (TForm* box = Application ? Application->ExceptionBox() : nullptr) {
            box->SetModalResult(mrOk);
        }
    }

  private:
    // Under a window manager a window is placed once the manager has taken
    // it on (WM_STATE set, frame published); until then it may stand
    // elsewhere for a moment. Without one there is nothing to wait for.
    bool WindowsPlaced(std::chrono::steady_clock::time_point deadline) {
        // Collects, on the GUI thread, the X windows of every visible shown form and of a shown
        // error box. It checks both properties of each through the test's connection every 5 ms.
        // With no shown windows the check passes at once.
        if (!WindowManagerRunning()) {
            return true;
        }
        while (true) {
            std::vector<Window> shown;
            RunOnGuiThread([&] {
                for (TForm* form : Application ? Application->Forms() : std::vector<TForm*>{}) {
                    Fl_Window* fl = WindowOfForm(form);
                    if (form->Visible() && fl->shown()) {
                        shown.push_back(fl_xid(fl));
                    }
                }
                if (TForm* box = Application ? Application->ExceptionBox() : nullptr) {
                    if (WindowOfForm(box)->shown()) {
                        shown.push_back(fl_xid(WindowOfForm(box)));
                    }
                }
            });
            bool placed = true;
            for (Window window : shown) {
                placed = placed && HasProperty(window, "WM_STATE") &&
                         HasProperty(window, "_NET_FRAME_EXTENTS");
            }
            if (placed || ended_) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                // Says which window the window manager has not taken on.
                for (Window window : shown) {
                    std::fprintf(stderr, "window 0x%lx: WM_STATE %s, _NET_FRAME_EXTENTS %s\n",
                                 window, HasProperty(window, "WM_STATE") ? "set" : "missing",
                                 HasProperty(window, "_NET_FRAME_EXTENTS") ? "set" : "missing");
                }
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    bool WindowManagerRunning() {
        if (windowManager_ < 0) {
            // Looked up once: -1 means not yet asked, then 0 or 1 for the driver's life. The root
            // window property is the EWMH sign of a compliant window manager.
            windowManager_ = HasProperty(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
        }
        return windowManager_ == 1;
    }

    // Reads at most one 32-bit unit of any type, since only existence matters; a type other than
    // None means the property is there.
    bool HasProperty(Window window, const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool has =
            XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            type != None;
        if (data) {
            XFree(data);
        }
        return has;
    }

    // needsShift is set only when the keysym is not on the key's first level but is on its second,
    // both in group 0. 'A' shares a keycode with 'a', so it comes back with needsShift true. A
    // return of 0 means the keyboard map has no key for the keysym.
    unsigned KeycodeFor(KeySym keysym, bool& needsShift) {
        KeyCode code = XKeysymToKeycode(display_, keysym);
        needsShift = false;
        if (code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
            XkbKeycodeToKeysym(display_, code, 0, 1) == keysym) {
            needsShift = true;
        }
        return code;
    }

    void SendKey(unsigned keycode, bool press) {
        XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
        // Syncing after every event makes presses and releases reach the server one at a time, in
        // the order sent.
        XSync(display_, False);
    }

    // The X window of a shown form, read on the GUI thread; 0 while hidden.
    Window WindowId(TForm* form) {
        Window window = 0;
        RunOnGuiThread([&] {
            Fl_Window* fl = WindowOfForm(form);
            window = fl->shown() ? fl_xid(fl) : 0;
        });
        return window;
    }

    Window ProgramWindow() {
        Window window = 0;
        RunOnGuiThread([&] {
            if (Application && Application->MainForm()) {
                Fl_Window* fl = WindowOfForm(Application->MainForm());
                window = fl->shown() ? fl_xid(fl) : 0;
            }
        });
        return window;
    }

    // ended_ is the caller's flag and must outlive the driver; the wait loops here check it to
    // stop early.
    const std::atomic<bool>& ended_;
    Display* display_ = nullptr;
    int windowManager_ = -1;
    Window markerWindow_ = 0;
    // markerSerial_ only grows, and lastInputMarker holds the latest serial seen, so a marker
    // counts as taken in once lastInputMarker reaches it.
    long markerSerial_ = 0;
};

} // namespace

// Returns nullptr when the X display cannot be opened; the driver built meanwhile is destroyed,
// which removes its event handler.
std::unique_ptr<TTestDriver> MakeTestDriver(const std::atomic<bool>& ended) {
    auto driver = std::make_unique<TXTestDriver>(ended);
    if (!driver->Ready()) {
        return nullptr;
    }
    return driver;
}
