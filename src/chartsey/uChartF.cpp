// Chart F's recalculation, classes, windows and listing order.
#include "uChartF.h"

#include "TarqNumbers.h"
#include "TarqText.h"
#include "hvhu.h"
#include "uBitsRay.h"
#include "uQsort.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// x rounded to the nearest integer, halves to the even one.
int nearest(double x) {
    return int(std::nearbyint(x));
}

} // namespace

void tChartFStats::Setup(int N, int H) {
    m_N = std::max(0, N);
    m_H = std::max(0, H);
    m_lowestSum = m_N > 0 ? TriangularNumber(m_N) : 0;
    m_highestSum = m_N > 0 && m_H >= m_N ? SumOfHighest(m_N, m_H) : m_lowestSum;
    m_range = LookupPellaryRange(m_N, m_H);
    m_rangeShare = m_range.Percent / 100.0;
}

double tChartFStats::MidpointSum() const {
    return (m_lowestSum + m_highestSum) / 2.0;
}

std::array<int, 3> tChartFStats::ParseDrawGroups(const QString& text) {
    QString rest = text;
    std::array<int, 3> sizes{};
    // A window of 0 or less (a damaged value) would divide by zero: read as 1.
    for (int& s : sizes)
        s = std::max(1, int(NextInteger(rest, QStringLiteral(","))));
    return sizes;
}

QString tChartFStats::DrawGroupsText(const std::array<int, 3>& sizes) {
    QStringList parts;
    for (int s : sizes)
        parts << FormatInteger(s);
    return parts.join(QLatin1Char(','));
}

void tChartFStats::SetWindows(int first, const std::array<int, 3>& rest) {
    m_windows = {std::max(1, first), std::max(1, rest[0]), std::max(1, rest[1]), std::max(1, rest[2])};
}

int tChartFStats::DrawingSum(const tHvh& h, int d) const {
    const std::uint8_t* rec = h.DrawingRecord(d);
    if (!rec) return 0;
    int s = 0;
    for (int p = 0; p < m_N; ++p)
        s += rec[hvhrec::Numbers + p];
    return s;
}

int tChartFStats::SumClass(int sum) const {
    if (sum < m_range.RangeLow) return 0;
    if (sum <= m_range.ModeLow) return 1;
    if (sum <= m_range.RangeHigh) return 2;
    return 3;
}

int tChartFStats::ClassLow(int c) const {
    switch (c) {
    case 0:
        return m_lowestSum;
    case 1:
        return m_range.RangeLow;
    case 2:
        return m_range.ModeLow + 1;
    default:
        return m_range.RangeHigh + 1;
    }
}

int tChartFStats::ClassHigh(int c) const {
    switch (c) {
    case 0:
        return m_range.RangeLow - 1;
    case 1:
        return m_range.ModeLow;
    case 2:
        return m_range.RangeHigh;
    default:
        return m_highestSum;
    }
}

QString tChartFStats::ClassRangeText(int c) const {
    return QStringLiteral("%1-%2").arg(ClassLow(c)).arg(ClassHigh(c));
}

double tChartFStats::ClassShare(int c) const {
    return c == 1 || c == 2 ? m_range.Percent / 2 : 50 - m_range.Percent / 2;
}

int tChartFStats::Expected(int c, int j) const {
    const int W = Window(j);
    if (c == 1 || c == 2) return nearest(nearest(W * m_rangeShare) / 2.0);
    return nearest(W * (50 - m_range.Percent / 2) / 100);
}

int tChartFStats::SumFrequency(int s) const {
    return s >= 0 && s < int(m_frequency.size()) ? m_frequency[std::size_t(s)] : 0;
}

int tChartFStats::MostFrequentSum() const {
    int best = 0;
    for (int s = 0; s < int(m_frequency.size()); ++s)
        if (m_frequency[std::size_t(s)] > SumFrequency(best)) best = s;
    return SumFrequency(best) > 0 ? best : 0;
}

int tChartFStats::SumLastDrawing(int s) const {
    return s >= 0 && s < int(m_lastDrawing.size()) ? m_lastDrawing[std::size_t(s)] : 0;
}

