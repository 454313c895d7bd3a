// A random-input soak: thousands of real key presses, pastes and clicks on
// every window of the running program. After every step the program must
// still answer, its invariants must hold and no error box may show; after
// every Enter and Convert the three boxes must equal the texts of the tests'
// own model of the conversion (tests/support/ConversionOracle).
//
// NUMORA_SOAK_SEED picks the sequence (the seed is printed), NUMORA_SOAK_STEPS
// its length. The default length suits the ctest time limit; a long run, e.g.
// NUMORA_SOAK_STEPS=20000, goes straight to the test binary.
#include "tests/support/ConversionOracle.h"
#include "tests/ui/GuiHarness.h"
#include "tests/ui/ScratchDirectory.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kDefaultSeed = 20040401;
// A quarter of the walk for each of the four starts below.
constexpr int kDefaultSteps = 250;

// ---- The model of reading and showing a value ----

const char* const kPlaceholders[4] = {"", "Decimal", "Hex", "Binary"};
const int kMaxLength[4] = {0, 10, 15, 0};

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The value that Enter in box (1 Decimal, 2 Hex, 3 Binary) reads from text.
std::uint32_t ReadValue(int box, const std::string& text) {
    return OracleValue(static_cast<TOracleBox>(box - 1), text);
}

TOracleCase OracleCaseOf(TEditCharCase charCase) {
    return charCase == ecUpperCase   ? TOracleCase::Upper
           : charCase == ecLowerCase ? TOracleCase::Lower
                                     : TOracleCase::AsWritten;
}

// How the Hex box shows a text in its letter-case mode.
std::string InCase(const std::string& text, TEditCharCase charCase) {
    return OracleInCase(text, OracleCaseOf(charCase));
}

// The three boxes' texts for a value; index 1 Decimal, 2 Hex, 3 Binary.
std::array<std::string, 4> ShownTexts(std::uint32_t value, bool pairs, bool nibbles,
                                      TEditCharCase hexCase) {
    TOracleTexts texts = OracleTexts(value, pairs, nibbles, OracleCaseOf(hexCase));
    return {"", texts.Decimal, texts.Hex, texts.Binary};
}

// ---- Random input ----

class TRandom {
  public:
    explicit TRandom(std::uint64_t seed) : engine_(seed) {}
    // 0 to n - 1.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::size_t>(high - low + 1)));
    }
    bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }
    template <class T, std::size_t N> const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

  private:
    std::mt19937_64 engine_;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const char kHexDigits[] = "0123456789abcdefABCDEF";
const char kTypedPunctuation[] = " -.,;:xXgGzZ!@#$%^&*()_+=[]{}<>/?\\|`~'\"";

// What a user types: mostly digits of every notation, some other keys.
std::string RandomTyping(TRandom& random, int length, bool spaces) {
    std::string text;
    while (static_cast<int>(text.size()) < length) {
        char c = 0;
        switch (random.Below(4)) {
        case 0:
            c = static_cast<char>('0' + random.Below(10));
            break;
        case 1:
            c = kHexDigits[random.Below(sizeof kHexDigits - 1)];
            break;
        case 2:
            c = random.Chance(50) ? '0' : '1';
            break;
        default:
            c = kTypedPunctuation[random.Below(sizeof kTypedPunctuation - 1)];
            break;
        }
        if (spaces || c != ' ') {
            text += c;
        }
    }
    return text;
}

// Pasted text: digits, separators and characters from all over Unicode,
// combining marks, wide and astral ones included.
std::string RandomPaste(TRandom& random) {
    struct TRange {
        char32_t First, Last;
    };
    static const TRange ranges[] = {
        {0xA0, 0xFF},       {0x100, 0x17F},   {0x300, 0x36F},   {0x391, 0x3C9},
        {0x400, 0x4FF},     {0x5D0, 0x5EA},   {0x660, 0x669},   {0x6F0, 0x6F9},
        {0x966, 0x96F},     {0x2000, 0x206F}, {0x3000, 0x303F}, {0x4E00, 0x9FFF},
        {0xFF10, 0xFF19},   {0xFF21, 0xFF26}, {0xFF41, 0xFF46}, {0x1D7CE, 0x1D7FF},
        {0x1F600, 0x1F64F},
    };
    const int length = random.Chance(70) ? random.Between(1, 30) : random.Between(31, 5000);
    std::string text;
    for (int i = 0; i < length; ++i) {
        std::size_t kind = random.Below(100);
        if (kind < 45) {
            text += RandomTyping(random, 1, true);
        } else if (kind < 50) {
            text += static_cast<char>(random.Chance(50) ? 'a' + random.Below(26)
                                                        : 'A' + random.Below(26));
        } else if (kind < 52) {
            text += random.Chance(50) ? '\t' : '\n';
        } else {
            const TRange& range = random.Pick(ranges);
            AppendUtf8(text, range.First +
                                 static_cast<char32_t>(random.Below(range.Last - range.First + 1)));
        }
    }
    return text;
}

// ---- What the program shows ----

