// What the pieces of the Win32 test driver share. Tests only.
#pragma once

#include "vcl/win32/Win32.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// --- The input marker (InputMarker.cpp) ---

// VK_F24 with this tag and a serial number in its extra information.
inline constexpr ULONG_PTR kMarkerTag = 0x4E4D0000u; // "NM": ours, not a user's F24
// A WH_GETMESSAGE hook for the GUI thread: notes the markers that arrive
// and hides them from the program.
LRESULT CALLBACK WatchInputMarkers(int code, WPARAM wParam, LPARAM lParam);
// The serial number of the last marker the GUI thread took in.
ULONG_PTR LastInputMarker();

// --- Input through the system's input queue (Input.cpp) ---

INPUT KeyInput(WORD key, bool press, bool extended, ULONG_PTR extra = 0);
INPUT UnicodeInput(char c, bool press);
// A key and the modifiers it needs, as VkKeyScan says: false when the
// keyboard has no key for the character.
bool KeyForChar(char c, WORD& key, bool& shift);
// A key by X keysym name ("Return", "F4", "a").
bool KeyForName(const std::string& name, WORD& key, bool& extended, bool& shift);
// A mouse event at screen x, y.
void SendMouseAt(int x, int y, DWORD buttonFlags);
void Send(std::vector<INPUT>& inputs);

// --- Windows of this process (ProgramWindows.cpp) ---

HWND FindApplicationWindow();
bool IsOurs(HWND window);
// The system's message box of the calling thread, when one is up.
HWND ThreadMessageBox();
std::wstring WindowText(HWND window);

// --- Pictures of the screen (ScreenGrab.cpp) ---

// The screen's pixels as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> GrabScreen(int width, int height);

// --- The clipboard as another program holds it (ClipboardOwner.cpp) ---

class TClipboardOwner {
  public:
    TClipboardOwner();
    ~TClipboardOwner();
    // Puts text on the clipboard from the owner's window.
    bool Put(const std::wstring& text);

  private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool ready_ = false;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
};
