/*
 * Splits each drawing's analysed numbers into side and other numbers and builds all the tables in
 * one pass over the active range. Recalc must come first: it sets the range, the highest number
 * behind the split, and the expected count. Counts and PackedCode then answer from prefix sums
 * without going back to the history, and Bias measures a side count against the stored
 * expectation.
 */
#include "uBiasStats.h"

#include "hvhu.h"

#include <algorithm>
#include <cmath>

// For example, the text "L/H" in double quotes gives L and H, whatever follows the closing quote.
std::pair<QString, QString> tBiasStats::ParseMarkers(const QString& text) {
    QString t = text.trimmed();
    const int q = int(t.indexOf(QLatin1Char('"')));
    if (q >= 0) {
        const int close = int(t.indexOf(QLatin1Char('"'), q + 1));
        t = close < 0 ? t.mid(q + 1) : t.mid(q + 1, close - q - 1);
    }
    const int slash = int(t.indexOf(QLatin1Char('/')));
    if (slash < 0) return {t, QString()};
    return {t.left(slash), t.mid(slash + 1)};
}

void tBiasStats::Recalc(const tHvh& h, int w) {
    m_inLast = std::max(0, w);
    m_first = h.RangeFirst();
    // Without drawings the end lies one before the start, which makes Count 0.
    m_last = h.DrawingCount() > 0 ? h.RangeLast() : m_first - 1;
    const int n = Count();
    m_analysed = std::max(0, h.NumbersAnalysed());
    const int A = m_analysed, W = m_inLast;
    // The game's highest number also over a range without drawings (its structure gives it), so the
    // split, the expectation and the texts built on them stay those of the game.
    m_highest = h.HighestNumberAt(m_last);
    if (m_highest <= 0) m_highest = h.CurrentHighestNumber();
    int range = h.RangeHighestNumber();
    if (range <= 0) range = m_highest;
    // (range + 1) / 2 is how many numbers are low, or odd. With A = 6, W = 10 and range 49 this is
    // 60 x 25 / 49 = 30.6, rounded to 31.
    m_expected = range > 0 ? int(std::trunc(double(A) * W * ((range + 1) / 2) / range + 0.5)) : 0;

    // A group sum reaches A x W only when a whole group fits the range: the table is sized by what the
    // range can hold, not by an In-Last size far beyond it.
    const int fitting = std::min(W, n);
    m_windowTally.assign(std::size_t(A) * std::size_t(fitting) + 1, 0);
    m_countTally.assign(std::size_t(A) + 1, 0);
    m_followedBy.assign(std::size_t(A) + 1, 0);
    m_runTable.assign(std::size_t(A) + 1, {});
    m_runColumnMax.fill(0);
    m_sideSum.assign(std::size_t(n) + 1, 0);
    m_otherSum.assign(std::size_t(n) + 1, 0);
    m_totalSide = m_totalOther = 0;
    m_lastPatternTimes = 0;

    // Which byte values count on the side; 0 (empty) counts nowhere.
    std::array<std::uint8_t, 256> side{};
    // Split reads m_highest, so this table can only be built after that is set.
    for (int v = 1; v < 256; ++v)
        side[std::size_t(v)] = OnSide(m_kind, v, Split()) ? 1 : 0;
    const auto [p1, p2] = h.AnalysedPositions();
    m_lastSide = 0;
    if (n > 0) {
        const std::uint8_t* rec = h.DrawingRecord(m_last) + hvhrec::Numbers;
        for (int p = p1; p <= p2; ++p)
            m_lastSide += side[rec[p - 1]];
    }
    const int rs = h.RecordSize();
    const std::uint8_t* rec = n > 0 ? h.DrawingRecord(m_first) + hvhrec::Numbers : nullptr;
    int prev = -1, run = 0, sum = 0;
    for (int i = 0; i < n; ++i, rec += rs) {
        int s = 0, o = 0;
        for (int p = p1; p <= p2; ++p) {
            const std::uint8_t v = rec[p - 1];
            s += side[v];
            o += v != 0 && !side[v];
        }
        // Entry i + 1 includes drawing i, and entry 0 stays 0, so a stretch's count is one
        // subtraction.
        m_sideSum[std::size_t(i) + 1] = m_sideSum[std::size_t(i)] + s;
        m_otherSum[std::size_t(i) + 1] = m_otherSum[std::size_t(i)] + o;
        // More side numbers than positions (not possible from a sound record) are kept at A.
        const int c = std::min(s, A);
        m_totalSide += s;
        ++m_countTally[std::size_t(c)];
        // Here prev is still the count of the drawing before, so this must precede the run update.
        // The first drawing has prev -1 and follows nothing.
        if (prev == m_lastSide) {
            ++m_followedBy[std::size_t(c)];
            ++m_lastPatternTimes;
        }
        ++m_runTable[std::size_t(c)][0];
        if (c == prev) {
            ++run;
        } else {
            // A run is booked when the count changes: counts 3, 3, 2 book one run of length 2 for
            // count 3.
            if (run > 0) ++m_runTable[std::size_t(prev)][std::size_t(std::min(run, 8))];
            run = 1;
            prev = c;
        }
        sum += c;
        // Counting starts with the group ending at index W, so 100 drawings and W = 10 give 90
        // sums, as Groups says. The leaving count is capped at A just as it was when added.
        if (i >= W) {
            sum -= std::min(m_sideSum[std::size_t(i - W) + 1] - m_sideSum[std::size_t(i - W)], A);
            ++m_windowTally[std::size_t(sum)];
        }
    }
    m_totalOther = n > 0 ? m_otherSum[std::size_t(n)] : 0;
    // The run still open at the end of the range is booked here.
    if (run > 0) ++m_runTable[std::size_t(prev)][std::size_t(std::min(run, 8))];

    m_windowMax = A * fitting;
    while (m_windowMax > 0 && m_windowTally[std::size_t(m_windowMax)] == 0)
        --m_windowMax;
    m_windowMin = 0;
    while (m_windowMin < m_windowMax && m_windowTally[std::size_t(m_windowMin)] == 0)
        ++m_windowMin;
    // Column 0 holds drawings rather than runs, so its maximum stays 0.
    for (int k = 1; k < kRunColumns; ++k)
        for (const auto& row : m_runTable)
            m_runColumnMax[std::size_t(k)] = std::max(m_runColumnMax[std::size_t(k)], row[std::size_t(k)]);
}

