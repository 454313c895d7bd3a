// A small PNG writer for the test drivers' screenshots, the same on every
// system: the pictures are for a person to look at, not to keep small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels: width * height values 0xAARRGGBB or 0x00RRGGBB, top row first;
// the top byte is ignored and the picture is stored as 8-bit RGB.
std::vector<unsigned char> EncodePng(int width, int height,
                                     const std::vector<std::uint32_t>& pixels);

// path is UTF-8. False when the pixels do not match the size or the file
// cannot be written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels);
