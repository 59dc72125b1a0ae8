// Chart B's figures over the active range: the games-out distribution in one pass, then the In-Last
// counts, windows, runs and skips due in a second pass that keeps each number's last hit, so that no
// games-out value is looked up twice. Both passes keep their state every so many drawings, so that a range
// whose end moved is walked again only from the latest such point before its new end; when its start moved
// too (the last N drawings), only the stretch up to the first point where the games out no longer depend
// on the start is walked from the new start, and the later points are carried over.
#include "uChartB.h"

#include "TarqNumbers.h"
#include "hvhu.h"
#include "uHitStats.h"
#include "uQsort.h"

#include <algorithm>
#include <bitset>

namespace {

constexpr int kRunRows = tChartBStats::kMaxCount + 1;
constexpr int kRunCols = tChartBStats::kMaxGamesOut + 1;

// The drawings since a key last hit at or before a, given its last hit (0: none) and where it is valid.
int skipsFrom(int lastHit, int validFrom, int a) {
    return lastHit >= validFrom && lastHit <= a ? a - lastHit : a - validFrom + 1;
}

// The structure a drawing falls in, as tHvh::StructureIndexOf gives it, asked again only when a date
// leaves the dates between two structure starts, the stretch where the answer stays the same.
class tStructureCursor {
public:
    explicit tStructureCursor(const tHvh& history) : m_history(history) {}

    // Drawing i with its record (the one tHvh::DrawingRecord gives for i).
    int At(int i, const std::uint8_t* record) {
        const tPackedDate date = record ? hvhrec::date(record) : 0;
        if (date == 0) return m_history.StructureIndexOf(i); // the history's own fallback date
        if (date >= m_low && std::uint32_t(date) < m_high) return m_index;
        const tHvhHeader& header = m_history.Header();
        m_low = 0;
        m_high = 0x10000;
        for (int k = 0; k < StructureCount(header); ++k) {
            const tPackedDate start = StructurePackedStart(header, k);
            if (start <= date)
                m_low = std::max(m_low, start);
            else
                m_high = std::min<std::uint32_t>(m_high, start);
        }
        m_index = m_history.StructureIndexOf(i);
        return m_index;
    }

private:
    const tHvh& m_history;
    tPackedDate m_low = 1;
    std::uint32_t m_high = 0; // empty: the first drawing looks up
    int m_index = 0;
};

} // namespace

std::int32_t tChartBStats::ClampRows(std::int32_t stored) {
    return std::clamp(stored, 0, kMaxRows);
}

std::int32_t tChartBStats::ClampInLast(std::int32_t stored) {
    return std::clamp(stored, 0, kMaxInLast);
}

int tChartBStats::PoolNumber(const tHvh& history, int number, int position) {
    return position <= history.NumbersPerDrawing() ? number : number + 100;
}

int tChartBStats::SkipsOf(const tHvh& history, const THitStats& hits, int v, int a) {
    if (!history.HasSeparateBonusPool()) return hits.SkipsSinceHit(v, a);
    const int n = v > 100 ? v - 100 : v;
    const int s = std::max(history.RangeFirst(), history.NumberValidFrom(a, n));
    return skipsFrom(hits.FindHit(v, a), s, a);
}

namespace {

// The median times ten of `size` values given as how many there are of each: counts[i] values equal to
// low + i.
std::int32_t median10OfCounts(const std::int32_t* counts, std::size_t span, std::int64_t low,
                              std::size_t size) {
    if (size == 0) return 0;
    const std::size_t k = size / 2;
    std::int64_t lower = 0, upper = 0;
    std::size_t seen = 0;
    bool lowerFound = false;
    for (std::size_t i = 0; i < span; ++i) {
        seen += std::size_t(counts[i]);
        if (!lowerFound && k > 0 && seen >= k) lower = low + std::int64_t(i), lowerFound = true;
        if (seen > k) {
            upper = low + std::int64_t(i);
            break;
        }
    }
    if (size % 2) return std::int32_t(upper * 10);
    return std::int32_t((lower + upper) * 10 / 2);
}

} // namespace

std::int32_t tChartBStats::Median10(const std::vector<std::int32_t>& values) {
    if (values.empty()) return 0;
    const std::size_t k = values.size() / 2;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const std::int64_t low = *lo, span = std::int64_t(*hi) - low;
    std::int64_t lower = 0, upper = 0;
    if (low >= 0 && span <= std::int64_t(values.size()) + 4096) {
        // Small non-negative values (counts, sums of games out): counted, not sorted.
        std::vector<std::int32_t> counts(std::size_t(span) + 1, 0);
        for (std::int32_t v : values)
            ++counts[std::size_t(v - low)];
        return median10OfCounts(counts.data(), counts.size(), low, values.size());
    } else {
        std::vector<std::int32_t> sorted = values;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
        upper = sorted[k];
        if (k > 0) lower = *std::max_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k));
    }
    if (values.size() % 2) return std::int32_t(upper * 10);
    return std::int32_t((lower + upper) * 10 / 2);
}

void tChartBStats::clear() {
    OutHits.clear();
    OutCumulative.clear();
    DrawingOutSums.clear();
    ShortCounts.clear();
    LongCounts.clear();
    TotalDrawn = 0;
    SumTotal = 0;
    HighestSum = 0;
    LowestSum = -1;
    SumMedian10 = SumMedianPerNumber100 = 0;
    SumAverage10 = 0;
    OutCounter.fill(0);
    ShortTotal = LongTotal = 0;
    ShortMedian10 = LongMedian10 = CurrentInLast = 0;
    WindowCount.clear();
    WindowLow.clear();
    LowTimes.clear();
    WindowSum.clear();
    WindowHigh.clear();
    HighTimes.clear();
    WindowTotal = 0;
    m_countTimes.clear();
    m_skipsDue.assign(kMaxGamesOut + 1, {});
    m_runs.assign(kRunRows, {});
    m_follow.fill(0);
    m_ready = false;
}

