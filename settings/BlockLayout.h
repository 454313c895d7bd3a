// The numbers the settings block, its loading, the copy writer and the
// build checks share: one place for each.
#pragma once

#include <cstddef>
#include <cstdint>

// The block stands behind a pad of this many stored bytes, so that in the
// program file it lies at or beyond the offset the copy writer starts
// looking at.
inline constexpr std::int32_t kConfigPadSize = 0x50000;
inline constexpr std::int32_t kScanStart = kConfigPadSize;

// "CONFIGstart", the five setting characters, filler, "CONFIGend".
inline constexpr int kConfigBlockSize = 40;
inline constexpr int kBlockLength = kConfigBlockSize;
inline constexpr int kMarkerLength = 11;
// Block offset of the first of the five setting characters.
inline constexpr int kFirstSettingOffset = kMarkerLength;

// The copy is made in one buffer of this size: the program file must stay
// under it.
inline constexpr std::size_t kImageBufferSize = 700000;
