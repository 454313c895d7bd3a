#include "settings/CopyWriter.h"

#include "settings/ConfigBlock.h"
#include "settings/FileSystem.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kSettingCount = 5;

} // namespace

std::int32_t FindSettingsBlock(const unsigned char* image, std::int32_t length,
                               const char (&marker)[kMarkerLength]) {
    // Also keeps length - kBlockLength from overflowing for a negative length.
    if (length <= kScanStart + kBlockLength) {
        return -1;
    }
    const unsigned char first = static_cast<unsigned char>(marker[0]);
    for (std::int32_t i = kScanStart; i < length - kBlockLength; ++i) {
        if (image[i] == first && std::memcmp(image + i, marker, kMarkerLength) == 0) {
            return i;
        }
    }
    return -1;
}

bool WritePersonalisedCopy(const char* sourcePath, const char* targetPath,
                           const char (&settings)[5], const char (&marker)[kMarkerLength],
                           unsigned char* imageBuffer, std::size_t imageBufferSize) {
    std::int32_t length = 0;
    unsigned permissions = 0;
    // One read of the whole file; a file that does not fit is not read.
    if (!ReadWholeFile(sourcePath, imageBuffer, imageBufferSize, length, permissions)) {
        return false;
    }

    const std::int32_t position = FindSettingsBlock(imageBuffer, length, marker);
    if (position < 0) {
        return false;
    }
    for (int slot = 0; slot < kSettingCount; ++slot) {
        imageBuffer[position + kFirstSettingOffset + slot] =
            static_cast<unsigned char>(settings[slot]);
    }

    if (TargetRefusesWriting(targetPath)) {
        return false;
    }
    return ReplaceWithImage(targetPath, imageBuffer, static_cast<std::size_t>(length), permissions);
}
