// A widget that takes text dropped onto it by another program; the drop
// glue finds it under the pointer.
#pragma once

#include <cstddef>
#include <string>

class TFltkDropSite {
  public:
    virtual ~TFltkDropSite() = default;
    // Whether a drop may go in now (the widget shown, enabled, editable).
    virtual bool TakesDrops() const = 0;
    // The character boundary nearest the window point x.
    virtual int DropPosition(int x) const = 0;
    // The most bytes of incoming text the widget can use with nothing of
    // its own text replaced.
    virtual std::size_t DropBytesWanted() const = 0;
    // Puts the text in at position, as a paste puts it in.
    virtual void Drop(int position, const std::string& text) = 0;
};

// The character boundary in text (drawn in font at size, from its start)
// nearest offset pixels from its start.
int CharacterBoundaryAt(const char* text, int length, int font, int size, double offset);
