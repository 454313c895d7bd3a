#include "tests/ui/GuiHarness.h"

#include "app/EntryPoint.h"
#include "settings/ConfigBlock.h"

// gtest goes before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto kPoll = std::chrono::milliseconds(15);

unsigned KeycodeFor(Display* display, KeySym keysym, bool& needsShift) {
    KeyCode code = XKeysymToKeycode(display, keysym);
    needsShift = false;
    if (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != keysym &&
        XkbKeycodeToKeysym(display, code, 0, 1) == keysym) {
        needsShift = true;
    }
    return code;
}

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

} // namespace

void SetShippedSettings(const char (&settings)[6]) {
    for (int i = 0; i < 5; ++i) {
        ConfigSection.ConfigBlock[kFirstSettingOffset + i] = settings[i];
    }
}

std::string ScreenshotPath(const std::string& name) {
    const char* dir = std::getenv("NUMORA_SCREENSHOT_DIR");
    std::string folder = dir ? dir : "screenshots";
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name + ".png";
}

TGuiHarness::TGuiHarness(void (*createForms)()) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        ADD_FAILURE() << "no X display";
        return;
    }
    // The pointer starts over no window.
    XTestFakeMotionEvent(display_, 0, 1000, 740, CurrentTime);
    XSync(display_, False);
    void (*forms)() = createForms ? createForms : CreateNumoraForms;
    gui_ = std::thread([this, forms] {
        exitCode_ = RunNumora(forms);
        ended_ = true;
    });
    if (!createForms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended_ && std::chrono::steady_clock::now() < deadline) {
            // Form1 exists and shows once the loop runs.
            if (Application && Application->MainForm() &&
                NativeWindowId(Application->MainForm()) != 0) {
                break;
            }
            std::this_thread::sleep_for(kPoll);
        }
        Settle();
    }
}

TGuiHarness::~TGuiHarness() {
    if (gui_.joinable()) {
        if (!ended_) {
            Gui([] {
                // Dismiss whatever is open so the loops unwind, then end.
                Application->Terminate();
                if (TForm* box = Application->ExceptionBox()) {
                    box->SetModalResult(mrOk);
                }
                if (Application->MainForm()) {
                    Application->MainForm()->Close();
                }
            });
        }
        gui_.join();
    }
    if (display_) {
        XCloseDisplay(display_);
    }
}

bool TGuiHarness::WaitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        XSync(display_, False);
        if (ended_) {
            return false;
        }
        if (Gui([&] { return condition(); })) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void TGuiHarness::Settle() {
    if (ended_) {
        return;
    }
    // A marker behind everything sent so far: once the program has taken it
    // in, every earlier event has been dispatched, however busy the machine.
    if (markerWindow_ == 0 && Application && Application->MainForm()) {
        markerWindow_ = NativeWindowId(Application->MainForm());
    }
    if (markerWindow_ != 0) {
        long serial = ++markerSerial_;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = markerWindow_;
        event.xclient.message_type = XInternAtom(display_, kInputMarkerAtom, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = serial;
        XSendEvent(display_, markerWindow_, False, NoEventMask, &event);
        XSync(display_, False);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (LastInputMarker() < serial && !ended_ &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else {
        XSync(display_, False);
    }
    // Then let what the events started (repaints, focus changes) finish.
    for (int i = 0; i < 2 && !ended_; ++i) {
        Gui([] { Application->ProcessMessages(); });
    }
}

void TGuiHarness::MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XSync(display_, False);
}

void TGuiHarness::Click(int x, int y, int button) {
    MoveTo(x, y);
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    XSync(display_, False);
    Settle();
}

TPoint TGuiHarness::CentreOf(TControl* control) {
    return Gui([control] {
        TPoint origin = control->ClientOrigin();
        return TPoint{origin.X + control->Width() / 2, origin.Y + control->Height() / 2};
    });
}

void TGuiHarness::ClickControl(TControl* control, int dx, int dy) {
    TPoint at = CentreOf(control);
    if (dx >= 0) {
        at = Gui([control, dx, dy] {
            TPoint origin = control->ClientOrigin();
            return TPoint{origin.X + dx, origin.Y + dy};
        });
    }
    Click(at.X, at.Y);
}

void TGuiHarness::KeyCode(unsigned keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
    XSync(display_, False);
}

void TGuiHarness::Key(const std::string& keysymName, const std::string& modifiers) {
    KeySym keysym = XStringToKeysym(keysymName.c_str());
    if (keysym == NoSymbol && keysymName.size() == 1) {
        keysym = KeysymForChar(keysymName[0]);
    }
    ASSERT_NE(keysym, static_cast<KeySym>(NoSymbol)) << keysymName;
    bool needsShift = false;
    unsigned code = KeycodeFor(display_, keysym, needsShift);
    ASSERT_NE(code, 0u) << keysymName;
    std::vector<unsigned> held;
    auto hold = [&](const char* name, KeySym sym) {
        if (modifiers.find(name) != std::string::npos) {
            held.push_back(XKeysymToKeycode(display_, sym));
        }
    };
    hold("ctrl", XK_Control_L);
    hold("alt", XK_Alt_L);
    if (needsShift && modifiers.find("shift") == std::string::npos) {
        held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    }
    hold("shift", XK_Shift_L);
    for (unsigned h : held) {
        KeyCode(h, true);
    }
    KeyCode(code, true);
    KeyCode(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        KeyCode(*it, false);
    }
    Settle();
}

void TGuiHarness::Type(const std::string& text) {
    for (char c : text) {
        KeySym keysym = KeysymForChar(c);
        bool needsShift = false;
        unsigned code = KeycodeFor(display_, keysym, needsShift);
        ASSERT_NE(code, 0u) << "no key for " << c;
        unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
        if (needsShift) {
            KeyCode(shift, true);
        }
        KeyCode(code, true);
        KeyCode(code, false);
        if (needsShift) {
            KeyCode(shift, false);
        }
    }
    Settle();
}

void TGuiHarness::Paste(const std::string& text) {
    // xclip stays behind to serve the selection until another owner takes it.
    FILE* pipe = popen("xclip -selection clipboard -i >/dev/null 2>&1", "w");
    ASSERT_NE(pipe, nullptr);
    std::fwrite(text.data(), 1, text.size(), pipe);
    pclose(pipe);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Key("v", "ctrl");
    // The paste is a round trip through the X server: give it time.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Settle();
}

void TGuiHarness::FocusForm(TForm* form) {
    unsigned long window = Gui([form] { return NativeWindowId(form); });
    ASSERT_NE(window, 0ul);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    Settle();
}

void TGuiHarness::Screenshot(const std::string& path) {
    Settle();
    std::string command = "import -window root '" + path + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

bool TGuiHarness::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    if (ended_ && gui_.joinable()) {
        gui_.join();
    }
    return ended_;
}

void TGuiHarness::SendCloseRequest(TForm* form) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Gui([form] { return NativeWindowId(form); });
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, event.xclient.window, False, NoEventMask, &event);
    // No settling here: the program may be gone once it has read this.
    XSync(display_, False);
}

void TGuiHarness::MoveWindow(TForm* form, int x, int y) {
    unsigned long window = Gui([form] { return NativeWindowId(form); });
    ASSERT_NE(window, 0ul);
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
    Settle();
}
