#include "vcl/CharCase.h"

#include <cctype>

std::string ApplyCharCase(std::string text, TNativeCase mode) {
    if (mode == TNativeCase::Normal) {
        return text;
    }
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            continue; // part of a multi-byte character
        }
        c = static_cast<char>(mode == TNativeCase::Upper ? std::toupper(byte)
                                                         : std::tolower(byte));
    }
    return text;
}
