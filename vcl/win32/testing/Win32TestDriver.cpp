// The test driver on Win32: input through SendInput, which goes through the
// system's input queue as a user's does; work handed to the GUI thread by a
// message the backend's application window runs, which every loop
// dispatches (the library's, the modal ones, MessageBox's own); and an input
// marker that travels through the input queue itself, because posted
// messages are taken before input and would overtake it.
#include "tests/driver/TestDriver.h"

#include "tests/driver/GuiWork.h"
#include "tests/support/PngWriter.h"

#include "vcl/Forms.h"
#include "vcl/win32/Win32Widget.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// The input marker: VK_F24, which nothing uses, with its serial number in
// the event's extra information. The hook sees every message the GUI thread
// takes from its queue, in whichever loop, and hides the marker from the
// program.

std::atomic<ULONG_PTR> lastInputMarker{0};
constexpr ULONG_PTR kMarkerTag = 0x4E4D0000u; // "NM": ours, not a user's F24

LRESULT CALLBACK WatchInputMarkers(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        if ((message->message == WM_KEYDOWN || message->message == WM_KEYUP) &&
            message->wParam == VK_F24) {
            const auto extra = static_cast<ULONG_PTR>(GetMessageExtraInfo());
            if ((extra & 0xFFFF0000u) == kMarkerTag) {
                if (message->message == WM_KEYUP) {
                    lastInputMarker = extra & 0xFFFFu;
                }
                message->message = WM_NULL;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Keys by X keysym name.

struct TNamedKey {
    const char* Name;
    WORD Key;
    bool Extended;
};

constexpr TNamedKey kNamedKeys[] = {
    {"Return", VK_RETURN, false},  {"KP_Enter", VK_RETURN, true},
    {"Tab", VK_TAB, false},        {"Escape", VK_ESCAPE, false},
    {"BackSpace", VK_BACK, false}, {"space", VK_SPACE, false},
    {"Delete", VK_DELETE, true},   {"Insert", VK_INSERT, true},
    {"Home", VK_HOME, true},       {"End", VK_END, true},
    {"Prior", VK_PRIOR, true},     {"Page_Up", VK_PRIOR, true},
    {"Next", VK_NEXT, true},       {"Page_Down", VK_NEXT, true},
    {"Left", VK_LEFT, true},       {"Right", VK_RIGHT, true},
    {"Up", VK_UP, true},           {"Down", VK_DOWN, true},
    {"Shift_L", VK_SHIFT, false},  {"Control_L", VK_CONTROL, false},
    {"Alt_L", VK_MENU, false},     {"Menu", VK_APPS, true},
};

INPUT KeyInput(WORD key, bool press, bool extended, ULONG_PTR extra = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (press ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    input.ki.dwExtraInfo = extra;
    return input;
}

INPUT UnicodeInput(char c, bool press) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = static_cast<WORD>(static_cast<unsigned char>(c));
    input.ki.dwFlags = KEYEVENTF_UNICODE | (press ? 0 : KEYEVENTF_KEYUP);
    return input;
}

// A key and the modifiers it needs, as VkKeyScan says: false when the
// keyboard has no key for the character.
bool KeyForChar(char c, WORD& key, bool& shift) {
    const SHORT scan = VkKeyScanW(static_cast<WCHAR>(static_cast<unsigned char>(c)));
    if (scan == -1 || (HIBYTE(scan) & ~1) != 0) {
        return false;
    }
    key = LOBYTE(scan);
    shift = (HIBYTE(scan) & 1) != 0;
    return true;
}

// ---------------------------------------------------------------------------
// Windows of this process.

HWND FindApplicationWindow() {
    struct TSearch {
        HWND Found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process == GetCurrentProcessId() && std::wcscmp(name, L"NumoraApplication") == 0) {
                reinterpret_cast<TSearch*>(data)->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

bool IsOurs(HWND window) {
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

// The system's message box of the calling thread, when one is up.
HWND ThreadMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The screen's pixels as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> GrabScreen(int width, int height) {
    std::vector<std::uint32_t> pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY)) {
            GdiFlush();
            // A 32-bit DIB holds blue, green, red, unused: 0x00RRGGBB read
            // as one little-endian word.
            const auto* xrgb = static_cast<const std::uint32_t*>(bits);
            pixels.assign(xrgb, xrgb + static_cast<std::size_t>(width) * height);
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// ---------------------------------------------------------------------------
// The clipboard as another program holds it: a window of its own on a
// thread of its own that answers the clipboard's messages.

class TClipboardOwner {
  public:
    TClipboardOwner() {
        thread_ = std::thread([this] {
            HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                window_ = window;
                threadId_ = GetCurrentThreadId();
                ready_ = true;
            }
            started_.notify_all();
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                DispatchMessageW(&message);
            }
            DestroyWindow(window);
        });
        std::unique_lock<std::mutex> lock(mutex_);
        started_.wait(lock, [this] { return ready_; });
    }
    ~TClipboardOwner() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool ready_ = false;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
};

// ---------------------------------------------------------------------------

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
        SendMouse(0);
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
        SendMouse(flags);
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
        std::wstring wide = Widen(text);
        // Another program may hold the clipboard open for a moment.
        bool opened = false;
        for (int i = 0; i < 50 && !(opened = OpenClipboard(clipboard_->Window())); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!opened) {
            return false;
        }
        bool good = false;
        if (EmptyClipboard()) {
            const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
            if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
                std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
                GlobalUnlock(memory);
                good = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
                if (!good) {
                    GlobalFree(memory);
                }
            }
        }
        return CloseClipboard() && good;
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
        while (lastInputMarker != serial) {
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
        RunOnGuiThread([&] {
            if (form->Native()) {
                window = static_cast<TWin32Widget*>(form->Native())->Handle;
            }
        });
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

    bool KeyForName(const std::string& name, WORD& key, bool& extended, bool& shift) {
        shift = false;
        extended = false;
        for (const TNamedKey& named : kNamedKeys) {
            if (name == named.Name) {
                key = named.Key;
                extended = named.Extended;
                return true;
            }
        }
        if (name.size() >= 2 && name[0] == 'F' &&
            name.find_first_not_of("0123456789", 1) == std::string::npos) {
            const int number = std::stoi(name.substr(1));
            if (number >= 1 && number <= 24) {
                key = static_cast<WORD>(VK_F1 + number - 1);
                return true;
            }
            return false;
        }
        if (name.size() == 1) {
            return KeyForChar(name[0], key, shift);
        }
        return false;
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

    void SendMouse(DWORD buttonFlags) {
        const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN));
        const int height = std::max(1, GetSystemMetrics(SM_CYSCREEN));
        // Every event carries its own position: one without lands wherever
        // the system last put the pointer, which under Wine can differ.
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = (pointerX_ * 65536 + 32768) / width;
        input.mi.dy = (pointerY_ * 65536 + 32768) / height;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
        SendInput(1, &input, sizeof input);
    }

    static void Send(std::vector<INPUT>& inputs) {
        if (!inputs.empty()) {
            SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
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
