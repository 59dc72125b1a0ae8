// Chart L's numbers without widgets: the gaps between each drawing's sorted numbers over the active range,
// how often each gap and each drawing's gap total came, their cumulatives, and the order of the drawings
// tab's rows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartLStats {
public:
    static constexpr int kMaxGap = 100;
    static constexpr int kMaxTotal = 300;

    // Positions used: the smaller of the last position in use and N (+ B when the bonus numbers share the
    // main pool).
    static int PositionsUsed(const tHvh& h);
    // The first p positions of drawing d sorted ascending, empty positions (0) staying where they are.
    static std::vector<int> SortedNumbers(const tHvh& h, int d, int p);

    void Recalc(const tHvh& h);
    // Rows of the drawings tab by a column (0..6) and direction (+1, -1); the row order holds indexes from
    // the range start. Sorting by the gaps reads the keys the last Recalc kept, so it follows a Recalc over
    // the same range (a range of another size is read again first).
    void SortRows(const tHvh& h, int column, int direction);

    int P() const { return m_p; }
    int GapCount() const { return m_gapCount; }
    int LargestGap() const { return m_largestGap; }
    int GapFrequency(int g) const { return g >= 0 && g <= kMaxGap ? m_gapFreq[std::size_t(g)] : 0; }
    int GapCumulative(int g) const { return g >= 0 && g <= kMaxGap ? m_gapCum[std::size_t(g)] : 0; }
    int SmallestTotal() const { return m_smallestTotal; }
    int LargestTotal() const { return m_largestTotal; }
    int TotalHistogram(int t) const { return t >= 0 && t <= kMaxTotal ? m_totalHist[std::size_t(t)] : 0; }
    int TotalCumulative(int t) const { return t >= 0 && t <= kMaxTotal ? m_totalCum[std::size_t(t)] : 0; }
    int TotalReverse(int t) const { return t >= 0 && t <= kMaxTotal ? m_totalRev[std::size_t(t)] : 0; }
    double SumOfTotals() const { return m_sumTotals; }
    double SumOfLargest() const { return m_sumLargest; }
    double SumOfAverages() const { return m_sumAverages; }
    const std::vector<int>& RowOrder() const { return m_rows; }
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }

    // One drawing's gaps between its sorted non-zero numbers (negative ones left out), their total and
    // largest.
    struct tDrawingGaps {
        std::vector<int> numbers;
        std::vector<int> gaps;
        int total = 0;
        int largest = 0;
    };
    static tDrawingGaps GapsOf(const tHvh& h, int d, int p);
    // The drawings of the range whose gap total is t, in range order.
    std::vector<int> DrawingsWithTotal(const tHvh& h, int t) const;

private:
    // The pass over the range: every statistic and each drawing's total and largest gap.
    void scan(const tHvh& h);

    int m_p = 0;
    int m_first = 1;
    int m_gapCount = 0;
    int m_largestGap = 0;
    int m_smallestTotal = 0;
    int m_largestTotal = 0;
    double m_sumTotals = 0, m_sumLargest = 0, m_sumAverages = 0;
    std::array<int, kMaxGap + 1> m_gapFreq{}, m_gapCum{};
    std::array<int, kMaxTotal + 1> m_totalHist{}, m_totalCum{}, m_totalRev{};
    // Per drawing of the range, from its start: the gap total (at most kMaxTotal) and the largest gap.
    std::vector<std::uint16_t> m_totals;
    std::vector<std::uint8_t> m_largest;
    std::vector<int> m_rows;
    int m_sortColumn = 0;
    int m_sortDirection = 1;
};
