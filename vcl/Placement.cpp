#include "vcl/Placement.h"

#include <algorithm>
#include <cstdlib>

TPoint CentredClientPosition(const TRect& desktop, const TRect& frame, int width, int height) {
    int outerWidth = frame.Left + width + frame.Right;
    int outerHeight = frame.Top + height + frame.Bottom;
    int left = desktop.Left + std::max(0, (desktop.Right - desktop.Left - outerWidth) / 2);
    int top = desktop.Top + std::max(0, (desktop.Bottom - desktop.Top - outerHeight) / 2);
    return {left + frame.Left, top + frame.Top};
}

int RoundedMulDiv(int a, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    long long product = static_cast<long long>(a) * numerator;
    long long half = std::abs(static_cast<long long>(denominator)) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}