void tChartBStats::Recalc(const tHvh& history, const THitStats& hits) {
    (void)hits;
    m_rangeFirst = history.RangeFirst();
    m_rangeLast = history.RangeLast();
    const bool some = history.DrawingCount() > 0 && m_rangeFirst >= 1 && m_rangeLast >= m_rangeFirst;
    // The per-drawing results before a resume point are those of the last recalculation: kept in place.
    const int gamesOutFrom = some ? resumableGamesOut(history) : 0;
    std::vector<std::int32_t> sums = std::move(DrawingOutSums);
    std::vector<std::int32_t> shortCounts = std::move(ShortCounts), longCounts = std::move(LongCounts);
    clear();
    if (!some) {
        m_resumeKey = {};
        m_gamesOutPoints.clear();
        m_inLastPoints.clear();
        return;
    }
    if (gamesOutFrom > 0) DrawingOutSums = std::move(sums);
    GamesOutReport(history, gamesOutFrom);
    const int inLastFrom = resumableInLast();
    if (inLastFrom > 0) {
        ShortCounts = std::move(shortCounts);
        LongCounts = std::move(longCounts);
    }
    inLastAndWindows(history, inLastFrom);
    m_ready = true;
}

int tChartBStats::resumableGamesOut(const tHvh& history) {
    const int count = m_rangeLast - m_rangeFirst + 1;
    const std::size_t size = std::size_t(history.DrawingCount()) * std::size_t(history.RecordSize());
    const std::uint8_t* records = history.DrawingRecord(1);
    const std::uint8_t* header = history.Header().data();
    tResumeKey& k = m_resumeKey;
    const bool sameDrawings =
        k.header.size() == sizeof(tHvhHeader) && std::equal(k.header.begin(), k.header.end(), header) &&
        k.records.size() == size && (size == 0 || std::equal(k.records.begin(), k.records.end(), records));
    const bool setup = sameDrawings && k.p1 == history.FirstPositionInUse() &&
                       k.p2 == history.LastPositionInUse() && k.n == history.NumbersPerDrawing() &&
                       k.all == history.NumbersPlusBonus() && k.mode == int(history.BonusMode()) &&
                       k.recordSize == history.RecordSize() && k.separate == history.HasSeparateBonusPool() &&
                       k.loaded == history.IsLoaded();
    if (setup && k.first != m_rangeFirst && movePointsToNewStart(history)) k.first = m_rangeFirst;
    const bool same = setup && k.first == m_rangeFirst;
    if (!same) {
        k.first = m_rangeFirst;
        k.p1 = history.FirstPositionInUse();
        k.p2 = history.LastPositionInUse();
        k.n = history.NumbersPerDrawing();
        k.all = history.NumbersPlusBonus();
        k.mode = int(history.BonusMode());
        k.recordSize = history.RecordSize();
        k.separate = history.HasSeparateBonusPool();
        k.loaded = history.IsLoaded();
        if (!sameDrawings) {
            k.header.assign(header, header + sizeof(tHvhHeader));
            k.records.assign(records, records + size);
            const int all = std::min(history.NumbersPlusBonus(), kMaxCount);
            const std::size_t rs = std::size_t(history.RecordSize());
            for (auto& seen : k.seen)
                seen.reset();
            for (std::size_t at = 0; rs > 0 && at + rs <= size; at += rs)
                for (int p = 1; p <= all; ++p)
                    k.seen[std::size_t(p)].set(records[at + hvhrec::Numbers + std::size_t(p) - 1]);
        }
        m_gamesOutPoints.clear();
        m_inLastPoints.clear();
        return 0;
    }
    // Points past the new end would read per-drawing results that are about to be cut off.
    auto beyond = [count](const auto& point) { return point.r > count; };
    std::erase_if(m_gamesOutPoints, beyond);
    std::erase_if(m_inLastPoints, beyond);
    return m_gamesOutPoints.empty() ? 0 : m_gamesOutPoints.back().r;
}

