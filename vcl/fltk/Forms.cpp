// Forms, the application object and its message loops on FLTK.
#include "vcl/Forms.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/Testing.h"
#include "vcl/fltk/Native.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The application object exists before the entry point runs, as the entry
// point expects.
TApplication* Application = new TApplication;

namespace {

TForm* activeForm = nullptr;
// Set once the GUI thread has readied FLTK's thread support; an awake
// message posted before that would never be delivered.
std::atomic<bool> guiReady{false};
std::atomic<long> lastInputMarker{0};
Atom inputMarkerAtom = 0;

int WatchInputMarkers(void* event, void*) {
    auto* xevent = static_cast<XEvent*>(event);
    if (xevent->type == ClientMessage && xevent->xclient.message_type == inputMarkerAtom) {
        lastInputMarker = xevent->xclient.data.l[0];
        return 1;
    }
    return 0;
}
// Message loops now running (the main one and modal ones).
std::atomic<int> runningLoops{0};

struct TLoopCount {
    TLoopCount() { ++runningLoops; }
    ~TLoopCount() { --runningLoops; }
};
std::map<TForm*, TControl*> activeControls;

class TNativeForm : public Fl_Double_Window {
  public:
    explicit TNativeForm(TForm* form) : Fl_Double_Window(0, 0, 100, 100), form_(form) {
        end();
        callback(WindowCallback, form);
    }

    int handle(int event) override {
        if (event == FL_FOCUS && activeForm != form_ && shown() &&
            (!Fl::modal() || Fl::modal() == this)) {
            // Switching back from another program.
            int result = Fl_Double_Window::handle(event);
            form_->Activate();
            return result;
        }
        return Fl_Double_Window::handle(event);
    }

    void draw() override {
        Fl_Double_Window::draw();
        if (form_->OnPaint) {
            RunHandler([this] { form_->OnPaint(form_); });
        }
    }

  private:
    static void WindowCallback(Fl_Widget*, void* data) {
        // FLTK calls this for the close box and for an unused Esc. Esc closes
        // nothing; a close request is the form's Close.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
            return;
        }
        auto* form = static_cast<TForm*>(data);
        RunHandler([form] { form->Close(); });
    }

    TForm* form_;
};

void SizeLabels(TWinControl* parent) {
    for (TControl* child : parent->Controls()) {
        if (auto* label = dynamic_cast<TLabel*>(child)) {
            label->AdjustSize();
        } else if (auto* container = dynamic_cast<TWinControl*>(child)) {
            SizeLabels(container);
        }
    }
}

TNativeForm* WindowOf(const TForm* form) {
    return static_cast<TNativeForm*>(form->Native()->Widget);
}

// The form that keyboard input goes to: the modal one, else the focus's.
TForm* KeyboardForm(Fl_Window* window) {
    Fl_Window* target = Fl::focus() ? Fl::focus()->window() : window;
    if (Fl::focus() && Fl::focus()->as_window()) {
        target = Fl::focus()->as_window();
    }
    if (Fl::modal()) {
        target = Fl::modal();
    }
    auto* form = target ? static_cast<TForm*>(target->user_data()) : nullptr;
    if (form && form->Native() && form->Native()->Widget == target) {
        return form;
    }
    return nullptr;
}

// Tab and Shift+Tab walk the form by TabOrder, never reaching a key handler;
// Alt+F4 is the system's close keystroke.
int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_KEYBOARD && Fl::event_key() == FL_F + 4 && Fl::event_state(FL_ALT) &&
        !Fl::event_state(FL_CTRL | FL_SHIFT)) {
        if (TForm* form = KeyboardForm(window)) {
            RunHandler([form] { form->Close(); });
            return 1;
        }
    }
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab && !Fl::event_state(FL_CTRL | FL_ALT)) {
        if (TForm* form = KeyboardForm(window)) {
            auto stops = form->TabList();
            if (!stops.empty()) {
                auto current = std::find_if(stops.begin(), stops.end(),
                                            [](TControl* c) { return c->Focused(); });
                std::ptrdiff_t index = current == stops.end() ? -1 : current - stops.begin();
                std::ptrdiff_t count = static_cast<std::ptrdiff_t>(stops.size());
                bool backward = Fl::event_state(FL_SHIFT) != 0;
                if (index < 0) {
                    index = backward ? count - 1 : 0;
                } else {
                    index = (index + (backward ? count - 1 : 1)) % count;
                }
                stops[static_cast<std::size_t>(index)]->SetFocus();
            }
            return 1;
        }
    }
    return Fl::handle_(event, window);
}

} // namespace

void RememberActiveControl(TForm* form, TControl* control) {
    activeControls[form] = control;
}

TForm::TForm(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeForm(this)));
    Native()->Widget->user_data(this);
    SetColor(clBtnFace);
    SetVisible(false);
}

TForm::~TForm() {
    activeControls.erase(this);
    if (activeForm == this) {
        activeForm = nullptr;
    }
}

void TForm::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
    Native()->Widget->size(width, height);
}

void TForm::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    WindowOf(this)->copy_label(caption.c_str());
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    Fl::awake(); // wake the modal loop even if no X event follows
}

