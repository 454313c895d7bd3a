// The push button on FLTK's button.
#include "vcl/fltk/Keys.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

namespace {

class TButtonWidget : public Fl_Button {
  public:
    explicit TButtonWidget(TNativeButtonEvents& events) : Fl_Button(0, 0, 10, 10), events_(events) {
        callback(
            [](Fl_Widget*, void* data) { static_cast<TNativeButtonEvents*>(data)->NativeClick(); },
            &events_);
        clear_flag(SHORTCUT_LABEL); // an ampersand is shown as it stands
    }

    int handle(int event) override {
        // Fl_Button ignores Enter: the library decides. Its own Space shows
        // the press on a timer during which a mouse click is lost, so Space
        // clicks at once.
        bool plain = !Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
        if (event == FL_KEYBOARD && Fl::focus() == this) {
            if (events_.NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
            if (Fl::event_key() == ' ' && plain) {
                events_.NativeClick();
                return 1;
            }
        }
        if (event == FL_FOCUS) {
            events_.NativeFocusGained();
        }
        return Fl_Button::handle(event);
    }

  private:
    TNativeButtonEvents& events_;
};

class TFltkButton : public TFltkKind<TNativeButton> {
  public:
    explicit TFltkButton(TNativeButtonEvents& events) : TFltkKind(new TButtonWidget(events)) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void Focus() override { FocusWidget(); }
    bool HasFocus() const override { return WidgetHasFocus(); }
    void SetCaption(const std::string& caption) override { Widget->copy_label(caption.c_str()); }
};

} // namespace

namespace Native {

TNativeButton* CreateButton(TNativeButtonEvents& events) {
    return new TFltkButton(events);
}

} // namespace Native
