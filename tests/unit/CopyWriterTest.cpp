// The copy writer on every system: finding the block, patching it, and the
// outcomes that need nothing of the file system but files. The POSIX file
// system's own cases follow; the Windows build has its own in
// CopyWriterWin32Test.cpp.
#include "tests/unit/CopyWriterFixture.h"

#include "settings/PersonalisedCopy.h"

#include <climits>

#ifndef _WIN32
#include "tests/support/Process.h"

#include <cerrno>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

unsigned ModeOf(const fs::path& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0) {
        return 0;
    }
    return facts.st_mode & 07777;
}

// Root may write any file and any folder, so read-only cases would test
// nothing: give the files to "nobody" and make the attempt as that user.
bool DropToNobody() {
    if (geteuid() != 0) {
        return true;
    }
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
           geteuid() == kNobody;
}

void GiveToNobody(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
}

enum TChildOutcome { kChildAttemptFailed = 0, kChildAttemptSucceeded = 1, kChildSetUpFailed = 2 };
constexpr int kChildHung = -2;
constexpr unsigned kWatchdogSeconds = 10;

// Makes one attempt in a child process, in the given folder with relative
// names (so "nobody" needs no access to the folders above it), after setUp
// has changed what it must about the child, under a watchdog that ends the
// child when the attempt blocks. Returns a TChildOutcome, kChildHung, or -1
// when the child ended otherwise.
int InChild(const fs::path& directory, const std::function<bool()>& setUp,
            const std::function<bool()>& attempt) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(kWatchdogSeconds);
        if (chdir(directory.c_str()) != 0 || !setUp()) {
            _exit(kChildSetUpFailed);
        }
        _exit(attempt() ? kChildAttemptSucceeded : kChildAttemptFailed);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return kChildHung;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The copy writer's own attempt, with the settings of the fixture.
int AttemptInChild(const fs::path& directory, TBytes& buffer, const std::function<bool()>& setUp) {
    return InChild(directory, setUp, [&] {
        return WritePersonalisedCopy("Numora.exe", "Numora2.exe", kNewSettings, kMarker.Text,
                                     buffer.data(), buffer.size());
    });
}

} // namespace
#endif

struct TFindCase {
    const char* Name;
    std::int32_t Length;
    std::vector<std::int32_t> Blocks;
    std::int32_t Expected;
};

TEST(CopyWriterFind, FindsTheFirstMarkerInsideTheSearchedRange) {
    const std::int32_t length = kScanStart + 200;
    const TFindCase cases[] = {
        {"at the scan start", length, {kScanStart}, kScanStart},
        {"one byte before the scan start", length, {kScanStart - 1}, -1},
        {"before the scan start only", length, {100}, -1},
        {"at L - 41", length, {length - 41}, length - 41},
        {"at L - 40", length, {length - 40}, -1},
        {"first of two", length, {kScanStart + 20, kScanStart + 90}, kScanStart + 20},
        {"one before the range, one inside",
         length,
         {kScanStart - 5, kScanStart + 90},
         kScanStart + 90},
        {"L - 40 equal to the scan start", kScanStart + 40, {kScanStart}, -1},
        {"L - 40 one above the scan start", kScanStart + 41, {kScanStart}, kScanStart},
        {"none", length, {}, -1},
    };
    for (const TFindCase& c : cases) {
        const TBytes image = MakeImage(c.Length, c.Blocks);
        EXPECT_EQ(FindSettingsBlock(image.data(), c.Length, kMarker.Text), c.Expected) << c.Name;
    }
}

TEST(CopyWriterFind, MatchesAllElevenBytesExactly) {
    TBytes image = MakeImage(kScanStart + 200, {});
    const char nearMiss[] = "CONFIGStart";
    std::copy(nearMiss, nearMiss + kMarkerLength, image.begin() + kScanStart + 10);
    // A "C" right before the marker must not hide it.
    const char doubled[] = "CCONFIGstart";
    std::copy(doubled, doubled + 12, image.begin() + kScanStart + 50);
    EXPECT_EQ(FindSettingsBlock(image.data(), kScanStart + 200, kMarker.Text), kScanStart + 51);
}

TEST(CopyWriterFind, NegativeLengthExaminesNothing) {
    const unsigned char image[kMarkerLength] = {'C', 'O', 'N', 'F', 'I', 'G',
                                                's', 't', 'a', 'r', 't'};
    for (std::int32_t length : {-1, -40, INT32_MIN}) {
        EXPECT_EQ(FindSettingsBlock(image, length, kMarker.Text), -1) << length;
    }
}

