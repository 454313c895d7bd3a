// Forms and the application object.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Native.h"

#include <exception>
#include <string>
#include <vector>

struct TPicture;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum TPosition { poDesigned, poDesktopCenter };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public TWinControl, public TNativeFormEvents {
  public:
    explicit TForm(TControl* owner);
    ~TForm() override;
    TForm* AsForm() override { return this; }
    const TForm* AsForm() const override { return this; }
    TNativeForm* NativeForm() const { return form_; }

    void SetClientSize(int width, int height);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons) { borderIcons_ = icons; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    // Whether the form is scaled to the screen's pixels per inch when it is
    // created; it is laid out for 96.
    bool Scaled() const { return scaled_; }
    void SetScaled(bool scaled) { scaled_ = scaled; }
    // Multiplies positions, sizes and font heights by multiplier / divider.
    void ScaleBy(int multiplier, int divider);

    // Shows the form and runs a nested loop until ModalResult is set.
    int ShowModal();
    // A modal form: ModalResult becomes mrCancel. The main form: the program ends.
    void Close();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    // Invalidates the whole form and paints it at once.
    void Refresh();
    void Show();
    void Hide();
    bool Active() const;
    // Visible, and its window is on the screen.
    bool Showing() const;
    bool HasBeenShown() const { return shownBefore_; }
    // Screen position of the window frame's client area.
    TPoint ScreenPosition() const;
    // The main form is the program's frame; every other form a dialog.
    TAccessibleRole AccessibleRole() const override;
    unsigned AccessibleStates() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    // Runs after the form has painted itself, once the paint is over.
    TNotifyEvent OnPaint;

    // Used by the library itself.
    void DoCreate();
    // Scales a Scaled form from 96 pixels per inch to the screen's.
    void ScaleToScreen();
    void Activate();
    void DoClose();
    // The control that had the focus last, given back on activation.
    TControl* ActiveControl() const { return activeControl_; }
    // The control activation gives the focus to: the one that had it, while
    // it can take it, else the first in tab order; nullptr for none.
    TControl* FocusTarget() const;
    void SetActiveControl(TControl* control) { activeControl_ = control; }
    // Whether the form takes input now: not while a modal form or the
    // error box is above it.
    bool AcceptsInput() const { return acceptsInput_; }
    // Tells the window whether it takes input, as the modal forms say.
    void UpdateAcceptsInput(bool accepts);

    // Backend events. A close request is ignored while the form takes no
    // input; OnPaint runs once the paint is over.
    void NativeCloseRequest() override;
    bool NativeRestoreFocus() override;
    void NativeActivated() override;
    void NativeDeactivated() override;
    bool NativeFormKey(WORD key, TShiftState shift) override;
    void NativePainted() override;

  protected:
    // A key for the form as a whole, before the library's own form keys:
    // true when the form took it. Forms take none unless they say so.
    virtual bool DialogKey(WORD key, TShiftState shift);
    void CaptionChanged() override;

  private:
    TNativeForm* const form_;
    TControl* activeControl_ = nullptr;
    bool acceptsInput_ = true;
    TFormBorderStyle borderStyle_ = bsSizeable;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    bool scaled_ = true;
    int modalResult_ = mrNone;
    bool modal_ = false;
    bool shownBefore_ = false;
};

class TApplication : public TObject, public TNativeApplicationEvents {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    std::string Title;
    // The icon every window shows, drawn at one or more sizes for the
    // window system to choose from.
    void SetIcons(const std::vector<TPicture>& sizes);

    // Creates a form of class T into reference. The reference is set before
    // the form's OnCreate runs; the first form created is the main form.
    template <class T> void CreateForm(T*& reference) {
        reference = new T(nullptr);
        AddForm(reference);
        reference->ScaleToScreen();
        reference->DoCreate();
    }

    // Shows the main form and handles events until it is closed.
    void Run();
    bool Terminated() const { return terminated_; }
    void Terminate();
    // Handles the events that are waiting, then returns.
    void ProcessMessages();
    // The standard error box: stop icon, OK, caption Title.
    void ShowException(const std::exception* error);
    // Runs a handler, showing anything it throws in the error box.
    void HandleEvent(const std::function<void()>& handler);

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    // Every form there is, in the order they were made: the program's and
    // the library's own error box while it is up.
    const std::vector<TForm*>& Forms() const;
    // The error box while it is showing, else nullptr.
    TForm* ExceptionBox() const { return exceptionBox_; }
    // The innermost form shown modally, else nullptr.
    TForm* ModalForm() const;
    // The form that was activated last, while the program has the focus.
    TForm* ActiveForm() const;
    // Used by the library itself: tells every form whether it takes input,
    // from the modal forms and the platform's error box.
    void UpdateInputStates();
    // Runs the OnPaint events of forms that have painted since last time.
    void RunPaintEvents();
    // The main form has painted: the first time, the platform's support for
    // assistive technologies starts.
    void MainFormPainted();

    // Backend event: the taskbar's Close goes to the main form.
    void NativeCloseRequest() override;

  private:
    void AddForm(TForm* form);
    // The forms CreateForm made, which the application destroys.
    std::vector<TForm*> forms_;
    TForm* exceptionBox_ = nullptr;
    // While the platform's own error box is up, only its owner takes input;
    // the box itself keeps that one off.
    bool platformBoxUp_ = false;
    TForm* platformBoxOwner_ = nullptr;
    bool terminated_ = false;
    bool accessibilityStarted_ = false;
};

extern TApplication* Application;

// The program's own start: the program defines it, the platform's entry
// point (in the backend) runs it and returns what it returns.
int ProgramMain();

// The frame of a form's window, from its border style and icons.
TNativeFrame FrameOf(TFormBorderStyle style, unsigned icons, bool mainForm);

// Runs an event handler through the application's exception handling.
void RunHandler(const std::function<void()>& handler);

// The text the error box shows for a message: a full stop is added when the
// message is not empty and its last character's code is above that of ".".
std::string ExceptionBoxText(const std::string& message);
