// What the UI tests need of a windowing system, with one implementation per
// backend, linked only into the tests: work run on the GUI thread, real
// input sent the way the system's own input arrives, a marker that travels
// behind that input, and pictures of the screen. Nothing here is in the
// shipped program.
#pragma once

#include "vcl/Classes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TForm;

// The application's error box as the user sees it.
struct TErrorBoxView {
    std::string Caption;
    std::string Text;
    std::string OkCaption;
    // The OK button's centre on the screen.
    TPoint OkCentre{};
};

class TTestDriver {
  public:
    virtual ~TTestDriver() = default;

    // Runs work on the GUI thread between events and waits until it has run.
    // False when it could not run because the program has ended.
    virtual bool RunOnGuiThread(const std::function<void()>& work) = 0;

    // Real input. Keys go by X keysym name ("Return", "Tab", "F4", "a",
    // "space", "Left"), with modifiers ("ctrl", "shift", "alt") held around.
    virtual void MovePointer(int x, int y) = 0;
    virtual void Button(int button, bool press) = 0;
    virtual bool Key(const std::string& keyName, const std::string& modifiers) = 0;
    // Types printable ASCII text key by key; false for a character with no key.
    virtual bool Type(const std::string& text) = 0;
    // Puts text on the clipboard as another program would.
    virtual bool PutOnClipboard(const std::string& text) = 0;
    // What the window system sends when the close box is clicked.
    virtual void SendCloseRequest(TForm* form) = 0;
    // Moves a shown form's window as a window manager would.
    virtual bool MoveWindow(TForm* form, int x, int y) = 0;
    // Gives the keyboard focus to a shown form's window.
    virtual bool FocusForm(TForm* form) = 0;
    // How far the frame the window system draws round a shown form's client
    // area reaches out on each side (all 0 where it draws none).
    virtual TRect FrameExtents(TForm* form) = 0;
    // Where the client area of a shown form lands when its window is put at
    // left, top (by the program or by MoveWindow): the systems count that
    // position from different corners.
    virtual TPoint PlacedClientOrigin(TForm* form, int left, int top) = 0;

    // Sends a marker behind all input sent so far and waits until the
    // program has taken it in, so every earlier event has been dispatched.
    // False when that did not happen within the time given.
    virtual bool MarkAndWait(int timeoutMs) = 0;
    // Flushes what was sent to the window system.
    virtual void Flush() = 0;

    // Whether the arrow keys in a menu stop on its greyed items too (the
    // system's menus on Windows) or pass over them.
    virtual bool MenuKeysStopOnGreyedItems() const = 0;
    // The name a taskbar shows for the program whose main form this is: on
    // X the window's icon name, on Windows the text of the window that owns
    // the main form's window.
    virtual std::string TaskbarName(TForm* mainForm) = 0;

    // A picture of the whole screen as a PNG file.
    virtual bool Screenshot(const std::string& path) = 0;

    // The error box on the screen, whether the library draws it or the
    // platform does; nothing while none is up. Called from the test thread.
    virtual std::optional<TErrorBoxView> ErrorBox() = 0;
    // Gives the keyboard focus to the error box's window.
    virtual bool FocusErrorBox() = 0;
    // Dismisses the error box as its OK does, without input; called on the
    // GUI thread, when a test ends with the box still up.
    virtual void DismissErrorBox() = 0;
};

// The driver of the backend the tests are built with, made before the
// program starts; nullptr when the window system cannot be reached. ended
// is the caller's flag, set once the program's entry point has returned.
std::unique_ptr<TTestDriver> MakeTestDriver(const std::atomic<bool>& ended);