bool tChartBStats::movePointsToNewStart(const tHvh& history) {
    const int oldFirst = m_resumeKey.first, first = m_rangeFirst, last = m_rangeLast;
    const int N = ShortInLast;
    if (N <= 0 || LongInLast <= 0 || GamesOutRows <= 0 || oldFirst < 1 || DefaultShortInLast <= 0 ||
        DefaultLongInLast <= 0 || !(m_inLastKey == tInLastKey{ShortInLast, LongInLast, GamesOutRows}))
        return false;
    // The first point past the first windows of both ranges, kept by both passes.
    const int gate = std::max(oldFirst, first) + 2 * N + 1;
    auto inLastAt = std::ranges::find_if(
        m_inLastPoints, [&](const tInLastPoint& q) { return oldFirst + q.r >= gate && !q.runs.empty(); });
    if (inLastAt == m_inLastPoints.end()) return false;
    const int P = oldFirst + inLastAt->r;
    auto gamesAt = std::ranges::find(m_gamesOutPoints, inLastAt->r, &tGamesOutPoint::r);
    if (P > last || gamesAt == m_gamesOutPoints.end()) return false;

    // The new range's passes up to P, from its own start.
    std::vector<tGamesOutPoint> oldGames = std::move(m_gamesOutPoints);
    std::vector<tInLastPoint> oldInLast = std::move(m_inLastPoints);
    std::vector<std::int32_t> oldSums = std::move(DrawingOutSums), oldShort = std::move(ShortCounts),
                              oldLong = std::move(LongCounts);
    const tGamesOutPoint oldGame = *std::ranges::find(oldGames, P - oldFirst, &tGamesOutPoint::r);
    const tInLastPoint oldIn = *std::ranges::find(oldInLast, P - oldFirst, &tInLastPoint::r);
    m_gamesOutPoints.clear();
    m_inLastPoints.clear();
    clear();
    m_rangeLast = P;
    GamesOutReport(history, 0);
    inLastAndWindows(history, 0);
    m_rangeLast = last;
    auto fail = [&] {
        m_gamesOutPoints.clear();
        m_inLastPoints.clear();
        return false;
    };
    if (m_gamesOutPoints.empty() || m_inLastPoints.empty() || m_gamesOutPoints.back().r != P - first ||
        m_inLastPoints.back().r != P - first)
        return fail();
    const tGamesOutPoint newGame = m_gamesOutPoints.back();
    const tInLastPoint newIn = m_inLastPoints.back();

    // From P on both walks go alike when every number's games out there are the same counted from either
    // start: each number the drawings can hold has hit since the later start.
    auto counter = [](const tGamesOutPoint& q, int v) {
        return q.out[std::size_t(v)] + (v <= q.mainHighest ? q.step - q.base[std::size_t(v)] : 0);
    };
    if (oldGame.structure != newGame.structure || oldGame.mainHighest != newGame.mainHighest ||
        oldGame.bonusHighest != newGame.bonusHighest)
        return fail();
    for (int v = 1; v <= 100; ++v)
        if (counter(oldGame, v) != counter(newGame, v)) return fail();
    const int p1 = history.FirstPositionInUse(), p2 = history.LastPositionInUse(),
              n = history.NumbersPerDrawing();
    const bool separate = history.HasSeparateBonusPool();
    const tBonusMode mode = history.BonusMode();
    const int used = std::max(0, p2 - p1 + 1), ring = N + 6, later = std::max(oldFirst, first);
    for (int p = p1; p <= p2; ++p) {
        if (p > kMaxCount) return fail();
        const bool bonusPosition = p > n;
        const bool main = separate ? !bonusPosition : mode != bmBonusOnly;
        const bool bonus = separate ? bonusPosition : (mode == bmIncluded || mode == bmBonusOnly);
        const std::size_t k = main && bonus ? 2 : main ? 0 : bonus ? 1 : 3;
        const std::bitset<256>& seen = m_resumeKey.seen[std::size_t(p)];
        for (std::size_t v = 1; v < 256; ++v)
            if (seen[v] && (oldIn.lastHits[k][v] != newIn.lastHits[k][v] || newIn.lastHits[k][v] < later))
                return fail();
    }
    const int shift = first - oldFirst;
    const int turn = ((shift % ring) + ring) % ring;
    auto turned = [&](std::vector<std::int32_t> v, std::size_t width) {
        if (!v.empty())
            std::rotate(v.begin(), v.begin() + std::ptrdiff_t(std::size_t(turn) * width), v.end());
        return v;
    };
    std::vector<unsigned __int128> came = oldIn.came;
    if (!came.empty()) std::rotate(came.begin(), came.begin() + turn, came.end());
    const std::size_t R = std::size_t(GamesOutRows) + 1;
    if (oldIn.structure != newIn.structure || oldIn.previous != newIn.previous || oldIn.run != newIn.run ||
        oldIn.counts != newIn.counts || came != newIn.came ||
        turned(oldIn.kept, std::size_t(used)) != newIn.kept || oldIn.windowCount.size() < R ||
        newIn.windowCount.size() < R ||
        !std::equal(oldIn.windowCount.begin(), oldIn.windowCount.begin() + std::ptrdiff_t(R),
                    newIn.windowCount.begin()))
        return fail();

    // The later points: what they summed up past P is kept, what came before P is that of the new start.
    auto moved = [](const std::vector<std::int32_t>& at, const std::vector<std::int32_t>& was,
                    const std::vector<std::int32_t>& now) {
        std::vector<std::int32_t> sum(std::max({at.size(), was.size(), now.size()}), 0);
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] =
                (i < at.size() ? at[i] : 0) - (i < was.size() ? was[i] : 0) + (i < now.size() ? now[i] : 0);
        return sum;
    };
    for (tGamesOutPoint& q : oldGames) {
        if (q.r <= P - oldFirst) continue;
        q.r -= shift;
        q.step -= shift;
        for (auto& b : q.base)
            b -= shift;
        q.outHits = moved(q.outHits, oldGame.outHits, newGame.outHits);
        int largest = int(q.outHits.size()) - 1;
        while (largest > 0 && q.outHits[std::size_t(largest)] == 0)
            --largest;
        q.largest = std::max(largest, 0);
        q.drawn += newGame.drawn - oldGame.drawn;
        q.sumTotal += newGame.sumTotal - oldGame.sumTotal;
        m_gamesOutPoints.push_back(std::move(q));
    }
    // The runs are kept row by row, as wide as the point's longest run.
    auto runsOf = [](const tInLastPoint& q, std::size_t cols) {
        const std::size_t had = std::size_t(q.longest) + 1;
        std::vector<std::int32_t> wide(std::size_t(kRunRows) * cols, 0);
        for (std::size_t m = 0; m < std::size_t(kRunRows); ++m)
            std::copy_n(q.runs.begin() + std::ptrdiff_t(m * had), std::min(had, cols),
                        wide.begin() + std::ptrdiff_t(m * cols));
        return wide;
    };
    for (tInLastPoint& q : oldInLast) {
        if (q.r <= P - oldFirst) continue;
        if (q.runs.empty()) break; // not reached by the runs of the last recalculation
        q.r -= shift;
        q.kept = turned(std::move(q.kept), std::size_t(used));
        if (!q.came.empty()) std::rotate(q.came.begin(), q.came.begin() + turn, q.came.end());
        q.tallies = moved(q.tallies, oldIn.tallies, newIn.tallies);
        q.shortTotal += newIn.shortTotal - oldIn.shortTotal;
        q.longTotal += newIn.longTotal - oldIn.longTotal;
        const int longest = std::max({q.longest, oldIn.longest, newIn.longest});
        const std::size_t cols = std::size_t(longest) + 1;
        q.runs = moved(runsOf(q, cols), runsOf(oldIn, cols), runsOf(newIn, cols));
        q.longest = longest;
        q.shortTally = moved(q.shortTally, oldIn.shortTally, newIn.shortTally);
        q.longTally = moved(q.longTally, oldIn.longTally, newIn.longTally);
        for (std::size_t a = 0; a < q.followed.size(); ++a)
            for (std::size_t b = 0; b < q.followed[a].size(); ++b)
                q.followed[a][b] += newIn.followed[a][b] - oldIn.followed[a][b];
        m_inLastPoints.push_back(std::move(q));
    }

    // The per-drawing results: the new start's up to P, the old ones shifted from there.
    const std::size_t head = std::size_t(P - first), count = std::size_t(last - first + 1);
    auto joined = [&](std::vector<std::int32_t>& now, const std::vector<std::int32_t>& was) {
        now.resize(count, 0);
        for (std::size_t r = head; r < count; ++r) {
            const std::ptrdiff_t o = std::ptrdiff_t(r) + shift;
            now[r] = o >= 0 && std::size_t(o) < was.size() ? was[std::size_t(o)] : 0;
        }
    };
    joined(DrawingOutSums, oldSums);
    joined(ShortCounts, oldShort);
    joined(LongCounts, oldLong);
    return true;
}

