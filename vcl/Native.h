// The narrow interface between the class library and a windowing backend.
//
// vcl/*.cpp owns every rule of forms and controls. A backend (vcl/fltk/,
// vcl/win32/, the tests' recording backend) implements one small interface
// per kind of control below: the library pushes down what to show, and
// the backend reports what the user did through that kind's events
// interface. A backend never sees the library's controls, so it cannot
// read their state or decide anything by it. No toolkit type appears here.
//
// Every pure operation is carried out by every backend and means the same
// on each. What a backend may decline is marked "Optional" and listed in
// TNativeCapabilities at the end: each backend says there what it offers,
// and the library asks there before it relies on one (an optional
// operation has an empty body here and is never called on a backend that
// declines it).
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <string>
#include <vector>

struct TPicture;

// Letter case an edit box keeps typed and pasted text in.
enum class TNativeCase { Normal, Upper, Lower };

// How a form's window is framed, derived by the library from the form's
// border style and icons.
struct TNativeFrame {
    // The user may resize the window; otherwise its size is fixed.
    bool Resizable = true;
    // A dialog's frame and window type.
    bool Dialog = false;
    // The system menu and the close box.
    bool CloseBox = true;
    bool Minimize = true;
    // Never without Resizable.
    bool Maximize = true;
    // The program's main window: minimising it minimises the program, its
    // dialogs with it.
    bool Main = false;
};

// Where a form's window comes up when it shows.
struct TNativePlacement {
    // False: where it was left. True: at Left, Top, or centred.
    bool Place = false;
    // Centred on the desktop by the window's outer size: the backend learns
    // the frame's extents and asks CentredClientPosition (vcl/Placement.h).
    bool Centre = false;
    // Where the client area goes on X, the outer window on Windows: each
    // system's own convention for a window's position.
    int Left = 0;
    int Top = 0;
};

// One line of a popup menu.
struct TNativeMenuItem {
    std::string Caption; // "&" marks the key that picks it
    bool Enabled = true;
    bool SeparatorAfter = false;
};

// A straight line one pixel wide, both end points drawn, in the control's
// own coordinates; horizontal or vertical.
struct TNativeLine {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    TColor Color = clBlack;
};

// --- What every kind does ---------------------------------------------------

class TNativeControl {
  public:
    virtual ~TNativeControl() = default;
    TNativeControl() = default;
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    // Left and top in the parent's client area, the outer size; for a
    // form the client area's size (its position is given when it shows).
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // The colour the control shows, parent colour already resolved.
    virtual void SetColor(TColor color) = 0;
    // Marks the control for painting.
    virtual void Invalidate() = 0;
    // Paints whatever is marked, now.
    virtual void PaintNow() = 0;
    // Screen position of the point Left and Top place: a child control's
    // top-left corner, a form's client area.
    virtual TPoint ScreenOrigin() const = 0;
};

// A control placed inside a form or another control.
//
// The kinds derive from these bases in one line, never virtually: a virtual
// base costs every kind a set of tables and thunks (about 3.5 KB a kind in
// the Windows program file, which must stay small). A backend passes the
// common operations to its own widget class with a few forwarding lines.
class TNativeChild : public TNativeControl {
  public:
    // Moves the control into parent's client area; nullptr takes it out.
    // parent is a form, group box, panel, page control or tab sheet of the
    // same backend.
    virtual void SetParent(TNativeControl* parent) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// A child control that takes the keyboard focus.
class TNativeFocusable : public TNativeChild {
  public:
    // Gives the control the keyboard focus, keeping an edit box's selection.
    virtual void Focus() = 0;
    virtual bool HasFocus() const = 0;
};

// Events of a control that takes the focus.
class TNativeFocusEvents {
  public:
    // The control got the keyboard focus, by the user or by Focus.
    virtual void NativeFocusGained() = 0;