std::pair<int, int> tBiasStats::Counts(int d, int count) const {
    const int hi = std::min(d, m_last) - m_first + 1;
    if (hi <= 0 || count <= 0) return {0, 0};
    // With the range starting at 101, d = 110 and count 5 give hi 10 and lo 5, which covers
    // drawings 106 to 110.
    const int lo = std::max(0, hi - count);
    return {m_sideSum[std::size_t(hi)] - m_sideSum[std::size_t(lo)],
            m_otherSum[std::size_t(hi)] - m_otherSum[std::size_t(lo)]};
}

std::uint32_t tBiasStats::PackedCode(int d, int count) const {
    const auto [s, o] = Counts(d, count);
    // Each count keeps only its low 16 bits; 12 and 18 pack to 18 x 65536 + 12.
    return std::uint32_t(s & 0xFFFF) | std::uint32_t(o & 0xFFFF) << 16;
}

int tBiasStats::Bias(int side, int other) const {
    const int E = m_expected;
    if (side == E) return 0;
    if (side > E) return side - E;
    // With E = 31 and A x W = 60, counts of 28 and 32 give -3 for either kind. If two positions
    // are empty (28 and 30), low/high gives -1 and odd/even still -3.
    return m_kind == bkLowHigh ? -(other + E - m_analysed * m_inLast) : -(E - side);
}

int tBiasStats::RunTable(int c, int k) const {
    if (c < 0 || c >= int(m_runTable.size()) || k < 0 || k >= kRunColumns) return 0;
    return m_runTable[std::size_t(c)][std::size_t(k)];
}
