// Chart E's one pass over the range; see uChartE.h.
#include "uChartE.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Number -> group of the set (255: none), for the numbers 0..255.
std::array<std::uint8_t, 256> groupTable(const tNumberGroups& set, int highest) {
    std::array<std::uint8_t, 256> table{};
    table.fill(255);
    // Starting at 1 leaves entry 0 at 255, so empty positions fall in no group, and neither do
    // numbers above the highest.
    for (int n = 1; n <= std::min(highest, 255); ++n) {
        const int g = GroupOfNumber(set, n);
        if (g >= 0 && g < tChartEStats::kMaxGroups) table[std::size_t(n)] = std::uint8_t(g);
    }
    return table;
}

} // namespace

tChartEStats::tWindows tChartEStats::ParseWindows(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // A text with fewer than four parts is dropped as a whole; parts after the fourth are ignored.
    if (parts.size() < 4) return DefaultWindows();
    tWindows windows{};
    for (int i = 0; i < 4; ++i)
        windows[std::size_t(i)] = ParseLooseInteger(parts[i].trimmed());
    // Window 0 stands for the whole range. Its length is not known until Recalc puts it here.
    windows[0] = 0;
    for (int i = 1; i < 4; ++i)
        windows[std::size_t(i)] = std::clamp(windows[std::size_t(i)], 1, kMaxWindow);
    return windows;
}

QString tChartEStats::WindowsText(const tWindows& windows) {
    // Writes 0 for the first window even after Recalc has stored the range's length there, so the
    // text does not depend on the range.
    return QStringLiteral("0,%1,%2,%3").arg(windows[1]).arg(windows[2]).arg(windows[3]);
}

int tChartEStats::ClampDrawsUsed(int value) {
    return std::clamp(value, 1, kMaxDrawsUsed);
}

void tChartEStats::clear(int groups, int maxCount) {
    m_groups = groups;
    m_maxCount = maxCount;
    // Counts run from 0 to maxCount, hence the extra slot. The flat tables are indexed by window,
    // group and count in that order, and every accessor relies on these sizes.
    const std::size_t G = std::size_t(groups), C = std::size_t(maxCount + 1);
    m_windowHits.assign(4 * G, 0);
    // INT_MAX remains as the minimum of a window size that never fits the range.
    m_minSum.assign(4 * G, INT_MAX);
    m_maxSum.assign(4 * G, 0);
    m_repeatNonzero.assign(4 * G, 0);
    m_fullWindows.fill(0);
    m_followCount.assign(4 * G * C, 0);
    m_drawingsWithCount.assign(G * C, 0);
    m_lastDrawing.assign(G * C, 0);
    // One slot more than kMaxRun lets a run's length be used directly as the index.
    m_runsByLength.assign(G * C * (kMaxRun + 1), 0);
    m_longestRun.assign(G, 0);
    m_longestGap.assign(G * C, 0);
    m_longestGapStart.assign(G * C, 0);
    m_sumCounter.Clear();
    m_counts.clear();
}

void tChartEStats::Recalc(const tHvh& h, const tChartEGroups& groups) {
    const tNumberGroups& set = groups.Current();
    const int G = std::min(GroupCount(set), kMaxGroups);
    const int N = std::max(0, h.NumbersAnalysed());
    m_first = std::max(1, h.RangeFirst());
    m_last = std::min(h.RangeLast(), h.DrawingCount());
    m_windows[0] = RangeCount();
    // Clearing comes before the early return, so a history without drawings, or a set without
    // groups, leaves empty tables instead of those of the previous call.
    clear(G, N);
    const int D = RangeCount();
    if (G == 0 || D == 0) return;

    // Every drawing's counts first, one column per group: the windows take the leaving drawing's and the
    // followers the next one's.
    const auto table = groupTable(set, h.RangeHighestNumber());
    const auto [p1, p2] = h.AnalysedPositions();
    // The extra entry after each group's column stays 0. countWindows reads it as the drawing
    // following the last one.
    m_stride = std::size_t(D) + 1;
    m_counts.assign(std::size_t(G) * m_stride, 0);
    const int rs = h.RecordSize();
    const std::uint8_t* rec = h.DrawingRecord(m_first) + hvhrec::Numbers;
    for (std::size_t i = 0; i < std::size_t(D); ++i, rec += rs)
        for (int p = p1; p <= p2; ++p) {
            const std::uint8_t g = table[rec[p - 1]];
            if (g != 255) ++m_counts[g * m_stride + i];
        }

    // countRuns goes first because the highest count it returns bounds the totals that
    // countWindows has to make room for.
    std::vector<int> highest(std::size_t(G), 0);
    for (int g = 0; g < G; ++g)
        highest[std::size_t(g)] = countRuns(g);
    // Window by window, so the counter receives its triples (window, group, total) in rising order.
    std::vector<int> totals;
    for (int w = 1; w < 4; ++w)
        for (int g = 0; g < G; ++g)
            countWindows(w, g, highest[std::size_t(g)], totals);
}

