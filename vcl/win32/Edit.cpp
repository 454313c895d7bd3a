// The edit box on the system's EDIT class.
#include "vcl/OutsideText.h"
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/EditNames.h"
#include "vcl/win32/PopupMenu.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

class TWin32Edit;
// The boxes there are, for their names once a reader asks.
std::vector<TWin32Edit*> edits;
bool namesAsked = false;

// The start of the clipboard's text, at most maxUnits of it; false when it
// holds none or another program keeps it open past a short wait, and the
// box then stays as it was.
bool ClipboardText(HWND owner, std::size_t maxUnits, std::wstring& text) {
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !(opened = OpenClipboard(owner) != 0); ++attempt) {
        Sleep(10);
    }
    if (!opened) {
        return false;
    }
    bool read = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to its terminator, never past its memory, and no further
            // than the box can use.
            const wchar_t* end =
                units + std::min<std::size_t>(GlobalSize(data) / sizeof(wchar_t), maxUnits);
            text.assign(units, std::find(units, end, L'\0'));
            GlobalUnlock(data);
            read = true;
        }
    }
    CloseClipboard();
    return read;
}

// Byte offsets of the library against UTF-16 offsets of the edit control.
int Utf16Offset(const std::string& text, int byteOffset) {
    return static_cast<int>(
        Widen(text.substr(0, static_cast<std::size_t>(std::max(0, byteOffset)))).size());
}

int ByteOffset(const std::wstring& text, int utf16Offset) {
    return static_cast<int>(
        Narrow(text.substr(0, static_cast<std::size_t>(std::max(0, utf16Offset)))).size());
}

class TWin32Edit : public TWin32Kind<TWin32Widget, TNativeEdit> {
  public:
    explicit TWin32Edit(TNativeEditEvents& events)
        : TWin32Kind(L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                     &events),
          events_(events) {
        edits.push_back(this);
    }
    ~TWin32Edit() override {
        edits.erase(std::remove(edits.begin(), edits.end(), this), edits.end());
        // While the box's window lives, its label lives beside it.
        if (Handle && label_) {
            DestroyWindow(label_);
        }
    }

    void SetParent(TNativeControl* parent) override {
        MoveToParent(parent);
        PlaceLabel();
    }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void Focus() override { FocusWindow(); }
    bool HasFocus() const override { return WindowHasFocus(); }

