// Another program writes into the boxes with the edit control's own
// messages, as an assistive technology that sets a box's value or replaces
// its selection may (WM_SETTEXT, EM_REPLACESEL): what each box takes is what
// a paste would give, bounded by its room however large the text, and the
// box then answers a key at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

struct TBox {
    const char* Name;
    POINT TopLeft;
    // What a box takes from outside: its MaxLength, or the bound for a box
    // without one.
    std::size_t Room;
};
constexpr TBox kBoxes[] = {
    {"Decimal", {5, 5}, 10},
    {"Hex", {135, 5}, 15},
    {"Binary", {5, 30}, 1000}, // kUnlimitedBoxRoom
};

// Far more than any box takes. A megabyte sent from another process did not
// come back within a minute under Wine 8.
const std::size_t kLarge = 60000;

std::string ProgramPath() {
    // Wine's Z: is the Unix root, from which the build gives the path.
    std::string path = NUMORA_EXE_PATH;
    return path[0] == '/' ? "Z:" + path : path;
}

// Another process's text is read by message; the answer also shows that
// its GUI thread is taking messages.
std::wstring TextOf(HWND box) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return L"(no answer)";
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

bool Send(HWND box, UINT message, WPARAM wParam, const std::wstring& text) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(box, message, wParam, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, 60000, &result) != 0;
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

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = TClock::now() + limit;
    while (!done()) {
        if (TClock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class OutsideWrite : public testing::Test {
  protected:
    void SetUp() override {
        std::string command = "\"" + ProgramPath() + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_))
            << command;
        ASSERT_EQ(WaitForInputIdle(process_.hProcess, 20000), 0u);
        ASSERT_TRUE(WaitUntil([this] { return (main_ = MainWindow()) != nullptr; }, 10s));
        ASSERT_TRUE(WaitUntil([this] { return GetForegroundWindow() == main_; }, 5s));
        for (const TBox& box : kBoxes) {
            boxes_.push_back(BoxAt(box.TopLeft));
            ASSERT_TRUE(boxes_.back()) << "no box at the place of " << box.Name;
        }
        ASSERT_TRUE(WaitUntil([this] { return FocusedWindow() == boxes_[0]; }, 5s));
        // Wine's X driver drops the state of keys pressed right after a
        // window maps.
        std::this_thread::sleep_for(100ms);
    }

    void TearDown() override {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }

    HWND FocusedWindow() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
    }

    // Tab from the focused box to the next, whose text it selects.
    void FocusNext(std::size_t index) {
        Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == boxes_[index]; }, 5s));
    }

    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    std::vector<HWND> boxes_;

  private:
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
};

TEST_F(OutsideWrite, EachBoxTakesWhatAPasteWouldWithinItsRoom) {
    struct TCase {
        const char* Name;
        UINT Message;
        std::wstring Before; // the box's text, its caret at the end
        std::wstring Written;
        std::wstring Expected; // with R: the box's room of ones
    };
    const TCase cases[] = {
        {"value, first line", WM_SETTEXT, L"7", L"12\r\n34", L"12"},
        {"value, blanks kept", WM_SETTEXT, L"7", L" 42 ", L" 42 "},
        {"value, empty", WM_SETTEXT, L"7", L"", L""},
        {"value, large", WM_SETTEXT, L"7", std::wstring(kLarge, L'1'), L"R"},
        {"selection, large", EM_REPLACESEL, L"5", std::wstring(kLarge, L'1'), L"5R"},
    };
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        const TBox& box = kBoxes[i];
        if (i > 0) {
            FocusNext(i);
        }
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(box.Name) + ": " + c.Name);
            // The text before, written the same way, the caret at its end.
            ASSERT_TRUE(Send(boxes_[i], WM_SETTEXT, 0, c.Before));
            Key(VK_END);
            std::wstring expected = c.Expected;
            if (!expected.empty() && expected.back() == L'R') {
                expected.pop_back();
                expected += std::wstring(box.Room - expected.size(), L'1');
            }
            const auto start = TClock::now();
            ASSERT_TRUE(Send(boxes_[i], c.Message, TRUE, c.Written));
            EXPECT_LT(TClock::now() - start, 2s);
            const std::wstring text = TextOf(boxes_[i]);
            EXPECT_TRUE(text == expected) << text.size() << " units, not " << expected.size();
            if (text.empty()) {
                continue;
            }
            // A key after it is answered at once.
            Key(VK_END);
            const auto pressed = TClock::now();
            Key(VK_BACK);
            EXPECT_TRUE(WaitUntil([&] { return TextOf(boxes_[i]).size() == text.size() - 1; },
                                  100ms))
                << "no answer to a key within 100 ms after the write";
            std::printf("[ write   ] %zu units into %s (%s): the next key %lld ms\n",
                        c.Written.size(), box.Name, c.Name,
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() -
                                                                                  pressed)
                                .count()));
        }
    }
}

} // namespace
