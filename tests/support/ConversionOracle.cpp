#include "tests/support/ConversionOracle.h"

namespace {

// Digit value in base, or -1 if the character is not a digit of it.
int DigitValue(const TOracleCharacter& character, unsigned base) {
    if (character.Length != 1) {
        return -1;
    }
    const unsigned char c = character.FirstByte;
    unsigned value = 99;
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
        value = static_cast<unsigned>(c - 'a') + 10;
    } else if (c >= 'A' && c <= 'Z') {
        value = static_cast<unsigned>(c - 'A') + 10;
    }
    return value < base ? static_cast<int>(value) : -1;
}

} // namespace

std::vector<TOracleCharacter> OracleCharacters(std::string_view text) {
    std::vector<TOracleCharacter> characters;
    int continuationsExpected = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && byte <= 0xBF && continuationsExpected > 0) {
            ++characters.back().Length;
            --continuationsExpected;
            continue;
        }
        characters.push_back({i, 1, byte});
        if (byte >= 0xF0 && byte <= 0xF7) {
            continuationsExpected = 3;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            continuationsExpected = 2;
        } else if (byte >= 0xC0 && byte <= 0xDF) {
            continuationsExpected = 1;
        } else {
            continuationsExpected = 0;
        }
    }
    return characters;
}

std::uint32_t OracleValue(TOracleBox box, std::string_view text) {
    struct TRule {
        std::size_t ScanLimit;
        unsigned Base;
        std::size_t DigitsKept;
    };
    const TRule rule = box == TOracleBox::Decimal ? TRule{11, 10, 11}
                       : box == TOracleBox::Hex   ? TRule{11, 16, 8}
                                                  : TRule{39, 2, 32};
    const std::vector<TOracleCharacter> characters = OracleCharacters(text);
    std::vector<int> digits;
    for (std::size_t i = 0; i < characters.size() && i < rule.ScanLimit; ++i) {
        const int digit = DigitValue(characters[i], rule.Base);
        if (digit >= 0) {
            digits.push_back(digit);
        }
    }
    if (digits.size() > rule.DigitsKept) {
        digits.resize(rule.DigitsKept);
    }
    const std::uint64_t kLargest = 0xFFFFFFFFULL;
    std::uint64_t value = 0;
    for (int digit : digits) {
        value = value * rule.Base + static_cast<std::uint64_t>(digit);
        if (value > kLargest) {
            value = kLargest;
        }
    }
    return static_cast<std::uint32_t>(value);
}

std::string OracleInCase(std::string text, TOracleCase letterCase) {
    for (char& c : text) {
        if (letterCase == TOracleCase::Upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (letterCase == TOracleCase::Lower && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

TOracleTexts OracleTexts(std::uint32_t value, bool hexPairs, bool binaryNibbles,
                         TOracleCase hexCase) {
    std::string hex;
    for (int shift = 28; shift >= 0; shift -= 4) {
        if (hexPairs && shift != 28 && shift % 8 == 4) {
            hex += ' ';
        }
        hex += "0123456789abcdef"[(value >> shift) & 15u];
    }
    std::string binary;
    const int group = binaryNibbles ? 4 : 8;
    for (int bit = 31; bit >= 0; --bit) {
        binary += ((value >> bit) & 1u) ? '1' : '0';
        if (bit > 0 && bit % group == 0) {
            binary += ' ';
        }
    }
    return {std::to_string(value), OracleInCase(hex, hexCase), binary};
}
