// Chart D's follower and bonus tables, games out, picks and orders.
#include "uChartD.h"

#include "hvhu.h"
#include "uQsort.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Eight test columns of a column mask as 0/1 lanes: entry m holds the bits of m.
struct tLaneMasks {
    std::uint16_t lanes[256][8];
    constexpr tLaneMasks() : lanes{} {
        for (int m = 0; m < 256; ++m)
            for (int c = 0; c < 8; ++c)
                lanes[m][c] = std::uint16_t((m >> c) & 1);
    }
};
constexpr tLaneMasks kLaneMasks;

// The follower counts of W test columns at a time, in 16-bit lanes that the compiler adds as vectors:
// every matching drawing adds its 0/1 column vector to the row of each number of its follower. The lanes
// go into the 32-bit table before they can overflow. Every byte value has a row, so the pass needs no
// test; rows 0 and above the highest number counted are never read.
template <int W> struct tFollowerCounter {
    // A follower adds at most 25 to a lane (a damaged drawing holding one number in every position).
    static constexpr int kFlushEvery = 65535 / 25;

    alignas(64) std::uint16_t lanes[256][W]{};
    int pending = 0;

    [[gnu::always_inline]] void add(std::uint32_t columns, const std::uint8_t* follower, int count,
                                    std::uint32_t* table) {
        // A local copy the compiler can keep in registers: the rows are written through pointers.
        alignas(64) std::uint16_t shared[W];
        for (int k = 0; k < W / 8; ++k)
            std::memcpy(shared + 8 * k, kLaneMasks.lanes[(columns >> (8 * k)) & 0xFF],
                        sizeof(std::uint16_t) * 8);
        for (int p = 0; p < count; ++p) {
            std::uint16_t* __restrict row = lanes[follower[p]];
            for (int c = 0; c < W; ++c)
                row[c] = std::uint16_t(row[c] + shared[c]);
        }
        if (++pending == kFlushEvery) flush(table);
    }
    // Lane c holds test column c + 1; the lanes past the test columns stay 0.
    void flush(std::uint32_t* table) {
        constexpr int kLanes = std::min(W, tChartDStats::kTotalColumn - 1);
        for (int f = 1; f <= tChartDStats::kMaxNumber; ++f)
            for (int c = 0; c < kLanes; ++c)
                table[std::size_t(f) * tChartDStats::kCols + std::size_t(c + 1)] += lanes[f][c];
        std::memset(lanes, 0, sizeof lanes);
        pending = 0;
    }
};

// The pass over the drawings before the test drawing: each one sharing at least `sensitivity` numbers
// with it adds its follower, `skips` drawings further on, to the columns of the test numbers it holds.
// N > 0: drawings of N positions, in loops of fixed length the compiler unrolls.
template <int W, int N = 0>
[[gnu::always_inline]] inline void
countMatches(const tHvh& h, int first, int testDraw, int skips, int sensitivity, int p1, int count,
             const std::array<std::uint64_t, 256>& entries, const std::array<std::uint32_t, 256>& columnsOf,
             std::uint32_t* table) {
    auto counter = std::make_unique<tFollowerCounter<W>>();
    const int size = h.RecordSize();
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
    const std::ptrdiff_t ahead = std::ptrdiff_t(skips + 1) * size;
    if (N > 0) count = N;
    for (int i = first; i < testDraw; ++i, rec += size) {
        // One sum gives the shared numbers (high half) and the shared columns (low half): each number
        // adds its own columns' bits, so the sum is their union unless a drawing repeats a number.
        std::uint64_t sum = 0;
        for (int p = 0; p < count; ++p)
            sum += entries[rec[p]];
        const int s = int(sum >> 32);
        if (s < sensitivity) continue;
        std::uint32_t columns = std::uint32_t(sum);
        if (__builtin_popcount(columns) != s) {
            columns = 0;
            for (int p = 0; p < count; ++p)
                columns |= columnsOf[rec[p]];
        }
        counter->add(columns, rec + ahead, count, table);
    }
    counter->flush(table);
}

// One pass for each lane width, in a wider-vector version where the processor has one.
#define CHARTD_COUNT_MATCHES(W)                                                                              \
    __attribute__((target_clones("avx2", "default"))) void countMatches##W(                                  \
        const tHvh& h, int first, int testDraw, int skips, int sensitivity, int p1, int count,               \
        const std::array<std::uint64_t, 256>& entries, const std::array<std::uint32_t, 256>& columnsOf,      \
        std::uint32_t* table) {                                                                              \
        countMatches<W>(h, first, testDraw, skips, sensitivity, p1, count, entries, columnsOf, table);       \
    }
CHARTD_COUNT_MATCHES(16)
CHARTD_COUNT_MATCHES(32)
#undef CHARTD_COUNT_MATCHES

