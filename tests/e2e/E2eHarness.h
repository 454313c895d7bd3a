// Runs the built program as a process of its own in a scratch directory and
// drives it from outside: input through xdotool, box texts back through the
// clipboard with xclip. Every external command runs under timeout(1), so a
// stuck tool fails a test instead of hanging it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A point in the main window's client area.
struct TClientPoint {
    int X, Y;
};

// Runs command under timeout(1) with the given limit. Gives the command's exit
// status (-1 if it did not exit normally) and, when asked, its standard output.
int RunTool(const std::vector<std::string>& command, int timeoutSeconds,
            std::string* output = nullptr);

class TE2eProgram {
  public:
    // Makes a scratch directory and copies the built program into it as
    // Numora.exe, ready to run.
    TE2eProgram();
    // Kills the program if it still runs, then removes the scratch directory.
    ~TE2eProgram();
    TE2eProgram(const TE2eProgram&) = delete;
    TE2eProgram& operator=(const TE2eProgram&) = delete;

    const std::string& Directory() const { return directory_; }

    // Sets setting character index (0 = StartWithHex) in the copy's settings
    // block, found in the file as the copy writer finds it. Before Start only.
    bool SetSetting(int index, char value);

    // Starts the copy with the scratch directory as its working directory and
    // waits for its main window to show.
    bool Start();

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

    // What a window manager sends when the close box is clicked.
    void SendCloseRequest();
    // The program's wait status once it has ended, or nothing if it still runs
    // when the time is up.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

    // Names in the scratch directory, sorted.
    std::vector<std::string> DirectoryEntries() const;

  private:
    std::string directory_;
    std::string windowId_;
    pid_t pid_ = -1;
};