  protected:
    ~TNativeFocusEvents() = default;
};

// --- Forms ------------------------------------------------------------------

class TNativeFormEvents {
  public:
    // The close box, the system menu's Close or the window manager's close.
    virtual void NativeCloseRequest() = 0;
    // The window system is giving the window the keyboard focus and would
    // put it on the window itself: true when the library gave it back to
    // the control that had it.
    virtual bool NativeRestoreFocus() = 0;
    // The window got the keyboard focus from the window system, once
    // whatever showed or hid a window has finished.
    virtual void NativeActivated() = 0;
    // The program's windows lost it: another program took it.
    virtual void NativeDeactivated() = 0;
    // A key pressed in the window before any control sees it: true when the
    // library took it (Tab, Shift+Tab, Alt+F4, a form's own keys).
    virtual bool NativeFormKey(WORD key, TShiftState shift) = 0;
    // The window has painted itself.
    virtual void NativePainted() = 0;

  protected:
    ~TNativeFormEvents() = default;
};

class TNativeForm : public TNativeControl {
  public:
    // The title bar's text.
    virtual void SetCaption(const std::string& caption) = 0;
    // Before the first Show.
    virtual void SetFrame(const TNativeFrame& frame) = 0;
    virtual void Show(const TNativePlacement& placement) = 0;
    virtual void Hide() = 0;
    // Optional (ModalWindows): shown as a modal dialog, told to a window
    // system that keeps such a state (on X the window's transient-for and
    // modal hints). Without it a dialog is modal by the forms under it
    // taking no input (SetAcceptsInput).
    virtual void SetModal(bool /*modal*/) {}
    // False while a modal form or the error box is above this one: the
    // window takes no clicks, keys or close requests.
    virtual void SetAcceptsInput(bool accepts) = 0;
    // Whether the window is on the screen now (made, shown, not iconified).
    virtual bool IsMapped() const = 0;
};

// --- Standard controls -------------------------------------------------------

class TNativeEditEvents : public TNativeFocusEvents {
  public:
    // A key pressed while the box has the focus, before the box acts on it:
    // true when the box should go on and act on it.
    virtual bool NativeKeyDown(WORD key, TShiftState shift) = 0;
    // The left mouse button released over the box.
    virtual void NativeClick() = 0;
    // The right mouse button pressed over the box, at screen x, y; only
    // from a box without a context menu of its own (EditContextMenu).
    virtual void NativeContextMenu(int x, int y) = 0;
    // The text changed other than by SetText: the user's typing and pastes,
    // InsertText, and the library's DeleteSelection and Undo.
    virtual void NativeChanged() = 0;
    // Optional (CaretEvents): the user moved the caret or changed the
    // selection, by key or mouse. Not reported where the platform's box
    // tells assistive technologies itself.
    virtual void NativeCaretMoved() = 0;

  protected:
    ~TNativeEditEvents() = default;
};

class TNativeEdit : public TNativeFocusable {
  public:
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
    // anchor..caret in bytes of the UTF-8 text; the caret is at caret.
    virtual void SetSelection(int anchor, int caret) = 0;
    virtual void Selection(int& anchor, int& caret) const = 0;
    // Where the character at byte offset at is drawn, as the box is scrolled
    // now, relative to the box's top-left corner; at the end of the text, an
    // empty cell where the next character would go. For a screen reader,
    // which asks where a character is.
    virtual TRect CharacterBox(int at) const = 0;
    // Limits what the user types or pastes, not SetText; 0 is no limit.
    virtual void SetMaxLength(int maxLength) = 0;
    // The case typed and pasted text takes from now on; SetText's text is
    // put in the case by the library.
    virtual void SetCase(TNativeCase mode) = 0;
    // The box's own editing, for the library's context menu. Paste goes
    // through the same limit and case as typing.
    virtual bool CanUndo() const = 0;
    virtual void Undo() = 0;
    virtual void CopySelection() = 0;
    virtual void DeleteSelection() = 0;
    virtual void Paste() = 0;
    // Whether the clipboard holds text, for the menu's Paste: answer runs
    // once, at once or later from the loop when the system has answered
    // (never after the box is destroyed, nor for a question replaced by a
    // newer one).
    virtual void AskClipboardHasText(std::function<void(bool)> answer) = 0;
    // Replaces the selection with text as a paste does: what the library's
    // rule for text from outside (vcl/OutsideText.h) takes of it for the
    // room the box has, in the box's case, with undo; the selection goes
    // even when the rule takes nothing.
    virtual void InsertText(const std::string& text) = 0;
    // Optional (EditNames): the name the system's accessibility gives the
    // box, which has no caption (on Windows a hidden label). Without it the
    // backend's adapter reads the name from the library's control.
    virtual void SetAccessibleName(const std::string& /*name*/) {}
    // Shows a popup menu in font at screen x, y and waits: the item picked,
    // or -1.
    virtual int PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                          int y) = 0;
};