// Up to eight positions; the usual drawing sizes unrolled.
__attribute__((target_clones("avx2", "default"))) void
countMatches8(const tHvh& h, int first, int testDraw, int skips, int sensitivity, int p1, int count,
              const std::array<std::uint64_t, 256>& entries, const std::array<std::uint32_t, 256>& columnsOf,
              std::uint32_t* table) {
    switch (count) {
    case 5:
        return countMatches<8, 5>(h, first, testDraw, skips, sensitivity, p1, count, entries, columnsOf,
                                  table);
    case 6:
        return countMatches<8, 6>(h, first, testDraw, skips, sensitivity, p1, count, entries, columnsOf,
                                  table);
    case 7:
        return countMatches<8, 7>(h, first, testDraw, skips, sensitivity, p1, count, entries, columnsOf,
                                  table);
    default:
        return countMatches<8>(h, first, testDraw, skips, sensitivity, p1, count, entries, columnsOf, table);
    }
}

} // namespace

int tChartDStats::MaxSensitivity(int numbersAnalysed) {
    return std::max(numbersAnalysed - 1, 1);
}

int tChartDStats::ClampSensitivity(int value, int numbersAnalysed) {
    return std::clamp(value, 1, MaxSensitivity(numbersAnalysed));
}

int tChartDStats::ClampSkips(int value) {
    return std::clamp(value, 0, kMaxSkips);
}

int tChartDStats::TestNumber(int c) const {
    return c >= 1 && c < kTotalColumn ? m_testNumbers[std::size_t(c)] : 0;
}

std::uint32_t tChartDStats::HitTable(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return 0;
    return m_table[std::size_t(row) * kCols + std::size_t(col)];
}

int tChartDStats::LastSeen(int n) const {
    return n >= 1 && n <= m_highest ? m_lastSeen[std::size_t(n)] : 0;
}

int tChartDStats::GamesOut(int n) const {
    return n >= 1 && n <= m_highest ? m_rangeLast - m_lastSeen[std::size_t(n)] : 0;
}

double tChartDStats::GamesOutAverage() const {
    return m_highest > 0 ? double(m_gamesOutSum) / m_highest : 0.0;
}

void tChartDStats::clear() {
    std::fill(m_table.begin(), m_table.end(), 0u);
    m_testNumbers.fill(0);
    m_lastSeen.fill(0);
    m_testColumns = 0;
    m_testDraw = 0;
    m_maxCellCount = 0;
    m_gamesOutSum = 0;
    m_highest = 0;
    m_rangeLast = 0;
}

void tChartDStats::Recalc(const tHvh& h, tTab tab) {
    clear();
    m_tab = tab;
    m_ready = true;
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    if (!h.IsLoaded() || last < first) return;
    m_highest = std::clamp(h.RangeHighestNumber(), 0, kMaxNumber);
    m_rangeLast = last;
    if (tab == tabFollowers)
        countFollowers(h, first, last);
    else
        countBonusHits(h, first, last);
    findLastSeen(h, first, last);
}

void tChartDStats::countFollowers(const tHvh& h, int first, int last) {
    m_testDraw = last - std::max(m_skips, 0);
    const auto [p1, p2] = h.AnalysedPositions();
    const int count = std::min(p2 - p1 + 1, kTotalColumn - 1);
    if (count <= 0) return;

    // The test drawing's columns stand even when it lies before the range start (a short range with
    // skips): the grid then shows its numbers over empty counts. Without such a drawing they stay empty.
    std::array<std::uint8_t, kTotalColumn> none{};
    const bool exists = m_testDraw >= 1 && m_testDraw <= h.DrawingCount();
    const std::uint8_t* test = exists ? h.DrawingRecord(m_testDraw) + hvhrec::Numbers + p1 - 1 : none.data();
    std::array<std::uint32_t, 256> columnsOf{};
    for (int c = 1; c <= count; ++c) {
        const int t = test[c - 1];
        m_testNumbers[std::size_t(c)] = t;
        if (t == 0) continue;
        columnsOf[std::size_t(t)] |= std::uint32_t(1) << (c - 1);
    }
    // With the bonus numbers analysed beside the main ones, the test drawing's empty bonus positions get
    // no column.
    m_testColumns = count;
    if (exists && h.BonusMode() == bmIncluded)
        for (int p = h.NumbersPerDrawing() + 1; p <= p2; ++p)
            if (test[p - p1] == 0) --m_testColumns;
    if (m_testDraw < first) return;

    // Per number: how many test columns it stands in (high half) and those columns' bits.
    std::array<std::uint64_t, 256> entries{};
    for (int v = 1; v < 256; ++v)
        entries[std::size_t(v)] =
            std::uint64_t(__builtin_popcount(columnsOf[std::size_t(v)])) << 32 | columnsOf[std::size_t(v)];
    const int sensitivity = std::max(m_sensitivity, 1);
    const int skips = std::max(m_skips, 0);
    std::uint32_t* table = m_table.data();
    if (count <= 8)
        countMatches8(h, first, m_testDraw, skips, sensitivity, p1, count, entries, columnsOf, table);
    else if (count <= 16)
        countMatches16(h, first, m_testDraw, skips, sensitivity, p1, count, entries, columnsOf, table);
    else
        countMatches32(h, first, m_testDraw, skips, sensitivity, p1, count, entries, columnsOf, table);

    // Row totals, column totals and the grand total.
    std::uint32_t* totals = table;
    for (int f = 1; f <= kMaxNumber; ++f) {
        std::uint32_t* row = table + std::size_t(f) * kCols;
        std::uint32_t sum = 0;
        for (int c = 1; c <= count; ++c) {
            sum += row[c];
            totals[c] += row[c];
        }
        row[kTotalColumn] = sum;
        totals[kTotalColumn] += sum;
    }
}