struct TSnapshot {
    std::array<std::string, 4> Boxes; // 1 Decimal, 2 Hex, 3 Binary
    int ActiveBox = 0;
    int CopyFailed = 0;
    bool ErrorBox = false;
    std::uint32_t Value = 0;
    std::string Settings;
    TEditCharCase HexCase = ecNormal;
    std::array<std::string, 4> Fonts;
    std::array<bool, 5> Showing{}; // Form1 to Form4 by number
    std::array<bool, 6> Checked{}; // CheckBox1 to CheckBox5 by number
    std::string Label6, CopyCaption;
    TControl* Focus = nullptr;
    int Page = -1;
};

TEdit* Box(int number) {
    return number == 1 ? Form1->Edit1 : number == 2 ? Form1->Edit2 : Form1->Edit3;
}

TCheckBox* CheckBox(int number) {
    TCheckBox* boxes[] = {nullptr,          Form3->CheckBox1, Form3->CheckBox2,
                          Form3->CheckBox3, Form3->CheckBox4, Form3->CheckBox5};
    return boxes[number];
}

TSnapshot TakeSnapshot() {
    TSnapshot s;
    for (int b = 1; b <= 3; ++b) {
        s.Boxes[static_cast<std::size_t>(b)] = Box(b)->Text();
        s.Fonts[static_cast<std::size_t>(b)] = Box(b)->Font().Name();
    }
    s.ActiveBox = ConverterState.ActiveBox;
    s.CopyFailed = ConverterState.CopyFailed;
    s.ErrorBox = Application->ExceptionBox() != nullptr;
    s.Value = ConverterState.CurrentValue;
    s.Settings.assign(ConverterState.WorkingSettings, 5);
    s.HexCase = Form1->Edit2->CharCase();
    TForm* forms[] = {Form1, Form2, Form3, Form4};
    for (int f = 1; f <= 4; ++f) {
        TForm* form = forms[f - 1];
        s.Showing[static_cast<std::size_t>(f)] = form->Showing();
        for (TControl* c : form->TabList()) {
            if (c->Focused()) {
                s.Focus = c;
            }
        }
    }
    for (int b = 1; b <= 5; ++b) {
        s.Checked[static_cast<std::size_t>(b)] = CheckBox(b)->Checked();
    }
    s.Label6 = Form3->Label6->Caption();
    s.CopyCaption = Form3->Button1->Caption();
    for (int p = 0; p < Form4->PageControl1->PageCount(); ++p) {
        if (Form4->PageControl1->Page(p) == Form4->PageControl1->ActivePage()) {
            s.Page = p;
        }
    }
    return s;
}

std::string Quoted(const std::string& text) {
    std::string shown = text;
    if (text.size() > 80) {
        std::size_t cut = 77;
        while (cut > 0 && IsContinuationByte(text[cut])) {
            --cut;
        }
        shown = text.substr(0, cut) + "...";
    }
    std::string out = "\"";
    for (char c : shown) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    out += '"';
    if (text.size() > 80) {
        out += " (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

std::vector<char> ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Guard against a hang or a crash ----

// What a crash prints, kept up to date at every step so that the signal
// handler only has to write it out.
char crashReport[16384];
std::atomic<std::size_t> crashReportLength{0};

void KeepCrashReport(const std::string& text) {
    crashReportLength = 0;
    std::size_t length = std::min(text.size(), sizeof crashReport);
    std::memcpy(crashReport, text.data(), length);
    crashReportLength = length;
}

// Ends the processes this one started, the private X server among them,
// when the test process has to go at once.
void EndChildProcesses() {
#ifdef _WIN32
    // A Windows test process starts none: its display and its Wine prefix
    // belong to the wrapper that runs it, which ends them with it.
#else
    DIR* proc = opendir("/proc");
    if (!proc) {
        return;
    }
    while (dirent* entry = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == getpid()) {
            kill(pid, SIGTERM);
        }
    }
    closedir(proc);
#endif
}

// Ends the test process when a step takes too long, after printing where the
// run was.
class TWatchdog {
  public:
    explicit TWatchdog(std::function<std::string()> report)
        : report_(std::move(report)), thread_([this] { Watch(); }) {}
    ~TWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    void Arm(std::chrono::seconds limit) {
        std::lock_guard<std::mutex> lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + limit;
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (!stop_ && std::chrono::steady_clock::now() > deadline_) {
                std::fprintf(stderr, "\nSOAK HANG: a step did not finish in time\n%s\n",
                             report_().c_str());
                std::fflush(stderr);
                EndChildProcesses();
                std::_Exit(1);
            }
        }
    }

    std::function<std::string()> report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::thread thread_;
};

// ---- The soak ----

constexpr std::size_t kBlockAt = 0x50000 + 10;

// A program image: a decoy marker before the scan start, the real block past it.
std::vector<char> FixtureImage() {
    std::vector<char> image(0x50000 + 100, '\0');
    const std::string block =
        std::string("CONFIGstart") + "zzzzz" + std::string(15, ' ') + "CONFIGend";
    std::copy(block.begin(), block.end(), image.begin() + 100);
    std::copy(block.begin(), block.end(), image.begin() + kBlockAt);
    return image;
}

enum TTop { kMain, kAbout, kOptions, kKeys };

// What a step lets change in the main window's boxes.
struct TExpect {
    bool Display = false; // all three rewritten from the value
    int Edited = 0;       // the box the user edited: any text within its limit
    int Cleared = 0;      // the box whose placeholder a click emptied
    bool Recased = false; // the Hex box shows its text in the new letter case
};

