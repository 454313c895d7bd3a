// What a screen reader in another process learns of the running program
// through Active Accessibility: the boxes' names, roles and values, before
// and after a conversion, and the focus events that Tab raises.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The boxes by where the user sees them, in the main window's client area.
struct TBox {
    const wchar_t* Name;
    POINT TopLeft;
};
constexpr TBox kBoxes[] = {
    {L"Decimal", {5, 5}},
    {L"Hex", {135, 5}},
    {L"Binary", {5, 30}},
};

struct TEvent {
    DWORD Event;
    HWND Window;
    LONG Object;
    LONG Child;
};

// Filled by the hook, read between pumps: the callbacks run inside them.
DWORD watchedProcess = 0;
std::vector<TEvent> events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                         DWORD, DWORD) {
    DWORD process = 0;
    // A hook with a process filter hears nothing under Wine: filter here.
    if (window && GetWindowThreadProcessId(window, &process) && process == watchedProcess) {
        events.push_back({event, window, object, child});
    }
}

// Hands the hook's queued callbacks over, for about ms milliseconds.
void Pump(std::chrono::milliseconds ms) {
    const auto end = std::chrono::steady_clock::now() + ms;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()),
                                  QS_ALLINPUT);
    }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        Pump(20ms);
    }
    return true;
}

// A control's text in another process comes only from WM_GETTEXT.
std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    return text;
}

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

// One object as a client sees it.
struct TAccessible {
    std::wstring Name, Value;
    LONG Role = -1;
};

TAccessible Read(IAccessible* object, VARIANT child) {
    TAccessible read;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(child, &text))) {
        read.Name = Take(text);
    }
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(child, &text))) {
        read.Value = Take(text);
    }
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4) {
        read.Role = role.lVal;
    }
    VariantClear(&role);
    return read;
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

TAccessible ReadWindow(HWND window) {
    IAccessible* object = nullptr;
    // __uuidof: the IID_IAccessible of mingw-w64's liboleacc.a is a code
    // thunk for the DLL's export, not the identifier (E_NOINTERFACE).
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object) {
        return {};
    }
    TAccessible read = Read(object, Self());
    object->Release();
    return read;
}

// Resolved after the callback has returned, as callbacks nest.
TAccessible ReadEvent(const TEvent& event) {
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(event.Window, static_cast<DWORD>(event.Object),
                                         static_cast<DWORD>(event.Child), &object, &child)) ||
        !object) {
        return {};
    }
    TAccessible read = Read(object, child);
    object->Release();
    VariantClear(&child);
    return read;
}

void Key(WORD key) {
    INPUT input[2] = {};
    for (INPUT& i : input) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

std::string ProgramPath() {
    // Wine's Z: is the Unix root, from which the build gives the path.
    std::string path = NUMORA_EXE_PATH;
    return path[0] == '/' ? "Z:" + path : path;
}

// The built program, started for one test and ended after it.
class MsaaReader : public testing::Test {
  protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        events.clear();
        std::string command = "\"" + ProgramPath() + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << command;
        watchedProcess = process_.dwProcessId;
        ASSERT_EQ(WaitForInputIdle(process_.hProcess, 20000), 0u);
        ASSERT_TRUE(PumpUntil([this] { return (main_ = MainWindow()) != nullptr; }, 10s));
        // Keys go to the foreground window; the first activation puts the
        // focus into the Decimal box.
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == main_; }));
        for (const TBox& box : kBoxes) {
            boxes_.push_back(BoxAt(box.TopLeft));
            ASSERT_TRUE(boxes_.back()) << "no box at the place of " << Narrow(box.Name);
        }
        ASSERT_TRUE(PumpUntil([this] { return FocusedWindow() == boxes_[0]; }));
        // Wine's X driver drops the state of keys pressed right after a
        // window maps.
        Pump(100ms);
    }

    void TearDown() override {
        for (HWINEVENTHOOK hook : hooks_) {
            UnhookWinEvent(hook);
        }
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CoUninitialize();
    }

    void Hook(DWORD event) {
        hooks_.push_back(
            SetWinEventHook(event, event, nullptr, OnWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT));
        ASSERT_TRUE(hooks_.back());
    }

    HWND FocusedWindow() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
    }

    static std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    // In the order of kBoxes.
    std::vector<HWND> boxes_;

  private:
    // The program's visible top-level window with a client area; the
    // application window that carries the taskbar's title has none.
    HWND MainWindow() const {
        struct TSearch {
            DWORD Process;
            HWND Found;
        } search{process_.dwProcessId, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<TSearch*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                RECT client{};
                GetClientRect(window, &client);
                if (process == s->Process && IsWindowVisible(window) && client.right > 100) {
                    s->Found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    HWND BoxAt(POINT topLeft) const {
        for (HWND child = GetWindow(main_, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            RECT frame{};
            GetWindowRect(child, &frame);
            MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&frame), 2);
            if (_wcsicmp(name, L"Edit") == 0 && frame.left == topLeft.x &&
                frame.top == topLeft.y) {
                return child;
            }
        }
        return nullptr;
    }

    std::vector<HWINEVENTHOOK> hooks_;
};

} // namespace

