// The drawings at which one combination hit, and its skip statistics.
#include "uDnrList.h"
#include "CpuFeatures.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

// Room past the last entry for the unconditional writes of appendBits: two, as a row of a long range
// mostly has fewer bits than that a word.
constexpr int kSpare = 2;

// Writes base + 64 w + i for every bit i set in word w of all the rows, w from `from` to `to`, at out; the
// end of what was written, or nullptr when it would pass end. The rows are a, b and the `more` others (b may
// be a). A row of hits is set in about one word of two, too irregular for a loop a bit to predict: each word
// writes kSpare entries whatever it holds and moves on by its bit count, and only a word of more bits loops.
// Built-ins only (see the companion search's bit loops).
[[gnu::always_inline]] inline std::int32_t* appendBitsBody(const std::uint64_t* a, const std::uint64_t* b,
                                                           const std::uint64_t* const* more, int moreCount,
                                                           int from, int to, std::uint64_t firstMask,
                                                           std::int32_t base, std::int32_t* out,
                                                           const std::int32_t* end) {
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63; // keeps the bit search defined on an empty word
    for (int w = from; w < to; ++w) {
        std::uint64_t x = a[w] & b[w];
        for (int r = 0; r < moreCount; ++r)
            x &= more[r][w];
        if (w == from) x &= firstMask;
        const int count = __builtin_popcountll(x);
        if (count > end - out) return nullptr;
        const std::int32_t at = base + std::int32_t(w) * 64;
        for (int t = 0; t < kSpare; ++t) {
            out[t] = at + __builtin_ctzll(x | kTop);
            x &= x - 1;
        }
        for (int t = kSpare; t < count; ++t) {
            out[t] = at + __builtin_ctzll(x);
            x &= x - 1;
        }
        out += count;
    }
    return out;
}

[[gnu::target("popcnt")]] std::int32_t* appendBitsFast(const std::uint64_t* a, const std::uint64_t* b,
                                                       const std::uint64_t* const* more, int moreCount,
                                                       int from, int to, std::uint64_t firstMask,
                                                       std::int32_t base, std::int32_t* out,
                                                       const std::int32_t* end) {
    return appendBitsBody(a, b, more, moreCount, from, to, firstMask, base, out, end);
}

std::int32_t* appendBitsBase(const std::uint64_t* a, const std::uint64_t* b, const std::uint64_t* const* more,
                             int moreCount, int from, int to, std::uint64_t firstMask, std::int32_t base,
                             std::int32_t* out, const std::int32_t* end) {
    return appendBitsBody(a, b, more, moreCount, from, to, firstMask, base, out, end);
}

} // namespace

tDnrList::tDnrList(int first, int last)
    : m_first(first), m_last(last), m_capacity(std::max(last - first + 1, 0)),
      m_items(std::size_t(m_capacity + kSpare), 0) {}

void tDnrList::Add(int drawing) {
    if (m_count >= m_capacity) throw std::range_error("tDnrList: more hits than drawings in the range");
    m_items[std::size_t(m_count++)] = drawing;
}

void tDnrList::AddBits(const std::uint64_t* bits, int words, int base, int from) {
    AddCommonBits(&bits, 1, words, base, from);
}

void tDnrList::AddCommonBits(const std::uint64_t* const* rows, int k, int words, int base, int from) {
    from = std::max(from, 0);
    if (k < 1 || from / 64 >= words) return;
    std::int32_t* const out = m_items.data() + m_count;
    const std::int32_t* const end = m_items.data() + m_capacity;
    const std::uint64_t firstMask = ~std::uint64_t{0} << (from % 64);
    const std::uint64_t* const b = k > 1 ? rows[1] : rows[0];
    const int more = std::max(k - 2, 0);
    const std::uint64_t* const* const others = more ? rows + 2 : nullptr;
    std::int32_t* const done =
        HaveBitCountInstruction()
            ? appendBitsFast(rows[0], b, others, more, from / 64, words, firstMask, base, out, end)
            : appendBitsBase(rows[0], b, others, more, from / 64, words, firstMask, base, out, end);
    if (!done) throw std::range_error("tDnrList: more hits than drawings in the range");
    m_count = int(done - m_items.data());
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
    // one over the skip lengths, where a comparison sort takes many passes. A few hits far apart are
    // sorted by comparison. Skips are never negative for a list in ascending order within the range;
    // anything else goes the comparison way too.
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
