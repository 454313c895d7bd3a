// The few file operations the personalised copy needs, one implementation
// per platform. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads a whole file into buffer with one read. Fails, reading nothing,
// when the file is missing, cannot be read or holds more than bufferSize
// bytes (or more than 2^31 - 1); fails on a short read. permissions are the
// file's mode bits where the platform has them.
bool ReadWholeFile(const char* path, unsigned char* buffer, std::size_t bufferSize,
                   std::int32_t& length, unsigned& permissions);

// True when an existing file at path may not be written: the file of a
// running program, a read-only file. No file at all may be written.
bool TargetRefusesWriting(const char* path);

// Makes path hold exactly image: written to a new file beside it, flushed to
// disk, then put in its place. On any failure path is left as it was and the
// new file is removed, so no partial file is ever left.
bool ReplaceWithImage(const char* path, const unsigned char* image, std::size_t length,
                      unsigned permissions);