int tChartBStats::resumableInLast() {
    const tInLastKey key{ShortInLast, LongInLast, GamesOutRows};
    if (!(key == m_inLastKey)) {
        m_inLastKey = key;
        m_inLastPoints.clear();
    }
    return m_inLastPoints.empty() ? 0 : m_inLastPoints.back().r;
}

int tChartBStats::nextPointAfter(int first, int from) {
    return ((first + from) / kResumeStep + 1) * kResumeStep - first;
}

void tChartBStats::GamesOutReport(const tHvh& history, int from) {
    const int first = m_rangeFirst, count = m_rangeLast - m_rangeFirst + 1;
    const int n = history.NumbersPerDrawing();
    const int p1 = history.FirstPositionInUse(), p2 = history.LastPositionInUse();
    OutHits.assign(1000, 0);
    DrawingOutSums.resize(std::size_t(count), 0);
    int largest = 0;
    // Games out of each number since its last hit. Every drawing adds one for the numbers up to its
    // highest: that is counted as the drawings (step) since a number's base, and written into the
    // number's count only when the highest changes or the number hits.
    std::array<std::int32_t, 101> out{}, base{};
    int step = 0;
    // The highest numbers follow the structure a drawing falls in; they are looked up when it changes.
    int structure = -1, mainHighest = 0, bonusHighest = 0;
    auto counter = [&](int k) {
        return out[std::size_t(k)] + (k <= mainHighest ? step - base[std::size_t(k)] : 0);
    };
    tStructureCursor structures(history);
    const std::size_t rs = std::size_t(history.RecordSize());
    std::int32_t drawn = 0;
    std::int64_t sumTotal = 0;
    if (from > 0) {
        const tGamesOutPoint& point = m_gamesOutPoints.back();
        out = point.out;
        base = point.base;
        step = point.step;
        structure = point.structure;
        mainHighest = point.mainHighest;
        bonusHighest = point.bonusHighest;
        largest = point.largest;
        OutHits = point.outHits;
        drawn = point.drawn;
        sumTotal = point.sumTotal;
    }
    const std::uint8_t* record = history.DrawingRecord(first) + std::size_t(from) * rs;
    // Kept in locals while counting: a store through the tables could otherwise be taken for one to them.
    std::int32_t* outHits = OutHits.data();
    int outSize = int(OutHits.size());
    std::int32_t* sums = DrawingOutSums.data();
    int nextPoint = nextPointAfter(first, from);
    for (int r = from; r < count; ++r, record += rs) {
        if (r == nextPoint) [[unlikely]] {
            nextPoint += kResumeStep;
            m_gamesOutPoints.push_back({r, out, base, step, structure, mainHighest, bonusHighest, largest,
                                        std::vector<std::int32_t>(outHits, outHits + outSize), drawn,
                                        sumTotal});
        }
        const int d = first + r;
        const std::uint8_t* numbers = record + hvhrec::Numbers;
        if (const int k = structures.At(d, record); k != structure) {
            structure = k;
            for (int v = 1; v <= 100; ++v) {
                out[std::size_t(v)] = counter(v);
                base[std::size_t(v)] = step;
            }
            mainHighest = std::min(history.HighestNumberAt(d), 100);
            bonusHighest = history.BonusHighestAt(d);
        }
        int limit = mainHighest;
        std::int32_t sum = 0;
        for (int p = p1; p <= p2; ++p) {
            if (p > n) limit = bonusHighest;
            const int v = numbers[p - 1];
            if (v == 0 || v > limit || v > 100) continue;
            ++drawn;
            const int g = counter(v);
            if (g >= outSize) [[unlikely]] {
                OutHits.resize(std::size_t(g) + 1, 0);
                outHits = OutHits.data();
                outSize = int(OutHits.size());
            }
            ++outHits[g];
            sum += g;
            largest = std::max(largest, g);
        }
        sums[r] = sum;
        sumTotal += sum;
        ++step;
        for (int p = p1; p <= p2; ++p) {
            const int v = numbers[p - 1];
            if (v != 0 && v <= 100) {
                out[std::size_t(v)] = 0;
                base[std::size_t(v)] = step;
            }
        }
    }
    TotalDrawn = drawn;
    SumTotal = sumTotal;
    // The highest sum, and the lowest from the eleventh drawing on, over the sums as they now stand.
    HighestSum = count > 0 ? *std::max_element(DrawingOutSums.begin(), DrawingOutSums.end()) : 0;
    HighestSum = std::max(HighestSum, 0);
    LowestSum = count > 10 ? *std::min_element(DrawingOutSums.begin() + 10, DrawingOutSums.end()) : -1;
    for (int v = 1; v <= 100; ++v)
        OutCounter[std::size_t(v)] = counter(v);
    const int analysed = history.NumbersAnalysed();
    SumAverage10 = analysed > 0 ? SumTotal * 10 / analysed : 0;
    OutHits.resize(std::size_t(largest) + 1);
    OutCumulative.assign(OutHits.size(), 0);
    const std::int64_t half = TotalDrawn / 2, threeQuarters = std::int64_t(TotalDrawn) * 75 / 100;
    std::int64_t running = 0;
    for (int g = 0; g <= largest; ++g) {
        running += OutHits[std::size_t(g)];
        OutCumulative[std::size_t(g)] = std::int32_t(running);
        if (running >= half) {
            if (DefaultShortInLast == 0) DefaultShortInLast = std::min(g + 1, kMaxInLast);
            if (ShortInLast == 0) ShortInLast = DefaultShortInLast;
        }
        if (running >= threeQuarters) {
            if (DefaultLongInLast == 0) DefaultLongInLast = std::min(g + 1, kMaxInLast);
            if (LongInLast == 0) LongInLast = DefaultLongInLast;
        }
    }
    if (GamesOutRows == 0) GamesOutRows = ShortInLast;
    GamesOutRows = std::clamp(GamesOutRows, 0, kMaxGamesOut);
    SumMedian10 = Median10(DrawingOutSums);
    SumMedianPerNumber100 = analysed > 0 ? std::int32_t(std::int64_t(SumMedian10) * 10 / analysed) : 0;
}

