#include "tests/ui/GuiHarness.h"

#include "app/EntryPoint.h"
#include "settings/ConfigBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr auto kPoll = std::chrono::milliseconds(15);
// However busy the machine, the program takes in input within this.
constexpr int kSettleTimeoutMs = 10000;

} // namespace

void SetShippedSettings(const char (&settings)[6]) {
    for (int i = 0; i < 5; ++i) {
        ConfigBlock[kFirstSettingOffset + i] = settings[i];
    }
}

#ifndef NUMORA_SCREENSHOT_FOLDER
#define NUMORA_SCREENSHOT_FOLDER "screenshots"
#endif

std::string ScreenshotPath(const std::string& name) {
    const char* dir = std::getenv("NUMORA_SCREENSHOT_DIR");
    std::string folder = dir ? dir : NUMORA_SCREENSHOT_FOLDER;
    // Under a window manager the windows have frames: their pictures go to a
    // folder of that manager's own rather than over the frameless ones.
    const char* manager = std::getenv("NUMORA_WINDOW_MANAGER");
    if (manager != nullptr && *manager != '\0') {
        folder += "/";
        folder += manager;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "/" + name + ".png";
}

TGuiHarness::TGuiHarness(void (*createForms)()) {
    driver_ = MakeTestDriver(ended_);
    if (!driver_) {
        ADD_FAILURE() << "no window system to test on";
        return;
    }
    void (*forms)() = createForms ? createForms : CreateNumoraForms;
    gui_ = std::thread([this, forms] {
        exitCode_ = RunNumora(forms);
        ended_ = true;
    });
    if (!createForms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool shown = false;
        while (!ended_ && !shown && std::chrono::steady_clock::now() < deadline) {
            // Form1 exists and shows once the loop runs.
            std::this_thread::sleep_for(kPoll);
            driver_->RunOnGuiThread([&] {
                shown =
                    Application && Application->MainForm() && Application->MainForm()->Showing();
            });
        }
        EXPECT_TRUE(shown) << "the main window did not show within 10 s";
        Settle();
    }
}

TGuiHarness::~TGuiHarness() {
    if (gui_.joinable()) {
        if (!ended_) {
            driver_->RunOnGuiThread([this] {
                // Dismiss whatever is open so the loops unwind, then end.
                Application->Terminate();
                driver_->DismissErrorBox();
                if (Application->MainForm()) {
                    Application->MainForm()->Close();
                }
            });
        }
        gui_.join();
    }
}

void TGuiHarness::RunOrFail(const std::function<void()>& work) {
    if (!driver_ || !driver_->RunOnGuiThread(work)) {
        ADD_FAILURE() << "the program has ended: work for its GUI thread did not run";
    }
}

bool TGuiHarness::WaitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        driver_->Flush();
        bool holds = false;
        if (!driver_->RunOnGuiThread([&] { holds = condition(); })) {
            return false; // the program has ended
        }
        if (holds) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void TGuiHarness::Settle() {
    if (ended_) {
        return;
    }
    // A marker behind everything sent so far: once the program has taken it
    // in, every earlier event has been dispatched, however busy the machine.
    if (!driver_->MarkAndWait(kSettleTimeoutMs)) {
        ADD_FAILURE() << "the program did not take in its input within " << kSettleTimeoutMs / 1000
                      << " s";
        return;
    }
    // Then let what the events started (repaints, focus changes) finish:
    // two turns of the program's own loop. The work itself dispatches
    // nothing: an event dispatched inside it could open a modal loop (a
    // menu whose click a window manager let through late, or whose
    // clipboard answer came late), and that loop would wait for input from
    // this thread, which waits for the work.
    for (int i = 0; i < 2 && !ended_; ++i) {
        driver_->RunOnGuiThread([] {});
    }
}

void TGuiHarness::MoveTo(int x, int y) {
    driver_->MovePointer(x, y);
}

void TGuiHarness::Click(int x, int y, int button) {
    MoveTo(x, y);
    driver_->Button(button, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    driver_->Button(button, false);
    Settle();
}

TPoint TGuiHarness::CentreOf(TControl* control) {
    return Gui([control] {
        TPoint origin = control->ClientOrigin();
        return TPoint{origin.X + control->Width() / 2, origin.Y + control->Height() / 2};
    });
}

void TGuiHarness::ClickControl(TControl* control, int dx, int dy) {
    TPoint at = CentreOf(control);
    if (dx >= 0) {
        at = Gui([control, dx, dy] {
            TPoint origin = control->ClientOrigin();
            return TPoint{origin.X + dx, origin.Y + dy};
        });
    }
    Click(at.X, at.Y);
}

void TGuiHarness::Key(const std::string& keysymName, const std::string& modifiers) {
    EXPECT_TRUE(driver_->Key(keysymName, modifiers)) << "no key " << keysymName;
    Settle();
}

void TGuiHarness::Type(const std::string& text) {
    EXPECT_TRUE(driver_->Type(text)) << "no keys for " << text;
    Settle();
}

void TGuiHarness::Paste(const std::string& text) {
    ASSERT_TRUE(driver_->PutOnClipboard(text));
    Key("v", "ctrl");
    // The paste is a round trip through the window system: give it time.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Settle();
}

int TGuiHarness::MenuSteps(int enabledIndex, int greyedAbove) const {
    return enabledIndex + 1 + (driver_->MenuKeysStopOnGreyedItems() ? greyedAbove : 0);
}

void TGuiHarness::FocusForm(TForm* form) {
    EXPECT_TRUE(driver_->FocusForm(form)) << "the form is not on the screen";
    Settle();
}

void TGuiHarness::Screenshot(const std::string& path) {
    Settle();
    EXPECT_TRUE(driver_->Screenshot(path)) << path;
}

bool TGuiHarness::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    if (ended_ && gui_.joinable()) {
        gui_.join();
    }
    return ended_;
}

void TGuiHarness::SendCloseRequest(TForm* form) {
    // No settling here: the program may be gone once it has read this.
    driver_->SendCloseRequest(form);
}

void TGuiHarness::MoveWindow(TForm* form, int x, int y) {
    EXPECT_TRUE(driver_->MoveWindow(form, x, y)) << "the form is not on the screen";
    Settle();
}

std::optional<TErrorBoxView> TGuiHarness::WaitForErrorBox(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (auto view = driver_->ErrorBox()) {
            return view;
        }
        std::this_thread::sleep_for(kPoll);
    } while (!ended_ && std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool TGuiHarness::WaitUntilNoErrorBox(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (!driver_->ErrorBox()) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void TGuiHarness::FocusErrorBox() {
    EXPECT_TRUE(driver_->FocusErrorBox()) << "no error box on the screen";
    Settle();
}

std::string TGuiHarness::TaskbarName(TForm* mainForm) {
    return driver_->TaskbarName(mainForm);
}

TRect TGuiHarness::FrameExtents(TForm* form) {
    return driver_->FrameExtents(form);
}

TPoint TGuiHarness::ClientAt(TForm* form, int x, int y) {
    return driver_->PlacedClientOrigin(form, x, y);
}

TPoint TGuiHarness::CentredClient(TForm* form, int width, int height) {
    TRect frame = FrameExtents(form);
    const int outerWidth = frame.Left + width + frame.Right;
    const int outerHeight = frame.Top + height + frame.Bottom;
    return {(1024 - outerWidth) / 2 + frame.Left, (768 - outerHeight) / 2 + frame.Top};
}