TEST_F(CopyWriterTest, CopyDiffersFromSourceOnlyInTheFiveSettings) {
    for (unsigned mode : {0755u, 0750u, 0644u}) {
        const TBytes image = WriteSource(mode);
        WriteFile(target, TBytes{'o', 'l', 'd'}, 0600);
        TBytes buffer(static_cast<std::size_t>(kFixtureLength));

        ASSERT_TRUE(Attempt(buffer)) << std::oct << mode;
        EXPECT_EQ(ReadBytes(target), Patched(image, kFixtureBlock, kNewSettings));
#ifndef _WIN32
        EXPECT_EQ(ModeOf(target), mode) << "the copy must start like the source";
#endif
        EXPECT_EQ(ReadBytes(source), image);
        EXPECT_EQ(Entries(), kSourceAndTarget);
    }
}

TEST_F(CopyWriterTest, EqualSettingsGiveAByteIdenticalCopy) {
    const TBytes image = WriteSource();
    TBytes buffer(kImageBufferSize);
    const char shipped[5] = {'0', '1', '1', '0', '.'};

    ASSERT_TRUE(Attempt(buffer, shipped));
    EXPECT_EQ(ReadBytes(target), image);
}

struct TSettingsCase {
    const char* Name;
    char Settings[5];
};

TEST_F(CopyWriterTest, SettingCharactersAreWrittenAsTheyStand) {
    const TSettingsCase cases[] = {
        {"a dot passes through", {'1', '0', '0', '1', '.'}},
        {"any byte value", {'x', '\0', static_cast<char>(0xFF), 'C', '1'}},
    };
    const TBytes image = WriteSource();
    TBytes buffer(static_cast<std::size_t>(kFixtureLength));
    for (const TSettingsCase& c : cases) {
        ASSERT_TRUE(Attempt(buffer, c.Settings)) << c.Name;
        EXPECT_EQ(ReadBytes(target), Patched(image, kFixtureBlock, c.Settings)) << c.Name;
    }
}

struct TPlacementCase {
    const char* Name;
    std::int32_t Length;
    std::vector<std::int32_t> Blocks;
    std::int32_t Patched; // -1: no block found, no file written
};

TEST_F(CopyWriterTest, PatchesTheFirstBlockInsideTheSearchedRange) {
    const std::int32_t length = kFixtureLength;
    const TPlacementCase cases[] = {
        {"at L - 41", length, {length - 41}, length - 41},
        {"at L - 40", length, {length - 40}, -1},
        {"two markers", length, {kScanStart + 100, kScanStart + 300}, kScanStart + 100},
        {"before the scan start", length, {kScanStart - 1}, -1},
        {"L - 40 equal to the scan start", kScanStart + 40, {kScanStart}, -1},
        {"L - 40 below the scan start", kScanStart + 20, {kScanStart}, -1},
        {"under 40 bytes", 30, {0}, -1},
        {"empty", 0, {}, -1},
    };
    for (const TPlacementCase& c : cases) {
        std::error_code ignored;
        fs::remove(target, ignored);
        const TBytes image = MakeImage(c.Length, c.Blocks);
        WriteFile(source, image, 0755);
        // Exactly the file's size, so reading or searching past it shows up
        // under the sanitizers.
        TBytes buffer(std::max<std::size_t>(image.size(), 1));

        const bool written = Attempt(buffer);
        if (c.Patched < 0) {
            EXPECT_FALSE(written) << c.Name;
            EXPECT_EQ(Entries(), kSourceOnly) << c.Name;
        } else {
            ASSERT_TRUE(written) << c.Name;
            EXPECT_EQ(ReadBytes(target), Patched(image, c.Patched, kNewSettings)) << c.Name;
        }
    }
}

TEST_F(CopyWriterTest, NoSourceFileWritesNothing) {
    TBytes buffer(kImageBufferSize);
    EXPECT_FALSE(Attempt(buffer));
    EXPECT_TRUE(Entries().empty());
}

struct TSizeCase {
    std::int32_t Length;
    std::size_t BufferSize;
    bool Written;
};

