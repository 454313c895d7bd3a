#include "tests/msaa/Reader.h"

#include "tests/support/BuiltPath.h"

#include <algorithm>
#include <filesystem>

namespace {

DWORD watchedProcess = 0;
std::vector<TWinEvent> heard;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                         DWORD, DWORD) {
    DWORD process = 0;
    // A hook with a process filter hears nothing under Wine: filter here.
    if (window && GetWindowThreadProcessId(window, &process) && process == watchedProcess) {
        heard.push_back({event, window, object, child});
    }
}

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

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
    text = nullptr;
    if (SUCCEEDED(object->get_accDescription(child, &text))) {
        read.Description = Take(text);
    }
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(object->get_accRole(child, &value)) && value.vt == VT_I4) {
        read.Role = value.lVal;
    }
    VariantClear(&value);
    if (SUCCEEDED(object->get_accState(child, &value)) && value.vt == VT_I4) {
        read.State = value.lVal;
    }
    VariantClear(&value);
    return read;
}

IAccessible* ClientObject(HWND window) {
    IAccessible* object = nullptr;
    // __uuidof: the IID_IAccessible of mingw-w64's liboleacc.a is a code
    // thunk for the DLL's export, not the identifier (E_NOINTERFACE).
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

// The windows among an object's children, in the order it gives them.
std::vector<HWND> ChildWindows(IAccessible* object) {
    LONG count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) {
        return {};
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) {
        return {};
    }
    std::vector<HWND> windows;
    for (LONG i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* accessible = nullptr;
            HWND window = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&accessible)))) {
                WindowFromAccessibleObject(accessible, &window);
                accessible->Release();
            }
            if (window) {
                windows.push_back(window);
            }
        }
        VariantClear(&child);
    }
    return windows;
}

// What a walk reads of each object: its name and state.
TAccessible Glance(IAccessible* object) {
    TAccessible read;
    VARIANT self = Self();
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) {
        read.Name = Take(text);
    }
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4) {
        read.State = state.lVal;
    }
    VariantClear(&state);
    return read;
}

void WalkInto(HWND window, IAccessible* object, int depth, std::vector<TWalked>& walked) {
    for (HWND child : ChildWindows(object)) {
        // The window itself may come back as its client's first child.
        if (child == window) {
            continue;
        }
        IAccessible* client = ClientObject(child);
        if (!client) {
            continue;
        }
        walked.push_back({child, depth, Glance(client)});
        WalkInto(child, client, depth + 1, walked);
        client->Release();
    }
}

} // namespace

std::vector<TWinEvent>& Heard() {
    return heard;
}

void Pump(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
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

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        Pump(step);
    }
    return true;
}

std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) {
        narrow += c < 128 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

void Key(WORD key, bool ctrl) {
    std::vector<INPUT> input;
    const auto add = [&input](WORD code, DWORD flags) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = code;
        i.ki.dwFlags = flags;
        input.push_back(i);
    };
    if (ctrl) {
        add(VK_CONTROL, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (ctrl) {
        add(VK_CONTROL, KEYEVENTF_KEYUP);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

TAccessible ReadWindow(HWND window) {
    IAccessible* object = ClientObject(window);
    if (!object) {
        return {};
    }
    TAccessible read = Read(object, Self());
    object->Release();
    return read;
}

TAccessible ReadEvent(const TWinEvent& event) {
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

std::vector<TWalked> Walk(HWND window) {
    std::vector<TWalked> walked;
    if (IAccessible* object = ClientObject(window)) {
        WalkInto(window, object, 0, walked);
        object->Release();
    }
    return walked;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void MsaaReader::SetUp() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    heard.clear();
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"numora-msaa-" + std::to_wstring(GetCurrentProcessId());
    std::filesystem::create_directories(folder_);
    program_ = std::make_unique<TRunningProgram>(BuiltPath(NUMORA_EXE_PATH), folder_);
    watchedProcess = program_->ProcessId();
    ASSERT_TRUE(program_->Running()) << BuiltPath(NUMORA_EXE_PATH);
    // The main window is the visible one with a client area; the
    // application window that carries the taskbar's title has none.
    ASSERT_TRUE(PumpUntil(
        [this] {
            struct TSearch {
                DWORD Process;
                HWND Found;
            } search{program_->ProcessId(), nullptr};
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
            main_ = search.Found;
            return main_ != nullptr;
        },
        10s));
    // Keys go to the foreground window.
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == main_; }));
    ASSERT_TRUE(PumpUntil([this] { return FocusedWindow() != nullptr; }));
    // Wine's X driver drops the state of keys pressed right after a window
    // maps.
    Pump(100ms);
}

void MsaaReader::TearDown() {
    for (HWINEVENTHOOK hook : hooks_) {
        UnhookWinEvent(hook);
    }
    program_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    CoUninitialize();
}

void MsaaReader::Hook(DWORD event) {
    hooks_.push_back(
        SetWinEventHook(event, event, nullptr, OnWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT));
    ASSERT_TRUE(hooks_.back());
}

HWND MsaaReader::FocusedWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(program_->ThreadId(), &info) ? info.hwndFocus : nullptr;
}

void MainWindowReader::SetUp() {
    MsaaReader::SetUp();
    if (HasFatalFailure()) {
        return;
    }
    for (const TMainBox& box : kMainBoxes) {
        boxes_.push_back(BoxAt(box.TopLeft));
        ASSERT_TRUE(boxes_.back()) << "no box at the place of " << Narrow(box.Name);
    }
    // The first activation puts the focus into the Decimal box.
    ASSERT_TRUE(PumpUntil([this] { return FocusedWindow() == boxes_[0]; }));
}

HWND MainWindowReader::BoxAt(POINT topLeft) const {
    for (HWND child = GetWindow(main_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT frame{};
        GetWindowRect(child, &frame);
        MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&frame), 2);
        if (_wcsicmp(ClassOf(child).c_str(), L"Edit") == 0 && frame.left == topLeft.x &&
            frame.top == topLeft.y) {
            return child;
        }
    }
    return nullptr;
}

HWND MsaaReader::ProgramWindow(const wchar_t* title) const {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, nullptr, title)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process == program_->ProcessId() && IsWindowVisible(found)) {
            return found;
        }
    }
    return nullptr;
}

HWND MsaaReader::AwaitWindow(const wchar_t* title) {
    HWND window = nullptr;
    PumpUntil([&] {
        window = ProgramWindow(title);
        return window && GetForegroundWindow() == window && FocusedWindow() &&
               GetAncestor(FocusedWindow(), GA_ROOT) == window;
    });
    Pump(100ms);
    return window;
}

HWND MsaaReader::OpenAbout() {
    Click(Control(main_, L"?"));
    return AwaitWindow(kAboutTitle);
}

HWND MsaaReader::OpenFromAbout(const wchar_t* button, const wchar_t* title) {
    const HWND about = OpenAbout();
    if (!about) {
        return nullptr;
    }
    Click(Control(about, button));
    return AwaitWindow(title);
}

HWND MsaaReader::Control(HWND window, const wchar_t* name) {
    for (const TWalked& walked : Walk(window)) {
        if (walked.Object.Name == name) {
            return walked.Window;
        }
    }
    ADD_FAILURE() << "no control named " << Narrow(name);
    return nullptr;
}

void MsaaReader::Click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}
