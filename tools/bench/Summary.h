// What a bench reports of a set of figures.
#pragma once

#include <vector>

struct TSummary {
    double Median = 0;
    double Low = 0, High = 0; // the first and third quartiles
    double Highest = 0;
};

// All zero for no figures; a quartile between two figures lies between
// them as its rank does.
TSummary Summarise(std::vector<double> values);