class TNativeButtonEvents : public TNativeFocusEvents {
  public:
    // Clicked by the mouse or by Space.
    virtual void NativeClick() = 0;
    // A key pressed while the button has the focus: true when the library
    // took it.
    virtual bool NativeKeyDown(WORD key, TShiftState shift) = 0;

  protected:
    ~TNativeButtonEvents() = default;
};

class TNativeButton : public TNativeFocusable {
  public:
    // Shown as it stands: an ampersand is no mnemonic.
    virtual void SetCaption(const std::string& caption) = 0;
};

class TNativeCheckBoxEvents : public TNativeFocusEvents {
  public:
    // The user clicked the box or pressed Space on it: asks for the other
    // state. The box shows only what SetChecked says.
    virtual void NativeToggle() = 0;

  protected:
    ~TNativeCheckBoxEvents() = default;
};

class TNativeCheckBox : public TNativeFocusable {
  public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetChecked(bool checked) = 0;
};

class TNativeLabel : public TNativeChild {
  public:
    // The caption's lines, one under the other, drawn literally.
    virtual void SetLines(const std::vector<std::string>& lines) = 0;
};

class TNativeGroupBox : public TNativeChild {
  public:
    // Drawn on the frame's top edge.
    virtual void SetCaption(const std::string& caption) = 0;
};

// --- Extra controls ----------------------------------------------------------

class TNativePanel : public TNativeChild {
  public:
    // The bevels' lines, drawn over the panel's colour.
    virtual void SetLines(const std::vector<TNativeLine>& lines) = 0;
};

class TNativeImage : public TNativeChild {
  public:
    // Drawn at the top-left corner, alpha blended over the control's colour.
    virtual void SetPicture(const TPicture& picture) = 0;
};

class TNativeBevel : public TNativeChild {
  public:
    // Drawn over the control's colour.
    virtual void SetLines(const std::vector<TNativeLine>& lines) = 0;
};

// --- Page control --------------------------------------------------------------

class TNativeTabSheet : public TNativeChild {};

class TNativePageControlEvents : public TNativeFocusEvents {
  public:
    // A key pressed while the tabs have the focus: true when the library
    // took it.
    virtual bool NativeKeyDown(WORD key, TShiftState shift) = 0;
    // The user picked page index by its tab; the backend shows it already.
    virtual void NativePageSelected(int index) = 0;

  protected:
    ~TNativePageControlEvents() = default;
};

class TNativePageControl : public TNativeFocusable {
  public:
    // Adds page, a sheet already parented to this control, as the last tab.
    virtual void AddPage(TNativeTabSheet* page, const std::string& caption) = 0;
    virtual void SetPageCaption(int index, const std::string& caption) = 0;
    // Shows page index and hides the others.
    virtual void ShowPage(int index) = 0;
    // The client area pages fill, relative to the page control, for a
    // control of width x height.
    virtual TRect PageArea(int width, int height) const = 0;
    // Screen rectangle of page index's tab.
    virtual TRect TabRect(int index) const = 0;
};