void TForm::Show() {
    TNativeForm* window = WindowOf(this);
    if (!shownBefore_) {
        shownBefore_ = true;
        int x = Left();
        int y = Top();
        if (position_ == poDesktopCenter) {
            int sx, sy, sw, sh;
            Fl::screen_xywh(sx, sy, sw, sh, 0);
            x = std::max(0, (sw - Width()) / 2);
            y = std::max(0, (sh - Height()) / 2);
        }
        window->resize(x, y, Width(), Height());
        // Fixed size: the window manager then offers no maximise either.
        window->size_range(Width(), Height(), Width(), Height());
    }
    TWinControl::SetVisible(true);
    window->show();
    // The window is on its way to the server before any font work starts:
    // the aliases and the labels' sizes are needed only for its first paint.
    XFlush(fl_display);
    EnsureClassicFontAliases();
    SizeLabels(this);
}

void TForm::Hide() {
    TWinControl::SetVisible(false);
    WindowOf(this)->hide();
}

bool TForm::Active() const {
    return activeForm == this;
}

TPoint TForm::ScreenPosition() const {
    TNativeForm* window = WindowOf(this);
    return {window->x_root(), window->y_root()};
}

void TForm::Refresh() {
    TNativeForm* window = WindowOf(this);
    window->redraw();
    Fl::flush();
}

void TForm::DoCreate() {
    RunHandler([this] {
        if (OnCreate) {
            OnCreate(this);
        }
    });
}

void TForm::Activate() {
    activeForm = this;
    auto remembered = activeControls.find(this);
    if (remembered != activeControls.end() && remembered->second->CanFocus()) {
        // Back from a dialog: the control keeps its focus and its selection.
        remembered->second->Native()->Widget->take_focus();
    } else {
        auto stops = TabList();
        if (!stops.empty()) {
            stops.front()->SetFocus();
        }
    }
    RunHandler([this] {
        if (OnActivate) {
            OnActivate(this);
        }
    });
}

void TForm::DoClose() {
    TCloseAction action = caHide;
    RunHandler([this, &action] {
        if (OnClose) {
            OnClose(this, action);
        }
    });
    if (action != caNone) {
        Hide();
    }
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    DoClose();
    if (Application && Application->MainForm() == this && !Visible()) {
        Application->Terminate();
    }
}

int TForm::ShowModal() {
    TForm* previous = activeForm;
    modalResult_ = mrNone;
    modal_ = true;
    WindowOf(this)->set_modal();
    Show();
    Activate();
    TLoopCount counted;
    while (modalResult_ == mrNone && !Application->Terminated()) {
        Fl::wait(0.25);
    }
    modal_ = false;
    DoClose();
    WindowOf(this)->set_non_modal();
    if (previous && previous->Visible()) {
        previous->Activate();
    }
    return modalResult_;
}

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    auto forms = forms_;
    forms_.clear();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        delete *it;
    }
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::Initialize() {
    Fl::lock(); // lets Fl::awake() wake a modal loop
    fl_open_display();
    Fl::background(212, 208, 200);
    Fl::event_dispatch(DispatchEvent);
    Fl::visible_focus(1);
    inputMarkerAtom = XInternAtom(fl_display, kInputMarkerAtom, False);
    Fl::add_system_handler(WatchInputMarkers, nullptr);
    guiReady = true;
}

void TApplication::SetIcon(const TPicture& icon) {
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

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
}

void TApplication::Terminate() {
    terminated_ = true;
    Fl::awake();
}

void TApplication::Run() {
    TForm* main = MainForm();
    if (!main) {
        return;
    }
    TLoopCount counted;
    main->Show();
    main->Activate();
    while (!terminated_ && main->Visible()) {
        try {
            Fl::wait(1e20);
        } catch (const Exception& error) {
            ShowException(&error);
        } catch (...) {
            Exception empty("");
            ShowException(&empty);
        }
    }
}

void TApplication::ProcessMessages() {
    Fl::check();
}

void TApplication::HandleEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        ShowException(&error);
    } catch (const std::exception& error) {
        Exception shown(error.what());
        ShowException(&shown);
    } catch (...) {
        Exception empty("");
        ShowException(&empty);
    }
}

long LastInputMarker() {
    return lastInputMarker;
}

unsigned long NativeWindowId(const TForm* form) {
    TNativeForm* window = WindowOf(form);
    return window->shown() ? static_cast<unsigned long>(fl_xid(window)) : 0;
}

namespace {

// One piece of work for the GUI thread. Shared, so that a caller that gave
// up waiting leaves nothing dangling behind.
struct TGuiWork {
    std::function<void()> Work;
    bool Done = false;
    bool Abandoned = false;
};

std::mutex guiWorkMutex;
std::condition_variable guiWorkDone;

void RunGuiWork(void* data) {
    auto* held = static_cast<std::shared_ptr<TGuiWork>*>(data);
    std::shared_ptr<TGuiWork> item = *held;
    delete held;
    {
        std::lock_guard<std::mutex> lock(guiWorkMutex);
        if (item->Abandoned) {
            return;
        }
    }
    item->Work();
    // Whatever the work changed on screen reaches the server before the
    // caller goes on, so its next input meets the windows as they now are.
    if (fl_display) {
        XSync(fl_display, False);
    }
    std::lock_guard<std::mutex> lock(guiWorkMutex);
    item->Done = true;
    guiWorkDone.notify_all();
}

} // namespace

bool RunOnGuiThread(const std::function<void()>& work) {
    while (!guiReady) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto item = std::make_shared<TGuiWork>();
    item->Work = work;
    Fl::awake(RunGuiWork, new std::shared_ptr<TGuiWork>(item));
    std::unique_lock<std::mutex> lock(guiWorkMutex);
    // Nobody takes the work once every message loop has ended.
    while (!item->Done) {
        guiWorkDone.wait_for(lock, std::chrono::milliseconds(50));
        if (!item->Done && runningLoops == 0) {
            item->Abandoned = true;
            return false;
        }
    }
    return true;
}
