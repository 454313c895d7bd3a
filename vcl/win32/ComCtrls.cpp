// Page control on the common controls' tab control; its sheets are panes
// inside it, one shown at a time.
#include "vcl/ComCtrls.h"
#include "vcl/win32/Win32Widget.h"

#include <commctrl.h>

namespace {

class TWin32TabSheet : public TWin32Widget {
  public:
    explicit TWin32TabSheet(TControl* sheet)
        : TWin32Widget(sheet, MakeChildWindow(kPaneClass, WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                              WS_EX_CONTROLPARENT)) {}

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
    HWND Tabs = nullptr;

  private:
    void Update() { ShowWindow(Handle, visible_ && shown_ ? SW_SHOWNA : SW_HIDE); }
    bool visible_ = true;
    bool shown_ = false;
};

class TWin32PageControl : public TWin32Widget {
  public:
    explicit TWin32PageControl(TPageControl* pageControl)
        : TWin32Widget(pageControl,
                       MakeChildWindow(WC_TABCONTROLW,
                                       WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                       WS_EX_CONTROLPARENT)),
          pageControl_(pageControl) {}

    int IndexOf(const TNativeWidget* page) const {
        const int count = TabCtrl_GetItemCount(Handle);
        for (int i = 0; i < count; ++i) {
            TCITEMW item{};
            item.mask = TCIF_PARAM;
            TabCtrl_GetItem(Handle, i, &item);
            if (reinterpret_cast<const TNativeWidget*>(item.lParam) == page) {
                return i;
            }
        }
        return -1;
    }

    void AddTab(TWin32TabSheet* sheet) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = sheet->Caption.data();
        item.lParam = reinterpret_cast<LPARAM>(sheet);
        TabCtrl_InsertItem(Handle, TabCtrl_GetItemCount(Handle), &item);
        sheet->Tabs = Handle;
    }

    void ShowPage(TNativeWidget* page) override {
        const int index = IndexOf(page);
        if (index >= 0 && TabCtrl_GetCurSel(Handle) != index) {
            TabCtrl_SetCurSel(Handle, index);
        }
        ShowOnly(page);
    }

    TRect PageArea(int width, int height) const override {
        RECT area{0, 0, width, height};
        TabCtrl_AdjustRect(Handle, FALSE, &area);
        return {area.left, area.top, area.right, area.bottom};
    }

    TRect TabRect(int index) const override {
        RECT tab{};
        if (!TabCtrl_GetItemRect(Handle, index, &tab)) {
            return {};
        }
        MapWindowPoints(Handle, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
        return {tab.left, tab.top, tab.right, tab.bottom};
    }

    LRESULT Notify(const NMHDR& header) override {
        if (header.code == TCN_SELCHANGE) {
            TCITEMW item{};
            item.mask = TCIF_PARAM;
            TabCtrl_GetItem(Handle, TabCtrl_GetCurSel(Handle), &item);
            auto* page = reinterpret_cast<TWin32TabSheet*>(item.lParam);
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

  private:
    void ShowOnly(TNativeWidget* page) {
        const int count = TabCtrl_GetItemCount(Handle);
        for (int i = 0; i < count; ++i) {
            TCITEMW item{};
            item.mask = TCIF_PARAM;
            TabCtrl_GetItem(Handle, i, &item);
            auto* sheet = reinterpret_cast<TWin32TabSheet*>(item.lParam);
            if (sheet) {
                sheet->SetShown(sheet == page);
            }
        }
    }

    TPageControl* pageControl_;
};

void TWin32TabSheet::SetParent(TNativeWidget* parent) {
    TWin32Widget::SetParent(parent);
    if (auto* tabs = dynamic_cast<TWin32PageControl*>(parent); tabs && !Tabs) {
        tabs->AddTab(this);
    }
}

void TWin32TabSheet::SetText(const std::string& text) {
    Caption = Widen(text);
    if (!Tabs) {
        return;
    }
    auto* tabs = static_cast<TWin32PageControl*>(WidgetOf(Tabs));
    const int index = tabs ? tabs->IndexOf(this) : -1;
    if (index >= 0) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = Caption.data();
        TabCtrl_SetItem(Tabs, index, &item);
    }
}

} // namespace

TWin32Widget* CreateWin32PageControl(TControl* control) {
    return new TWin32PageControl(static_cast<TPageControl*>(control));
}

TWin32Widget* CreateWin32TabSheet(TControl* control) {
    return new TWin32TabSheet(control);
}
