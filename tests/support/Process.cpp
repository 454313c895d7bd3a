#include "tests/support/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: puts stream where it is to go; false when it cannot.
bool Redirect(int stream, TStream to, int pipeEnd) {
    if (to == TStream::Inherited) {
        return true;
    }
    int fd = to == TStream::Pipe && pipeEnd >= 0 ? pipeEnd : open("/dev/null", O_RDWR);
    return fd >= 0 && dup2(fd, stream) == stream;
}

void CloseEnd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

} // namespace

TProcess StartProcess(const std::vector<std::string>& command, const TProcessOptions& options) {
    TProcess process;
    if (command.empty()) {
        return process;
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // A successful exec closes the start pipe; a failed one writes to it.
    int start[2] = {-1, -1};
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int* fd : {&start[0], &start[1], &input[0], &input[1], &output[0], &output[1]}) {
            CloseEnd(*fd);
        }
    };
    if (pipe2(start, O_CLOEXEC) != 0) {
        return process;
    }
    if ((options.Input == TStream::Pipe && pipe2(input, O_CLOEXEC) != 0) ||
        (options.Output == TStream::Pipe && pipe2(output, O_CLOEXEC) != 0)) {
        closeAll();
        return process;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        bool ready = (!options.EndsWithCaller ||
                      (prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && getppid() == parent)) &&
                     (options.Directory.empty() || chdir(options.Directory.c_str()) == 0) &&
                     Redirect(STDIN_FILENO, options.Input, input[0]) &&
                     Redirect(STDOUT_FILENO, options.Output, output[1]) &&
                     Redirect(STDERR_FILENO, options.Errors, -1);
        for (const auto& [name, value] : options.Environment) {
            ready = ready && setenv(name.c_str(), value.c_str(), 1) == 0;
        }
        if (ready) {
            execvp(argv[0], argv.data());
        }
        const int error = errno;
        (void)!write(start[1], &error, sizeof error);
        _exit(127);
    }
    // The child's ends are the child's alone.
    CloseEnd(start[1]);
    CloseEnd(input[0]);
    CloseEnd(output[1]);
    int error = 0;
    ssize_t reported = -1;
    if (pid > 0) {
        do {
            reported = read(start[0], &error, sizeof error);
        } while (reported < 0 && errno == EINTR);
    }
    CloseEnd(start[0]);
    if (pid > 0 && reported != 0) {
        WaitForProcess(pid);
    }
    if (pid <= 0 || reported != 0) {
        closeAll();
        return process;
    }
    process.Pid = pid;
    process.Input = input[1];
    process.Output = output[0];
    return process;
}

namespace {

std::string Read(int fd, bool toLineEnd) {
    std::string text;
    char buffer[4096];
    while (!toLineEnd || text.find('\n') == std::string::npos) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return text;
}

} // namespace

bool WriteAndClose(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fd);
    return written == text.size();
}

std::string ReadToEnd(int fd) {
    return Read(fd, false);
}

std::string ReadLine(int fd) {
    return Read(fd, true);
}

int WaitForProcess(pid_t pid) {
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProcess(const std::vector<std::string>& command, std::string* output,
               TProcessOptions options) {
    if (output) {
        options.Output = TStream::Pipe;
    }
    TProcess process = StartProcess(command, options);
    if (process.Pid < 0) {
        return -1;
    }
    if (process.Input >= 0) {
        close(process.Input);
    }
    if (process.Output >= 0) {
        std::string text = ReadToEnd(process.Output);
        if (output) {
            *output = std::move(text);
        }
    }
    return WaitForProcess(process.Pid);
}

void StopProcess(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "process %d did not end within 3 s of SIGTERM: killed\n",
                 static_cast<int>(pid));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
