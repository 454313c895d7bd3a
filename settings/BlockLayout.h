// The numbers the settings block, its loading, the copy writer and the
// build checks share: one place for each.
#pragma once

#include <cstddef>
#include <cstdint>

// The first file offset the copy writer looks at. The program's link reads
// this line (cmake/ConfigBlockPlacement.cmake) to place the block at or
// beyond it.
inline constexpr std::int32_t kScanStart = 0x50000;

// "CONFIGstart", the five setting characters, filler, "CONFIGend".
inline constexpr int kConfigBlockSize = 40;
inline constexpr int kBlockLength = kConfigBlockSize;
inline constexpr int kMarkerLength = 11;
// Block offset of the first of the five setting characters.
inline constexpr int kFirstSettingOffset = kMarkerLength;

// The copy is made in one buffer of this size: the program file must stay
// under it.
inline constexpr std::size_t kImageBufferSize = 700000;