// Fills the tables that do not depend on a window size, plus window 0's hits, and returns the
// group's highest count in one drawing. That result and the hits use the raw counts, while the
// tables cap a count at N to stay inside their rows.
int tChartEStats::countRuns(int g) {
    const std::uint8_t* column = m_counts.data() + std::size_t(g) * m_stride;
    const int D = RangeCount(), N = m_maxCount;
    const std::size_t C = std::size_t(N) + 1;
    int highest = 0, hits = 0;
    for (int i = 0; i < D; ++i) {
        hits += column[i];
        highest = std::max(highest, int(column[i]));
    }
    // Drawings per count, in four tables in turn so that a count met twice in a row never waits for its own
    // last increment.
    int* drawings = m_drawingsWithCount.data() + gc(g, 0);
    std::vector<int> lanes(4 * C, 0);
    for (int i = 0; i < D; ++i)
        ++lanes[std::size_t(i & 3) * C + std::size_t(std::min(int(column[i]), N))];
    for (std::size_t c = 0; c < C; ++c)
        drawings[c] = lanes[c] + lanes[C + c] + lanes[2 * C + c] + lanes[3 * C + c];

    // Runs and the stretches without each count, in one pass without a branch on whether the count changed
    // (that is as good as random): a run's length is counted in the drawing after it. The stretch without a
    // count ends at each drawing with it (0 long inside a run); last[c] is the latest drawing with count c,
    // -1 before the first (its stretch then starts at the range's first drawing).
    int* gap = m_longestGap.data() + gc(g, 0);
    int* gapStart = m_longestGapStart.data() + gc(g, 0);
    int* runs = m_runsByLength.data() + gc(g, 0) * (kMaxRun + 1);
    std::vector<int> lastOf(C, -1);
    int* last = lastOf.data();
    // Starting with the first drawing's own count and length 0 makes that drawing continue a run,
    // so nothing is booked for it. The column must hold at least one drawing, which Recalc has
    // checked.
    int runCount = std::min(int(column[0]), N), runLength = 0;
    for (int i = 0; i < D; ++i) {
        const int c = std::min(int(column[i]), N);
        // If a count occurs at indexes 2 and 6, the stretch between is 6 - 2 - 1 = 3 drawings long
        // and starts at index 3. Before the first occurrence last[c] is -1, which gives 2 drawings
        // from index 0.
        const int without = i - last[c] - 1;
        // The strict comparison keeps the earliest of equally long stretches.
        if (without > gap[c]) [[unlikely]] {
            gap[c] = without;
            gapStart[c] = m_first + last[c] + 1;
        }
        last[c] = i;
        const int same = c == runCount;
        // Adds 1 only when the count has changed, to the run that just ended. Counts 2, 2, 5 book
        // a run of length 2 for count 2 on reaching the 5. Longer runs than kMaxRun share its
        // slot.
        runs[runCount * (kMaxRun + 1) + std::min(runLength, kMaxRun)] += 1 - same;
        // -same is all ones for an equal count, which keeps the length, and 0 for a new one, which
        // restarts it at 1.
        runLength = (runLength & -same) + 1;
        runCount = c;
    }
    // No later drawing closes the last run, so it is booked here.
    ++runs[runCount * (kMaxRun + 1) + std::min(runLength, kMaxRun)];
    // Drawing numbers start at 1, so 0 can mean that the count did not occur.
    int* lastDrawing = m_lastDrawing.data() + gc(g, 0);
    for (std::size_t c = 0; c < C; ++c)
        lastDrawing[c] = last[c] >= 0 ? m_first + last[c] : 0;
    int& longest = m_longestRun[std::size_t(g)];
    // Each count's lengths are searched downwards and only as far as the longest already found. A
    // run beyond kMaxRun is reported as kMaxRun.
    for (int c = 0; c <= N; ++c)
        for (int l = kMaxRun; l > longest; --l)
            if (runs[std::size_t(c) * (kMaxRun + 1) + std::size_t(l)] > 0) longest = l;
    m_windowHits[wg(0, g)] = hits;
    return highest;
}

