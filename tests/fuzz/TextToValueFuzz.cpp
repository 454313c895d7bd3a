// Feeds arbitrary bytes to the three text-to-value steps and to the buffer
// copy, and checks every result against a second formulation of the reading
// rule written here independently: the text is first split into characters
// by a byte-at-a-time state machine, then filtered and accumulated exactly in
// 64 bits with saturation.
#include "convert/TextToValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// One character of the text: where it starts and its first byte. Only a
// one-byte character can be a digit.
struct TCharacter {
    std::size_t Start;
    std::size_t Length;
    unsigned char FirstByte;
};

// Splits the text, up to its first NUL, into characters: a continuation byte
// (0x80-0xBF) joins the current character while its lead byte still expects
// one; every other byte starts a new character.
std::vector<TCharacter> SplitIntoCharacters(const std::uint8_t* data, std::size_t size) {
    std::vector<TCharacter> characters;
    int continuationsExpected = 0;
    for (std::size_t i = 0; i < size && data[i] != 0; ++i) {
        const std::uint8_t byte = data[i];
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

// Digit value in the given base, or -1 if the character is not a digit of it.
int DigitValue(const TCharacter& character, unsigned base) {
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

std::uint32_t ExpectedValue(const std::vector<TCharacter>& characters, std::size_t scanLimit,
                            unsigned base, std::size_t digitsKept) {
    std::vector<int> digits;
    for (std::size_t i = 0; i < characters.size() && i < scanLimit; ++i) {
        const int digit = DigitValue(characters[i], base);
        if (digit >= 0) {
            digits.push_back(digit);
        }
    }
    if (digits.size() > digitsKept) {
        digits.resize(digitsKept);
    }
    const std::uint64_t kLargest = 0xFFFFFFFFULL;
    std::uint64_t value = 0;
    for (int digit : digits) {
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > kLargest) {
            value = kLargest;
        }
    }
    return static_cast<std::uint32_t>(value);
}

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckAllParsers(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::vector<TCharacter> characters = SplitIntoCharacters(bytes, text.size());
    Check(DecimalTextToValue(text) == ExpectedValue(characters, 11, 10, 11));
    Check(HexTextToValue(text) == ExpectedValue(characters, 11, 16, 8));
    Check(BinaryTextToValue(text) == ExpectedValue(characters, 39, 2, 32));
}

// The copy must be the longest run of whole characters that fits, and must
// read as the original text does.
void CheckCopy(std::string_view text, std::size_t bufferSize) {
    const auto buffer = std::make_unique<char[]>(bufferSize);
    CopyTextIntoBuffer(text, buffer.get(), bufferSize);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t expectedLength = 0;
    for (const TCharacter& character : SplitIntoCharacters(bytes, text.size())) {
        if (character.Start + character.Length > bufferSize - 1) {
            break;
        }
        expectedLength = character.Start + character.Length;
    }
    const std::string_view copy(buffer.get());
    Check(copy == text.substr(0, expectedLength));

    if (bufferSize >= 100) {
        Check(DecimalTextToValue(copy) == DecimalTextToValue(text));
        Check(HexTextToValue(copy) == HexTextToValue(text));
    }
    if (bufferSize >= 200) {
        Check(BinaryTextToValue(copy) == BinaryTextToValue(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAllParsers(text);
    CheckCopy(text, 100);
    CheckCopy(text, 200);
    // Small buffers make cuts inside multi-byte characters common.
    if (size > 0) {
        CheckCopy(text, static_cast<std::size_t>(data[0] % 16) + 1);
    }
    return 0;
}
