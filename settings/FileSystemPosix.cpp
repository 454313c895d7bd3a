// The copy writer's file operations on POSIX. Nothing here may wait on
// another process: every file is opened without blocking (a FIFO would
// otherwise hold the open until someone writes to it, a leased file until
// the lease is broken), and only regular files are read or replaced.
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
    // A device is not even opened: opening one can have effects of its own.
    struct stat named {};
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode)) {
        return false;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Type, length and mode come from the open file itself, so they belong
    // to the very file that is read, even if the name changed meanwhile.
    struct stat facts {};
    bool good = fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
    const long long fileLength = good ? static_cast<long long>(facts.st_size) : -1;
    good = good && fileLength >= 0 && fileLength <= INT32_MAX &&
           static_cast<unsigned long long>(fileLength) <= bufferSize;
    const int flags = good ? fcntl(fd, F_GETFL) : -1;
    good = good && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (good) {
        length = static_cast<std::int32_t>(fileLength);
        permissions = static_cast<unsigned>(facts.st_mode) & 0777u;
        const std::size_t wanted = static_cast<std::size_t>(length);
        ssize_t got = -1;
        do {
            got = read(fd, buffer, wanted);
        } while (got < 0 && errno == EINTR);
        good = got >= 0 && static_cast<std::size_t>(got) == wanted;
    }
    close(fd);
    return good;
}

bool TargetRefusesWriting(const char* path) {
    // What the name leads to must be a regular file or nothing. A link is
    // judged by the file it points to, though the rename later replaces
    // the link itself and that file is never written.
    struct stat named {};
    if (stat(path, &named) != 0) {
        return errno != ENOENT;
    }
    if (!S_ISREG(named.st_mode)) {
        return true;
    }
    // The file of a running program (ETXTBSY) or one we may not write
    // (EACCES): a rename would get round both, so ask first. Opening without
    // O_TRUNC leaves the file as it is.
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno != ENOENT;
    }
    struct stat facts {};
    const bool regular = fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode);
    close(fd);
    return !regular;
}

bool ReplaceWithImage(const char* path, const unsigned char* image, std::size_t length,
                      unsigned permissions) {
    // mkostemp makes the new file exclusively, never through a link; the
    // rename replaces the name itself, a link included, never what it
    // points to.
    std::string temporaryPath = std::string(path) + ".XXXXXX";
    const int fd = mkostemp(temporaryPath.data(), O_CLOEXEC);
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
    // The new file must start like the source: mkostemp gives 0600.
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
