// Text of several lines, as labels and the error box show it.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <string>
#include <vector>

// The lines of text, split at line feeds; an empty text is one empty line.
std::vector<std::string> SplitLines(const std::string& text);

// Width of the widest line and the height of all lines one under the other,
// in font.
TPoint TextExtent(const TFont& font, const std::string& text);
