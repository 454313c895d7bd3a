// The Win32 backend's own header: the widget base every kind's window is
// made from, and the glue the windows share. Only files in vcl/win32/ (and
// the Win32 test driver) include it.
#pragma once

#include "vcl/Native.h"
#include "vcl/NativeKind.h"

// windows.h first: the common controls' header needs its types.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

// Window classes of the backend's own windows. The test driver finds the
// program's application window by its class.
inline constexpr const wchar_t* kApplicationClass = L"NumoraApplication";
inline constexpr const wchar_t* kFormClass = L"NumoraForm";
inline constexpr const wchar_t* kPaneClass = L"NumoraPane";

// Private messages.
inline constexpr UINT kWakeMessage = WM_APP + 1;
inline constexpr UINT kActivatedMessage = WM_APP + 2;
// To the application window: wParam a void(*)(void*) to run on the GUI
// thread, lParam its argument.
inline constexpr UINT kRunMessage = WM_APP + 3;

class TWin32PageControl;
class TWin32Described;

// Every window the backend makes is subclassed with one procedure
// (WindowProc.cpp) that passes messages to its widget, so a widget only says
// what its kind does with a message.
//
// The window is made only when it is needed: when its form first shows or
// something asks for a handle. Under Wine every window costs a dozen server
// round trips, and the dialogs' hidden windows made start-up four times
// slower. Until then the widget keeps what it is told and hands it all to
// the window when it is made; its children are made with it.
class TWin32Widget {
  public:
    TWin32Widget(const wchar_t* className, DWORD style, DWORD exStyle,
                 TNativeFocusEvents* focusEvents);
    virtual ~TWin32Widget();
    TWin32Widget(const TWin32Widget&) = delete;
    TWin32Widget& operator=(const TWin32Widget&) = delete;
    // Null until the window is made; never a failed window's.
    HWND Handle = nullptr;
    // Makes the window (its parent's first) if it is not there yet; throws
    // an Exception when the system cannot make it.
    HWND Realize();

    // The operations of TNativeControl, for every kind (TWin32Kind).
    virtual void SetBounds(int left, int top, int width, int height);
    virtual void SetEnabled(bool enabled);
    virtual void SetFont(const TFont& font);
    virtual void SetColor(TColor color);
    virtual void Invalidate();
    virtual void PaintNow();
    // A child's outer top-left corner; a form says otherwise.
    virtual TPoint ScreenOrigin() const;
    void SetAccessibleDescription(const std::string& text);
    void StackChildren(const std::vector<TNativeControl*>& children);

    // The window children's windows are put into.
    virtual HWND ChildParent() const { return Handle; }
    // A message for this window; handled says whether result is the answer.
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // WM_COMMAND / WM_NOTIFY this window's control sent to its parent.
    virtual void Command(WORD code) { (void)code; }
    virtual LRESULT Notify(const NMHDR& header) {
        (void)header;
        return 0;
    }
    // A key pressed while a window of this form has the focus, before any
    // control sees it: true when the key is used up. Forms only.
    virtual bool FormKey(WORD key, TShiftState shift) {
        (void)key;
        (void)shift;
        return false;
    }
    // A key pressed while this window has the focus, before it is translated
    // into characters: true when the key is used up.
    virtual bool KeyDown(WORD key, TShiftState shift) {
        (void)key;
        (void)shift;
        return false;
    }
    // What the window's class does with a message.
    LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);
    // The class's own window procedure, which ours stands in front of.
    WNDPROC Original = nullptr;

    // The brush this window's control paints its background with, as the
    // answer to the WM_CTLCOLOR* it sends its parent.
    virtual HBRUSH ControlColor(HDC dc);

    TColor Color = clBtnFace;
    TColor TextColor = clWindowText;
    HFONT Font = nullptr;

  protected:
    // Hands the kind's own kept state to the window just made.
    virtual void Realized() {}
    // Whether every window inside this one is hidden as well: a page not on
    // show hides the windows on it, as screen readers take a window whose
    // own style is visible for one on show (Wine's do), whatever its
    // parent's. ShowChildrenIf shows or hides them by it, while this window
    // is hidden.
    bool HidesChildren = false;
    void ShowChildrenIf();
    // Whether the window takes input: a form also asks whether a modal one
    // is above it.
    virtual bool WindowEnabled() const { return enabled_; }
    void ApplyEnabled();
    // For the kinds that are children: the parent (nullptr: none) and
    // whether the window shows.
    void MoveToParent(TNativeControl* parent);
    void ShowWindowIf(bool visible);
    // For the kinds that take the focus.
    void FocusWindow();
    bool WindowHasFocus() const;
    // Text of the window, kept for the window to come.
    void SetWidgetText(const std::wstring& text);
    // The same for a control whose caption is its accessible name and
    // whose class does not tell screen readers of a new one (the system
    // does for buttons, check boxes and windows' titles, not for static
    // text or group boxes: Microsoft's "Event Constants",
    // EVENT_OBJECT_NAMECHANGE).
    void SetCaptionText(const std::wstring& text);
    // Kept until the window is made; a form's position is CW_USEDEFAULT.
    DWORD Style;
    DWORD ExStyle;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible;
    std::wstring WindowText;
    // Fills the client area with the control's colour.
    void EraseBackground(HDC dc);

  private:
    void Create(HWND parent);
    // Whether the window is to show: visible itself, and no parent hides it.
    bool Shows() const;
    void ApplyShown();
    const wchar_t* className_;
    TNativeFocusEvents* focusEvents_;
    bool enabled_ = true;
    TWin32Widget* parent_ = nullptr;
    // From the top of the z-order down, as the library stacks them; the
    // windows made are in this order.
    std::vector<TWin32Widget*> children_;
    std::wstring description_;
    // The object that answers screen readers for a window with a
    // description, once one has asked.
    TWin32Described* described_ = nullptr;
};

