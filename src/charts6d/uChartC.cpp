// Chart C's computation: follow-ups by a neighbouring number per number and per drawing, runs, followers,
// window sums and averages, picks, and the row orders of its grids.
#include "uChartC.h"

#include "TarqNumbers.h"
#include "cnfigini.h"
#include "hvhu.h"
#include "uLogging.h"
#include "uQsort.h"

#include <QDate>
#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

// The numbers 1..127 a drawing holds, bit n for number n; games up to 63 use one word.
using tBits = unsigned __int128;

// Where a record's analysed numbers lie: the bytes of the positions the bonus mode reads.
struct tPositions {
    int offset = 0;
    int count = 0;
};

tPositions positionsOf(const tHvh& h) {
    const int first = std::max(h.FirstPositionInUse(), 1);
    const int last = std::min(h.LastPositionInUse(), h.NumbersPlusBonus());
    return {hvhrec::Numbers + first - 1, std::max(0, last - first + 1)};
}

// The record's numbers within valid (the bits of 1..H); an empty position (0) and larger numbers set no
// bit there. Every byte read is counted in hits. The words stay in registers: no chain of stores through
// memory from one number to the next.
template <typename W>
inline __attribute__((always_inline)) W maskOf(const std::uint8_t* rec, const tPositions& pos, W valid,
                                               std::int32_t* hits) {
    std::uint64_t lo = 0, hi = 0;
    for (int p = 0; p < pos.count; ++p) {
        const unsigned n = rec[pos.offset + p];
        const std::uint64_t bit = (std::uint64_t(1) << (n & 63)) & (std::uint64_t(0) - std::uint64_t(n < 128));
        const std::uint64_t upper = std::uint64_t(0) - std::uint64_t(n >= 64);
        lo |= bit & ~upper;
        if constexpr (sizeof(W) > 8) hi |= bit & upper;
        ++hits[n];
    }
    if constexpr (sizeof(W) > 8)
        return ((tBits(hi) << 64) | lo) & valid;
    else
        return lo & valid;
}

template <typename W>
bool has(W m, int n) {
    return n >= 0 && n < int(8 * sizeof(W)) && ((m >> n) & 1) != 0;
}

// Calls f(n) for every number whose bit is set.
template <typename W, typename F>
void forEachBit(W m, F f) {
    for (int half = 0; half < int(sizeof(W) / 8); ++half) {
        std::uint64_t w = std::uint64_t(m >> (64 * half));
        while (w != 0) {
            f(64 * half + __builtin_ctzll(w));
            w &= w - 1;
        }
    }
}

// The bits set, without branches (the build targets no popcount instruction).
inline int popcount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}
inline int popcount(tBits m) {
    return popcount(std::uint64_t(m)) + popcount(std::uint64_t(m >> 64));
}

// Per-number counts of masks added, kept bit-sliced (plane b holds bit b of every number's count), so
// adding a drawing's mask costs the same few operations however many numbers it holds. Up to 255 masks
// between flushes.
template <typename W>
struct tSlicedCounter {
    std::array<W, 8> planes{};
    void add(W m) {
        for (W& p : planes) {
            const W carry = p & m;
            p ^= m;
            m = carry;
        }
    }
    void flushInto(std::array<std::int32_t, 101>& out, int highest) {
        for (int n = 1; n <= highest; ++n) {
            int v = 0;
            for (int b = 0; b < 8; ++b)
                v |= int((planes[std::size_t(b)] >> n) & 1) << b;
            out[std::size_t(n)] += v;
        }
        planes = {};
    }
};

// The numbers of a drawing followed in the next by the one above (upper) or below (lower); 1 and H are
// each other's neighbours. Masks hold the bits 1..H.
template <typename W>
struct tPairSets {
    W upper, lower;
};

template <typename W>
inline tPairSets<W> pairSets(W mask, W next, W lowBit, W highBit) {
    W U = mask & (next >> 1), L = mask & (next << 1);
    U |= (mask & highBit) && (next & lowBit) ? highBit : W(0);
    L |= (mask & lowBit) && (next & highBit) ? lowBit : W(0);
    return {U, L};
}

} // namespace

void tChartCStats::ReadWindows(const tConfig& ini, const QString& section) {
    InLastShort = ini.GetIntegerIn(section, QStringLiteral("InLastShort"), kDefaultShort, 1, INT_MAX);
    InLastLong = ini.GetIntegerIn(section, QStringLiteral("InLastLong"), kDefaultLong, 1, INT_MAX);
}

