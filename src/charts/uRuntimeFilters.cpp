// The run-time filters without widgets: tallies, proposals and applying a filter in memory.
#include "uRuntimeFilters.h"

#include "TarqDates.h"
#include "hvhu.h"

#include <algorithm>
#include <cstring>

namespace rtf {

namespace {

constexpr const char* kTitles[kFilterCount] = {
    "1. Check DAYS of the WEEK.",
    "2. Check DAYS of the MONTH.",
    "3. Check MONTHS.",
    "4. Check ASTRO periods.",
    "5. Check SUMS.",
    "6. Select SUM RANGE to keep.",
    "7. Check NUMBERS to match in drawings.",
    "8. Check LOW Numbers in same drawing.",
    "9. Check ODD Numbers in same drawing.",
    "A. Select DRAWING RANGE to keep.",
    "B. Check BALLSETS/ROTATONS.",
    "C. Select Drawings by GROUP Size.",
};

constexpr const char* kAstroNames[12] = {"Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",     "Virgo",
                                         "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr int kAstroStarts[12] = {789, 1044, 1301, 1557, 1815, 2071, 2327, 2583, 2838, 3094, 276, 531};

// What the date filters read of a drawing's packed date; weekday 0 for no valid date.
struct tDateParts {
    int Weekday = 0;
    int Day = 0;
    int Month = 0;
    int Astro = 0;
};

// Drawings come in date order, so most of them share the previous one's date: decode each date once.
class tDateReader {
public:
    const tDateParts& Parts(tPackedDate packed) {
        if (packed != m_packed) {
            m_packed = packed;
            m_parts = {};
            const QDate date((packed >> 9) + 1950, (packed >> 5) & 15, packed & 31);
            if (packed != 0 && date.isValid())
                m_parts = {date.dayOfWeek(), date.day(), date.month(), AstroIndex(date.month(), date.day())};
        }
        return m_parts;
    }

private:
    tPackedDate m_packed = 0;
    tDateParts m_parts;
};

int mainSum(const tHvh& h, const std::uint8_t* rec) {
    return SumOfBytes(rec + hvhrec::Numbers, h.NumbersPerDrawing());
}

int chosenMainCount(const tHvh& h, const std::uint8_t* rec, const tNumberSet128& chosen) {
    int count = 0;
    for (int p = 0; p < h.NumbersPerDrawing(); ++p)
        count += chosen.Has(rec[hvhrec::Numbers + p]) ? 1 : 0;
    return count;
}

bool keepsDrawing(const tHvh& h, const tFilterChoice& c, int j, tDateReader& dates) {
    const std::uint8_t* rec = h.DrawingRecord(j);
    if (!rec) return false;
    switch (c.Filter) {
    case fWeekdays:
    case fDays:
    case fMonths:
    case fAstro: {
        const tDateParts& d = dates.Parts(hvhrec::date(rec));
        if (d.Weekday == 0) return false;
        const int value = c.Filter == fWeekdays ? d.Weekday
                          : c.Filter == fDays   ? d.Day
                          : c.Filter == fMonths ? d.Month
                                                : d.Astro;
        return c.Chosen.Has(value);
    }
    case fSums:
        return std::binary_search(c.Sums.begin(), c.Sums.end(), mainSum(h, rec));
    case fSumRange: {
        const int sum = mainSum(h, rec);
        return sum >= c.Low && sum <= c.High;
    }
    case fNumbers: {
        const int wanted = std::min(c.Chosen.Count(), h.NumbersPerDrawing());
        return wanted > 0 && chosenMainCount(h, rec, c.Chosen) >= wanted;
    }
    case fLowCounts:
        return c.Chosen.Has(h.LowCountAt(j));
    case fOddCounts:
        return c.Chosen.Has(h.OddCountAt(j));
    case fDrawRange:
        return j >= c.Low && j <= c.High;
    case fBallsets:
        return c.Chosen.Has(rec[hvhrec::Ballset]);
    case fGroups:
        return j >= c.Start && j <= c.End &&
               c.Chosen.Has((j - c.Start) % std::clamp(c.Size, 1, kMaxGroupSize));
    default:
        return false;
    }
}

} // namespace

QString FilterTitle(int filter) {
    return filter >= 0 && filter < kFilterCount ? QString::fromLatin1(kTitles[filter]) : QString();
}

QString AstroName(int index) {
    return index >= 1 && index <= 12 ? QString::fromLatin1(kAstroNames[index - 1]) : QString();
}

int AstroStart(int index) {
    return index >= 1 && index <= 12 ? kAstroStarts[index - 1] : 0;
}

int AstroIndex(int month, int day) {
    const int key = month * 256 + day;
    int index = 10; // Capricorn, then backwards: 9 .. 1, 12, 11
    for (int step = 0; step < 12; ++step) {
        if (AstroStart(index) <= key) return index;
        index = index == 1 ? 12 : index - 1;
    }
    return 10; // 1 to 19 January
}

std::vector<int> GroupCounts(int start, int end, int size) {
    size = std::clamp(size, 1, kMaxGroupSize);
    const int span = std::max(0, end - start + 1);
    std::vector<int> counts(std::size_t(size), span / size);
    for (int p = 0; p < span % size; ++p)
        ++counts[std::size_t(p)];
    return counts;
}

void tRuntimeFilters::Tally() {
    m_tallies = {};
    const tHvh& h = m_hvh;
    if (!h.IsLoaded() || h.DrawingCount() == 0) return;
    tFilterTallies& t = m_tallies;
    tDateReader dates;
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), h.DrawingCount());
    for (int j = first; j <= last; ++j) {
        const std::uint8_t* rec = h.DrawingRecord(j);
        const tDateParts& d = dates.Parts(hvhrec::date(rec));
        if (d.Weekday != 0) {
            ++t.Weekdays[std::size_t(d.Weekday)];
            ++t.Days[std::size_t(d.Day)];
            ++t.Months[std::size_t(d.Month)];
            ++t.Astro[std::size_t(d.Astro)];
        }
        if (rec[hvhrec::Ballset] <= 100) ++t.Ballsets[rec[hvhrec::Ballset]];
        const int sum = mainSum(h, rec);
        if (sum > 0 && sum <= kMaxSum) {
            ++t.Sums[std::size_t(sum)];
            t.LowestSum = std::min(t.LowestSum, sum);
            t.HighestSum = std::max(t.HighestSum, sum);
        }
        ++t.Lows[std::size_t(std::min(25, h.LowCountAt(j)))];
        ++t.Odds[std::size_t(std::min(25, h.OddCountAt(j)))];
    }
    for (int s = t.LowestSum; s <= t.HighestSum; ++s)
        if (t.Sums[std::size_t(s)] > 0) t.SumList.push_back(s);
}

