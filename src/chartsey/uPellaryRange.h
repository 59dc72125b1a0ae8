// The band of sums, centred on the middle of all possible sums, that holds about 70% of the k-number
// combinations of 1..n, with the most frequent sums and the band's share.
#pragma once

#include <cstdint>

struct tPellaryRange {
    std::int32_t ModeLow = 0;
    std::int32_t ModeHigh = 0;
    std::int32_t RangeLow = 0;
    std::int32_t RangeHigh = 0;
    // The band's share of all combinations in per cent, two decimals (70.55).
    double Percent = 0;

    // All zero: the game has no band.
    bool IsNone() const { return ModeLow == 0 && ModeHigh == 0 && RangeLow == 0 && RangeHigh == 0 && Percent == 0; }
    bool operator==(const tPellaryRange&) const = default;
};

// The band of a game drawing k numbers from 1..n: k 3..10 with n 15..99 (but k = 10 only up to n = 80),
// and the one 12-of-24 game; none for every other game.
tPellaryRange LookupPellaryRange(int k, int n);
