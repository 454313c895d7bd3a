// The check box on FLTK's check button.
#include "vcl/fltk/Widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>

namespace {

class TCheckBoxWidget : public Fl_Check_Button {
  public:
    explicit TCheckBoxWidget(TNativeCheckBoxEvents& events)
        : Fl_Check_Button(0, 0, 10, 10), events_(events) {
        when(FL_WHEN_CHANGED);
        clear_flag(SHORTCUT_LABEL); // an ampersand is shown as it stands
        // Called for the user's toggles only, never for value().
        callback([](Fl_Widget*,
                    void* data) { static_cast<TNativeCheckBoxEvents*>(data)->NativeToggle(); },
                 &events_);
    }

    int handle(int event) override {
        if (event == FL_FOCUS) {
            events_.NativeFocusGained();
        }
        return Fl_Check_Button::handle(event);
    }

  private:
    TNativeCheckBoxEvents& events_;
};

class TFltkCheckBox : public TFltkKind<TNativeCheckBox> {
  public:
    explicit TFltkCheckBox(TNativeCheckBoxEvents& events)
        : TFltkKind(new TCheckBoxWidget(events)) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void Focus() override { FocusWidget(); }
    bool HasFocus() const override { return WidgetHasFocus(); }
    void SetCaption(const std::string& caption) override { Widget->copy_label(caption.c_str()); }
    void SetChecked(bool checked) override {
        static_cast<Fl_Check_Button*>(Widget)->value(checked ? 1 : 0);
    }
};

} // namespace

namespace Native {

TNativeCheckBox* CreateCheckBox(TNativeCheckBoxEvents& events) {
    return new TFltkCheckBox(events);
}

} // namespace Native
