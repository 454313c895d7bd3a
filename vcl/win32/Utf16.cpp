// UTF-8 in the library, UTF-16 in the wide Win32 calls.
#include "vcl/win32/Utf16.h"

#include "vcl/win32/Win32.h"

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The first call, given no buffer, returns the length in UTF-16 units, and the second fills a
    // string of that size. With the size passed, no terminator is counted, so "aé" (three bytes)
    // gives two units.
    int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    // The same two passes as Widen, this time counting UTF-8 bytes.
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}
