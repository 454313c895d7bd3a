// Breaking a text into lines no wider than a width, as a message box does.
#pragma once

#include <functional>
#include <string>

// text with line breaks put in at spaces so that no line is wider than
// maxWidth by widthOf; a word wider than that is broken between characters.
// Line breaks already in the text stay.
std::string WrapText(const std::string& text, int maxWidth,
                     const std::function<int(const std::string&)>& widthOf);
