#include "uChartL.h"

#include "hvhfile.h"
#include "hvhu.h"

#include <algorithm>
#include <bit>

int tChartLStats::PositionsUsed(const tHvh& h) {
    int base = h.NumbersPerDrawing();
    if (h.BonusPerDrawing() > 0 && !h.HasSeparateBonusPool()) base += h.BonusPerDrawing();
    return std::max(0, std::min(h.LastPositionInUse(), base));
}

namespace {

constexpr int kMaxPositions = 256;

// The first p numbers of a record sorted ascending into out, empty positions (0) staying where they are;
// p at most kMaxPositions. Insertion sort in place: a handful of numbers, usually stored in order already.
inline void sortedLayout(const std::uint8_t* rec, int p, int* out) {
    int n = 0;
    for (int i = 0; i < p; ++i) {
        const int v = rec[i];
        if (v == 0) continue;
        int j = n++;
        for (; j > 0 && out[j - 1] > v; --j) out[j] = out[j - 1];
        out[j] = v;
    }
    if (n == p) return;
    // The sorted numbers stand at the front; from the back, each goes to the next non-empty position.
    for (int i = p - 1, k = n - 1; i >= 0; --i) out[i] = rec[i] == 0 ? 0 : out[k--];
}

int clampedPositions(int p) { return std::clamp(p, 0, kMaxPositions); }

} // namespace

std::vector<int> tChartLStats::SortedNumbers(const tHvh& h, int d, int p) {
    p = clampedPositions(p);
    std::vector<int> out(std::size_t(p), 0);
    if (d >= 1 && d <= h.DrawingCount()) sortedLayout(h.DrawingRecord(d) + hvhrec::Numbers, p, out.data());
    return out;
}

tChartLStats::tDrawingGaps tChartLStats::GapsOf(const tHvh& h, int d, int p) {
    tDrawingGaps g;
    g.numbers = SortedNumbers(h, d, p);
    for (std::size_t i = 1; i < g.numbers.size(); ++i) {
        const int a = g.numbers[i - 1], b = g.numbers[i];
        if (b == 0) continue;
        const int gap = b - a - 1;
        if (gap < 0) continue;
        g.gaps.push_back(gap);
        g.total += gap;
        g.largest = std::max(g.largest, gap);
    }
    return g;
}

void tChartLStats::scan(const tHvh& h) {
    m_p = PositionsUsed(h);
    m_first = std::max(1, h.RangeFirst());
    const int p = clampedPositions(m_p);
    const int count = std::max(0, std::min(h.RangeLast(), h.DrawingCount()) - m_first + 1);
    m_gapCount = 0;
    m_largestGap = 0;
    m_smallestTotal = h.RangeHighestNumber();
    m_largestTotal = 0;
    m_gapCum.fill(0);
    m_totalCum.fill(0);
    m_totalRev.fill(0);
    m_totals.resize(std::size_t(count));
    m_largest.resize(std::size_t(count));

    // Whole-number sums and local tables while counting (the stores into the byte array below could
    // otherwise alias the members); the averages' sum is the totals' sum over P - 1.
    std::int64_t gapCount = 0, sumTotals = 0, sumLargest = 0;
    int smallest = m_smallestTotal, largestTotal = 0, largestGap = 0;
    std::array<int, kMaxGap + 1> gapFreq{};
    std::array<int, kMaxTotal + 1> totalHist{};
    std::uint16_t* totals = m_totals.data();
    std::uint8_t* largests = m_largest.data();
    int numbers[kMaxPositions];
    // The gaps of sorted numbers with empty positions (0) among them: those before an empty position are
    // not gaps, and neither are negative ones (a number twice).
    const auto gapsOf = [&](const auto* nums, int& total, int& largest) {
        for (int q = 1; q < p; ++q) {
            const int b = nums[q];
            if (b == 0) continue;
            const int gap = b - int(nums[q - 1]) - 1;
            if (gap < 0) continue;
            ++gapCount;
            ++gapFreq[std::size_t(std::min(gap, kMaxGap))];
            total += gap;
            largest = std::max(largest, gap);
        }
    };
    // Numbers in drawn order, none empty and none twice: marked in a 256-bit set and read back rising,
    // which spares the sort its unpredictable branches. False (nothing counted) for any other drawing.
    const auto walkInOrder = [&](const std::uint8_t* r, int& total, int& largest) {
        std::uint64_t set[4] = {0, 0, 0, 0};
        bool plain = p > 0;
        for (int q = 0; q < p; ++q) {
            const int v = r[q];
            const std::uint64_t bit = std::uint64_t(1) << (v & 63);
            plain &= v != 0 && !(set[v >> 6] & bit);
            set[v >> 6] |= bit;
        }
        if (!plain) return false;
        int prev = -1;
        for (int w = 0; w < 4; ++w)
            for (std::uint64_t m = set[w]; m != 0; m &= m - 1) {
                const int v = w * 64 + std::countr_zero(m);
                if (prev >= 0) {
                    const int gap = v - prev - 1;
                    ++gapFreq[std::size_t(std::min(gap, kMaxGap))];
                    largest = std::max(largest, gap);
                    total += gap;
                }
                prev = v;
            }
        gapCount += p - 1;
        return true;
    };
    const int rs = h.RecordSize();
    const std::uint8_t* rec = count > 0 ? h.DrawingRecord(m_first) + hvhrec::Numbers : nullptr;
    for (int i = 0; i < count; ++i, rec += rs) {
        int total = 0, largest = 0;
        // Histories mostly hold the numbers in order: then every gap counts as it stands.
        bool ascending = p > 0 && rec[0] != 0;
        for (int q = 1; q < p; ++q) ascending &= rec[q] > rec[q - 1];
        if (ascending) {
            for (int q = 1; q < p; ++q) {
                const int gap = rec[q] - rec[q - 1] - 1;
                ++gapFreq[std::size_t(std::min(gap, kMaxGap))];
                largest = std::max(largest, gap);
            }
            gapCount += p - 1;
            total = rec[p - 1] - rec[0] - (p - 1);
        } else if (!walkInOrder(rec, total, largest)) {
            sortedLayout(rec, p, numbers);
            gapsOf(numbers, total, largest);
        }
        total = std::min(total, kMaxTotal);
        totals[i] = std::uint16_t(total);
        largests[i] = std::uint8_t(largest);
        ++totalHist[std::size_t(total)];
        sumTotals += total;
        sumLargest += largest;
        smallest = std::min(smallest, total);
        largestTotal = std::max(largestTotal, total);
        largestGap = std::max(largestGap, largest);
    }
    m_gapFreq = gapFreq;
    m_totalHist = totalHist;
    m_gapCount = int(gapCount);
    m_sumTotals = double(sumTotals);
    m_sumLargest = double(sumLargest);
    // One position alone has no gaps: nothing to average.
    m_sumAverages = p > 1 ? double(sumTotals) / (p - 1) : 0.0;
    m_smallestTotal = smallest;
    m_largestTotal = largestTotal;
    m_largestGap = std::min(largestGap, kMaxGap);
}

