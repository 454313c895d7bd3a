// Input the way a user's arrives: SendInput, through the system's input
// queue.
#include "tests/driver/win32/Win32Testing.h"

#include <algorithm>

// Keys by X keysym name.

namespace {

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

} // namespace

INPUT KeyInput(WORD key, bool press, bool extended, ULONG_PTR extra) {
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

bool KeyForChar(char c, WORD& key, bool& shift) {
    const SHORT scan = VkKeyScanW(static_cast<WCHAR>(static_cast<unsigned char>(c)));
    if (scan == -1 || (HIBYTE(scan) & ~1) != 0) {
        return false;
    }
    key = LOBYTE(scan);
    shift = (HIBYTE(scan) & 1) != 0;
    return true;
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

void SendMouseAt(int x, int y, DWORD buttonFlags) {
    const int width = std::max(1, GetSystemMetrics(SM_CXSCREEN));
    const int height = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    // Every event carries its own position: one without lands wherever
    // the system last put the pointer, which under Wine can differ.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + 32768) / width;
    input.mi.dy = (y * 65536 + 32768) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    SendInput(1, &input, sizeof input);
}

void Send(std::vector<INPUT>& inputs) {
    if (!inputs.empty()) {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
}
