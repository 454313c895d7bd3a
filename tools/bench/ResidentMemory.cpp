/*
 * Reads the VmRSS line of /proc/PID/status, which is given in kB, and multiplies it by 1024. A
 * missing file or line gives -1.
 */
#include "tools/bench/ResidentMemory.h"

#include <cstdlib>
#include <fstream>
#include <string>

double ResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters "VmRSS:"; atof skips the spaces and stops at "kB".
            return std::atof(line.c_str() + 6) * 1024;
        }
    }
    return -1;
}