void tChartBStats::inLastAndWindows(const tHvh& history, int from) {
    const int first = m_rangeFirst, last = m_rangeLast, count = last - first + 1;
    const int N = ShortInLast, N75 = LongInLast, rows = GamesOutRows;
    const int start = first + N, full = first + 2 * N;
    const int n = history.NumbersPerDrawing(), all = history.NumbersPlusBonus();
    const int p1 = history.FirstPositionInUse(), p2 = history.LastPositionInUse();
    const int used = std::max(0, p2 - p1 + 1);
    const bool separate = history.HasSeparateBonusPool();
    const tBonusMode mode = history.BonusMode();

    const std::size_t R = std::size_t(rows) + 1;
    WindowCount.assign(R, 0);
    WindowLow.assign(R, count);
    LowTimes.assign(R, 0);
    WindowSum.assign(R, 0);
    WindowHigh.assign(R, 0);
    HighTimes.assign(R, 0);
    m_countTimes.assign(R, {});
    ShortCounts.resize(std::size_t(count), 0);
    LongCounts.resize(std::size_t(count), 0);

    // A row's count in a window is at most the window's hits. With few rows and small windows every
    // window adds one to its count's tally in each row (no branch on what changed), and the lowest,
    // highest and sum come from the tallies at the end. Otherwise a row's count is recorded only when it
    // changes (or the range ends), for the stretch of windows it lasted.
    const std::size_t most = std::size_t(std::max(N, 0)) * std::size_t(used) + 1;
    const bool tally = R <= 64 && R * most <= (std::size_t(1) << 20);
    std::vector<std::int32_t> tallies(tally ? R * most : 0, 0);
    // Up to eight rows whose counts stay below 65536 are counted in one 128-bit number, 16 bits a row: a
    // drawing's changes are additions in a register, not in memory. A row below 0 for a moment borrows
    // from the next one and gives it back when its count comes back, so the lanes end exact.
    using tLanes = unsigned __int128;
    constexpr std::size_t kLanes = 8;
    const bool laned = tally && R <= kLanes && most <= 0x10000;
    std::array<tLanes, kLanes + 1> laneOne{}; // row t's one; the spare row past the rows adds nothing
    for (std::size_t t = 0; t < std::min(R, kLanes); ++t)
        laneOne[t] = tLanes(1) << (16 * t);
    tLanes lanes = 0;

    std::vector<int> since(R, first);
    auto flush = [&](int t, int end) {
        const int lo = std::max(since[std::size_t(t)], full), hi = std::min(end - 1, last);
        since[std::size_t(t)] = end;
        if (hi < lo) return;
        const std::int32_t k = hi - lo + 1;
        const std::size_t i = std::size_t(t);
        const std::int32_t u = WindowCount[i];
        if (u < WindowLow[i]) LowTimes[i] = 0;
        if (u <= WindowLow[i]) {
            WindowLow[i] = u;
            LowTimes[i] += k;
        }
        if (u > WindowHigh[i]) HighTimes[i] = 0;
        if (u >= WindowHigh[i]) {
            WindowHigh[i] = u;
            HighTimes[i] += k;
        }
        WindowSum[i] += std::int64_t(u) * k;
        std::vector<std::int32_t>& times = m_countTimes[i];
        if (std::size_t(u) >= times.size()) times.resize(std::size_t(u) + 1, 0);
        times[std::size_t(u)] += k;
    };
    // A drawing's changes are gathered per row first: a row that loses and gains a hit in the same
    // drawing keeps its count and its stretch. Games-out values past the rows (and none, -1) go to spare
    // rows from R on, which nothing reads: one per position, so that their changes do not wait on each other.
    constexpr std::size_t kSpare = kMaxCount + 1;
    std::vector<std::int32_t> delta(R + kSpare, 0);
    // The tallies take the changes into the counts at once.
    if (tally) WindowCount.resize(R + kSpare, 0);
    std::int32_t* const changed = tally ? WindowCount.data() : delta.data();
    std::vector<int> touched;
    touched.reserve(64);
    // Few rows are scanned whole; many are visited through the list of those touched.
    const bool scanRows = rows < 64;
    auto change = [&](int t, int by) {
        if (!scanRows && t <= rows && delta[std::size_t(t)] == 0) [[unlikely]]
            touched.push_back(t);
        delta[std::size_t(t)] += by;
    };
    auto applyChanges = [&](int j) {
        if (tally) {
            // The changes went straight into the counts.
            if (j >= full) {
                const std::int32_t* counts = WindowCount.data();
                for (std::size_t t = 0; t < R; ++t)
                    ++tallies[t * most + std::size_t(counts[t])];
            }
            return;
        }
        if (scanRows) {
            for (int t = 0; t <= rows; ++t) {
                std::int32_t& d = delta[std::size_t(t)];
                if (d != 0) {
                    flush(t, j);
                    WindowCount[std::size_t(t)] += d;
                    d = 0;
                }
            }
        } else {
            for (int t : touched) {
                std::int32_t& d = delta[std::size_t(t)];
                if (d != 0) {
                    flush(t, j);
                    WindowCount[std::size_t(t)] += d;
                    d = 0;
                }
            }
            touched.clear();
        }
        std::fill(delta.begin() + std::ptrdiff_t(R), delta.end(), 0);
    };

    // Each drawing's games-out values are kept for the N + 6 latest drawings: the window removes them N
    // drawings later and the skips-due table reads the last N + 6.
    const int ring = N + 6;
    std::vector<std::int32_t> kept(std::size_t(ring) * std::size_t(std::max(used, 1)), -1);
    auto keptAt = [&](int j) { return kept.data() + std::size_t((j - first) % ring) * std::size_t(used); };

    // Which last hits a position's number is measured from: a main position from the main hits, a bonus
    // one from the bonus hits in a separate pool; otherwise by the bonus mode (both when included).
    std::array<int, 26> fromMain{}, fromBonus{};
    for (int p = p1; p <= p2 && p <= kMaxCount; ++p) {
        const bool bonusPosition = p > n;
        if (separate) {
            fromMain[std::size_t(p)] = !bonusPosition;
            fromBonus[std::size_t(p)] = bonusPosition;
        } else {
            fromMain[std::size_t(p)] = mode != bmBonusOnly;
            fromBonus[std::size_t(p)] = mode == bmIncluded || mode == bmBonusOnly;
        }
    }
    // The last hits of each number: as a main number, as a bonus number, and either; a position reads the
    // one it is measured from. Before its structure makes a number valid, its hits count from there.
    std::array<std::array<int, 256>, 4> lastHits{}; // the fourth stays 0: a position measured from none
    std::array<int, 256>&lastMain = lastHits[0], &lastBonus = lastHits[1], &lastEither = lastHits[2];
    std::array<const int*, 26> lastOf{};
    for (int p = p1; p <= p2 && p <= kMaxCount; ++p) {
        const bool main = fromMain[std::size_t(p)] != 0, bonus = fromBonus[std::size_t(p)] != 0;
        const int k = main && bonus ? 2 : main ? 0 : bonus ? 1 : 3;
        lastOf[std::size_t(p)] = lastHits[std::size_t(k)].data();
    }
    std::array<int, 256> valid{};
    int structure = -1;
    tStructureCursor structures(history);
    const std::size_t rs = std::size_t(history.RecordSize());
    // What each drawing of the ring brought into the lanes.
    std::vector<tLanes> cameRing(laned ? std::size_t(ring) : 0);
    std::int64_t shortTotalFrom = 0, longTotalFrom = 0;
    if (from > 0) {
        const tInLastPoint& point = m_inLastPoints.back();
        lastHits = point.lastHits;
        valid = point.valid;
        structure = point.structure;
        kept = point.kept;
        cameRing = point.came;
        lanes = point.counts;
        std::copy(point.windowCount.begin(), point.windowCount.end(), WindowCount.begin());
        tallies = point.tallies;
        shortTotalFrom = point.shortTotal;
        longTotalFrom = point.longTotal;
    }
    // Resume points are kept where the walk's whole state is small: its tallies and ring.
    const bool keepPoints =
        tally && tallies.size() + kept.size() + 4 * cameRing.size() <= (std::size_t(1) << 14);
    // The walk over the drawings, made for each way of counting the rows: in lanes, straight into tallied
    // rows, or by stretches. Its state is in locals, so that the compiler keeps it in registers.
    auto walk = [&]<bool Laned, bool Tallied>() {
        std::int32_t* const rowsOf = changed;
        std::int32_t* const shortCounts = ShortCounts.data();
        std::int32_t* const longCounts = LongCounts.data();
        std::int32_t* const ringData = kept.data();
        const int* const validOf = valid.data();
        const std::uint32_t lastRow = std::uint32_t(rows);
        const int spare = int(R);
        tLanes counts = lanes;
        const tLanes* const one = laneOne.data();
        tLanes* const cameAt = cameRing.data();
        std::int64_t shortTotal = shortTotalFrom, longTotal = longTotalFrom;
        const std::uint8_t* record = history.DrawingRecord(first + from);
        // The record of drawing a = j - 1, as tHvh::DrawingRecord gives it (drawing 0 reads drawing 1).
        const std::uint8_t* before = first + from > 1 ? record - rs : record;
        // The ring's slots of drawing j and of drawing j - N.
        int slot = from % ring, leavingSlot = (from % ring + ring - N) % ring;
        int nextPoint = keepPoints ? nextPointAfter(first, from) : count;
        for (int j = first + from; j <= last; ++j, before = record, record += rs) {
            if (j - first == nextPoint) [[unlikely]] {
                nextPoint += kResumeStep;
                tInLastPoint& point = m_inLastPoints.emplace_back();
                point.r = j - first;
                point.lastHits = lastHits;
                point.valid = valid;
                point.structure = structure;
                point.kept = kept;
                point.came = cameRing;
                point.counts = counts;
                point.windowCount = WindowCount;
                point.tallies = tallies;
                point.shortTotal = shortTotal;
                point.longTotal = longTotal;
            }
            const int a = j - 1;
            const int k = structures.At(a, before);
            if (k != structure) [[unlikely]] {
                structure = k;
                for (int v = 1; v < 256; ++v)
                    valid[std::size_t(v)] = std::max(first, history.NumberValidFrom(a, v)) - 1;
            }
            std::int32_t* entering = ringData + std::size_t(slot) * std::size_t(used);
            // The hits leaving and coming into the window, added up apart so neither waits for the other.
            tLanes gone = 0, came = 0;
            if (j > full) {
                const std::int32_t* leaving = ringData + std::size_t(leavingSlot) * std::size_t(used);
                // In lanes, the hits a drawing brought in are kept as one number and leave as one.
                if constexpr (Laned) gone = cameAt[leavingSlot];
                for (int i = 0; i < used && !Laned; ++i) {
                    const std::int32_t g = leaving[i];
                    const int row = std::uint32_t(g) <= lastRow ? g : spare + i;
                    if constexpr (Tallied)
                        --rowsOf[row];
                    else
                        change(row, -1);
                }
            }
            const std::uint8_t* numbers = record + hvhrec::Numbers;
            int m = 0, l = 0;
            const bool counted = j > start;
            for (int p = p1; p <= p2; ++p) {
                const int v = numbers[p - 1];
                std::int32_t& out = entering[p - p1];
                out = -1;
                if (v == 0) continue;
                // The later of the last hits the position counts, not before the number is valid.
                const int since = lastOf[std::size_t(p)][v], from = validOf[v];
                int g = a - (since > from ? since : from);
                if (g < 0) continue;
                l += g < N75;
                m += g < N;
                g = std::min(g, kMaxGamesOut);
                out = g;
                if (!counted) continue;
                if constexpr (Laned) {
                    came += one[std::uint32_t(g) <= lastRow ? g : spare];
                    continue;
                }
                const int row = std::uint32_t(g) <= lastRow ? g : spare + (p - p1);
                if constexpr (Tallied)
                    ++rowsOf[row];
                else
                    change(row, +1);
            }
            if constexpr (Laned) {
                cameAt[slot] = came;
                counts = counts + came - gone;
                if (j >= full) {
                    std::int32_t* set = tallies.data();
                    tLanes rest = counts;
                    for (std::size_t t = 0; t < R; ++t, rest >>= 16, set += most)
                        ++set[std::size_t(rest) & 0xFFFF];
                }
            } else {
                applyChanges(j);
            }
            for (int p = 1; p <= all; ++p) {
                const int v = numbers[p - 1];
                if (v != 0) {
                    (p <= n ? lastMain : lastBonus)[std::size_t(v)] = j;
                    lastEither[std::size_t(v)] = j;
                }
            }
            shortCounts[j - first] = m;
            longCounts[j - first] = l;
            shortTotal += m;
            longTotal += l;
            if (++slot == ring) slot = 0;
            if (++leavingSlot == ring) leavingSlot = 0;
        }
        ShortTotal = shortTotal;
        LongTotal = longTotal;
        lanes = counts;
    };
    if (laned)
        walk.template operator()<true, true>();
    else if (tally)
        walk.template operator()<false, true>();
    else
        walk.template operator()<false, false>();
    if (laned)
        for (std::size_t t = 0; t < R; ++t)
            WindowCount[t] = std::int32_t(std::size_t(lanes >> (16 * t)) & 0xFFFF);
    if (tally) {
        WindowCount.resize(R);
        for (std::size_t t = 0; t < R; ++t) {
            const std::int32_t* times = tallies.data() + t * most;
            std::size_t size = most;
            while (size > 0 && times[size - 1] == 0)
                --size;
            m_countTimes[t].assign(times, times + size);
            std::int64_t sum = 0;
            std::int32_t lowest = count, highest = 0;
            for (std::size_t u = 0; u < size; ++u) {
                if (times[u] == 0) continue;
                sum += std::int64_t(u) * times[u];
                lowest = std::min(lowest, std::int32_t(u));
                highest = std::max(highest, std::int32_t(u));
            }
            WindowSum[t] = sum;
            WindowLow[t] = lowest;
            LowTimes[t] = std::size_t(lowest) < size ? times[lowest] : 0;
            WindowHigh[t] = highest;
            HighTimes[t] = std::size_t(highest) < size ? times[highest] : 0;
        }
    } else {
        for (int t = 0; t <= rows; ++t)
            flush(t, last + 1);
    }
    WindowTotal = std::max(0, last - full + 1);

    // Runs of equal short counts, and what followed a drawing with the last drawing's count. A run that
    // ends is noted where it belongs, one that goes on in a scratch place: no branch on the counts. The
    // counts are tallied on the way for their medians (a count is at most the positions in use).
    CurrentInLast = ShortCounts.back();
    std::vector<std::int32_t> shortTally(std::size_t(used) + 1, 0), longTally(std::size_t(used) + 1, 0);
    // Which count followed which, the row before the first drawing's standing for none: what followed the
    // last drawing's count is read from it at the end, so that it can be kept at resume points.
    std::array<std::array<std::int32_t, kRunRows>, kRunRows + 1> followed{};
    std::int32_t scratch = 0;
    int previous = -1, run = 0, longest = 0, r = 0;
    if (from > 0) {
        const tInLastPoint& point = *std::ranges::find(m_inLastPoints, from, &tInLastPoint::r);
        const std::size_t cols = std::size_t(point.longest) + 1;
        for (std::size_t m = 0; m < std::size_t(kRunRows); ++m)
            std::copy_n(point.runs.begin() + std::ptrdiff_t(m * cols), cols, m_runs[m].begin());
        shortTally = point.shortTally;
        longTally = point.longTally;
        followed = point.followed;
        previous = point.previous;
        run = point.run;
        longest = point.longest;
        r = from;
    }
    auto nextPoint = std::ranges::upper_bound(m_inLastPoints, r, {}, &tInLastPoint::r);
    for (; r < count; ++r) {
        if (nextPoint != m_inLastPoints.end() && nextPoint->r == r) [[unlikely]] {
            const std::size_t cols = std::size_t(longest) + 1;
            nextPoint->runs.resize(std::size_t(kRunRows) * cols);
            for (std::size_t m = 0; m < std::size_t(kRunRows); ++m)
                std::copy_n(m_runs[m].begin(), cols, nextPoint->runs.begin() + std::ptrdiff_t(m * cols));
            nextPoint->shortTally = shortTally;
            nextPoint->longTally = longTally;
            nextPoint->followed = followed;
            nextPoint->previous = previous;
            nextPoint->run = run;
            nextPoint->longest = longest;
            ++nextPoint;
        }
        const int m = std::min(ShortCounts[std::size_t(r)], kMaxCount);
        ++shortTally[std::size_t(ShortCounts[std::size_t(r)])];
        ++longTally[std::size_t(LongCounts[std::size_t(r)])];
        ++m_runs[std::size_t(m)][0];
        ++followed[std::size_t(previous + 1)][std::size_t(m)];
        const bool ends = m != previous && run > 0 && previous >= 0;
        const int length = std::min(run, kMaxGamesOut);
        std::int32_t* ended = &m_runs[std::size_t(std::max(previous, 0))][std::size_t(length)];
        ++*(ends ? ended : &scratch);
        longest = std::max(longest, ends ? length : 0);
        run = m == previous ? run + 1 : 1;
        previous = m;
    }
    ++m_runs[std::size_t(previous)][std::size_t(std::min(run, kMaxGamesOut))];
    if (CurrentInLast >= 0 && CurrentInLast <= kMaxCount)
        for (int m = 0; m <= kMaxCount; ++m)
            m_follow[std::size_t(m)] = followed[std::size_t(CurrentInLast + 1)][std::size_t(m)];
    ShortMedian10 = median10OfCounts(shortTally.data(), shortTally.size(), 0, ShortCounts.size());
    LongMedian10 = median10OfCounts(longTally.data(), longTally.size(), 0, LongCounts.size());

    // Skips due: the hits of the last N + k drawings by their games out.
    for (int i = 0, a = last; i < N + kDueColumns; ++i, --a) {
        const std::int32_t* g = keptAt(a);
        for (int x = 0; x < used; ++x) {
            if (g[x] < 0) continue;
            for (int c = std::max(0, i - N + 1); c < kDueColumns; ++c)
                ++m_skipsDue[std::size_t(g[x])][std::size_t(c)];
        }
        if (a - 1 < first) break;
    }
}

