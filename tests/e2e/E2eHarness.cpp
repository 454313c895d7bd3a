#include "tests/e2e/E2eHarness.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Where the copy writer starts looking for the settings block, and the block's
// start marker; the setting characters follow the marker.
constexpr std::streamoff kScanStart = 0x50000;
constexpr char kStartMarker[] = "CONFIGstart";
constexpr int kFirstSetting = 11;
constexpr int kSettingCount = 5;

constexpr auto kReadTimeout = std::chrono::seconds(3);
constexpr auto kRetryPause = std::chrono::milliseconds(100);

} // namespace

int RunTool(const std::vector<std::string>& command, int timeoutSeconds, std::string* output) {
    std::vector<std::string> full = {"timeout", "-k", "1", std::to_string(timeoutSeconds)};
    full.insert(full.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : full) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output) {
        *output = text;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TE2eProgram::TE2eProgram() {
    char pattern[] = "/tmp/numora-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    directory_ = pattern;
    fs::path copy = fs::path(directory_) / "Numora.exe";
    std::error_code error;
    fs::copy_file(NUMORA_EXE_PATH, copy, error);
    fs::permissions(copy, static_cast<fs::perms>(0755), error);
}

TE2eProgram::~TE2eProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        WaitForExit(std::chrono::seconds(5));
    }
    if (!directory_.empty()) {
        std::error_code error;
        fs::remove_all(directory_, error);
    }
}

bool TE2eProgram::SetSetting(int index, char value) {
    if (pid_ > 0 || index < 0 || index >= kSettingCount) {
        return false;
    }
    std::string path = directory_ + "/Numora.exe";
    std::string image;
    {
        std::ifstream in(path, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t block = image.find(kStartMarker, static_cast<size_t>(kScanStart));
    if (block == std::string::npos) {
        return false;
    }
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(block) + kFirstSetting + index);
    file.put(value);
    return static_cast<bool>(file.flush());
}

bool TE2eProgram::Start() {
    if (directory_.empty() || pid_ > 0) {
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        if (chdir(directory_.c_str()) != 0) {
            _exit(126);
        }
        execl("./Numora.exe", "Numora.exe", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string found;
    RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Numora 1.0"}, 10, &found);
    windowId_ = found.substr(0, found.find('\n'));
    return !windowId_.empty();
}

void TE2eProgram::Click(TClientPoint at) {
    RunTool({"xdotool", "mousemove", "--window", windowId_, std::to_string(at.X),
             std::to_string(at.Y), "click", "1"},
            5);
}

void TE2eProgram::Type(const std::string& text) {
    RunTool({"xdotool", "type", "--delay", "20", text}, 10);
}

void TE2eProgram::Key(const std::string& keys) {
    RunTool({"xdotool", "key", keys}, 5);
}

void TE2eProgram::FocusWindow() {
    RunTool({"xdotool", "windowfocus", "--sync", windowId_}, 5);
}

std::string TE2eProgram::ReadBox(TClientPoint box, const std::string& expected) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
    for (;;) {
        Click(box);
        RunTool({"xdotool", "key", "ctrl+a", "ctrl+c"}, 5);
        RunTool({"xclip", "-o", "-selection", "clipboard"}, 5, &text);
        if (text == expected || std::chrono::steady_clock::now() >= deadline) {
            return text;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

void TE2eProgram::SendCloseRequest() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(windowId_.c_str(), nullptr, 10));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

std::optional<int> TE2eProgram::WaitForExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return status;
        }
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> TE2eProgram::DirectoryEntries() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