void tChartDStats::countBonusHits(const tHvh& h, int first, int last) {
    const int M = h.NumbersPerDrawing(), H = m_highest;
    if (h.BonusPerDrawing() < 1 || M < 1) return;
    const int size = h.RecordSize();
    std::uint32_t* table = m_table.data();
    std::uint32_t* totals = table + std::size_t(H + 1) * kCols;
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
    // D1 reads the bonus number of the drawing before, D2 that of the drawing itself.
    const bool after = m_tab == tabAfterBonus;
    for (int i = first; i <= last; ++i, rec += size) {
        const int b = after ? (i > first ? rec[M - size] : 0) : rec[M];
        if (b == 0 || b > kMaxNumber) continue;
        for (int p = 0; p < M; ++p) {
            const int m = rec[p];
            if (m < 1 || m > H) continue;
            ++table[std::size_t(m) * kCols + std::size_t(b)];
            ++totals[b];
        }
    }
    for (int m = 1; m <= H; ++m)
        for (int b = 1; b <= kMaxNumber; ++b)
            m_maxCellCount = std::max(m_maxCellCount, table[std::size_t(m) * kCols + std::size_t(b)]);
}

void tChartDStats::findLastSeen(const tHvh& h, int first, int last) {
    const int H = m_highest;
    const auto [p1, p2] = h.AnalysedPositions();
    int missing = H;
    for (int d = last; d >= first && missing > 0; --d) {
        const std::uint8_t* numbers = h.DrawingRecord(d) + hvhrec::Numbers + p1 - 1;
        for (int p = 0; p <= p2 - p1; ++p) {
            const int n = numbers[p];
            if (n < 1 || n > H || m_lastSeen[std::size_t(n)] != 0) continue;
            m_lastSeen[std::size_t(n)] = d;
            --missing;
        }
    }
    for (int n = 1; n <= H; ++n) {
        int& seen = m_lastSeen[std::size_t(n)];
        if (seen == 0) seen = first;
        m_gamesOutSum += last - seen;
    }
}

void tChartDStats::ComputePicks(const tHvh& h, tChartPicks& picks) const {
    InitQindlePicks(picks, h.RangeFirst(), h.RangeLast());
    const int H = m_highest;
    if (!m_ready || H < 1) return;
    // The numbers that followed most first, equal totals by the lower number.
    std::vector<tKeyedItem> keyed;
    for (int n = 1; n <= H; ++n)
        keyed.push_back({-std::int64_t(HitTable(n, kTotalColumn)), n, n});
    const std::vector<std::int32_t> order = SortedItems(std::move(keyed), true);
    auto total = [&](int k) { return HitTable(order[std::size_t(k - 1)], kTotalColumn); };
    int j = H / 2;
    while (j > 10 && total(j + 1) == total(j))
        --j;
    const int last = h.RangeLast();
    const bool hasNext = last < h.DrawingCount();
    for (int k = 1; k <= j; ++k) {
        const int n = order[std::size_t(k - 1)];
        if (n >= int(picks.flags.size())) continue;
        picks.flags[std::size_t(n)] = 1;
        ++picks.PickCount;
        if (hasNext && h.DrawingHasNumber(n, last + 1)) ++picks.CorrectCount;
    }
}

std::vector<int> tChartDStats::FollowerRowOrder(int col, int lastColumn, int direction) const {
    const int dir = direction < 0 ? -1 : 1;
    std::vector<tKeyedItem> keyed;
    for (int n = 1; n <= m_highest; ++n) {
        std::int64_t v;
        if (col <= 0)
            v = n;
        else if (col == 1)
            v = GamesOut(n);
        else if (col == lastColumn)
            v = HitTable(n, kTotalColumn);
        else
            v = HitTable(n, col - 1);
        keyed.push_back({v * dir, n, n});
    }
    return SortedItems(std::move(keyed), true);
}

std::vector<int> tChartDStats::BonusRowOrder(int col, int direction) const {
    std::vector<tKeyedItem> keyed;
    for (int n = 1; n <= m_highest; ++n) {
        const std::int64_t v = col <= 0 ? n : col == 1 ? GamesOut(n) : HitTable(n, col - 1);
        keyed.push_back({v, n, n});
    }
    return SortedItems(std::move(keyed), direction >= 0);
}

std::vector<int> tChartDStats::BonusColumnOrder(int row, int bonusColumns, int direction) const {
    std::vector<tKeyedItem> keyed;
    for (int b = 1; b <= std::min(bonusColumns, kMaxNumber); ++b)
        keyed.push_back({HitTable(row, b), b, b});
    return SortedItems(std::move(keyed), direction >= 0);
}
