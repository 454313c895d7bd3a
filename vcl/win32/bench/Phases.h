// The start-up phases of a bench build of a Windows program: when each one
// ended, on the performance counter, and the process's resident memory then.
// Kept in memory and written at once to the file NUMORA_PHASES names, one
// line a phase ("name counter bytes"), so that the marks cost next to
// nothing. Under Wine the counter is the host's CLOCK_MONOTONIC_RAW in units
// of 100 ns, which lets the bench on the host line it up with the time it
// started the program. A build without NUMORA_PHASES marks nothing.
#pragma once

#ifdef NUMORA_PHASES
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>

namespace numora_phases {

struct TMark {
    const char* Name;
    LONGLONG Counter;
    SIZE_T Resident;
};

inline TMark marks[16];
inline int markCount = 0;

} // namespace numora_phases

inline void MarkPhase(const char* name) {
    using namespace numora_phases;
    if (markCount == static_cast<int>(sizeof marks / sizeof marks[0])) {
        return;
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    marks[markCount++] = {name, now.QuadPart, memory.WorkingSetSize};
}

// Writes the marks so far; the bench reads them once the window is up.
inline void WritePhases() {
    using namespace numora_phases;
    const char* path = std::getenv("NUMORA_PHASES");
    if (!path) {
        return;
    }
    // A path of the host, as Wine shows it on its drive Z:.
    char windowsPath[MAX_PATH];
    std::snprintf(windowsPath, sizeof windowsPath, "Z:%s", path);
    if (FILE* file = std::fopen(windowsPath, "w")) {
        for (int i = 0; i < markCount; ++i) {
            std::fprintf(file, "%s %lld %llu\n", marks[i].Name,
                         static_cast<long long>(marks[i].Counter),
                         static_cast<unsigned long long>(marks[i].Resident));
        }
        std::fclose(file);
    }
}
#else
inline void MarkPhase(const char*) {}
inline void WritePhases() {}
#endif
