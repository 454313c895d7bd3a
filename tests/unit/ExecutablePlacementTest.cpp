// The built program files themselves: the copy writer must find the settings
// block in them where it looks, the block must be the one the link placed,
// behind no more padding than it needs, and the files must fit the buffer.
#include "settings/CopyWriter.h"
#include "tests/support/ProgramSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef NUMORA_EXE_PATH
namespace {

// The block's section as the program's link names it in each kind of file.
#ifdef _WIN32
constexpr char kBlockSection[] = ".numcfg";
#else
constexpr char kBlockSection[] = ".numora_config";
#endif

// A Windows build made on Linux runs its tests under Wine, which has the
// Unix root as drive Z:; from any other drive a Unix path would miss.
std::string ForThisSystem(std::string path) {
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
#endif
    return path;
}

std::string ReadImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct TProgramFile {
    const char* Name;
    std::string Path;
    bool SmallerThanTheScanStart;
};

std::vector<TProgramFile> ProgramFiles() {
    std::vector<TProgramFile> files = {{"the program", ForThisSystem(NUMORA_EXE_PATH), false}};
#ifdef NUMORA_SMALL_PROGRAM_PATH
    files.push_back({"a program smaller than the scan start",
                     ForThisSystem(NUMORA_SMALL_PROGRAM_PATH), true});
#endif
    return files;
}

} // namespace

TEST(ExecutablePlacement, SettingsBlockIsTheFirstMarkerFromTheScanStart) {
    const char marker[kMarkerLength] = {'C', 'O', 'N', 'F', 'I', 'G', 's', 't', 'a', 'r', 't'};
    for (const TProgramFile& program : ProgramFiles()) {
        SCOPED_TRACE(std::string(program.Name) + ": " + program.Path);
        const std::string image = ReadImage(program.Path);
        ASSERT_FALSE(image.empty());
        const auto length = static_cast<long>(image.size());
#ifndef NUMORA_SANITIZED
        // Sanitizer builds carry their instrumentation and are never shipped.
        EXPECT_LE(length, 700000);
#endif
        // Stored data: the section has bytes in the file.
        const std::optional<TFileRange> section = FindSection(image, kBlockSection);
        ASSERT_TRUE(section.has_value()) << "no " << kBlockSection << " section";
        ASSERT_LE(section->Offset + section->Size, image.size());
        if (program.SmallerThanTheScanStart) {
            // Else this case would not show the padding at work.
            ASSERT_LT(section->Offset, static_cast<std::size_t>(kScanStart));
        }
        // Only as much padding as brings the block to the scan start.
        const std::size_t block = std::max(section->Offset, static_cast<std::size_t>(kScanStart));
        ASSERT_GE(section->Offset + section->Size, block + kBlockLength);

        EXPECT_EQ(image.substr(block, kBlockLength), "CONFIGstart0110................CONFIGend");
        EXPECT_EQ(image.find("CONFIGstart", kScanStart), block);
        EXPECT_LT(static_cast<long>(block), length - kBlockLength);
        EXPECT_EQ(FindSettingsBlock(reinterpret_cast<const unsigned char*>(image.data()),
                                    static_cast<std::int32_t>(length), marker),
                  static_cast<std::int32_t>(block));
    }
}
#endif
