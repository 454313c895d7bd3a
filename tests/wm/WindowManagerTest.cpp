// The program under a real window manager (openbox, started by the test
// process on its private display): what each window's frame offers, where
// the windows land, modality, closing by the window manager, activation on
// switching back, the names and icons a taskbar shows, minimising with a
// dialog open. These read the window manager's own X properties.
#include "tests/ui/GuiHarness.h"

#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"

#include "tests/wm/Desktop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Polls what the window manager publishes until it holds.
template <class F> bool Eventually(F holds) {
    for (int i = 0; i < 200; ++i) {
        if (holds()) {
            return true;
        }
        usleep(10000);
    }
    return holds();
}

const std::string kMainCaption = " Numora 1.0      www.numora.example";
const std::string kAboutCaption = " Numora 1.0  -  About";
const std::string kOptionsCaption = " Numora 1.0  -  Options";
const std::string kKeysCaption = " Numora 1.0  -  Keys";

// About opened by the main window's "?", as the window manager sees it;
// 0 when it did not show.
TXWindow OpenAbout(TGuiHarness& gui, const TDesktop& desktop) {
    gui.ClickControl(Form1->Button2);
    TXWindow about = 0;
    Eventually([&] { return (about = desktop.Client(kAboutCaption)) != 0; });
    return about;
}

void ExpectCentred(const TDesktop& desktop, TXWindow window, int width, int height) {
    auto frame = desktop.Frame(window); // left, right, top, bottom
    ASSERT_EQ(frame.size(), 4u);
    TPoint client = desktop.ClientOrigin(window);
    const int outerWidth = static_cast<int>(frame[0] + frame[1]) + width;
    const int outerHeight = static_cast<int>(frame[2] + frame[3]) + height;
    EXPECT_EQ(client.X - static_cast<int>(frame[0]), (1024 - outerWidth) / 2);
    EXPECT_EQ(client.Y - static_cast<int>(frame[2]), (768 - outerHeight) / 2);
}

// What the program asks of the window manager (_MOTIF_WM_HINTS): the
// functions it offers and the decorations it draws, bits as defined there.
enum : unsigned long { kMove = 4, kMinimize = 8, kClose = 32 };
enum : unsigned long { kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeButton = 32 };

void ExpectFrameHints(const TDesktop& desktop, TXWindow window, unsigned long functions,
                      unsigned long decorations) {
    auto hints = desktop.Cardinals(window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_EQ(hints[0], 3u) << "functions and decorations given";
    EXPECT_EQ(hints[1], functions);
    EXPECT_EQ(hints[2], decorations);
}

std::string ProgramName() {
    char path[4096] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name(path, length > 0 ? static_cast<std::size_t>(length) : 0);
    return name.substr(name.rfind('/') + 1);
}

} // namespace