TEST_F(MsaaReader, BoxesAreNamedTextsWhoseValueIsWhatTheyShowBeforeAndAfterAConversion) {
    Hook(EVENT_OBJECT_VALUECHANGE);
    struct TStep {
        const char* Name;
        std::vector<WORD> Keys;
        const wchar_t* Shown[3];
    };
    const TStep steps[] = {
        {"at start", {}, {L"Decimal", L"Hex", L"Binary"}},
        // The Decimal box has the focus with its text selected: typing
        // replaces it, Enter converts.
        {"after 255 and Enter",
         {'2', '5', '5', VK_RETURN},
         {L"255", L"00 00 00 ff", L"00000000 00000000 00000000 11111111"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        events.clear();
        for (WORD key : step.Keys) {
            Key(key);
        }
        ASSERT_TRUE(PumpUntil([&] { return WindowText(boxes_[2]) == step.Shown[2]; }))
            << Narrow(WindowText(boxes_[2]));
        for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
            SCOPED_TRACE(Narrow(kBoxes[i].Name));
            const TAccessible box = ReadWindow(boxes_[i]);
            EXPECT_EQ(box.Name, kBoxes[i].Name);
            EXPECT_EQ(box.Role, ROLE_SYSTEM_TEXT);
            EXPECT_EQ(box.Value, step.Shown[i]);
            EXPECT_EQ(box.Value, WindowText(boxes_[i]));
        }
    }
    // The conversion writes all three boxes, and each write is told as a
    // value change of the box. (Wine's EDIT raises none by itself, for
    // typing neither, so these are the program's.) They come a moment after
    // the text.
    const auto told = [](HWND box) {
        return std::any_of(events.begin(), events.end(), [box](const TEvent& event) {
            return event.Window == box && event.Object == OBJID_CLIENT &&
                   event.Child == CHILDID_SELF;
        });
    };
    PumpUntil([&] { return std::all_of(boxes_.begin(), boxes_.end(), told); }, 2s);
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        EXPECT_TRUE(told(boxes_[i])) << Narrow(kBoxes[i].Name);
    }
}

TEST_F(MsaaReader, TabMovesTheFocusEventThroughTheControlsByName) {
    Hook(EVENT_OBJECT_FOCUS);
    // From the Decimal box round to it again.
    const wchar_t* const order[] = {L"Hex", L"Binary", L"Convert", L"?", L"Decimal"};
    HWND previous = boxes_[0];
    for (const wchar_t* name : order) {
        SCOPED_TRACE(Narrow(name));
        events.clear();
        Key(VK_TAB);
        ASSERT_TRUE(PumpUntil([&] {
            return !events.empty() && events.back().Window != previous &&
                   events.back().Window == FocusedWindow();
        })) << events.size() << " focus events";
        // Whatever else the move raises comes with it.
        Pump(50ms);
        const TEvent focus = events.back();
        EXPECT_EQ(focus.Window, FocusedWindow());
        EXPECT_EQ(ReadEvent(focus).Name, name);
        previous = focus.Window;
    }
    EXPECT_EQ(previous, boxes_[0]);
}
