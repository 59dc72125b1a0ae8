// The drawings at which one combination hit, and its skip statistics.
#include "uDnrList.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

tDnrList::tDnrList(int first, int last)
    : m_first(first), m_last(last), m_items(std::size_t(std::max(last - first + 1, 0)), 0) {}

void tDnrList::Add(int drawing) {
    if (m_count >= int(m_items.size()))
        throw std::range_error("tDnrList: more hits than drawings in the range");
    m_items[std::size_t(m_count++)] = drawing;
}

void tDnrList::AddBits(const std::uint64_t* bits, int words, int base, int from) {
    // A combination can hit in every drawing of a long range: one tight loop instead of a call a hit.
    std::int32_t* out = m_items.data() + m_count;
    std::int32_t* const end = m_items.data() + m_items.size();
    for (int w = std::max(from, 0) / 64; w < words; ++w) {
        std::uint64_t x = bits[w];
        if (w == from / 64) x &= ~std::uint64_t{0} << (from % 64);
        for (; x != 0; x &= x - 1) {
            if (out == end) {
                m_count = int(out - m_items.data());
                throw std::range_error("tDnrList: more hits than drawings in the range");
            }
            *out++ = base + w * 64 + std::countr_zero(x);
        }
    }
    m_count = int(out - m_items.data());
}

void tDnrList::Clear() {
    std::fill(m_items.begin(), m_items.begin() + m_count, 0);
    m_count = 0;
}

tDnrSkipStats tDnrList::ComputeSkipStats() {
    tDnrSkipStats s;
    const int h = m_count;
    if (h < 1) return s;
    s.hits = h;
    s.firstHit = m_items[0];
    s.gamesOut = m_last - m_items[std::size_t(h - 1)];
    // The drawings between two hits, and those of the range before the first; the drawings after the last
    // hit are the games out, not a skip.
    std::int64_t sum = 0;
    std::int32_t longest = 0, shortest = 0;
    for (int i = h - 1; i >= 1; --i) {
        const std::int32_t skip = m_items[std::size_t(i)] - m_items[std::size_t(i - 1)] - 1;
        m_items[std::size_t(i)] = skip;
        sum += skip;
        longest = std::max(longest, skip);
        shortest = std::min(shortest, skip);
    }
    m_items[0] -= m_first;
    sum += m_items[0];
    longest = std::max(longest, m_items[0]);
    shortest = std::min(shortest, m_items[0]);
    s.averageSkip100 = std::int32_t(double(sum) / h * 100);
    sortSkips(h, shortest, longest);
    s.longestSkip = m_items[std::size_t(h - 1)];
    if (h % 2 == 1)
        s.medianSkip100 = m_items[std::size_t((h - 1) / 2)] * 100;
    else
        s.medianSkip100 = std::int32_t(
            (std::int64_t(m_items[std::size_t(h / 2 - 1)]) + m_items[std::size_t(h / 2)]) * 100 / 2);
    return s;
}

void tDnrList::sortSkips(int h, std::int32_t shortest, std::int32_t longest) {
    // A combination hit many times has short skips: counting them sorts in two passes over the list and
    // one over the skip lengths, where a comparison sort takes many passes. A few hits far apart are sorted by comparison. Skips are never negative for a list in
    // ascending order within the range; anything else goes the comparison way too.
    const auto first = m_items.begin(), last = m_items.begin() + h;
    if (shortest < 0 || longest >= 16 * std::int64_t(h) + 64) {
        std::sort(first, last);
        return;
    }
    m_tally.assign(std::size_t(longest) + 1, 0);
    for (auto it = first; it != last; ++it)
        ++m_tally[std::size_t(*it)];
    auto out = first;
    for (std::int32_t v = 0; v <= longest; ++v)
        out = std::fill_n(out, m_tally[std::size_t(v)], v);
}
