// Chart G's counts by last digit.
#include "uChartG.h"

#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>
#include <cmath>

namespace {

// The last digit of every byte value, so the pass needs no division; 10 for an empty entry (0).
struct tDigitOf {
    std::array<std::uint8_t, 256> digit{};
    constexpr tDigitOf() {
        for (int n = 0; n < 256; ++n) digit[std::size_t(n)] = std::uint8_t(n == 0 ? 10 : n % 10);
    }
};
constexpr tDigitOf kDigitOf;

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

int tChartGStats::DigitTally(int d, int c) const {
    if (d < 0 || d >= kDigits || c < 0 || c > m_analysed || m_tally.empty()) return 0;
    return m_tally[std::size_t(d * (m_analysed + 1) + c)];
}

void tChartGStats::Recalc(const tHvh& h, int highest, int inLast) {
    m_lastDrawing.fill(0);
    m_inLastCount.fill(0);
    m_total.fill(0);
    m_possible.fill(0);
    m_lastCounts.fill(0);
    m_inLast = inLast;
    m_highest = std::max(0, highest);
    m_computed = h.IsLoaded() && h.DrawingCount() > 0;
    const auto [p1, p2] = h.AnalysedPositions();
    const int positions = std::max(0, p2 - p1 + 1);
    m_analysed = positions;
    m_tally.assign(std::size_t(kDigits * (positions + 1)), 0);
    for (int n = 1; n <= m_highest; ++n) ++m_possible[std::size_t(n % 10)];
    if (!m_computed) return;

    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    const int size = h.RecordSize();
    const int stride = positions + 1;
    std::int32_t* const tally = m_tally.data();
    if (first > last || positions == 0) return;
    // Each number moves its digit's drawing from the row of count c to that of c + 1; row 0 starts one
    // short per drawing holding the digit and takes every drawing of the range at the end. Empty entries
    // (0) go to slot 10, which is dropped.
    std::array<std::int32_t, kDigits + 1> c{};
    std::vector<std::int32_t> rows(std::size_t((kDigits + 1) * stride), 0);
    std::int32_t* const t = rows.data();
    std::array<std::int32_t, kDigits + 1> lastDrawing{};
    const int recentFrom = std::max(first, last - inLast + 1);
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
    for (int j = first; j <= last; ++j, rec += size) {
        for (int p = 0; p < positions; ++p) {
            const int g = kDigitOf.digit[rec[p]];
            std::int32_t* const row = t + g * stride;
            --row[c[std::size_t(g)]];
            ++row[++c[std::size_t(g)]];
            lastDrawing[std::size_t(g)] = j;
        }
        if (j >= recentFrom)
            for (int d = 0; d < kDigits; ++d) m_inLastCount[std::size_t(d)] += c[std::size_t(d)];
        if (j == last)
            for (int d = 0; d < kDigits; ++d) m_lastCounts[std::size_t(d)] = c[std::size_t(d)];
        for (int p = 0; p < positions; ++p) c[kDigitOf.digit[rec[p]]] = 0;
    }
    const int drawings = last - first + 1;
    for (int d = 0; d < kDigits; ++d) {
        m_lastDrawing[std::size_t(d)] = lastDrawing[std::size_t(d)];
        t[d * stride] += drawings;
        for (int k = 0; k <= positions; ++k) tally[d * stride + k] = t[d * stride + k];
        for (int k = 1; k <= positions; ++k) m_total[std::size_t(d)] += k * tally[d * stride + k];
    }
}

double tChartGStats::ExpectedPerDrawing(int d) const {
    return m_highest > 0 ? double(m_analysed) * DigitPossible(d) / m_highest : 0.0;
}

double tChartGStats::Expected(int count, int d) const {
    return m_highest > 0 ? double(m_analysed) * count * DigitPossible(d) / m_highest : 0.0;
}

double tChartGStats::PercentOfNormal(int d, int rangeCount) const {
    const double e = Expected(rangeCount, d);
    return e > 0 ? DigitTotal(d) * 100.0 / e - 100.0 : 0.0;
}

int tChartGStats::TotalBias(int d, int rangeCount) const {
    return DigitTotal(d) - int(RoundHalfEven(Expected(rangeCount, d)));
}

int tChartGStats::InLastBias(int d) const {
    return int(RoundHalfEven(InLastCount(d) - Expected(m_inLast, d)));
}

std::vector<int> tChartGStats::DigitNumbers(const tHvh& h, int drawing, int d) {
    std::vector<int> out;
    if (drawing < 1 || drawing > h.DrawingCount()) return out;
    const auto [p1, p2] = h.AnalysedPositions();
    const std::uint8_t* rec = h.DrawingRecord(drawing) + hvhrec::Numbers;
    for (int p = p1; p <= p2; ++p) {
        const int n = rec[p - 1];
        if (n != 0 && n % 10 == d) out.push_back(n);
    }
    return out;
}

std::array<int, tChartGStats::kDigits> tChartGStats::DigitCounts(const tHvh& h, int drawing) {
    std::array<int, kDigits> c{};
    if (drawing < 1 || drawing > h.DrawingCount()) return c;
    const auto [p1, p2] = h.AnalysedPositions();
    const std::uint8_t* rec = h.DrawingRecord(drawing) + hvhrec::Numbers;
    for (int p = p1; p <= p2; ++p)
        if (rec[p - 1] != 0) ++c[std::size_t(rec[p - 1] % 10)];
    return c;
}

int tChartGStats::WindowCount(const tHvh& h, int drawing, int d, int drawsUsed) {
    int count = 0;
    for (int j = std::min(drawing, h.DrawingCount()); j >= 1 && j > drawing - drawsUsed; --j)
        count += DigitCounts(h, j)[std::size_t(std::clamp(d, 0, kDigits - 1))];
    return count;
}

std::vector<int> tChartGStats::WindowNumbers(const tHvh& h, int drawing, int d, int drawsUsed) {
    std::vector<int> out;
    for (int j = std::min(drawing, h.DrawingCount()); j >= 1 && j > drawing - drawsUsed; --j) {
        const std::vector<int> some = DigitNumbers(h, j, d);
        out.insert(out.end(), some.begin(), some.end());
    }
    return out;
}

QString tChartGStats::NumbersEndingIn(int d, int highest, const QString& sep) {
    QStringList parts;
    for (int n = d == 0 ? 10 : d; n <= highest; n += 10) parts << twoDigits(n);
    return parts.join(sep);
}

QString tChartGStats::DigitHeading(int d, int highest, int lowest) {
    const int low = d == 0 && lowest != 0 ? 10 : d;
    int high = (highest / 10) * 10 + d;
    if (high > highest) high -= 10;
    return (twoDigits(low) + QLatin1Char('-') + twoDigits(high)).left(10);
}
