// A popup menu on the system's menus, its items drawn by us in the font
// asked for (the system draws its own in the desktop's menu font).
#include "vcl/win32/PopupMenu.h"

#include "vcl/win32/Fonts.h"
#include "vcl/win32/Utf16.h"

#include <cstdint>

namespace {

struct TShownMenu {
    std::vector<std::wstring> Captions;
    // Each item's position in the menu, separators counted.
    std::vector<UINT> Positions;
    HFONT Font = nullptr;
};

// The menu TrackPopupMenu is showing; menus do not nest.
TShownMenu* shownMenu = nullptr;

int TextMargin() {
    return GetSystemMetrics(SM_CXMENUCHECK);
}

// CharLowerW takes a single character in the pointer's low word.
wchar_t Lower(wchar_t c) {
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(
        CharLowerW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(c)))));
}

// The key "&" marks in caption, lower case, or 0.
wchar_t Mnemonic(const std::wstring& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == L'&') {
            if (caption[i + 1] != L'&') {
                return Lower(caption[i + 1]);
            }
            ++i;
        }
    }
    return 0;
}

} // namespace

bool MenuItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!shownMenu) {
        return false;
    }
    const std::size_t count = shownMenu->Captions.size();
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU || item->itemData >= count) {
            return false;
        }
        const std::wstring& caption = shownMenu->Captions[item->itemData];
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, shownMenu->Font);
        RECT extent{};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
                  DT_SINGLELINE | DT_CALCRECT);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        item->itemWidth = static_cast<UINT>(extent.right + 2 * TextMargin());
        item->itemHeight = static_cast<UINT>(metrics.tmHeight + 4);
        result = TRUE;
        return true;
    }
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU || item->itemData >= count) {
            return false;
        }
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        const bool greyed = (item->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        FillRect(item->hDC, &item->rcItem,
                 GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, GetSysColor(greyed     ? COLOR_GRAYTEXT
                                            : selected ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_MENUTEXT));
        HGDIOBJ old = SelectObject(item->hDC, shownMenu->Font);
        RECT text = item->rcItem;
        text.left += TextMargin();
        const std::wstring& caption = shownMenu->Captions[item->itemData];
        // The mnemonics are underlined once the user works the menu by keys.
        DrawTextW(item->hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_SINGLELINE | DT_VCENTER |
                      ((item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
        SelectObject(item->hDC, old);
        result = TRUE;
        return true;
    }
    if (message == WM_MENUCHAR) {
        // The system knows no mnemonics of items it does not draw.
        const wchar_t typed = Lower(static_cast<wchar_t>(LOWORD(wParam)));
        for (std::size_t i = 0; i < count; ++i) {
            if (Mnemonic(shownMenu->Captions[i]) == typed) {
                result = MAKELRESULT(shownMenu->Positions[i], MNC_EXECUTE);
                return true;
            }
        }
        result = MAKELRESULT(0, MNC_IGNORE);
        return true;
    }
    return false;
}

int ShowPopupMenu(HWND owner, const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y) {
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        return -1;
    }
    TShownMenu shown;
    shown.Font = FontOf(font);
    UINT position = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        shown.Captions.push_back(Widen(items[i].Caption));
        shown.Positions.push_back(position++);
        // The item's data is its index.
        AppendMenuW(menu, MF_OWNERDRAW | (items[i].Enabled ? 0 : MF_GRAYED), i + 1,
                    reinterpret_cast<LPCWSTR>(i));
        if (items[i].SeparatorAfter && i + 1 < items.size()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            ++position;
        }
    }
    shownMenu = &shown;
    const int picked = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0,
                       owner, nullptr));
    shownMenu = nullptr;
    DestroyMenu(menu);
    return picked - 1;
}
