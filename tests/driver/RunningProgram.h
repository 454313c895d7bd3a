// A program a test starts and ends again: for the cases that need a program
// file in use, and for a reader in another process. Windows only: its side
// is in tests/driver/win32/.
#pragma once

#include <filesystem>

class TRunningProgram {
  public:
    // Starts the program in directory and waits until it takes input, up to
    // 20 seconds; Running() says whether it got there.
    TRunningProgram(const std::filesystem::path& program, const std::filesystem::path& directory);
    // Ends the program and waits for it to be gone.
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    bool Running() const;

    // Its process handle (null when it did not start), process id and the
    // id of its first thread, the one that runs its windows.
    void* Handle() const { return process_; }
    unsigned long ProcessId() const { return processId_; }
    unsigned long ThreadId() const { return threadId_; }

  private:
    void* process_ = nullptr;
    void* thread_ = nullptr;
    unsigned long processId_ = 0;
    unsigned long threadId_ = 0;
    bool ready_ = false;
};