TEST(WindowManager, FramesOfferWhatTheBorderStylesAllowAndFormsLandWhereLaidOut) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    TXWindow main = 0;
    ASSERT_TRUE(Eventually([&] { return (main = desktop.Client(kMainCaption)) != 0; }));
    // Minimise and close, no maximise, no resize.
    auto actions = desktop.AllowedActions(main);
    EXPECT_TRUE(actions.count("_NET_WM_ACTION_MINIMIZE"));
    EXPECT_TRUE(actions.count("_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(actions.count("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(actions.count("_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(actions.count("_NET_WM_ACTION_RESIZE"));
    ExpectFrameHints(desktop, main, kMove | kClose | kMinimize,
                     kBorder | kTitle | kMenu | kMinimizeButton);
    // The client area at its designed place, the frame round it.
    TPoint at = desktop.ClientOrigin(main);
    EXPECT_EQ(at.X, 369);
    EXPECT_EQ(at.Y, 238);
    EXPECT_EQ(gui.Gui([] { return Form1->ScreenPosition().X; }), 369);

    const TXWindow about = OpenAbout(gui, desktop);
    ASSERT_NE(about, 0u);
    ASSERT_TRUE(Eventually([&] { return desktop.Frame(about).size() == 4; }));
    ExpectCentred(desktop, about, 321, 199);
    gui.ClickControl(Form2->Button2); // Options
    TXWindow options = 0;
    ASSERT_TRUE(Eventually([&] { return (options = desktop.Client(kOptionsCaption)) != 0; }));
    ASSERT_TRUE(Eventually([&] { return desktop.Frame(options).size() == 4; }));
    ExpectCentred(desktop, options, 326, 319);
    gui.Screenshot(ScreenshotPath("openbox-options"));
    // Dialogs: close only. Openbox never lets a window's hints take away
    // minimising ("dont let mwm hints kill any buttons" in its source), so
    // for that the test reads what the program asks of the window manager.
    for (TXWindow dialog : {about, options}) {
        auto dialogActions = desktop.AllowedActions(dialog);
        EXPECT_TRUE(dialogActions.count("_NET_WM_ACTION_CLOSE"));
        EXPECT_TRUE(dialogActions.count("_NET_WM_ACTION_MOVE"));
        EXPECT_FALSE(dialogActions.count("_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(dialogActions.count("_NET_WM_ACTION_MAXIMIZE_VERT"));
        EXPECT_FALSE(dialogActions.count("_NET_WM_ACTION_RESIZE"));
        ExpectFrameHints(desktop, dialog, kMove | kClose, kBorder | kTitle | kMenu);
        EXPECT_EQ(desktop.AtomNames(dialog, "_NET_WM_WINDOW_TYPE"),
                  std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    }
    gui.ClickControl(Form3->Button2); // Done! closes both
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));

    gui.ClickControl(Form1->Button2);
    gui.ClickControl(Form2->Button3); // Keys
    TXWindow keys = 0;
    ASSERT_TRUE(Eventually([&] { return (keys = desktop.Client(kKeysCaption)) != 0; }));
    TPoint keysAt = desktop.ClientOrigin(keys);
    EXPECT_EQ(keysAt.X, 294);
    EXPECT_EQ(keysAt.Y, 114);
    EXPECT_FALSE(desktop.AllowedActions(keys).count("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    ExpectFrameHints(desktop, keys, kMove | kClose, kBorder | kTitle | kMenu);
    gui.Screenshot(ScreenshotPath("openbox-keys"));
}

TEST(WindowManager, AModalDialogStaysOnTopAndTheMainWindowTakesNoClicks) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    const TXWindow about = OpenAbout(gui, desktop);
    ASSERT_NE(about, 0u);
    TXWindow main = desktop.Client(kMainCaption);
    gui.ClickControl(Form1->Button1); // Convert, under the dialog's rule
    gui.ClickControl(Form1->Edit2);
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "Decimal");
    EXPECT_EQ(gui.Gui([] { return Form1->Edit2->Text(); }), "Hex");
    EXPECT_TRUE(gui.Gui([] { return Form2->Showing(); }));
    EXPECT_GT(desktop.StackIndex(about), desktop.StackIndex(main)) << "About above the main window";
    gui.Screenshot(ScreenshotPath("openbox-about"));
}

TEST(WindowManager, ItsCloseAndAltF4CloseADialogAndTheMainWindow) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    // What the frame's close button does: the window manager asks the window.
    const TXWindow about = OpenAbout(gui, desktop);
    ASSERT_NE(about, 0u);
    desktop.Ask(about, "_NET_CLOSE_WINDOW", 0, 2);
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "0")
        << "About's closing rewrote the boxes";

    // Alt+F4 is the window manager's keystroke here.
    gui.ClickControl(Form1->Button2);
    ASSERT_TRUE(gui.WaitUntil([] { return Form2->Showing(); }));
    gui.Key("F4", "alt");
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    EXPECT_TRUE(gui.Gui([] { return Form1->Visible(); }));

    TXWindow main = desktop.Client(kMainCaption);
    desktop.Ask(main, "_NET_CLOSE_WINDOW", 0, 2);
    ASSERT_TRUE(gui.WaitForExit());
    EXPECT_EQ(gui.ExitCode(), 0);
}

TEST(WindowManager, SwitchingBackFromAnotherProgramActivatesTheForm) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    static int activations = 0;
    gui.Gui([] {
        TNotifyEvent formActivate = Form1->OnActivate;
        Form1->OnActivate = [formActivate](TObject* sender) {
            ++activations;
            formActivate(sender);
        };
    });
    gui.ClickControl(Form1->Edit2); // the control the form gives back
    TXWindow main = desktop.Client(kMainCaption);

    // Another program's window takes the focus.
    TXWindow other = desktop.MapOtherWindow("another program");
    ASSERT_TRUE(Eventually([&] { return desktop.Client("another program") != 0; }));
    desktop.Ask(other, "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(gui.WaitUntil([] { return !Form1->Active(); }));
    EXPECT_EQ(gui.Gui([] { return activations; }), 0);

    // And gives it back.
    desktop.Ask(main, "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(gui.WaitUntil([] { return Form1->Active(); }));
    EXPECT_EQ(gui.Gui([] { return activations; }), 1) << "OnActivate on switching back";
    EXPECT_TRUE(gui.Gui([] { return Form1->Edit2->Focused(); }));
    desktop.DestroyWindow(other);
}

TEST(WindowManager, TaskbarsSeeTheProgramsNamesAndIcons) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    TXWindow main = desktop.Client(kMainCaption);
    ASSERT_NE(main, 0u);
    EXPECT_EQ(desktop.Text(main, "WM_CLASS"), ProgramName() + '\0' + "Numora" + '\0');
    EXPECT_EQ(desktop.Text(main, "_NET_WM_ICON_NAME"), "Numora 1.0");
    EXPECT_EQ(desktop.Text(main, "WM_ICON_NAME"), "Numora 1.0");
    // Every size drawn: width, height, then the pixels, one after another.
    auto icon = desktop.Cardinals(main, "_NET_WM_ICON");
    std::set<unsigned long> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size(); at += 2 + icon[at] * icon[at + 1]) {
        EXPECT_EQ(icon[at], icon[at + 1]);
        sizes.insert(icon[at]);
    }
    EXPECT_EQ(sizes, (std::set<unsigned long>{16, 32, 48}));
    const TXWindow about = OpenAbout(gui, desktop);
    ASSERT_NE(about, 0u);
    EXPECT_EQ(desktop.Text(about, "WM_CLASS"), ProgramName() + '\0' + "Numora" + '\0');
}

TEST(WindowManager, MinimisingTheMainWindowTakesItsDialogAlong) {
    TDesktop desktop;
    ASSERT_TRUE(desktop.Open());
    TGuiHarness gui;
    TXWindow main = desktop.Client(kMainCaption);
    const TXWindow about = OpenAbout(gui, desktop);
    ASSERT_NE(about, 0u);
    desktop.Iconify(main);
    ASSERT_TRUE(Eventually([&] { return desktop.Hidden(main); }));
    EXPECT_TRUE(Eventually([&] { return desktop.Hidden(about); })) << "the dialog went along";
    EXPECT_TRUE(gui.WaitUntil([] { return !Form1->Showing() && !Form2->Showing(); }))
        << "iconified windows are not on the screen";
    // Restored from the taskbar: both come back, the dialog still on top.
    desktop.Ask(main, "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(Eventually([&] { return !desktop.Hidden(main) && !desktop.Hidden(about); }));
    EXPECT_GT(desktop.StackIndex(about), desktop.StackIndex(main));
    // Back on the screen once the program has its windows mapped again.
    ASSERT_TRUE(gui.WaitUntil([] { return Form1->Showing() && Form2->Showing(); }));
    gui.ClickControl(Form2->Button1); // Done!
    ASSERT_TRUE(gui.WaitUntil([] { return !Form2->Visible(); }));
    EXPECT_EQ(gui.Gui([] { return Form1->Edit1->Text(); }), "0");
}
