// Chart G's counts by last digit.
#include "uChartG.h"

#include "TarqNumbers.h"
#include "hvhfile.h"
#include "hvhu.h"

#include <algorithm>
#include <cmath>

namespace {

// A drawing's numbers counted per last digit in one 64-bit word, 6 bits a digit (digit d at bit 6d); a
// drawing holds at most kMaxNumbersPerDrawing numbers, so a field never overflows into the next.
constexpr int kFieldBits = 6;
static_assert(kMaxNumbersPerDrawing < (1 << kFieldBits) && tChartGStats::kDigits * kFieldBits < 64);

// What one number byte does to that word: what it adds, where its digit's field lies, and where the
// digit's row of the at-least table starts. An empty entry (0) adds nothing and reads the spare field 10,
// which stays 0, into a spare row that is dropped.
struct tDigitStep {
    std::uint64_t add = 0;
    std::int32_t shift = 0;
    std::int32_t row = 0;
};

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
    const int positions = std::clamp(p2 - p1 + 1, 0, kMaxNumbersPerDrawing);
    m_analysed = positions;
    m_tally.assign(std::size_t(kDigits * (positions + 1)), 0);
    for (int n = 1; n <= m_highest; ++n) ++m_possible[std::size_t(n % 10)];
    if (!m_computed) return;

    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    if (first > last || positions == 0) return;
    const int size = h.RecordSize();
    // atLeast[d * stride + k]: the drawings holding at least k numbers ending in d. The k-th number of a
    // digit within a drawing counts its drawing in row k; one increment a number, nothing to reset.
    const int stride = positions + 2;
    std::array<tDigitStep, 256> steps;
    for (int b = 0; b < 256; ++b) {
        const int g = b == 0 ? kDigits : b % 10;
        const std::uint64_t add = b == 0 ? 0 : std::uint64_t(1) << (g * kFieldBits);
        steps[std::size_t(b)] = {add, g * kFieldBits, g * stride};
    }
    std::vector<std::int32_t> atLeast(std::size_t((kDigits + 1) * stride), 0);
    std::int32_t* const rows = atLeast.data();
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
    for (int j = first; j <= last; ++j, rec += size) {
        std::uint64_t counts = 0;
        for (int p = 0; p < positions; ++p) {
            const tDigitStep& s = steps[rec[p]];
            counts += s.add;
            ++rows[s.row + int((counts >> s.shift) & ((1u << kFieldBits) - 1))];
        }
    }
    const int drawings = last - first + 1;
    int seen = 0;
    for (int d = 0; d < kDigits; ++d) {
        const std::int32_t* row = rows + d * stride;
        std::int32_t* tally = m_tally.data() + d * (positions + 1);
        tally[0] = drawings - row[1];
        for (int k = 1; k <= positions; ++k) {
            tally[k] = row[k] - row[k + 1];
            m_total[std::size_t(d)] += row[k];
        }
        if (row[1] > 0) ++seen;
    }
    // The rest comes from the end of the range: the last drawing, the recent group, and the last drawing
    // holding each digit that occurs at all.
    m_lastCounts = DigitCounts(h, last);
    const int recentFrom = int(std::max<std::int64_t>(first, std::int64_t(last) - inLast + 1));
    for (int j = recentFrom; j <= last; ++j) {
        const std::array<int, kDigits> c = DigitCounts(h, j);
        for (int d = 0; d < kDigits; ++d) m_inLastCount[std::size_t(d)] += c[std::size_t(d)];
    }
    for (int j = last; j >= first && seen > 0; --j) {
        const std::array<int, kDigits> c = DigitCounts(h, j);
        for (int d = 0; d < kDigits; ++d)
            if (c[std::size_t(d)] > 0 && m_lastDrawing[std::size_t(d)] == 0) {
                m_lastDrawing[std::size_t(d)] = j;
                --seen;
            }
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
