// What every window of the backend shares: the subclass procedure that turns
// messages into the library's backend events, the application window,
// colours, fonts, the message loop and the rest of the native interface.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/win32/Win32Widget.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <map>
#include <tuple>
#include <unordered_map>

const wchar_t* const kFormClass = L"NumoraForm";
const wchar_t* const kPaneClass = L"NumoraPane";

namespace {

const wchar_t* const kApplicationClass = L"NumoraApplication";
// The widget behind each of our windows, whatever its class. A table of
// the process rather than a window property: it is asked for on nearly
// every message, and under Wine every property read is a round trip to the
// wineserver (most of the start-up time went there). Windows are made and
// used on the GUI thread only.
std::unordered_map<HWND, TWin32Widget*> widgets;

HWND applicationWindow = nullptr;
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;
// Thrown inside a window procedure; it must not cross DispatchMessage (on
// 64-bit Windows an exception does not unwind through system frames), so it
// is held here and thrown again once DispatchMessage has returned.
std::exception_ptr pendingError;
std::atomic<bool> wakePending{false};
// The form last active, given the activation when the application window
// gets it from the taskbar.
HWND lastActiveForm = nullptr;

// Every window of ours runs this procedure in front of its class's own,
// put there with GWLP_WNDPROC. The common controls' SetWindowSubclass keeps
// its chain in a window property, read on every message, and under Wine
// each read is a round trip to the wineserver.
LRESULT CALLBACK WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TWin32Widget* widget = WidgetOf(window);
    if (!widget) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        switch (message) {
        case WM_COMMAND:
            if (lParam != 0) {
                if (TWin32Widget* child = WidgetOf(reinterpret_cast<HWND>(lParam))) {
                    child->Command(HIWORD(wParam));
                    return 0;
                }
            }
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (TWin32Widget* child = WidgetOf(header->hwndFrom)) {
                return child->Notify(*header);
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (TWin32Widget* child = WidgetOf(reinterpret_cast<HWND>(lParam))) {
                return reinterpret_cast<LRESULT>(
                    child->ControlColor(reinterpret_cast<HDC>(wParam)));
            }
            break;
        case WM_NCDESTROY: {
            const WNDPROC original = widget->Original;
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            widgets.erase(window);
            return CallWindowProcW(original, window, message, wParam, lParam);
        }
        default:
            break;
        }
        if (widget) {
            bool handled = false;
            LRESULT result = widget->Message(message, wParam, lParam, handled);
            if (handled) {
                return result;
            }
        }
    } catch (...) {
        if (!pendingError) {
            pendingError = std::current_exception();
        }
        return 0;
    }
    return widget->CallDefault(message, wParam, lParam);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWakeMessage:
        wakePending = false;
        return 0;
    case kRunMessage:
        reinterpret_cast<void (*)(void*)>(wParam)(reinterpret_cast<void*>(lParam));
        return 0;
    case WM_NOTIFY:
        // The common controls keep the parent they were created under as
        // the one they notify, and that is this window for a control made
        // before it had a parent: pass it on to the control.
        try {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (TWin32Widget* child = WidgetOf(header->hwndFrom)) {
                return child->Notify(*header);
            }
        } catch (...) {
            if (!pendingError) {
                pendingError = std::current_exception();
            }
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // Picked from the taskbar: the form the user was in takes over.
        if (LOWORD(wParam) != WA_INACTIVE && lastActiveForm && IsWindowVisible(lastActiveForm)) {
            SetActiveWindow(lastActiveForm);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The taskbar's Close: the main form decides.
        if (Application && Application->MainForm()) {
            PostMessageW(static_cast<TWin32Widget*>(Application->MainForm()->Native())->Handle,
                         WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));

    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassExW(&windowClass);

    // Forms and panes paint their background themselves, in their colour.
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpszClassName = kFormClass;
    RegisterClassExW(&windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpszClassName = kPaneClass;
    RegisterClassExW(&windowClass);
}

void EnsureApplicationWindow() {
    if (applicationWindow) {
        return;
    }
    RegisterClasses();
    // The classic application window: zero size, carrying the title on the
    // taskbar, owner of every form so that they get no buttons of their own.
    applicationWindow = CreateWindowExW(0, kApplicationClass, L"",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                        0, 0, nullptr, nullptr, Instance(), nullptr);
}

void RethrowPending() {
    if (pendingError) {
        std::exception_ptr error = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(error);
    }
}

// Keys go to their form first (Tab, Shift+Tab, Alt+F4) and then to the
// focused control, before TranslateMessage makes characters of them, so a
// key used up here never types anything.
bool PreTranslateKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    const WORD key = static_cast<WORD>(message.wParam);
    const TShiftState shift = CurrentShift();
    if (TWin32Widget* root = WidgetOf(GetAncestor(message.hwnd, GA_ROOT))) {
        if (auto* form = dynamic_cast<TForm*>(root->Control)) {
            if (form->NativeFormKey(key, shift)) {
                return true;
            }
        }
    }
    if (TWin32Widget* focused = WidgetOf(message.hwnd)) {
        return focused->KeyDown(key, shift);
    }
    return false;
}

void Dispatch(MSG& message) {
    if (!PreTranslateKey(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    RethrowPending();
}

} // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

HWND ApplicationWindow() {
    EnsureApplicationWindow();
    return applicationWindow;
}

TWin32Widget* WidgetOf(HWND window) {
    if (!window) {
        return nullptr;
    }
    auto found = widgets.find(window);
    return found == widgets.end() ? nullptr : found->second;
}

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

COLORREF ToColorRef(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        return GetSysColor(color & 0xFF);
    }
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

HBRUSH BrushOf(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        return GetSysColorBrush(color & 0xFF);
    }
    static std::map<TColor, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) {
        return found->second;
    }
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    brushes.emplace(color, brush);
    return brush;
}

HFONT FontOf(const TFont& font) {
    static std::map<std::tuple<std::string, int, unsigned>, HFONT> fonts;
    auto key = std::make_tuple(font.Name(), font.Height(), font.Style());
    auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    // A negative height asks for the character height, as laid out.
    HFONT handle =
        CreateFontW(-font.Height(), 0, 0, 0, (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL,
                    (font.Style() & fsItalic) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, Widen(font.Name()).c_str());
    fonts.emplace(key, handle);
    return handle;
}

TShiftState CurrentShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) {
        shift.Flags |= ssShift;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        shift.Flags |= ssCtrl;
    }
    if (GetKeyState(VK_MENU) < 0) {
        shift.Flags |= ssAlt;
    }
    return shift;
}

