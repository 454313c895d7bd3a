// Starting other programs from the tests and the tools: each standard
// stream where the caller wants it, and the start known to have happened
// (or failed) when the call returns.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Where one of a child's standard streams goes.
enum class TStream { Inherited, Null, Pipe };

struct TProcessOptions {
    // A pipe is offered for the input and the output: Errors takes it as Null.
    TStream Input = TStream::Null;
    TStream Output = TStream::Null;
    TStream Errors = TStream::Null;
    // The folder it starts in; empty: the caller's.
    std::string Directory;
    // It is sent SIGTERM when the caller ends, however the caller ends.
    bool EndsWithCaller = false;
    // Names and values set in its environment on top of the caller's.
    std::vector<std::pair<std::string, std::string>> Environment;
};

struct TProcess {
    // -1: it did not start (no such program, no folder, no process).
    pid_t Pid = -1;
    // The write end of its standard input when that is a Pipe, else -1.
    int Input = -1;
    // The read end of its standard output when that is a Pipe, else -1.
    int Output = -1;
};

// Starts command[0], found in PATH unless it holds a slash, with the words
// after it as its arguments; returns once the program has replaced the
// child process.
TProcess StartProcess(const std::vector<std::string>& command, const TProcessOptions& options = {});

// Writes all of text to a pipe and closes it; false when not all went.
bool WriteAndClose(int fd, const std::string& text);
// Reads a pipe to its end and closes it.
std::string ReadToEnd(int fd);
// Reads a pipe up to the end of its first line (or its end) and closes it.
std::string ReadLine(int fd);

// Waits for a child to end: its exit status, or -1 when a signal ended it.
int WaitForProcess(pid_t pid);

// Starts command and waits for it; what it writes to its standard output
// goes to *output when given (options.Output is then a Pipe). Its exit
// status, or -1 when it did not start or a signal ended it.
int RunProcess(const std::vector<std::string>& command, std::string* output = nullptr,
               TProcessOptions options = {});

// Ends a child the tests started: SIGTERM, then SIGKILL if it has not gone
// within a few seconds, so a helper that hangs on its way out never holds
// up the test process that started it.
void StopProcess(pid_t pid);
