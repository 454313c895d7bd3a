// Form windows, the event loop and the rest of the native interface on FLTK.
#include "vcl/Forms.h"
#include "vcl/ExtCtrls.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <X11/Xatom.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

    TForm* Form() const { return form_; }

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

// The application's title: what a taskbar and an iconified window show.
std::string applicationTitle;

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
    TPoint ScreenOrigin() const override {
        // Asked of the server: what FLTK keeps lags behind a window
        // manager's reparenting and placing.
        if (Window()->shown()) {
            int x = 0, y = 0;
            ::Window child = 0;
            XTranslateCoordinates(fl_display, fl_xid(Window()), RootWindow(fl_display, fl_screen),
                                  0, 0, &x, &y, &child);
            return {x, y};
        }
        return {Window()->x_root(), Window()->y_root()};
    }

    void SetFrame(const TNativeFrame& frame) override { frame_ = frame; }

    void ShowForm(const TNativePlacement& placement) override {
        centrePending_ = placement.Place && placement.Centre;
        if (placement.Place) {
            TPoint at = placement.Centre
                            ? CentredClientPosition(Native::Desktop(), {}, Control->Width(),
                                                    Control->Height())
                            : TPoint{placement.Left, placement.Top};
            Window()->resize(at.X, at.Y, Control->Width(), Control->Height());
            // Fixed size: the window manager then offers no maximise either.
            Window()->size_range(Control->Width(), Control->Height(), Control->Width(),
                                 Control->Height());
        }
        Window()->iconlabel(applicationTitle.c_str());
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
    // Made and not iconified: FLTK keeps the window while it is iconified
    // and marks it not visible until it is mapped again.
    bool IsMapped() const override { return Window()->shown() && Window()->visible(); }

    // FLTK creates and maps a window in one step; this runs in between.
    void BeforeMap(::Window xid);

  private:
    TNativeFrame frame_;
    bool centrePending_ = false;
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
    if (event == FL_UNFOCUS && window) {
        // The window system's focus left the window: for another program's,
        // or on its way to one of ours, which activates itself.
        int result = Fl::handle_(event, window);
        if (auto* formWindow = dynamic_cast<TFormWindow*>(window)) {
            formWindow->Form()->NativeDeactivated();
        }
        return result;
    }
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

namespace {

Atom AtomNamed(const char* name) {
    return XInternAtom(fl_display, name, False);
}

// The atoms every form's window is given before it maps, asked for in one
// round trip at the first showing.
struct TFrameAtoms {
    Atom MotifHints, WindowType, TypeDialog, TypeNormal;
};

const TFrameAtoms& FrameAtoms() {
    static const TFrameAtoms atoms = [] {
        char* names[] = {const_cast<char*>("_MOTIF_WM_HINTS"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL")};
        Atom interned[4] = {};
        XInternAtoms(fl_display, names, 4, False, interned);
        return TFrameAtoms{interned[0], interned[1], interned[2], interned[3]};
    }();
    return atoms;
}

// Whether the running window manager says it supports atom.
bool WindowManagerSupports(Atom atom) {
    for (long supported :
         WindowProperty32(RootWindow(fl_display, fl_screen), "_NET_SUPPORTED", XA_ATOM)) {
        if (static_cast<Atom>(supported) == atom) {
            return true;
        }
    }
    return false;
}

// The frame a window manager will put round xid: asked for before the
// window is mapped, where the window manager answers such a request.
TRect FrameExtents(::Window xid) {
    Atom request = AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
    Atom extents = AtomNamed("_NET_FRAME_EXTENTS");
    if (!WindowManagerSupports(request)) {
        return {};
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(fl_display);
    struct TWanted {
        ::Window Window;
        Atom Property;
    } wanted{xid, extents};
    auto isAnswer = [](const void* candidate, const void* data) {
        auto* e = static_cast<const XEvent*>(candidate);
        auto* w = static_cast<const TWanted*>(data);
        return e->type == PropertyNotify && e->xproperty.window == w->Window &&
               e->xproperty.atom == w->Property;
    };
    XEvent answer;
    if (!TakeMatchingEvent(isAnswer, &wanted, 200, &answer)) {
        return {};
    }
    // Left, right, top, bottom.
    std::vector<long> values = WindowProperty32(xid, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (values.size() != 4) {
        return {};
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
            static_cast<int>(values[3])};
}

// The name the running program file goes by, the X instance name.
std::string ProgramName() {
    char path[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "Numora.exe";
    }
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

void TFltkForm::BeforeMap(::Window xid) {
    // What the window manager reads of the frame: the functions it offers
    // (the allowed actions) and the decorations it draws, from the form's
    // border style and icons. Bits as the Motif window manager defines them.
    enum : long {
        kFunctions = 1,
        kDecorations = 2,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kFuncClose = 32,
        kDecorBorder = 2,
        kDecorResizeHandle = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    long functions = kFuncMove;
    long decorations = kDecorBorder | kDecorTitle;
    if (frame_.Sizeable) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (frame_.SystemMenu) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
    }
    if (frame_.Minimize) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (frame_.Maximize && frame_.Sizeable) {
        functions |= kFuncMaximize;
        decorations |= kDecorMaximize;
    }
    long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    const TFrameAtoms& atoms = FrameAtoms();
    Atom motif = atoms.MotifHints;
    XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);

    Atom type = frame_.Dialog ? atoms.TypeDialog : atoms.TypeNormal;
    XChangeProperty(fl_display, xid, atoms.WindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);

    // Instance: the program file's name; class: the application's name, the
    // title's first word. Taskbars group and name the windows by these.
    std::string instance = ProgramName();
    std::string className = applicationTitle.substr(0, applicationTitle.find(' '));
    if (className.empty()) {
        className = instance;
    }
    std::string classHint = instance + '\0' + className + '\0';
    XChangeProperty(fl_display, xid, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(classHint.data()),
                    static_cast<int>(classHint.size()));

    if (centrePending_) {
        // Centred by the outer size, frame and all.
        centrePending_ = false;
        TRect frame = FrameExtents(xid);
        TPoint at =
            CentredClientPosition(Native::Desktop(), frame, Control->Width(), Control->Height());
        if (at.X != Window()->x() || at.Y != Window()->y()) {
            Window()->position(at.X, at.Y);
        }
    }
}

// FLTK offers no moment between creating a window and mapping it, where a
// window manager expects the frame's hints to be set already; every map of
// a form's window passes here first. The program's own definition stands in
// front of the X library's for the toolkit's calls.
extern "C" int XMapWindow(Display* display, ::Window xid) {
    using TMapWindow = int (*)(Display*, ::Window);
    static auto mapWindow = reinterpret_cast<TMapWindow>(dlsym(RTLD_NEXT, "XMapWindow"));
    if (Fl_Window* window = fl_find(xid)) {
        if (auto* formWindow = dynamic_cast<TFormWindow*>(window)) {
            static_cast<TFltkForm*>(formWindow->Form()->Native())->BeforeMap(xid);
        }
    }
    return mapWindow(display, xid);
}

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
    // The virtual screen spanned by all monitors.
    TRect desktop;
    for (int i = 0; i < Fl::screen_count(); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        Fl::screen_xywh(x, y, w, h, i);
        if (i == 0) {
            desktop = {x, y, x + w, y + h};
        } else {
            desktop = {std::min(desktop.Left, x), std::min(desktop.Top, y),
                       std::max(desktop.Right, x + w), std::max(desktop.Bottom, y + h)};
        }
    }
    return desktop;
}

int ScreenDpi() {
    // The desktop's own setting for scaled text, where it gives one.
    const char* dpi = XGetDefault(fl_display, "Xft", "dpi");
    int value = dpi ? static_cast<int>(std::strtod(dpi, nullptr) + 0.5) : 0;
    return value > 0 ? value : 96;
}

TPoint TextExtent(const TFont& font, const std::string& text) {
    EnsureClassicFontAliases();
    fl_font(ToFlFont(font.Name(), font.Style()), font.Height());
    // Lines one under the other, as a label draws them.
    double widest = 0;
    int lines = 0;
    std::size_t start = 0;
    do {
        std::size_t end = text.find('\n', start);
        std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        widest = std::max(widest, fl_width(text.c_str() + start, static_cast<int>(length)));
        ++lines;
        start = end == std::string::npos ? std::string::npos : end + 1;
    } while (start != std::string::npos);
    return {static_cast<int>(widest + 0.5), lines * fl_height()};
}

void SetApplicationTitle(const std::string& title) {
    applicationTitle = title;
}

void SetApplicationIcon(const std::vector<TPicture>& sizes) {
    // Every size goes to the window manager (_NET_WM_ICON); FLTK keeps its
    // own copies of the images.
    std::vector<std::vector<unsigned char>> pixels;
    std::vector<Fl_RGB_Image*> images;
    for (const TPicture& icon : sizes) {
        std::vector<unsigned char> rgba;
        for (std::uint32_t argb : icon.Pixels) {
            rgba.push_back(static_cast<unsigned char>(argb >> 16));
            rgba.push_back(static_cast<unsigned char>(argb >> 8));
            rgba.push_back(static_cast<unsigned char>(argb));
            rgba.push_back(static_cast<unsigned char>(argb >> 24));
        }
        pixels.push_back(std::move(rgba));
        images.push_back(new Fl_RGB_Image(pixels.back().data(), icon.Width, icon.Height, 4));
    }
    Fl_Window::default_icons(const_cast<const Fl_RGB_Image**>(images.data()),
                             static_cast<int>(images.size()));
    for (Fl_RGB_Image* image : images) {
        delete image;
    }
}

bool ShowErrorBox(const std::string&, const std::string&) {
    return false; // X has no message box of its own: the library's form shows
}

} // namespace Native
