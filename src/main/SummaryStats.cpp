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

} // namespace

void ComputeStats(tSummaryStats& record, const tHvh* history) {
    const std::int32_t shortWindow = record.ShortWindow, longWindow = record.LongWindow;
    record = tSummaryStats{};
    record.ShortWindow = shortWindow;
    record.LongWindow = longWindow;
    if (!history || !history->IsLoaded() || history->DrawingCount() == 0) return;

    try {
        record.MinSum = record.MinStdDev = record.MinAc = kLargest;
        const int first = history->RangeFirst(), last = history->RangeLast();
        const int N = history->NumbersPerDrawing();
        std::vector<std::int32_t> sums;
        sums.reserve(std::size_t(std::max(0, last - first + 1)));
        std::int64_t total = 0;
        for (int d = first; d <= last; ++d) {
            const std::uint8_t* rec = history->DrawingRecord(d);
            std::int32_t sum = 0;
            for (int p = 0; p < N; ++p)
                sum += rec[hvhrec::Numbers + p];
            sums.push_back(sum);
            total += sum;
            record.MaxSum = std::max(record.MaxSum, sum);
            record.MinSum = std::min(record.MinSum, sum);

            countAt(record.OddCounts, history->OddCountAt(d), "odd count");
            record.HalfHighest = (history->MainHighestAt(d) + 1) / 2;
            countAt(record.LowCounts, history->LowCountAt(d), "low count");
            countAt(record.RepeatsShort, history->RepeatsAt(d, shortWindow), "repeat count");
            countAt(record.RepeatsLong, history->RepeatsAt(d, longWindow), "repeat count");

            // Halves go to the even neighbour, as every rounded statistic of the program.
            const auto s = std::int32_t(std::nearbyint(history->StdDevAt(d)));
            countAt(record.StdDevCounts, s, "standard deviation");
            record.MaxStdDev = std::max(record.MaxStdDev, s);
            record.MinStdDev = std::min(record.MinStdDev, s);

            const std::int32_t a = history->AcValueAt(d);
            record.MaxAc = std::max(record.MaxAc, a);
            record.MinAc = std::min(record.MinAc, a);
            if (a >= 0) countAt(record.AcCounts, a, "AC value");
        }
        const auto count = std::int64_t(sums.size());
        if (history->DrawingCount() > 1 && count > 0) {
            record.AvgSum = double(total / count);
            std::sort(sums.begin(), sums.end());
            const std::size_t mid = std::size_t(count / 2);
            // An odd count has one middle sum; an even one takes the mean of the two around the middle.
            record.MedianSum = count % 2 == 1 ? sums[mid] : (sums[mid - 1] + sums[mid]) / 2;
        }
    } catch (const std::runtime_error& e) {
        InfoMessage(QStringLiteral("Compute Stats - ") + QString::fromStdString(e.what()));
    }
}