TEST_F(CopyWriterTest, SourceLargerThanTheBufferFails) {
    const std::int32_t fullSize = static_cast<std::int32_t>(kImageBufferSize);
    const TSizeCase cases[] = {
        {fullSize, kImageBufferSize, true},
        {fullSize + 1, kImageBufferSize, false},
        {kFixtureLength, kFixtureLength - 1, false},
    };
    for (const TSizeCase& c : cases) {
        std::error_code ignored;
        fs::remove(target, ignored);
        const TBytes image = MakeImage(c.Length, {kFixtureBlock});
        WriteFile(source, image, 0755);
        TBytes buffer(c.BufferSize);

        EXPECT_EQ(Attempt(buffer), c.Written) << c.Length;
        EXPECT_EQ(Entries(), c.Written ? kSourceAndTarget : kSourceOnly) << c.Length;
    }
}

TEST_F(CopyWriterTest, CreatePersonalisedCopyFailsWithoutNumoraExe) {
    TInDirectory inDirectory(directory);
    ConverterState.CopyFailed = 0;

    CreatePersonalisedCopy();
    EXPECT_EQ(ConverterState.CopyFailed, 1);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(CopyWriterTest, CreatePersonalisedCopyWritesNumora2Exe) {
    const TBytes image = WriteSource();
    TInDirectory inDirectory(directory);
    std::memcpy(ConverterState.WorkingSettings, kNewSettings, sizeof kNewSettings);
    ConverterState.CopyFailed = 1;

    CreatePersonalisedCopy();
    EXPECT_EQ(ConverterState.CopyFailed, 0);
    EXPECT_EQ(ReadBytes(target), Patched(image, kFixtureBlock, kNewSettings));
#ifndef _WIN32
    EXPECT_EQ(ModeOf(target), 0755u);
#endif
}

// The POSIX file system's refusals: modes, owners, limits and busy files.
#ifndef _WIN32

TEST_F(CopyWriterTest, ReadOnlyNumora2ExeIsLeftAlone) {
    WriteSource(0644);
    const TBytes old = {'o', 'l', 'd'};
    WriteFile(target, old, 0444);
    // The folder itself is writable, so only the check of the target stops
    // the new file from being renamed over it.
    GiveToNobody(directory);
    GiveToNobody(target);
    TBytes buffer(kImageBufferSize);

    const int outcome = AttemptInChild(directory, buffer, DropToNobody);
    if (outcome == kChildSetUpFailed) {
        GTEST_SKIP() << "cannot drop root privileges to uid " << kNobody
                     << ", and root writes read-only files";
    }
    EXPECT_EQ(outcome, kChildAttemptFailed);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(ModeOf(target), 0444u);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}

TEST_F(CopyWriterTest, ReadOnlyFolderGetsNoFile) {
    for (bool oldTarget : {false, true}) {
        std::error_code ignored;
        chmod(directory.c_str(), 0700);
        fs::remove(target, ignored);
        WriteSource(0644);
        const TBytes old = {'o', 'l', 'd'};
        if (oldTarget) {
            WriteFile(target, old, 0666);
            GiveToNobody(target);
        }
        GiveToNobody(directory);
        ASSERT_EQ(chmod(directory.c_str(), 0555), 0);
        TBytes buffer(kImageBufferSize);

        const int outcome = AttemptInChild(directory, buffer, DropToNobody);
        if (outcome == kChildSetUpFailed) {
            GTEST_SKIP() << "cannot drop root privileges to uid " << kNobody
                         << ", and root writes read-only folders";
        }
        EXPECT_EQ(outcome, kChildAttemptFailed) << oldTarget;
        EXPECT_EQ(Entries(), oldTarget ? kSourceAndTarget : kSourceOnly);
        if (oldTarget) {
            EXPECT_EQ(ReadBytes(target), old);
        }
    }
}

TEST_F(CopyWriterTest, FullDiskLeavesTheOldCopyIntact) {
    WriteSource();
    const TBytes old = {'o', 'l', 'd'};
    WriteFile(target, old, 0755);
    TBytes buffer(kImageBufferSize);
    // The file size limit makes the write come up short, as a full disk does.
    const auto limitFileSize = [] {
        const rlim_t limit = kFixtureLength / 2;
        const struct rlimit fileSize = {limit, limit};
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
    };

    ASSERT_EQ(AttemptInChild(directory, buffer, limitFileSize), kChildAttemptFailed);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}

TEST_F(CopyWriterTest, RunningNumora2ExeIsLeftAlone) {
    WriteSource();
    const fs::path program = "/bin/sleep";
    const TBytes programBytes = ReadBytes(program);
    ASSERT_FALSE(programBytes.empty());
    WriteFile(target, programBytes, 0755);

    // Once it has started, its file is busy.
    const pid_t pid = StartProcess({target.string(), "60"}).Pid;
    ASSERT_GT(pid, 0) << "could not start the target";
    TBytes buffer(kImageBufferSize);
    const bool written = Attempt(buffer);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(target), programBytes);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}

