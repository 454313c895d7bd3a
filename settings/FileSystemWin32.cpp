// The personalised copy's file operations on the Win32 API, on wide paths so
// that any folder name works, whatever the system's code page.
#include "settings/FileSystem.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

// n in decimal digits. std::to_wstring would link the runtime's wide
// printf, 10 KB the program file has no room for.
std::wstring DecimalDigits(unsigned long n) {
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return digits;
}

std::wstring WidePath(const char* path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

class TFileHandle {
  public:
    explicit TFileHandle(HANDLE handle) : Handle(handle) {}
    ~TFileHandle() { Close(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    bool IsOpen() const { return Handle != INVALID_HANDLE_VALUE; }
    bool Close() {
        const bool closed = !IsOpen() || CloseHandle(Handle) != 0;
        Handle = INVALID_HANDLE_VALUE;
        return closed;
    }
    HANDLE Handle;
};

// Everyone else may go on reading, writing or deleting while we look: a
// share mode of our own must never be the reason an attempt fails.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Only a file on a disk is read or replaced: a path can also name a pipe,
// whose reads wait for the other end, a console or another device. A
// folder only opens with backup semantics, asked for nowhere here; it is
// checked all the same.
bool IsDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION facts{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &facts) &&
           (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool ReadWholeFile(const char* path, unsigned char* buffer, std::size_t bufferSize,
                   std::int32_t& length, unsigned& permissions) {
    const std::wstring widePath = WidePath(path);
    if (widePath.empty()) {
        return false;
    }
    TFileHandle file(CreateFileW(widePath.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen() || !IsDiskFile(file.Handle)) {
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Handle, &size) || size.QuadPart < 0 || size.QuadPart > INT32_MAX ||
        static_cast<unsigned long long>(size.QuadPart) > bufferSize) {
        return false;
    }
    const DWORD wanted = static_cast<DWORD>(size.QuadPart);
    DWORD read = 0;
    if (!ReadFile(file.Handle, buffer, wanted, &read, nullptr) || read != wanted) {
        return false;
    }
    length = static_cast<std::int32_t>(wanted);
    // Windows files carry no mode bits; a new file gets the folder's rights.
    permissions = 0;
    return true;
}

bool TargetRefusesWriting(const char* path) {
    const std::wstring widePath = WidePath(path);
    if (widePath.empty()) {
        return true;
    }
    // The system refuses write access to the file of a running program
    // (sharing violation) and to a read-only file (access denied). Replacing
    // the file by a move could get round the second, so ask first. The
    // attribute is read as well: where the file system underneath does not
    // enforce it for this user (Wine run as root), the open alone would let
    // a read-only copy be replaced.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return true;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return true;
    }
    // A link is judged by the file it points to, as the open follows it;
    // the move later replaces the link itself and that file is never
    // written. Opening without truncating leaves the file as it is.
    TFileHandle file(CreateFileW(widePath.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsOpen()) {
        return !IsDiskFile(file.Handle);
    }
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND;
}

bool ReplaceWithImage(const char* path, const unsigned char* image, std::size_t length,
                      unsigned permissions) {
    (void)permissions;
    const std::wstring widePath = WidePath(path);
    if (widePath.empty() || length > MAXDWORD) {
        return false;
    }
    // A new file beside the target, so the final move stays on one volume
    // and is a rename, never a copy that could stop half way.
    std::wstring temporaryPath;
    TFileHandle file(INVALID_HANDLE_VALUE);
    for (unsigned attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
        temporaryPath = widePath + L"." + DecimalDigits(GetCurrentProcessId()) + L"." +
                        DecimalDigits(attempt) + L".tmp";
        // A new name only, never through a link that stands there.
        file.Handle = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (!file.IsOpen() && GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    if (!file.IsOpen()) {
        return false;
    }

    DWORD written = 0;
    bool good = WriteFile(file.Handle, image, static_cast<DWORD>(length), &written, nullptr) &&
                written == length;
    good = good && FlushFileBuffers(file.Handle);
    good = file.Close() && good;
    good = good && MoveFileExW(temporaryPath.c_str(), widePath.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!good) {
        DeleteFileW(temporaryPath.c_str());
    }
    return good;
}