void tChartFStats::Recalc(const tHvh& h) {
    m_ready = false;
    m_frequency.assign(std::size_t(m_highestSum) + 1, 0);
    m_lastDrawing.assign(std::size_t(m_highestSum) + 1, 0);
    m_classLast.fill(0);
    m_classOut.fill(0);
    for (auto& row : m_classHits)
        row.fill(0);
    m_lowestSeen = m_highestSum;
    m_highestSeen = 0;
    m_average = 0;
    m_below = m_inside = m_above = 0;
    m_lastSum = m_nextSum = -1;
    m_first = h.RangeFirst();
    m_last = h.RangeLast();
    if (!h.IsLoaded() || h.DrawingCount() < 1 || m_first < 1 || m_last < m_first || m_last > h.DrawingCount() ||
        m_N < 1) {
        m_first = 1, m_last = 0;
        m_listing.clear();
        return;
    }
    const int stride = h.RecordSize();
    const int N = m_N;
    // Room for any sum the bytes can make (a drawing of an earlier, larger structure may pass the highest
    // sum of the current one); cut back to the largest sum met afterwards.
    m_frequency.assign(std::size_t(N) * 255 + 1, 0);
    m_lastDrawing.assign(std::size_t(N) * 255 + 1, 0);
    int* frequency = m_frequency.data();
    int* lastDrawing = m_lastDrawing.data();
    // The class of every possible sum, looked up in the loop.
    std::vector<std::uint8_t> classOf(m_frequency.size());
    for (std::size_t v = 0; v < classOf.size(); ++v)
        classOf[v] = std::uint8_t(SumClass(int(v)));
    // Each drawing adds d - (its class's last drawing) to every class's out total. Added up per gap: the
    // drawings between two hits of a class at a and b add 1 + 2 + ... + (b - a - 1), counted when the
    // class hits at b; the gap after its last hit is added after the loop. A class not yet seen counts
    // from drawing 0, so its first gap includes the drawings before the range, taken off at the end.
    auto triangle = [](std::int64_t g) { return g * (g + 1) / 2; };
    std::array<int, kClasses> classLast{};
    std::array<std::int64_t, kClasses> classOut{};
    const std::uint8_t* rec = h.DrawingRecord(m_first) + hvhrec::Numbers;
    for (int d = m_first; d <= m_last; ++d, rec += stride) {
        int s = 0;
        for (int p = 0; p < N; ++p)
            s += rec[p];
        const std::size_t c = classOf[std::size_t(s)];
        classOut[c] += triangle(d - classLast[c] - 1);
        classLast[c] = d;
        ++frequency[s];
        lastDrawing[s] = d;
    }
    for (std::size_t k = 0; k < kClasses; ++k)
        classOut[k] += triangle(m_last - classLast[k]) - triangle(m_first - 1);
    // Seen sums, their total and the drawings per class, from the frequencies.
    std::array<int, kClasses> seen{};
    std::int64_t total = 0;
    int lowest = -1, highest = 0;
    for (int s = 0; s < int(m_frequency.size()); ++s) {
        const int f = frequency[s];
        if (f == 0) continue;
        if (lowest < 0) lowest = s;
        highest = s;
        total += std::int64_t(f) * s;
        seen[std::size_t(SumClass(s))] += f;
    }
    const std::size_t size = std::size_t(std::max(m_highestSum, highest)) + 1;
    m_frequency.resize(size);
    m_lastDrawing.resize(size);
    m_classLast = classLast;
    m_classOut = classOut;
    m_lowestSeen = lowest;
    m_highestSeen = highest;
    // The windows: the range's last W drawings; a window covering the range takes the class counts.
    const int count = RangeCount();
    for (int j = 0; j < kWindows; ++j) {
        const int W = m_windows[std::size_t(j)];
        if (W >= count) {
            for (int k = 0; k < kClasses; ++k)
                m_classHits[std::size_t(k)][std::size_t(j)] = seen[std::size_t(k)];
            continue;
        }
        for (int d = m_last - W + 1; d <= m_last; ++d)
            ++m_classHits[std::size_t(SumClass(DrawingSum(h, d)))][std::size_t(j)];
    }
    m_average = double(total) / count;
    for (int s = m_lowestSeen; s < m_range.RangeLow; ++s)
        m_below += SumFrequency(s);
    for (int s = std::max(m_range.RangeHigh + 1, m_lowestSeen); s <= m_highestSeen; ++s)
        m_above += SumFrequency(s);
    m_inside = count - m_below - m_above;
    m_lastSum = DrawingSum(h, m_last);
    if (m_last < h.DrawingCount()) m_nextSum = DrawingSum(h, m_last + 1);
    m_ready = true;
}

std::int64_t tChartFStats::ListingKey(int column, int s) const {
    const int f = SumFrequency(s);
    switch (column) {
    case 0:
        return s;
    case 2:
        return RangeCount() > 0 ? std::int64_t(f) * 10000 / RangeCount() : 0;
    case 3:
        return std::int64_t(m_last) - SumLastDrawing(s) + 1;
    default:
        return f;
    }
}

void tChartFStats::SortListing(int column, int direction) {
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(std::max(0, m_highestSum - m_lowestSum + 1)));
    for (int s = m_lowestSum; s <= m_highestSum; ++s)
        items.push_back({ListingKey(column, s), s, s});
    m_listing.clear();
    for (std::int32_t s : SortedItems(std::move(items), direction >= 0))
        m_listing.push_back(s);
}

int tChartFStats::ListingSum(int r) const {
    return r >= 1 && r <= int(m_listing.size()) ? m_listing[std::size_t(r) - 1] : 0;
}

int tChartFStats::FrequencyGridStep(double M) {
    const int L = int(std::trunc(M + 5));
    if (L <= 20) return 1;
    if (L <= 100) return 5;
    return 10;
}
