// Another program writes into the boxes with the edit control's own
// messages, as an assistive technology that sets a box's value or replaces
// its selection may (WM_SETTEXT, EM_REPLACESEL): what each box takes is what
// a paste would give, bounded by its room however large the text, and the
// box then answers a key at once.
#include "tests/msaa/Reader.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// What each of kMainBoxes takes from outside: its MaxLength, or the bound
// for a box without one (kUnlimitedBoxRoom).
constexpr std::size_t kRoom[] = {10, 15, 1000};

// Far more than any box takes. A megabyte sent from another process did not
// come back within a minute under Wine 8.
const std::size_t kLarge = 60000;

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

class OutsideWrite : public MainWindowReader {
  protected:
    // Tab from the focused box to the next, whose text it selects.
    void FocusNext(std::size_t index) {
        Key(VK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return FocusedWindow() == boxes_[index]; }));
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
    for (std::size_t i = 0; i < std::size(kMainBoxes); ++i) {
        const std::string name = Narrow(kMainBoxes[i].Name);
        if (i > 0) {
            FocusNext(i);
        }
        for (const TCase& c : cases) {
            SCOPED_TRACE(name + ": " + c.Name);
            // The text before, written the same way, the caret at its end.
            ASSERT_TRUE(Send(boxes_[i], WM_SETTEXT, 0, c.Before));
            Key(VK_END);
            std::wstring expected = c.Expected;
            if (!expected.empty() && expected.back() == L'R') {
                expected.pop_back();
                expected += std::wstring(kRoom[i] - expected.size(), L'1');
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
            EXPECT_TRUE(PumpUntil([&] { return TextOf(boxes_[i]).size() == text.size() - 1; },
                                  100ms, 1ms))
                << "no answer to a key within 100 ms after the write";
            std::printf("[ write   ] %zu units into %s (%s): the next key %lld ms\n",
                        c.Written.size(), name.c_str(), c.Name,
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() -
                                                                                  pressed)
                                .count()));
        }
    }
}

} // namespace
