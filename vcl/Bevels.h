// The lines a panel's bevels and a bevel control are drawn with: shadow
// colour on the edges a lowered cut turns away from the light (left and
// top), highlight on the others; the other way round for a raised cut.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"

#include <vector>

// A panel of width x height: the outer bevel's rings from the edge inwards,
// then the inner bevel's inside it, each ring bevelWidth pixels deep.
std::vector<TNativeLine> PanelLines(int width, int height, TBevelCut outer, TBevelCut inner,
                                    int bevelWidth);

// A bevel control of width x height: a box, or an etched line where the
// control is two pixels high or wide.
std::vector<TNativeLine> BevelLines(int width, int height, TBevelCut style);
