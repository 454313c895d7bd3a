// Feeds arbitrary bytes to the three text-to-value steps and to the buffer
// copy, and checks every result against the tests' own formulation of the
// reading rule (tests/support/ConversionOracle).
#include "convert/TextToValue.h"
#include "tests/support/ConversionOracle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckAllParsers(std::string_view text) {
    Check(DecimalTextToValue(text) == OracleValue(TOracleBox::Decimal, text));
    Check(HexTextToValue(text) == OracleValue(TOracleBox::Hex, text));
    Check(BinaryTextToValue(text) == OracleValue(TOracleBox::Binary, text));
}

// The copy must be the longest run of whole characters that fits, and must
// read as the original text does.
void CheckCopy(std::string_view text, std::size_t bufferSize) {
    const auto buffer = std::make_unique<char[]>(bufferSize);
    CopyTextIntoBuffer(text, buffer.get(), bufferSize);

    std::size_t expectedLength = 0;
    for (const TOracleCharacter& character : OracleCharacters(text)) {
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
