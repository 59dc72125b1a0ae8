// The hit-with list: search, co-hits, skip summary, grid texts and row order.
#include "uHitWith.h"

#include "Fmt.h"
#include "TarqDates.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "hvhu.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <numeric>

namespace {


using tMask = std::array<std::uint64_t, 2>;

// The distinct numbers 0..127 a drawing holds over the positions; numbers below `lowest` (the empty
// position 0 of a game counted from 1) are left out.
inline tMask numbersOf(const std::uint8_t* numbers, int p1, int p2, int lowest) {
    // Two 64-bit words hold the set: v >> 6 picks the word and v & 63 the bit, so 70 goes to word
    // 1, bit 6. A number that stands in two positions sets the same bit twice and is held once.
    tMask m{};
    for (int p = p1; p <= p2; ++p) {
        const unsigned v = numbers[p - 1];
        if (int(v) < lowest || v > 127) continue;
        m[v >> 6] |= std::uint64_t(1) << (v & 63);
    }
    return m;
}

// Adds one to the counter of each number in the set. bits &= bits - 1 clears the lowest set bit,
// so the loop runs once per number held and not 64 times per word. Numbers past the end of counts
// are passed over.
inline void countNumbers(const tMask& m, std::vector<int>& counts) {
    const int limit = int(counts.size());
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t bits = m[std::size_t(w)]; bits != 0; bits &= bits - 1) {
            const int v = w * 64 + std::countr_zero(bits);
            if (v < limit) ++counts[std::size_t(v)];
        }
}

// The weekday as 1 (Sunday) to 7 (Saturday).
int weekdayNumber(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    // An invalid date gives 0 and sorts before the weekdays.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

} // namespace

// The range test comes first because it keeps the array index at 0 or 1 and the shift count from
// being taken from a negative number.
bool tHitWithList::IsChosen(int n) const {
    return n >= 0 && n <= kMaxChosen && (m_chosen[std::size_t(n >> 6)] >> (n & 63)) & 1;
}

// Replaces the earlier choice. The loop runs until rest is blank, so it relies on NextInteger to
// take what it reads off the front of rest.
void tHitWithList::SetNumbers(const QString& text) {
    m_chosenText = text;
    if (m_chosenText.endsWith(QLatin1Char('-'))) m_chosenText.chop(1);
    m_chosen = {};
    m_chosenCount = 0;
    QString rest = text;
    while (!rest.trimmed().isEmpty()) {
        const int n = NextInteger(rest, QStringLiteral("-"));
        if (n >= 0 && n <= kMaxChosen) m_chosen[std::size_t(n >> 6)] |= std::uint64_t(1) << (n & 63);
        // Numbers outside 0..kMaxChosen are counted without getting a bit; Qualifier compares the
        // need with this count, not with the bits set.
        ++m_chosenCount;
    }
}

// The limit is taken from the positions analysed at the time of the call: with positions 1 to 5 a
// k of 7 becomes 5, and a negative k becomes 0. Recalc does not cut it again, so a change of bonus
// mode calls for a new SetNeed.
void tHitWithList::SetNeed(const tHvh& h, int k, bool exact) {
    const auto [p1, p2] = h.AnalysedPositions();
    m_need = std::max(0, std::min(k, p2 - p1 + 1));
    m_exact = exact;
}

// List mode stays on for the life of the object, since no method clears it. The numbers are
// checked against the history later, in Recalc and CellText.
void tHitWithList::SetDraws(const std::vector<int>& draws) {
    m_listMode = true;
    m_draws = draws;
}

