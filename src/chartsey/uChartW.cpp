// Chart W's bounds, choosing methods, balance and match counts.
#include "uChartW.h"

#include "TarqNumbers.h"
#include "hvhu.h"

#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

// Resets the choice as well as the bounds, so Choose has to be called again afterwards. SetPicks
// must come first because the counts below read the YES and NO sets it fills.
void tChartWStats::Setup(const tPicksRecord& copy, const tRanking& ranking, int highest, int betSize) {
    m_highest = std::clamp(highest, 0, kMaxNumber);
    m_betSize = std::max(betSize, 0);
    SetPicks(copy, ranking);
    m_forcedCount = 0;
    m_excludedCount = 0;
    for (int n = 1; n <= m_highest; ++n) {
        // A number marked both ways counts as forced only.
        if (m_forced.Has(n))
            ++m_forcedCount;
        else if (m_excluded.Has(n))
            ++m_excludedCount;
    }
    // Bet size 5 gives 6, but with 8 forced numbers the lowest count is 8. With 49 numbers and 4
    // excluded the highest is 45.
    m_lowest = std::max(m_betSize + 1, m_forcedCount);
    m_highestCount = m_highest - m_excludedCount;
    m_pickCount = 0;
    m_list.clear();
    // IsChosen thus shows the forced numbers at once, while the list stays empty until Choose
    // runs.
    m_set = m_forced;
    m_odd = m_low = 0;
}

void tChartWStats::SetPicks(const tPicksRecord& copy, const tRanking& ranking) {
    m_copy = copy;
    m_ranking = ranking;
    m_forced = picks::SlotSet(copy, picks::kForcedSlot);
    m_excluded = picks::SlotSet(copy, picks::kExcludedSlot);
}

// The divisor is negative, so the chance falls as p grows. For 49 numbers position 1 gives 80,
// position 25 gives 80 - 30 = 50 and position 49 gives 20. A single number would divide by zero,
// hence the early return.
int tChartWStats::Chance(int p, int highest) {
    // One number only: it is the top one.
    if (highest <= 1) return 80;
    return 80 + (60 * (p - 1)) / (1 - highest);
}

int tChartWStats::draw(int bound) {
    if (bound <= 1) return 0;
    // The clamp holds a generator set through SetRandom to 0..bound - 1, since callers use the
    // result as a number or a percentage.
    const int v = m_random ? m_random(bound) : int(QRandomGenerator::global()->bounded(bound));
    return std::clamp(v, 0, bound - 1);
}

// Does no checking of its own. The set, the list and both counters must change together, because
// balanced() works out the even and high counts as the list size less the odd and low ones.
void tChartWStats::take(int x) {
    m_set.Include(x);
    m_list.push_back(x);
    if (x % 2 != 0) ++m_odd;
    if (x <= Split()) ++m_low;
}

// Looks at the counts before x is added. With 4 taken, 3 of them odd, half is 2: another odd
// number is refused, while an even one passes if its low/high side also holds at most 2.
bool tChartWStats::balanced(int x) const {
    const int t = TakenCount();
    const int half = (t + 1) / 2;
    const int sameParity = x % 2 != 0 ? m_odd : t - m_odd;
    const int sameSide = x <= Split() ? m_low : t - m_low;
    return sameParity <= half && sameSide <= half;
}

bool tChartWStats::AddBalanced(int x) {
    if (x < 1 || x > kMaxNumber || m_set.Has(x) || m_excluded.Has(x) || !balanced(x)) return false;
    take(x);
    return true;
}

// Lets the random methods stop as soon as no draw could succeed. The answer depends on the current
// balance, so it has to be asked again after each number taken.
bool tChartWStats::anyEligible() const {
    for (int x = 1; x <= m_highest; ++x)
        if (!m_set.Has(x) && !m_excluded.Has(x) && balanced(x)) return true;
    return false;
}

int tChartWStats::rankingPosition(int x) const {
    const int count = m_ranking[0];
    for (int p = 1; p <= count; ++p)
        if (m_ranking[std::size_t(p)] == x) return p;
    // A number missing from the ranking is treated like the last one in it.
    return count;
}

