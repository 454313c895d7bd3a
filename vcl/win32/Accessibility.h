// Active Accessibility for a window with a description: WM_GETOBJECT for
// its client object is answered with the system's standard object for the
// window, wrapped to add the description.
#pragma once

#include "vcl/win32/Win32.h"

#include <string>

class TWin32Described;

// Made on the first request and kept in described, whose text follows
// SetDescription; true when result is the answer.
bool AnswerDescribed(HWND window, WPARAM wParam, LPARAM lParam, const std::wstring& description,
                     TWin32Described*& described, LRESULT& result);
void SetDescription(TWin32Described* described, const std::wstring& description);
void ReleaseDescribed(TWin32Described*& described);
