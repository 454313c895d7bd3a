// The test driver on Win32: input through SendInput, which goes through the
// system's input queue as a user's does; work handed to the GUI thread by a
// message the backend's application window runs, which every loop
// dispatches (the library's, the modal ones, MessageBox's own); and an input
// marker that travels through the input queue itself, because posted
// messages are taken before input and would overtake it.
#include "tests/driver/TestDriver.h"

#include "tests/driver/GuiWork.h"
#include "tests/driver/win32/Win32Testing.h"
#include "tests/support/PngWriter.h"
#include "vcl/Forms.h"
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

class TWin32TestDriver : public TTestDriver {
  public:
    explicit TWin32TestDriver(const std::atomic<bool>& ended) : ended_(ended) {
        // The pointer starts over no window.
        MovePointer(GetSystemMetrics(SM_CXSCREEN) - 24, GetSystemMetrics(SM_CYSCREEN) - 28);
    }

    ~TWin32TestDriver() override {
        if (hook_) {
            UnhookWindowsHookEx(hook_);
        }
    }

    bool RunOnGuiThread(const std::function<void()>& work) override {
        HWND target = nullptr;
        while (!(target = ApplicationWindowOfProgram())) {
            if (ended_) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return RunGuiWork(
            work,
            [target](void (*handler)(void*), void* data) {
                return PostMessageW(target, kRunMessage, reinterpret_cast<WPARAM>(handler),
                                    reinterpret_cast<LPARAM>(data)) != 0;
            },
            ended_);
    }

    void MovePointer(int x, int y) override {
        pointerX_ = x;
        pointerY_ = y;
        SendMouseAt(pointerX_, pointerY_, 0);
        lastPointerMove_ = Clock::now();
    }

    void Button(int button, bool press) override {
        DWORD flags = 0;
        switch (button) {
        case 1:
            flags = press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
            break;
        case 2:
            flags = press ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
            break;
        case 3:
            flags = press ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
            break;
        default:
            return;
        }
        SendMouseAt(pointerX_, pointerY_, flags);
    }

    bool Key(const std::string& keyName, const std::string& modifiers) override {
        WORD key = 0;
        bool extended = false;
        bool needsShift = false;
        if (!KeyForName(keyName, key, extended, needsShift)) {
            return false;
        }
        std::vector<WORD> held;
        if (modifiers.find("ctrl") != std::string::npos) {
            held.push_back(VK_CONTROL);
        }
        if (modifiers.find("alt") != std::string::npos) {
            held.push_back(VK_MENU);
        }
        if (needsShift || modifiers.find("shift") != std::string::npos) {
            held.push_back(VK_SHIFT);
        }
        WaitForSteadyModifiers();
        std::vector<INPUT> inputs;
        for (WORD h : held) {
            inputs.push_back(KeyInput(h, true, false));
        }
        inputs.push_back(KeyInput(key, true, extended));
        inputs.push_back(KeyInput(key, false, extended));
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            inputs.push_back(KeyInput(*it, false, false));
        }
        Send(inputs);
        return true;
    }

    bool Type(const std::string& text) override {
        std::vector<INPUT> inputs;
        for (char c : text) {
            if (c < 0x20 || c > 0x7E) {
                return false;
            }
            WORD key = 0;
            bool shift = false;
            if (!KeyForChar(c, key, shift)) {
                // The layout Wine picks for the X server's key map may have no
                // key for a character ("(" and ")" with Xvfb's own map): it
                // goes as a Unicode character, as an input method sends one.
                inputs.push_back(UnicodeInput(c, true));
                inputs.push_back(UnicodeInput(c, false));
                continue;
            }
            if (shift) {
                inputs.push_back(KeyInput(VK_SHIFT, true, false));
            }
            inputs.push_back(KeyInput(key, true, false));
            inputs.push_back(KeyInput(key, false, false));
            if (shift) {
                inputs.push_back(KeyInput(VK_SHIFT, false, false));
            }
        }
        WaitForSteadyModifiers();
        Send(inputs);
        return true;
    }

    bool PutOnClipboard(const std::string& text) override {
        if (!clipboard_) {
            clipboard_ = std::make_unique<TClipboardOwner>();
        }
        return clipboard_->Put(Widen(text));
    }

