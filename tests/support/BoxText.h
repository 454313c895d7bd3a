// How the tests of text from other programs speak of what a box holds:
// its length in characters, and a short form of it for a failure message.
#pragma once

#include "text/Utf8.h"

#include <cstddef>
#include <string>

inline std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

inline std::string Shown(const std::string& text) {
    return text.size() <= 40
               ? text
               : text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)";
}