// Rebuilds all results from the present state, so it has to follow SetNumbers and SetNeed, or
// SetDraws. With no drawing listed it returns early and leaves a cleared summary whose valid flag
// is false.
void tHitWithList::Recalc(const tHvh& h) {
    const int highest = std::clamp(h.HighestNumberAt(h.RangeLast()), 0, 255);
    m_coHits.assign(std::size_t(highest) + 1, 0);
    m_summary = tHitWithSummary{};
    const auto [p1, p2] = h.AnalysedPositions();
    const int size = h.RecordSize();
    // A history that is not loaded counts as 0 drawings: the list loop then skips every entry and
    // the search range is empty.
    const int count = h.IsLoaded() ? h.DrawingCount() : 0;

    if (m_listMode) {
        for (int d : m_draws) {
            // A given drawing outside the history adds no co-hits, but it stays in m_draws and
            // counts among the hits.
            if (d < 1 || d > count) continue;
            // Each distinct number counts once, the empty position 0 never.
            countNumbers(numbersOf(h.DrawingRecord(d) + hvhrec::Numbers, p1, p2, 1), m_coHits);
        }
    } else {
        m_draws.clear();
        const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), count);
        const int lowest = h.LowestNumber();
        // The record is looked up once and then stepped on by the record size, which needs the
        // records to lie one after another in memory. An empty range never uses the pointer.
        const std::uint8_t* rec = last >= first ? h.DrawingRecord(first) : nullptr;
        // Local copies: the pass writes to vectors, which would make the compiler reload members.
        const std::uint64_t chosen0 = m_chosen[0], chosen1 = m_chosen[1];
        const int need = m_need;
        const bool exact = m_exact;
        for (int d = first; d <= last; ++d, rec += size) {
            // The chosen numbers held are counted as the drawing's set is built (each distinct one once),
            // which costs less than counting the set's bits afterwards.
            const std::uint8_t* numbers = rec + hvhrec::Numbers;
            std::uint64_t lo = 0, hi = 0;
            int held = 0;
            for (int p = p1; p <= p2; ++p) {
                const unsigned v = numbers[p - 1];
                const bool ok = int(v) >= lowest && v <= 127;
                // A number that is out of range gives a zero bit, which changes neither the set
                // nor the count, so the inner loop needs no branch for it.
                const std::uint64_t bit = std::uint64_t(ok) << (v & 63);
                const bool upper = v >= 64;
                // The bit survives here only if the set does not hold it yet. With 5 and 70
                // chosen, a drawing with 5, 5 and 70 brings held to 1, 1 and 2.
                const std::uint64_t fresh = ~(upper ? hi : lo) & bit;
                held += (fresh & (upper ? chosen1 : chosen0)) != 0;
                lo |= upper ? 0 : bit;
                hi |= upper ? bit : 0;
            }
            const tMask m{lo, hi};
            // A need of 0 lists the drawings without any chosen number and ignores exact. With a
            // need of 2, a drawing holding 3 is listed for "at least" but not for "exactly".
            const bool listed = need == 0 ? held == 0 : exact ? held == need : held >= need;
            if (!listed) continue;
            m_draws.push_back(d);
            if (need > 0) countNumbers(m, m_coHits);
        }
    }

    if (m_draws.empty()) return;
    const int n = int(m_draws.size());
    std::vector<int> skips(static_cast<std::size_t>(n));
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        // The skips go into a vector of their own because the median search below reorders them,
        // while m_draws has to keep its order.
        skips[std::size_t(i)] = Skip(i, h.RangeFirst());
        sum += skips[std::size_t(i)];
    }
    m_summary.valid = true;
    m_summary.Hits = n;
    m_summary.Out = h.RangeLast() - m_draws.back();
    m_summary.Avg = double(sum) / n;
    m_summary.Longest = *std::max_element(skips.begin(), skips.end());
    const auto mid = skips.begin() + n / 2;
    // After nth_element nothing before mid is larger than *mid, so for an even count the lower
    // middle value is the largest of that front part. Skips 4, 0, 2, 7 give *mid = 4 and 2 before
    // it, hence a median of 3.
    std::nth_element(skips.begin(), mid, skips.end());
    m_summary.Median = *mid;
    if (n % 2 == 0) m_summary.Median = (m_summary.Median + *std::max_element(skips.begin(), mid)) / 2;
    // The median is a double, so this is no integer division: 3 drawings out at a median of 2 give
    // 1.5. A median of 0 would divide by zero.
    m_summary.OutMedian = m_summary.Median == 0 ? 0 : m_summary.Out / m_summary.Median;
}

// Counts the drawings strictly between two hits: 10 and 14 have 3 between them. A first hit at 4
// in a range from 1 also has 3 before it. An index outside the list gives 0.
int tHitWithList::Skip(int i, int rangeFirst) const {
    if (i < 0 || i >= int(m_draws.size())) return 0;
    return i == 0 ? m_draws[0] - rangeFirst : m_draws[std::size_t(i)] - m_draws[std::size_t(i - 1)] - 1;
}

QString tHitWithList::Qualifier() const {
    // Tested first, because 0 is also below the chosen count and would otherwise read "any 0 of ".
    if (m_need == 0) return QStringLiteral("NONE of ");
    if (m_need < m_chosenCount) return QStringLiteral("any %1 of ").arg(m_need);
    return {};
}

QString tHitWithList::GraphQualifier() const {
    return m_need < m_chosenCount ? QStringLiteral("any %1 of ").arg(m_need) : QString();
}

QString tHitWithList::Caption() const {
    return Fmt(QStringLiteral("%d HITS-WITH %s%s"), {int(m_draws.size()), Qualifier(), m_chosenText});
}

// ---- Grid ----

int tHitWithList::ColumnCount(const tHvh& h) {
    // With 5 numbers and positions 1 to 6 this gives 7: columns 0 to 4, one bonus column 5 and the
    // sum in column 6. Without a bonus position the sum moves to column 5.
    return h.AnalysedPositions().second - h.NumbersPerDrawing() + 6;
}

QString tHitWithList::Heading(const tHvh& h, int col) {
    const int last = ColumnCount(h) - 1;
    if (col == last) return QStringLiteral("Sum ");
    static const char* const headings[] = {"Draw #", "Skipped", "Date", "Day", " Drawing"};
    if (col >= 0 && col <= 4) return QString::fromLatin1(headings[col]);
    return col > 4 && col < last ? QStringLiteral("++") : QString();
}

