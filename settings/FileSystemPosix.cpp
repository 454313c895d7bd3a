// The copy writer's file operations on POSIX.
#include "settings/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadWholeFile(const char* path, unsigned char* buffer, std::size_t bufferSize,
                   std::int32_t& length, unsigned& permissions) {
    std::FILE* source = std::fopen(path, "rb");
    if (source == nullptr) {
        return false;
    }
    // Length and mode come from the open file itself, so they belong to the
    // very file that is read.
    struct stat facts {};
    bool good = fstat(fileno(source), &facts) == 0;
    const long long fileLength = good ? static_cast<long long>(facts.st_size) : -1;
    good = good && fileLength >= 0 && fileLength <= INT32_MAX &&
           static_cast<unsigned long long>(fileLength) <= bufferSize;
    if (good) {
        length = static_cast<std::int32_t>(fileLength);
        permissions = static_cast<unsigned>(facts.st_mode) & 0777u;
        const std::size_t wanted = static_cast<std::size_t>(length);
        good = std::fread(buffer, 1, wanted, source) == wanted;
    }
    std::fclose(source);
    return good;
}

bool TargetRefusesWriting(const char* path) {
    // The file of a running program (ETXTBSY) or one we may not write
    // (EACCES): a rename would get round both, so ask first. Opening without
    // O_TRUNC leaves the file as it is; no file at all is fine.
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno != ENOENT;
}

bool ReplaceWithImage(const char* path, const unsigned char* image, std::size_t length,
                      unsigned permissions) {
    // mkstemp makes the new file exclusively, never through a link.
    std::string temporaryPath = std::string(path) + ".XXXXXX";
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
    good = good && std::rename(temporaryPath.c_str(), path) == 0;
    if (!good) {
        unlink(temporaryPath.c_str());
    }
    return good;
}
