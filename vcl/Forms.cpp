// Forms and the application object: placement, activation, closing, the
// message loops and the three error levels. The backend only shows and
// hides windows and waits for events.
#include "vcl/Forms.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Placement.h"
#include "vcl/SysUtils.h"

#include <algorithm>

// The application object exists before the entry point runs, as the entry
// point expects.
TApplication* Application = new TApplication;

namespace {

TForm* activeForm = nullptr;
// Every form there is, the library's own error box too.
std::vector<TForm*> allForms;
// Forms in nested ShowModal loops, innermost last: only the innermost takes
// input.
std::vector<TForm*> modalForms;
// Forms that have painted since their OnPaint last ran.
std::vector<TForm*> paintedForms;

template <class T> void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A window system without a modal state is told nothing: the forms under a
// modal one take no input, which is the library's own.
void TellModal(TNativeForm& form, bool modal) {
    if (Native::Capabilities().ModalWindows) {
        form.SetModal(modal);
    }
}

} // namespace

TNativeFrame FrameOf(TFormBorderStyle style, unsigned icons, bool mainForm) {
    TNativeFrame frame;
    frame.Resizable = style == bsSizeable;
    frame.Dialog = style == bsDialog;
    frame.CloseBox = (icons & biSystemMenu) != 0;
    // A dialog frame has a close box only; a window of fixed size cannot
    // be maximised.
    frame.Minimize = !frame.Dialog && frame.CloseBox && (icons & biMinimize) != 0;
    frame.Maximize =
        !frame.Dialog && frame.CloseBox && frame.Resizable && (icons & biMaximize) != 0;
    frame.Main = mainForm;
    return frame;
}

void RunHandler(const std::function<void()>& handler) {
    if (handler && Application) {
        Application->HandleEvent(handler);
    }
}

TForm::TForm(TControl* owner) : TWinControl(owner), form_(Native::CreateForm(*this)) {
    SetNative(form_, nullptr, nullptr);
    SetColor(clBtnFace);
    SetVisible(false);
    allForms.push_back(this);
    // Made while a modal form is up, it waits its turn like the others.
    if (Application) {
        Application->UpdateInputStates();
    }
}

TForm::~TForm() {
    if (activeForm == this) {
        activeForm = nullptr;
    }
    Erase(allForms, this);
    Erase(modalForms, this);
    Erase(paintedForms, this);
}

void TForm::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
}

void TForm::CaptionChanged() {
    form_->SetCaption(Caption());
}

void TForm::UpdateAcceptsInput(bool accepts) {
    if (accepts != acceptsInput_) {
        acceptsInput_ = accepts;
        form_->SetAcceptsInput(accepts);
    }
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    Native::Wake(); // the modal loop may be waiting for an event that never comes
}

void TForm::Show() {
    TNativePlacement placement;
    if (!shownBefore_) {
        shownBefore_ = true;
        placement.Place = true;
        placement.Centre = position_ == poDesktopCenter;
        placement.Left = Left();
        placement.Top = Top();
        bool main = Application && Application->MainForm() == this;
        form_->SetFrame(FrameOf(borderStyle_, borderIcons_, main));
    }
    TWinControl::SetVisible(true);
    // Told before the window maps, which may activate it at once.
    Accessibility::Notify(*this, TAccessibleChange::Shown);
    // Later showings come up where the form was left.
    form_->Show(placement);
    // Labels are sized for the first paint, once the window is on its way.
    FormShowing();
}

void TForm::Hide() {
    TWinControl::SetVisible(false);
    form_->Hide();
    Accessibility::Notify(*this, TAccessibleChange::Hidden);
}

TAccessibleRole TForm::AccessibleRole() const {
    bool main = Application && Application->MainForm() == this;
    return main ? TAccessibleRole::Frame : TAccessibleRole::Dialog;
}

unsigned TForm::AccessibleStates() const {
    return (Active() ? AccessibleState::Active : 0u) | (modal_ ? AccessibleState::Modal : 0u);
}

