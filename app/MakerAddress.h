// The maker's web address, shown by the main window's caption and the About
// dialog.
#pragma once

inline constexpr const char* kMakerAddress = "www.numora.example";
