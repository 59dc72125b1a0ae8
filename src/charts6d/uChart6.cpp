// Chart 6's skip statistics and picks.
#include "uChart6.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>

namespace {

// The counters are kept skip by skip, all numbers' counts of one skip together: the short skips that make
// up nearly every hit then share a few cache lines and pages.
constexpr int kNumbers = tChart6Stats::kMaxNumber + 1;

// One number's counters, indexed by skip.
struct tCounts {
    std::int32_t* base;
    std::int32_t& operator[](int s) const { return base[std::size_t(s) * kNumbers]; }
};

// x / y rounded to the nearest integer, a half going up (x >= 0, y > 0).
std::int64_t divideHalfUp(std::int64_t x, std::int64_t y) {
    return (2 * x + y) / (2 * y);
}

// One run of drawings that share their highest valid number.
struct tRun {
    const std::uint8_t* numbers; // the first analysed position of drawing first
    int first, last, recordSize, highest;
    std::int32_t* previous; // per number: drawing of the last hit, or the one before its first valid one
    std::int32_t* counters; // from the row of skip -1
};

// The row of the longest skip counted, rows counting from the one of skip -1.
constexpr std::uint32_t kLastRow = tChart6Stats::kMaxSkip + 1;

// Counts each number's skip at every hit of the run; P > 0: that many positions (else `positions`).
template <int P> void countRun(const tRun& run, int positions) {
    // Locals, so the stores through the counters cannot be taken for changes of the run's fields.
    const int count = P > 0 ? P : positions;
    const int last = run.last, size = run.recordSize, highest = run.highest;
    std::int32_t* const previous = run.previous;
    std::int32_t* const counters = run.counters;
    const std::uint8_t* rec = run.numbers;
    for (int d = run.first; d <= last; ++d, rec += size) {
#pragma GCC unroll 20
        for (int p = 0; p < count; ++p) {
            const int n = rec[p];
            // A number above the drawing's highest is not counted. A second time in one drawing gives
            // skip -1, whose row in front of skip 0 takes such repeats.
            if (n > highest) continue;
            // The skip plus one, never negative.
            const std::uint32_t row = std::min(std::uint32_t(d - previous[n]), kLastRow);
            previous[n] = d;
            ++counters[row * kNumbers + std::uint32_t(n)];
        }
    }
}

} // namespace

const tSkipRecord& tChart6Stats::Record(int n) const {
    static const tSkipRecord none{};
    return n >= 0 && n <= kMaxNumber ? m_records[std::size_t(n)] : none;
}

int tChart6Stats::Counter(int n, int s) const {
    if (n < 0 || n > kMaxNumber || s < 0 || s > kMaxSkip) return 0;
    return m_counters[std::size_t(s + 1) * kNumbers + std::size_t(n)];
}

int tChart6Stats::PickTotal(int s) const {
    return s >= 0 && s < kSkipColumns ? m_pickTotals[std::size_t(s)] : 0;
}

