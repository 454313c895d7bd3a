#include "convert/TextToValue.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kHexDigitsKept = 8;
constexpr std::size_t kBinaryDigitsKept = 32;
constexpr double kLargestValue = 4294967295.0;

// How many bytes the character starting at text[position] takes.
//
// Decoding is permissive, since box texts are never refused: a lead byte
// 0xC0-0xDF, 0xE0-0xEF or 0xF0-0xF7 announces a character of 2, 3 or 4 bytes,
// and takes the continuation bytes (0x80-0xBF) that follow it, up to that
// length; it ends early at the first byte that is not a continuation byte or
// at the end of the text. Any other byte (ASCII, a stray continuation byte,
// 0xF8-0xFF) is one character by itself. So every character is 1 to 4 bytes.
std::size_t CharacterLength(std::string_view text, std::size_t position) {
    const auto leadByte = static_cast<unsigned char>(text[position]);
    std::size_t announcedLength = 1;
    if (leadByte >= 0xC0 && leadByte <= 0xDF) {
        announcedLength = 2;
    } else if (leadByte >= 0xE0 && leadByte <= 0xEF) {
        announcedLength = 3;
    } else if (leadByte >= 0xF0 && leadByte <= 0xF7) {
        announcedLength = 4;
    }

    std::size_t length = 1;
    while (length < announcedLength && position + length < text.size()) {
        const auto nextByte = static_cast<unsigned char>(text[position + length]);
        if (nextByte < 0x80 || nextByte > 0xBF) {
            break;
        }
        ++length;
    }
    return length;
}

// The box text reaches the parser through a zero-terminated buffer, so a NUL
// inside the view ends the text there, as it would in the buffer.
std::string_view UpToFirstNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsBinaryDigit(char c) {
    return c == '0' || c == '1';
}

// Examines at most scanLimit characters from the start of the text and
// collects those of the notation; everything else, a character outside ASCII
// included, is skipped but still counts toward the limit. The run is then
// cut after its first digitsKept digits.
std::string CollectDigits(std::string_view text, int scanLimit, bool (*isDigit)(char),
                          std::size_t digitsKept) {
    text = UpToFirstNul(text);
    std::string digits;
    std::size_t position = 0;
    for (int examined = 0; examined < scanLimit && position < text.size(); ++examined) {
        const std::size_t length = CharacterLength(text, position);
        if (length == 1 && isDigit(text[position])) {
            digits += text[position];
        }
        position += length;
    }
    if (digits.size() > digitsKept) {
        digits.resize(digitsKept);
    }
    return digits;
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
    // The scan limit allows at most 11 digits, so no cut is needed here.
    const std::string digits =
        CollectDigits(text, kDecimalScanLimit, IsDecimalDigit, kDecimalScanLimit);

    // The accumulator only ever holds whole numbers far below 2^53, so every
    // step is exact; the clamp after each digit keeps it there.
    double accumulator = 0.0;
    bool firstDigit = true;
    for (char digit : digits) {
        if (!firstDigit) {
            accumulator *= 10.0;
        }
        firstDigit = false;
        accumulator += digit - '0';
        if (accumulator > kLargestValue) {
            accumulator = kLargestValue;
        }
    }
    return static_cast<std::uint32_t>(accumulator);
}

std::uint32_t HexTextToValue(std::string_view text) {
    // At most 8 digits, so the value always fits.
    std::uint32_t value = 0;
    for (char digit : CollectDigits(text, kHexScanLimit, IsHexDigit, kHexDigitsKept)) {
        value = (value << 4) | HexDigitValue(digit);
    }
    return value;
}

std::uint32_t BinaryTextToValue(std::string_view text) {
    // At most 32 digits, so the value always fits.
    std::uint32_t value = 0;
    for (char digit : CollectDigits(text, kBinaryScanLimit, IsBinaryDigit, kBinaryDigitsKept)) {
        value = (value << 1) | (digit == '1' ? 1U : 0U);
    }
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
    text = UpToFirstNul(text);
    const std::size_t room = bufferSize - 1;
    std::size_t copied = 0;
    while (copied < text.size()) {
        const std::size_t length = CharacterLength(text, copied);
        if (copied + length > room) {
            break;
        }
        copied += length;
    }
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = '\0';
}
