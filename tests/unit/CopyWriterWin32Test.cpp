// The copy writer on the Win32 file system: the targets the system refuses
// to write, a read-only file and the file of a running program, are left as
// they were, with no new file beside them.
#ifdef _WIN32
#include "tests/unit/CopyWriterFixture.h"

#include "tests/driver/RunningProgram.h"
#include "tests/support/BuiltPath.h"

#include <windows.h>

#include <aclapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace {

class CopyWriterWin32Test : public CopyWriterTest {};

#ifdef NUMORA_EXE_PATH
// The built program.
fs::path ProgramPath() {
    return BuiltPath(NUMORA_EXE_PATH);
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

// The fault table on Windows: every kind of file that can stand where the
// program file or its copy is expected. Windows has no FIFO in a folder; a
// named pipe is its nearest case, reached by its own path. A full disk is
// not among the cases: it needs a small volume of its own (a virtual disk
// attached with diskpart, or a disk quota for the test's user), which a test
// cannot make without administrator rights, nor under Wine.
namespace {

constexpr auto kWatchdog = std::chrono::seconds(10);

// What a case lays out before the attempt, and what it started that must be
// ended afterwards.
struct TWin32FaultScene : TFaultSceneFolder {
    std::string SourcePath; // the paths the attempt is given
    std::string TargetPath;
    unsigned ImageMode = 0;
    std::vector<std::unique_ptr<TRunningProgram>> Programs;
    std::vector<HANDLE> Pipes;
    PSECURITY_DESCRIPTOR SavedSecurity = nullptr;

    void WriteImage(const fs::path& path, std::int32_t length = kFixtureLength) {
        Image = MakeImage(length, {kFixtureBlock});
        WriteFile(path, Image, 0);
        ImageMode = static_cast<unsigned>(fs::status(path).permissions()) & 0777u;
    }

    void CopyProgram(const fs::path& path) {
#ifdef NUMORA_EXE_PATH
        ASSERT_TRUE(fs::copy_file(ProgramPath(), path)) << ProgramPath();
#else
        (void)path;
        SkipReason = "no program file was built to run";
#endif
    }

    void Start(const fs::path& program) {
        Programs.push_back(std::make_unique<TRunningProgram>(program, Directory));
        ASSERT_TRUE(Programs.back()->Running()) << program << " did not start";
    }

    // A pipe that waits for a client, under a name of this process.
    std::string MakePipe(DWORD direction) {
        const std::string name =
            "\\\\.\\pipe\\numora-copy-test-" + std::to_string(GetCurrentProcessId());
        const std::wstring wideName(name.begin(), name.end());
        const HANDLE pipe = CreateNamedPipeW(wideName.c_str(), direction,
                                             PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
        Pipes.push_back(pipe);
        return name;
    }

    // Wine 8 answers success to a symbolic link and makes none.
    void Link(const fs::path& linkPath, const fs::path& linkText) {
        std::error_code error;
        fs::create_symlink(linkText, linkPath, error);
        if (error || !fs::is_symlink(fs::symlink_status(linkPath))) {
            SkipReason = "this system makes no symbolic links";
        }
    }

    // Denies adding and removing names in the folder; skipped where the file
    // system does not enforce the folder's access list (Wine).
    void MakeFolderReadOnly() {
        const std::wstring folder = Directory.wstring();
        PACL oldList = nullptr;
        ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, &oldList, nullptr, &SavedSecurity),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPLICIT_ACCESSW deny{};
        deny.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;
        deny.grfAccessMode = DENY_ACCESS;
        deny.grfInheritance = NO_INHERITANCE;
        deny.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        wchar_t everyone[] = L"EVERYONE";
        deny.Trustee.ptstrName = everyone;
        PACL newList = nullptr;
        ASSERT_EQ(SetEntriesInAclW(1, &deny, oldList, &newList), static_cast<DWORD>(ERROR_SUCCESS));
        const DWORD set =
            SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, newList, nullptr);
        LocalFree(newList);
        ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
        const fs::path probe = Directory / "probe";
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileW(probe.c_str());
            SkipReason = "this file system does not enforce the folder's access list";
        }
    }

    void RestoreFolder() {
        if (SavedSecurity == nullptr) {
            return;
        }
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL oldList = nullptr;
        if (GetSecurityDescriptorDacl(SavedSecurity, &present, &oldList, &defaulted) && present) {
            const std::wstring folder = Directory.wstring();
            SetNamedSecurityInfoW(const_cast<wchar_t*>(folder.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, oldList, nullptr);
        }
        LocalFree(SavedSecurity);
        SavedSecurity = nullptr;
    }
};

struct TWin32FaultCase {
    const char* Name;
    void (*Arrange)(TWin32FaultScene&);
    bool Written;
};

void PrintTo(const TWin32FaultCase& faultCase, std::ostream* out) {
    *out << faultCase.Name;
}

const TWin32FaultCase kWin32FaultCases[] = {
    {"SourceMissing", [](TWin32FaultScene&) {}, false},
    {"SourceIsAFolder",
     [](TWin32FaultScene& s) {
         fs::create_directory(s.Source);
         WriteFile(s.Source / "inside", TBytes{'x'}, 0);
     },
     false},
    {"SourceIsANamedPipe",
     [](TWin32FaultScene& s) { s.SourcePath = s.MakePipe(PIPE_ACCESS_OUTBOUND); }, false},
    {"SourceOf700000Bytes",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source, static_cast<std::int32_t>(kImageBufferSize));
     },
     true},
    {"SourceOf700001Bytes",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source, static_cast<std::int32_t>(kImageBufferSize) + 1);
     },
     false},
    {"SourceLinksToTheProgram",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Elsewhere / "Numora.exe");
         s.Link(s.Source, s.Elsewhere / "Numora.exe");
     },
     true},
    {"TargetIsAFolder",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         fs::create_directory(s.Target);
         WriteFile(s.Target / "inside", TBytes{'x'}, 0);
     },
     false},
    {"TargetIsANamedPipe",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         s.TargetPath = s.MakePipe(PIPE_ACCESS_INBOUND);
     },
     false},
    // The link itself is replaced; the file it points to is never written.
    {"TargetLinksToAFileElsewhere",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Elsewhere / "other.exe", TBytes{'o', 't', 'h', 'e', 'r'}, 0);
         s.Link(s.Target, s.Elsewhere / "other.exe");
     },
     true},
    {"TargetIsADanglingLink",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         s.Link(s.Target, s.Elsewhere / "missing.exe");
     },
     true},
    {"TargetIsAHardLinkToTheRunningProgram",
     [](TWin32FaultScene& s) {
         s.CopyProgram(s.Source);
         if (s.SkipReason.empty()) {
             s.Start(s.Source);
             ASSERT_TRUE(CreateHardLinkW(s.Target.c_str(), s.Source.c_str(), nullptr))
                 << GetLastError();
         }
     },
     false},
    {"TargetIsReadOnly",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Target, TBytes{'o', 'l', 'd'}, 0);
         ASSERT_TRUE(SetFileAttributesW(s.Target.c_str(), FILE_ATTRIBUTE_READONLY));
     },
     false},
    {"TargetIsRunning",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         s.CopyProgram(s.Target);
         if (s.SkipReason.empty()) {
             s.Start(s.Target);
         }
     },
     false},
    {"FolderIsReadOnly",
     [](TWin32FaultScene& s) {
         s.WriteImage(s.Source);
         WriteFile(s.Target, TBytes{'o', 'l', 'd'}, 0);
         s.MakeFolderReadOnly();
     },
     false},
};

