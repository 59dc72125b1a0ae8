// The summary statistics of the active range that the history grid's hints show: sums, odd and low counts,
// repeats within the two look-backs, rounded standard deviations and AC values.
#pragma once

#include "SummaryStats.h"
#include "hvhu.h"

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>

// An error of the summary statistics that reaches the grid.
class SummaryStatsError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
