#include "convert/ValueText.h"

#include <cstdio>
#include <cstring>

namespace {

// Only the first 50 bytes are cleared: the longest text (39 binary digits
// and spaces) and its terminator lie well inside them.
constexpr std::size_t kClearedBytes = 50;

bool SettingIsOn(char setting) {
    return setting == '1';
}

// "12345678" -> "12 34 56 78", in place. The moves go from the right end so
// that no digit is overwritten before it has moved.
void MakeHexPairs(char (&hexText)[100]) {
    hexText[11] = '\0';
    hexText[10] = hexText[7];
    hexText[9] = hexText[6];
    hexText[8] = ' ';
    hexText[7] = hexText[5];
    hexText[6] = hexText[4];
    hexText[5] = ' ';
    hexText[4] = hexText[3];
    hexText[3] = hexText[2];
    hexText[2] = ' ';
}

// Writes bit 0 at the right end and walks left; the position skipped before
// each new group keeps its space as the gap. The terminator after the last
// digit comes from the clearing done beforehand.
void MakeBinaryText(std::uint32_t value, bool nibbles, char (&binaryText)[200]) {
    const int groupSize = nibbles ? 4 : 8;
    const int startPosition = nibbles ? 38 : 34;
    std::memset(binaryText, ' ', static_cast<std::size_t>(startPosition));

    int writePosition = startPosition;
    for (int bit = 0; bit < 32; ++bit) {
        if (bit > 0 && bit % groupSize == 0) {
            --writePosition;
        }
        binaryText[writePosition] = ((value >> bit) & 1U) != 0 ? '1' : '0';
        if (writePosition > 0) {
            --writePosition;
        }
    }
}

} // namespace

void MakeValueTexts(std::uint32_t value, char hexPairs, char binaryNibbles,
                    char (&decimalText)[100], char (&hexText)[100], char (&binaryText)[200]) {
    std::memset(decimalText, 0, kClearedBytes);
    std::memset(hexText, 0, kClearedBytes);
    std::memset(binaryText, 0, kClearedBytes);

    std::snprintf(decimalText, sizeof decimalText, "%0lu", static_cast<unsigned long>(value));
    std::snprintf(hexText, sizeof hexText, "%08lx", static_cast<unsigned long>(value));
    if (SettingIsOn(hexPairs)) {
        MakeHexPairs(hexText);
    }
    MakeBinaryText(value, SettingIsOn(binaryNibbles), binaryText);
}

TValueTexts ValueTexts(std::uint32_t value, char hexPairs, char binaryNibbles) {
    char decimalText[100];
    char hexText[100];
    char binaryText[200];
    MakeValueTexts(value, hexPairs, binaryNibbles, decimalText, hexText, binaryText);
    return {decimalText, hexText, binaryText};
}
