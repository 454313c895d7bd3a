#include "tests/support/ProgramSections.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Little-endian field of the image, or nullopt when it lies outside it.
template <typename T>
std::optional<T> Field(const std::string& image, std::size_t offset) {
    if (offset > image.size() || image.size() - offset < sizeof(T)) {
        return std::nullopt;
    }
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<T>(static_cast<unsigned char>(image[offset + i])) << (8 * i);
    }
    return value;
}

std::string_view NameAt(const std::string& image, std::size_t offset, std::size_t most) {
    if (offset >= image.size()) {
        return {};
    }
    std::string_view rest(image.data() + offset, std::min(most, image.size() - offset));
    return rest.substr(0, rest.find('\0'));
}

std::optional<TFileRange> FindElfSection(const std::string& image, std::string_view name) {
    constexpr std::uint32_t kNoBits = 8;
    // 64-bit, little-endian.
    if (image.size() < 6 || image[4] != 2 || image[5] != 1) {
        return std::nullopt;
    }
    auto table = Field<std::uint64_t>(image, 0x28);
    auto entrySize = Field<std::uint16_t>(image, 0x3A);
    auto count = Field<std::uint16_t>(image, 0x3C);
    auto namesIndex = Field<std::uint16_t>(image, 0x3E);
    if (!table || !entrySize || !count || !namesIndex || *entrySize < 0x40) {
        return std::nullopt;
    }
    auto entry = [&](std::size_t index) { return *table + index * *entrySize; };
    auto names = Field<std::uint64_t>(image, entry(*namesIndex) + 0x18);
    if (!names) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < *count; ++i) {
        auto nameOffset = Field<std::uint32_t>(image, entry(i));
        auto type = Field<std::uint32_t>(image, entry(i) + 4);
        auto offset = Field<std::uint64_t>(image, entry(i) + 0x18);
        auto size = Field<std::uint64_t>(image, entry(i) + 0x20);
        if (!nameOffset || !type || !offset || !size) {
            return std::nullopt;
        }
        if (NameAt(image, *names + *nameOffset, 256) == name) {
            return TFileRange{*offset, *type == kNoBits ? 0 : *size};
        }
    }
    return std::nullopt;
}

std::optional<TFileRange> FindPeSection(const std::string& image, std::string_view name) {
    auto header = Field<std::uint32_t>(image, 0x3C);
    if (!header || *header > image.size() ||
        image.compare(*header, 4, std::string("PE\0\0", 4)) != 0) {
        return std::nullopt;
    }
    auto count = Field<std::uint16_t>(image, *header + 6);
    auto optionalSize = Field<std::uint16_t>(image, *header + 20);
    if (!count || !optionalSize) {
        return std::nullopt;
    }
    const std::size_t table = *header + 24 + *optionalSize;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t entry = table + i * 40;
        auto virtualSize = Field<std::uint32_t>(image, entry + 8);
        auto rawSize = Field<std::uint32_t>(image, entry + 16);
        auto rawOffset = Field<std::uint32_t>(image, entry + 20);
        if (!virtualSize || !rawSize || !rawOffset) {
            return std::nullopt;
        }
        if (NameAt(image, entry, 8) == name) {
            // The stored part is rounded up to the file alignment; what lies
            // past the section's own size is not the section's.
            return TFileRange{*rawOffset, std::min(*virtualSize, *rawSize)};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TFileRange> FindSection(const std::string& image, std::string_view name) {
    if (image.compare(0, 4, "\x7f" "ELF") == 0) {
        return FindElfSection(image, name);
    }
    if (image.compare(0, 2, "MZ") == 0) {
        return FindPeSection(image, name);
    }
    return std::nullopt;
}
