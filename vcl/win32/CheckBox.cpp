// The check box on the system's BUTTON class.
#include "vcl/win32/Utf16.h"
#include "vcl/win32/Widget.h"

namespace {

// BS_CHECKBOX, not BS_AUTOCHECKBOX: the library owns the state and turns
// every change into OnClick, so a click only asks for the other state and
// the box shows what SetChecked says.
class TWin32CheckBox : public TWin32Kind<TWin32Widget, TNativeCheckBox> {
  public:
    explicit TWin32CheckBox(TNativeCheckBoxEvents& events)
        : TWin32Kind(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0, &events),
          events_(events) {}

    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override { ShowWindowIf(visible); }
    void Focus() override { FocusWindow(); }
    bool HasFocus() const override { return WindowHasFocus(); }

    void SetCaption(const std::string& caption) override { SetWidgetText(Widen(caption)); }

    // The BUTTON class tells screen readers of the new state itself
    // (EVENT_OBJECT_STATECHANGE: Microsoft's "Event Constants").
    void SetChecked(bool checked) override {
        checked_ = checked;
        if (Handle) {
            SendMessageW(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }

    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            events_.NativeToggle();
        }
    }

  protected:
    void Realized() override {
        if (checked_) {
            SetChecked(true);
        }
    }

  private:
    TNativeCheckBoxEvents& events_;
    bool checked_ = false;
};

} // namespace

namespace Native {

TNativeCheckBox* CreateCheckBox(TNativeCheckBoxEvents& events) {
    return new TWin32CheckBox(events);
}

} // namespace Native
