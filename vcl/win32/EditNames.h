// The names screen readers read for the edit boxes: hidden labels, made
// only once a reader asks.
#pragma once

// A reader (or any other accessibility client) has asked one of the
// program's windows for its object: every box with a name gets its label
// now, before the client reads it, and every box made later gets its own
// along with its window. Until then no box has one: each label is a window
// more, and under Wine every window costs a dozen wineserver round trips
// before the first window is up.
void MakeEditNames();
