// The occurrence index of a history and its per-number queries.
#include "uHitStats.h"

#include "hvhu.h"

#include <algorithm>

namespace {

// A bonus key stands for its number.
int numberOf(int n) {
    return n > 100 ? n - 100 : n;
}

} // namespace

THitStats::THitStats(const tHvh* history) {
    Rebuild(history);
}

std::uint32_t THitStats::MakeKey(int v, int d) {
    if (v <= 0 || d <= 0) return 0;
    return std::uint32_t(d) | (std::uint32_t(v) << 20);
}

void THitStats::Rebuild(const tHvh* history) {
    m_history = history;
    m_drawings.clear();
    m_start.fill(0);
    if (!history || history->DrawingCount() == 0) return;
    const int count = history->DrawingCount();
    const int n = history->NumbersPerDrawing();
    const int positions = history->NumbersPlusBonus();
    auto keyAt = [&](const std::uint8_t* numbers, int k) {
        const int v = numbers[k - 1];
        return v == 0 ? 0 : k > n ? v + 100 : v;
    };
    // A counting sort: the keys are small, and walking the drawings in order keeps each key's
    // occurrences in drawing order.
    std::array<int, kKeyLimit + 1> counts{};
    for (int j = 1; j <= count; ++j) {
        const std::uint8_t* numbers = history->DrawingRecord(j) + hvhrec::Numbers;
        for (int k = 1; k <= positions; ++k) {
            const int key = keyAt(numbers, k);
            if (key > 0 && key < kKeyLimit) ++counts[std::size_t(key)];
        }
    }
    for (int v = 1; v <= kKeyLimit; ++v)
        m_start[std::size_t(v)] = m_start[std::size_t(v - 1)] + counts[std::size_t(v - 1)];
    m_drawings.resize(std::size_t(m_start[kKeyLimit]));
    std::array<int, kKeyLimit + 1> next = m_start;
    for (int j = 1; j <= count; ++j) {
        const std::uint8_t* numbers = history->DrawingRecord(j) + hvhrec::Numbers;
        for (int k = 1; k <= positions; ++k) {
            const int key = keyAt(numbers, k);
            if (key > 0 && key < kKeyLimit) m_drawings[std::size_t(next[std::size_t(key)]++)] = j;
        }
    }
}

std::span<const int> THitStats::occurrences(int v) const {
    if (v <= 0 || v >= kKeyLimit || m_drawings.empty()) return {};
    return std::span<const int>(m_drawings)
        .subspan(std::size_t(m_start[std::size_t(v)]),
                 std::size_t(m_start[std::size_t(v + 1)] - m_start[std::size_t(v)]));
}

std::span<const int> THitStats::occurrencesIn(int v, int first, int last) const {
    const std::span<const int> all = occurrences(v);
    if (first > last) return {};
    const auto lo = std::lower_bound(all.begin(), all.end(), first);
    const auto hi = std::upper_bound(lo, all.end(), last);
    return {lo, hi};
}

int THitStats::validFrom(int n, int a) const {
    return std::max(m_history->RangeFirst(), m_history->NumberValidFrom(a, n));
}

int THitStats::FindHit(int v, int a) const {
    const std::span<const int> all = occurrences(v);
    if (all.empty()) return 0;
    const int first = m_history->RangeFirst();
    const int b = std::max(first, a);
    const auto at = std::lower_bound(all.begin(), all.end(), b);
    if (at == all.end()) return all.back();
    if (a < *at && at != all.begin() && *(at - 1) >= first) return *(at - 1);
    return *at;
}

int THitStats::HitsUpTo(int v, int a) const {
    if (!m_history) return 0;
    return int(occurrencesIn(v, m_history->RangeFirst(), std::min(a, m_history->RangeLast())).size());
}

int THitStats::HitCount(int n, int a) const {
    if (!m_history) return 0;
    n = numberOf(n);
    switch (m_history->BonusMode()) {
    case bmIncluded:
        return HitsUpTo(n, a) + HitsUpTo(n + 100, a);
    case bmBonusOnly:
        return HitsUpTo(n + 100, a);
    default:
        return HitsUpTo(n, a);
    }
}

int THitStats::SkipsSinceHit(int n, int a) const {
    if (!m_history) return 0;
    n = numberOf(n);
    const int s = validFrom(n, a);
    auto skips = [&](int v) {
        const std::span<const int> hits = occurrencesIn(v, s, a);
        return hits.empty() ? a - s + 1 : a - hits.back();
    };
    switch (m_history->BonusMode()) {
    case bmIncluded:
        return std::min(skips(n), skips(n + 100));
    case bmBonusOnly:
        return skips(n + 100);
    case bmNoBonus:
    case bmLeftOut:
        return skips(n);
    }
    return 0;
}

int THitStats::PreviousSkip(int n, int a) const {
    if (!m_history) return 0;
    const int first = m_history->RangeFirst();
    const int m = n % 100;
    if (m < m_history->LowestNumber() || m > m_history->HighestNumberAt(0) || a <= first) return 0;
    // The drawings strictly between the key's last two hits in first..a; -1 with fewer than two.
    auto gap = [&](int v) {
        const std::span<const int> hits = occurrencesIn(v, first, a);
        return hits.size() < 2 ? -1 : hits[hits.size() - 1] - hits[hits.size() - 2] - 1;
    };
    if (n < 100) {
        const int g = gap(n);
        return g >= 0 ? g : a - validFrom(n, a);
    }
    n = numberOf(n);
    const int main = std::max(gap(n), 0);
    const int bonus = gap(n + 100);
    return bonus >= 0 ? std::min(main, bonus) : main;
}

double THitStats::MedianSkip(int v, int a) const {
    if (!m_history) return 0;
    const std::span<const int> hits =
        occurrencesIn(v, m_history->RangeFirst(), std::min(a, m_history->RangeLast()));
    if (hits.empty()) return 0;
    std::vector<int> skips{0};
    for (std::size_t i = 1; i < hits.size(); ++i)
        skips.push_back(hits[i] - hits[i - 1] - 1);
    std::sort(skips.begin(), skips.end());
    const std::size_t k = skips.size();
    return k % 2 ? skips[k / 2] : (skips[k / 2 - 1] + skips[k / 2]) / 2.0;
}

double THitStats::HitMissRatio(int n, int a) const {
    const int hits = HitCount(n, a);
    if (hits == 0) return 0;
    const int s = validFrom(numberOf(n), a);
    return double((a - s + 1) - SkipsSinceHit(n, a) - hits) / hits;
}

double THitStats::ExpectedToActual(int n, int a) const {
    const int hits = HitCount(n, a);
    if (hits == 0) return 0;
    return m_history->ExpectedHits(n, a, m_history->BonusMode()) / hits;
}
