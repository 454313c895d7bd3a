/*
 * Sorts its own copy of the values and reads each quartile by linear interpolation between
 * neighbouring ranks.
 */
#include "tools/bench/Summary.h"

#include <algorithm>
#include <cstddef>

TSummary Summarise(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        // With 4 values, q = 0.25 gives position 0.75, so the result is 0.25 of the first value
        // plus 0.75 of the second.
        const double position = q * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(position);
        // The clamp keeps q = 1 and a single value from reading past the end.
        const std::size_t above = std::min(below + 1, values.size() - 1);
        const double fraction = position - static_cast<double>(below);
        return values[below] * (1 - fraction) + values[above] * fraction;
    };
    return {at(0.5), at(0.25), at(0.75), values.back()};
}
