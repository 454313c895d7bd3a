/*
 * Make exports Wine's settings into this process's environment, so every Wine process started
 * later inherits them, and copies the template into a fresh prefix. StartServer runs a persistent
 * wineserver. The destructor stops that server through the same environment and then deletes the
 * prefix.
 */
#include "tools/bench/WinePrefix.h"

#include "tests/support/Process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

TWinePrefix::~TWinePrefix() {
    if (server_) {
        RunProcess({"wineserver", "-k"});
    }
    // path_ is set before the copy is tried, so a partial copy is removed as well.
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

bool TWinePrefix::Make(const std::string& build, const std::string& name) {
    // The process id in the name keeps concurrent benches in separate prefixes.
    path_ = build + "/wine-template.runs/" + name + "-" + std::to_string(getpid());
    setenv("WINEPREFIX", path_.c_str(), 1);
    setenv("WINEARCH", "win64", 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
    if (RunProcess({NUMORA_WINE_TOOLS "/copy-prefix.sh", build + "/wine-template", path_}) != 0) {
        std::fprintf(stderr, "could not make the Wine prefix %s\n", path_.c_str());
        return false;
    }
    return true;
}

void TWinePrefix::StartServer() {
    RunProcess({"wineserver", "-p"});
    server_ = true;
}
