// tSkipStats: per-number hit lists of the active range, newest first, and the skips read from them.
#include "uSkipStats.h"

#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>
#include <cmath>
#include <functional>

void tSkipStats::Build() {
    m_start.clear();
    m_maxHits = 0;
    m_highest = 0;
    m_first = 1;
    m_last = 0;
    const tHvh* h = m_history;
    if (!h || !h->IsLoaded() || h->DrawingCount() < 1) {
        m_start.assign(2, 0);
        return;
    }
    m_first = std::max(1, h->RangeFirst());
    m_last = std::min(h->RangeLast(), h->DrawingCount());
    m_highest = std::max(0, h->RangeHighestNumber());
    const int H = m_highest;
    const int p0 = std::max(1, h->FirstPositionInUse()) - 1;
    const int p1 = std::min(h->LastPositionInUse(), h->NumbersPlusBonus());

    // Two passes over the range: count each number's hits, then place them. A number that stands twice
    // in one drawing (main and bonus) is counted at its first position only.
    const std::size_t rs = std::size_t(h->RecordSize());
    const std::uint8_t* base = h->Records().data() + hvhrec::Numbers;
    // Everything the loops read is copied in, so the stores into the lists cannot alias it.
    auto each = [base, rs, p0, p1, H, first = m_first, last = m_last](auto&& hit) {
        for (int d = last; d >= first; --d) {
            const std::uint8_t* numbers = base + std::size_t(d - 1) * rs;
            // The numbers seen in this drawing, kept in registers: numbers 1..255 in four words.
            std::uint64_t seen0 = 0, seen1 = 0, seen2 = 0, seen3 = 0;
            for (int p = p0; p < p1; ++p) {
                const int n = numbers[p];
                if (n == 0 || n > H) continue;
                const std::uint64_t bit = std::uint64_t(1) << (n & 63);
                const int word = n >> 6;
                const std::uint64_t w = word == 0 ? seen0 : word == 1 ? seen1 : word == 2 ? seen2 : seen3;
                if (w & bit) continue;
                seen0 |= word == 0 ? bit : 0;
                seen1 |= word == 1 ? bit : 0;
                seen2 |= word == 2 ? bit : 0;
                seen3 |= word == 3 ? bit : 0;
                hit(n, d);
            }
        }
    };
    std::vector<std::int32_t> counts(std::size_t(H) + 2, 0);
    std::int32_t* count = counts.data();
    each([count](int n, int) { ++count[n]; });
    m_start.assign(std::size_t(H) + 2, 0);
    for (int n = 1; n <= H; ++n) {
        m_start[std::size_t(n) + 1] = m_start[std::size_t(n)] + counts[std::size_t(n)];
        m_maxHits = std::max(m_maxHits, counts[std::size_t(n)]);
    }
    // Every entry is written below, so the list is not cleared first.
    const std::size_t total = std::size_t(m_start[std::size_t(H) + 1]);
    if (total > m_capacity) m_hits.reset(new std::int32_t[total]), m_capacity = total;
    std::vector<std::int32_t> next(m_start.begin(), m_start.end() - 1);
    std::int32_t* at = next.data();
    std::int32_t* hits = m_hits.get();
    each([at, hits](int n, int d) { hits[at[n]++] = d; });
}

int tSkipStats::HitCount(int n) const {
    if (n < 1 || n > m_highest) return 0;
    return m_start[std::size_t(n) + 1] - m_start[std::size_t(n)];
}

int tSkipStats::HitDrawing(int n, int j) const {
    if (j < 0) throw AssertionError("hitnr index less than zero");
    if (j >= HitCount(n)) return m_first - 1;
    return m_hits[std::size_t(m_start[std::size_t(n)] + j)];
}

int tSkipStats::HitIndex(int n, int d) const {
    if (HitCount(n) == 0) return -1;
    const std::int32_t* first = m_hits.get() + m_start[std::size_t(n)];
    const std::int32_t* last = m_hits.get() + m_start[std::size_t(n) + 1];
    // The list runs newest first.
    const auto it = std::lower_bound(first, last, d, std::greater<>());
    return it != last && *it == d ? int(it - first) : -1;
}

int tSkipStats::Skip(int n, int j) const {
    if (j < 0 || j > HitCount(n)) return -1;
    const int later = j == 0 ? m_last : HitDrawing(n, j - 1) - 1;
    return later - HitDrawing(n, j);
}

double tSkipStats::HitRatio(int n) const {
    if (!m_history) return 0;
    const double expected = m_history->ExpectedHits(n, m_last, m_history->BonusMode());
    return expected == 0 ? 0.0 : HitCount(n) / expected;
}

int tSkipStats::OverUnder(int n) const {
    const double expected = m_history ? m_history->ExpectedHits(n, m_last, m_history->BonusMode()) : 0.0;
    return HitCount(n) - int(std::trunc(expected));
}
