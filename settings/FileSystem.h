// The few file operations the personalised copy needs, one implementation
// per platform. Paths are UTF-8. None of them waits on another process: only a
// regular file on disk is ever read or replaced, and anything else at a
// path (a folder, a FIFO or pipe, a device) fails at once.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads a whole file into buffer with one read. Fails, reading nothing,
// when the file is missing, is not a regular file (a link counts as what it
// points to), cannot be read or holds more than bufferSize
// bytes (or more than 2^31 - 1); fails on a short read. permissions are the
// file's mode bits where the platform has them.
bool ReadWholeFile(const char* path, unsigned char* buffer, std::size_t bufferSize,
                   std::int32_t& length, unsigned& permissions);

// True when what is at path may not be replaced: anything but a regular
// file, the file of a running program, a read-only file. No file at all,
// or a link that points to nothing, may be replaced; any other link counts
// as what it points to.
bool TargetRefusesWriting(const char* path);

// Makes path hold exactly image: written to a new file beside it, flushed to
// disk, then put in its place; a link at path is replaced itself, never
// written through. On any failure path is left as it was and the new file
// is removed, so no partial file is ever left.
bool ReplaceWithImage(const char* path, const unsigned char* image, std::size_t length,
                      unsigned permissions);
