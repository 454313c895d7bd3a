// The hidden application window: owner of every form (it carries the
// taskbar button) and the parent of controls not placed yet; the window
// classes and private messages of the backend.
#pragma once

#include "vcl/win32/Win32.h"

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