void tChartCStats::clear() {
    GamesOut = AllHits = AdjHits = UpperTimes = LowerTimes = AdjLast = UpperLast = LowerLast = tNumberArray{};
    fPerdraw.clear();
    DrawCountHist = {};
    ShortSumHist.clear();
    LongSumHist.clear();
    RunTable = {};
    Followers = {};
    ColumnAverages = {};
    LastDrawCount = 0;
    DrawAverage = ShortAverage = LongAverage = 0;
    m_adjacentSums.assign(1, 0);
    m_first = m_last = m_highest = m_analysed = 0;
    m_ready = false;
}

// ---- Recomputation --------------------------------------------------------------------------------------

void tChartCStats::Recalc(const tHvh& h) {
    clear();
    if (!h.IsLoaded() || h.DrawingCount() == 0 || h.RangeFirst() < 1 || h.RangeLast() < h.RangeFirst() ||
        h.RangeLast() > h.DrawingCount())
        return;
    m_first = h.RangeFirst();
    m_last = h.RangeLast();
    m_highest = std::clamp(h.RangeHighestNumber(), 0, kMaxNumber);
    m_analysed = std::clamp(h.NumbersAnalysed(), 0, kMaxCount);
    const int H = m_highest;

    tSkipCounts skips{};
    h.SkipCounts(m_last, skips);
    std::copy(skips.begin(), skips.end(), GamesOut.begin());
    GamesOut[0] = 0;

    fPerdraw.assign(std::size_t(h.DrawingCount()) + 1, 0);
    const int count = RangeCount();
    m_adjacentSums.assign(std::size_t(count) + 1, 0);

    const tPositions pos = positionsOf(h);
    const int rs = h.RecordSize();
    std::array<std::int32_t, 256> hits{}; // per byte value, empty positions and strays included
    // Neighbours by shifting whole drawings: bit n of (next >> 1) tells whether n + 1 is drawn next, bit n
    // of (next << 1) whether n - 1 is; 1 and H are each other's neighbours.
    auto scan = [&](auto validBits) {
        using W = decltype(validBits);
        const W valid = validBits;
        const int top = std::max(H, 1);
        const W lowBit = W(1) << 1, highBit = W(1) << top;
        // The followers of the numbers in U and L: one above (the highest wrapping to 1), one below.
        auto above = [&](W U) { return ((U << 1) & valid) | (((U >> top) & 1) << 1); };
        auto below = [&](W L) { return ((L >> 1) & valid) | (((L >> 1) & 1) << top); };
        // Counted per number: the drawings that had it in U, in L, and in both. Follow-ups are U or L, the
        // upper neighbour's times are U one number up and the lower neighbour's L one number down. Both is
        // rare with few numbers a drawing (a 64-bit game): counted bit by bit there, else bit-sliced too.
        constexpr bool kSparseBoth = sizeof(W) == 8;
        tSlicedCounter<W> upperCount, lowerCount, bothCount;
        tNumberArray inUpper{}, inLower{}, inBoth{};
        int pending = 0;
        auto flush = [&] {
            upperCount.flushInto(inUpper, H);
            lowerCount.flushInto(inLower, H);
            if constexpr (!kSparseBoth) bothCount.flushInto(inBoth, H);
            pending = 0;
        };
        const std::uint8_t* rec = h.DrawingRecord(m_first);
        W mask = maskOf(rec, pos, valid, hits.data());
        int c = -1, j = 0;
        for (int i = m_first; i < m_last; ++i) {
            const std::uint8_t* next = rec + rs;
            const W nextMask = maskOf(next, pos, valid, hits.data());
            const auto [U, L] = pairSets(mask, nextMask, lowBit, highBit);
            const W followed = U | L;
            const int k = std::min(popcount(followed), kMaxCount);
            upperCount.add(U);
            lowerCount.add(L);
            if constexpr (kSparseBoth) {
                if (const W both = U & L) [[unlikely]]
                    forEachBit(both, [&](int n) { ++inBoth[std::size_t(n)]; });
            } else {
                bothCount.add(U & L);
            }
            if (++pending == 255) flush();
            // The next drawing's numbers with a neighbour in this one.
            W adjacent = nextMask & ((mask << 1) | (mask >> 1));
            adjacent |= (nextMask & lowBit) && (mask & highBit) ? lowBit : W(0);
            adjacent |= (nextMask & highBit) && (mask & lowBit) ? highBit : W(0);
            const std::size_t x = std::size_t(i + 1 - m_first);
            m_adjacentSums[x + 1] = m_adjacentSums[x] + popcount(adjacent);

            fPerdraw[std::size_t(i + 1)] = k;
            ++RunTable[std::size_t(k)][8];
            // A different count closes the run of the previous one (without branching on the count).
            const bool same = k == c;
            RunTable[std::size_t(std::max(c, 0))][std::size_t(std::min(j, 7))] += !same && j > 0;
            j = same ? j + 1 : 1;
            c = k;
            rec = next;
            mask = nextMask;
        }
        flush();
        for (int n = 1; n <= H; ++n) {
            AdjHits[std::size_t(n)] += inUpper[std::size_t(n)] + inLower[std::size_t(n)] - inBoth[std::size_t(n)];
            UpperTimes[std::size_t(n)] += inUpper[std::size_t(n == 1 ? H : n - 1)];
            LowerTimes[std::size_t(n)] += inLower[std::size_t(n == H ? 1 : n + 1)];
        }

        // The last pairs, from the range end back until every number's last follow-up is found.
        std::array<std::int32_t, 256> unused{};
        W needAdj = valid, needUpper = valid, needLower = valid;
        const std::uint8_t* later = h.DrawingRecord(m_last);
        W laterMask = maskOf(later, pos, valid, unused.data());
        for (int i = m_last - 1; i >= m_first && (needAdj | needUpper | needLower) != 0; --i) {
            const std::uint8_t* earlier = later - rs;
            const W earlierMask = maskOf(earlier, pos, valid, unused.data());
            const auto [U, L] = pairSets(earlierMask, laterMask, lowBit, highBit);
            forEachBit(W((U | L) & needAdj), [&](int n) { AdjLast[std::size_t(n)] = i; });
            forEachBit(W(above(U) & needUpper), [&](int n) { UpperLast[std::size_t(n)] = i + 1; });
            forEachBit(W(below(L) & needLower), [&](int n) { LowerLast[std::size_t(n)] = i + 1; });
            needAdj &= ~(U | L);
            needUpper &= ~above(U);
            needLower &= ~below(L);
            later = earlier;
            laterMask = earlierMask;
        }
    };
    if (H <= 62)
        scan(H >= 1 ? std::uint64_t((std::uint64_t(1) << (H + 1)) - 2) : std::uint64_t(0));
    else
        scan(tBits((tBits(1) << (H + 1)) - 2));
    for (int n = 1; n <= kMaxNumber; ++n)
        AllHits[std::size_t(n)] = hits[std::size_t(n)];

    LastDrawCount = AdjacentCount(m_last, 1);
    // Followers: what came after each drawing whose follow count equals the last drawing's adjacent count.
    for (int d = m_first + 2; d <= m_last; ++d)
        if (fPerdraw[std::size_t(d - 1)] == LastDrawCount) ++Followers[std::size_t(fPerdraw[std::size_t(d)])];
    const int N = m_analysed;
    for (int k = 0; k <= N; ++k)
        Followers[std::size_t(N + 1)] += Followers[std::size_t(k)];
    m_ready = true;
    CalcAverages();
}

