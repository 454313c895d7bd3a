// The personalised copy as a user makes it: settings chosen in the Options
// dialog of the built program, Numora2.exe written beside it, and that copy
// started as a program of its own.
#include "tests/e2e/E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

// Middles of the controls, in client pixels of their windows.
constexpr TClientPoint kHelpButton{360, 15};
constexpr TClientPoint kAboutOptionsButton{42, 185};
constexpr TClientPoint kStartWithHexBox{33, 41};
constexpr TClientPoint kHexPairsBox{33, 81};
constexpr TClientPoint kBinaryNibblesBox{33, 121};
constexpr TClientPoint kOptionsDoneButton{265, 118};
constexpr TClientPoint kCreateButton{105, 290};

// The shipped settings are 0110.: ticking the start-up and nibbles boxes and
// unticking pairs gives these.
constexpr TClientPoint kChangedBoxes[] = {kStartWithHexBox, kHexPairsBox, kBinaryNibblesBox};
constexpr char kChosenSettings[] = "11001";

const std::vector<std::string> kBothPrograms = {"Numora.exe", "Numora2.exe"};

// "?", then "Options" in the About dialog; gives the Options dialog's window.
std::string OpenOptions(TE2eProgram& program) {
    program.Click(kHelpButton);
    std::string about = program.FindWindow("About");
    if (about.empty()) {
        return {};
    }
    program.Click(about, kAboutOptionsButton);
    return program.FindWindow("Options");
}

// "Done!" in the Options dialog closes the About dialog as well. Clicks are
// handled in order, so once both are gone every earlier click has been too.
bool CloseDialogs(TE2eProgram& program, const std::string& options) {
    program.Click(options, kOptionsDoneButton);
    return program.WaitForWindowGone("Options") && program.WaitForWindowGone("About");
}

void CloseProgram(TE2eProgram& program) {
    program.SendCloseRequest();
    std::optional<int> status = program.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Runs Numora.exe in directory, changes the settings and creates the copy.
void CreateCopy(const TE2eDirectory& directory) {
    TE2eProgram numora(directory, "Numora.exe");
    ASSERT_TRUE(numora.Start());
    std::string options = OpenOptions(numora);
    ASSERT_FALSE(options.empty()) << "no Options dialog";
    for (TClientPoint box : kChangedBoxes) {
        numora.Click(options, box);
    }
    numora.Click(options, kCreateButton);
    ASSERT_TRUE(CloseDialogs(numora, options));
    CloseProgram(numora);
}

// Offset of the first byte where the two differ, npos when they are equal.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return std::min(a.size(), b.size());
    }
    auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin());
    return at == a.end() ? std::string::npos : static_cast<std::size_t>(at - a.begin());
}

} // namespace

TEST(E2ePersonalisedCopy, CopyCarriesTheChosenSettingsAndStartsWithThem) {
    TE2eDirectory directory;
    ASSERT_NO_FATAL_FAILURE(CreateCopy(directory));

    EXPECT_EQ(directory.Entries(), kBothPrograms);
#ifndef NUMORA_E2E_WINE
    // A Linux program file needs its run bits; Windows files have none.
    constexpr auto kRunBits = std::filesystem::perms::owner_exec |
                              std::filesystem::perms::group_exec |
                              std::filesystem::perms::others_exec;
    EXPECT_EQ(directory.Permissions("Numora2.exe") & kRunBits, kRunBits);
#endif
    const std::string original = directory.ReadFile("Numora.exe");
    std::string copy = directory.ReadFile("Numora2.exe");
    const std::size_t settings = SettingsOffset(original);
    ASSERT_NE(settings, std::string::npos);
    ASSERT_EQ(copy.size(), original.size());
    EXPECT_EQ(copy.substr(settings, 5), kChosenSettings);
    copy.replace(settings, 5, original, settings, 5);
    EXPECT_EQ(FirstDifference(copy, original), std::string::npos) << "differs outside the settings";

    // Focus in the Hex box from the start, hex in one run, binary in nibbles.
    TE2eProgram numora2(directory, "Numora2.exe");
    ASSERT_TRUE(numora2.Start());
    numora2.FocusWindow();
    numora2.Type("ff");
    numora2.Key("Return");
    const TBoxes shown{"255", "000000ff", "0000 0000 0000 0000 0000 0000 1111 1111"};
    EXPECT_EQ(numora2.ReadBoxes(shown), shown);
}

TEST(E2ePersonalisedCopy, NoCopyIsWrittenWhileNumora2Runs) {
    TE2eDirectory directory;
    ASSERT_NO_FATAL_FAILURE(CreateCopy(directory));
    const std::string written = directory.ReadFile("Numora2.exe");
    TE2eProgram numora2(directory, "Numora2.exe");
    ASSERT_TRUE(numora2.Start());

    TE2eProgram numora(directory, "Numora.exe");
    ASSERT_TRUE(numora.Start());
    std::string options = OpenOptions(numora);
    ASSERT_FALSE(options.empty()) << "no Options dialog";
    const std::string before = numora.Pixels(options);
    numora.Click(options, kCreateButton);
    // Only the screen tells the failure texts; the picture is for people.
    if (numora.WaitForRepaint(options, before)) {
        numora.SaveScreenshot(options, "options-copy-failed");
    }
    ASSERT_TRUE(CloseDialogs(numora, options));

    EXPECT_EQ(FirstDifference(directory.ReadFile("Numora2.exe"), written), std::string::npos)
        << "Numora2.exe changed";
    EXPECT_TRUE(numora2.Running());
    EXPECT_EQ(directory.Entries(), kBothPrograms);

    // Once the copy has ended the same button writes it, so the running copy
    // was what stood in the way. This run has the shipped settings, so its
    // copy equals Numora.exe.
    ASSERT_NO_FATAL_FAILURE(CloseProgram(numora2));
    options = OpenOptions(numora);
    ASSERT_FALSE(options.empty()) << "no Options dialog";
    numora.Click(options, kCreateButton);
    ASSERT_TRUE(CloseDialogs(numora, options));
    EXPECT_EQ(FirstDifference(directory.ReadFile("Numora2.exe"), directory.ReadFile("Numora.exe")),
              std::string::npos)
        << "no new copy";
}
