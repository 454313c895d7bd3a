// Reading window properties and waiting for one X event, leaving the rest
// of the queue to the toolkit.
#pragma once

#include <vector>

// A 32-bit property of a window (atoms, windows, cardinals); empty when absent.
std::vector<long> WindowProperty32(unsigned long window, const char* property, unsigned long type);
// Takes the one event that matches off the queue, leaving every other event
// for the toolkit; false when none came within milliseconds.
bool TakeMatchingEvent(bool (*matches)(const void* event, const void* wanted), const void* wanted,
                       int milliseconds, void* event);
