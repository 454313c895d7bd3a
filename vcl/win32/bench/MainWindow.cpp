// The fair floor of the program's start-up: its main window written by hand
// on the Win32 API, as any Win32 program showing that window would make it.
// The same frame, client size and place, the three edit boxes and two
// buttons with their texts, limits and tab stops, the same two fonts, the
// program's resources (icon, and the manifest that selects the common
// controls version 6), and a dialog-manager loop. No application window, no
// class library, no converter. Built a second time with its start-up phases
// marked (Phases.h) for the bench's table.
#include "vcl/win32/bench/Phases.h"

#include <windows.h>

#include <commctrl.h>

namespace {

struct TChild {
    const wchar_t* ClassName;
    const wchar_t* Text;
    DWORD Style;
    DWORD ExStyle;
    int Left, Top, Width, Height;
    bool Monospaced;
    int Limit; // 0: none
};

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// In tab order.
constexpr TChild kChildren[] = {
    {L"EDIT", L"Decimal", kEditStyle, WS_EX_CLIENTEDGE, 5, 5, 121, 22, true, 10},
    {L"EDIT", L"Hex", kEditStyle, WS_EX_CLIENTEDGE, 135, 5, 121, 22, true, 15},
    {L"EDIT", L"Binary", kEditStyle, WS_EX_CLIENTEDGE, 5, 30, 366, 22, true, 0},
    {L"BUTTON", L"Convert", kButtonStyle, 0, 265, 5, 81, 21, false, 0},
    {L"BUTTON", L"?", kButtonStyle, 0, 350, 5, 20, 21, false, 0},
};

HFONT MakeFont(const wchar_t* face) {
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    MarkPhase("entry");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.lpszClassName = L"MainWindow";
    if (!RegisterClassExW(&windowClass))
        return 0;
    MarkPhase("library");

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, 376, 56};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND window = CreateWindowExW(exStyle, L"MainWindow", L" Numora 1.0      www.numora.example",
                                  style, 369, 238, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 0;

    const HFONT monospaced = MakeFont(L"Courier New");
    const HFONT dialog = MakeFont(L"MS Sans Serif");
    HWND first = nullptr;
    for (const TChild& child : kChildren) {
        HWND control = CreateWindowExW(child.ExStyle, child.ClassName, child.Text, child.Style,
                                       child.Left, child.Top, child.Width, child.Height, window,
                                       nullptr, instance, nullptr);
        if (!control)
            return 0;
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(child.Monospaced ? monospaced : dialog), FALSE);
        if (child.Limit > 0)
            SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(child.Limit), 0);
        if (!first)
            first = control;
    }
    MarkPhase("Form1");
    WritePhases();

    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Into the first box with its text selected, as a dialog's first tab
    // stop gets it.
    SetFocus(first);
    SendMessageW(first, EM_SETSEL, 0, -1);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
