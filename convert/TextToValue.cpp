#include "convert/TextToValue.h"

#include "text/Utf8.h"

#include <algorithm>

namespace {

constexpr std::size_t kHexDigitsKept = 8;
constexpr std::size_t kBinaryDigitsKept = 32;
constexpr double kLargestValue = 4294967295.0;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsBinaryDigit(char c) {
    return c == '0' || c == '1';
}

// Examines at most scanLimit characters from the start of the text and hands
// those of the notation to takeDigit, in order; everything else, a character
// outside ASCII included, is skipped but still counts toward the limit. Only
// the first digitsKept digits are taken: the rest of the run is cut.
//
// The box text reaches the parser through a zero-terminated buffer, so a NUL
// ends the text there, as it would in the buffer.
template <typename IsDigit, typename TakeDigit>
void ScanDigits(std::string_view text, int scanLimit, IsDigit isDigit, std::size_t digitsKept,
                TakeDigit takeDigit) {
    std::size_t position = 0;
    std::size_t digitsTaken = 0;
    for (int examined = 0; examined < scanLimit && position < text.size(); ++examined) {
        const char c = text[position];
        if (c == '\0') {
            return;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            position += Utf8CharacterLength(text, position);
            continue;
        }
        if (isDigit(c)) {
            takeDigit(c);
            if (++digitsTaken == digitsKept) {
                return;
            }
        }
        ++position;
    }
}

std::uint32_t HexDigitValue(char c) {
    if (IsDecimalDigit(c)) {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    return static_cast<std::uint32_t>(c - 'A' + 10);
}

} // namespace

std::uint32_t DecimalTextToValue(std::string_view text) {
    // The accumulator only ever holds whole numbers far below 2^53, so every
    // step is exact; the clamp after each digit keeps it there. The scan
    // limit allows at most 11 digits, so no cut is needed here.
    double accumulator = 0.0;
    bool firstDigit = true;
    ScanDigits(text, kDecimalScanLimit, IsDecimalDigit, kDecimalScanLimit, [&](char digit) {
        if (!firstDigit) {
            accumulator *= 10.0;
        }
        firstDigit = false;
        accumulator += digit - '0';
        if (accumulator > kLargestValue) {
            accumulator = kLargestValue;
        }
    });
    return static_cast<std::uint32_t>(accumulator);
}

std::uint32_t HexTextToValue(std::string_view text) {
    // At most 8 digits, so the value always fits.
    std::uint32_t value = 0;
    ScanDigits(text, kHexScanLimit, IsHexDigit, kHexDigitsKept,
               [&](char digit) { value = (value << 4) | HexDigitValue(digit); });
    return value;
}

std::uint32_t BinaryTextToValue(std::string_view text) {
    // At most 32 digits, so the value always fits.
    std::uint32_t value = 0;
    ScanDigits(text, kBinaryScanLimit, IsBinaryDigit, kBinaryDigitsKept,
               [&](char digit) { value = (value << 1) | (digit == '1' ? 1U : 0U); });
    return value;
}

// Walks whole characters, decoded as the parsers decode them, and stops
// before the first one that would not fit, so the copy never ends in part of
// a character. A NUL ends the text, as in the parsers.
//
// The cut never changes a parsed value: a character is at most 4 bytes, so
// the 11 or 39 characters a parser examines take at most 44 or 156 bytes,
// well inside the 100- and 200-byte buffers the boxes are copied into.
void CopyTextIntoBuffer(std::string_view text, char* buffer, std::size_t bufferSize) {
    text = text.substr(0, text.find('\0'));
    const std::size_t room = bufferSize - 1;
    // A text that fits is copied whole; only a cut needs the characters.
    std::size_t copied = text.size() <= room ? text.size() : 0;
    while (copied < text.size()) {
        const std::size_t length = Utf8CharacterLength(text, copied);
        if (copied + length > room) {
            break;
        }
        copied += length;
    }
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = '\0';
}
