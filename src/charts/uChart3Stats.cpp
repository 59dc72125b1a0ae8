// Chart 3's statistics per number, its picks, grid texts and row order.
#include "uChart3Stats.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "hvhu.h"
#include "uLogging.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {


// The highest number valid at each drawing depends on the drawing's date only, through the structure that
// covers it; it stays the same between two neighbouring structure start dates, so it is looked up once
// per such interval instead of once per drawing.
class tHighestByDate {
public:
    // The start dates are sorted because At stops its scan at the first one later than the date;
    // in any other order it could close the interval too late.
    explicit tHighestByDate(const tHvh& h) : m_h(h) {
        for (int k = 0; k < StructureCount(h.Header()); ++k)
            m_starts.push_back(StructurePackedStart(h.Header(), k));
        std::sort(m_starts.begin(), m_starts.end());
    }
    // Answers from the cached interval [m_lo, m_hi) when the date lies in it, otherwise asks the
    // history and works out the new interval. Both bounds start at 0, so the first call misses.
    // With starts 100 and 200, date 150 sets the interval to 100..199 and later calls in it cost
    // no lookup.
    int At(int d, tPackedDate date) {
        if (date != 0 && date >= m_lo && date < m_hi) return m_value;
        m_value = std::clamp(m_h.HighestNumberAt(d), 0, tChart3Stats::kMaxNumber);
        if (date == 0) {
            m_lo = m_hi = 0;
            return m_value;
        }
        m_lo = 1;
        m_hi = 0x10000;
        for (int s : m_starts) {
            if (s <= date) m_lo = s;
            if (s > date) {
                m_hi = s;
                break;
            }
        }
        return m_value;
    }

private:
    const tHvh& m_h;
    std::vector<int> m_starts;
    int m_lo = 0, m_hi = 0, m_value = 0;
};

} // namespace

const tNumberStats& tChart3Stats::Stats(int n) const {
    static const tNumberStats none{};
    return n >= 0 && n <= kMaxNumber ? m_stats[std::size_t(n)] : none;
}

double tChart3Stats::AverageSkip(int n) const {
    return n >= 1 && n <= m_highest ? m_averageSkip[std::size_t(n)] : 0.0;
}

double tChart3Stats::ExpectedHits(int n) const {
    return n >= 0 && n <= m_highest ? m_expected[std::size_t(n)] : 0.0;
}

double tChart3Stats::HitRatio(int n) const {
    const double e = ExpectedHits(n);
    return e == 0 ? 0.0 : 100.0 * Hits(n) / e;
}

// The flag is read at call time, but the total of this ratio is summed in Recalc: after a switch
// the cells change at once, the footer only with the next Recalc. An Out of 12 against a median of
// 8 gives 1.5.
double tChart3Stats::OutRatio(int n) const {
    const double divisor = m_useOutMedian ? MedianSkip(n) : AverageSkip(n);
    return divisor == 0 ? 0.0 : GamesOut(n) / divisor;
}

