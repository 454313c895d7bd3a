// The text-making step: one 32-bit value in the three display forms.
// Hex letters are always lower case here; the Hex box's own letter-case mode
// makes upper case on screen.
#pragma once

#include <cstdint>
#include <string>

// Writes the decimal, hex and binary forms of value into the three buffers,
// step for step as the display does it: the first 50 bytes of each buffer
// are cleared first, the hex pairs are moved in place from the right, and the
// binary text is built from bit 0 leftward.
void MakeValueTexts(std::uint32_t value, char hexPairs, char binaryNibbles, char (&decimalText)[100],
                    char (&hexText)[100], char (&binaryText)[200]);

struct TValueTexts {
    std::string Decimal;
    std::string Hex;
    std::string Binary;
};

// The same three texts as strings, for tests and callers without buffers.
TValueTexts ValueTexts(std::uint32_t value, char hexPairs, char binaryNibbles);
