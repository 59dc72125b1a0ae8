// Summary statistics of the active range.
#include "SummaryStats.h"

#include "TarqFiles.h"
#include "hvhu.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

template <std::size_t Size> void countAt(std::array<std::int32_t, Size>& table, int index, const char* what) {
    if (index < 0 || index >= int(Size))
        throw std::range_error(
            QStringLiteral("%1 %2 is outside its table").arg(QLatin1String(what)).arg(index).toStdString());
    ++table[std::size_t(index)];
}

// The main numbers of the drawings within a look-back of w drawings before the one at hand, as counts of
// occurrences per number, moved along the range one drawing at a time. Numbers from 128 on never count as
// repeated, as in tHvh::RepeatsAt.
class tLookBack {
public:
    tLookBack(const tHvh& h, int window, int first) : m_h(h), m_window(window), m_n(h.NumbersPerDrawing()) {
        if (m_window <= 0) return;
        for (int j = std::max(1, first - m_window); j < first; ++j)
            change(j, 1);
    }
    // Repeats of drawing d, which must follow the last one asked about; then d joins the look-back.
    int RepeatsThenAdvance(int d, const std::uint8_t* numbers) {
        if (m_window <= 0 || d > m_h.DrawingCount()) return 0;
        int repeats = 0;
        for (int p = 0; p < m_n; ++p)
            repeats += numbers[p] != 0 && m_counts[numbers[p]] > 0;
        change(d, 1);
        if (d - m_window >= 1) change(d - m_window, -1);
        return repeats;
    }

private:
    void change(int d, int by) {
        const std::uint8_t* numbers = m_h.DrawingRecord(d) + hvhrec::Numbers;
        for (int p = 0; p < m_n; ++p)
            if (numbers[p] < 128) m_counts[numbers[p]] += by;
    }
    const tHvh& m_h;
    const int m_window, m_n;
    std::array<std::int32_t, 256> m_counts{}; // entries from 128 on stay 0
};

} // namespace

void ComputeStats(tSummaryStats& record, const tHvh* history) {
    const std::int32_t shortWindow = record.ShortWindow, longWindow = record.LongWindow;
    record = tSummaryStats{};
    record.ShortWindow = shortWindow;
    record.LongWindow = longWindow;
    if (!history || !history->IsLoaded() || history->DrawingCount() == 0) return;

    // One pass over the range's records; every value is the one the history's per-drawing query gives.
    try {
        record.MinSum = record.MinStdDev = record.MinAc = kLargest;
        const int first = history->RangeFirst(), last = history->RangeLast();
        const int N = history->NumbersPerDrawing();
        // Sums lie in 0..25 * 255: counted per value, the median needs no sorting.
        std::vector<std::int32_t> sumCounts(std::size_t(std::max(N, 1)) * 255 + 1, 0);
        std::int64_t count = 0, total = 0;
        tLookBack shortBack(*history, shortWindow, first), longBack(*history, longWindow, first);
        tPackedDate highestDate = 0;
        int highest = 0;
        for (int d = first; d <= last; ++d) {
            const std::uint8_t* rec = history->DrawingRecord(d);
            const std::uint8_t* numbers = rec + hvhrec::Numbers;
            std::int32_t sum = 0;
            int odd = 0;
            for (int p = 0; p < N; ++p) {
                sum += numbers[p];
                odd += numbers[p] & 1;
            }
            ++sumCounts[std::size_t(sum)];
            ++count;
            total += sum;
            record.MaxSum = std::max(record.MaxSum, sum);
            record.MinSum = std::min(record.MinSum, sum);

            // The highest number follows the structures by date; consecutive drawings mostly share it.
            const tPackedDate date = hvhrec::date(rec);
            if (d == first || date != highestDate) {
                highestDate = date;
                highest = history->MainHighestAt(d);
            }
            const int split = (highest + 1) / 2;
            int low = 0;
            for (int p = 0; p < N; ++p)
                low += numbers[p] <= split;
            countAt(record.OddCounts, odd, "odd count");
            record.HalfHighest = split;
            countAt(record.LowCounts, low, "low count");
            countAt(record.RepeatsShort, shortBack.RepeatsThenAdvance(d, numbers), "repeat count");
            countAt(record.RepeatsLong, longBack.RepeatsThenAdvance(d, numbers), "repeat count");

            // Halves go to the even neighbour, as every rounded statistic of the program.
            const auto s = std::int32_t(std::nearbyint(tHvh::StdDevOf(numbers, N)));
            countAt(record.StdDevCounts, s, "standard deviation");
            record.MaxStdDev = std::max(record.MaxStdDev, s);
            record.MinStdDev = std::min(record.MinStdDev, s);

            const std::int32_t a = tHvh::AcValueOf(numbers, N);
            record.MaxAc = std::max(record.MaxAc, a);
            record.MinAc = std::min(record.MinAc, a);
            if (a >= 0) countAt(record.AcCounts, a, "AC value");
        }
        if (history->DrawingCount() > 1 && count > 0) {
            record.AvgSum = double(total / count);
            // An odd count has one middle sum; an even one takes the mean of the two around the middle.
            const auto sumAt = [&](std::int64_t index) {
                std::int64_t seen = 0;
                for (std::size_t v = 0;; ++v)
                    if ((seen += sumCounts[v]) > index) return std::int32_t(v);
            };
            const std::int64_t mid = count / 2;
            record.MedianSum = count % 2 == 1 ? sumAt(mid) : (sumAt(mid - 1) + sumAt(mid)) / 2;
        }
    } catch (const std::runtime_error& e) {
        InfoMessage(QStringLiteral("Compute Stats - ") + QString::fromStdString(e.what()));
    }
}