class TSoak {
  public:
    TSoak(TGuiHarness& gui, std::uint64_t seed, int steps, const std::string& shipped)
        : gui_(gui), random_(seed), seed_(seed), steps_(steps), settings_(shipped),
          image_(FixtureImage()), watchdog_([this] { return Context(); }) {
        font_ = shipped[MonospacedFont] == '1' ? "Courier New" : "MS Sans Serif";
    }

    // The number of steps run to their end.
    int Run() {
        watchdog_.Arm(std::chrono::seconds(30));
        if (!CheckStart()) {
            Report();
            return 0;
        }
        for (step_ = 1; step_ <= steps_; ++step_) {
            watchdog_.Arm(std::chrono::seconds(30));
            before_ = Snap();
            TExpect expect;
            switch (top_) {
            case kMain:
                MainStep(expect);
                break;
            case kAbout:
                AboutStep(expect);
                break;
            case kOptions:
                OptionsStep(expect);
                break;
            case kKeys:
                KeysStep(expect);
                break;
            }
            if (failure_.empty() && !testing::Test::HasFailure()) {
                Verify(expect, Snap());
            }
            if (!failure_.empty() || testing::Test::HasFailure()) {
                Report();
                return step_ - 1;
            }
        }
        watchdog_.Arm(std::chrono::seconds(30));
        std::string tally;
        for (const auto& [what, count] : tally_) {
            tally += (tally.empty() ? "" : ", ") + what + " " + std::to_string(count);
        }
        std::printf("soak: %s\n", tally.c_str());
        return steps_;
    }

    // Where the run is; from a dying process the history is left out if
    // another thread holds it.
    std::string Context(bool wait = true) {
        std::unique_lock<std::mutex> lock(historyMutex_, std::defer_lock);
        if (wait) {
            lock.lock();
        } else if (!lock.try_lock()) {
            return Header();
        }
        return ContextHeld();
    }

  private:
    static constexpr const char* kSource = "Numora.exe";
    static constexpr const char* kAway = "Numora.exe.away";
    static constexpr const char* kCopy = "Numora2.exe";

    TSnapshot Snap() {
        return gui_.Gui([] { return TakeSnapshot(); });
    }

    void Note(const std::string& action) {
        std::lock_guard<std::mutex> lock(historyMutex_);
        history_.push_back("step " + std::to_string(step_) + ": " + action);
        if (history_.size() > 40) {
            history_.pop_front();
        }
        KeepCrashReport(ContextHeld());
    }

    std::string Header() const {
        std::ostringstream out;
        out << "soak seed " << seed_ << ", step " << step_ << " of " << steps_
            << " (NUMORA_SOAK_SEED=" << seed_ << " NUMORA_SOAK_STEPS=" << step_
            << " repeats it)\nrecent actions:\n";
        return out.str();
    }

    // With historyMutex_ held.
    std::string ContextHeld() const {
        std::string text = Header();
        for (const std::string& line : history_) {
            text += "  " + line + "\n";
        }
        return text;
    }

    void Tally(const std::string& what) { ++tally_[what]; }

    void Fail(const std::string& what) {
        if (failure_.empty()) {
            failure_ = what;
        }
    }

    void Report() {
        ADD_FAILURE() << failure_ << "\n" << Context();
        gui_.Screenshot(ScreenshotPath("soak-failure"));
    }

    bool CheckStart() {
        TSnapshot s = Snap();
        const std::array<std::string, 4> placeholders{"", "Decimal", "Hex", "Binary"};
        if (s.Boxes != placeholders) {
            Fail("the boxes do not start with their placeholders");
        }
        TControl* focus = settings_[StartWithHex] == '1' ? static_cast<TControl*>(Form1->Edit2)
                                                         : static_cast<TControl*>(Form1->Edit1);
        if (s.Focus != focus) {
            Fail("the focus does not start in the box the settings choose");
        }
        before_ = s;
        Verify(TExpect{}, s);
        gui_.FocusForm(Form1);
        return failure_.empty() && !testing::Test::HasFailure();
    }

