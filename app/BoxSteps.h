// The steps between the main window's boxes and the conversion core.
#pragma once

// Formats CurrentValue by WorkingSettings into the three text buffers, writes
// them into the three boxes and repaints the boxes at once.
void DisplayValue();

// Each reads its own box into its text buffer and sets CurrentValue.
void ParseDecimal();
void ParseHex();
void ParseBinary();