void tChartEStats::countWindows(int w, int g, int highest, std::vector<int>& totals) {
    const std::uint8_t* column = m_counts.data() + std::size_t(g) * m_stride;
    const int D = RangeCount(), N = m_maxCount, W = std::max(1, m_windows[std::size_t(w)]);
    const std::size_t k = wg(w, g);
    int hits = 0;
    // The hits cover the newest W drawings, or the whole range when it is shorter, so they are
    // stored before the check for full windows.
    for (int i = std::max(0, D - W); i < D; ++i)
        hits += column[i];
    m_windowHits[k] = hits;
    if (W > D) return; // never full
    // 100 drawings and a window of 10 give 91 full windows.
    m_fullWindows[std::size_t(w)] = D - W + 1;

    // Each full window's total; the drawing after the range (column[D]) counts 0. No branch on whether a
    // total repeated: that is as good as random. Neighbouring windows count into four tables in turn (lane
    // i mod 4), added up at the end, so an entry counted twice in a row never waits for its own last
    // increment.
    constexpr int kLanes = 4;
    const std::size_t C = std::size_t(N) + 1;
    std::vector<int> follows(kLanes * C, 0);
    int* const followLane[kLanes] = {follows.data(), follows.data() + C, follows.data() + 2 * C,
                                     follows.data() + 3 * C};
    // The sliding loop is written once and takes the way of counting totals as a parameter, so the
    // table and the counter below see the same windows.
    auto pass = [&](auto&& count) {
        int sum = 0, previous = 0;
        // The first W - 1 drawings are summed in advance. Each step then adds the newest drawing,
        // counts the total and takes off the oldest. With W = 3 and counts 1, 0, 2, 1 the advance
        // sum is 1 and both totals are 3.
        for (int i = 0; i < W - 1; ++i)
            sum += column[i];
        auto step = [&](int i, int lane) {
            sum += column[i];
            count(sum, lane);
            // Adds 1 when this window's total equals the one before it, under the count of the
            // drawing that comes next. In the example above the second 3 is a repeat, and the next
            // count is the 0 after the column.
            followLane[lane][std::min(int(column[i + 1]), N)] += sum == previous;
            previous = sum;
            sum -= column[i - W + 1];
        };
        int i = W - 1;
        // Single steps lead up to an index divisible by 4, so that the fixed lanes of the block
        // loop agree with i mod 4. With W = 10 and D = 100, indexes 9 to 11 go singly and 12 to 99
        // in 22 blocks.
        for (; i < D && (i & (kLanes - 1)) != 0; ++i)
            step(i, i & (kLanes - 1));
        for (; i + kLanes <= D; i += kLanes) {
            step(i, 0);
            step(i + 1, 1);
            step(i + 2, 2);
            step(i + 3, 3);
        }
        for (; i < D; ++i)
            step(i, i & (kLanes - 1));
    };
    // Totals run 0..W x highest: counted in a plain table and loaded into the counter once, unless the
    // table would be too big.
    int low = INT_MAX, high = 0;
    // The product is formed in 64 bits because a long window times a high count could overflow an
    // int before the comparison.
    const long long bound = (long long)W * highest;
    if (bound < kDenseTotals) {
        const std::size_t span = std::size_t(bound) + 1;
        totals.assign(kLanes * span, 0);
        int* const totalLane[kLanes] = {totals.data(), totals.data() + span, totals.data() + 2 * span,
                                        totals.data() + 3 * span};
        pass([&](int sum, int lane) { ++totalLane[lane][sum]; });
        // Walking the totals upwards gives the counter its entries in rising order; the first
        // total met is the minimum and the last one the maximum.
        for (std::size_t s = 0; s < span; ++s) {
            const int times = totals[s] + totals[span + s] + totals[2 * span + s] + totals[3 * span + s];
            if (times > 0) {
                low = std::min(low, int(s));
                high = int(s);
                m_sumCounter.Add(w, g, int(s), times);
            }
        }
    } else {
        // Here the totals reach the counter one window at a time in drawing order, and the lane
        // has no use.
        pass([&](int sum, int) {
            low = std::min(low, sum);
            high = std::max(high, sum);
            m_sumCounter.Inc(w, g, sum);
        });
    }
    int* follow = m_followCount.data() + k * C;
    for (std::size_t lane = 0; lane < kLanes; ++lane)
        for (std::size_t c = 0; c < C; ++c)
            follow[c] += follows[lane * C + c];
    // Starts at 1 to leave out repeats whose next drawing had no number of the group.
    int repeats = 0;
    for (int c = 1; c <= N; ++c)
        repeats += follow[c];
    m_minSum[k] = low;
    m_maxSum[k] = high;
    m_repeatNonzero[k] = repeats;
}