int tChartCStats::AdjacentCount(int d, int len) const {
    if (len < 1 || d - len <= 0 || d < m_first || d > m_last || m_adjacentSums.size() < 2) return 0;
    const int lo = std::max(d - len + 1, m_first);
    return int(m_adjacentSums[std::size_t(d - m_first + 1)] - m_adjacentSums[std::size_t(lo - m_first)]);
}

std::vector<int> tChartCStats::AdjacentNumbers(const tHvh& h, int d) const {
    std::vector<int> out;
    if (!m_ready || d <= m_first || d > m_last) return out;
    const tPositions pos = positionsOf(h);
    const std::uint8_t* rec = h.DrawingRecord(d);
    const tBits valid = m_highest >= 1 ? ((tBits(1) << (m_highest + 1)) - 2) : 0;
    std::array<std::int32_t, 256> unused{};
    const tBits before = maskOf<tBits>(h.DrawingRecord(d - 1), pos, valid, unused.data());
    for (int p = 0; p < pos.count; ++p) {
        const int m = rec[pos.offset + p];
        if (m >= 1 && m <= m_highest && (has(before, LowerAdjacent(m)) || has(before, UpperAdjacent(m))))
            out.push_back(m);
    }
    return out;
}

void tChartCStats::CalcAverages() {
    ColumnAverages = {};
    DrawCountHist = {};
    ShortSumHist.clear();
    LongSumHist.clear();
    DrawAverage = ShortAverage = LongAverage = 0;
    if (!m_ready) return;
    const int H = m_highest;
    if (H > 0) {
        double gamesOut = 0, adj = 0, all = 0, lower = 0, upper = 0, adjSince = 0, lowerSince = 0, upperSince = 0;
        for (int n = 1; n <= H; ++n) {
            const std::size_t i = std::size_t(n);
            gamesOut += GamesOut[i];
            adj += AdjHits[i];
            all += AllHits[i];
            lower += LowerTimes[i];
            upper += UpperTimes[i];
            // A number that never had the event counts from drawing 0.
            adjSince += m_last - AdjLast[i];
            lowerSince += m_last - LowerLast[i];
            upperSince += m_last - UpperLast[i];
        }
        ColumnAverages[1] = gamesOut / H;
        ColumnAverages[2] = adj / H;
        ColumnAverages[3] = all / H;
        if (adj != 0 && all != 0) ColumnAverages[4] = adj * 100 / all;
        ColumnAverages[5] = adjSince / H;
        ColumnAverages[7] = lower / H;
        ColumnAverages[8] = SafeDivide(lower * 100, all);
        ColumnAverages[9] = lowerSince / H;
        ColumnAverages[11] = upper / H;
        ColumnAverages[12] = SafeDivide(upper * 100, all);
        ColumnAverages[13] = upperSince / H;
    }

    if (std::size_t(m_last) >= fPerdraw.size()) {
        LogFmt(QStringLiteral("Chart C: Calcaverages out of bounds. range(%d:%d)."), {m_first, m_last});
        throw std::out_of_range(QStringLiteral("CalcAverages: dnr=%1 > length(fPerdraw)=%2")
                                    .arg(m_last)
                                    .arg(fPerdraw.size())
                                    .toStdString());
    }
    const int count = RangeCount();
    const std::int32_t* f = fPerdraw.data();
    std::int64_t total = 0;
    for (int d = m_first + 1; d <= m_last; ++d) {
        total += f[d];
        ++DrawCountHist[std::size_t(std::clamp(f[d], 0, kMaxCount))];
    }
    DrawAverage = double(total) / count;
    // A window's sum is recorded once the window holds `length` follow counts of the range (the first
    // follow count is the second drawing's); the tables are sized for windows of full drawings.
    auto windows = [&](int length, std::vector<std::int32_t>& hist) -> double {
        if (length < 1 || length >= count) return 0;
        hist.assign(std::size_t(kMaxCount) * std::size_t(length) + 1, 0);
        const std::int64_t top = std::int64_t(hist.size()) - 1;
        std::int64_t sum = 0, sums = 0;
        for (int d = m_first + 1; d < m_first + length; ++d)
            sum += f[d];
        for (int d = m_first + length; d <= m_last; ++d) {
            sum += f[d];
            sums += sum;
            ++hist[std::size_t(std::clamp<std::int64_t>(sum, 0, top))];
            sum -= f[d - length + 1];
        }
        return double(sums) / (count - length);
    };
    ShortAverage = windows(InLastShort, ShortSumHist);
    LongAverage = windows(InLastLong, LongSumHist);
}

