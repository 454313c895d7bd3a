// What a single-line edit box takes of text that comes from outside the
// keyboard: a paste, a drop, an assistive technology's write. Every such
// path goes through here, so both systems take in the same text, and no
// peer can hand a box more than it can use.
#pragma once

#include "vcl/Native.h" // TNativeCase

#include <cstddef>
#include <string>
#include <string_view>

// What the system's box counts: FLTK's input counts characters, Windows'
// EDIT UTF-16 units.
enum class TTextUnit { Character, Utf16 };

// The most units a box without a MaxLength takes from outside (measured so
// typing into the full box stays under 50 ms a key on both systems).
extern const std::size_t kUnlimitedBoxRoom;

// Room a box has for text from outside, in its system's units: its MaxLength
// (0 = the bound above) less what stays of its text once the selection is
// replaced; never negative.
std::size_t RoomForOutsideText(int maxLength, std::size_t unitsInBox, std::size_t unitsSelected);

// What the box takes: the first line, valid UTF-8, in the box's case, cut to
// `room` units without splitting a character (or a surrogate pair).
std::string TextForBox(std::string_view incoming, TNativeCase charCase, std::size_t room,
                       TTextUnit unit);

// The most bytes of incoming UTF-8 (or Latin-1) text that TextForBox can use
// for that room: a receiver stops reading a transfer there.
std::size_t BytesThatCanMatter(std::size_t room);

// The same in UTF-16 units, for text that arrives as UTF-16 (Windows'
// clipboard) and is made UTF-8 with each lone surrogate as U+FFFD.
std::size_t Utf16UnitsThatCanMatter(std::size_t room);

// How many units text (UTF-8, as a box holds it) takes in a box.
std::size_t TextUnits(std::string_view text, TTextUnit unit);
