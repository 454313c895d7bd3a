// A screen reader's side of the Windows tests: the built program started
// as a process of its own, read through Active Accessibility from this one
// and driven by input and by the messages a reader sends.
#pragma once

#include "tests/driver/RunningProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

struct TWinEvent {
    DWORD Event;
    HWND Window;
    LONG Object;
    LONG Child;
};

// What the hooks heard from the program, in order; filled while pumping.
std::vector<TWinEvent>& Heard();

// Hands the hooks' queued callbacks over, for about that long.
void Pump(std::chrono::milliseconds time);
// Looks again every step until done or the limit.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s,
               std::chrono::milliseconds step = 20ms);

// A window's text in another process: only WM_GETTEXT gives it.
std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
std::string Narrow(const std::wstring& text);

void Key(WORD key, bool ctrl = false);

// One object as a client sees it.
struct TAccessible {
    std::wstring Name, Value, Description;
    LONG Role = -1;
    LONG State = 0;
};

// The client object of a window, read.
TAccessible ReadWindow(HWND window);
// The object an event is about, read once the callback has returned
// (callbacks nest).
TAccessible ReadEvent(const TWinEvent& event);

// A window of the walk, with its client object's name and state.
struct TWalked {
    HWND Window;
    int Depth;
    TAccessible Object;
};

// Every window under window as a reader walks it: the client object's
// children in the order Active Accessibility gives them, each followed by
// its own, depth first.
std::vector<TWalked> Walk(HWND window);

// Under Wine rather than Windows: what the system's own controls tell
// differs, and the tests say so where it matters.
bool UnderWine();

// Numora.exe started for one test in an empty folder of its own, so that a
// personalised copy cannot be written, and ended after it.
class MsaaReader : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Hears event from the program from now on.
    void Hook(DWORD event);
    HWND FocusedWindow() const;
    // The program's visible window with this title.
    HWND ProgramWindow(const wchar_t* title) const;
    // Waits for it to show and take the focus.
    HWND AwaitWindow(const wchar_t* title);
    // About opened from the main window, and a dialog opened from About by
    // its button; null when it did not show.
    HWND OpenAbout();
    HWND OpenFromAbout(const wchar_t* button, const wchar_t* title);
    // The control of that name in window's walk.
    HWND Control(HWND window, const wchar_t* name);
    // Clicks a button as a reader's default action does.
    void Click(HWND button);

    // The program, in the folder of its own.
    std::unique_ptr<TRunningProgram> program_;
    HWND main_ = nullptr;

  private:
    std::vector<HWINEVENTHOOK> hooks_;
    std::wstring folder_;
};

// The main window's three boxes in tab order: each one's name and place.
struct TMainBox {
    const wchar_t* Name;
    POINT TopLeft;
};
inline constexpr TMainBox kMainBoxes[] = {
    {L"Decimal", {5, 5}},
    {L"Hex", {135, 5}},
    {L"Binary", {5, 30}},
};

// The same with the main window's boxes found, the focus in the first.
class MainWindowReader : public MsaaReader {
  protected:
    void SetUp() override;

    // In the order of kMainBoxes.
    std::vector<HWND> boxes_;

  private:
    HWND BoxAt(POINT topLeft) const;
};

// The windows' titles.
inline constexpr const wchar_t* kAboutTitle = L" Numora 1.0  -  About";
inline constexpr const wchar_t* kOptionsTitle = L" Numora 1.0  -  Options";
inline constexpr const wchar_t* kKeysTitle = L" Numora 1.0  -  Keys";
