// A reader walks a window's children down their stack, and Tab takes the
// controls in the tab order: the two must agree, so that every window reads
// in the order the user works it. Keys reads its pages in order, each top
// to bottom, and the rows of the pages not on show are invisible.
#include "tests/msaa/Reader.h"

#include <commctrl.h>

#include <algorithm>

namespace {

bool Invisible(const TAccessible& object) {
    return (object.State & STATE_SYSTEM_INVISIBLE) != 0;
}

bool TabStop(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP) != 0;
}

std::vector<std::string> NamesOf(const std::vector<HWND>& windows) {
    std::vector<std::string> names;
    for (HWND window : windows) {
        names.push_back(Narrow(ReadWindow(window).Name));
    }
    return names;
}

class ReadingOrder : public MsaaReader {
  protected:
    // The tab stops a reader meets walking window, in that order.
    static std::vector<HWND> StopsWalked(HWND window) {
        std::vector<HWND> stops;
        for (const TWalked& walked : Walk(window)) {
            if (!Invisible(walked.Object) && TabStop(walked.Window)) {
                stops.push_back(walked.Window);
            }
        }
        return stops;
    }

    // The windows Tab takes the focus to, from where it is once round.
    std::vector<HWND> TabCycle() {
        const HWND first = FocusedWindow();
        std::vector<HWND> cycle{first};
        for (int i = 0; i < 20; ++i) {
            const HWND before = FocusedWindow();
            Key(VK_TAB);
            if (!PumpUntil([&] { return FocusedWindow() && FocusedWindow() != before; })) {
                ADD_FAILURE() << "Tab left the focus on " << Narrow(ReadWindow(before).Name);
                break;
            }
            if (FocusedWindow() == first) {
                break;
            }
            cycle.push_back(FocusedWindow());
        }
        return cycle;
    }

    // The walk's tab stops are the tab cycle from the window's first stop,
    // which has the focus as the window comes up, and bear these names.
    void ExpectReadsInTabOrder(HWND window, const std::vector<std::string>& names) {
        const std::vector<HWND> walked = StopsWalked(window);
        EXPECT_EQ(NamesOf(walked), names);
        EXPECT_EQ(NamesOf(TabCycle()), names);
    }
};

TEST_F(ReadingOrder, EveryWindowReadsInItsTabOrder) {
    {
        SCOPED_TRACE("main window");
        ExpectReadsInTabOrder(main_, {"Decimal", "Hex", "Binary", "Convert", "?"});
        // Each box is named by the hidden label right before it.
        const std::vector<TWalked> walked = Walk(main_);
        for (std::size_t i = 0; i < walked.size(); ++i) {
            if (_wcsicmp(ClassOf(walked[i].Window).c_str(), L"Edit") != 0) {
                continue;
            }
            SCOPED_TRACE(Narrow(walked[i].Object.Name));
            ASSERT_GT(i, 0u);
            EXPECT_TRUE(Invisible(walked[i - 1].Object));
            EXPECT_EQ(walked[i - 1].Object.Name, walked[i].Object.Name);
            EXPECT_EQ(GetWindow(walked[i].Window, GW_HWNDPREV), walked[i - 1].Window);
        }
    }
    const HWND about = OpenAbout();
    ASSERT_TRUE(about);
    {
        SCOPED_TRACE("About");
        // The panel is second in tab order, though nothing in it takes the
        // focus: a reader comes to it between Options and Done!.
        std::vector<std::string> top;
        for (const TWalked& walked : Walk(about)) {
            if (walked.Depth == 0) {
                top.push_back(ClassOf(walked.Window) == L"NumoraPane"
                                  ? "(panel)"
                                  : Narrow(walked.Object.Name));
            }
        }
        EXPECT_EQ(top, (std::vector<std::string>{"Options", "(panel)", "Done!", "Keys"}));
        ExpectReadsInTabOrder(about, {"Options", "Done!", "Keys"});
    }
    Click(Control(about, L"Options"));
    const HWND options = AwaitWindow(kOptionsTitle);
    ASSERT_TRUE(options);
    {
        SCOPED_TRACE("Options");
        // The upper-case box comes after "Done!" in tab order.
        ExpectReadsInTabOrder(options, {"Startup with Hex edit box selected",
                                        "Use Monospaced Font in edit boxes",
                                        "Display Hex as Pairs", "Display Binary in Nibbles",
                                        "Done!", "Display Hex in Upper Case",
                                        "Create a Personalised Numora"});
    }
}

TEST_F(ReadingOrder, KeysReadsItsPagesInOrderEachTopToBottomAndOnlyThePageOnShow) {
    const HWND keys = OpenFromAbout(L"Keys", kKeysTitle);
    ASSERT_TRUE(keys);
    // The tabs, the one control that takes the focus, have it.
    const HWND tabs = FindWindowExW(keys, nullptr, WC_TABCONTROLW, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return tabs && FocusedWindow() == tabs; }));
    EXPECT_EQ(StopsWalked(keys), std::vector<HWND>{tabs});
    // The pages are the tab control's windows, in page order, each with
    // its rows: the first is on show.
    constexpr int kPages = 5;
    std::vector<HWND> sheets;
    std::vector<std::vector<HWND>> rows;
    const std::vector<TWalked> walked = Walk(keys);
    for (const TWalked& window : walked) {
        if (GetParent(window.Window) == tabs) {
            EXPECT_EQ(Invisible(window.Object), !sheets.empty()) << "page " << sheets.size() + 1;
            sheets.push_back(window.Window);
            rows.emplace_back();
        } else if (!sheets.empty() && GetParent(window.Window) == sheets.back() &&
                   ClassOf(window.Window) == L"Static") {
            // A row of a page not on show is invisible to a reader, whatever
            // its own style said.
            EXPECT_EQ(Invisible(window.Object), sheets.size() > 1)
                << "on page " << sheets.size() << ": " << Narrow(window.Object.Name);
            rows.back().push_back(window.Window);
        }
    }
    ASSERT_EQ(sheets.size(), static_cast<std::size_t>(kPages));
    for (int p = 0; p < kPages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_GT(rows[p].size(), 5u);
        POINT last{-1, -1};
        for (HWND row : rows[p]) {
            RECT frame{};
            GetWindowRect(row, &frame);
            EXPECT_TRUE(frame.top > last.y || (frame.top == last.y && frame.left > last.x))
                << Narrow(WindowText(row)) << " at " << frame.left << ", " << frame.top
                << " after " << last.x << ", " << last.y;
            last = {frame.left, frame.top};
        }
    }
    // Page after page, only the page on show and its rows are visible.
    for (int page = 1; page < kPages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + " on show");
        Key(VK_TAB, true);
        ASSERT_TRUE(PumpUntil([&] { return TabCtrl_GetCurSel(tabs) == page; }));
        for (int p = 0; p < kPages; ++p) {
            EXPECT_EQ(Invisible(ReadWindow(sheets[p])), p != page) << "page " << p + 1;
            // The rows of the pages just left and just shown.
            if (p != page && p != page - 1) {
                continue;
            }
            for (HWND row : rows[p]) {
                EXPECT_EQ(Invisible(ReadWindow(row)), p != page)
                    << "on page " << p + 1 << ": " << Narrow(WindowText(row));
            }
        }
    }
}

} // namespace
