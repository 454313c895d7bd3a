// The library's own error box, which this backend shows, as the user sees it.
#pragma once

#include "tests/driver/TestDriver.h"

#include <optional>

// The box while one is up; on the GUI thread.
std::optional<TErrorBoxView> LibraryErrorBoxView();