std::int32_t tChartCStats::At(const std::vector<std::int32_t>& table, int i) {
    return i >= 0 && std::size_t(i) < table.size() ? table[std::size_t(i)] : 0;
}

int tChartCStats::Run(int k, int entry) const {
    if (k < 0 || k > kMaxCount || entry < 0 || entry > 9) return 0;
    return RunTable[std::size_t(k)][std::size_t(entry)];
}

// ---- Picks ----------------------------------------------------------------------------------------------

void tChartCStats::ComputePicks(const tHvh& h, tChartPicks& picks) const {
    InitQindlePicks(picks, h.RangeFirst(), h.RangeLast());
    if (!m_ready) return;
    const bool hasNext = m_last < h.DrawingCount();
    const tPositions pos = positionsOf(h);
    const std::uint8_t* rec = h.DrawingRecord(m_last);
    auto pick = [&](int n) {
        if (n < 1 || std::size_t(n) >= picks.flags.size() || picks.flags[std::size_t(n)] != 0) return;
        picks.flags[std::size_t(n)] = 1;
        ++picks.PickCount;
        if (hasNext && h.DrawingHasNumber(n, m_last + 1)) ++picks.CorrectCount;
    };
    for (int p = 0; p < pos.count; ++p) {
        const int n = rec[pos.offset + p];
        if (n == 0 || n > kMaxNumber) continue;
        const int l = LowerAdjacent(n), u = UpperAdjacent(n);
        // Skipped only when the average is above the count by more than 1%.
        if (!(ColumnAverages[7] > Value(LowerTimes, l) * 1.01)) pick(l);
        if (!(ColumnAverages[11] > Value(UpperTimes, u) * 1.01)) pick(u);
    }
}