#endif // _WIN32

// The fault table on POSIX: every kind of file that can stand where the
// program file or its copy is expected, and the limits of the folder and
// the disk. Each attempt runs in a child process under a watchdog, so an
// attempt that blocks fails its case instead of stopping the run.
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {

// Starts program (it runs like sleep) and returns its process id once the
// exec has happened, so from then on its file is busy; -1 when it did not
// start.
pid_t StartProgram(const fs::path& program) {
    return StartProcess({program.string(), "60"}).Pid;
}

// A mount of our own must not show outside this test process: a private
// copy of the mount table, made once.
bool InPrivateMountTable() {
    static const bool made =
        unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

// What a case lays out before the attempt, and what it started that must
// be ended afterwards.
struct TFaultScene : TFaultSceneFolder {
    std::vector<pid_t> Programs;
    std::vector<int> OpenFiles;
    bool Mounted = false;

    void WriteImage(const fs::path& path, std::int32_t length = kFixtureLength) {
        Image = MakeImage(length, {kFixtureBlock});
        WriteFile(path, Image, 0755);
    }

    // An image that also runs: /bin/sleep, with the block behind it.
    void WriteProgram(const fs::path& path) {
        const TBytes sleepBytes = ReadBytes("/bin/sleep");
        ASSERT_FALSE(sleepBytes.empty());
        ASSERT_LT(sleepBytes.size(), static_cast<std::size_t>(kScanStart));
        Image = MakeImage(kFixtureLength, {kFixtureBlock});
        std::copy(sleepBytes.begin(), sleepBytes.end(), Image.begin());
        WriteFile(path, Image, 0755);
    }

    void Start(const fs::path& program) {
        const pid_t pid = StartProgram(program);
        ASSERT_GT(pid, 0) << "could not start " << program;
        Programs.push_back(pid);
    }

    void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

    void Link(const fs::path& linkPath, const char* linkText) {
        ASSERT_EQ(symlink(linkText, linkPath.c_str()), 0) << linkPath;
    }

    // The folder on a file system of its own with little room.
    void MountSmallDisk(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        if (!InPrivateMountTable() ||
            mount("numora-test", Directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            SkipReason = std::string("cannot mount a small file system: ") + std::strerror(errno);
            return;
        }
        Mounted = true;
        fs::create_directory(Elsewhere);
    }
};

struct TFaultCase {
    const char* Name;
    void (*Arrange)(TFaultScene&);
    bool Written;
    bool AsNobody; // for the limits that root is not held to
};

void PrintTo(const TFaultCase& faultCase, std::ostream* out) {
    *out << faultCase.Name;
}

// The program's own attempt in the folder, in a child process.
int AttemptUnderWatchdog(const fs::path& directory, bool asNobody) {
    return InChild(
        directory, [asNobody] { return !asNobody || DropToNobody(); },
        [] {
            std::memcpy(ConverterState.WorkingSettings, kNewSettings, sizeof kNewSettings);
            ConverterState.CopyFailed = 0;
            CreatePersonalisedCopy();
            return ConverterState.CopyFailed == 0;
        });
}

const TFaultCase kFaultCases[] = {
    {"SourceMissing", [](TFaultScene&) {}, false, false},
    {"SourceIsAFolder",
     [](TFaultScene& s) {
         fs::create_directory(s.Source);
         WriteFile(s.Source / "inside", TBytes{'x'}, 0644);
     },
     false, false},
    {"SourceIsAFifo", [](TFaultScene& s) { s.MakeFifo(s.Source); }, false, false},
    {"SourceLinksToADevice", [](TFaultScene& s) { s.Link(s.Source, "/dev/zero"); }, false, false},
    {"SourceOf700000Bytes",
     [](TFaultScene& s) { s.WriteImage(s.Source, static_cast<std::int32_t>(kImageBufferSize)); },
     true, false},
    {"SourceOf700001Bytes",
     [](TFaultScene& s) {
         s.WriteImage(s.Source, static_cast<std::int32_t>(kImageBufferSize) + 1);
     },
     false, false},
    {"SourceLinksToTheProgram",
     [](TFaultScene& s) {
         s.WriteImage(s.Elsewhere / "Numora.exe");
         s.Link(s.Source, "elsewhere/Numora.exe");
     },
     true, false},
    {"TargetIsAFolder",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         fs::create_directory(s.Target);
         WriteFile(s.Target / "inside", TBytes{'x'}, 0644);
     },
     false, false},
    {"TargetIsAFifo",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         s.MakeFifo(s.Target);
     },
     false, false},
    {"TargetIsAFifoWithAReader",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         s.MakeFifo(s.Target);
         const int reader = open(s.Target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         ASSERT_GE(reader, 0);
         s.OpenFiles.push_back(reader);
     },
     false, false},
    {"TargetLinksToADevice",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         s.Link(s.Target, "/dev/null");
     },
     false, false},
    // The link itself is replaced; the file it points to is never written.
    {"TargetLinksToAFileElsewhere",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Elsewhere / "other.exe", TBytes{'o', 't', 'h', 'e', 'r'}, 0755);
         s.Link(s.Target, "elsewhere/other.exe");
     },
     true, false},
    {"TargetIsADanglingLink",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         s.Link(s.Target, "elsewhere/missing.exe");
     },
     true, false},
    {"TargetIsAHardLinkToTheRunningProgram",
     [](TFaultScene& s) {
         s.WriteProgram(s.Source);
         s.Start(s.Source);
         ASSERT_EQ(link(s.Source.c_str(), s.Target.c_str()), 0);
     },
     false, false},
    {"TargetIsReadOnly",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Target, TBytes{'o', 'l', 'd'}, 0444);
         // The folder may be written, so only the check of the target stops
         // the new file from being renamed over it.
         GiveToNobody(s.Directory);
         GiveToNobody(s.Target);
     },
     false, true},
    {"TargetIsRunning",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         const TBytes image = s.Image;
         s.WriteProgram(s.Target);
         s.Start(s.Target);
         s.Image = image;
     },
     false, false},
    {"FolderIsReadOnly",
     [](TFaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Target, TBytes{'o', 'l', 'd'}, 0666);
         GiveToNobody(s.Target);
         GiveToNobody(s.Directory);
         ASSERT_EQ(chmod(s.Directory.c_str(), 0555), 0);
     },
     false, true},
    {"DiskFull",
     [](TFaultScene& s) {
         // Room for the source and the old copy, not for a new one.
         s.MountSmallDisk(static_cast<std::size_t>(kFixtureLength) + 64 * 1024);
         if (s.SkipReason.empty()) {
             s.WriteImage(s.Source);
             WriteFile(s.Target, TBytes{'o', 'l', 'd'}, 0755);
             struct statvfs room {};
             ASSERT_EQ(statvfs(s.Directory.c_str(), &room), 0);
             ASSERT_LT(room.f_bavail * room.f_frsize, static_cast<unsigned long>(kFixtureLength));
         }
     },
     false, false},
};