// Works in stages that build on each other: one pass over the drawings fills the counters, then
// come hits, Out and longest skip, then median and deviation, then expected hits and average skip,
// and last the totals, which call the ratio methods. An unloaded history still ends with Ready()
// true and its counts at zero.
void tChart3Stats::Recalc(const tHvh& h) {
    m_stats.fill(tNumberStats{});
    m_averageSkip.fill(0);
    m_expected.fill(0);
    m_totals = tNumberStats{};
    m_ready = true;
    m_highest = std::clamp(h.RangeHighestNumber(), 0, kMaxNumber);
    const int H = m_highest;
    const int lowest = h.LowestNumber();
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    const bool any = h.IsLoaded() && last >= first;

    constexpr int kNumbers = kMaxNumber + 1;
    // The pass over the drawings does as little per hit as it can: it keeps each number's valid drawings
    // up to its last hit and that last skip, and counts the skip in a histogram; hits, longest skip and
    // the sums of the skips and of their squares follow from the histogram afterwards. The valid drawings
    // of number n up to drawing d of the current stretch of equal highest numbers are offset + d, and
    // `before` holds them up to the stretch's start.
    struct tHot {
        int offset = 0, validAtHit = 0, lastSkip = 0, before = 0;
    };
    std::array<tHot, kNumbers> hot{};
    // Short skips (nearly all of them) go to a table small enough to stay in the fastest cache; longer
    // ones to a full-width histogram and to exact sums of their own (64 bits: squares of long skips
    // overflow 32).
    constexpr int kShortSkips = 64;
    struct tLong {
        std::uint64_t sum = 0, squares = 0;
        int longest = 0;
    };
    std::vector<std::uint32_t> shortSkips(std::size_t(kNumbers) * kShortSkips, 0);
    std::vector<std::uint32_t> histogram(std::size_t(kNumbers) * kSkipColumns, 0);
    std::array<tLong, kNumbers> longSkips{};
    int stretchStart = first, stretchHighest = -1;
    int lastHighest = H;
    const auto [p1, p2] = h.AnalysedPositions();
    const int size = h.RecordSize();

    // Every log line opens the log file, so a badly damaged history logs its first values only.
    constexpr int kMaxLogged = 100;
    int logged = 0;
    auto logOutOfBounds = [&logged](int d, int n) __attribute__((noinline)) {
        if (logged++ >= kMaxLogged) return;
        LogFmt(QStringLiteral("Chart 3 recalc: value out of bounds. Draw %d, Value %s. Set to zero."),
               {d, TwoDigitText(n)});
    };
    const int count = p2 - p1 + 1;
    std::uint32_t* const shortRows = shortSkips.data();
    std::uint32_t* const histogramRows = histogram.data();
    tHot* const hotRows = hot.data();
    tLong* const longSums = longSkips.data();
    // Short skips are counted in batches: the pass only notes their cells, and a tight loop over the
    // notes does the increments, apart from the per-number state's reads and writes.
    constexpr int kPending = 1024;
    // The fill level is checked only after a whole drawing, so on top of the limit there must be
    // room for the hits of one more drawing.
    std::vector<std::uint16_t> pending(std::size_t(kPending + std::max(count, 0)));
    int pendingCount = 0;
    auto flush = [&pending, &pendingCount, shortRows] {
        for (int i = 0; i < pendingCount; ++i)
            ++shortRows[pending[std::size_t(i)]];
        pendingCount = 0;
    };
    // Books one hit of n in drawing d and must see the drawings in ascending order. With a range
    // starting at 101, offset is -100: a hit in 101 has valid 1 and skip 0, the next in 104 has
    // valid 4 and skip 4 - 1 - 1 = 2.
    auto hit = [&, lowest, shortRows, histogramRows, hotRows, longSums](int d, int V, int n) {
        if (n < lowest) return;
        if (n > V) {
            logOutOfBounds(d, n);
            return;
        }
        tHot& x = hotRows[n];
        const int valid = x.offset + d;
        // A number occurring twice in one drawing would give -1 here; the floor turns the second
        // occurrence into a hit with skip 0.
        const int s = std::max(valid - x.validAtHit - 1, 0);
        x.validAtHit = valid;
        x.lastSkip = s;
        if (s < kShortSkips) {
            // The largest cell is 100 * 64 + 63 = 6463, which fits 16 bits; raising kMaxNumber or
            // kShortSkips must keep it below 65536.
            pending[pendingCount++] = std::uint16_t(n * kShortSkips + s);
        } else {
            tLong& l = longSums[n];
            l.sum += std::uint64_t(s);
            l.squares += std::uint64_t(s) * std::uint64_t(s);
            l.longest = std::max(l.longest, s);
            // Skips of 399 or more share the last column, where their length is lost; the sums and
            // the longest skip above therefore keep the true value.
            ++histogramRows[std::size_t(n) * kSkipColumns + std::size_t(std::min(s, kSkipColumns - 1))];
        }
    };
    if (any) {
        const std::uint8_t* rec = h.DrawingRecord(first);
        tHighestByDate highestAt(h);
        for (int d = first; d <= last; ++d, rec += size) {
            const int V = highestAt.At(d, hvhrec::date(rec));
            // The highest number changed: the numbers valid in the closed stretch are credited
            // with its length, then the offsets move to the new start. If it rises from 49 to 53
            // at drawing 11 of a range from 1, number 49 gets before 10 and offset 0, so drawing
            // 11 is its 11th, while number 50 gets offset -10 and counts drawing 11 as its first.
            if (V != stretchHighest) {
                for (int n = 0; n <= stretchHighest; ++n)
                    hot[std::size_t(n)].before += d - stretchStart;
                stretchStart = d;
                stretchHighest = V;
                for (tHot& x : hot)
                    x.offset = x.before - stretchStart + 1;
            }
            // The usual drawing sizes get a loop of fixed length, which the compiler unrolls.
            const std::uint8_t* numbers = rec + hvhrec::Numbers + p1 - 1;
            switch (count) {
            case 5:
                for (int p = 0; p < 5; ++p)
                    hit(d, V, numbers[p]);
                break;
            case 6:
                for (int p = 0; p < 6; ++p)
                    hit(d, V, numbers[p]);
                break;
            case 7:
                for (int p = 0; p < 7; ++p)
                    hit(d, V, numbers[p]);
                break;
            default:
                for (int p = 0; p < count; ++p)
                    hit(d, V, numbers[p]);
            }
            lastHighest = V;
            if (pendingCount >= kPending) flush();
        }
        flush();
        // Hits in the last 10 and 5 drawings of the range.
        tHighestByDate highestRecent(h);
        for (int d = std::max(first, last - 9); d <= last; ++d) {
            const std::uint8_t* r = h.DrawingRecord(d);
            const int V = highestRecent.At(d, hvhrec::date(r));
            for (int p = p1; p <= p2; ++p) {
                const int n = r[hvhrec::Numbers + p - 1];
                if (n < lowest || n > V) continue;
                ++m_stats[std::size_t(n)].Last10;
                if (last - d < 5) ++m_stats[std::size_t(n)].Last5;
            }
        }
    }
    std::array<std::uint64_t, kNumbers> sum{}, squares{};
    for (int n = std::max(lowest, 0); n < kNumbers; ++n) {
        const std::size_t i = std::size_t(n);
        const tHot& x = hot[i];
        tNumberStats& st = m_stats[i];
        // Out: the valid drawings after the last hit.
        const int valid = x.before + (n <= stretchHighest ? last - stretchStart + 1 : 0);
        // A number valid only since drawing 11 of a range 1..20 has 20 - 11 + 1 = 10 valid
        // drawings; with its last hit in 14, validAtHit is 4 and Out is 6. Without a hit
        // validAtHit is 0 and Out counts all its valid drawings.
        st.Out = any ? valid - x.validAtHit : 0;
        st.LastSkip = x.lastSkip;
        sum[i] = longSkips[i].sum;
        squares[i] = longSkips[i].squares;
        st.Longest = longSkips[i].longest;
        std::uint32_t* row = histogram.data() + i * kSkipColumns;
        for (int c = 0; c < kShortSkips; ++c) {
            row[c] = shortSkips[i * kShortSkips + std::size_t(c)];
            if (row[c] == 0) continue;
            sum[i] += std::uint64_t(c) * row[c];
            squares[i] += std::uint64_t(c) * std::uint64_t(c) * row[c];
            st.Longest = std::max(st.Longest, c);
        }
        for (int c = 0; c < kSkipColumns; ++c)
            st.Hits += int(row[c]);
    }

    for (int n = 1; n <= lastHighest && n < kNumbers; ++n) {
        tNumberStats& st = m_stats[std::size_t(n)];
        const std::uint32_t* row = histogram.data() + std::size_t(n) * kSkipColumns;
        // The median from the histogram: walk until half the hits are used up.
        double half = st.Hits / 2.0;
        int c = 0;
        for (;; ++c) {
            half -= row[c];
            if (!(half > 0) || c == kSkipColumns - 1) break;
        }
        // Below zero the middle hit lies in column c; exactly zero means the hits split evenly
        // after it, and the median is the midpoint to the next filled column. Skips 1, 4, 9 start
        // at 1.5, fall below zero at column 4 and give 4; skips 0, 2, 5, 7 reach 0 at column 2 and
        // give (2 + 5) / 2 = 3.5.
        if (half < 0) {
            st.Median = c;
        } else {
            int next = c + 1;
            while (next < kSkipColumns && row[next] == 0)
                ++next;
            // Only a number without hits finds no later filled column; it stops at c = 0 and gets
            // (0 + 1) / 2 = 0.5.
            st.Median = (c + (next < kSkipColumns ? next : c + 1)) / 2.0;
        }
        if (st.Hits > 0) {
            const double m = double(sum[std::size_t(n)]) / st.Hits;
            const double q = double(squares[std::size_t(n)]) / st.Hits;
            // Mean of the squares minus the square of the mean: skips 2 and 6 give 20 - 16 and a
            // deviation of 2. When all skips are equal, rounding could push the difference below
            // zero; the test keeps that from the square root and leaves 0.
            if (m * m < q) st.StdDev = std::sqrt(q - m * m);
        }
    }

    for (int n = std::max(lowest, 0); n <= H; ++n) {
        const std::size_t i = std::size_t(n);
        const tNumberStats& st = m_stats[i];
        if (any) m_expected[i] = h.ExpectedHits(n, h.RangeLast(), h.BonusMode());
        if (n >= 1 && st.Hits > 0) {
            // For a number valid to the range's end, going back Out drawings lands on its last
            // hit. If it is valid throughout a range 1..100, with Out 10 and 9 hits, at and g are
            // both 90 and the average is (90 - 9) / 9 = 9.
            const int at = h.RangeLast() - st.Out;
            const int from = std::max(h.RangeFirst(), h.NumberValidFrom(at, n));
            const int g = std::max(0, at - from + 1);
            m_averageSkip[i] = double(g - st.Hits) / st.Hits;
        }
    }

    // Totals over the numbers from the game's lowest to H.
    for (int n = std::max(lowest, 0); n <= H; ++n) {
        tNumberStats& st = m_stats[std::size_t(n)];
        m_totals.ExpectedHits += ExpectedHits(n);
        m_totals.HitRatio += HitRatio(n);
        m_totals.Out += st.Out;
        m_totals.Longest += st.Longest;
        m_totals.Last10 += st.Last10;
        m_totals.Last5 += st.Last5;
        m_totals.LastSkip += st.LastSkip;
        m_totals.Median += st.Median;
        m_totals.StdDev += st.StdDev;
        st.Average = RoundHalfEven(AverageSkip(n) * 100) / 100.0;
        m_totals.Average += st.Average;
        m_totals.OutRatio += OutRatio(n);
        m_totals.Hits += st.Hits;
    }
}