// A window that paints itself: the panel, the image, the bevel and the tab
// sheet. It fills its background in its colour and draws over it.
class TWin32Pane : public TWin32Widget {
  public:
    TWin32Pane(DWORD style, DWORD exStyle);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

  protected:
    virtual void Paint(HDC dc) { (void)dc; }
};

// The widget of a kind with interface I on TBase (TWin32Widget or
// TWin32Pane): TNativeControl's operations go to the widget. A kind
// overriding one of them overrides both.
template <class TBase, class I> class TWin32Kind : public TNativeKind<TBase, I> {
  public:
    using TNativeKind<TBase, I>::TNativeKind;
};

// A page of a page control: shows only while it is its control's page on
// show and visible itself.
class TWin32TabSheet : public TWin32Kind<TWin32Pane, TNativeTabSheet> {
  public:
    TWin32TabSheet();
    ~TWin32TabSheet() override;
    void SetParent(TNativeControl* parent) override { MoveToParent(parent); }
    void SetVisible(bool visible) override;
    void SetShown(bool shown);
    // The page control the sheet is a page of, told when it is added.
    TWin32PageControl* Tabs = nullptr;

  private:
    void Show();
    bool visible_ = true;
    bool shown_ = false;
};
// Takes sheet out of the pages of tabs, as the sheet goes.
void ForgetPage(TWin32PageControl* tabs, TWin32TabSheet* sheet);

// The widget behind a window of ours, or nullptr.
TWin32Widget* WidgetOf(HWND window);
// The widget behind a native control of this backend.
TWin32Widget* WidgetOf(TNativeControl* control);
// Puts widget's procedure in front of window's own; ForgetWindow drops the
// window from the table of widgets.
void Subclass(HWND window, TWin32Widget* widget);
void ForgetWindow(HWND window);
// Holds an exception thrown inside a window procedure, which must not
// cross DispatchMessage; RethrowPending throws it once that has returned.
void HoldPendingError();
void RethrowPending();

// Active Accessibility for a window with a description (Accessibility.cpp):
// WM_GETOBJECT for its client object is answered with the system's standard
// object for the window, wrapped to add the description. Made on the first
// request and kept in described, whose text follows SetDescription; true
// when result is the answer.
bool AnswerDescribed(HWND window, WPARAM wParam, LPARAM lParam, const std::wstring& description,
                     TWin32Described*& described, LRESULT& result);
void SetDescription(TWin32Described* described, const std::wstring& description);
void ReleaseDescribed(TWin32Described*& described);

// The hidden application window: owner of every form (it carries the
// taskbar button) and the parent of controls not placed yet.
HWND ApplicationWindow();
// The application window if it is made already, from any thread.
HWND MadeApplicationWindow();
HINSTANCE Instance();
// The form window that was active last, for the taskbar's activation.
void NoteActiveForm(HWND form);
// A window of ours is going: the application window forgets it.
void ForgetActiveForm(HWND form);
// A form is on the screen: the application window, and with it the
// taskbar's button, comes up too once the title is set.
void ShowApplicationWindow();
// Makes a window or throws an Exception saying which could not be made.
HWND MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int left,
                int top, int width, int height, HWND parent);

// The program's icons, from its resource, on a class to be registered.
void SetClassIcons(WNDCLASSEXW& windowClass);
// Form windows take the program icon, now and whenever it changes, when it
// is not their class's.
void AddIconWindow(HWND window);
void RemoveIconWindow(HWND window);

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

COLORREF ToColorRef(TColor color);
HBRUSH BrushOf(TColor color);
HFONT FontOf(const TFont& font);
// Draws lines, both end points included.
void DrawLines(HDC dc, const std::vector<TNativeLine>& lines);

// The system's own error box over owner's window (when it shows), returning
// once it is dismissed.
void ShowErrorBox(TNativeForm* owner, const std::string& caption, const std::string& text);

// The application window took a wake-up: the next Wake posts another.
void WakeArrived();

// Shows a popup menu owned by owner at screen x, y and waits: the item
// picked, or -1.
int ShowPopupMenu(HWND owner, const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y);
// WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR for the menu showing, sent to
// its owner: true when result is the answer.
bool MenuItemMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// What a control or a menu tells the window that owns it, whichever window
// that is (a form, a group, or the application window for a control made
// before it had a parent): WM_NOTIFY goes to the control's widget, the
// menu's item messages to the menu showing. True when result is the answer.
bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

TShiftState CurrentShift();
// Gives a key to its form and then to the focused control before
// TranslateMessage makes characters of it: true when it was used up.
bool PreTranslateKey(const MSG& message);