// ---- Orders ---------------------------------------------------------------------------------------------

std::int64_t tChartCStats::NumberSortValue(int col, int n) const {
    const int l = LowerAdjacent(n), u = UpperAdjacent(n);
    auto permille = [&](int times, int of) -> std::int64_t {
        const int all = Value(AllHits, of);
        return all == 0 ? 0 : RoundHalfEven(times * 1000.0 / all);
    };
    switch (col) {
    case 1: return Value(GamesOut, n);
    case 2: return Value(AdjHits, n);
    case 3: return Value(AllHits, n);
    case 4: return permille(Value(AdjHits, n), n);
    case 5: return m_last - Value(AdjLast, n);
    case 6: return l;
    case 7: return Value(LowerTimes, l);
    case 8: return permille(Value(LowerTimes, l), l);
    case 9: return m_last - Value(LowerLast, l);
    case 10: return u;
    case 11: return Value(UpperTimes, u);
    case 12: return permille(Value(UpperTimes, u), u);
    case 13: return m_last - Value(UpperLast, u);
    default: return n;
    }
}

std::vector<int> tChartCStats::NumberOrder(int col, int direction) const {
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(m_highest));
    for (int n = 1; n <= m_highest; ++n)
        items.push_back({NumberSortValue(col, n), n, n});
    const std::vector<std::int32_t> sorted = SortedItems(std::move(items), direction >= 0);
    return {sorted.begin(), sorted.end()};
}

std::vector<int> tChartCStats::DrawOrder(const tHvh& h, int col, int direction) const {
    if (!m_ready) return {};
    if (col == 3) return SortDrawingsByNumbers(h, direction);
    const int count = RangeCount();
    std::vector<int> order(std::size_t(count), 0);
    if (col != 2 && col != 4 && col != 5 && col != 6) {
        for (int x = 0; x < count; ++x)
            order[std::size_t(x)] = m_first + x;
    } else {
        // The values are small counts: a counting sort, stable in drawing order.
        std::vector<std::int32_t> values(std::size_t(count), 0);
        int top = 0;
        for (int x = 0; x < count; ++x) {
            const int d = m_first + x;
            int v = 0;
            if (col == 2)
                v = h.DrawingDate(d).dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
            else if (col == 4)
                v = fPerdraw[std::size_t(d)];
            else
                v = AdjacentCount(d, col == 5 ? InLastShort : InLastLong);
            values[std::size_t(x)] = std::max(v, 0);
            top = std::max(top, values[std::size_t(x)]);
        }
        std::vector<int> starts(std::size_t(top) + 2, 0);
        for (std::int32_t v : values)
            ++starts[std::size_t(v) + 1];
        for (std::size_t v = 1; v < starts.size(); ++v)
            starts[v] += starts[v - 1];
        for (int x = 0; x < count; ++x)
            order[std::size_t(starts[std::size_t(values[std::size_t(x)])]++)] = m_first + x;
    }
    // Descending: larger values first, equal values the later drawing first.
    if (direction < 0) std::reverse(order.begin(), order.end());
    return order;
}

std::vector<int> tChartCStats::SortDrawingsByNumbers(const tHvh& h, int direction) const {
    std::vector<int> order;
    if (!m_ready) return order;
    for (int d = m_first; d <= m_last; ++d)
        order.push_back(d);
    const tPositions pos = positionsOf(h);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::uint8_t* ra = h.DrawingRecord(a) + pos.offset;
        const std::uint8_t* rb = h.DrawingRecord(b) + pos.offset;
        for (int p = 0; p < pos.count; ++p)
            if (ra[p] != rb[p]) return direction >= 0 ? ra[p] < rb[p] : ra[p] > rb[p];
        return false;
    });
    return order;
}

std::vector<int> tChartCStats::AdjacentHitList(const tHvh& h, int n, const std::vector<int>& set, int& hits) const {
    hits = 0;
    std::vector<int> list;
    if (!m_ready || h.DrawingCount() <= 1) return list;
    for (int j = m_first + 1; j <= m_last; ++j) {
        if (!h.DrawingHasNumber(n, j - 1)) continue;
        if (std::none_of(set.begin(), set.end(), [&](int s) { return h.DrawingHasNumber(s, j); })) continue;
        if (list.empty() || list.back() != j - 1) list.push_back(j - 1);
        list.push_back(j);
        ++hits;
    }
    return list;
}
