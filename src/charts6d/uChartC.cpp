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

// The numbers 0..255 a drawing holds, one bit each.
struct tNumberMask {
    std::array<std::uint64_t, 4> words{};
    void set(int n) { words[std::size_t(n >> 6)] |= std::uint64_t(1) << (n & 63); }
    bool has(int n) const { return n >= 0 && n < 256 && (words[std::size_t(n >> 6)] >> (n & 63)) & 1; }
};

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

tNumberMask maskOf(const std::uint8_t* rec, const tPositions& pos) {
    tNumberMask m;
    for (int p = 0; p < pos.count; ++p)
        if (rec[pos.offset + p] != 0) m.set(rec[pos.offset + p]);
    return m;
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
    m_adjacent.clear();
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
    m_adjacent.assign(std::size_t(count), 0);
    m_adjacentSums.assign(std::size_t(count) + 1, 0);

    const tPositions pos = positionsOf(h);
    const int rs = h.RecordSize();
    const std::uint8_t* rec = h.DrawingRecord(m_first);
    tNumberMask mask = maskOf(rec, pos);
    int c = -1, j = 0;
    std::vector<int> counts; // follow counts of the pairs, for the followers once LastDrawCount is known
    counts.reserve(std::size_t(count));
    for (int i = m_first; i < m_last; ++i) {
        const std::uint8_t* next = rec + rs;
        const tNumberMask nextMask = maskOf(next, pos);
        int k = 0;
        for (int p = 0; p < pos.count; ++p) {
            const int n = rec[pos.offset + p];
            if (n == 0 || n > kMaxNumber) continue;
            ++AllHits[std::size_t(n)];
            const int u = UpperAdjacent(n, H), l = LowerAdjacent(n, H);
            bool followed = false;
            if (nextMask.has(u)) {
                AdjLast[std::size_t(n)] = i;
                ++UpperTimes[std::size_t(u)];
                UpperLast[std::size_t(u)] = i + 1;
                followed = true;
            }
            if (nextMask.has(l)) {
                AdjLast[std::size_t(n)] = i;
                ++LowerTimes[std::size_t(l)];
                LowerLast[std::size_t(l)] = i + 1;
                followed = true;
            }
            if (followed) {
                ++AdjHits[std::size_t(n)];
                ++k;
            }
        }
        // Drawing i + 1's numbers with a neighbour in drawing i.
        int adjacent = 0;
        for (int p = 0; p < pos.count; ++p) {
            const int m = next[pos.offset + p];
            if (m != 0 && (mask.has(LowerAdjacent(m, H)) || mask.has(UpperAdjacent(m, H)))) ++adjacent;
        }
        m_adjacent[std::size_t(i + 1 - m_first)] = adjacent;

        k = std::min(k, kMaxCount);
        counts.push_back(k);
        fPerdraw[std::size_t(i + 1)] = k;
        ++RunTable[std::size_t(k)][8];
        if (k == c) {
            ++j;
        } else {
            if (j > 0) ++RunTable[std::size_t(c)][std::size_t(std::min(j, 7))];
            j = 1;
        }
        c = k;
        rec = next;
        mask = nextMask;
    }
    // The last drawing's numbers.
    for (int p = 0; p < pos.count; ++p) {
        const int n = rec[pos.offset + p];
        if (n != 0 && n <= kMaxNumber) ++AllHits[std::size_t(n)];
    }
    for (int x = 0; x < count; ++x)
        m_adjacentSums[std::size_t(x) + 1] = m_adjacentSums[std::size_t(x)] + m_adjacent[std::size_t(x)];

    LastDrawCount = AdjacentCount(m_last, 1);
    // Followers: what came after each drawing whose follow count equals the last drawing's adjacent count.
    for (std::size_t x = 1; x < counts.size(); ++x)
        if (counts[x - 1] == LastDrawCount) ++Followers[std::size_t(counts[x])];
    const int N = m_analysed;
    for (int k = 0; k <= N; ++k)
        Followers[std::size_t(N + 1)] += Followers[std::size_t(k)];
    m_ready = true;
    CalcAverages();
}

int tChartCStats::AdjacentCount(int d, int len) const {
    if (len < 1 || d - len <= 0 || d < m_first || d > m_last || m_adjacent.empty()) return 0;
    const int lo = std::max(d - len + 1, m_first);
    return int(m_adjacentSums[std::size_t(d - m_first + 1)] - m_adjacentSums[std::size_t(lo - m_first)]);
}

std::vector<int> tChartCStats::AdjacentNumbers(const tHvh& h, int d) const {
    std::vector<int> out;
    if (!m_ready || d <= m_first || d > m_last) return out;
    const tPositions pos = positionsOf(h);
    const std::uint8_t* rec = h.DrawingRecord(d);
    const tNumberMask before = maskOf(h.DrawingRecord(d - 1), pos);
    for (int p = 0; p < pos.count; ++p) {
        const int m = rec[pos.offset + p];
        if (m != 0 && (before.has(LowerAdjacent(m)) || before.has(UpperAdjacent(m)))) out.push_back(m);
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
    // A window's sum is recorded once the window holds `length` follow counts of the range (the first
    // follow count is the second drawing's); the tables are sized for windows of full drawings.
    struct tWindow {
        int length;
        std::vector<std::int32_t>& hist;
        std::int64_t sum = 0;
        std::int64_t total = 0;
    };
    tWindow windows[2] = {{InLastShort, ShortSumHist}, {InLastLong, LongSumHist}};
    for (tWindow& w : windows)
        if (w.length >= 1 && w.length < count) w.hist.assign(std::size_t(kMaxCount) * std::size_t(w.length) + 1, 0);
    std::int64_t total = 0;
    for (int d = m_first + 1; d <= m_last; ++d) {
        const int f = fPerdraw[std::size_t(d)];
        total += f;
        ++DrawCountHist[std::size_t(std::clamp(f, 0, kMaxCount))];
        for (tWindow& w : windows) {
            if (w.hist.empty()) continue;
            w.sum += f;
            if (d - m_first >= w.length) {
                w.total += w.sum;
                ++w.hist[std::size_t(std::clamp<std::int64_t>(w.sum, 0, std::int64_t(w.hist.size()) - 1))];
                w.sum = std::max<std::int64_t>(0, w.sum - fPerdraw[std::size_t(d - w.length + 1)]);
            }
        }
    }
    DrawAverage = double(total) / count;
    if (!windows[0].hist.empty()) ShortAverage = double(windows[0].total) / (count - InLastShort);
    if (!windows[1].hist.empty()) LongAverage = double(windows[1].total) / (count - InLastLong);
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
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(RangeCount()));
    for (int d = m_first; d <= m_last; ++d) {
        std::int64_t v = d;
        if (col == 2)
            v = h.DrawingDate(d).dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
        else if (col == 4)
            v = fPerdraw[std::size_t(d)];
        else if (col == 5)
            v = AdjacentCount(d, InLastShort);
        else if (col == 6)
            v = AdjacentCount(d, InLastLong);
        items.push_back({v, d, d});
    }
    const std::vector<std::int32_t> sorted = SortedItems(std::move(items), direction >= 0);
    return {sorted.begin(), sorted.end()};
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
