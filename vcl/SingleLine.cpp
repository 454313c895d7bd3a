#include "vcl/SingleLine.h"

#include "text/Utf8.h"

std::string SingleLineText(std::string_view text) {
    // As the platform's own single-line edit box keeps only the first line.
    const std::size_t lineBreak = text.find_first_of("\r\n");
    return ValidUtf8(text.substr(0, lineBreak));
}
