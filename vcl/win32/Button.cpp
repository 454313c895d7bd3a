// The push button on the system's BUTTON class.
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

namespace {

class TWin32Button : public TWin32Kind<TWin32Widget, TNativeButton> {
  public:
    explicit TWin32Button(TNativeButtonEvents& events)
        : TWin32Kind(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, &events),
          events_(events) {}

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void Focus() override { FocusWindow(); }
    bool HasFocus() const override { return WindowHasFocus(); }

    void SetCaption(const std::string& caption) override {
        // "&&" is how the system shows an ampersand rather than a mnemonic.
        std::wstring text;
        for (wchar_t c : Widen(caption)) {
            text += c;
            if (c == L'&') {
                text += L'&';
            }
        }
        SetWidgetText(text);
    }

    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            events_.NativeClick();
        }
    }
    // The button clicks on Space by itself; Enter would be the dialog
    // manager's, which the library does not use: the library decides.
    bool KeyDown(WORD key, TShiftState shift) override { return events_.NativeKeyDown(key, shift); }

  private:
    TNativeButtonEvents& events_;
};

} // namespace

namespace Native {

TNativeButton* CreateButton(TNativeButtonEvents& events) {
    return new TWin32Button(events);
}

} // namespace Native
