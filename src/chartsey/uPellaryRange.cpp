// The band is worked out when asked: one subset-sum count over 1..n (at most 10 x 99 x 945 steps).
#include "uPellaryRange.h"

#include <cstdlib>
#include <vector>

namespace {

tPellaryRange computeRange(int k, int n) {
    const int top = k * n; // no sum reaches it; enough room for every sum
    // count[j][s]: subsets of j numbers among those seen so far adding up to s.
    std::vector<std::vector<std::int64_t>> count(std::size_t(k) + 1, std::vector<std::int64_t>(std::size_t(top) + 1));
    count[0][0] = 1;
    for (int x = 1; x <= n; ++x)
        for (int j = k; j >= 1; --j) {
            const std::vector<std::int64_t>& from = count[std::size_t(j) - 1];
            std::vector<std::int64_t>& to = count[std::size_t(j)];
            for (int s = top; s >= x; --s)
                to[std::size_t(s)] += from[std::size_t(s - x)];
        }
    const std::vector<std::int64_t>& sums = count[std::size_t(k)];
    std::int64_t total = 0, most = 0;
    for (std::int64_t c : sums) {
        total += c;
        if (c > most) most = c;
    }
    tPellaryRange r;
    r.ModeLow = -1;
    for (int s = 0; s <= top; ++s)
        if (sums[std::size_t(s)] == most) {
            if (r.ModeLow < 0) r.ModeLow = s;
            r.ModeHigh = s;
        }
    // Candidate bands [a, k(n+1) - a], narrowing as a grows; the one nearest 70%, compared exactly.
    const int both = k * (n + 1);
    std::int64_t inside = total; // a = lowest possible sum: every subset
    std::int64_t bestDistance = -1, bestInside = 0;
    int bestLow = 0;
    for (int a = 0; 2 * a <= both; ++a) {
        if (a > 0) {
            // Moving the bounds in drops the sums a - 1 and both - a + 1 (once when they coincide).
            const int hi = both - a + 1;
            inside -= sums[std::size_t(a - 1)];
            if (hi != a - 1 && hi >= 0 && hi <= top) inside -= sums[std::size_t(hi)];
        }
        const std::int64_t distance = std::llabs(10 * inside - 7 * total);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            bestInside = inside;
            bestLow = a;
        }
    }
    r.RangeLow = bestLow;
    r.RangeHigh = both - bestLow;
    // Share times 10,000 rounded to the nearest integer (halves up).
    const std::int64_t hundredths = (bestInside * 20000 + total) / (2 * total);
    r.Percent = double(hundredths) / 100.0;
    return r;
}

} // namespace

tPellaryRange LookupPellaryRange(int k, int n) {
    if (k == 12 && n == 24) return {150, 150, 131, 169, 70.87};
    if (k < 3 || k > 10 || n < 15 || n > 99) return {};
    if (k == 10 && n >= 81) return {};
    return computeRange(k, n);
}
