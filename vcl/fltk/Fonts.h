// Fonts by name on FLTK.
#pragma once

#include <FL/Enumerations.H>

#include <string>

// The FLTK font for a font name and style, registered on first use.
Fl_Font ToFlFont(const std::string& name, unsigned style);
// Maps the classic font names to installed faces with the same metrics,
// once, before the first text is measured or drawn.
void EnsureClassicFontAliases();
// The width of text drawn on one line in FLTK's font at size, and the
// line's height.
void MeasureLine(Fl_Font font, int size, const std::string& text, int& width, int& height);
