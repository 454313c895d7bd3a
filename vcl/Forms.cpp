// Forms and the application object: placement, activation, closing, the
// message loops and the three error levels. The backend only shows and
// hides windows and waits for events.
#include "vcl/Forms.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstdlib>

// The application object exists before the entry point runs, as the entry
// point expects.
TApplication* Application = new TApplication;

namespace {

TForm* activeForm = nullptr;
// Forms in nested ShowModal loops, innermost last.
std::vector<TForm*> modalForms;
// Forms that have painted since their OnPaint last ran.
std::vector<TForm*> paintedForms;

void SizeLabels(TWinControl* parent) {
    for (TControl* child : parent->Controls()) {
        if (auto* label = dynamic_cast<TLabel*>(child)) {
            label->AdjustSize();
        } else if (auto* container = dynamic_cast<TWinControl*>(child)) {
            SizeLabels(container);
        }
    }
}

TNativeFrame FrameOf(TFormBorderStyle style, unsigned icons) {
    TNativeFrame frame;
    frame.Sizeable = style == bsSizeable;
    frame.Dialog = style == bsDialog;
    frame.SystemMenu = (icons & biSystemMenu) != 0;
    // A dialog frame has a close box only.
    frame.Minimize = !frame.Dialog && frame.SystemMenu && (icons & biMinimize) != 0;
    frame.Maximize = !frame.Dialog && frame.SystemMenu && (icons & biMaximize) != 0;
    return frame;
}

} // namespace

void RunHandler(const std::function<void()>& handler) {
    if (handler && Application) {
        Application->HandleEvent(handler);
    }
}

TForm::TForm(TControl* owner) : TWinControl(owner) {
    SetNative(Native::Create(TNativeKind::Form, this));
    SetColor(clBtnFace);
    SetVisible(false);
}

TForm::~TForm() {
    if (activeForm == this) {
        activeForm = nullptr;
    }
    modalForms.erase(std::remove(modalForms.begin(), modalForms.end(), this), modalForms.end());
    paintedForms.erase(std::remove(paintedForms.begin(), paintedForms.end(), this),
                       paintedForms.end());
}

void TForm::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
}

void TForm::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    Native::Wake(); // the modal loop may be waiting for an event that never comes
}

TPoint CentredClientPosition(const TRect& desktop, const TRect& frame, int width, int height) {
    int outerWidth = frame.Left + width + frame.Right;
    int outerHeight = frame.Top + height + frame.Bottom;
    int left = desktop.Left + std::max(0, (desktop.Right - desktop.Left - outerWidth) / 2);
    int top = desktop.Top + std::max(0, (desktop.Bottom - desktop.Top - outerHeight) / 2);
    return {std::max(0, left) + frame.Left, std::max(0, top) + frame.Top};
}

int RoundedMulDiv(int a, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    long long product = static_cast<long long>(a) * numerator;
    long long half = std::abs(static_cast<long long>(denominator)) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void TForm::Show() {
    TNativePlacement placement;
    if (!shownBefore_) {
        shownBefore_ = true;
        placement.Place = true;
        placement.Centre = position_ == poDesktopCenter;
        placement.Left = Left();
        placement.Top = Top();
        Native()->SetFrame(FrameOf(borderStyle_, borderIcons_));
    }
    TWinControl::SetVisible(true);
    // Later showings come up where the form was left.
    Native()->ShowForm(placement);
    // Labels are sized for the first paint, once the window is on its way.
    SizeLabels(this);
}

void TForm::Hide() {
    TWinControl::SetVisible(false);
    Native()->HideForm();
}

bool TForm::Active() const {
    return activeForm == this;
}

bool TForm::Showing() const {
    return Visible() && Native()->IsMapped();
}

TPoint TForm::ScreenPosition() const {
    return Native()->ScreenOrigin();
}

void TForm::Refresh() {
    Native()->Invalidate();
    Native()->PaintNow();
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
    activeForm = this;
    if (TControl* target = FocusTarget(); target && target == activeControl_) {
        // Back from a dialog: the control keeps its focus and its selection.
        target->Native()->Focus();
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
    struct TModalScope {
        TForm* Form;
        bool Ended = false;
        void End() {
            if (Ended) {
                return;
            }
            Ended = true;
            Form->modal_ = false;
            modalForms.erase(std::remove(modalForms.begin(), modalForms.end(), Form),
                             modalForms.end());
        }
        ~TModalScope() {
            if (!Ended) {
                End();
                Form->Hide();
                Form->Native()->SetModal(false);
            }
        }
    } scope{this};
    Native()->SetModal(true);
    Show();
    Activate();
    while (modalResult_ == mrNone && !Application->Terminated()) {
        Native::WaitEvents(0.25);
        Application->RunPaintEvents();
    }
    scope.End();
    DoClose();
    Native()->SetModal(false);
    if (previous && previous->Visible()) {
        previous->Activate();
    }
    return modalResult_;
}

void TForm::NativeCloseRequest() {
    RunHandler([this] { Close(); });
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
    Native::Initialize();
}

void TApplication::SetIcon(const TPicture& icon) {
    SetIcons({icon});
}

void TApplication::SetIcons(const std::vector<TPicture>& sizes) {
    Native::SetApplicationIcon(sizes);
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
            RunPaintEvents();
        } catch (const Exception& error) {
            ShowException(&error);
        } catch (...) {
            Exception empty("");
            ShowException(&empty);
        }
    }
}

void TApplication::ProcessMessages() {
    Native::DispatchPending();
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
