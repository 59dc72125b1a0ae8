/*
 * Counts how often each number stood at each analysed position over the active range. Recalc
 * builds the table, and Count and RowTotal answer from that table until the next Recalc.
 * DrawingsWith reads the given history's records instead, so it follows the range as it is at the
 * call.
 */
#include "uChartP.h"

#include "hvhu.h"

#include <algorithm>

void tChartPStats::Recalc(const tHvh& h) {
    m_computed = h.IsLoaded() && h.DrawingCount() > 0 && h.RangeCount() > 0;
    const auto [p1, p2] = h.AnalysedPositions();
    m_positions = m_computed ? std::max(0, p2 - p1 + 1) : 0;
    m_highest = m_computed ? std::max(0, h.RangeHighestNumber()) : 0;
    const int N = m_positions, H = m_highest;
    // Column 0 holds the number itself and column k the counts of position k; number n is in row n
    // - 1.
    m_table = std::make_unique<tVar2Dim>(N + 1, H);
    m_table->Clear();
    if (!m_computed) return;

    // Counted in a plain table of its own (number-major, one slot per byte value so that no number needs a
    // test in the loop), then copied into the shown table.
    std::vector<std::uint32_t> counts(std::size_t(N) * 256, 0);
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    const int rs = h.RecordSize();
    if (first <= last && N > 0) {
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
        for (int d = first; d <= last; ++d, rec += rs)
            for (int k = 0; k < N; ++k)
                ++counts[std::size_t(k) * 256 + rec[k]];
    }
    // Only 1..H are copied, which leaves out the empty positions counted in slot 0.
    for (int r = 0; r < H; ++r) {
        m_table->SetCell(0, r, std::uint32_t(r + 1));
        for (int k = 1; k <= N; ++k)
            m_table->SetCell(k, r, counts[std::size_t(k - 1) * 256 + std::size_t(r + 1)]);
    }
}

// The limits are those of the last Recalc; without drawings both are 0, so every query gives 0.
int tChartPStats::Count(int n, int k) const {
    if (n < 1 || n > m_highest || k < 1 || k > m_positions) return 0;
    return int(m_table->Cell(k, n - 1));
}

int tChartPStats::RowTotal(int n) const {
    int total = 0;
    for (int k = 1; k <= m_positions; ++k)
        total += Count(n, k);
    return total;
}

std::vector<int> tChartPStats::DrawingsWith(const tHvh& h, int n, int k) {
    std::vector<int> draws;
    const auto [p1, p2] = h.AnalysedPositions();
    // Number 0 is refused because it marks an empty position.
    if (n < 1 || k < 1 || k > p2 - p1 + 1 || h.DrawingCount() == 0) return draws;
    const int first = std::max(1, h.RangeFirst());
    const int last = std::min(h.RangeLast(), h.DrawingCount());
    // k counts from the first analysed position: with p1 = 7, k = 2 reads offset 7, the record's
    // eighth number.
    for (int d = first; d <= last; ++d)
        if (h.DrawingRecord(d)[hvhrec::Numbers + p1 - 1 + k - 1] == n) draws.push_back(d);
    return draws;
}
