// The text-to-value steps of the three boxes. They are forgiving: they pick
// the digits of their notation from the first characters of the text, skip
// everything else, cut surplus hex and binary digits and clamp decimal input
// at 4294967295. No text is refused and nothing is reported.
//
// Text is UTF-8. A character outside ASCII counts as one character toward
// the scan limit, however many bytes it takes, and is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr int kDecimalScanLimit = 11;
inline constexpr int kHexScanLimit = 11;
inline constexpr int kBinaryScanLimit = 39;

std::uint32_t DecimalTextToValue(std::string_view text);
std::uint32_t HexTextToValue(std::string_view text);
std::uint32_t BinaryTextToValue(std::string_view text);

// Copies text into buffer as a zero-terminated string, cut so that it fits in
// bufferSize bytes (terminator included) without splitting a UTF-8 character.
// bufferSize must be at least 1.
void CopyTextIntoBuffer(std::string_view text, char* buffer, std::size_t bufferSize);
