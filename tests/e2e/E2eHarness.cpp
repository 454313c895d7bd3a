#include "tests/e2e/E2eHarness.h"

#include "settings/BlockLayout.h"
#include "tests/support/Process.h"

// Before Xlib, whose None macro breaks GoogleTest's headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Where the copy writer starts looking for the settings block, and the block's
// start marker; the setting characters follow the marker.
constexpr char kStartMarker[] = "CONFIGstart";
constexpr int kFirstSetting = 11;
constexpr int kSettingCount = 5;

constexpr auto kReadTimeout = std::chrono::seconds(3);
constexpr auto kGoneTimeout = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(100);

#ifdef NUMORA_E2E_WINE
// The Windows program runs under Wine, in a copy of the template prefix
// made for this test process, with its wineserver started once up front so
// that every start of the program finds it running. Wine draws the frame
// itself (no window manager): the X window holds the frame, and the client
// area starts 3 pixels in and 22 down, for the main window and the dialogs
// alike.
constexpr TClientPoint kFrameOffset{3, 22};
// The application window that carries the title for the taskbar is a shown
// window too (1 x 1 pixels under Wine): find the main window by its own
// caption.
constexpr const char* kMainWindowTitle = "www.numora.example";

class TWinePrefix : public testing::Environment {
  public:
    void SetUp() override {
        copy_ = std::string(NUMORA_WINE_TEMPLATE) + ".runs/" + std::to_string(getpid());
        setenv("WINEPREFIX", copy_.c_str(), 1);
        setenv("WINEARCH", "win64", 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
        // A failure here must fail the run: the tests would only be skipped.
        if (RunTool({NUMORA_WINE_TOOLS "/copy-prefix.sh", NUMORA_WINE_TEMPLATE, copy_}, 300) != 0) {
            std::fprintf(stderr, "no Wine prefix at %s\n", copy_.c_str());
            std::exit(1);
        }
        // The server outlives the call; it must not hold our output open.
        if (RunTool({"sh", "-c", "wineserver -p </dev/null >/dev/null 2>&1"}, 30) != 0) {
            std::fprintf(stderr, "no wineserver\n");
            std::exit(1);
        }
    }
    void TearDown() override {
        RunTool({"wineserver", "-k"}, 30);
        std::error_code error;
        fs::remove_all(copy_, error);
    }

  private:
    std::string copy_;
};

[[maybe_unused]] const testing::Environment* const kWinePrefix =
    testing::AddGlobalTestEnvironment(new TWinePrefix);
#else
constexpr TClientPoint kFrameOffset{0, 0};
constexpr const char* kMainWindowTitle = "Numora 1.0";
#endif

} // namespace

int RunTool(const std::vector<std::string>& command, int timeoutSeconds, std::string* output) {
    std::vector<std::string> full = {"timeout", "-k", "1", std::to_string(timeoutSeconds)};
    full.insert(full.end(), command.begin(), command.end());
    TProcessOptions options;
    options.Input = TStream::Inherited;
    options.Errors = TStream::Inherited;
    return RunProcess(full, output, options);
}

std::ostream& operator<<(std::ostream& out, const TBoxes& boxes) {
    return out << '"' << boxes.Decimal << "\" \"" << boxes.Hex << "\" \"" << boxes.Binary << '"';
}

std::size_t SettingsOffset(const std::string& image) {
    std::size_t block = image.find(kStartMarker, static_cast<std::size_t>(kScanStart));
    return block == std::string::npos ? block : block + kFirstSetting;
}

TE2eDirectory::TE2eDirectory() {
    char pattern[] = "/tmp/numora-e2e-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    path_ = pattern;
    fs::path copy = fs::path(path_) / "Numora.exe";
    std::error_code error;
    fs::copy_file(NUMORA_EXE_PATH, copy, error);
    fs::permissions(copy, static_cast<fs::perms>(0755), error);
}

TE2eDirectory::~TE2eDirectory() {
    if (!path_.empty()) {
        std::error_code error;
        fs::remove_all(path_, error);
    }
}

bool TE2eDirectory::SetSetting(int index, char value) const {
    if (index < 0 || index >= kSettingCount) {
        return false;
    }
    std::size_t offset = SettingsOffset(ReadFile("Numora.exe"));
    if (offset == std::string::npos) {
        return false;
    }
    std::fstream file(path_ + "/Numora.exe", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset) + index);
    file.put(value);
    return static_cast<bool>(file.flush());
}

