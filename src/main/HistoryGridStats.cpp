// The summary statistics of the active range.
#include "HistoryGridStats.h"

#include <cmath>

std::int32_t RoundHalfEven(double value) {
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw std::range_error("RoundHalfEven: value out of range");
    return std::int32_t(r);
}