bool TForm::Active() const {
    return activeForm == this;
}

bool TForm::Showing() const {
    return Visible() && form_->IsMapped();
}

TPoint TForm::ScreenPosition() const {
    return form_->ScreenOrigin();
}

void TForm::Refresh() {
    form_->Invalidate();
    form_->PaintNow();
    if (Application) {
        Application->RunPaintEvents();
    }
}

void TForm::ScaleBy(int multiplier, int divider) {
    // The form keeps its designed position; its client area and everything
    // on it grow.
    int left = Left();
    int top = Top();
    TWinControl::ChangeScale(multiplier, divider);
    SetBounds(left, top, Width(), Height());
}

void TForm::ScaleToScreen() {
    int dpi = Native::ScreenDpi();
    if (scaled_ && dpi > 0 && dpi != 96) {
        ScaleBy(dpi, 96);
    }
}

void TForm::DoCreate() {
    RunHandler([this] {
        if (OnCreate) {
            OnCreate(this);
        }
    });
}

TControl* TForm::FocusTarget() const {
    if (activeControl_ && activeControl_->CanFocus()) {
        return activeControl_;
    }
    auto stops = TabList();
    return stops.empty() ? nullptr : stops.front();
}

void TForm::Activate() {
    if (activeForm && activeForm != this) {
        TForm* previous = activeForm;
        activeForm = nullptr;
        Accessibility::Notify(*previous, TAccessibleChange::Deactivated);
    }
    bool wasActive = activeForm == this;
    activeForm = this;
    if (!wasActive) {
        // Before the focus moves into it, as a window system tells it.
        Accessibility::Notify(*this, TAccessibleChange::Activated);
    }
    if (TControl* target = FocusTarget(); target && target == activeControl_) {
        // Back from a dialog: the control keeps its focus and its selection.
        target->RestoreFocus();
    } else if (target) {
        target->SetFocus();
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
    modalForms.push_back(this);
    // Whatever escapes the loop, the form leaves it hidden and not modal.
    // The forms below take input again before it goes, so the window
    // system hands the activation back to them and not elsewhere.
    struct TModalScope {
        TForm* Form;
        bool Ended = false;
        void End() {
            if (Ended) {
                return;
            }
            Ended = true;
            Form->modal_ = false;
            Erase(modalForms, Form);
            Application->UpdateInputStates();
        }
        ~TModalScope() {
            if (!Ended) {
                End();
                Form->Hide();
                TellModal(*Form->form_, false);
            }
        }
    } scope{this};
    Application->UpdateInputStates();
    TellModal(*form_, true);
    Show();
    Activate();
    while (modalResult_ == mrNone && !Application->Terminated()) {
        Native::WaitEvents(0.25);
        Accessibility::RunRequests();
        Application->RunPaintEvents();
    }
    scope.End();
    DoClose();
    TellModal(*form_, false);
    if (previous && previous->Visible()) {
        previous->Activate();
    }
    return modalResult_;
}

void TForm::NativeCloseRequest() {
    // A window under a modal one closes nothing, as it takes no clicks.
    if (acceptsInput_) {
        RunHandler([this] { Close(); });
    }
}

bool TForm::NativeRestoreFocus() {
    // Only a remembered control: a first activation is the library's own,
    // which also selects an edit box's text.
    TControl* control = FocusTarget();
    if (control && control == activeControl_) {
        control->RestoreFocus();
        return true;
    }
    return false;
}

void TForm::NativeActivated() {
    // Switching back from another program; while a dialog is modal only the
    // dialog activates.
    TForm* modal = Application ? Application->ModalForm() : nullptr;
    if (activeForm == this || !Visible() || (modal && modal != this)) {
        return;
    }
    Activate();
}

void TForm::NativeDeactivated() {
    // Switching back later activates the form again.
    if (activeForm == this) {
        activeForm = nullptr;
        Accessibility::Notify(*this, TAccessibleChange::Deactivated);
    }
}

bool TForm::DialogKey(WORD, TShiftState) {
    return false;
}

bool TForm::NativeFormKey(WORD key, TShiftState shift) {
    // Keys go to the innermost modal form, whichever window had them.
    TForm* modal = Application ? Application->ModalForm() : nullptr;
    TForm* form = modal ? modal : this;
    bool taken = false;
    RunHandler([&] { taken = form->DialogKey(key, shift); });
    if (taken) {
        return true;
    }
    bool alt = shift.Contains(ssAlt);
    bool ctrl = shift.Contains(ssCtrl);
    if (key == VK_F4 && alt && !ctrl && !shift.Contains(ssShift)) {
        // Alt+F4, the system's close keystroke.
        RunHandler([form] { form->Close(); });
        return true;
    }
    if (key != VK_TAB || ctrl || alt) {
        return false;
    }
    auto stops = form->TabList();
    if (stops.empty()) {
        return true;
    }
    auto current =
        std::find_if(stops.begin(), stops.end(), [](TControl* c) { return c->Focused(); });
    std::ptrdiff_t count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t index = current == stops.end() ? -1 : current - stops.begin();
    bool backward = shift.Contains(ssShift);
    if (index < 0) {
        index = backward ? count - 1 : 0;
    } else {
        index = (index + (backward ? count - 1 : 1)) % count;
    }
    stops[static_cast<std::size_t>(index)]->SetFocus();
    return true;
}

void TForm::NativePainted() {
    if (Application && Application->MainForm() == this) {
        Application->MainFormPainted();
    }
    if (OnPaint &&
        std::find(paintedForms.begin(), paintedForms.end(), this) == paintedForms.end()) {
        paintedForms.push_back(this);
    }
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
    Native::Initialize(*this);
}

void TApplication::NativeCloseRequest() {
    if (TForm* main = MainForm()) {
        main->NativeCloseRequest();
    }
}

TForm* TApplication::ActiveForm() const {
    return activeForm;
}

void TApplication::UpdateInputStates() {
    TForm* top = modalForms.empty() ? nullptr : modalForms.back();
    for (TForm* form : allForms) {
        bool accepts = platformBoxUp_ ? form == platformBoxOwner_ : !top || form == top;
        form->UpdateAcceptsInput(accepts);
    }
}

void TApplication::SetIcons(const std::vector<TPicture>& sizes) {
    Native::SetApplicationIcon(sizes);
}

const std::vector<TForm*>& TApplication::Forms() const {
    return allForms;
}

void TApplication::AddForm(TForm* form) {
    forms_.push_back(form);
}

void TApplication::Terminate() {
    terminated_ = true;
    Native::Wake();
}

TForm* TApplication::ModalForm() const {
    return modalForms.empty() ? nullptr : modalForms.back();
}

void TApplication::RunPaintEvents() {
    // Outside the paint itself, so a handler may do anything, a modal box too.
    while (!paintedForms.empty()) {
        TForm* form = paintedForms.front();
        paintedForms.erase(paintedForms.begin());
        RunHandler([form] {
            if (form->OnPaint) {
                form->OnPaint(form);
            }
        });
    }
}

void TApplication::Run() {
    TForm* main = MainForm();
    if (!main) {
        return;
    }
    Native::SetApplicationTitle(Title);
    main->Show();
    main->Activate();
    while (!terminated_ && main->Visible()) {
        try {
            Native::WaitEvents(1e20);
            Accessibility::RunRequests();
            RunPaintEvents();
        } catch (const Exception& error) {
            ShowException(&error);
        } catch (...) {
            Exception empty("");
            ShowException(&empty);
        }
    }
}

void TApplication::MainFormPainted() {
    // Support for assistive technologies starts once the main window is on
    // the screen: nothing of it holds up the first window.
    if (!accessibilityStarted_) {
        accessibilityStarted_ = true;
        if (auto start = Native::Capabilities().StartAccessibility) {
            start();
        }
    }
}

void TApplication::ProcessMessages() {
    Native::DispatchPending();
    Accessibility::RunRequests();
    RunPaintEvents();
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