int tChartEStats::WindowHits(int w, int g) const {
    return validWG(w, g) ? m_windowHits[wg(w, g)] : 0;
}

// INT_MAX comes back for a bad index and also for a window longer than the range, so check
// FullWindows before showing it.
int tChartEStats::MinSum(int w, int g) const {
    return validWG(w, g) ? m_minSum[wg(w, g)] : INT_MAX;
}

int tChartEStats::MaxSum(int w, int g) const {
    return validWG(w, g) ? m_maxSum[wg(w, g)] : 0;
}

int tChartEStats::FullWindows(int w) const {
    return w >= 0 && w < 4 ? m_fullWindows[std::size_t(w)] : 0;
}

int tChartEStats::RepeatNonzero(int w, int g) const {
    return validWG(w, g) ? m_repeatNonzero[wg(w, g)] : 0;
}

int tChartEStats::FollowCount(int w, int g, int c) const {
    return validWG(w, g) && c >= 0 && c <= m_maxCount
               ? m_followCount[wg(w, g) * std::size_t(m_maxCount + 1) + std::size_t(c)]
               : 0;
}

int tChartEStats::DrawingsWithCount(int g, int c) const {
    return validGC(g, c) ? m_drawingsWithCount[gc(g, c)] : 0;
}

int tChartEStats::LastDrawing(int g, int c) const {
    return validGC(g, c) ? m_lastDrawing[gc(g, c)] : 0;
}

int tChartEStats::RunsByLength(int g, int c, int l) const {
    // Length 0 is refused although the table has a slot for it, since no run is that short.
    return validGC(g, c) && l >= 1 && l <= kMaxRun ? m_runsByLength[gc(g, c) * (kMaxRun + 1) + std::size_t(l)]
                                                   : 0;
}

int tChartEStats::LongestRun(int g) const {
    return g >= 0 && g < m_groups ? m_longestRun[std::size_t(g)] : 0;
}

int tChartEStats::LongestGap(int g, int c) const {
    return validGC(g, c) ? m_longestGap[gc(g, c)] : 0;
}

int tChartEStats::LongestGapStart(int g, int c) const {
    return validGC(g, c) ? m_longestGapStart[gc(g, c)] : 0;
}

std::pair<int, int> tChartEStats::TotalRange(int w) {
    // Window 0 never enters the counter, so it has no range of totals here.
    if (w < 1 || w > 3 || m_fullWindows[std::size_t(w)] == 0) return {0, 0};
    int low = INT_MAX, high = 0;
    for (int g = 0; g < m_groups; ++g) {
        const auto [lo, hi] = m_sumCounter.CRange(w, g);
        low = std::min(low, lo);
        high = std::max(high, hi);
    }
    return {low, high};
}

int tChartEStats::CountAt(int d, int g) const {
    if (d < m_first || d > m_last || g < 0 || g >= m_groups || m_counts.empty()) return 0;
    return m_counts[std::size_t(g) * m_stride + std::size_t(d - m_first)];
}

// Lists the drawings in which group g has exactly k numbers. With a positive runLength only runs
// of exactly that length count: matches at 5, 6, 8, 9 and 10 with runLength 2 list 5 and 6.
std::vector<int> tChartEStats::Occurrences(int g, int k, int runLength) const {
    std::vector<int> list;
    int runStart = 0;
    // The loop goes one past the last drawing, where nothing matches, so that a run reaching the
    // end of the range is closed too.
    for (int d = m_first; d <= m_last + 1; ++d) {
        const bool match = d <= m_last && CountAt(d, g) == k;
        if (runLength <= 0) {
            if (match) list.push_back(d);
            continue;
        }
        if (match) {
            if (runStart == 0) runStart = d;
        } else if (runStart != 0) {
            if (d - runStart == runLength)
                for (int x = runStart; x < d; ++x)
                    list.push_back(x);
            runStart = 0;
        }
    }
    return list;
}

