// The Win32 side of a control and the glue its windows share. Only files in
// vcl/win32/ include this.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Native.h"

// windows.h first: the common controls' header needs its types.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

class TForm;

// Every window the backend makes is subclassed with one procedure that
// passes what the user did up to the library, so a widget only says what
// its kind does with a message.
//
// The window is made only when it is needed: when its form first shows or
// something asks for a handle. Under Wine every window costs a dozen server
// round trips, and the dialogs' hidden windows made start-up four times
// slower. Until then the widget keeps what it is told and hands it all to
// the window when it is made; its children are made with it.
class TWin32Widget : public TNativeWidget {
  public:
    TWin32Widget(TControl* control, const wchar_t* className, DWORD style, DWORD exStyle = 0);
    ~TWin32Widget() override;
    // Null until the window is made.
    HWND Handle = nullptr;
    // Makes the window (its parent's first) if it is not there yet.
    HWND Realize();

    void SetParent(TNativeWidget* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetText(const std::string& text) override;
    void SetFont(const TFont& font) override;
    void SetColor(TColor color) override;
    void Invalidate() override;
    void PaintNow() override;
    void Focus() override;
    bool HasFocus() const override;
    TPoint ScreenOrigin() const override;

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
    const wchar_t* className_;
    bool enabled_ = true;
    TWin32Widget* parent_ = nullptr;
    // In the order they were given this parent.
    std::vector<TWin32Widget*> children_;
};

// The widget behind a window of ours, or nullptr.
TWin32Widget* WidgetOf(HWND window);

// The hidden application window: owner of every form (it carries the
// taskbar button) and the parent of controls not placed yet.
HWND ApplicationWindow();
HINSTANCE Instance();

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
COLORREF ToColorRef(TColor color);
HBRUSH BrushOf(TColor color);
HFONT FontOf(const TFont& font);
TShiftState CurrentShift();

// Window classes of the backend's own windows.
extern const wchar_t* const kFormClass;
extern const wchar_t* const kPaneClass;

// Makes a window of class with style under the application window.
HWND MakeChildWindow(const wchar_t* className, DWORD style, DWORD exStyle = 0);

// Turns windows off while a modal form or the error box is up; gives back
// the ones it turned off.
std::vector<HWND> DisableOtherForms(HWND except);
void EnableForms(const std::vector<HWND>& windows);

// The form window that was active last, for the taskbar's activation.
void NoteActiveForm(HWND form);
// Puts the program icon on a window.
void ApplyApplicationIcon(HWND window);

// Widgets of each kind.
TWin32Widget* CreateWin32Form(TControl* control);
TWin32Widget* CreateWin32Edit(TControl* control);
TWin32Widget* CreateWin32Button(TControl* control);
TWin32Widget* CreateWin32CheckBox(TControl* control);
TWin32Widget* CreateWin32Label(TControl* control);
TWin32Widget* CreateWin32GroupBox(TControl* control);
TWin32Widget* CreateWin32Panel(TControl* control);
TWin32Widget* CreateWin32Image(TControl* control);
TWin32Widget* CreateWin32Bevel(TControl* control);
TWin32Widget* CreateWin32PageControl(TControl* control);
TWin32Widget* CreateWin32TabSheet(TControl* control);

// Private messages.
inline constexpr UINT kWakeMessage = WM_APP + 1;
inline constexpr UINT kActivatedMessage = WM_APP + 2;
// wParam: a void(*)(void*) to run on the GUI thread, lParam its argument.
inline constexpr UINT kRunMessage = WM_APP + 3;
