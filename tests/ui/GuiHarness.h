// Runs the real program in this process on a GUI thread and drives it with
// real input events from the test thread, through the backend's test
// driver. One program per process: ctest runs every test in a process of
// its own.
#pragma once

#include "tests/driver/TestDriver.h"
#include "vcl/Vcl.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

class TGuiHarness {
  public:
    // Starts the program as the entry point does, with createForms.
    explicit TGuiHarness(void (*createForms)() = nullptr);
    ~TGuiHarness();

    // Runs work on the GUI thread and gives back its result. Work that
    // cannot run because the program has ended fails the test.
    template <class F> auto Gui(F work) -> std::invoke_result_t<F> {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            RunOrFail(work);
        } else {
            std::invoke_result_t<F> result{};
            RunOrFail([&] { result = work(); });
            return result;
        }
    }

    // Polls condition on the GUI thread until it holds or the time is up.
    bool WaitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Lets the program handle everything sent so far.
    void Settle();

    // Real input.
    void MoveTo(int x, int y);
    void Click(int x, int y, int button = 1);
    void ClickControl(TControl* control, int dx = -1, int dy = -1);
    // A key by its X keysym name ("Return", "Tab", "a"), with modifiers
    // ("ctrl", "shift", "alt") held around it.
    void Key(const std::string& keysymName, const std::string& modifiers = "");
    // Types ASCII text key by key.
    void Type(const std::string& text);
    // Puts text on the clipboard from another process and pastes it with Ctrl+V.
    void Paste(const std::string& text);
    // Moves the form's window as a window manager would.
    void MoveWindow(TForm* form, int x, int y);
    // What a window manager sends when the close box is clicked.
    void SendCloseRequest(TForm* form);
    // Gives the keyboard focus to the form's window.
    void FocusForm(TForm* form);
    // The window system's frame round the form's client area.
    TRect FrameExtents(TForm* form);
    // Where a form's client area lands when its window is put at x, y, and
    // when a window of that client size is centred on the 1024 x 768 screen.
    TPoint ClientAt(TForm* form, int x, int y);
    TPoint CentredClient(TForm* form, int width, int height);
    // The number of Down presses from a fresh menu to the item that has
    // enabledIndex enabled items above it and greyedAbove greyed ones.
    int MenuSteps(int enabledIndex, int greyedAbove) const;
    // The name a taskbar shows for the program.
    std::string TaskbarName(TForm* mainForm);
    // Takes a picture of the screen.
    void Screenshot(const std::string& path);

    // The error box once it is up (nothing if it did not come within the
    // time), and once it has gone.
    std::optional<TErrorBoxView>
    WaitForErrorBox(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    bool WaitUntilNoErrorBox(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Gives the keyboard focus to the error box.
    void FocusErrorBox();

    // The program's return value once it has ended.
    int ExitCode() const { return exitCode_; }
    // Waits for the program to end by itself.
    bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // A control's centre on the screen.
    TPoint CentreOf(TControl* control);

  private:
    void RunOrFail(const std::function<void()>& work);
    std::atomic<bool> ended_{false};
    std::unique_ptr<TTestDriver> driver_;
    std::thread gui_;
    std::atomic<int> exitCode_{-1};
};

// Sets the settings block's five characters before the program starts.
void SetShippedSettings(const char (&settings)[6]);

// Where a test saves a picture for a person to look at.
std::string ScreenshotPath(const std::string& name);
