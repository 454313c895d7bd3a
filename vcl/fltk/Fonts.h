// Fonts by name on FLTK.
#pragma once

#include <FL/Enumerations.H>

#include <string>

// The FLTK font for a font name and style, registered on first use.
Fl_Font ToFlFont(const std::string& name, unsigned style);
// Maps the classic font names to installed faces with the same metrics,
// once, before the first text is measured or drawn.
void EnsureClassicFontAliases();
