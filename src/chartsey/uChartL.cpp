#include "uChartL.h"

#include "hvhfile.h"
#include "hvhu.h"
#include "uQsort.h"

#include <algorithm>

int tChartLStats::PositionsUsed(const tHvh& h) {
    int base = h.NumbersPerDrawing();
    if (h.BonusPerDrawing() > 0 && !h.HasSeparateBonusPool()) base += h.BonusPerDrawing();
    return std::max(0, std::min(h.LastPositionInUse(), base));
}

namespace {

void sortedInto(const tHvh& h, int d, int p, std::vector<int>& out) {
    out.assign(std::size_t(std::max(p, 0)), 0);
    if (d < 1 || d > h.DrawingCount()) return;
    const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
    std::array<int, 256> nonZero;
    int n = 0;
    for (int i = 0; i < p && i < 256; ++i)
        if (rec[i] != 0) nonZero[std::size_t(n++)] = rec[i];
    std::sort(nonZero.begin(), nonZero.begin() + n);
    int k = 0;
    for (int i = 0; i < p && i < 256; ++i)
        out[std::size_t(i)] = rec[i] == 0 ? 0 : nonZero[std::size_t(k++)];
}

} // namespace

std::vector<int> tChartLStats::SortedNumbers(const tHvh& h, int d, int p) {
    std::vector<int> out;
    sortedInto(h, d, p, out);
    return out;
}

tChartLStats::tDrawingGaps tChartLStats::GapsOf(const tHvh& h, int d, int p) {
    tDrawingGaps g;
    GapsInto(h, d, p, g);
    return g;
}

void tChartLStats::GapsInto(const tHvh& h, int d, int p, tDrawingGaps& g) {
    sortedInto(h, d, p, g.numbers);
    g.gaps.clear();
    g.total = 0;
    g.largest = 0;
    for (int i = 1; i < p; ++i) {
        const int a = g.numbers[std::size_t(i - 1)], b = g.numbers[std::size_t(i)];
        if (b == 0) continue;
        const int gap = b - a - 1;
        if (gap < 0) continue;
        g.gaps.push_back(gap);
        g.total += gap;
        g.largest = std::max(g.largest, gap);
    }
}

void tChartLStats::Recalc(const tHvh& h) {
    *this = tChartLStats{};
    m_p = PositionsUsed(h);
    m_smallestTotal = h.RangeHighestNumber();
    tDrawingGaps g;
    for (int d = std::max(1, h.RangeFirst()); d <= h.RangeLast() && d <= h.DrawingCount(); ++d) {
        GapsInto(h, d, m_p, g);
        for (int gap : g.gaps) {
            ++m_gapCount;
            ++m_gapFreq[std::size_t(std::min(gap, kMaxGap))];
        }
        const int total = std::min(g.total, kMaxTotal);
        m_sumLargest += g.largest;
        ++m_totalHist[std::size_t(total)];
        m_sumTotals += total;
        m_smallestTotal = std::min(m_smallestTotal, total);
        m_largestTotal = std::max(m_largestTotal, total);
        // One position alone has no gaps: nothing to average.
        if (m_p > 1) m_sumAverages += double(total) / (m_p - 1);
        m_largestGap = std::max(m_largestGap, std::min(g.largest, kMaxGap));
    }
    m_gapCum[0] = m_gapFreq[0];
    for (int g = 1; g <= m_largestGap; ++g) m_gapCum[std::size_t(g)] = m_gapCum[std::size_t(g - 1)] + m_gapFreq[std::size_t(g)];
    m_totalCum[0] = m_totalHist[0];
    for (int t = 1; t <= m_largestTotal; ++t)
        m_totalCum[std::size_t(t)] = m_totalCum[std::size_t(t - 1)] + m_totalHist[std::size_t(t)];
    m_totalRev[std::size_t(m_largestTotal)] = m_totalHist[std::size_t(m_largestTotal)];
    for (int t = m_largestTotal - 1; t >= 0; --t)
        m_totalRev[std::size_t(t)] = m_totalRev[std::size_t(t + 1)] + m_totalHist[std::size_t(t)];
    SortRows(h, m_sortColumn, m_sortDirection);
}

void tChartLStats::SortRows(const tHvh& h, int column, int direction) {
    m_sortColumn = column;
    m_sortDirection = direction < 0 ? -1 : 1;
    const int first = std::max(1, h.RangeFirst());
    const int count = std::max(0, std::min(h.RangeLast(), h.DrawingCount()) - first + 1);
    m_rows.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = i;
    if (column == 3) {
        // The stored numbers of the drawings the rows show, position by position.
        const int p1 = h.FirstPositionInUse(), p2 = h.LastPositionInUse();
        const int d = m_sortDirection;
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
            const std::uint8_t* ra = h.DrawingRecord(first + a) + hvhrec::Numbers;
            const std::uint8_t* rb = h.DrawingRecord(first + b) + hvhrec::Numbers;
            for (int p = p1; p <= p2; ++p)
                if (ra[p - 1] != rb[p - 1]) return (int(ra[p - 1]) - int(rb[p - 1])) * d < 0;
            return false;
        });
        return;
    }
    std::vector<tKeyedItem> items(static_cast<std::size_t>(count));
    tDrawingGaps g;
    for (int i = 0; i < count; ++i) {
        std::int64_t key = i;
        if (column >= 2 && column <= 6) {
            GapsInto(h, first + i, m_p > 0 ? m_p : PositionsUsed(h), g);
            if (column == 2)
                key = h.DrawingDate(first + i).dayOfWeek() % 7 + 1; // 1 = Sunday .. 7 = Saturday
            else if (column == 5)
                key = g.largest;
            else
                key = g.total;
        }
        items[std::size_t(i)] = {key, i, i};
    }
    m_rows = SortedItems(std::move(items), m_sortDirection > 0);
}

std::vector<int> tChartLStats::DrawingsWithTotal(const tHvh& h, int t) const {
    std::vector<int> out;
    for (int d = std::max(1, h.RangeFirst()); d <= h.RangeLast() && d <= h.DrawingCount(); ++d)
        if (int(out.size()) < TotalHistogram(t) && GapsOf(h, d, m_p).total == t) out.push_back(d);
    return out;
}
