// The system's own error box.
#pragma once

#include "vcl/Native.h"

#include <string>

// Over owner's window (when it shows), returning once it is dismissed.
void ShowErrorBox(TNativeForm* owner, const std::string& caption, const std::string& text);
