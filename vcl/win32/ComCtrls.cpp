// Page control on the common controls' tab control; its sheets are panes
// inside it, one shown at a time.
#include "vcl/ComCtrls.h"
#include "vcl/win32/Win32Widget.h"

#include <commctrl.h>

#include <algorithm>

namespace {

class TWin32PageControl;

class TWin32TabSheet : public TWin32Widget {
  public:
    explicit TWin32TabSheet(TControl* sheet)
        : TWin32Widget(sheet, kPaneClass, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT) {}
    ~TWin32TabSheet() override;

    void SetParent(TNativeWidget* parent) override;
    // The caption is the tab's text.
    void SetText(const std::string& text) override;
    // A sheet shows only while it is its page control's page on show.
    void SetVisible(bool visible) override {
        visible_ = visible;
        Update();
    }
    void SetShown(bool shown) {
        shown_ = shown;
        Update();
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (message == WM_ERASEBKGND) {
            handled = true;
            EraseBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }

    std::wstring Caption;
    TWin32PageControl* Tabs = nullptr;

  private:
    void Update() {
        Visible = visible_ && shown_;
        if (Handle) {
            ShowWindow(Handle, Visible ? SW_SHOWNA : SW_HIDE);
        }
    }
    bool visible_ = true;
    bool shown_ = false;
};

// A tab control of no form's, so that a page area is measured before the
// page control's window is made: the tab row's height depends only on the
// font and on there being tabs.
HWND MeasuringTabs(HFONT font, bool tabs) {
    static HWND window = MakeChildWindow(WC_TABCONTROLW, 0);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const bool has = TabCtrl_GetItemCount(window) > 0;
    if (tabs && !has) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"X");
        TabCtrl_InsertItem(window, 0, &item);
    } else if (!tabs && has) {
        TabCtrl_DeleteAllItems(window);
    }
    return window;
}

class TWin32PageControl : public TWin32Widget {
  public:
    explicit TWin32PageControl(TPageControl* pageControl)
        : TWin32Widget(pageControl, WC_TABCONTROLW,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                       WS_EX_CONTROLPARENT),
          pageControl_(pageControl) {}

    int IndexOf(const TNativeWidget* page) const {
        auto found = std::find(Pages.begin(), Pages.end(), page);
        return found == Pages.end() ? -1 : static_cast<int>(found - Pages.begin());
    }

    void AddTab(TWin32TabSheet* sheet) {
        Pages.push_back(sheet);
        sheet->Tabs = this;
        if (Handle) {
            InsertTab(static_cast<int>(Pages.size()) - 1);
        }
    }

    void ShowPage(TNativeWidget* page) override {
        const int index = IndexOf(page);
        if (index >= 0) {
            current_ = index;
            if (Handle && TabCtrl_GetCurSel(Handle) != index) {
                TabCtrl_SetCurSel(Handle, index);
            }
        }
        ShowOnly(page);
    }

    TRect PageArea(int width, int height) const override {
        RECT area{0, 0, width, height};
        TabCtrl_AdjustRect(Handle ? Handle : MeasuringTabs(Font, !Pages.empty()), FALSE, &area);
        return {area.left, area.top, area.right, area.bottom};
    }

    TRect TabRect(int index) const override {
        RECT tab{};
        HWND window = const_cast<TWin32PageControl*>(this)->Realize();
        if (!TabCtrl_GetItemRect(window, index, &tab)) {
            return {};
        }
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
        return {tab.left, tab.top, tab.right, tab.bottom};
    }

    LRESULT Notify(const NMHDR& header) override {
        if (header.code == TCN_SELCHANGE) {
            current_ = TabCtrl_GetCurSel(Handle);
            TWin32TabSheet* page = current_ >= 0 && current_ < static_cast<int>(Pages.size())
                                       ? Pages[static_cast<std::size_t>(current_)]
                                       : nullptr;
            ShowOnly(page);
            if (page) {
                pageControl_->NativePageSelected(static_cast<TTabSheet*>(page->Control));
            }
        }
        return 0;
    }

    // Arrows and Ctrl+Tab switch pages by the library's rule, not the
    // tab control's own.
    bool KeyDown(WORD key, TShiftState shift) override {
        return pageControl_->NativeKeyDown(key, shift);
    }

    void InsertTab(int index) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = Pages[static_cast<std::size_t>(index)]->Caption.data();
        TabCtrl_InsertItem(Handle, index, &item);
    }

    std::vector<TWin32TabSheet*> Pages;

  protected:
    // The tabs go in before the sheets' windows are made.
    void Realized() override {
        for (int i = 0; i < static_cast<int>(Pages.size()); ++i) {
            InsertTab(i);
        }
        TabCtrl_SetCurSel(Handle, current_);
    }

  private:
    void ShowOnly(TNativeWidget* page) {
        for (TWin32TabSheet* sheet : Pages) {
            sheet->SetShown(sheet == page);
        }
    }

    TPageControl* pageControl_;
    int current_ = -1;
};

TWin32TabSheet::~TWin32TabSheet() {
    if (Tabs) {
        auto& pages = Tabs->Pages;
        pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    }
}

void TWin32TabSheet::SetParent(TNativeWidget* parent) {
    TWin32Widget::SetParent(parent);
    if (auto* tabs = dynamic_cast<TWin32PageControl*>(parent); tabs && !Tabs) {
        tabs->AddTab(this);
    }
}

void TWin32TabSheet::SetText(const std::string& text) {
    Caption = Widen(text);
    const int index = Tabs && Tabs->Handle ? Tabs->IndexOf(this) : -1;
    if (index >= 0) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = Caption.data();
        TabCtrl_SetItem(Tabs->Handle, index, &item);
    }
}

} // namespace

TWin32Widget* CreateWin32PageControl(TControl* control) {
    return new TWin32PageControl(static_cast<TPageControl*>(control));
}

TWin32Widget* CreateWin32TabSheet(TControl* control) {
    return new TWin32TabSheet(control);
}