class CopyWriterFaultTest : public CopyWriterFaultFixture<TFaultScene, TFaultCase> {
  protected:
    void TearDown() override {
        for (pid_t pid : scene.Programs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int file : scene.OpenFiles) {
            close(file);
        }
        if (scene.Mounted) {
            umount2(directory.c_str(), MNT_DETACH);
        }
        CopyWriterTest::TearDown();
    }
};

} // namespace

TEST_P(CopyWriterFaultTest, FailsAtOnceOrWritesOnlyTheCopy) {
    const TFaultCase& c = GetParam();
    Arrange();
    if (!Arranged()) {
        return;
    }
    const TSnapshot before = Snapshot(directory);

    const int outcome = AttemptUnderWatchdog(directory, c.AsNobody);
    if (c.AsNobody && outcome == kChildSetUpFailed) {
        GTEST_SKIP() << "cannot drop root privileges to uid " << kNobody
                     << ", and root is not held to file modes";
    }
    ASSERT_NE(outcome, kChildHung)
        << "the attempt was still blocked after " << kWatchdogSeconds << " s";
    EXPECT_EQ(outcome, c.Written ? kChildAttemptSucceeded : kChildAttemptFailed);

    ExpectOnlyTheCopyAdded(directory, before, c.Written, scene.Image, 0755);
}

INSTANTIATE_TEST_SUITE_P(Posix, CopyWriterFaultTest, ::testing::ValuesIn(kFaultCases),
                         TCaseName());

#endif // _WIN32