std::int32_t tChartBStats::WindowCountTimes(int t, int u) const {
    if (t < 0 || std::size_t(t) >= m_countTimes.size() || u < 0) return 0;
    const std::vector<std::int32_t>& times = m_countTimes[std::size_t(t)];
    return std::size_t(u) < times.size() ? times[std::size_t(u)] : 0;
}

double tChartBStats::WindowAverage(int t) const {
    if (t < 0 || std::size_t(t) >= WindowSum.size() || WindowTotal == 0) return 0;
    return double(WindowSum[std::size_t(t)]) / WindowTotal;
}

std::int32_t tChartBStats::SkipsDue(int g, int k) const {
    if (g < 0 || std::size_t(g) >= m_skipsDue.size() || k < 0 || k >= kDueColumns) return 0;
    return m_skipsDue[std::size_t(g)][std::size_t(k)];
}

std::int32_t tChartBStats::InLastRuns(int m, int len) const {
    if (m < 0 || std::size_t(m) >= m_runs.size() || len < 0 || len >= kRunCols) return 0;
    return m_runs[std::size_t(m)][std::size_t(len)];
}

std::int32_t tChartBStats::FollowCounts(int m) const {
    return m >= 0 && m <= 100 ? m_follow[std::size_t(m)] : 0;
}

