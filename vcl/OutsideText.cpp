#include "vcl/OutsideText.h"

#include "text/Utf8.h"
#include "vcl/CharCase.h"

#include <limits>

// Key to repaint with the box full (make bench): under Wine, whose edit
// control takes time growing with the square of its line, 8 ms at 1,000
// characters, 22 ms at 2,000, 38 ms at 4,096, 0.7 s at 32,767; on X 1 ms.
// FLTK's input also draws only about the first 1,024 bytes of its line.
// Only the first 39 characters can change the value anyway.
const std::size_t kUnlimitedBoxRoom = 1000;

namespace {

// A UTF-8 character of four bytes lies above the Basic Multilingual Plane:
// two UTF-16 units.
std::size_t UnitsOfCharacter(std::size_t bytes, TTextUnit unit) {
    return unit == TTextUnit::Utf16 && bytes == 4 ? 2 : 1;
}

bool EndsLine(char c) {
    // A NUL ends the text as a C string or Windows' clipboard text ends.
    return c == '\n' || c == '\r' || c == '\0';
}

} // namespace

std::size_t RoomForOutsideText(int maxLength, std::size_t unitsInBox, std::size_t unitsSelected) {
    const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : kUnlimitedBoxRoom;
    const std::size_t kept = unitsInBox - std::min(unitsSelected, unitsInBox);
    return limit > kept ? limit - kept : 0;
}

std::string TextForBox(std::string_view incoming, TNativeCase charCase, std::size_t room,
                       TTextUnit unit) {
    // One pass that stops at the room, so the cost follows what the box
    // takes, not what the peer sent.
    static const std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string text;
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < incoming.size() && !EndsLine(incoming[at])) {
        std::size_t maximal = 1;
        const std::size_t length = Utf8Detail::WellFormedLength(incoming, at, maximal);
        // A run of bytes that forms no character is one U+FFFD: one unit.
        const std::size_t units = length > 0 ? UnitsOfCharacter(length, unit) : 1;
        if (units > room - used) {
            break;
        }
        used += units;
        if (length > 0) {
            text.append(incoming.substr(at, length));
            at += length;
        } else {
            text.append(kReplacement);
            at += maximal;
        }
    }
    return ApplyCharCase(std::move(text), charCase);
}

std::size_t BytesThatCanMatter(std::size_t room) {
    // Each unit the box takes comes from at most four bytes; a character
    // of four bytes that does not fit is one more that must be seen whole,
    // and then it lies within the four bytes of a unit it leaves unused.
    const std::size_t kMax = std::numeric_limits<std::size_t>::max();
    return room > kMax / 4 ? kMax : room * 4;
}

std::size_t Utf16UnitsThatCanMatter(std::size_t room) {
    // A unit the box takes is a unit read (a lone surrogate becomes one
    // U+FFFD); one more shows whether a pair at the end fits whole.
    return room == std::numeric_limits<std::size_t>::max() ? room : room + 1;
}

std::size_t TextUnits(std::string_view text, TTextUnit unit) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, at);
        units += UnitsOfCharacter(length, unit);
        at += length;
    }
    return units;
}