class CopyWriterWin32FaultTest
    : public CopyWriterFaultFixture<TWin32FaultScene, TWin32FaultCase> {
  protected:
    void SetUp() override {
        CopyWriterFaultFixture::SetUp();
        scene.SourcePath = Utf8(source);
        scene.TargetPath = Utf8(target);
    }

    void TearDown() override {
        scene.Programs.clear();
        for (HANDLE pipe : scene.Pipes) {
            CloseHandle(pipe);
        }
        scene.RestoreFolder();
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        CopyWriterTest::TearDown();
    }
};

} // namespace

TEST_P(CopyWriterWin32FaultTest, FailsAtOnceOrWritesOnlyTheCopy) {
    const TWin32FaultCase& c = GetParam();
    Arrange();
    if (!Arranged()) {
        return;
    }
    const TSnapshot before = Snapshot(directory);

    // An attempt that blocks must fail the run, not stop it: the thread
    // that is stuck cannot be ended, so the whole process is.
    auto written = std::make_shared<std::promise<bool>>();
    std::future<bool> outcome = written->get_future();
    std::thread([written, sourcePath = scene.SourcePath, targetPath = scene.TargetPath] {
        TBytes buffer(kImageBufferSize);
        written->set_value(WritePersonalisedCopy(sourcePath.c_str(), targetPath.c_str(),
                                                 kNewSettings, kMarker.Text, buffer.data(),
                                                 buffer.size()));
    }).detach();
    if (outcome.wait_for(kWatchdog) != std::future_status::ready) {
        std::fprintf(stderr, "%s: the attempt was still blocked after %d s\n", c.Name,
                     static_cast<int>(kWatchdog.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }
    EXPECT_EQ(outcome.get(), c.Written);

    ExpectOnlyTheCopyAdded(directory, before, c.Written, scene.Image, scene.ImageMode);
}

INSTANTIATE_TEST_SUITE_P(Win32, CopyWriterWin32FaultTest, ::testing::ValuesIn(kWin32FaultCases),
                         TCaseName());

#endif // _WIN32