tSumWindow tRuntimeFilters::DefaultSumRange() const {
    const tHvh& h = m_hvh;
    const int target = int(std::max(0, h.RangeCount()) * 0.7);
    const int highest = std::clamp(h.RangeHighestNumber(), 0, 100);
    const int n = std::clamp(h.NumbersPerDrawing(), 0, highest);
    const int mid = std::clamp(int(MidpointSum(n, highest)), 0, kMaxSum);
    const std::vector<int>& sums = m_tallies.Sums;
    tSumWindow w{mid, mid, sums[std::size_t(mid)]};
    // Widen one sum each side until the target is held or no sum is left outside.
    while (w.Total < target && (w.Low > 0 || w.High < kMaxSum)) {
        if (w.Low > 0) w.Total += sums[std::size_t(--w.Low)];
        if (w.High < kMaxSum) w.Total += sums[std::size_t(++w.High)];
    }
    return w;
}

int tRuntimeFilters::SumRangeCount(int low, int high) const {
    low = std::max(low, 0);
    high = std::min(high, kMaxSum);
    int total = 0;
    for (int s = low; s <= high; ++s)
        total += m_tallies.Sums[std::size_t(s)];
    return total;
}

int tRuntimeFilters::NumbersMatchCount(const tNumberSet128& chosen) const {
    tFilterChoice choice;
    choice.Filter = fNumbers;
    choice.Chosen = chosen;
    return CountKept(choice);
}

bool tRuntimeFilters::Keeps(const tFilterChoice& choice, int j) const {
    tDateReader dates;
    return keepsDrawing(m_hvh, choice, j, dates);
}

int tRuntimeFilters::CountKept(const tFilterChoice& choice) const {
    const tHvh& h = m_hvh;
    if (!h.IsLoaded()) return 0;
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), h.DrawingCount());
    tDateReader dates;
    int kept = 0;
    for (int j = first; j <= last; ++j)
        kept += keepsDrawing(h, choice, j, dates) ? 1 : 0;
    return kept;
}

bool tRuntimeFilters::Apply(const tFilterChoice& choice) {
    tHvh& h = m_hvh;
    const int kept = CountKept(choice);
    if (kept == 0 || kept >= h.RangeCount()) return false;
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), h.DrawingCount());
    const std::size_t size = std::size_t(h.RecordSize());
    tDateReader dates;
    int to = 1;
    for (int j = first; j <= last; ++j) {
        if (!keepsDrawing(h, choice, j, dates)) continue;
        // A record is copied only when it changes place.
        if (to != j) std::memcpy(h.DrawingRecord(to), h.DrawingRecord(j), size);
        ++to;
    }
    h.TruncateAfter(to - 1);
    h.SetTemporary(true);
    h.SetRangeStart(1);
    Tally();
    return true;
}

QString BallsetFilterText(const tNumberSet128& ballsets) {
    return NumberSetToText(ballsets.ToSet13());
}

bool ApplyBallsetFilter(tHvh& hvh, const QString& stored) {
    const tNumberSet13 set = TextToNumberSet(stored);
    if (set.IsEmpty() || !hvh.IsLoaded() || hvh.DrawTagKind() == 0) return false;
    tFilterChoice choice;
    choice.Filter = fBallsets;
    choice.Chosen = set.ToSet128();
    tRuntimeFilters filters(hvh);
    return filters.Apply(choice);
}

} // namespace rtf
