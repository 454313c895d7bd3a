// Runs the built program as a process of its own in a scratch directory and
// drives it from outside: input through xdotool, box texts back through the
// clipboard with xclip. Every external command runs under timeout(1), so a
// stuck tool fails a test instead of hanging it.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A point in a window's client area.
struct TClientPoint {
    int X, Y;
};

// Middles of the main window's three boxes.
constexpr TClientPoint kDecimalBox{65, 16};
constexpr TClientPoint kHexBox{195, 16};
constexpr TClientPoint kBinaryBox{188, 41};

struct TBoxes {
    std::string Decimal, Hex, Binary;
    bool operator==(const TBoxes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBoxes& boxes);

// Runs command under timeout(1) with the given limit. Gives the command's exit
// status (-1 if it did not exit normally) and, when asked, its standard output.
int RunTool(const std::vector<std::string>& command, int timeoutSeconds,
            std::string* output = nullptr);

// Offset of the five setting characters in a program image, found as the copy
// writer finds the settings block; npos if there is none.
std::size_t SettingsOffset(const std::string& image);

// A scratch directory holding a copy of the built program as Numora.exe.
class TE2eDirectory {
  public:
    // Makes the directory and copies the built program into it, ready to run.
    TE2eDirectory();
    // Removes the directory and everything in it.
    ~TE2eDirectory();
    TE2eDirectory(const TE2eDirectory&) = delete;
    TE2eDirectory& operator=(const TE2eDirectory&) = delete;

    const std::string& Path() const { return path_; }

    // Sets setting character index (0 = StartWithHex) in Numora.exe.
    bool SetSetting(int index, char value) const;

    // A file's whole contents; empty if it cannot be read.
    std::string ReadFile(const std::string& name) const;
    std::filesystem::perms Permissions(const std::string& name) const;
    // Names in the directory, sorted.
    std::vector<std::string> Entries() const;

  private:
    std::string path_;
};

// One run of a program file, its windows found by its process id.
class TE2eProgram {
  public:
    // Numora.exe in a scratch directory of its own.
    TE2eProgram();
    // fileName in directory, which must outlive this object.
    TE2eProgram(const TE2eDirectory& directory, std::string fileName);
    // Kills the program if it still runs; an own directory goes with it.
    ~TE2eProgram();
    TE2eProgram(const TE2eProgram&) = delete;
    TE2eProgram& operator=(const TE2eProgram&) = delete;

    const std::string& Directory() const { return directory_->Path(); }

    // Before Start only.
    bool SetSetting(int index, char value);

    // Starts the program with the directory as its working directory and
    // waits for its main window to show.
    bool Start();

    // A click in the main window.
    void Click(TClientPoint at);
    // Types text key by key into whatever has the keyboard focus.
    void Type(const std::string& text);
    // Keys in xdotool's spelling: "Return", "ctrl+a".
    void Key(const std::string& keys);
    // Gives the main window the X keyboard focus; without a window manager
    // nothing else does.
    void FocusWindow();

    // Reads a box's whole text through the clipboard. The program handles our
    // input in its own time, so this retries until the text equals expected
    // or about three seconds have passed, and gives the last text read.
    std::string ReadBox(TClientPoint box, const std::string& expected);
    TBoxes ReadBoxes(const TBoxes& expected);

    // The id of this program's shown window whose title contains title,
    // waiting up to ten seconds for it to show; empty if it does not.
    std::string FindWindow(const std::string& title);
    // Waits up to five seconds until no such window of this program shows.
    bool WaitForWindowGone(const std::string& title);
    void Click(const std::string& window, TClientPoint at);

    // A window's raw pixels as the screen shows them.
    std::string Pixels(const std::string& window);
    // Waits until the window looks different from before and holds still.
    bool WaitForRepaint(const std::string& window, const std::string& before);
    // Saves a picture of the window as name.png under $NUMORA_SCREENSHOT_DIR,
    // for people to look at.
    bool SaveScreenshot(const std::string& window, const std::string& name);

    // What a window manager sends when the close box is clicked.
    void SendCloseRequest();
    // The program's wait status once it has ended, or nothing if it still runs
    // when the time is up.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();

    std::vector<std::string> DirectoryEntries() const { return directory_->Entries(); }

  private:
    // Ids of this program's shown windows whose titles contain title.
    std::vector<std::string> SearchWindows(const std::string& title, bool wait);

    std::optional<TE2eDirectory> ownDirectory_;
    const TE2eDirectory* directory_;
    std::string fileName_;
    std::string windowId_;
    pid_t pid_ = -1;
};