HWND MakeChildWindow(const wchar_t* className, DWORD style, DWORD exStyle) {
    return CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0,
                           ApplicationWindow(), nullptr, Instance(), nullptr);
}

std::vector<HWND> DisableOtherForms(HWND except) {
    std::vector<HWND> disabled;
    if (!Application) {
        return disabled;
    }
    for (TForm* form : Application->Forms()) {
        HWND window = static_cast<TWin32Widget*>(form->Native())->Handle;
        // Only the windows on the screen, as the system's own modal loops
        // do: a hidden form turned off here would still be off when it is
        // shown modally from the dialog, and take no input.
        if (window != except && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled.push_back(window);
        }
    }
    return disabled;
}

void EnableForms(const std::vector<HWND>& windows) {
    for (HWND window : windows) {
        EnableWindow(window, TRUE);
    }
}

void NoteActiveForm(HWND form) {
    lastActiveForm = form;
}

void ApplyApplicationIcon(HWND window) {
    if (bigIcon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    }
    if (smallIcon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
}

// ---------------------------------------------------------------------------

TWin32Widget::TWin32Widget(TControl* control, const wchar_t* className, DWORD style, DWORD exStyle)
    : TNativeWidget(control), Style(style), ExStyle(exStyle), Visible((style & WS_VISIBLE) != 0),
      className_(className) {}

TWin32Widget::~TWin32Widget() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (!Handle) {
        return;
    }
    if (widgets.count(Handle)) {
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
        widgets.erase(Handle);
    }
    DestroyWindow(Handle);
}

