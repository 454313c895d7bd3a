// Where a section of a built program lies in its file: read from the section
// table of an ELF64 or a PE32+ file, the two kinds the program is built as.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TFileRange {
    std::size_t Offset = 0;
    std::size_t Size = 0; // bytes stored in the file; 0 for zero-filled data
};

// The section of that name in the image, if its table names one and the
// table lies inside the image.
std::optional<TFileRange> FindSection(const std::string& image, std::string_view name);