QString tChartBStats::NumbersAtGamesOut(const tHvh& history, int g, bool peekAhead) const {
    if (!m_ready) return {};
    const bool next = peekAhead && m_rangeLast < history.DrawingCount();
    QStringList texts;
    const int highest = std::min(history.HighestNumberAt(m_rangeLast), 100);
    for (int i = 1; i <= highest; ++i) {
        if (OutCounter[std::size_t(i)] != g) continue;
        if (next && history.DrawingHasNumber(i, m_rangeLast + 1))
            texts << QStringLiteral("+<b>") + TwoDigitText(i) + QStringLiteral("</b>");
        else
            texts << TwoDigitText(i);
    }
    return texts.join(QLatin1Char(','));
}

QString tChartBStats::NextDrawingMarker(const tHvh& history, const THitStats& hits, int m) const {
    if (!m_ready || m_rangeLast >= history.DrawingCount()) return {};
    const int d = m_rangeLast + 1;
    const std::uint8_t* numbers = history.DrawingRecord(d) + hvhrec::Numbers;
    int within = 0;
    for (int p = history.FirstPositionInUse(); p <= history.LastPositionInUse(); ++p) {
        const int v = numbers[p - 1];
        if (v != 0 && hits.PreviousSkip(PoolNumber(history, v, p), d) < ShortInLast) ++within;
    }
    return within == m ? QStringLiteral("+") : QString();
}