QString tHitWithList::CellText(const tHvh& h, int col, int i) const {
    if (i < 0 || i >= int(m_draws.size())) return {};
    const int d = m_draws[std::size_t(i)];
    const std::uint8_t* rec = h.DrawingRecord(d);
    if (!rec || d < 1 || d > h.DrawingCount()) return {};
    const std::uint8_t* numbers = rec + hvhrec::Numbers;
    const auto [p1, p2] = h.AnalysedPositions();
    const int N = h.NumbersPerDrawing();
    const int last = ColumnCount(h) - 1;
    // The sum column has no fixed index, so it is handled before the switch. It adds the analysed
    // positions, so its value follows the bonus mode.
    if (col == last) {
        int sum = 0;
        for (int p = p1; p <= p2; ++p)
            sum += numbers[p - 1];
        return FormatInteger(sum) + QLatin1Char(' ');
    }
    switch (col) {
    case 0:
        return FormatInteger(d);
    case 1:
        return FormatInteger(Skip(i, h.RangeFirst()));
    case 2:
        return h.DrawingDateText(d);
    case 3: {
        const QDate date = h.DrawingDate(d);
        return date.isValid() ? QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString();
    }
    case 4: {
        // When the analysed positions do not start at 1, the numbers column stays empty and the
        // numbers show in the bonus columns.
        if (p1 != 1) return {};
        QString text;
        for (int p = p1; p <= p2; ++p) {
            const int v = numbers[p - 1];
            const QString digits = TwoDigitText(v);
            text += IsChosen(v) ? QStringLiteral("<b>") + digits + QStringLiteral("</b>") : digits;
            text += QLatin1Char('-');
        }
        text.chop(1);
        return text;
    }
    default: {
        if (col < 5 || col >= last) return {};
        // Column 5 is the first bonus position: with N = 5 it reads index 5, which is position 6.
        const int v = numbers[N + (col - 4) - 1];
        const QString digits = TwoDigitText(v);
        if (!IsChosen(v)) return digits;
        return QStringLiteral("<p align=\"rightJustify\"><b>") + digits + QStringLiteral("</b></p>");
    }
    }
}

std::vector<int> tHitWithList::SortedRows(const tHvh& h, int col, int direction) const {
    const int n = int(m_draws.size());
    std::vector<int> rows(static_cast<std::size_t>(n));
    std::iota(rows.begin(), rows.end(), 0);
    const int last = ColumnCount(h) - 1;
    const auto [p1, p2] = h.AnalysedPositions();
    const int N = h.NumbersPerDrawing();
    const int count = h.DrawingCount();
    auto valid = [count](int d) { return d >= 1 && d <= count; };
    // Keys as the columns show them: the sum, the skip, else the drawing number.
    std::vector<long long> keys(static_cast<std::size_t>(n));
    // The keys are worked out once per row, so that the comparisons of the sort need not add up a
    // drawing again and again.
    for (int i = 0; i < n; ++i) {
        const int d = m_draws[std::size_t(i)];
        long long key = d;
        if (col == last) {
            key = 0;
            if (valid(d))
                for (int p = p1; p <= p2; ++p)
                    key += h.DrawingRecord(d)[hvhrec::Numbers + p - 1];
        } else if (col == 1) {
            key = Skip(i, h.RangeFirst());
        }
        keys[std::size_t(i)] = key;
    }
    auto compare = [&](int a, int b) -> int {
        const int da = m_draws[std::size_t(a)], db = m_draws[std::size_t(b)];
        int c = 0;
        if (col <= 2 || col == last) {
            c = keys[std::size_t(a)] < keys[std::size_t(b)] ? -1
                                                            : keys[std::size_t(a)] > keys[std::size_t(b)];
        } else if (valid(da) && valid(db)) {
            const std::uint8_t* ra = h.DrawingRecord(da) + hvhrec::Numbers;
            const std::uint8_t* rb = h.DrawingRecord(db) + hvhrec::Numbers;
            if (col == 3)
                c = weekdayNumber(h.DrawingDate(da)) - weekdayNumber(h.DrawingDate(db));
            else if (col == 4)
                c = CompareBlocks(ra, rb, N);
            else
                c = int(ra[N + (col - 4) - 1]) - int(rb[N + (col - 4) - 1]);
        }
        // Equal values fall back to the drawing number, which gives different drawings a definite
        // order.
        if (c == 0) c = (da > db) - (da < db);
        return c;
    };
    // Rows found by a search already stand in drawing order; a sort by drawing (or date) only has to
    // check that, or turn them round.
    auto ascending = [&](int a, int b) { return compare(a, b) < 0; };
    if (std::is_sorted(rows.begin(), rows.end(), ascending)) {
        if (direction < 0) std::reverse(rows.begin(), rows.end());
        return rows;
    }
    const int dir = direction < 0 ? -1 : 1;
    // The sign turns the whole comparison, tie-break included, so descending order is the exact
    // reverse of ascending order for different drawings.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return dir * compare(a, b) < 0; });
    return rows;
}