    // Checks after every step: the invariants, the model's state, and the
    // boxes, which change only as the step allows.
    void Verify(const TExpect& expect, const TSnapshot& s) {
        auto check = [this](bool holds, const std::string& what) {
            if (!holds) {
                Fail(what);
            }
        };
        check(!s.ErrorBox, "an error box is showing");
        check(s.ActiveBox >= 1 && s.ActiveBox <= 3, "ActiveBox is " + std::to_string(s.ActiveBox));
        check(s.ActiveBox == active_, "ActiveBox is " + std::to_string(s.ActiveBox) +
                                          ", the user's last box was " + std::to_string(active_));
        check(s.CopyFailed == 0 || s.CopyFailed == 1,
              "CopyFailed is " + std::to_string(s.CopyFailed));
        check(s.CopyFailed == copyFailed_, "CopyFailed is " + std::to_string(s.CopyFailed) +
                                               ", expected " + std::to_string(copyFailed_));
        check(s.Value == value_, "CurrentValue is " + std::to_string(s.Value) + ", expected " +
                                     std::to_string(value_));
        check(s.Settings == settings_,
              "the settings are " + Quoted(s.Settings) + ", expected " + Quoted(settings_));
        check(s.HexCase == hexCase_, "the Hex box's letter case is " + std::to_string(s.HexCase) +
                                         ", expected " + std::to_string(hexCase_));
        for (int b = 1; b <= 3; ++b) {
            check(s.Fonts[static_cast<std::size_t>(b)] == font_,
                  "box " + std::to_string(b) + " has the font " +
                      s.Fonts[static_cast<std::size_t>(b)] + ", expected " + font_);
        }
        const std::array<bool, 5> showing{false, true, top_ != kMain, top_ == kOptions,
                                          top_ == kKeys};
        for (int f = 1; f <= 4; ++f) {
            check(s.Showing[static_cast<std::size_t>(f)] == showing[static_cast<std::size_t>(f)],
                  "Form" + std::to_string(f) +
                      (showing[static_cast<std::size_t>(f)] ? " is not showing" : " is showing"));
        }
        for (int b = 1; b <= 5; ++b) {
            check(s.Checked[static_cast<std::size_t>(b)] == checked_[static_cast<std::size_t>(b)],
                  "CheckBox" + std::to_string(b) + " is in the wrong state");
        }
        check(s.Label6 == label6_ && s.CopyCaption == copyCaption_,
              "the Options dialog shows " + Quoted(s.Label6) + " and " + Quoted(s.CopyCaption) +
                  ", expected " + Quoted(label6_) + " and " + Quoted(copyCaption_));
        check(s.Page == page_, "the Keys dialog is on page " + std::to_string(s.Page) +
                                   ", expected " + std::to_string(page_));
        if (top_ == kKeys) {
            check(s.Focus == Form4->PageControl1, "the page control lost the focus");
        }
        for (int b = 1; b <= 2; ++b) {
            std::size_t count = CharacterCount(s.Boxes[static_cast<std::size_t>(b)]);
            check(count <= static_cast<std::size_t>(kMaxLength[b]),
                  "box " + std::to_string(b) + " holds " + std::to_string(count) + " characters");
        }

        const std::array<std::string, 4> shown = ShownTexts(
            value_, SettingOn(settings_[HexPairs]), SettingOn(settings_[BinaryNibbles]), hexCase_);
        for (int b = 1; b <= 3; ++b) {
            const std::string& now = s.Boxes[static_cast<std::size_t>(b)];
            const std::string& was = before_.Boxes[static_cast<std::size_t>(b)];
            std::string wanted;
            if (expect.Display) {
                wanted = shown[static_cast<std::size_t>(b)];
            } else if (b == expect.Edited) {
                continue;
            } else if (b == expect.Cleared) {
                wanted = "";
            } else if (b == 2 && expect.Recased) {
                wanted = InCase(was, hexCase_);
            } else {
                wanted = was;
            }
            check(now == wanted, "box " + std::to_string(b) + " shows " + Quoted(now) +
                                     ", expected " + Quoted(wanted) +
                                     (expect.Display ? " for the value " + std::to_string(value_)
                                                     : " (unchanged)"));
        }
    }

    // ---- Moves between windows ----

    TForm* FormOf(TTop top) const {
        switch (top) {
        case kMain:
            return Form1;
        case kAbout:
            return Form2;
        case kOptions:
            return Form3;
        case kKeys:
            return Form4;
        }
        return Form1;
    }

    static std::string FormName(TTop top) { return "Form" + std::to_string(top + 1); }

    // A dialog opened by the step's input: wait until it shows, then give it
    // the keyboard, as a window manager would.
    void Opened(TTop top, TExpect& expect) {
        TForm* form = FormOf(top);
        top_ = top;
        if (!gui_.WaitUntil([form] { return form->Showing(); })) {
            Fail(FormName(top) + " did not open");
            return;
        }
        Tally(FormName(top) + " openings");
        gui_.Settle();
        gui_.FocusForm(form);
        if (top == kOptions) {
            // The opening sets each check box from its setting, running the
            // box's handler where that changes its state.
            for (int b = 1; b <= 5; ++b) {
                bool on = settings_[static_cast<std::size_t>(b - 1)] == '1';
                if (checked_[static_cast<std::size_t>(b)] != on) {
                    Toggled(b, expect);
                }
            }
        }
    }

    // Dialogs closed by the step's input; the About dialog's closing shows
    // the value again.
    // The window manager's two ways out of a dialog: its close box, and
    // Alt+F4 (which the library handles, as the test servers run no window
    // manager).
    void CloseBox(TForm* form, const std::string& dialog, TTop top, TExpect& expect) {
        Note("close box of " + dialog);
        gui_.SendCloseRequest(form);
        ClosedTo(top, expect);
    }

    void AltF4(const std::string& dialog, TTop top, TExpect& expect) {
        Note("Alt+F4 in " + dialog);
        gui_.Key("F4", "alt");
        ClosedTo(top, expect);
    }

    void ClosedTo(TTop top, TExpect& expect) {
        TTop was = top_;
        top_ = top;
        if (was == kOptions) {
            label6_ = kSavedAsText;
            copyCaption_ = kCreateCaption;
        }
        TForm* closed = FormOf(was);
        if (!gui_.WaitUntil([closed] { return !closed->Visible(); }) ||
            (top == kMain && !gui_.WaitUntil([] { return !Form2->Visible(); }))) {
            Fail("a dialog did not close");
            return;
        }
        if (top == kMain) {
            Tally("redisplays");
            expect = TExpect{};
            expect.Display = true;
        }
        gui_.Settle();
        gui_.FocusForm(FormOf(top));
    }

