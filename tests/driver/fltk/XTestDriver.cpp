// The test driver on X: input through XTest on a connection of the test's
// own, work handed to the GUI thread with Fl::awake, and an input marker
// that travels through the X server behind the test's own events.
#include "tests/driver/TestDriver.h"

#include "tests/driver/GuiWork.h"
#include "tests/driver/fltk/ErrorBoxView.h"
#include "tests/driver/fltk/FormWindows.h"
#include "tests/driver/fltk/InputMarker.h"
#include "tests/driver/fltk/Screenshot.h"
#include "tests/driver/fltk/XInput.h"
#include "tests/driver/fltk/XWindows.h"
#include "tests/support/Process.h"
#include "vcl/Forms.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

class TXTestDriver : public TTestDriver {
  public:
    TXTestDriver(Display* display, const std::atomic<bool>& ended)
        : ended_(ended), display_(display), input_(display), marker_(display) {
        // The pointer starts over no window.
        input_.MovePointer(1000, 740);
    }

    ~TXTestDriver() override { XCloseDisplay(display_); }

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
            work, [](void (*handler)(void*), void* data) { return Fl::awake(handler, data) == 0; },
            ended_,
            [] {
                // Whatever the work changed on screen reaches the server
                // before the caller goes on, so its next input meets the
                // windows as they now are.
                if (fl_display) {
                    XSync(fl_display, False);
                }
            });
    }

    void MovePointer(int x, int y) override { input_.MovePointer(x, y); }
    void Button(int button, bool press) override {
        input_.Button(button, press);
        if (!press) {
            WaitUntilButtonsUp();
        }
    }
    bool Key(const std::string& keyName, const std::string& modifiers) override {
        return input_.Key(keyName, modifiers);
    }
    bool Type(const std::string& text) override { return input_.Type(text); }

    bool PutOnClipboard(const std::string& text) override {
        // xclip stays behind to serve the selection until another owner
        // takes it.
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        const Window before = XGetSelectionOwner(display_, clipboard);
        TProcessOptions options;
        options.Input = TStream::Pipe;
        const TProcess xclip = StartProcess({"xclip", "-selection", "clipboard", "-i"}, options);
        if (xclip.Pid < 0) {
            return false;
        }
        const bool written = WriteAndClose(xclip.Input, text);
        const bool good = WaitForProcess(xclip.Pid) == 0 && written;
        // On a busy machine the new owner may take the selection late: a
        // paste before then would go to the one before it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            const Window owner = XGetSelectionOwner(display_, clipboard);
            if ((owner != None && owner != before) ||
                std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return good;
    }

    void SendCloseRequest(TForm* form) override {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = WindowOf(form);
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, event.xclient.window, False, NoEventMask, &event);
        XSync(display_, False);
    }

    bool MoveWindow(TForm* form, int x, int y) override {
        Window window = WindowOf(form);
        if (window == 0) {
            return false;
        }
        XMoveWindow(display_, window, x, y);
        XSync(display_, False);
        return true;
    }

    bool FocusForm(TForm* form) override {
        Window window = WindowOf(form);
        if (window == 0) {
            return false;
        }
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        return true;
    }

    TRect FrameExtents(TForm* form) override {
        Window window = WindowOf(form);
        return window ? FrameExtentsOf(display_, window) : TRect{};
    }

    // FLTK puts the client area itself at the position, with or without a
    // window manager's frame round it.
    TPoint PlacedClientOrigin(TForm*, int left, int top) override { return {left, top}; }

    std::string TaskbarName(TForm* mainForm) override {
        return IconNameOf(display_, WindowOf(mainForm));
    }

    bool MarkAndWait(int timeoutMs) override {
        // Any window of the program will do: the marker is seen on the way
        // in, whichever window it is for.
        if (markerWindow_ == 0) {
            RunOnGuiThread(
                [&] { markerWindow_ = Application ? XWindowOfForm(Application->MainForm()) : 0; });
        }
        if (markerWindow_ == 0) {
            XSync(display_, False);
            return true; // no window yet: nothing sent could be waiting
        }
        long serial = marker_.Send(markerWindow_);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (marker_.LastTakenIn() < serial) {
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

    bool Screenshot(const std::string& path) override { return WriteScreenshot(display_, path); }

    std::optional<TErrorBoxView> ErrorBox() override {
        std::optional<TErrorBoxView> view;
        RunOnGuiThread([&] { view = LibraryErrorBoxView(); });
        return view;
    }

    bool FocusErrorBox() override {
        TForm* box = nullptr;
        RunOnGuiThread([&] { box = Application ? Application->ExceptionBox() : nullptr; });
        return box && FocusForm(box);
    }

    void DismissErrorBox() override {
        if (TForm* box = Application ? Application->ExceptionBox() : nullptr) {
            box->SetModalResult(mrOk);
        }
    }

  private:
    // A window manager may hold a click back (its own grab of the button,
    // to raise and focus the window under it) and let it through later:
    // the server shows the button down until it has passed the release on.
    // A marker sent before then would overtake the click.
    void WaitUntilButtonsUp() {
        constexpr unsigned kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask |
                                      Button5Mask;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned mask = 0;
            XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x,
                          &y, &mask);
            if (!(mask & kButtons) || std::chrono::steady_clock::now() >= deadline) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Under a window manager a window is placed once the manager has taken
    // it on (WM_STATE set, frame published); until then it may stand
    // elsewhere for a moment. Without one there is nothing to wait for.
    bool WindowsPlaced(std::chrono::steady_clock::time_point deadline) {
        if (windowManager_ < 0) {
            windowManager_ = WindowManagerRunning(display_) ? 1 : 0;
        }
        if (windowManager_ == 0) {
            return true;
        }
        while (true) {
            std::vector<Window> shown;
            RunOnGuiThread([&] {
                std::vector<TForm*> forms =
                    Application ? Application->Forms() : std::vector<TForm*>{};
                if (TForm* box = Application ? Application->ExceptionBox() : nullptr) {
                    forms.push_back(box);
                }
                for (TForm* form : forms) {
                    Window window = XWindowOfForm(form);
                    if (window && (form->Visible() || form == Application->ExceptionBox())) {
                        shown.push_back(window);
                    }
                }
            });
            bool placed = true;
            for (Window window : shown) {
                placed = placed && HasProperty(display_, window, "WM_STATE") &&
                         HasProperty(display_, window, "_NET_FRAME_EXTENTS");
            }
            if (placed || ended_) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                // Says which window the window manager has not taken on.
                for (Window window : shown) {
                    std::fprintf(
                        stderr, "window 0x%lx: WM_STATE %s, _NET_FRAME_EXTENTS %s\n", window,
                        HasProperty(display_, window, "WM_STATE") ? "set" : "missing",
                        HasProperty(display_, window, "_NET_FRAME_EXTENTS") ? "set" : "missing");
                }
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The X window of a shown form, read on the GUI thread; 0 while hidden.
    Window WindowOf(TForm* form) {
        Window window = 0;
        RunOnGuiThread([&] { window = XWindowOfForm(form); });
        return window;
    }

    const std::atomic<bool>& ended_;
    Display* display_;
    TXInput input_;
    TInputMarker marker_;
    int windowManager_ = -1;
    Window markerWindow_ = 0;
};

} // namespace

std::unique_ptr<TTestDriver> MakeTestDriver(const std::atomic<bool>& ended) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    return std::make_unique<TXTestDriver>(display, ended);
}
