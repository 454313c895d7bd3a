// Form windows, the event loop and the rest of the native interface on FLTK.
#include "vcl/Forms.h"
#include "vcl/ExtCtrls.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

class TFormWindow : public Fl_Double_Window {
  public:
    explicit TFormWindow(TForm* form) : Fl_Double_Window(0, 0, 100, 100), form_(form) {
        end();
        callback(WindowCallback, form);
    }

    int handle(int event) override {
        int result = Fl_Double_Window::handle(event);
        if (event == FL_FOCUS && shown()) {
            form_->NativeActivated();
        }
        return result;
    }

    void draw() override {
        Fl_Double_Window::draw();
        form_->NativePainted();
    }

  private:
    static void WindowCallback(Fl_Widget*, void* data) {
        // FLTK calls this for the close box and for an unused Esc, which
        // closes nothing here.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
            return;
        }
        static_cast<TForm*>(data)->NativeCloseRequest();
    }

    TForm* form_;
};

class TFltkForm : public TFltkWidget {
  public:
    explicit TFltkForm(TForm* form) : TFltkWidget(form, new TFormWindow(form)) {}
    Fl_Window* Window() const { return static_cast<Fl_Window*>(Widget); }

    // Forms show and hide by ShowForm and HideForm only.
    void SetVisible(bool) override {}
    void SetBounds(int, int, int width, int height) override {
        // The position is given when the form first shows.
        Window()->size(width, height);
        LayoutChildren();
    }
    TPoint ChildOrigin() const override { return {}; }
    TPoint ScreenOrigin() const override { return {Window()->x_root(), Window()->y_root()}; }

    void ShowForm(bool place, int left, int top) override {
        if (place) {
            Window()->resize(left, top, Control->Width(), Control->Height());
            // Fixed size: the window manager then offers no maximise either.
            Window()->size_range(Control->Width(), Control->Height(), Control->Width(),
                                 Control->Height());
        }
        Window()->show();
        // The window is on its way to the server before any font work
        // starts: the aliases are needed only for its first paint.
        XFlush(fl_display);
        EnsureClassicFontAliases();
    }
    void HideForm() override { Window()->hide(); }
    void SetModal(bool modal) override {
        modal ? Window()->set_modal() : Window()->set_non_modal();
    }
    bool IsMapped() const override { return Window()->shown(); }
};

// The form whose window has the keyboard focus.
TForm* KeyboardForm(Fl_Window* window) {
    Fl_Window* target = Fl::focus() ? Fl::focus()->window() : window;
    if (Fl::focus() && Fl::focus()->as_window()) {
        target = Fl::focus()->as_window();
    }
    if (Fl::modal()) {
        target = Fl::modal();
    }
    auto* form = target ? static_cast<TForm*>(target->user_data()) : nullptr;
    if (form && form->Native() && static_cast<TFltkWidget*>(form->Native())->Widget == target) {
        return form;
    }
    return nullptr;
}

// Every key goes to its form first (Tab, Shift+Tab, Alt+F4), before FLTK's
// own focus moves and before any widget.
int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD) {
        if (TForm* form = KeyboardForm(window)) {
            if (form->NativeFormKey(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
        }
    }
    return Fl::handle_(event, window);
}

} // namespace

Fl_Window* WindowOfForm(const TForm* form) {
    return static_cast<TFltkForm*>(form->Native())->Window();
}

TFltkWidget* CreateFltkForm(TControl* control) {
    return new TFltkForm(static_cast<TForm*>(control));
}

namespace Native {

TNativeWidget* Create(TNativeKind kind, TControl* control) {
    switch (kind) {
    case TNativeKind::Form:
        return CreateFltkForm(control);
    case TNativeKind::Edit:
        return CreateFltkEdit(control);
    case TNativeKind::Button:
        return CreateFltkButton(control);
    case TNativeKind::CheckBox:
        return CreateFltkCheckBox(control);
    case TNativeKind::Label:
        return CreateFltkLabel(control);
    case TNativeKind::GroupBox:
        return CreateFltkGroupBox(control);
    case TNativeKind::Panel:
        return CreateFltkPanel(control);
    case TNativeKind::Image:
        return CreateFltkImage(control);
    case TNativeKind::Bevel:
        return CreateFltkBevel(control);
    case TNativeKind::PageControl:
        return CreateFltkPageControl(control);
    case TNativeKind::TabSheet:
        return CreateFltkTabSheet(control);
    }
    return nullptr;
}

void Initialize() {
    Fl::lock(); // lets Fl::awake() end a wait from any thread
    fl_open_display();
    Fl::background(212, 208, 200);
    Fl::event_dispatch(DispatchEvent);
    Fl::visible_focus(1);
}

void WaitEvents(double seconds) {
    Fl::wait(seconds);
}

void Wake() {
    Fl::awake();
}

void DispatchPending() {
    Fl::check();
}

TRect Desktop() {
    int x = 0, y = 0, w = 0, h = 0;
    Fl::screen_xywh(x, y, w, h, 0);
    return {x, y, x + w, y + h};
}

TPoint TextExtent(const TFont& font, const std::string& text) {
    EnsureClassicFontAliases();
    fl_font(ToFlFont(font.Name(), font.Style()), font.Height());
    return {static_cast<int>(fl_width(text.c_str()) + 0.5), fl_height()};
}

void SetApplicationTitle(const std::string&) {}

void SetApplicationIcon(const TPicture& icon) {
    // FLTK keeps its own copy of the default icon.
    std::vector<unsigned char> rgba;
    for (std::uint32_t argb : icon.Pixels) {
        rgba.push_back(static_cast<unsigned char>(argb >> 16));
        rgba.push_back(static_cast<unsigned char>(argb >> 8));
        rgba.push_back(static_cast<unsigned char>(argb));
        rgba.push_back(static_cast<unsigned char>(argb >> 24));
    }
    Fl_RGB_Image image(rgba.data(), icon.Width, icon.Height, 4);
    Fl_Window::default_icon(&image);
}

bool ShowErrorBox(const std::string&, const std::string&) {
    return false; // X has no message box of its own: the library's form shows
}

} // namespace Native