    void Toggled(int box, TExpect& expect) {
        bool on = !checked_[static_cast<std::size_t>(box)];
        checked_[static_cast<std::size_t>(box)] = on;
        settings_[static_cast<std::size_t>(box - 1)] = on ? '1' : '0';
        if (box == 2) {
            font_ = on ? "Courier New" : "MS Sans Serif";
        }
        if (box == 4) {
            hexCase_ = on ? ecUpperCase : ecLowerCase;
            expect.Recased = true;
        }
    }

    // ---- Input, by the user's means ----

    TPoint SizeOf(TControl* control) {
        return gui_.Gui([control] { return TPoint{control->Width(), control->Height()}; });
    }

    // A click somewhere inside the control, not only at its centre.
    void ClickInside(TControl* control, const std::string& name) {
        TPoint size = SizeOf(control);
        int dx = size.X > 4 ? random_.Between(2, size.X - 3) : size.X / 2;
        int dy = size.Y > 4 ? random_.Between(2, size.Y - 3) : size.Y / 2;
        Note("click " + name + " at " + std::to_string(dx) + "," + std::to_string(dy));
        gui_.ClickControl(control, dx, dy);
    }

    int BoxNumber(TControl* control) const {
        for (int b = 1; b <= 3; ++b) {
            if (control == Box(b)) {
                return b;
            }
        }
        return 0;
    }

    std::string FocusName() const {
        TControl* f = before_.Focus;
        if (!f) {
            return "nothing";
        }
        return gui_.Gui([f] {
            std::string caption = f->Caption();
            return caption.empty() ? std::string("a control") : Quoted(caption);
        });
    }

    void Convert(TExpect& expect) {
        Tally("conversions");
        value_ = ReadValue(active_, before_.Boxes[static_cast<std::size_t>(active_)]);
        expect.Display = true;
    }

    // A key for the control that had the focus when the step began.
    void KeyToFocus(const std::string& name, const std::string& modifiers) {
        gui_.Key(name, modifiers);
    }

    // A key in the main window goes to the control with the focus.
    void MainKey(const std::string& name, const std::string& modifiers, TExpect& expect) {
        const int box = BoxNumber(before_.Focus);
        Note("key " + (modifiers.empty() ? "" : modifiers + "+") + name + " in " +
             (box ? std::string("Edit") + std::to_string(box) : FocusName()));
        KeyToFocus(name, modifiers);
        const bool tab = name == "Tab";
        const bool enter = name == "Return" || name == "KP_Enter";
        if (box != 0) {
            if (!tab) {
                active_ = box;
                expect.Edited = box;
            }
            if (enter) {
                // The text as the user left it, read right before the key.
                Tally("conversions");
                value_ = ReadValue(box, before_.Boxes[static_cast<std::size_t>(box)]);
                expect.Edited = 0;
                expect.Display = true;
            }
        } else if ((enter || name == "space") && modifiers.empty()) {
            if (before_.Focus == Form1->Button1) {
                Convert(expect);
            } else if (before_.Focus == Form1->Button2) {
                Opened(kAbout, expect);
            }
        }
    }

    void MainStep(TExpect& expect) {
        const int box = BoxNumber(before_.Focus);
        const std::size_t r = random_.Below(100);
        if (r < 22) {
            std::string text = RandomTyping(random_, random_.Between(1, 6), box != 0);
            Note("type " + Quoted(text) + " in " +
                 (box ? "Edit" + std::to_string(box) : FocusName()));
            gui_.Type(text);
            if (box) {
                active_ = box;
                expect.Edited = box;
            }
        } else if (r < 36) {
            static const char* const keys[] = {"BackSpace", "Delete", "Left", "Right", "Home",
                                               "End",       "Up",     "Down", "Escape"};
            std::string key = random_.Pick(keys);
            bool selecting = key == "Left" || key == "Right" || key == "Home" || key == "End";
            MainKey(key, selecting && random_.Chance(25) ? "shift" : "", expect);
        } else if (r < 48) {
            static const char* const modifiers[] = {"shift", "ctrl", "alt"};
            bool keypad = random_.Chance(20);
            std::string held = box && random_.Chance(15) ? random_.Pick(modifiers) : "";
            MainKey(keypad ? "KP_Enter" : "Return", held, expect);
        } else if (r < 51) {
            MainKey("space", "", expect);
        } else if (r < 57) {
            MainKey("Tab", random_.Chance(40) ? "shift" : "", expect);
        } else if (r < 67) {
            int n = random_.Between(1, 3);
            ClickInside(Box(n), "Edit" + std::to_string(n));
            active_ = n;
            if (before_.Boxes[static_cast<std::size_t>(n)] == kPlaceholders[n]) {
                expect.Cleared = n;
            }
        } else if (r < 74) {
            ClickInside(Form1->Button1, "Convert");
            Convert(expect);
        } else if (r < 82) {
            static const char* const letters[] = {"a", "c", "x", "v", "z"};
            std::string letter = random_.Pick(letters);
            MainKey(letter, "ctrl", expect);
            if (letter == "v") {
                // The clipboard may be another program's: a round trip.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                gui_.Settle();
            }
        } else if (r < 88) {
            std::string text = RandomPaste(random_);
            Note("paste " + Quoted(text) + " in " +
                 (box ? "Edit" + std::to_string(box) : FocusName()));
            Tally("pastes");
            gui_.Paste(text);
            if (box) {
                active_ = box;
                expect.Edited = box;
            }
        } else if (r < 92) {
            ClickInside(Form1->Button2, "\"?\"");
            Opened(kAbout, expect);
        } else if (r < 95 && box) {
            // A placeholder typed back: a click must then empty its own box.
            std::string text = kPlaceholders[random_.Between(1, 3)];
            Note("select all and type " + Quoted(text) + " in Edit" + std::to_string(box));
            gui_.Key("a", "ctrl");
            gui_.Type(text);
            active_ = box;
            expect.Edited = box;
        } else {
            static const TPoint empty[] = {{2, 2}, {300, 28}, {130, 28}, {372, 54}, {260, 15}};
            TPoint at = random_.Pick(empty);
            Note("click the main window's background at " + std::to_string(at.X) + "," +
                 std::to_string(at.Y));
            gui_.ClickControl(Form1, at.X, at.Y);
        }
    }