// Needs a Recalc over the same history and range first, since hits, ratios and skips come from its
// results. The record is initialised before the checks, so an early return leaves it as
// InitQindlePicks made it. A pick must be a candidate by its skips, beat the threshold ratio and
// have a recent count below 3.
void tChart3Stats::ComputePicks(const tHvh& h, tChartPicks& picks) const {
    InitQindlePicks(picks, h.RangeFirst(), h.RangeLast());
    const int H = std::min(m_highest, int(picks.flags.size()) - 1);
    const int first = h.RangeFirst(), last = h.RangeLast();
    if (!m_ready || !h.IsLoaded() || H < 1 || last < first || last > h.DrawingCount()) return;

    tHitCounts recent{};
    h.RecentHitCounts(recent, 5);

    std::vector<int> byHits(static_cast<std::size_t>(m_highest));
    std::iota(byHits.begin(), byHits.end(), 1);
    std::stable_sort(byHits.begin(), byHits.end(), [this](int a, int b) { return Hits(a) > Hits(b); });
    // The number in the middle of the ranking by hits sets the bar: with a highest number of 49 it
    // is the 24th, index 23. The stable sort keeps the lower number first among equals, which
    // makes the choice repeatable.
    const int reference = byHits[std::size_t(std::max(1, m_highest / 2) - 1)];
    const double threshold = std::floor(HitRatio(reference));

    const auto [p1, p2] = h.AnalysedPositions();
    auto repeats = [&](int d) {
        if (d <= first) return 0;
        const std::uint8_t* rec = h.DrawingRecord(d);
        int count = 0;
        for (int p = p1; p <= p2; ++p)
            count += h.DrawingHasNumber(rec[hvhrec::Numbers + p - 1], d - 1);
        return count;
    };
    const bool fewerRepeats = repeats(last) <= repeats(last - 1);
    const bool hasNext = last < h.DrawingCount();

    for (int n = 1; n <= H; ++n) {
        const tNumberStats& st = Stats(n);
        const double base = m_useOutMedian ? st.Median : AverageSkip(n);
        bool candidate;
        if (st.Out > 0) {
            // Out must reach about half the base: 4 against 8 gives 5 and qualifies, 9 against 20
            // gives 4.5, which rounds to the even 4 and does not.
            const int r = base == 0 ? 0 : RoundHalfEven(10.0 * st.Out / base);
            candidate = r >= 5;
        } else {
            const int r = base == 0 ? 0 : RoundHalfEven(10.0 * st.LastSkip / base);
            // r reaches 1 only with a last skip above zero, which takes an earlier drawing in the
            // range, so last - 1 is inside it.
            candidate = fewerRepeats && r >= 1 && !h.DrawingHasNumber(n, last - 1);
        }
        if (!candidate || !(HitRatio(n) > threshold) || recent[std::size_t(n)] >= 3) continue;
        picks.flags[std::size_t(n)] = 1;
        ++picks.PickCount;
        if (hasNext && h.DrawingHasNumber(n, last + 1)) ++picks.CorrectCount;
    }

    // Too many picks in the range's last drawing: those numbers are dropped again.
    const std::uint8_t* rec = h.DrawingRecord(last);
    int inLast = 0;
    for (int p = p1; p <= p2; ++p) {
        const int v = rec[hvhrec::Numbers + p - 1];
        if (v != 0 && v < int(picks.flags.size()) && picks.flags[std::size_t(v)]) ++inLast;
    }
    // With six numbers analysed the limit is 7 / 2 = 3. From four on, the picks found in the last
    // drawing are all dropped, not just the surplus, and both counters are taken back with them.
    if (inLast <= (h.NumbersAnalysed() + 1) / 2) return;
    for (int n = 1; n <= H; ++n) {
        if (!picks.flags[std::size_t(n)] || !h.DrawingHasNumber(n, last)) continue;
        picks.flags[std::size_t(n)] = 0;
        --picks.PickCount;
        if (hasNext && h.DrawingHasNumber(n, last + 1)) --picks.CorrectCount;
    }
}