HWND TWin32Widget::Realize() {
    if (!Handle) {
        if (parent_) {
            parent_->Realize(); // makes this one along with its siblings
        } else {
            Create(ApplicationWindow());
        }
    }
    return Handle;
}

void TWin32Widget::Create(HWND parent) {
    const DWORD style = (Style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED)) |
                        (Visible ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    Handle = CreateWindowExW(ExStyle, className_, WindowText.c_str(), style, Left, Top, Width,
                             Height, parent, nullptr, Instance(), nullptr);
    widgets[Handle] = this;
    Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WidgetProc)));
    if (Font) {
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    Realized();
    // A new child goes below its siblings: made last first, the last given
    // this parent ends on top, as when each was moved in by SetParent.
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        if ((*child)->Handle) {
            ::SetParent((*child)->Handle, ChildParent());
        } else {
            (*child)->Create(ChildParent());
        }
    }
}

LRESULT TWin32Widget::CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(Original, Handle, message, wParam, lParam);
}

void TWin32Widget::SetParent(TNativeWidget* parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = static_cast<TWin32Widget*>(parent);
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (parent_ && parent_->Handle) {
        if (Handle) {
            ::SetParent(Handle, parent_->ChildParent());
        } else {
            Create(parent_->ChildParent());
            SetWindowPos(Handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    } else if (Handle) {
        ::SetParent(Handle, ApplicationWindow());
    }
}

void TWin32Widget::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (Handle) {
        MoveWindow(Handle, left, top, width, height, TRUE);
    }
}

void TWin32Widget::SetVisible(bool visible) {
    Visible = visible;
    if (Handle) {
        ShowWindow(Handle, visible ? SW_SHOWNA : SW_HIDE);
    }
}

void TWin32Widget::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (Handle) {
        EnableWindow(Handle, enabled ? TRUE : FALSE);
    }
}

void TWin32Widget::SetText(const std::string& text) {
    WindowText = Widen(text);
    if (Handle) {
        SetWindowTextW(Handle, WindowText.c_str());
    }
}