    // While a dialog is open the main window takes no input: clicks on its
    // uncovered controls and keys given to its window change nothing.
    void PokeMainWindow() {
        if (random_.Chance(50)) {
            std::string text = RandomTyping(random_, random_.Between(1, 4), false);
            Note("type " + Quoted(text) + " into the main window under the dialog");
            gui_.FocusForm(Form1);
            gui_.Type(text);
            gui_.FocusForm(FormOf(top_));
            return;
        }
        std::vector<TControl*> uncovered = gui_.Gui([] {
            std::vector<TControl*> found;
            TControl* controls[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Button1,
                                    Form1->Button2};
            for (TControl* c : controls) {
                TPoint o = c->ClientOrigin();
                int x = o.X + c->Width() / 2;
                int y = o.Y + c->Height() / 2;
                bool covered = false;
                for (TForm* d : {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3),
                                 static_cast<TForm*>(Form4)}) {
                    TPoint at = d->ScreenPosition();
                    covered =
                        covered || (d->Visible() && x >= at.X && x < at.X + d->ClientWidth() &&
                                    y >= at.Y && y < at.Y + d->ClientHeight());
                }
                if (!covered) {
                    found.push_back(c);
                }
            }
            return found;
        });
        if (uncovered.empty()) {
            return;
        }
        TControl* target = uncovered[random_.Below(uncovered.size())];
        Note("click " + gui_.Gui([target] { return Quoted(target->Caption()); }) +
             " in the main window under the dialog");
        gui_.ClickControl(target);
    }

    void AboutButton(TButton* button, TExpect& expect) {
        if (button == Form2->Button2) {
            Opened(kOptions, expect);
        } else if (button == Form2->Button3) {
            Opened(kKeys, expect);
        } else if (button == Form2->Button1) {
            ClosedTo(kMain, expect);
        }
    }

    void AboutStep(TExpect& expect) {
        const std::size_t r = random_.Below(100);
        if (r < 22) {
            ClickInside(Form2->Button2, "Options");
            AboutButton(Form2->Button2, expect);
        } else if (r < 33) {
            ClickInside(Form2->Button3, "Keys");
            AboutButton(Form2->Button3, expect);
        } else if (r < 43) {
            ClickInside(Form2->Button1, "About Done!");
            AboutButton(Form2->Button1, expect);
        } else if (r < 50) {
            CloseBox(Form2, "the About dialog", kMain, expect);
        } else if (r < 57) {
            AltF4("the About dialog", kMain, expect);
        } else if (r < 80) {
            static const char* const keys[] = {"Escape", "Tab", "Tab", "Return", "space"};
            std::string key = random_.Pick(keys);
            bool back = key == "Tab" && random_.Chance(40);
            Note("key " + std::string(back ? "shift+" : "") + key + " on " + FocusName());
            KeyToFocus(key, back ? "shift" : "");
            if (key == "Return" || key == "space") {
                AboutButton(dynamic_cast<TButton*>(before_.Focus), expect);
            }
        } else if (r < 92) {
            std::vector<TControl*> quiet = gui_.Gui([] {
                std::vector<TControl*> found{Form2->Panel1, Form2->Image1};
                for (TControl* c : Form2->Panel1->Controls()) {
                    if (c->Width() > 0 && c->Height() > 0) {
                        found.push_back(c);
                    }
                }
                return found;
            });
            ClickInside(quiet[random_.Below(quiet.size())], "the About dialog's panel");
        } else {
            PokeMainWindow();
        }
    }

    // Checks the file system after a copy attempt, which ran in the click.
    void CopyAttempt(bool source, bool existed, const std::vector<char>& before) {
        Tally(source ? "copies written" : "copies refused");
        if (source) {
            copyFailed_ = 0;
            label6_ = kSavedAsText;
            copyCaption_ = "Numora2.exe was created!";
            std::vector<char> expected = image_;
            std::copy(settings_.begin(), settings_.end(), expected.begin() + kBlockAt + 11);
            if (ReadWholeFile(kCopy) != expected) {
                Fail("Numora2.exe is not the program file with the settings " + Quoted(settings_));
            }
        } else {
            copyFailed_ = 1;
            label6_ = "Cannot create file if Numora2.exe is running!";
            copyCaption_ = "Sorry! did NOT create file.";
            if (std::filesystem::exists(kCopy) != existed || ReadWholeFile(kCopy) != before) {
                Fail("a failed copy attempt changed Numora2.exe");
            }
        }
    }

    void OptionsButton(TControl* focus, TExpect& expect) {
        if (focus == Form3->Button2) {
            ClosedTo(kMain, expect);
        }
    }

    void ClickCopy(const std::function<void()>& press) {
        const bool source = std::filesystem::exists(kSource);
        const bool existed = std::filesystem::exists(kCopy);
        const std::vector<char> before = existed ? ReadWholeFile(kCopy) : std::vector<char>{};
        press();
        CopyAttempt(source, existed, before);
    }

    void OptionsStep(TExpect& expect) {
        const std::size_t r = random_.Below(100);
        if (r < 38) {
            int b = random_.Between(1, 5);
            ClickInside(CheckBox(b), "CheckBox" + std::to_string(b));
            Toggled(b, expect);
        } else if (r < 44) {
            ClickInside(Form3->Button2, "Options Done!");
            ClosedTo(kMain, expect);
        } else if (r < 56) {
            ClickCopy([this] {
                ClickInside(Form3->Button1, std::filesystem::exists(kSource)
                                                ? "create copy"
                                                : "create copy (no Numora.exe)");
            });
        } else if (r < 60) {
            CloseBox(Form3, "the Options dialog", kAbout, expect);
        } else if (r < 64) {
            AltF4("the Options dialog", kAbout, expect);
        } else if (r < 86) {
            static const char* const keys[] = {"Escape", "Tab", "Tab", "Return", "space", "space"};
            std::string key = random_.Pick(keys);
            bool back = key == "Tab" && random_.Chance(40);
            Note("key " + std::string(back ? "shift+" : "") + key + " on " + FocusName());
            auto press = [&] { KeyToFocus(key, back ? "shift" : ""); };
            if ((key == "space" || key == "Return") && before_.Focus == Form3->Button1) {
                ClickCopy(press);
            } else {
                press();
            }
            if (key == "space") {
                for (int b = 1; b <= 5; ++b) {
                    if (before_.Focus == CheckBox(b)) {
                        Toggled(b, expect);
                    }
                }
            }
            if (key == "space" || key == "Return") {
                OptionsButton(before_.Focus, expect);
            }
        } else if (r < 93) {
            TControl* quiet[] = {Form3->Label2, Form3->Label3,    Form3->Label4,   Form3->Label5,
                                 Form3->Label6, Form3->GroupBox1, Form3->GroupBox2};
            TControl* target = quiet[random_.Below(std::size(quiet))];
            if (target == Form3->GroupBox1 || target == Form3->GroupBox2) {
                // Its frame, away from the controls in it.
                Note("click a group box's frame");
                TPoint size = SizeOf(target);
                gui_.ClickControl(target, 3, size.Y - 4);
            } else {
                ClickInside(target, "a label of the Options dialog");
            }
        } else if (r < 96) {
            // The program file comes and goes, so copy attempts also fail.
            bool present = std::filesystem::exists(kSource);
            Note(present ? "Numora.exe taken away" : "Numora.exe put back");
            std::filesystem::rename(present ? kSource : kAway, present ? kAway : kSource);
        } else {
            PokeMainWindow();
        }
    }

    void KeysStep(TExpect& expect) {
        const std::size_t r = random_.Below(100);
        if (r < 25) {
            int page = random_.Between(0, 4);
            TRect tab = gui_.Gui([page] { return Form4->PageControl1->TabRect(page); });
            Note("click tab " + std::to_string(page));
            gui_.Click(random_.Between(tab.Left + 2, tab.Right - 3),
                       random_.Between(tab.Top + 2, tab.Bottom - 3));
            page_ = page;
        } else if (r < 58) {
            struct TPageKey {
                const char* Name;
                const char* Modifiers;
                int Step;
                bool Round;
            };
            static const TPageKey keys[] = {
                {"Right", "", 1, false}, {"Down", "", 1, false},   {"Left", "", -1, false},
                {"Up", "", -1, false},   {"Tab", "ctrl", 1, true}, {"Tab", "ctrl+shift", -1, true},
                {"Tab", "", 0, false},   {"Escape", "", 0, false}, {"Return", "", 0, false},
            };
            const TPageKey& key = random_.Pick(keys);
            Note(std::string("key ") + key.Modifiers + (*key.Modifiers ? "+" : "") + key.Name +
                 " in the Keys dialog");
            gui_.Key(key.Name, key.Modifiers);
            int next = page_ + key.Step;
            if (key.Round) {
                page_ = (next + 5) % 5;
            } else if (next >= 0 && next < 5) {
                page_ = next;
            }
        } else if (r < 72) {
            TRect area = gui_.Gui([] { return Form4->PageControl1->PageArea(); });
            int x = random_.Between(area.Left + 2, area.Right - 3);
            int y = random_.Between(area.Top + 2, area.Bottom - 3);
            Note("click page " + std::to_string(page_) + " at " + std::to_string(x) + "," +
                 std::to_string(y));
            gui_.ClickControl(Form4->PageControl1, x, y);
        } else if (r < 82) {
            CloseBox(Form4, "the Keys dialog", kMain, expect);
        } else if (r < 92) {
            AltF4("the Keys dialog", kMain, expect);
        } else {
            std::string text = RandomTyping(random_, random_.Between(1, 4), false);
            Note("type " + Quoted(text) + " in the Keys dialog");
            gui_.Type(text);
        }
    }

    TGuiHarness& gui_;
    TRandom random_;
    const std::uint64_t seed_;
    const int steps_;
    int step_ = 0;
    TSnapshot before_;
    std::string failure_;
    std::mutex historyMutex_;
    std::deque<std::string> history_;
    std::map<std::string, int> tally_;

    // The model: what the user's actions so far make the program's state.
    std::uint32_t value_ = 0;
    int active_ = 1;
    std::string settings_;
    TEditCharCase hexCase_ = ecNormal;
    std::string font_;
    std::array<bool, 6> checked_{};
    TTop top_ = kMain;
    int page_ = 0;
    int copyFailed_ = 0;
    std::string label6_ = kSavedAsText;
    std::string copyCaption_ = kCreateCaption;
    const std::vector<char> image_;

    TWatchdog watchdog_;
};

