// The copy writer on the Win32 file system: the targets the system refuses
// to write, a read-only file and the file of a running program, are left as
// they were, with no new file beside them.
#ifdef _WIN32
#include "tests/unit/CopyWriterFixture.h"

#include "tests/driver/RunningProgram.h"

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
    // Without its write permission the file gets the read-only attribute.
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    TBytes buffer(kImageBufferSize);

    EXPECT_FALSE(Attempt(buffer));
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(Entries(), kSourceAndTarget);
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add); // so the folder can go
}

#ifdef NUMORA_EXE_PATH
TEST_F(CopyWriterWin32Test, RunningNumora2ExeIsLeftAlone) {
    WriteSource();
    ASSERT_TRUE(fs::copy_file(ProgramPath(), target)) << ProgramPath();
    const TBytes programBytes = ReadBytes(target);
    ASSERT_FALSE(programBytes.empty());

    bool written = true;
    bool running = false;
    {
        TRunningProgram copy(target, directory);
        running = copy.Running();
        if (running) {
            TBytes buffer(kImageBufferSize);
            written = Attempt(buffer);
        }
    }
    ASSERT_TRUE(running) << "the copy did not start";
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(target), programBytes);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}
#endif

#endif // _WIN32