void TWin32Widget::SetFont(const TFont& font) {
    Font = FontOf(font);
    TextColor = font.Color();
    if (Handle) {
        SendMessageW(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    }
}

void TWin32Widget::SetColor(TColor color) {
    Color = color;
}

void TWin32Widget::Invalidate() {
    if (Handle) {
        RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void TWin32Widget::PaintNow() {
    if (Handle) {
        RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void TWin32Widget::Focus() {
    ::SetFocus(Realize());
}

bool TWin32Widget::HasFocus() const {
    return Handle && GetFocus() == Handle;
}

TPoint TWin32Widget::ScreenOrigin() const {
    RECT frame{};
    GetWindowRect(const_cast<TWin32Widget*>(this)->Realize(), &frame);
    return {frame.left, frame.top};
}

LRESULT TWin32Widget::Message(UINT message, WPARAM, LPARAM, bool& handled) {
    if (message == WM_SETFOCUS) {
        Control->NativeFocusGained();
    }
    handled = false;
    return 0;
}

HBRUSH TWin32Widget::ControlColor(HDC dc) {
    SetTextColor(dc, ToColorRef(TextColor));
    SetBkColor(dc, ToColorRef(Color));
    return BrushOf(Color);
}

void TWin32Widget::EraseBackground(HDC dc) {
    RECT area{};
    GetClientRect(Handle, &area);
    FillRect(dc, &area, BrushOf(Color));
}

// ---------------------------------------------------------------------------

namespace Native {

TNativeWidget* Create(TNativeKind kind, TControl* control) {
    EnsureApplicationWindow();
    switch (kind) {
    case TNativeKind::Form:
        return CreateWin32Form(control);
    case TNativeKind::Edit:
        return CreateWin32Edit(control);
    case TNativeKind::Button:
        return CreateWin32Button(control);
    case TNativeKind::CheckBox:
        return CreateWin32CheckBox(control);
    case TNativeKind::Label:
        return CreateWin32Label(control);
    case TNativeKind::GroupBox:
        return CreateWin32GroupBox(control);
    case TNativeKind::Panel:
        return CreateWin32Panel(control);
    case TNativeKind::Image:
        return CreateWin32Image(control);
    case TNativeKind::Bevel:
        return CreateWin32Bevel(control);
    case TNativeKind::PageControl:
        return CreateWin32PageControl(control);
    case TNativeKind::TabSheet:
        return CreateWin32TabSheet(control);
    }
    return nullptr;
}

void Initialize() {
    EnsureApplicationWindow();
}

void WaitEvents(double seconds) {
    // One message a call: the library looks at its loop's condition (a
    // modal result, the end of the program) between any two messages, as
    // it would between two events anywhere else.
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        const DWORD timeout =
            seconds >= 4e6 ? INFINITE : static_cast<DWORD>(seconds > 0 ? seconds * 1000.0 : 0.0);
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
    }
    Dispatch(message);
}

void Wake() {
    if (!wakePending.exchange(true) && applicationWindow) {
        PostMessageW(applicationWindow, kWakeMessage, 0, 0);
    }
}

void DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        Dispatch(message);
    }
}

TRect Desktop() {
    // The virtual screen spanned by all monitors.
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int ScreenDpi() {
    // The system's setting; the program says in its manifest that it
    // scales itself, so the system does not stretch it.
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

TPoint TextExtent(const TFont& font, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int width = 0;
    int lines = 0;
    std::size_t start = 0;
    do {
        std::size_t end = text.find('\n', start);
        std::wstring line =
            Widen(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        width = std::max(width, static_cast<int>(size.cx));
        ++lines;
        start = end == std::string::npos ? std::string::npos : end + 1;
    } while (start != std::string::npos);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {width, static_cast<int>(metrics.tmHeight) * lines};
}

void SetApplicationTitle(const std::string& title) {
    HWND window = ApplicationWindow();
    SetWindowTextW(window, Widen(title).c_str());
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void SetApplicationIcon(const std::vector<TPicture>& sizes) {
    const TPicture icon = sizes.empty() ? TPicture{} : sizes[sizes.size() / 2];
    // The icon resource has the sizes the system asks for; a program
    // without one (a test) makes its icons from the picture.
    bigIcon =
        static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    smallIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
    if (!bigIcon && icon.Width > 0) {
        BITMAPV5HEADER header{};
        header.bV5Size = sizeof header;
        header.bV5Width = icon.Width;
        header.bV5Height = -icon.Height;
        header.bV5Planes = 1;
        header.bV5BitCount = 32;
        header.bV5Compression = BI_BITFIELDS;
        header.bV5RedMask = 0x00FF0000;
        header.bV5GreenMask = 0x0000FF00;
        header.bV5BlueMask = 0x000000FF;
        header.bV5AlphaMask = 0xFF000000;
        void* bits = nullptr;
        HDC dc = GetDC(nullptr);
        HBITMAP colour = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header),
                                          DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, dc);
        if (colour && bits) {
            std::memcpy(bits, icon.Pixels.data(), icon.Pixels.size() * 4);
            HBITMAP mask = CreateBitmap(icon.Width, icon.Height, 1, 1, nullptr);
            ICONINFO info{TRUE, 0, 0, mask, colour};
            bigIcon = CreateIconIndirect(&info);
            smallIcon = bigIcon;
            DeleteObject(mask);
            DeleteObject(colour);
        }
    }
    ApplyApplicationIcon(ApplicationWindow());
    if (Application) {
        // A form made later gets it when it is made.
        for (TForm* form : Application->Forms()) {
            if (HWND window = static_cast<TWin32Widget*>(form->Native())->Handle) {
                ApplyApplicationIcon(window);
            }
        }
    }
}

bool ShowErrorBox(const std::string& caption, const std::string& text) {
    HWND owner = GetActiveWindow();
    if (owner && !WidgetOf(owner)) {
        owner = nullptr;
    }
    // Modal for the whole program, not only for its owner.
    std::vector<HWND> disabled = DisableOtherForms(owner);
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_ICONSTOP);
    EnableForms(disabled);
    if (owner && IsWindowVisible(owner)) {
        SetActiveWindow(owner);
    }
    return true;
}

} // namespace Native
