// What the copy writer's tests share on every system: fixture images with a
// settings block where a case wants it, and a scratch folder per test.
#pragma once

#include "app/ConverterState.h"
#include "settings/CopyWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<unsigned char>;

constexpr char kShippedBlock[] = "CONFIGstart0110................CONFIGend";
constexpr std::int32_t kFixtureLength = kScanStart + 1000;
constexpr std::int32_t kFixtureBlock = kScanStart + 500;
constexpr char kNewSettings[5] = {'1', '0', '0', '1', '1'};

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
[[maybe_unused]] TBytes MakeImage(std::int32_t length,
                                  const std::vector<std::int32_t>& blockOffsets) {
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

[[maybe_unused]] TBytes Patched(TBytes image, std::int32_t blockOffset, const char (&settings)[5]) {
    for (int i = 0; i < 5; ++i) {
        image[blockOffset + 11 + i] = static_cast<unsigned char>(settings[i]);
    }
    return image;
}

// mode: the file's permission bits, where files have them (not on Windows).
void WriteFile(const fs::path& path, const TBytes& bytes, unsigned mode) {
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
#ifndef _WIN32
    ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(mode)), 0) << path;
#else
    (void)mode;
#endif
}

TBytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The copy writer takes UTF-8 paths on every system.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class CopyWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new folder under a random name: creating it fails if it exists.
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
            fs::path candidate = fs::temp_directory_path() /
                                 ("numora-copy-" + std::to_string(random() % 1000000000));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                directory = candidate;
            }
        }
        ASSERT_FALSE(directory.empty()) << "no scratch folder";
        source = directory / "Numora.exe";
        target = directory / "Numora2.exe";
    }

    void TearDown() override {
        std::error_code ignored;
#ifndef _WIN32
        chmod(directory.c_str(), 0700);
#endif
        fs::remove_all(directory, ignored);
    }

    // The fixture source: a block at kFixtureBlock in kFixtureLength bytes.
    TBytes WriteSource(unsigned mode = 0755) {
        TBytes image = MakeImage(kFixtureLength, {kFixtureBlock});
        WriteFile(source, image, mode);
        return image;
    }

    bool Attempt(TBytes& buffer, const char (&settings)[5] = kNewSettings) {
        return WritePersonalisedCopy(Utf8(source).c_str(), Utf8(target).c_str(), settings,
                                     kMarker.Text, buffer.data(), buffer.size());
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

// What a folder holds, read without following links: per relative path
// its kind, and the bytes and permission bits of a file or the text of a
// link. Two equal snapshots mean that nothing was written, added, removed
// or replaced anywhere below the folder.
struct TEntry {
    fs::file_type Kind = fs::file_type::none;
    TBytes Bytes;
    unsigned Mode = 0;
    std::string LinkText;
    bool operator==(const TEntry&) const = default;
};
using TSnapshot = std::map<std::string, TEntry>;

[[maybe_unused]] TSnapshot Snapshot(const fs::path& folder) {
    TSnapshot snapshot;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        TEntry entry;
        entry.Kind = item.symlink_status().type();
        if (entry.Kind == fs::file_type::regular) {
            entry.Bytes = ReadBytes(item.path());
            entry.Mode = static_cast<unsigned>(item.symlink_status().permissions()) & 0777u;
        } else if (entry.Kind == fs::file_type::symlink) {
            entry.LinkText = Utf8(fs::read_symlink(item.path()));
        }
        snapshot[Utf8(item.path().lexically_relative(folder))] = entry;
    }
    return snapshot;
}

// Names and kinds only, so that a failed comparison stays readable; the
// bytes are compared as well.
[[maybe_unused]] std::string Describe(const TSnapshot& snapshot) {
    std::string text;
    for (const auto& [name, entry] : snapshot) {
        text += name + " (kind " + std::to_string(static_cast<int>(entry.Kind)) + ", " +
                std::to_string(entry.Bytes.size()) + " bytes" +
                (entry.LinkText.empty() ? "" : ", -> " + entry.LinkText) + ")\n";
    }
    return text;
}

// The folder holds what it held before and, when the attempt wrote, a new
// regular Numora2.exe with image patched to kNewSettings in mode: nothing
// else was written, added, removed or replaced.
[[maybe_unused]] void ExpectOnlyTheCopyAdded(const fs::path& folder, const TSnapshot& before,
                                             bool written, const TBytes& image, unsigned mode) {
    TSnapshot expected = before;
    if (written) {
        TEntry copy;
        copy.Kind = fs::file_type::regular;
        copy.Bytes = Patched(image, kFixtureBlock, kNewSettings);
        copy.Mode = mode;
        expected["Numora2.exe"] = copy;
    }
    const TSnapshot after = Snapshot(folder);
    EXPECT_TRUE(after == expected) << "before:\n"
                                   << Describe(before) << "after:\n"
                                   << Describe(after);
}

// What a fault case lays out before the attempt, on every system; each
// system's scene adds what it starts and must end afterwards.
struct TFaultSceneFolder {
    fs::path Directory;
    fs::path Source;
    fs::path Target;
    fs::path Elsewhere; // another folder, for links that point out of this one
    TBytes Image;       // what a successful attempt has read
    std::string SkipReason;
};

// A fault table's fixture: a case is a Name, an Arrange(TScene&) and
// whether the copy is Written.
template <typename TScene, typename TCase>
class CopyWriterFaultFixture : public CopyWriterTest,
                               public ::testing::WithParamInterface<TCase> {
  protected:
    void SetUp() override {
        CopyWriterTest::SetUp();
        scene.Directory = directory;
        scene.Source = source;
        scene.Target = target;
        scene.Elsewhere = directory / "elsewhere";
        fs::create_directory(scene.Elsewhere);
    }

    // Lays out the case; the test goes on only if this neither failed nor
    // skipped it.
    void Arrange() {
        this->GetParam().Arrange(scene);
        if (!HasFatalFailure() && !scene.SkipReason.empty()) {
            GTEST_SKIP() << scene.SkipReason;
        }
    }
    bool Arranged() const { return !HasFatalFailure() && !IsSkipped(); }

    TScene scene;
};

// A fault table's cases by their names, in gtest's output and its filter.
struct TCaseName {
    template <typename TCase>
    std::string operator()(const ::testing::TestParamInfo<TCase>& info) const {
        return info.param.Name;
    }
};

const std::vector<std::string> kSourceOnly = {"Numora.exe"};
const std::vector<std::string> kSourceAndTarget = {"Numora.exe", "Numora2.exe"};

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
