// The personalised copy's file work: read the program image, find the
// settings block by its start marker, put five setting characters into it and
// write the image out as a new program file. No window code.
#pragma once

#include "settings/BlockLayout.h"

#include <cstddef>
#include <cstdint>

// Finds the first offset i with scanStart <= i < length - 40 at which the 11
// marker bytes stand; -1 when there is none. Tests one byte per offset and
// compares the marker only where that byte is the marker's first.
std::int32_t FindSettingsBlock(const unsigned char* image, std::int32_t length,
                               const char (&marker)[kMarkerLength]);

// One whole attempt: reads sourcePath into imageBuffer (one read), patches the
// five settings at P + 11 .. P + 15 and writes targetPath. Returns true when
// targetPath now holds the whole patched image. On every failure targetPath is
// left exactly as it was and no partial or temporary file remains.
bool WritePersonalisedCopy(const char* sourcePath, const char* targetPath,
                           const char (&settings)[5], const char (&marker)[kMarkerLength],
                           unsigned char* imageBuffer, std::size_t imageBufferSize);