    void SetText(const std::string& text) override {
        // The EDIT reports EN_CHANGE for WM_SETTEXT too: that change is
        // the program's, not the user's.
        settingText_ = true;
        SetWidgetText(Widen(text));
        settingText_ = false;
        // As new text puts the box's caret at its start.
        anchor_ = caret_ = 0;
        if (Handle) {
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Handle, OBJID_CLIENT, CHILDID_SELF);
        }
    }
    std::string Text() const override { return Narrow(Handle ? WideText() : WindowText); }

    void SetSelection(int anchor, int caret) override {
        anchor_ = anchor;
        caret_ = caret;
        if (!Handle) {
            return;
        }
        // The caret goes to the second position, whichever end that is.
        const std::string text = Text();
        SendMessageW(Handle, EM_SETSEL, static_cast<WPARAM>(Utf16Offset(text, anchor)),
                     static_cast<LPARAM>(Utf16Offset(text, caret)));
    }

    void Selection(int& anchor, int& caret) const override {
        if (!Handle) {
            anchor = anchor_;
            caret = caret_;
            return;
        }
        DWORD first = 0;
        DWORD last = 0;
        SendMessageW(Handle, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                     reinterpret_cast<LPARAM>(&last));
        const std::wstring text = WideText();
        const int start = ByteOffset(text, static_cast<int>(first));
        const int end = ByteOffset(text, static_cast<int>(last));
        const bool backwards = CaretAtStart(first, last, start, end);
        anchor = backwards ? end : start;
        caret = backwards ? start : end;
    }

    // The EDIT says where a character starts (EM_POSFROMCHAR, client
    // coordinates); a character's right edge is where the next one starts,
    // or, for the last, its width in the box's font.
    TRect CharacterBox(int at) const override {
        if (!Handle) {
            return {};
        }
        const std::wstring text = WideText();
        const auto index = static_cast<std::size_t>(Utf16Offset(Narrow(text), at));
        HDC dc = GetDC(Handle);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        auto widthOf = [&](std::size_t from, std::size_t count) {
            SIZE size{};
            GetTextExtentPoint32W(dc, text.data() + from, static_cast<int>(count), &size);
            return static_cast<int>(size.cx);
        };
        auto leftOf = [&](std::size_t i) {
            LRESULT place = SendMessageW(Handle, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
            return POINT{GET_X_LPARAM(place), GET_Y_LPARAM(place)};
        };
        POINT start{static_cast<LONG>(LOWORD(SendMessageW(Handle, EM_GETMARGINS, 0, 0))), 0};
        int right = start.x;
        if (index < text.size()) {
            start = leftOf(index);
            std::size_t next = index + (IS_HIGH_SURROGATE(text[index]) ? 2 : 1);
            right = next < text.size() ? leftOf(next).x : start.x + widthOf(index, next - index);
        } else if (!text.empty()) {
            std::size_t last = text.size() - (text.size() > 1 && IS_LOW_SURROGATE(text.back()) ? 2 : 1);
            start = leftOf(last);
            start.x += widthOf(last, text.size() - last);
            right = start.x;
        }
        SelectObject(dc, old);
        ReleaseDC(Handle, dc);
        // From the client area to the box's outer corner.
        RECT outer{};
        GetWindowRect(Handle, &outer);
        POINT origin{0, 0};
        ClientToScreen(Handle, &origin);
        const int dx = origin.x - outer.left;
        const int dy = origin.y - outer.top;
        return {start.x + dx, start.y + dy, right + dx, start.y + dy + metrics.tmHeight};
    }

    // Limits typing and pasting, not WM_SETTEXT; 0 lifts the limit.
    void SetMaxLength(int maxLength) override {
        maxLength_ = maxLength;
        if (Handle) {
            ApplyMaxLength();
        }
    }

    // Acts on new typing and pasting only; the library rewrites the text
    // already there.
    void SetCase(TNativeCase mode) override {
        case_ = mode;
        Style &= ~static_cast<DWORD>(ES_UPPERCASE | ES_LOWERCASE);
        DWORD flag = 0;
        if (mode == TNativeCase::Upper) {
            flag = ES_UPPERCASE;
        } else if (mode == TNativeCase::Lower) {
            flag = ES_LOWERCASE;
        }
        Style |= flag;
        if (Handle) {
            SetWindowLongPtrW(Handle, GWL_STYLE,
                              (GetWindowLongPtrW(Handle, GWL_STYLE) &
                               ~static_cast<LONG_PTR>(ES_UPPERCASE | ES_LOWERCASE)) |
                                  flag);
        }
    }

    bool CanUndo() const override { return Handle && SendMessageW(Handle, EM_CANUNDO, 0, 0) != 0; }
    void Undo() override { Send(EM_UNDO); }
    void CopySelection() override { Send(WM_COPY); }
    void DeleteSelection() override { Send(WM_CLEAR); }
    // Through the box's limit and case, as Ctrl+V pastes (WM_PASTE, below).
    void Paste() override { Send(WM_PASTE); }
    void AskClipboardHasText(std::function<void(bool)> answer) override {
        answer(IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    }
    void InsertText(const std::string& text) override {
        if (Realize()) {
            ReplaceSelectionFromOutside(text, true);
        }
    }

    // A box without a caption is named by the STATIC right before it in
    // z-order, hidden when it is not to be seen (Microsoft's "Providing the
    // Name Property" and "Controls Without Caption Properties").
    void SetAccessibleName(const std::string& name) override {
        name_ = Widen(name);
        if (label_) {
            SetWindowTextW(label_, name_.c_str());
        } else if (Handle && namesAsked) {
            MakeLabel();
        }
    }

    // The label, if the box has a name and a window and no label yet.
    void MakeNameLabel() {
        if (!name_.empty() && Handle && !label_) {
            MakeLabel();
        }
    }

    int PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y) override {
        return ShowPopupMenu(Handle ? GetAncestor(Handle, GA_ROOT) : ApplicationWindow(), items,
                             font, x, y);
    }

    bool KeyDown(WORD key, TShiftState shift) override {
        return !events_.NativeKeyDown(key, shift);
    }

    void Command(WORD code) override {
        if (code == EN_CHANGE && !settingText_) {
            events_.NativeChanged();
        }
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // Moved in z-order: the label goes along, whoever moved the box.
        if (message == WM_WINDOWPOSCHANGED &&
            !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
            PlaceLabel();
        }
        // Ctrl+V, Shift+Insert and the EDIT's own menu all send WM_PASTE.
        if (message == WM_PASTE) {
            handled = true;
            PasteClipboard();
            return 0;
        }
        // Another program's writes (an assistive technology setting the
        // box's value, or replacing its selection) come in as a paste does;
        // the program's own come through SetText and the rule's insert.
        if (message == WM_SETTEXT && !settingText_ && Handle) {
            handled = true;
            SendMessageW(Handle, EM_SETSEL, 0, -1);
            ReplaceSelectionFromOutside(
                Narrow(StartOf(reinterpret_cast<const wchar_t*>(lParam))), true);
            return TRUE;
        }
        if (message == EM_REPLACESEL && !replacing_ && Handle) {
            handled = true;
            ReplaceSelectionFromOutside(
                Narrow(StartOf(reinterpret_cast<const wchar_t*>(lParam))), true);
            return 0;
        }
        // Ctrl+J and Ctrl+Enter type a line feed: one line in the box.
        if (message == WM_CHAR && wParam == L'\n') {
            handled = true;
            return 0;
        }
        if (message == WM_LBUTTONUP) {
            handled = true;
            LRESULT result = CallDefault(message, wParam, lParam);
            // The box holds the mouse while the button is down, so the
            // release may come from elsewhere.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT area{};
            GetClientRect(Handle, &area);
            if (PtInRect(&area, point)) {
                events_.NativeClick();
            }
            return result;
        }
        return TWin32Widget::Message(message, wParam, lParam, handled);
    }

  protected:
    void Realized() override {
        if (namesAsked) {
            MakeNameLabel();
        }
        if (maxLength_ >= 0) {
            ApplyMaxLength();
        }
        if (anchor_ || caret_) {
            SetSelection(anchor_, caret_);
        }
    }

  private:
    std::wstring WideText() const {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(Handle, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    void ApplyMaxLength() {
        SendMessageW(Handle, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, maxLength_)), 0);
    }

    void PasteClipboard() {
        std::wstring pasted;
        if (Handle && ClipboardText(Handle, Utf16UnitsThatCanMatter(RoomForPaste()), pasted)) {
            ReplaceSelectionFromOutside(Narrow(pasted));
        }
    }

    // The EDIT counts its limit in UTF-16 units.
    std::size_t RoomForPaste() const {
        DWORD first = 0;
        DWORD last = 0;
        SendMessageW(Handle, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                     reinterpret_cast<LPARAM>(&last));
        return RoomForOutsideText(maxLength_, static_cast<std::size_t>(GetWindowTextLengthW(Handle)),
                                  last - first);
    }

    // Text from outside goes in as the library's rule takes it for the room
    // the box has; replacing the selection keeps undo and the caret as the
    // EDIT's own paste does. A paste that leaves nothing changes nothing; a
    // write asked for (evenIfEmpty) replaces the selection in any case.
    void ReplaceSelectionFromOutside(std::string_view incoming, bool evenIfEmpty = false) {
        const std::wstring text =
            Widen(TextForBox(incoming, case_, RoomForPaste(), TTextUnit::Utf16));
        if (!text.empty() || evenIfEmpty) {
            replacing_ = true;
            SendMessageW(Handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
            replacing_ = false;
        }
    }

    // As much of another program's text as the box can use.
    std::wstring StartOf(const wchar_t* text) const {
        if (!text) {
            return {};
        }
        const std::size_t most = Utf16UnitsThatCanMatter(RoomForOutsideText(maxLength_, 0, 0));
        return std::wstring(text, wcsnlen(text, most));
    }

    // Hidden, so nothing on screen changes; no tab stop, so the tab order
    // does not either.
    void MakeLabel() {
        label_ = MakeWindow(0, L"STATIC", name_.c_str(), WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                            GetParent(Handle));
        PlaceLabel();
    }

    // Right before the box among its siblings, whatever order the boxes
    // were made or moved in.
    void PlaceLabel() {
        if (!label_ || !Handle) {
            return;
        }
        if (HWND parent = GetParent(Handle); GetParent(label_) != parent) {
            ::SetParent(label_, parent);
        }
        HWND before = GetWindow(Handle, GW_HWNDPREV);
        if (before != label_) {
            SetWindowPos(label_, before ? before : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }

    void Send(UINT message) {
        if (Handle) {
            SendMessageW(Handle, message, 0, 0);
        }
    }

    // EM_GETSEL gives the ends in order. While the box has the focus its
    // caret shows which end it is at; otherwise the selection set last says.
    bool CaretAtStart(DWORD first, DWORD last, int start, int end) const {
        if (first == last) {
            return false;
        }
        POINT caret{};
        if (GetFocus() == Handle && GetCaretPos(&caret)) {
            // One line: the first end lies left of the other.
            const LRESULT atFirst = SendMessageW(Handle, EM_POSFROMCHAR, first, 0);
            return atFirst != -1 && std::abs(GET_X_LPARAM(atFirst) - caret.x) <= 1;
        }
        return anchor_ == end && caret_ == start;
    }

    TNativeEditEvents& events_;
    TNativeCase case_ = TNativeCase::Normal;
    std::wstring name_;
    // The hidden STATIC that names the box, once it has a window and a name.
    HWND label_ = nullptr;
    bool settingText_ = false;
    bool replacing_ = false;
    int maxLength_ = -1;
    int anchor_ = 0;
    int caret_ = 0;
};

} // namespace

void MakeEditNames() {
    if (namesAsked) {
        return;
    }
    namesAsked = true;
    for (TWin32Edit* edit : edits) {
        edit->MakeNameLabel();
    }
}

namespace Native {

TNativeEdit* CreateEdit(TNativeEditEvents& events) {
    return new TWin32Edit(events);
}

} // namespace Native
