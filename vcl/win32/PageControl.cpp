// The page control on the common controls' tab control; its sheets are
// panes inside it, one shown at a time.
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/TabSheet.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

#include <commctrl.h>

#include <algorithm>

// A tab control of no form's with one tab, so that a page area is measured
// before the page control's window is made or has its first tab: the tab
// row's height depends only on the font.
static HWND MeasuringTabs(HFONT font) {
    static HWND window = [] {
        HWND made = MakeWindow(0, WC_TABCONTROLW, L"", WS_CHILD, 0, 0, 0, 0, ApplicationWindow());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"X");
        TabCtrl_InsertItem(made, 0, &item);
        return made;
    }();
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

class TWin32PageControl : public TWin32Kind<TWin32Widget, TNativePageControl> {
  public:
    explicit TWin32PageControl(TNativePageControlEvents& events)
        : TWin32Kind(WC_TABCONTROLW,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT, &events),
          events_(events) {}

    ~TWin32PageControl() override {
        for (TWin32TabSheet* sheet : pages_) {
            sheet->Tabs = nullptr;
        }
    }

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void Focus() override { FocusWindow(); }
    bool HasFocus() const override { return WindowHasFocus(); }

    void AddPage(TNativeTabSheet* page, const std::string& caption) override {
        auto* sheet = dynamic_cast<TWin32TabSheet*>(page);
        pages_.push_back(sheet);
        captions_.push_back(Widen(caption));
        sheet->Tabs = this;
        if (Handle) {
            InsertTab(static_cast<int>(pages_.size()) - 1);
        }
    }

    void SetPageCaption(int index, const std::string& caption) override {
        if (index < 0 || index >= static_cast<int>(pages_.size())) {
            return;
        }
        captions_[static_cast<std::size_t>(index)] = Widen(caption);
        if (Handle) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = captions_[static_cast<std::size_t>(index)].data();
            TabCtrl_SetItem(Handle, index, &item);
            // The tab control does not tell of a tab's new name itself
            // (Microsoft's "Event Constants"); its tabs are its children
            // from 1 on.
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle, OBJID_CLIENT, index + 1);
        }
    }

    void ShowPage(int index) override {
        if (index < 0 || index >= static_cast<int>(pages_.size())) {
            return;
        }
        current_ = index;
        if (Handle && TabCtrl_GetCurSel(Handle) != index) {
            TabCtrl_SetCurSel(Handle, index);
        }
        ShowOnly(index);
    }

    TRect PageArea(int width, int height) const override {
        // The area under a row of tabs: the library asks for it for a page
        // before the page is added, the first one too.
        RECT area{0, 0, width, height};
        TabCtrl_AdjustRect(Handle && !pages_.empty() ? Handle : MeasuringTabs(Font), FALSE, &area);
        return {area.left, area.top, area.right, area.bottom};
    }

    TRect TabRect(int index) const override {
        RECT tab{};
        HWND window = const_cast<TWin32PageControl*>(this)->Realize();
        if (!window || !TabCtrl_GetItemRect(window, index, &tab)) {
            return {};
        }
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
        return {tab.left, tab.top, tab.right, tab.bottom};
    }

    LRESULT Notify(const NMHDR& header) override {
        if (header.code == TCN_SELCHANGE) {
            current_ = TabCtrl_GetCurSel(Handle);
            ShowOnly(current_);
            if (current_ >= 0 && current_ < static_cast<int>(pages_.size())) {
                events_.NativePageSelected(current_);
            }
        }
        return 0;
    }

    // Arrows and Ctrl+Tab switch pages by the library's rule, not the
    // tab control's own.
    bool KeyDown(WORD key, TShiftState shift) override { return events_.NativeKeyDown(key, shift); }

    void Forget(TWin32TabSheet* sheet) {
        auto found = std::find(pages_.begin(), pages_.end(), sheet);
        if (found == pages_.end()) {
            return;
        }
        const auto index = found - pages_.begin();
        pages_.erase(found);
        captions_.erase(captions_.begin() + index);
        if (Handle) {
            TabCtrl_DeleteItem(Handle, static_cast<int>(index));
        }
    }

  protected:
    // The tabs go in before the sheets' windows are made.
    void Realized() override {
        for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
            InsertTab(i);
        }
        TabCtrl_SetCurSel(Handle, current_);
    }

  private:
    void InsertTab(int index) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = captions_[static_cast<std::size_t>(index)].data();
        TabCtrl_InsertItem(Handle, index, &item);
    }

    void ShowOnly(int index) {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            pages_[i]->SetShown(static_cast<int>(i) == index);
        }
    }

    TNativePageControlEvents& events_;
    std::vector<TWin32TabSheet*> pages_;
    std::vector<std::wstring> captions_;
    int current_ = -1;
};

void ForgetPage(TWin32PageControl* tabs, TWin32TabSheet* sheet) {
    tabs->Forget(sheet);
}

namespace Native {

TNativePageControl* CreatePageControl(TNativePageControlEvents& events) {
    return new TWin32PageControl(events);
}

} // namespace Native