std::string TE2eDirectory::ReadFile(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::perms TE2eDirectory::Permissions(const std::string& name) const {
    std::error_code error;
    return fs::status(path_ + "/" + name, error).permissions();
}

std::vector<std::string> TE2eDirectory::Entries() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TE2eProgram::TE2eProgram()
    : ownDirectory_(std::in_place), directory_(&*ownDirectory_), fileName_("Numora.exe") {}

TE2eProgram::TE2eProgram(const TE2eDirectory& directory, std::string fileName)
    : directory_(&directory), fileName_(std::move(fileName)) {}

TE2eProgram::~TE2eProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        WaitForExit(std::chrono::seconds(5));
    }
}

bool TE2eProgram::SetSetting(int index, char value) {
    return pid_ <= 0 && directory_->SetSetting(index, value);
}

bool TE2eProgram::Start() {
    if (Directory().empty() || pid_ > 0) {
        return false;
    }
    TProcessOptions options;
    options.Directory = Directory();
    options.Input = TStream::Inherited;
#ifdef NUMORA_E2E_WINE
    // Wine's helper processes inherit the output; ctest would wait for them.
    pid_ = StartProcess({"wine", fileName_}, options).Pid;
#else
    options.Output = TStream::Inherited;
    options.Errors = TStream::Inherited;
    pid_ = StartProcess({"./" + fileName_}, options).Pid;
#endif
    if (pid_ < 0) {
        return false;
    }
    windowId_ = FindWindow(kMainWindowTitle);
    return !windowId_.empty();
}

void TE2eProgram::Click(TClientPoint at) {
    Click(windowId_, at);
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

TBoxes TE2eProgram::ReadBoxes(const TBoxes& expected) {
    return {ReadBox(kDecimalBox, expected.Decimal), ReadBox(kHexBox, expected.Hex),
            ReadBox(kBinaryBox, expected.Binary)};
}

std::vector<std::string> TE2eProgram::SearchWindows(const std::string& title, bool wait) {
    std::vector<std::string> command = {"xdotool", "search"};
    if (wait) {
        command.push_back("--sync");
    }
    // Both programs of a test may show the same titles; the process id tells
    // their windows apart.
    for (const char* word : {"--all", "--onlyvisible", "--pid"}) {
        command.push_back(word);
    }
    command.push_back(std::to_string(pid_));
    command.push_back("--name");
    command.push_back(title);
    std::string found;
    RunTool(command, wait ? 10 : 5, &found);
    std::vector<std::string> ids;
    std::istringstream lines(found);
    for (std::string id; std::getline(lines, id);) {
        if (!id.empty()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::string TE2eProgram::FindWindow(const std::string& title) {
    if (pid_ <= 0) {
        return {};
    }
    std::vector<std::string> ids = SearchWindows(title, true);
    return ids.empty() ? std::string() : ids.front();
}

bool TE2eProgram::WaitForWindowGone(const std::string& title) {
    auto deadline = std::chrono::steady_clock::now() + kGoneTimeout;
    while (!SearchWindows(title, false).empty()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    return true;
}

void TE2eProgram::Click(const std::string& window, TClientPoint at) {
    RunTool({"xdotool", "mousemove", "--window", window, std::to_string(at.X + kFrameOffset.X),
             std::to_string(at.Y + kFrameOffset.Y), "click", "1"},
            5);
}

std::string TE2eProgram::Pixels(const std::string& window) {
    std::string pixels;
    RunTool({"import", "-window", window, "-depth", "8", "rgb:-"}, 10, &pixels);
    return pixels;
}

bool TE2eProgram::WaitForRepaint(const std::string& window, const std::string& before) {
    auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
    std::string last = before;
    for (;;) {
        std::this_thread::sleep_for(kRetryPause);
        std::string now = Pixels(window);
        // A pressed button shows for a moment before the click is handled.
        if (!now.empty() && now != before && now == last) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        last = now;
    }
}

bool TE2eProgram::SaveScreenshot(const std::string& window, const std::string& name) {
    const char* folder = std::getenv("NUMORA_SCREENSHOT_DIR");
    fs::path path = folder ? folder : "screenshots";
    std::error_code error;
    fs::create_directories(path, error);
    path /= name + ".png";
    return RunTool({"import", "-window", window, path.string()}, 10) == 0;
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

bool TE2eProgram::Running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}
