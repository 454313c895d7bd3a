// The built program as a user runs it: a process of its own in a directory of
// its own, typed into and clicked from outside, its boxes read back through
// the clipboard.
#include "tests/e2e/E2eHarness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

// Middle of the Convert button, in client pixels.
constexpr TClientPoint kConvertButton{305, 15};

const TBoxes kZero{"0", "00 00 00 00", "00000000 00000000 00000000 00000000"};
const TBoxes k255{"255", "00 00 00 ff", "00000000 00000000 00000000 11111111"};

struct TEnterCase {
    const char* Name;
    TClientPoint Box;
    const char* Typed;
    TBoxes Shown;
};

// Shipped settings: hex in pairs, lower case; binary in bytes.
const TEnterCase kEnterCases[] = {
    {"Decimal", kDecimalBox, "255", k255},
    {"Hex",
     kHexBox,
     "de ad be ef",
     {"3735928559", "de ad be ef", "11011110 10101101 10111110 11101111"}},
    {"Binary", kBinaryBox, "101", {"5", "00 00 00 05", "00000000 00000000 00000000 00000101"}},
};

struct TStartCase {
    char StartWithHex;
    TBoxes Shown; // after "ff" and Enter straight away
};

// "ff" read as decimal holds no digit, so the Decimal box gives 0.
const TStartCase kStartCases[] = {
    {'1', k255},
    {'0', kZero},
};

} // namespace

TEST(E2eMainWindow, EnterInABoxRewritesAllThree) {
    for (const TEnterCase& c : kEnterCases) {
        SCOPED_TRACE(c.Name);
        TE2eProgram program;
        ASSERT_TRUE(program.Start());
        program.Click(c.Box);
        program.Type(c.Typed);
        program.Key("Return");
        EXPECT_EQ(program.ReadBoxes(c.Shown), c.Shown);
    }
}

TEST(E2eMainWindow, ConvertFirstGivesZero) {
    TE2eProgram program;
    ASSERT_TRUE(program.Start());
    program.Click(kConvertButton);
    EXPECT_EQ(program.ReadBoxes(kZero), kZero);
}

TEST(E2eMainWindow, StartWithHexPutsTheFocusInTheHexBox) {
    for (const TStartCase& c : kStartCases) {
        SCOPED_TRACE(std::string("StartWithHex ") + c.StartWithHex);
        TE2eProgram program;
        ASSERT_TRUE(program.SetSetting(0, c.StartWithHex));
        ASSERT_TRUE(program.Start());
        program.FocusWindow();
        program.Type("ff");
        program.Key("Return");
        EXPECT_EQ(program.ReadBoxes(c.Shown), c.Shown);
    }
}

TEST(E2eMainWindow, ClosingTheWindowEndsTheProgramAndWritesNoFile) {
    TE2eProgram program;
    ASSERT_TRUE(program.Start());
    program.SendCloseRequest();
    std::optional<int> status = program.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "wait status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(program.DirectoryEntries(), std::vector<std::string>{"Numora.exe"});
}
