// Reading UTF-8, the one way the converter and the class library step
// through text by characters.
#pragma once

#include <cstddef>
#include <string_view>

// How many bytes the character starting at text[at] takes, 1 to 4.
//
// Permissive, since no text is ever refused: a lead byte 0xC0-0xDF,
// 0xE0-0xEF or 0xF0-0xF7 announces a character of 2, 3 or 4 bytes and takes
// the continuation bytes (0x80-0xBF) that follow it, up to that length; it
// ends early at the first byte that is not a continuation byte or at the end
// of the text. Any other byte (ASCII, a stray continuation byte, 0xF8-0xFF)
// is one character by itself.
inline std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t announced = 1;
    if (lead >= 0xC0 && lead <= 0xDF) {
        announced = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        announced = 3;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        announced = 4;
    }
    std::size_t length = 1;
    while (length < announced && at + length < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + length]);
        if (next < 0x80 || next > 0xBF) {
            break;
        }
        ++length;
    }
    return length;
}