// --- The backend's widgets and the rest of what it offers --------------------------

// What the window system says of the program as a whole.
class TNativeApplicationEvents {
  public:
    // The taskbar's Close, for the program rather than one window.
    virtual void NativeCloseRequest() = 0;

  protected:
    ~TNativeApplicationEvents() = default;
};

namespace Native {

// One widget of each kind; events go to the given interface, which outlives
// the widget.
TNativeForm* CreateForm(TNativeFormEvents& events);
TNativeEdit* CreateEdit(TNativeEditEvents& events);
TNativeButton* CreateButton(TNativeButtonEvents& events);
TNativeCheckBox* CreateCheckBox(TNativeCheckBoxEvents& events);
TNativeLabel* CreateLabel();
TNativeGroupBox* CreateGroupBox();
TNativePanel* CreatePanel();
TNativeImage* CreateImage();
TNativeBevel* CreateBevel();
TNativePageControl* CreatePageControl(TNativePageControlEvents& events);
TNativeTabSheet* CreateTabSheet();

// Readies the toolkit; before any widget is made visible.
void Initialize(TNativeApplicationEvents& events);
// Waits up to seconds for events and dispatches them (a huge value: until
// one comes). Returns early when Wake is called.
void WaitEvents(double seconds);
// Ends a WaitEvents of the GUI thread; callable from any thread.
void Wake();
// Dispatches what is waiting, without blocking.
void DispatchPending();

// The area windows are placed in, in screen coordinates: all screens.
TRect Desktop();
// Screen pixels per inch that forms are scaled to (laid out for 96).
int ScreenDpi();
// Width of one line of text (no line breaks) in font, and the height of a
// line in that font.
TPoint LineExtent(const TFont& font, const std::string& line);

void SetApplicationTitle(const std::string& title);
// The program's icon, drawn at one or more sizes.
void SetApplicationIcon(const std::vector<TPicture>& sizes);

} // namespace Native

// --- What a backend may decline -------------------------------------------------

// What this backend offers beyond what every backend does. The library asks
// here before it relies on one, and does without what is declined.
struct TNativeCapabilities {
    // The platform's edit box brings its own context menu (right button,
    // menu key, Shift+F10); otherwise the library shows its own through
    // TNativeEdit::PopupMenu, on NativeContextMenu and on those keys.
    bool EditContextMenu = false;
    // TNativeEditEvents::NativeCaretMoved is reported.
    bool CaretEvents = false;
    // TNativeForm::SetModal tells the window system.
    bool ModalWindows = false;
    // TNativeEdit::SetAccessibleName names the box to the system.
    bool EditNames = false;
    // The platform's own error box (stop icon, one OK button) over owner
    // (nullptr: over none), returning once it is dismissed. Null: the
    // library shows a form of its own.
    void (*ShowErrorBox)(TNativeForm* owner, const std::string& caption,
                         const std::string& text) = nullptr;
    // Starts the platform's support for assistive technologies, once the
    // main window has painted (on X it waits until one asks). Null: the
    // platform's controls answer them by themselves from the start.
    void (*StartAccessibility)() = nullptr;
    // Two operations of any kind of control, for screen readers that read
    // the system's own windows; here rather than in TNativeControl so that
    // they cost no table entries and forwarders for each kind. Null: the
    // backend's accessibility adapter reads them from the library's
    // controls (on X).
    // What an assistive technology is told the control does, beyond its
    // name; "" for nothing.
    void (*SetAccessibleDescription)(TNativeControl* control, const std::string& text) = nullptr;
    // The widgets of all of parent's children, from the top of its stack
    // down, as the library orders them: on Windows the z-order, which
    // screen readers walk.
    void (*StackChildren)(TNativeControl* parent,
                          const std::vector<TNativeControl*>& children) = nullptr;
};

namespace Native {

const TNativeCapabilities& Capabilities();

} // namespace Native
