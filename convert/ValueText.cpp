#include "convert/ValueText.h"

#include "settings/SettingSlots.h"

#include <cstdio>
#include <cstring>

namespace {

// Only the first 50 bytes are cleared: the longest text (39 binary digits
// and spaces) and its terminator lie well inside them.
constexpr std::size_t kClearedBytes = 50;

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

// Writes bit 0 at the right end and walks left, one gap before each new
// group; the gaps keep the spaces written first. The terminator after the
// last digit comes from the clearing done beforehand. Bit 31 lands on
// position 0 in both layouts, so the walk never passes the start.
template <unsigned GroupSize, unsigned StartPosition>
void MakeBinaryText(std::uint32_t value, char* binaryText) {
    static_assert(StartPosition == 31 + 31 / GroupSize);
    std::memset(binaryText, ' ', StartPosition);
    for (unsigned group = 0; group < 32 / GroupSize; ++group) {
        const unsigned groupEnd = StartPosition - group * (GroupSize + 1);
        for (unsigned bit = 0; bit < GroupSize; ++bit) {
            binaryText[groupEnd - bit] = static_cast<char>('0' + (value & 1U));
            value >>= 1;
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
    if (SettingOn(hexPairs)) {
        MakeHexPairs(hexText);
    }
    if (SettingOn(binaryNibbles)) {
        MakeBinaryText<4, 38>(value, binaryText);
    } else {
        MakeBinaryText<8, 34>(value, binaryText);
    }
}

TValueTexts ValueTexts(std::uint32_t value, char hexPairs, char binaryNibbles) {
    char decimalText[100];
    char hexText[100];
    char binaryText[200];
    MakeValueTexts(value, hexPairs, binaryNibbles, decimalText, hexText, binaryText);
    return {decimalText, hexText, binaryText};
}