// ---- Counting and texts shared by the tabs ----------------------------------------------------------------

namespace {

// Calls f for each analysed number of drawing d that lies in group g, in position order. It reads
// the history itself, so d may lie outside the active range; a bad drawing or group calls nothing.
template <typename F>
void forGroupNumbers(const tHvh& h, const tNumberGroups& set, int d, int g, F&& f) {
    if (d < 1 || d > h.DrawingCount() || g < 0 || g >= GroupCount(set)) return;
    // A group's end is cut at the range's highest number, so higher numbers are left out even if
    // the group reaches past them.
    const int low = GroupStart(set, g), high = std::min(set.Ends[std::size_t(g)], h.RangeHighestNumber());
    const auto [p1, p2] = h.AnalysedPositions();
    const std::uint8_t* numbers = h.DrawingRecord(d) + hvhrec::Numbers;
    for (int p = p1; p <= p2; ++p) {
        const int n = numbers[p - 1];
        if (n != 0 && n >= low && n <= high) f(n);
    }
}

} // namespace

int GroupCountInWindow(const tHvh& h, const tNumberGroups& set, int d, int g, int drawsUsed) {
    int count = 0;
    // Goes back to drawing 1 if need be, also before the range's start, which GroupNumbersText
    // does not: d = 3 with 10 draws covers drawings 3, 2 and 1.
    for (int x = d; x > d - drawsUsed && x >= 1; --x)
        forGroupNumbers(h, set, x, g, [&](int) { ++count; });
    return count;
}

QString GroupNumbersText(const tHvh& h, const tNumberGroups& set, int d, int g, int drawsUsed) {
    QString text;
    int listed = 0;
    for (int x = d; x > d - drawsUsed && x >= 1; --x) {
        if (x < h.RangeFirst() || x > h.RangeLast()) continue;
        std::vector<int> numbers;
        forGroupNumbers(h, set, x, g, [&](int n) { numbers.push_back(n); });
        // Numbers are sorted within their own drawing only, and the newest drawing's come first.
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers) {
            text += QStringLiteral("%1-").arg(n, 2, 10, QLatin1Char('0'));
            // The count runs on across drawings, so a line break comes after every 15 numbers
            // wherever a drawing ends.
            if (++listed % 15 == 0) text += QStringLiteral("\r\n");
        }
    }
    // Searching for the last dash, rather than cutting the last character, also works when the
    // text ends in a line break, as it does after exactly 15 numbers.
    const qsizetype dash = text.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0) text.remove(dash, 1);
    return text;
}

QString BiasText(double value, double expected) {
    return SignedIntText(RoundHalfEven(value - expected));
}

double ShownPercent(double percent) {
    // 87.26 becomes 873 tenths and so 87.3.
    return double(std::llround(percent * 10)) / 10;
}

QString PercentWording(double percent) {
    // Judged on the tenth the cell shows, so 100.05 (shown 100.1) is not read as exactly normal.
    const long long tenths = std::llround(percent * 10) - 1000;
    const double r = double(tenths) / 10;
    if (tenths == 0) return QStringLiteral("EXACTLY NORMAL");
    QString text = QStringLiteral("%1 normal").arg(r < 0 ? QStringLiteral("BELOW") : QStringLiteral("ABOVE"));
    // 112.3 reads "ABOVE normal by 12.3%", while 100.9 differs by less than 1 and reads "slightly
    // ABOVE normal".
    if (std::abs(r) >= 1) return text + Fmt(QStringLiteral(" by %.1n%%"), {std::abs(r)});
    return QStringLiteral("slightly ") + text;
}

QString OccurrencesCaption(int listed, int runLength, int k, int groupStart, int groupEnd) {
    // The list holds every drawing of each run, so 6 listed drawings in runs of 3 are 2
    // occurrences.
    const int per = runLength > 0 ? runLength : 1;
    const QString runs = runLength > 0 ? Fmt(QStringLiteral("of %d draws-in-a-row for "), {runLength}) : QString();
    return Fmt(QStringLiteral("%d Occurences of %s%d-Number%s in [%.2d to %.2d]"),
               {listed / per, runs, k, PluralS(k), groupStart, groupEnd});
}
