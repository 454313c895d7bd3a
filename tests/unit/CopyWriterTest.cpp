// POSIX file system; the Windows build has its own cases.
#ifndef _WIN32
#include "settings/CopyWriter.h"
#include "app/ConverterState.h"
#include "settings/PersonalisedCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<unsigned char>;

constexpr char kShippedBlock[] = "CONFIGstart0110................CONFIGend";
constexpr std::int32_t kFixtureLength = kScanStart + 1000;
constexpr std::int32_t kFixtureBlock = kScanStart + 500;
constexpr char kNewSettings[5] = {'1', '0', '0', '1', '1'};
constexpr uid_t kNobody = 65534;

struct TMarker {
    char Text[kMarkerLength];
};

constexpr TMarker MakeMarker() {
    TMarker marker{};
    for (int i = 0; i < kMarkerLength; ++i) {
        marker.Text[i] = kShippedBlock[i];
    }
    return marker;
}

constexpr TMarker kMarker = MakeMarker();

// An image of the given length whose filler is a near miss of the marker
// (last letter wrong) at every 11th byte, with a shipped block at each offset
// (cut off where the image ends).
TBytes MakeImage(std::int32_t length, const std::vector<std::int32_t>& blockOffsets) {
    const char filler[] = "CONFIGstar_";
    TBytes image(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        image[i] = static_cast<unsigned char>(filler[i % kMarkerLength]);
    }
    for (std::int32_t offset : blockOffsets) {
        for (std::int32_t i = 0; i < kBlockLength && offset + i < length; ++i) {
            image[offset + i] = static_cast<unsigned char>(kShippedBlock[i]);
        }
    }
    return image;
}

TBytes Patched(TBytes image, std::int32_t blockOffset, const char (&settings)[5]) {
    for (int i = 0; i < 5; ++i) {
        image[blockOffset + 11 + i] = static_cast<unsigned char>(settings[i]);
    }
    return image;
}

void WriteFile(const fs::path& path, const TBytes& bytes, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

TBytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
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

// Makes one attempt in a child process, in the given folder with relative
// names (so "nobody" needs no access to the folders above it), after setUp
// has changed what it must about the child. Returns a TChildOutcome, or -1
// when the child did not exit normally.
int AttemptInChild(const fs::path& directory, TBytes& buffer, const std::function<bool()>& setUp) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0 || !setUp()) {
            _exit(kChildSetUpFailed);
        }
        const bool written = WritePersonalisedCopy("Numora.exe", "Numora2.exe", kNewSettings,
                                                   kMarker.Text, buffer.data(), buffer.size());
        _exit(written ? kChildAttemptSucceeded : kChildAttemptFailed);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class CopyWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "numora-copy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        directory = pattern;
        source = directory / "Numora.exe";
        target = directory / "Numora2.exe";
    }

    void TearDown() override {
        std::error_code ignored;
        chmod(directory.c_str(), 0700);
        fs::remove_all(directory, ignored);
    }

    // The fixture source: a block at kFixtureBlock in kFixtureLength bytes.
    TBytes WriteSource(mode_t mode = 0755) {
        TBytes image = MakeImage(kFixtureLength, {kFixtureBlock});
        WriteFile(source, image, mode);
        return image;
    }

    bool Attempt(TBytes& buffer, const char (&settings)[5] = kNewSettings) {
        return WritePersonalisedCopy(source.c_str(), target.c_str(), settings, kMarker.Text,
                                     buffer.data(), buffer.size());
    }

    // Sorted names in the folder: shows leftover temporary files.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path directory;
    fs::path source;
    fs::path target;
};

const std::vector<std::string> kSourceOnly = {"Numora.exe"};
const std::vector<std::string> kSourceAndTarget = {"Numora.exe", "Numora2.exe"};

} // namespace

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
    for (mode_t mode : {mode_t{0755}, mode_t{0750}, mode_t{0644}}) {
        const TBytes image = WriteSource(mode);
        WriteFile(target, TBytes{'o', 'l', 'd'}, 0600);
        TBytes buffer(static_cast<std::size_t>(kFixtureLength));

        ASSERT_TRUE(Attempt(buffer)) << std::oct << mode;
        EXPECT_EQ(ReadBytes(target), Patched(image, kFixtureBlock, kNewSettings));
        EXPECT_EQ(ModeOf(target), mode) << "the copy must start like the source";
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

    // The child reports a failed exec through the pipe; a successful exec
    // closes it, and from then on the file is busy.
    int startPipe[2];
    ASSERT_EQ(pipe2(startPipe, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(target.c_str(), "Numora2.exe", "60", static_cast<char*>(nullptr));
        const int error = errno;
        (void)!write(startPipe[1], &error, sizeof error);
        _exit(127);
    }
    close(startPipe[1]);
    int execError = 0;
    const ssize_t reported = read(startPipe[0], &execError, sizeof execError);
    close(startPipe[0]);

    bool written = true;
    if (reported == 0) {
        TBytes buffer(kImageBufferSize);
        written = Attempt(buffer);
        kill(pid, SIGKILL);
    }
    waitpid(pid, nullptr, 0);

    ASSERT_EQ(reported, 0) << "could not start the target: " << std::strerror(execError);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(target), programBytes);
    EXPECT_EQ(Entries(), kSourceAndTarget);
}

namespace {

// Runs a test in the fixture folder with its own ConverterState fields, and
// puts both back afterwards.
class TInDirectory {
  public:
    explicit TInDirectory(const fs::path& directory) : previous(fs::current_path()) {
        std::memcpy(savedSettings, ConverterState.WorkingSettings, sizeof savedSettings);
        savedCopyFailed = ConverterState.CopyFailed;
        fs::current_path(directory);
    }
    ~TInDirectory() {
        fs::current_path(previous);
        std::memcpy(ConverterState.WorkingSettings, savedSettings, sizeof savedSettings);
        ConverterState.CopyFailed = savedCopyFailed;
    }
    TInDirectory(const TInDirectory&) = delete;
    TInDirectory& operator=(const TInDirectory&) = delete;

  private:
    fs::path previous;
    char savedSettings[5] = {};
    std::uint8_t savedCopyFailed = 0;
};

} // namespace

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
    EXPECT_EQ(ModeOf(target), 0755u);
}

#endif // _WIN32
