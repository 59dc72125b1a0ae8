// Drawings of a chosen sum for chart F's tests.
#pragma once

#include <algorithm>
#include <vector>

namespace chartftest {

// Six distinct numbers of 1..45 adding up to s (21..255).
inline std::vector<int> sixOf45WithSum(int s) {
    std::vector<int> v{1, 2, 3, 4, 5, 6};
    int rest = s - 21;
    for (int i = 5; i >= 0 && rest > 0; --i) {
        const int add = std::min(rest, 45 - (5 - i) - v[std::size_t(i)]);
        v[std::size_t(i)] += add;
        rest -= add;
    }
    return v;
}

} // namespace chartftest
