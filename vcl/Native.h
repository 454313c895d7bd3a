// The narrow interface between the class library and a windowing backend.
//
// vcl/*.cpp owns every rule of forms and controls: parents and children,
// colours, focus and tab order, activation, modal loops, error levels, case
// modes, label sizes, pages, placement. A backend (vcl/fltk/, vcl/win32/)
// only creates native widgets, passes state down to them and reports what
// the user did back up through the TControl/TForm entry points marked
// "backend events". No toolkit type appears here.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <string>
#include <vector>

class TControl;
class TForm;
struct TPicture;

enum class TNativeKind {
    Form,
    Edit,
    Button,
    CheckBox,
    Label,
    GroupBox,
    Panel,
    Image,
    Bevel,
    PageControl,
    TabSheet,
};

// Letter case an edit box keeps its text in (TEditCharCase's values).
enum class TNativeCase { Normal, Upper, Lower };

// How a form's window is framed (from BorderStyle and BorderIcons).
struct TNativeFrame {
    bool Sizeable = true;
    bool Dialog = false;
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
};

// Where a form's window comes up when it shows.
struct TNativePlacement {
    // False: where it was left. True: at Left, Top, or centred.
    bool Place = false;
    // Centred on the desktop by the window's outer size: the backend learns
    // the frame's extents and asks CentredClientPosition.
    bool Centre = false;
    int Left = 0;
    int Top = 0;
};

// The client area's position of a window width x height whose frame adds
// frame.Left, .Top, .Right, .Bottom around it, centred on desktop by its
// outer size, the outer corner never left of or above the desktop.
TPoint CentredClientPosition(const TRect& desktop, const TRect& frame, int width, int height);

// a * numerator / denominator rounded half away from zero, as the classic
// scaling rounds (the Win32 MulDiv, which this name must not clash with).
int RoundedMulDiv(int a, int numerator, int denominator);

// One line of a popup menu.
struct TNativeMenuItem {
    std::string Caption;
    bool Enabled = true;
    bool SeparatorAfter = false;
};

// The backend's object behind one control. Coordinates are the control's
// Left/Top in its parent's client area; the backend turns them into
// whatever its toolkit counts from. Operations a kind does not have are
// no-ops.
class TNativeWidget {
  public:
    explicit TNativeWidget(TControl* control) : Control(control) {}
    virtual ~TNativeWidget() = default;
    TNativeWidget(const TNativeWidget&) = delete;
    TNativeWidget& operator=(const TNativeWidget&) = delete;

    TControl* const Control;

    // Every kind.
    virtual void SetParent(TNativeWidget* parent) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // A caption; an edit box's text.
    virtual void SetText(const std::string& text) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // The colour the control shows, parent colour already resolved.
    virtual void SetColor(TColor color) = 0;
    // Marks the control for painting from its control's current state.
    virtual void Invalidate() = 0;
    // Paints whatever is marked, now.
    virtual void PaintNow() = 0;
    // Gives the control the keyboard focus, keeping an edit box's selection.
    virtual void Focus() = 0;
    virtual bool HasFocus() const = 0;
    // Screen position of the control's client area's top-left corner.
    virtual TPoint ScreenOrigin() const = 0;

    // Edit box.
    virtual std::string Text() const { return {}; }
    // start..end in bytes; the caret is at end.
    virtual void SetSelection(int start, int end) {
        (void)start;
        (void)end;
    }
    virtual void Selection(int& start, int& end) const { start = end = 0; }
    virtual void SetMaxLength(int maxLength) { (void)maxLength; }
    virtual void SetCase(TNativeCase mode) { (void)mode; }
    // Whether the platform's edit box brings its own context menu; else the
    // library's is shown through PopupMenu.
    virtual bool HasPlatformContextMenu() const { return true; }
    // The platform's own editing, for the context menu. Paste goes through
    // the same limits and case as typing.
    virtual bool CanUndo() const { return false; }
    virtual void Undo() {}
    virtual void CopySelection() {}
    virtual void DeleteSelection() {}
    virtual void Paste() {}
    virtual bool ClipboardHasText() const { return false; }
    // Shows a popup menu at screen x, y and waits: the item picked, or -1.
    virtual int PopupMenu(const std::vector<TNativeMenuItem>& items, int x, int y) {
        (void)items;
        (void)x;
        (void)y;
        return -1;
    }

    // Check box.
    virtual void SetChecked(bool checked) { (void)checked; }

    // Image.
    virtual void SetPicture(const TPicture& picture) { (void)picture; }

    // Page control: shows page and hides the others.
    virtual void ShowPage(TNativeWidget* page) { (void)page; }
    // The client area pages fill, relative to the page control.
    virtual TRect PageArea(int width, int height) const { return {0, 0, width, height}; }
    // Screen rectangle of tab index.
    virtual TRect TabRect(int index) const {
        (void)index;
        return {};
    }

    // Form.
    virtual void SetFrame(const TNativeFrame& frame) { (void)frame; }
    virtual void ShowForm(const TNativePlacement& placement) { (void)placement; }
    virtual void HideForm() {}
    // While modal, the program's other windows take no input.
    virtual void SetModal(bool modal) { (void)modal; }
    // Whether the window exists on screen now.
    virtual bool IsMapped() const { return false; }
};

// What a backend offers beside its widgets.
namespace Native {

TNativeWidget* Create(TNativeKind kind, TControl* control);

// Readies the toolkit; before any widget is made visible.
void Initialize();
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
// Width and height of text in font.
TPoint TextExtent(const TFont& font, const std::string& text);

void SetApplicationTitle(const std::string& title);
// The program's icon, drawn at one or more sizes.
void SetApplicationIcon(const std::vector<TPicture>& sizes);

// Shows the platform's own error box (stop icon, one OK button) and returns
// once it is dismissed; false when the platform has none, and the library
// shows a form of its own instead.
bool ShowErrorBox(const std::string& caption, const std::string& text);

} // namespace Native
