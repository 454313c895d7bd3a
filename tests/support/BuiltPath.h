// A path the build gives a test, as the test's system opens it: a Windows
// build made on Linux runs its tests under Wine, which has the Unix root as
// drive Z:, and from any other drive a Unix path would miss.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path BuiltPath(std::string path) {
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
#endif
    return std::filesystem::u8path(path);
}