    void SendCloseRequest(TForm* form) override {
        HWND window = FormWindow(form);
        // What the close box does; the system drops it for a window that a
        // modal dialog has turned off, as it drops the click itself.
        if (window && IsWindowEnabled(window)) {
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }

    bool MoveWindow(TForm* form, int x, int y) override {
        HWND window = FormWindow(form);
        if (!window || !IsWindowVisible(window)) {
            return false;
        }
        return SetWindowPos(window, nullptr, x, y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
    }

    bool FocusForm(TForm* form) override {
        HWND window = FormWindow(form);
        if (!window || !IsWindowVisible(window)) {
            return false;
        }
        return Activate(window);
    }

    TRect FrameExtents(TForm* form) override {
        HWND window = FormWindow(form);
        if (!window || !IsWindowVisible(window)) {
            return {};
        }
        RECT outer{};
        RECT client{};
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        return {origin.x - outer.left, origin.y - outer.top,
                outer.right - (origin.x + client.right), outer.bottom - (origin.y + client.bottom)};
    }

    // The classic application window: hidden from view, it owns the main
    // form's window and carries the title the taskbar shows.
    std::string TaskbarName(TForm* mainForm) override {
        HWND window = FormWindow(mainForm);
        HWND owner = window ? GetWindow(window, GW_OWNER) : nullptr;
        return owner ? Narrow(WindowText(owner)) : std::string();
    }

    // Left and Top are the outer window's, as the system counts them.
    TPoint PlacedClientOrigin(TForm* form, int left, int top) override {
        TRect frame = FrameExtents(form);
        return {left + frame.Left, top + frame.Top};
    }

    bool MarkAndWait(int timeoutMs) override {
        if (!EnsureHook()) {
            return true; // no program window yet: nothing sent could be waiting
        }
        // Keys go to the thread of the foreground window; while none of
        // ours is in front, nothing sent can be waiting in our queue but
        // what a posted round trip flushes.
        if (!IsOurs(GetForegroundWindow())) {
            for (int i = 0; i < 2; ++i) {
                RunOnGuiThread([] {});
            }
            return true;
        }
        const ULONG_PTR serial = ++markerSerial_ & 0xFFFFu;
        std::vector<INPUT> inputs{KeyInput(VK_F24, true, false, kMarkerTag | serial),
                                  KeyInput(VK_F24, false, false, kMarkerTag | serial)};
        Send(inputs);
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (LastInputMarker() != serial) {
            if (ended_) {
                return true;
            }
            if (Clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void Flush() override {}

    bool MenuKeysStopOnGreyedItems() const override { return true; }

    bool Screenshot(const std::string& path) override {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // A grab can trail the windows by a few milliseconds: take the one
        // that two grabs in a row agree on.
        std::vector<std::uint32_t> picture = GrabScreen(width, height);
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::vector<std::uint32_t> again = GrabScreen(width, height);
            if (again == picture) {
                break;
            }
            picture = std::move(again);
        }
        return !picture.empty() && WritePng(path, width, height, picture);
    }

    std::optional<TErrorBoxView> ErrorBox() override {
        std::optional<TErrorBoxView> view;
        RunOnGuiThread([&] {
            HWND box = ThreadMessageBox();
            if (!box) {
                return;
            }
            TErrorBoxView found;
            found.Caption = Narrow(WindowText(box));
            // The message is the one static control that is not an icon.
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
                if (_wcsicmp(name, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) {
                    found.Text = Narrow(WindowText(child));
                }
            }
            if (HWND ok = GetDlgItem(box, IDOK)) {
                found.OkCaption = Narrow(WindowText(ok));
                RECT frame{};
                GetWindowRect(ok, &frame);
                found.OkCentre = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
            }
            view = found;
        });
        return view;
    }

    bool FocusErrorBox() override {
        HWND box = nullptr;
        RunOnGuiThread([&] { box = ThreadMessageBox(); });
        return box && Activate(box);
    }

    void DismissErrorBox() override {
        if (HWND box = ThreadMessageBox()) {
            EndDialog(box, IDOK);
        }
    }

  private:
    HWND ApplicationWindowOfProgram() {
        if (!application_ || !IsWindow(application_)) {
            application_ = FindApplicationWindow();
        }
        return application_;
    }

    HWND FormWindow(TForm* form) {
        HWND window = nullptr;
        RunOnGuiThread([&] { window = WidgetOf(form->NativeForm())->Handle; });
        return window;
    }

    // As the window system gives a window the focus: it becomes the
    // foreground window, and the form puts the focus where it was.
    bool Activate(HWND window) {
        bool good = false;
        RunOnGuiThread([&] { good = SetForegroundWindow(window) != 0; });
        return good;
    }

    bool EnsureHook() {
        if (hook_) {
            return true;
        }
        HWND application = ApplicationWindowOfProgram();
        if (!application) {
            return false;
        }
        const DWORD thread = GetWindowThreadProcessId(application, nullptr);
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, WatchInputMarkers, nullptr, thread);
        return hook_ != nullptr;
    }

    // Wine's X driver takes the modifier state from the X server when a
    // window maps or the pointer enters one, which undoes a Shift sent just
    // before: keys wait until that has passed.
    void WaitForSteadyModifiers() {
        constexpr auto kSettle = std::chrono::milliseconds(100);
        HWND front = GetForegroundWindow();
        if (front != lastForeground_) {
            lastForeground_ = front;
            std::this_thread::sleep_for(kSettle);
            return;
        }
        auto since = Clock::now() - lastPointerMove_;
        if (since < kSettle) {
            std::this_thread::sleep_for(kSettle - since);
        }
    }

    const std::atomic<bool>& ended_;
    HWND application_ = nullptr;
    HHOOK hook_ = nullptr;
    ULONG_PTR markerSerial_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    Clock::time_point lastPointerMove_{};
    HWND lastForeground_ = nullptr;
    std::unique_ptr<TClipboardOwner> clipboard_;
};

} // namespace

std::unique_ptr<TTestDriver> MakeTestDriver(const std::atomic<bool>& ended) {
    return std::make_unique<TWin32TestDriver>(ended);
}
