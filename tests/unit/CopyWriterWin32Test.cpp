// The copy writer on the Win32 file system: the targets the system refuses
// to write, a read-only file and the file of a running program, are left as
// they were, with no new file beside them.
#ifdef _WIN32
#include "tests/unit/CopyWriterFixture.h"

#include <windows.h>

namespace {

class CopyWriterWin32Test : public CopyWriterTest {};

#ifdef NUMORA_EXE_PATH
// The built program. A Windows build made on Linux runs its tests under
// Wine, which has the Unix root as drive Z:.
fs::path ProgramPath() {
    std::string path = NUMORA_EXE_PATH;
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
    return fs::u8path(path);
}
#endif

} // namespace

TEST_F(CopyWriterWin32Test, ReadOnlyNumora2ExeIsLeftAlone) {
    WriteSource();
    const TBytes old = {'o', 'l', 'd'};
    WriteFile(target, old, 0);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    TBytes buffer(kImageBufferSize);

    EXPECT_FALSE(Attempt(buffer));
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Entries(), kSourceAndTarget);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); // so the folder can go
}

#ifdef NUMORA_EXE_PATH
TEST_F(CopyWriterWin32Test, RunningNumora2ExeIsLeftAlone) {
    WriteSource();
    ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), target.c_str(), TRUE)) << ProgramPath();
    const TBytes programBytes = ReadBytes(target);
    ASSERT_FALSE(programBytes.empty());

    std::wstring commandLine = L"\"" + target.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(target.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, directory.c_str(), &startup, &process));
    // Once it waits for input its window is up: the program runs from the file.
    const DWORD idle = WaitForInputIdle(process.hProcess, 20000);
    DWORD exitCode = 0;
    const bool running =
        GetExitCodeProcess(process.hProcess, &exitCode) && exitCode == STILL_ACTIVE;
    bool written = true;
    if (running) {
        TBytes buffer(kImageBufferSize);
        written = Attempt(buffer);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    ASSERT_EQ(idle, 0u) << "the copy did not start";
    ASSERT_TRUE(running);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(target), programBytes);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}
#endif

#endif // _WIN32