void tChart6Stats::Recalc(const tHvh& h) {
    m_records.fill(tSkipRecord{});
    std::fill(m_counters.begin(), m_counters.end(), 0);
    m_pickTotals.fill(0);
    m_columnSums.fill(0);
    m_highest = 0;
    m_computed = h.IsLoaded() && h.DrawingCount() > 0;
    if (!m_computed) return;

    m_highest = std::clamp(h.RangeHighestNumber(), 0, kMaxNumber);
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    const auto [p1, p2] = h.AnalysedPositions();
    const int positions = p2 - p1 + 1;
    const int size = h.RecordSize();

    // Per number, the drawing of its last hit; before its first hit, the drawing before the first one it
    // is valid in, so that the first skip counts from there.
    std::array<std::int32_t, kMaxNumber + 1> previous{};
    // The runs of drawings with their highest valid number.
    struct tSpan {
        int first, last, highest;
    };
    std::vector<tSpan> spans;
    std::array<bool, kMaxNumber + 1> hit{};
    // Skip s of number n at counters[s * kNumbers + n]; the row of skip -1 lies in front.
    std::int32_t* const counters = m_counters.data() + kNumbers;
    std::int32_t* const rows = m_counters.data();

    // The highest valid number and where a number's validity starts change only with the structure that
    // covers a drawing. Drawings are kept in date order, so each structure covers one run of drawings: the
    // pass goes run by run with both fixed.
    for (int a = first; a <= last && positions > 0;) {
        const int structure = h.StructureIndexOf(a);
        int lo = a, hi = last;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (h.StructureIndexOf(mid) == structure)
                lo = mid;
            else
                hi = mid - 1;
        }
        const int b = lo;
        const int V = std::min(h.HighestNumberAt(a), kMaxNumber);
        for (int n = 0; n <= kMaxNumber; ++n)
            if (!hit[std::size_t(n)]) previous[std::size_t(n)] = h.NumberValidFrom(a, n) - 1;

        const std::uint8_t* rec = h.DrawingRecord(a) + hvhrec::Numbers + p1 - 1;
        tRun run{rec, a, b, size, V, previous.data(), rows};
        spans.push_back({a, b, V});
        // The usual drawing sizes get loops of fixed length, which the compiler unrolls.
        switch (positions) {
        case 5:
            countRun<5>(run, 5);
            break;
        case 6:
            countRun<6>(run, 6);
            break;
        case 7:
            countRun<7>(run, 7);
            break;
        case 20:
            countRun<20>(run, 20);
            break;
        default:
            countRun<0>(run, positions);
        }
        for (int n = 0; n <= V; ++n)
            hit[std::size_t(n)] = hit[std::size_t(n)] || previous[std::size_t(n)] >= a;
        a = b + 1;
    }

    // The skip that ended with the last hit, found afresh so that the pass stores less per hit: back from
    // the last hit to the hit before it, else from the drawing before its first valid one.
    auto countedAt = [&](int e, int n) {
        auto span = std::find_if(spans.begin(), spans.end(), [e](const tSpan& x) { return x.last >= e; });
        if (span == spans.end() || n > span->highest) return false;
        const std::uint8_t* numbers = h.DrawingRecord(e) + hvhrec::Numbers + p1 - 1;
        return std::find(numbers, numbers + positions, std::uint8_t(n)) != numbers + positions;
    };
    auto lastSkipOf = [&](int n, int lastHit, int hits) {
        if (hits > 1) {
            // Within the longest skip counted, else it was at least that long.
            const int stop = std::max(first, lastHit - kMaxSkip - 1);
            for (int e = lastHit - 1; e >= stop; --e)
                if (countedAt(e, n)) return lastHit - e - 1;
            return kMaxSkip;
        }
        return std::min(lastHit - h.NumberValidFrom(lastHit, n), kMaxSkip);
    };

    // Hits from the counts; the skips of all numbers ordered by number and skip start with number 0's (the
    // empty positions of a game numbered from 1).
    std::int32_t listed = 0;
    for (int n = 0; n <= kMaxNumber; ++n) {
        tSkipRecord& r = m_records[std::size_t(n)];
        const tCounts row{counters + n};
        for (int s = 0; s <= kMaxSkip; ++s)
            r.Hits += row[s];
        r.ListStart = listed;
        listed += r.Hits;
        if (hit[std::size_t(n)]) {
            r.LastHit = previous[std::size_t(n)];
            r.LastSkip = lastSkipOf(n, r.LastHit, r.Hits);
        }
    }
    for (int n = 1; n <= m_highest; ++n)
        for (int s = 0; s < kSkipColumns; ++s)
            m_pickTotals[std::size_t(s)] += counters[std::size_t(s) * kNumbers + std::size_t(n)];

    for (int n = 1; n <= m_highest; ++n) {
        tSkipRecord& r = m_records[std::size_t(n)];
        const tCounts row{counters + n};
        const int v = h.NumberValidFrom(last, n);
        if (r.Hits == 0) {
            r.GamesOut = last - v + 1;
            continue;
        }
        r.GamesOut = last - r.LastHit;
        r.AverageSkip =
            std::int32_t(divideHalfUp(100 * std::int64_t(std::max(0, r.LastHit - v + 1 - r.Hits)), r.Hits));
        // The median of the number's own skips in ascending order: the counts are those skips run-length
        // coded, and the open skip is not yet among them.
        auto skipAt = [row](int index) {
            int s = 0, seen = row[0];
            while (seen <= index && s < kMaxSkip)
                seen += row[++s];
            return s;
        };
        const int middle = (r.Hits + 1) / 2 - 1;
        r.Median = skipAt(middle);
        if (r.Hits % 2 == 0) r.Median = (r.Median + skipAt(middle + 1)) / 2;
        if (m_openSkips) ++row[std::min(r.GamesOut, kMaxSkip)];
        for (int s = kMaxSkip; s >= 1 && r.Longest == 0; --s)
            if (row[s] > 0) r.Longest = s;
        if (r.AverageSkip != 0)
            r.OutAverage =
                std::int32_t((std::uint64_t(r.GamesOut) * 1000 + 5) / std::uint64_t(r.AverageSkip));
        r.ExpectedHits = RoundHalfUp(100.0 * h.ExpectedHits(n, last, h.BonusMode()));
    }

    for (int col = 1; col < kGridColumns - 1; ++col)
        for (int n = 1; n <= m_highest; ++n)
            m_columnSums[std::size_t(col)] += ColumnValue(col, n);
}

