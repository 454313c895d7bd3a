#include "settings/CopyWriter.h"

#include "app/ConverterState.h"
#include "settings/ConfigBlock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

unsigned char ImageBuffer[kImageBufferSize];

namespace {

constexpr int kSettingCount = 5;

// ---------------------------------------------------------------------------
// File system calls that differ between platforms. POSIX here; a Windows
// build replaces just these three functions.
// ---------------------------------------------------------------------------

// Length and permission bits of an open file, taken from the file itself so
// they belong to the very file that is read.
bool OpenFileFacts(std::FILE* file, long long& length, unsigned& permissions) {
    struct stat facts {};
    if (fstat(fileno(file), &facts) != 0) {
        return false;
    }
    length = static_cast<long long>(facts.st_size);
    permissions = static_cast<unsigned>(facts.st_mode) & 0777u;
    return true;
}

// True when an existing target may not be written: the file of a running
// program (ETXTBSY) or one we have no write access to (EACCES). Replacing
// the file by rename would get round both, so ask first. Opening without
// O_TRUNC leaves the file as it is; no file at all is fine.
bool TargetRefusesWriting(const char* targetPath) {
    const int fd = open(targetPath, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno != ENOENT;
}

// Writes the image to a new file beside the target and renames it over the
// target, so the target is either the old file or the whole new image, never
// a partial one. Any failure removes the new file.
bool ReplaceFile(const char* targetPath, const unsigned char* image, std::size_t length,
                 unsigned permissions) {
    std::string temporaryPath = std::string(targetPath) + ".XXXXXX";
    const int fd = mkstemp(temporaryPath.data());
    if (fd < 0) {
        return false;
    }

    ssize_t written = -1;
    do {
        written = write(fd, image, length);
    } while (written < 0 && errno == EINTR);

    // A short write means the disk or a size limit ran out: the copy would
    // not start, so it counts as failure.
    bool good = written >= 0 && static_cast<std::size_t>(written) == length;
    // The new file must start like the source: mkstemp gives 0600.
    good = good && fchmod(fd, static_cast<mode_t>(permissions)) == 0;
    good = good && fsync(fd) == 0;
    if (close(fd) != 0) {
        good = false;
    }
    good = good && std::rename(temporaryPath.c_str(), targetPath) == 0;
    if (!good) {
        unlink(temporaryPath.c_str());
    }
    return good;
}

// ---------------------------------------------------------------------------

// Reads the whole source file into the buffer in one request. Fails rather
// than reading a file that does not fit, or only part of one.
bool ReadImage(const char* sourcePath, unsigned char* imageBuffer, std::size_t imageBufferSize,
               std::int32_t& length, unsigned& permissions) {
    std::FILE* source = std::fopen(sourcePath, "rb");
    if (source == nullptr) {
        return false;
    }
    long long fileLength = 0;
    bool good = OpenFileFacts(source, fileLength, permissions);
    good = good && fileLength >= 0 && fileLength <= INT32_MAX &&
           static_cast<unsigned long long>(fileLength) <= imageBufferSize;
    if (good) {
        length = static_cast<std::int32_t>(fileLength);
        const std::size_t wanted = static_cast<std::size_t>(length);
        good = std::fread(imageBuffer, 1, wanted, source) == wanted;
    }
    std::fclose(source);
    return good;
}

} // namespace

std::int32_t FindSettingsBlock(const unsigned char* image, std::int32_t length,
                               const char (&marker)[kMarkerLength]) {
    // Also keeps length - kBlockLength from overflowing for a negative length.
    if (length <= kScanStart + kBlockLength) {
        return -1;
    }
    const unsigned char first = static_cast<unsigned char>(marker[0]);
    for (std::int32_t i = kScanStart; i < length - kBlockLength; ++i) {
        if (image[i] == first && std::memcmp(image + i, marker, kMarkerLength) == 0) {
            return i;
        }
    }
    return -1;
}

bool WritePersonalisedCopy(const char* sourcePath, const char* targetPath,
                           const char (&settings)[5], const char (&marker)[kMarkerLength],
                           unsigned char* imageBuffer, std::size_t imageBufferSize) {
    std::int32_t length = 0;
    unsigned permissions = 0;
    if (!ReadImage(sourcePath, imageBuffer, imageBufferSize, length, permissions)) {
        return false;
    }

    const std::int32_t position = FindSettingsBlock(imageBuffer, length, marker);
    if (position < 0) {
        return false;
    }
    for (int slot = 0; slot < kSettingCount; ++slot) {
        imageBuffer[position + kFirstSettingOffset + slot] =
            static_cast<unsigned char>(settings[slot]);
    }

    if (TargetRefusesWriting(targetPath)) {
        return false;
    }
    return ReplaceFile(targetPath, imageBuffer, static_cast<std::size_t>(length), permissions);
}

void CreatePersonalisedCopy() {
    // The marker comes from the loaded block, so the program holds no second
    // copy of it that the search could run into.
    char marker[kMarkerLength];
    for (int i = 0; i < kMarkerLength; ++i) {
        marker[i] = ConfigBlockByte(i);
    }
    const bool written =
        WritePersonalisedCopy("Numora.exe", "Numora2.exe", ConverterState.WorkingSettings, marker,
                              ImageBuffer, kImageBufferSize);
    ConverterState.CopyFailed = written ? 0 : 1;
}
