// The converter's rules formulated a second time, apart from convert/, for
// the tests that check the program on random input (the fuzz target, the
// soak test): the value a box's text reads as, and the texts the three
// boxes show for a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TOracleBox { Decimal, Hex, Binary };

// One character of a text: where it starts, its bytes, its first byte.
// Only a one-byte character can be a digit.
struct TOracleCharacter {
    std::size_t Start;
    std::size_t Length;
    unsigned char FirstByte;
};

// Splits text, up to its first NUL, into characters by a byte-at-a-time
// state machine: a continuation byte (0x80-0xBF) joins the current
// character while its lead byte still expects one; every other byte starts
// a new character.
std::vector<TOracleCharacter> OracleCharacters(std::string_view text);

// The value Enter in box reads from text: the digits of its notation among
// the first 11, 11 or 39 characters, hex and binary cut after 8 and 32 of
// them, accumulated exactly in 64 bits and held at 4294967295.
std::uint32_t OracleValue(TOracleBox box, std::string_view text);

// The letter case the Hex box keeps its text in.
enum class TOracleCase { AsWritten, Upper, Lower };

std::string OracleInCase(std::string text, TOracleCase letterCase);

struct TOracleTexts {
    std::string Decimal;
    std::string Hex;
    std::string Binary;
};

// What the boxes show for value: hex in pairs of digits or not, binary in
// groups of four or eight.
TOracleTexts OracleTexts(std::uint32_t value, bool hexPairs, bool binaryNibbles,
                         TOracleCase hexCase);