void tChart6Stats::ComputePicks(const tHvh& h, tChartPicks& picks) const {
    InitQindlePicks(picks, h.RangeFirst(), h.RangeLast());
    if (!m_computed) return;
    const int H = std::min(m_highest, int(picks.flags.size()) - 1);
    const int last = h.RangeLast();
    const bool hasNext = last < h.DrawingCount();
    for (int n = 1; n <= H; ++n) {
        const int b = Record(n).GamesOut;
        if (!PickRule(m_highest, b, Counter(n, b), Counter(n, b - 1), PickTotal(b))) continue;
        picks.flags[std::size_t(n)] = 1;
        ++picks.PickCount;
        if (hasNext && h.DrawingHasNumber(n, last + 1)) ++picks.CorrectCount;
    }
}

bool tChart6Stats::PickRule(int highest, int b, int c, int previous, int total) {
    if (b == 0 || b > kMaxSkip) return false;
    if (c < (b < 4 ? 3 : 2)) return false;
    // At or above the column's average, or at least as often as one skip shorter.
    return std::int64_t(highest) * c >= total || (b >= 2 && previous <= c);
}

int tChart6Stats::ColumnValue(int col, int n) const {
    if (col == 1) return Record(n).GamesOut;
    return col >= 2 && col < kGridColumns - 1 ? Counter(n, col - 2) : 0;
}

int tChart6Stats::ColumnSum(int col) const {
    return col >= 1 && col < kGridColumns - 1 ? m_columnSums[std::size_t(col)] : 0;
}

int tChart6Stats::ColumnAverage(int col) const {
    return m_highest > 0 ? int(divideHalfUp(ColumnSum(col), m_highest)) : 0;
}

tChart6Stats::tColumnSpread tChart6Stats::ColumnSpread(int col) const {
    std::vector<int> values;
    for (int n = 1; n <= m_highest; ++n)
        values.push_back(ColumnValue(col, n));
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t k = values.size();
    const double median = k % 2 ? values[k / 2] : (values[k / 2 - 1] + values[k / 2]) / 2.0;
    return {values.front(), median, values.back()};
}

QString tChart6Stats::BeyondText(int n) const {
    QStringList items;
    for (int t = kSkipColumns; t <= Record(n).Longest; ++t) {
        const int count = Counter(n, t);
        if (count == 0) continue;
        items << (count > 1 ? QStringLiteral("%1x%2").arg(t).arg(count) : QString::number(t));
    }
    return items.join(QStringLiteral(", "));
}

int tChart6Stats::BeyondHits(int n) const {
    int hits = 0;
    for (int t = kSkipColumns; t <= Record(n).Longest; ++t)
        hits += Counter(n, t);
    return hits;
}

QString tChart6Stats::BeyondRepeats(int n) const {
    QString text;
    bool firstItem = true;
    for (int t = kSkipColumns; t <= Record(n).Longest; ++t) {
        const int count = Counter(n, t);
        if (count < 2) continue;
        text += firstItem ? QStringLiteral(",") : QStringLiteral(", and");
        text += Fmt(QStringLiteral(" %d times at %d game%s out"), {count, t, PluralS(t)});
        firstItem = false;
    }
    return text;
}