// ---- Texts ----

QString tChart3Stats::Heading(int col, bool useOutMedian) {
    static const char* const headings[kColumns] = {"##",       "Out",  "Out/Med",  "Longest", "L10",
                                                   "L5",       "Last", "Avg",      "Med",     "Std Dev",
                                                   "Exp Hits", "Hits", "Hit Ratio"};
    if (col < 0 || col >= kColumns) return {};
    if (col == 2) return useOutMedian ? QStringLiteral("Out/Med") : QStringLiteral("Out/Avg");
    return QString::fromLatin1(headings[col]);
}

QString tChart3Stats::NumberCellText(int n, const tChartPicks& picks, bool nextHolds) {
    const QString text = PickNumberText(n, picks, nextHolds);
    if (!text.contains(QLatin1Char('*'))) return text;
    return QStringLiteral("<p align=\"center\"><B>") + text + QStringLiteral("</b></p>");
}

// The column numbers have to match Heading and FooterText. SortKey reads these texts back, so a
// changed format or precision here also changes the row order.
QString tChart3Stats::CellText(int col, int n) const {
    const QString blank = QStringLiteral(" ");
    auto real = [](double v) { return Fmt(QStringLiteral("%3.1f "), {v}); };
    const tNumberStats& st = Stats(n);
    switch (col) {
    case 1:
        return FormatInteger(st.Out) + blank;
    case 2:
        return real(OutRatio(n));
    case 3:
        return FormatInteger(st.Longest) + blank;
    case 4:
        return FormatInteger(st.Last10) + blank;
    case 5:
        return FormatInteger(st.Last5) + blank;
    case 6:
        return FormatInteger(st.LastSkip) + blank;
    case 7:
        return real(AverageSkip(n));
    case 8:
        return real(st.Median);
    case 9:
        return real(st.StdDev);
    case 10:
        return real(ExpectedHits(n));
    case 11:
        return FormatInteger(st.Hits) + blank;
    case 12:
        return Fmt(QStringLiteral("%3.1f%% "), {HitRatio(n)});
    default:
        return {};
    }
}

