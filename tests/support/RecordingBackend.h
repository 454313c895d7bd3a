// A backend with no display, for testing the class library's rules: every
// widget records what the library pushed to it last, and a test acts as the
// user and the window system would through the User... calls, which reach
// a widget only where a real window system would let them (shown, enabled,
// on the page shown, in a window that takes input).
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"
#include "vcl/NativeKind.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class TControl;
class TRecordedForm;

// What every kind records; the kinds below add their own.
class TRecordedWidget {
  public:
    explicit TRecordedWidget(TNativeFocusEvents* focusEvents = nullptr);
    virtual ~TRecordedWidget();
    TRecordedWidget(const TRecordedWidget&) = delete;
    TRecordedWidget& operator=(const TRecordedWidget&) = delete;

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Enabled = true;
    bool Visible = true;
    TFont Font;
    TColor Color = clBlack;
    TRecordedWidget* Parent = nullptr;
    int Invalidations = 0;
    int Paints = 0;
    std::string AccessibleDescription;
    // The children's widgets from the top of the stack down, as told last.
    std::vector<TNativeControl*> StackedChildren;

    // The form the widget is on; the form itself for a form.
    TRecordedForm* Window();
    // Whether the user could reach the widget now.
    bool Reachable();
    // The user clicks the widget to give it the focus: false when the
    // click cannot reach it.
    bool UserFocus();
    // A key that reaches the widget with the focus: true when the
    // platform's own action for it runs (typing, Space on a button).
    virtual bool KeyDown(WORD key, TShiftState shift);

    virtual void SetBounds(int left, int top, int width, int height);
    virtual void SetEnabled(bool enabled);
    virtual void SetFont(const TFont& font);
    virtual void SetColor(TColor color);
    virtual void Invalidate();
    virtual void PaintNow();
    virtual TPoint ScreenOrigin() const;
    virtual void SetParent(TNativeControl* parent);
    virtual void SetVisible(bool visible);
    virtual void Focus();
    virtual bool HasFocus() const;

  protected:
    // Visible on the screen as far as this widget goes: a form shown, a
    // page on show.
    virtual bool OnScreen() const { return Visible; }

  private:
    TNativeFocusEvents* focusEvents_;
};

// A kind's widget with interface I: the operations of the interface's
// bases go to TRecordedWidget, at the level the kind has them.
template <class I> class TRecordedControlOf : public TNativeKind<TRecordedWidget, I> {
  public:
    using TNativeKind<TRecordedWidget, I>::TNativeKind;
};

template <class I> class TRecordedChildOf : public TRecordedControlOf<I> {
  public:
    using TRecordedControlOf<I>::TRecordedControlOf;
    void SetParent(TNativeControl* parent) override { TRecordedWidget::SetParent(parent); }
    void SetVisible(bool visible) override { TRecordedWidget::SetVisible(visible); }
};

template <class I> class TRecordedFocusableOf : public TRecordedChildOf<I> {
  public:
    using TRecordedChildOf<I>::TRecordedChildOf;
    void Focus() override { TRecordedWidget::Focus(); }
    bool HasFocus() const override { return TRecordedWidget::HasFocus(); }
};

// Where a key went.
enum class TKeyOutcome {
    Dropped, // the window takes no input
    Form,    // the form took it
    Control, // the focused control's handler took it
    Default, // the platform's own action ran, or there was none
};

class TRecordedForm : public TRecordedControlOf<TNativeForm> {
  public:
    explicit TRecordedForm(TNativeFormEvents& events);

    std::string Caption;
    TNativeFrame Frame;
    int FrameSets = 0;
    // Every Show's placement, in order.
    std::vector<TNativePlacement> Showings;
    bool Shown = false;
    bool Modal = false;
    bool AcceptsInput = true;
    // The client area's screen position (the X convention).
    TPoint Position;

    // The close box: false when the window takes no input.
    bool UserClose();
    // The window system gives the window the focus, as on switching back
    // from another program.
    bool UserActivate();
    // Another program takes the focus.
    void UserDeactivate();
    // A key pressed in the window: the form first, then the focused control.
    TKeyOutcome PressKey(WORD key, TShiftState shift = {});
    // The window painted itself.
    void UserPaint();

    void SetCaption(const std::string& caption) override;
    void SetFrame(const TNativeFrame& frame) override;
    void Show(const TNativePlacement& placement) override;
    void Hide() override;
    void SetModal(bool modal) override;
    void SetAcceptsInput(bool accepts) override;
    bool IsMapped() const override;
    TPoint ScreenOrigin() const override { return Position; }

  protected:
    bool OnScreen() const override { return Shown; }

  private:
    TNativeFormEvents& events_;
};

class TRecordedEdit : public TRecordedFocusableOf<TNativeEdit> {
  public:
    explicit TRecordedEdit(TNativeEditEvents& events);

    std::string Content;
    int Anchor = 0;
    int Caret = 0;
    int MaxLength = 0;
    TNativeCase Case = TNativeCase::Normal;
    // Set by the test.
    bool UndoAvailable = false;
    bool ClipboardText = false;
    int MenuPick = -1;
    // Editing commands asked for, in order: recorded, not performed.
    std::vector<std::string> Commands;
    std::vector<std::vector<TNativeMenuItem>> Menus;
    TFont MenuFont;

    // Clicks the box: it takes the focus, the caret goes to the end.
    bool UserClick();
    bool UserContextMenu();
    bool KeyDown(WORD key, TShiftState shift) override;

