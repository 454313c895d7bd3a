// What every Win32 widget behind a control shares: the window it makes when
// it is needed, what it keeps until then, its parent and children, and the
// operations every kind has. Only files in vcl/win32/ (and the Win32 test
// driver) include this.
#pragma once

#include "vcl/Native.h"
#include "vcl/NativeKind.h"
#include "vcl/win32/Win32.h"

#include <string>
#include <vector>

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
    // Whether WM_ERASEBKGND fills the client area with the control's
    // colour, rather than the class erasing it its own way.
    bool FillsBackground = false;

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

// The widget of a kind with interface I on TBase (TWin32Widget or
// TWin32Pane): TNativeControl's operations go to the widget. A kind
// overriding one of them overrides both.
template <class TBase, class I> class TWin32Kind : public TNativeKind<TBase, I> {
  public:
    using TNativeKind<TBase, I>::TNativeKind;
};

// The widget behind a window of ours, or nullptr.
TWin32Widget* WidgetOf(HWND window);
// The widget behind a native control of this backend.
TWin32Widget* WidgetOf(TNativeControl* control);

// TNativeCapabilities' operations of every kind, passed to the widget.
void SetAccessibleDescription(TNativeControl* control, const std::string& text);
void StackChildren(TNativeControl* parent, const std::vector<TNativeControl*>& children);