QString tChart3Stats::FooterText(int col) const {
    const double H = m_highest > 0 ? m_highest : 1;
    auto avg = [H](double total, const char* format) { return Fmt(QLatin1String(format), {total / H}); };
    const tNumberStats& t = m_totals;
    switch (col) {
    case 0:
        return QStringLiteral("Avg");
    case 1:
        return avg(t.Out, "%3.2f ");
    case 2:
        return avg(t.OutRatio, "%3.2f ");
    case 3:
        return avg(t.Longest, "%3.2f ");
    case 4:
        return avg(t.Last10, "%3.2f ");
    case 5:
        return avg(t.Last5, "%3.2f ");
    case 6:
        return avg(t.LastSkip, "%3.2f ");
    case 7:
        return avg(t.Average, "%3.2f ");
    case 8:
        return avg(t.Median, "%3.2f ");
    case 9:
        return avg(t.StdDev, "%3.2f ");
    case 10:
        return avg(t.ExpectedHits, "%3.1f ");
    case 11:
        return avg(t.Hits, "%3.1f ");
    case 12:
        return QStringLiteral("100.0% ");
    default:
        return {};
    }
}

// Sorting goes by what the cell shows: averages of 3.46 and 3.54 both print as 3.5, get key 35 and
// count as equal.
int tChart3Stats::SortKey(int col, int n) const {
    if (col <= 0 || col >= kColumns) return n;
    return RoundHalfEven(10 * ParseLooseFloat(CellText(col, n)));
}

std::vector<int> tChart3Stats::SortedNumbers(int col, int direction) const {
    std::vector<int> numbers(static_cast<std::size_t>(m_highest));
    std::iota(numbers.begin(), numbers.end(), 1);
    if (col <= 0 || col >= kColumns) {
        if (direction < 0) std::reverse(numbers.begin(), numbers.end());
        return numbers;
    }
    std::vector<int> keys(static_cast<std::size_t>(m_highest) + 1);
    for (int n : numbers)
        keys[std::size_t(n)] = SortKey(col, n);
    const int dir = direction < 0 ? -1 : 1;
    std::sort(numbers.begin(), numbers.end(), [&](int a, int b) {
        const int ka = keys[std::size_t(a)], kb = keys[std::size_t(b)];
        // Equal keys never get here, so reversing the test still gives the strict order std::sort
        // requires; ties go to the lower number in both directions.
        if (ka != kb) return (ka < kb) == (dir > 0);
        return a < b;
    });
    return numbers;
}
