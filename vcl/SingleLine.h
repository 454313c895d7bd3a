// What a single-line edit box takes in of pasted or set-by-others text.
#pragma once

#include <string>
#include <string_view>

// The text up to its first line break (line feed or carriage return), as
// valid UTF-8: a byte that forms no character becomes U+FFFD. A text
// without a line break is only made valid.
std::string SingleLineText(std::string_view text);