int tChartBStats::RepeatCount(const tHvh& history, int d) {
    if (d <= history.RangeFirst() || d > history.DrawingCount()) return 0;
    const int p1 = history.FirstPositionInUse(), p2 = history.LastPositionInUse();
    const std::uint8_t* now = history.DrawingRecord(d) + hvhrec::Numbers;
    const std::uint8_t* before = history.DrawingRecord(d - 1) + hvhrec::Numbers;
    int repeats = 0;
    for (int p = p1; p <= p2; ++p) {
        const int v = now[p - 1];
        if (v == 0) continue;
        for (int q = p1; q <= p2; ++q)
            if (before[q - 1] == v) {
                ++repeats;
                break;
            }
    }
    return repeats;
}

std::vector<int> tChartBStats::SortDrawings(const tHvh& history, int column, int direction) const {
    const int count = int(DrawingOutSums.size());
    if (column == 3) {
        std::vector<int> order(std::size_t(std::max(count, 0)));
        for (int r = 0; r < count; ++r)
            order[std::size_t(r)] = r;
        const int p1 = history.FirstPositionInUse(), p2 = history.LastPositionInUse();
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const std::uint8_t* a = history.DrawingRecord(m_rangeFirst + x) + hvhrec::Numbers;
            const std::uint8_t* b = history.DrawingRecord(m_rangeFirst + y) + hvhrec::Numbers;
            for (int p = p1; p <= p2; ++p)
                if (a[p - 1] != b[p - 1]) return a[p - 1] < b[p - 1];
            return false;
        });
        if (direction < 0) std::reverse(order.begin(), order.end());
        return order;
    }
    if (column <= 2 || column > 8) {
        // Draw #, DATE and DAY all keep range order.
        std::vector<int> order(std::size_t(std::max(count, 0)));
        for (int r = 0; r < count; ++r)
            order[std::size_t(r)] = direction >= 0 ? r : count - 1 - r;
        return order;
    }
    std::vector<tKeyedItem> items(std::size_t(std::max(count, 0)));
    for (int r = 0; r < count; ++r) {
        std::int64_t key = r;
        switch (column) {
        case 4: key = RepeatCount(history, m_rangeFirst + r); break;
        case 5: key = ShortCounts[std::size_t(r)]; break;
        case 6: key = LongCounts[std::size_t(r)]; break;
        case 7:
        case 8: key = DrawingOutSums[std::size_t(r)]; break;
        default: break;
        }
        items[std::size_t(r)] = {key, r, r};
    }
    return SortedItems(std::move(items), direction >= 0);
}

std::vector<int> tChartBStats::SortInLastStats(int column, int direction) const {
    std::vector<tKeyedItem> items;
    for (int g = 0; g < int(WindowCount.size()); ++g) {
        const std::size_t i = std::size_t(g);
        std::int64_t key = g;
        switch (column) {
        case 1: key = WindowCount[i]; break;
        case 2: key = WindowCountTimes(g, WindowCount[i]); break;
        case 3: key = LowTimes[i]; break;
        case 4: key = WindowSum[i]; break;
        case 5: key = WindowHigh[i]; break;
        case 6: key = HighTimes[i]; break;
        default: break;
        }
        items.push_back({key, g, g});
    }
    return SortedItems(std::move(items), direction >= 0);
}

std::vector<int> tChartBStats::SortSkipsDue(int column, int direction) const {
    std::vector<tKeyedItem> items;
    for (int g = 0; g <= std::min(GamesOutRows, kMaxGamesOut); ++g)
        items.push_back({column >= 1 && column <= kDueColumns ? SkipsDue(g, column - 1) : g, g, g});
    return SortedItems(std::move(items), direction >= 0);
}
