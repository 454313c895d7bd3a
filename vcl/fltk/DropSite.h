// The edit box's side of a drop (Edit.cpp), for the drop glue that finds
// the widget under the pointer.
#pragma once

#include <cstddef>
#include <string>

class Fl_Widget;

// The most bytes of incoming text the edit box can use with nothing of its
// text replaced, and the character boundary in its text nearest window
// point x; 0 when widget is no edit box or takes no drop now (hidden,
// disabled, read-only or full).
std::size_t EditDropRoom(Fl_Widget* widget, int x, int& position);
// Puts the text in at position, as a paste puts it in at the caret.
void EditDrop(Fl_Widget* widget, int position, const std::string& text);

// The character boundary in text (drawn in font at size, from its start)
// nearest offset pixels from its start.
int CharacterBoundaryAt(const char* text, int length, int font, int size, double offset);
