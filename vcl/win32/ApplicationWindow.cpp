// The classic application window: zero size, carrying the title on the
// taskbar, owner of every form so that they get no buttons of their own. It
// also runs the test driver's work and the wake-ups of the event loop.
#include "vcl/win32/ApplicationWindow.h"

#include "vcl/Native.h"
#include "vcl/SysUtils.h"
#include "vcl/win32/EditNames.h"
#include "vcl/win32/EventLoop.h"
#include "vcl/win32/Icons.h"
#include "vcl/win32/Utf16.h"
#include "vcl/win32/WindowProc.h"

#include <commctrl.h>

#include <atomic>
#include <string>

namespace {

// Read by Wake from any thread.
std::atomic<HWND> applicationWindow{nullptr};
TNativeApplicationEvents* applicationEvents = nullptr;
// The form last active, given the activation when the application window
// gets it from the taskbar.
HWND lastActiveForm = nullptr;
// Shown after the first form, so that the first window the user sees is
// not held up by it (under Wine its showing costs some 6 ms).
bool titled = false;
bool shown = false;

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        // The common controls keep the parent they were created under as the
        // one they notify, and that is this window for a control made before
        // it had a parent; a menu of a box whose window is not made yet is
        // owned here too.
        if (LRESULT result = 0; RouteToControl(message, wParam, lParam, result)) {
            return result;
        }
        switch (message) {
        case WM_GETOBJECT:
            MakeEditNames();
            break;
        case kWakeMessage:
            WakeArrived();
            return 0;
        case kRunMessage:
            reinterpret_cast<void (*)(void*)>(wParam)(reinterpret_cast<void*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // Picked from the taskbar: the form the user was in takes over.
            if (LOWORD(wParam) != WA_INACTIVE && lastActiveForm &&
                IsWindowVisible(lastActiveForm)) {
                SetActiveWindow(lastActiveForm);
                return 0;
            }
            break;
        case WM_CLOSE:
            // The taskbar's Close is the program's, not this window's.
            if (applicationEvents) {
                applicationEvents->NativeCloseRequest();
            }
            return 0;
        default:
            break;
        }
    } catch (...) {
        HoldPendingError();
        return 0;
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
    SetClassIcons(windowClass);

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

} // namespace

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

HWND ApplicationWindow() {
    if (!applicationWindow) {
        RegisterClasses();
        applicationWindow =
            MakeWindow(0, kApplicationClass, L"",
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr);
    }
    return applicationWindow;
}

HWND MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int left,
                int top, int width, int height, HWND parent) {
    HWND window = CreateWindowExW(exStyle, className, text, style, left, top, width, height, parent,
                                  nullptr, Instance(), nullptr);
    if (!window) {
        // Out of window handles or desktop heap: the control does not
        // exist, and the library shows why instead of using it.
        const DWORD error = GetLastError();
        throw Exception("The system could not make a window of class " + Narrow(className) +
                        " (error " + std::to_string(error) + ")");
    }
    return window;
}

HWND MadeApplicationWindow() {
    return applicationWindow;
}

void NoteActiveForm(HWND form) {
    lastActiveForm = form;
}

void ForgetActiveForm(HWND form) {
    if (lastActiveForm == form) {
        lastActiveForm = nullptr;
    }
}

void ShowApplicationWindow() {
    if (titled && !shown) {
        shown = true;
        ShowWindow(ApplicationWindow(), SW_SHOWNOACTIVATE);
    }
}

namespace Native {

void Initialize(TNativeApplicationEvents& events) {
    applicationEvents = &events;
    ApplicationWindow();
}

void SetApplicationTitle(const std::string& title) {
    HWND window = ApplicationWindow();
    SetWindowTextW(window, Widen(title).c_str());
    titled = true;
}

} // namespace Native
