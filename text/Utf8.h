// Reading UTF-8, the one way the converter and the class library step
// through text by characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8Detail {

// The length of the well-formed character at text[at], 0 when none starts
// there; maximal is set to the length of the longest prefix that could
// still have begun one (Unicode's "maximal subpart"), at least 1.
inline std::size_t WellFormedLength(std::string_view text, std::size_t at, std::size_t& maximal) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    maximal = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms, no surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // No overlong forms, nothing above U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            return 0;
        }
        const unsigned char next = byte(i);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return 0;
        }
        maximal = i + 1;
    }
    return length;
}

} // namespace Utf8Detail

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

// Characters of text, as Utf8CharacterLength steps through it.
inline std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

// The byte offset where character number characters starts; the text's
// length for one past its end.
inline std::size_t Utf8ByteOffset(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (; at < text.size() && characters > 0; --characters) {
        at += Utf8CharacterLength(text, at);
    }
    return at;
}

// How many characters start before byte offset bytes: the number of the
// character that starts there.
inline std::size_t Utf8CharacterIndex(std::string_view text, std::size_t bytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size() && at < bytes; at += Utf8CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

// The code point of the character at text[at]; U+FFFD for one that is not
// well formed.
inline char32_t Utf8CodePoint(std::string_view text, std::size_t at) {
    std::size_t maximal = 0;
    const std::size_t length = Utf8Detail::WellFormedLength(text, at, maximal);
    if (length == 0) {
        return 0xFFFD;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return code;
}

// text as valid UTF-8: every maximal run of bytes that does not form a
// character (a stray continuation byte, a lead byte cut short, an overlong
// form, a surrogate, a code above U+10FFFF) becomes U+FFFD, one for each
// such run, as the Unicode standard recommends.
inline std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t maximal = 1;
        const std::size_t length = Utf8Detail::WellFormedLength(text, at, maximal);
        if (length > 0) {
            valid.append(text.substr(at, length));
            at += length;
        } else {
            valid.append("\xEF\xBF\xBD");
            at += maximal;
        }
    }
    return valid;
}

// Latin-1 text (each byte one character, U+0000 to U+00FF) as UTF-8.
inline std::string Latin1ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

// UTF-8 text as Latin-1, for readers that ask for X's STRING: each
// character up to U+00FF becomes its byte; any other character, and every
// run of bytes that forms none, becomes '?'.
inline std::string Utf8ToLatin1(std::string_view text) {
    std::string latin1;
    latin1.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t maximal = 1;
        const std::size_t length = Utf8Detail::WellFormedLength(text, at, maximal);
        if (length == 1) {
            latin1.push_back(text[at]);
        } else if (length == 2 && static_cast<unsigned char>(text[at]) <= 0xC3) {
            const auto lead = static_cast<unsigned char>(text[at]);
            const auto next = static_cast<unsigned char>(text[at + 1]);
            latin1.push_back(static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F)));
        } else {
            latin1.push_back('?');
        }
        at += length > 0 ? length : maximal;
    }
    return latin1;
}
