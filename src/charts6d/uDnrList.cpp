// The drawings at which one combination hit, and its skip statistics.
#include "uDnrList.h"

#include "uQsort.h"

#include <algorithm>
#include <stdexcept>

tDnrList::tDnrList(int first, int last)
    : m_first(first), m_last(last), m_items(std::size_t(std::max(last - first + 1, 0)), 0) {}

void tDnrList::Add(int drawing) {
    if (m_count >= int(m_items.size()))
        throw std::range_error("tDnrList: more hits than drawings in the range");
    m_items[std::size_t(m_count++)] = drawing;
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
    for (int i = h - 1; i >= 1; --i) {
        m_items[std::size_t(i)] -= m_items[std::size_t(i - 1)] + 1;
        sum += m_items[std::size_t(i)];
    }
    m_items[0] -= m_first;
    sum += m_items[0];
    s.averageSkip100 = std::int32_t(double(sum) / h * 100);
    SortIntArray(m_items, 0, h - 1, true);
    s.longestSkip = m_items[std::size_t(h - 1)];
    if (h % 2 == 1)
        s.medianSkip100 = m_items[std::size_t((h - 1) / 2)] * 100;
    else
        s.medianSkip100 = std::int32_t(
            (std::int64_t(m_items[std::size_t(h / 2 - 1)]) + m_items[std::size_t(h / 2)]) * 100 / 2);
    return s;
}