    void SetText(const std::string& text) override;
    std::string Text() const override { return Content; }
    void SetSelection(int anchor, int caret) override;
    void Selection(int& anchor, int& caret) const override;
    // A fixed cell of 7 x 14 pixels a byte, from (3, 4).
    TRect CharacterBox(int at) const override;
    void SetMaxLength(int maxLength) override;
    void SetCase(TNativeCase mode) override;
    bool CanUndo() const override { return UndoAvailable; }
    void Undo() override { Commands.push_back("undo"); }
    void CopySelection() override { Commands.push_back("copy"); }
    void DeleteSelection() override;
    void Paste() override { Commands.push_back("paste"); }
    void AskClipboardHasText(std::function<void(bool)> answer) override { answer(ClipboardText); }
    // Replace or delete the selection (text as given: the backends' paste
    // rules are theirs to test) and report it, as the real boxes do.
    void InsertText(const std::string& text) override;
    void SetAccessibleName(const std::string& name) override { AccessibleName = name; }
    std::string AccessibleName;
    int PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y) override;

  private:
    TNativeEditEvents& events_;
};

class TRecordedButton : public TRecordedFocusableOf<TNativeButton> {
  public:
    explicit TRecordedButton(TNativeButtonEvents& events);
    std::string Caption;
    bool UserClick();
    bool KeyDown(WORD key, TShiftState shift) override;
    void SetCaption(const std::string& caption) override { Caption = caption; }

  private:
    TNativeButtonEvents& events_;
};

class TRecordedCheckBox : public TRecordedFocusableOf<TNativeCheckBox> {
  public:
    explicit TRecordedCheckBox(TNativeCheckBoxEvents& events);
    std::string Caption;
    bool Checked = false;
    // A click on the box.
    bool UserToggle();
    bool KeyDown(WORD key, TShiftState shift) override;
    void SetCaption(const std::string& caption) override { Caption = caption; }
    void SetChecked(bool checked) override { Checked = checked; }

  private:
    TNativeCheckBoxEvents& events_;
};

class TRecordedLabel : public TRecordedChildOf<TNativeLabel> {
  public:
    std::vector<std::string> Lines;
    void SetLines(const std::vector<std::string>& lines) override { Lines = lines; }
};

class TRecordedGroupBox : public TRecordedChildOf<TNativeGroupBox> {
  public:
    std::string Caption;
    void SetCaption(const std::string& caption) override { Caption = caption; }
};

class TRecordedPanel : public TRecordedChildOf<TNativePanel> {
  public:
    std::vector<TNativeLine> Lines;
    void SetLines(const std::vector<TNativeLine>& lines) override { Lines = lines; }
};

class TRecordedImage : public TRecordedChildOf<TNativeImage> {
  public:
    TPicture Picture;
    void SetPicture(const TPicture& picture) override { Picture = picture; }
};

class TRecordedBevel : public TRecordedChildOf<TNativeBevel> {
  public:
    std::vector<TNativeLine> Lines;
    void SetLines(const std::vector<TNativeLine>& lines) override { Lines = lines; }
};

class TRecordedTabSheet : public TRecordedChildOf<TNativeTabSheet> {
  protected:
    bool OnScreen() const override;
};

class TRecordedPageControl : public TRecordedFocusableOf<TNativePageControl> {
  public:
    explicit TRecordedPageControl(TNativePageControlEvents& events);
    std::vector<TRecordedTabSheet*> Pages;
    std::vector<std::string> Captions;
    int ShownPage = -1;

    // A click on page index's tab.
    bool UserPickPage(int index);
    bool KeyDown(WORD key, TShiftState shift) override;

    void AddPage(TNativeTabSheet* page, const std::string& caption) override;
    void SetPageCaption(int index, const std::string& caption) override;
    void ShowPage(int index) override { ShownPage = index; }
    TRect PageArea(int width, int height) const override;
    TRect TabRect(int index) const override;

  private:
    TNativePageControlEvents& events_;
};

namespace Recording {

// The frame a window gets round its client area: left, title bar, right,
// bottom.
inline constexpr TRect kFrame{4, 24, 4, 4};
// The fake font metric: every character this wide, a line the font's
// height plus this.
inline constexpr int kCharWidth = 6;
inline constexpr int kLineLeading = 2;

struct TErrorBox {
    TNativeForm* Owner;
    std::string Caption;
    std::string Text;
};

// Every optional operation offered, the free ones recorded in the state.
TNativeCapabilities AllCapabilities();

// What the backend was told outside any one widget, and what a test sets.
struct TState {
    TNativeApplicationEvents* ApplicationEvents = nullptr;
    std::string Title;
    std::size_t IconSizes = 0;
    TRect Desktop{0, 0, 1280, 1024};
    int Dpi = 96;
    // What the backend offers: all of it, the error box and the start of
    // the accessibility support recorded, unless a test declines some.
    TNativeCapabilities Capabilities = AllCapabilities();
    // The platform error boxes shown.
    std::vector<TErrorBox> ErrorBoxes;
    // Runs once while the next platform error box is up.
    std::function<void()> WhileErrorBoxUp;
    // What happens while a loop waits: each WaitEvents runs the next step.
    // A loop that waits with none left fails the test and ends the program.
    std::deque<std::function<void()>> Script;
    int Waits = 0;
    int Wakes = 0;
    int LineExtents = 0;
    int AccessibilityStarts = 0;
    // Show, Hide, SetModal, SetAcceptsInput, Wake and the error box, in
    // order, with the form's caption; tests add their own marks.
    std::vector<std::string> Log;
};

TState& State();
// A fresh state; the widgets of the test before must all be gone.
void Reset();
void Mark(const std::string& entry);
TRecordedWidget* Focused();

// The recorded widget behind one of the library's controls.
template <class T> T& Of(const TControl& control) {
    return dynamic_cast<T&>(*control.Native());
}

} // namespace Recording
