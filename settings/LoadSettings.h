// Start-up loading of the settings block into WorkingSettings.
#pragma once

// Copies the five setting characters unchanged and applies the font face to
// the main window's boxes. The letter case setting is loaded, not applied.
void LoadSettings();