void tChartLStats::Recalc(const tHvh& h) {
    scan(h);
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
    if (first != m_first || std::size_t(count) != m_totals.size()) Recalc(h);
    const bool ascending = m_sortDirection > 0;
    m_rows.resize(std::size_t(count));
    if (column == 3) {
        // The stored numbers of the drawings the rows show, position by position; equal drawings stay in
        // range order either way.
        for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = i;
        const int p1 = h.FirstPositionInUse(), p2 = h.LastPositionInUse();
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
            const std::uint8_t* ra = h.DrawingRecord(first + a) + hvhrec::Numbers;
            const std::uint8_t* rb = h.DrawingRecord(first + b) + hvhrec::Numbers;
            for (int p = p1; p <= p2; ++p)
                if (ra[p - 1] != rb[p - 1]) return ascending == (ra[p - 1] < rb[p - 1]);
            return false;
        });
        return;
    }
    // Small keys: a counting sort keeps equal keys in range order; descending reverses the whole order,
    // equal keys then in reverse range order as well.
    std::vector<int> keys;
    int maxKey = 0;
    if (column == 2 || (column >= 4 && column <= 6)) {
        keys.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            int key;
            if (column == 2)
                key = h.DrawingDate(first + i).dayOfWeek() % 7 + 1; // 1 = Sunday .. 7 = Saturday
            else if (column == 5)
                key = m_largest[std::size_t(i)];
            else
                key = m_totals[std::size_t(i)];
            keys[std::size_t(i)] = key;
            maxKey = std::max(maxKey, key);
        }
    }
    if (keys.empty()) {
        for (int i = 0; i < count; ++i) m_rows[std::size_t(i)] = i;
    } else {
        std::vector<int> starts(std::size_t(maxKey) + 2, 0);
        for (int k : keys) ++starts[std::size_t(k) + 1];
        for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
        for (int i = 0; i < count; ++i) m_rows[std::size_t(starts[std::size_t(keys[std::size_t(i)])]++)] = i;
    }
    if (!ascending) std::reverse(m_rows.begin(), m_rows.end());
}

std::vector<int> tChartLStats::DrawingsWithTotal(const tHvh& h, int t) const {
    std::vector<int> out;
    const int first = std::max(1, h.RangeFirst());
    if (first != m_first) return out;
    const int wanted = TotalHistogram(t);
    for (std::size_t i = 0; i < m_totals.size() && int(out.size()) < wanted; ++i)
        if (m_totals[i] == t) out.push_back(first + int(i));
    return out;
}
