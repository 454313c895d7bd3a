// The letter case an edit box keeps its text in.
#pragma once

#include "vcl/Native.h"

#include <string>

// text with every ASCII letter in mode's case; other characters, bytes of
// multi-byte ones included, stay as they are.
std::string ApplyCharCase(std::string text, TNativeCase mode);
