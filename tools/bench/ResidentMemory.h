// How much memory a running program holds.
#pragma once

#include <sys/types.h>

// Its resident set (VmRSS) in bytes, -1 when it is gone.
double ResidentBytes(pid_t pid);