void tChartWStats::Choose(int count, int method) {
    if (!PicksExist()) return;
    m_pickCount = std::max(count, 0);
    m_set = m_forced;
    m_list.clear();
    m_odd = m_low = 0;
    if (m_pickCount == 0) return;
    // Forced numbers go in first, without a balance test, and count towards both the requested
    // number and the balance. If there are more of them than requested, the balanced and random
    // methods add nothing and the list keeps them all.
    for (int x = 1; x <= m_highest; ++x)
        if (m_forced.Has(x)) take(x);
    const int n = m_pickCount;
    const int ranked = std::min<int>(m_ranking[0], 100);
    switch (method) {
    case mScoreboardBalanced:
        // Passes over the ranking until enough are taken, or a pass takes none.
        for (bool added = true; added && TakenCount() < n;) {
            added = false;
            // A number refused in one pass may fit in the next. With highest 10, four wanted and
            // the ranking 1, 3, 5, 8, the first pass takes 1, 3 and 8, and the second takes 5.
            // AddBalanced stands before the || so that each number is still offered after one was
            // added.
            for (int p = 1; p <= ranked && TakenCount() < n; ++p)
                added = AddBalanced(m_ranking[std::size_t(p)]) || added;
        }
        break;
    case mScoreboardNotBalanced:
        // Starts over without the forced numbers: this method takes the top of the ranking as it
        // stands, and the YES and NO marks are not consulted.
        m_set = {};
        m_list.clear();
        m_odd = m_low = 0;
        for (int p = 1; p <= std::min(n, ranked); ++p)
            take(m_ranking[std::size_t(p)]);
        break;
    case mRandomWeighted: {
        if (ranked == 0) break;
        // A generator that keeps missing the numbers left gives up after many draws.
        long budget = 100000L * std::max(m_highest, 1);
        // A number that loses the chance test stays available and may be drawn again. Redraws of
        // numbers already chosen use up the budget too, so the inner loop also ends.
        while (TakenCount() < n && anyEligible() && budget > 0) {
            int x = 0;
            do
                x = 1 + draw(m_highest);
            while (m_set.Has(x) && --budget > 0);
            if (draw(100) < Chance(rankingPosition(x), m_highest)) AddBalanced(x);
            --budget;
        }
        break;
    }
    // Method 3 and any unknown value land here: uniform draws, with the balance and the NO marks
    // enforced by AddBalanced.
    default: {
        long budget = 100000L * std::max(m_highest, 1);
        while (TakenCount() < n && anyEligible() && budget-- > 0)
            AddBalanced(1 + draw(m_highest));
        break;
    }
    }
}

tPickBytes tChartWStats::ListBytes() const {
    tPickBytes bytes{};
    bytes[0] = std::uint8_t(m_list.size());
    for (std::size_t i = 0; i < m_list.size() && i < 100; ++i)
        bytes[i + 1] = std::uint8_t(m_list[i]);
    return bytes;
}

QString tChartWStats::MemoText() const {
    QStringList items;
    for (int x : m_list)
        items << TwoDigitText(x);
    return items.join(QLatin1Char('-'));
}

QString tChartWStats::NoteText() const {
    QString text = QStringLiteral("Your Best %1 numbers: ").arg(m_pickCount);
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        const int number = int(i) + 1;
        if (number == 15 || (number > 15 && (number - 15) % 20 == 0)) text += QLatin1Char('\n');
        text += TwoDigitText(m_list[i]) + QLatin1Char(',');
    }
    if (text.endsWith(QLatin1Char(','))) text.chop(1);
    return text;
}

QString tChartWStats::BoundsHint(const QString& gameName) const {
    QString hint;
    // Tells which of the two limits set the lowest count. With bet size 5, seven forced numbers
    // give the first text, while six give the second, as 6 is the minimum anyway.
    if (m_forcedCount > m_betSize + 1)
        hint = QStringLiteral("You have %1 forced numbers chosen. To use all of those requires at least that many "
                              "numbers. You can clear or change those numbers in chart V.")
                   .arg(m_forcedCount);
    else
        hint = QStringLiteral("%1 numbers can only make one combination. The fewest numbers that can be wheeled "
                              "is one more than that, (for %2 it's %3 numbers).")
                   .arg(m_betSize)
                   .arg(gameName)
                   .arg(m_lowest);
    if (m_excludedCount > 0)
        hint += QStringLiteral("\n\nYou have %1 numbers that are excluded from use so the largest wheel using "
                               "what's left is %2 numbers. You can clear or change those in chart V.")
                    .arg(m_excludedCount)
                    .arg(m_highestCount);
    return hint;
}

void tChartWStats::ComputeMatches(const tHvh& h) {
    m_matches.fill(0);
    // The set may hold forced numbers while the list is empty, so without this test they would be
    // counted as if chosen. Every drawing of the range goes to counter 0 instead.
    if (!PicksExist() || m_pickCount == 0 || m_list.empty()) {
        m_matches[0] = std::max(h.RangeCount(), 0);
        return;
    }
    const auto [firstPos, lastPos] = h.AnalysedPositions();
    for (int d = std::max(h.RangeFirst(), 1); d <= std::min(h.RangeLast(), h.DrawingCount()); ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        int k = 0;
        for (int p = firstPos; p <= lastPos; ++p)
            if (m_set.Has(rec[p - 1])) ++k;
        // The last counter collects drawings with 25 or more.
        ++m_matches[std::size_t(std::min(k, kMatchCounters - 1))];
    }
}