extern "C" void ReportCrash(int signal) {
    // Only async-signal-safe calls here: the report was written beforehand.
    char line[48] = "\nSOAK CRASH: signal ";
    std::size_t length = std::strlen(line);
    char digits[12];
    int count = 0;
    for (int n = signal; n > 0 && count < 11; n /= 10) {
        digits[count++] = static_cast<char>('0' + n % 10);
    }
    while (count > 0 && length + 2 < sizeof line) {
        line[length++] = digits[--count];
    }
    line[length++] = '\n';
    ssize_t written = write(STDERR_FILENO, line, length);
    written = write(STDERR_FILENO, crashReport, crashReportLength.load());
    (void)written;
    // The private X server ends with this process (it asked for that).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class TCrashReport {
  public:
    TCrashReport() {
#ifndef NUMORA_SANITIZED // the sanitizers report crashes themselves
        for (int s : kSignals) {
            std::signal(s, ReportCrash);
        }
#endif
    }
    ~TCrashReport() {
#ifndef NUMORA_SANITIZED
        for (int s : kSignals) {
            std::signal(s, SIG_DFL);
        }
#endif
        crashReportLength = 0;
    }
    TCrashReport(const TCrashReport&) = delete;
    TCrashReport& operator=(const TCrashReport&) = delete;

  private:
#ifdef SIGBUS
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#else
    static constexpr int kSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGABRT};
#endif
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The settings the program file ships with, which decide where the walk
// starts: a dot is a setting character nobody wrote; none given, they are
// picked from the seed.
struct TSoakStart {
    const char* Name;
    const char* Shipped;
};

void PrintTo(const TSoakStart& start, std::ostream* out) {
    *out << start.Name;
}

class Soak : public testing::TestWithParam<TSoakStart> {};

} // namespace

TEST_P(Soak, RandomInputNeverBreaksTheProgramOrItsConversions) {
    const std::uint64_t seed = FromEnvironment("NUMORA_SOAK_SEED", kDefaultSeed);
    const int steps = static_cast<int>(FromEnvironment("NUMORA_SOAK_STEPS", kDefaultSteps));
    std::string shipped = GetParam().Shipped;
    if (shipped.empty()) {
        TRandom pickSettings(seed ^ 0x5eed);
        const char choices[] = {'0', '0', '1', '1', '.'};
        for (int i = 0; i < 5; ++i) {
            shipped += pickSettings.Pick(choices);
        }
    }
    std::printf("soak seed %llu, %d steps, shipped settings \"%s\"\n",
                static_cast<unsigned long long>(seed), steps, shipped.c_str());
    std::fflush(stdout);
    char settings[6] = {};
    std::copy(shipped.begin(), shipped.end(), settings);
    SetShippedSettings(settings);

    auto started = std::chrono::steady_clock::now();
    TScratchDirectory scratch("numora-soak");
    {
        const std::vector<char> image = FixtureImage();
        std::ofstream out("Numora.exe", std::ios::binary);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
    int done = 0;
    {
        TGuiHarness gui;
        TSoak soak(gui, seed, steps, shipped);
        TCrashReport crashReporting;
        done = soak.Run();
    }
    auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - started)
                       .count() /
                   1000.0;
    std::printf("soak seed %llu: %d of %d steps in %.1f s\n", static_cast<unsigned long long>(seed),
                done, steps, seconds);
}

INSTANTIATE_TEST_SUITE_P(Starts, Soak,
                         testing::Values(TSoakStart{"ShippedDefaults", "00000"},
                                         TSoakStart{"EverySettingOn", "11111"},
                                         TSoakStart{"NoSettingWritten", "....."},
                                         TSoakStart{"SettingsFromTheSeed", ""}),
                         [](const testing::TestParamInfo<TSoakStart>& start) {
                             return std::string(start.param.Name);
                         });
