// The run-time filters without widgets: tallies, proposals and applying a filter in memory.
#include "uRuntimeFilters.h"

#include "TarqDates.h"
#include "hvhu.h"

#include <algorithm>
#include <cstdlib>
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

constexpr const char* kAstroNames[12] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                         "Leo",         "Virgo",     "Libra",    "Scorpio",
                                         "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr int kAstroStarts[12] = {789, 1044, 1301, 1557, 1815, 2071, 2327, 2583, 2838, 3094, 276, 531};

// What the date filters read of a drawing's packed date (weekday 0: no valid date), and the highest low
// number of the structure covering it.
struct tDateParts {
    int Weekday = 0;
    int Day = 0;
    int Month = 0;
    int Astro = 0;
    int LowSplit = 0;
};

// Reads what the filters judge of each drawing. Drawings come in date order, so most of them share the
// previous one's date: each date is decoded once.
class tDrawingReader {
public:
    explicit tDrawingReader(const tHvh& h) : m_hvh(h), m_n(h.NumbersPerDrawing()) {}

    const tDateParts& Date(const std::uint8_t* rec) {
        const tPackedDate packed = hvhrec::date(rec);
        if (packed != m_packed || !m_decoded) {
            m_packed = packed;
            m_decoded = true;
            m_parts = {};
            const int month = (packed >> 5) & 15, day = packed & 31;
            const QDate date((packed >> 9) + 1950, month, day);
            if (packed != 0 && date.isValid())
                m_parts = {date.dayOfWeek(), day, month, AstroIndex(month, day), 0};
            // As tHvh::LowCountAt: numbers up to (highest on that date + 1) div 2 are low.
            m_parts.LowSplit = (m_hvh.MainHighestOnDate(packed) + 1) / 2;
        }
        return m_parts;
    }
    int Sum(const std::uint8_t* rec) const {
        int sum = 0;
        for (int p = 0; p < m_n; ++p)
            sum += rec[hvhrec::Numbers + p];
        return sum;
    }
    int LowCount(const std::uint8_t* rec) {
        const int split = Date(rec).LowSplit;
        int low = 0;
        for (int p = 0; p < m_n; ++p)
            low += rec[hvhrec::Numbers + p] <= split ? 1 : 0;
        return low;
    }
    int OddCount(const std::uint8_t* rec) const {
        int odd = 0;
        for (int p = 0; p < m_n; ++p)
            odd += rec[hvhrec::Numbers + p] & 1;
        return odd;
    }
    int ChosenCount(const std::uint8_t* rec, const tNumberSet128& chosen) const {
        int count = 0;
        for (int p = 0; p < m_n; ++p)
            count += chosen.Has(rec[hvhrec::Numbers + p]) ? 1 : 0;
        return count;
    }
    int NumbersPerDrawing() const { return m_n; }

private:
    const tHvh& m_hvh;
    int m_n;
    tPackedDate m_packed = 0;
    bool m_decoded = false;
    tDateParts m_parts;
};

// Whether drawing j (its record rec) is kept by the choice.
bool keepsDrawing(const tFilterChoice& c, int j, const std::uint8_t* rec, tDrawingReader& reader) {
    switch (c.Filter) {
    case fWeekdays:
    case fDays:
    case fMonths:
    case fAstro: {
        const tDateParts& d = reader.Date(rec);
        if (d.Weekday == 0) return false;
        const int value = c.Filter == fWeekdays ? d.Weekday
                          : c.Filter == fDays   ? d.Day
                          : c.Filter == fMonths ? d.Month
                                                : d.Astro;
        return c.Chosen.Has(value);
    }
    case fSums:
        return std::binary_search(c.Sums.begin(), c.Sums.end(), reader.Sum(rec));
    case fSumRange: {
        const int sum = reader.Sum(rec);
        return sum >= c.Low && sum <= c.High;
    }
    case fNumbers: {
        const int wanted = std::min(c.Chosen.Count(), reader.NumbersPerDrawing());
        return wanted > 0 && reader.ChosenCount(rec, c.Chosen) >= wanted;
    }
    case fLowCounts:
        return c.Chosen.Has(reader.LowCount(rec));
    case fOddCounts:
        return c.Chosen.Has(reader.OddCount(rec));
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

// The drawings of the active range: first, last and the record of the first.
struct tRangeWalk {
    int First = 1;
    int Last = 0;
    const std::uint8_t* Records = nullptr;
    std::size_t Size = 0;
};

tRangeWalk rangeOf(const tHvh& h) {
    tRangeWalk w;
    if (!h.IsLoaded() || h.DrawingCount() == 0) return w;
    w.First = std::max(1, h.RangeFirst());
    w.Last = std::min(h.RangeLast(), h.DrawingCount());
    w.Records = h.DrawingRecord(w.First);
    w.Size = std::size_t(h.RecordSize());
    return w;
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
    tFilterTallies& t = m_tallies;
    const tRangeWalk w = rangeOf(m_hvh);
    tDrawingReader reader(m_hvh);
    const int n = reader.NumbersPerDrawing();
    // Counted here first: the record bytes are read through a byte pointer, which may alias any array
    // the tallies live in, so the loop keeps its own.
    std::array<int, kMaxSum + 1> sums{};
    std::array<int, 101> ballsets{};
    std::array<int, 26> lows{}, odds{};
    // The drawings of one date are counted once per run of that date.
    tDateParts run;
    int runLength = 0;
    auto flushRun = [&] {
        if (run.Weekday == 0 || runLength == 0) return;
        t.Weekdays[std::size_t(run.Weekday)] += runLength;
        t.Days[std::size_t(run.Day)] += runLength;
        t.Months[std::size_t(run.Month)] += runLength;
        t.Astro[std::size_t(run.Astro)] += runLength;
    };
    tPackedDate runDate = 0;
    const std::uint8_t* rec = w.Records;
    for (int j = w.First; j <= w.Last; ++j, rec += w.Size) {
        const tPackedDate packed = hvhrec::date(rec);
        if (packed != runDate || runLength == 0) {
            flushRun();
            run = reader.Date(rec);
            runDate = packed;
            runLength = 0;
        }
        ++runLength;
        const int split = run.LowSplit;
        const std::uint8_t ballset = rec[hvhrec::Ballset];
        int sum = 0, low = 0, odd = 0;
        for (int p = 0; p < n; ++p) {
            const int v = rec[hvhrec::Numbers + p];
            sum += v;
            low += v <= split ? 1 : 0;
            odd += v & 1;
        }
        if (ballset <= 100) ++ballsets[ballset];
        if (sum <= kMaxSum) ++sums[std::size_t(sum)];
        ++lows[std::size_t(std::min(25, low))];
        ++odds[std::size_t(std::min(25, odd))];
    }
    flushRun();
    std::copy(ballsets.begin(), ballsets.end(), t.Ballsets.begin());
    std::copy(lows.begin(), lows.end(), t.Lows.begin());
    std::copy(odds.begin(), odds.end(), t.Odds.begin());
    // Drawings whose sum is 0 are not counted.
    for (int s = 1; s <= kMaxSum; ++s) {
        if (sums[std::size_t(s)] == 0) continue;
        t.Sums[std::size_t(s)] = sums[std::size_t(s)];
        t.LowestSum = std::min(t.LowestSum, s);
        t.HighestSum = std::max(t.HighestSum, s);
        t.SumList.push_back(s);
    }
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
    if (!m_hvh.IsLoaded() || j < 1 || j > m_hvh.DrawingCount()) return false;
    tDrawingReader reader(m_hvh);
    return keepsDrawing(choice, j, m_hvh.DrawingRecord(j), reader);
}

int tRuntimeFilters::CountKept(const tFilterChoice& choice) const {
    const tRangeWalk w = rangeOf(m_hvh);
    tDrawingReader reader(m_hvh);
    int kept = 0;
    const std::uint8_t* rec = w.Records;
    for (int j = w.First; j <= w.Last; ++j, rec += w.Size)
        kept += keepsDrawing(choice, j, rec, reader) ? 1 : 0;
    return kept;
}

bool tRuntimeFilters::Apply(const tFilterChoice& choice) {
    tHvh& h = m_hvh;
    const tRangeWalk w = rangeOf(h);
    if (w.Last < w.First) return false;
    // Judge every drawing once, then move the kept ones only when some, but not all, are kept.
    std::vector<std::uint8_t> keep(std::size_t(w.Last - w.First + 1));
    tDrawingReader reader(h);
    int kept = 0;
    const std::uint8_t* rec = w.Records;
    for (int j = w.First; j <= w.Last; ++j, rec += w.Size) {
        const bool k = keepsDrawing(choice, j, rec, reader);
        keep[std::size_t(j - w.First)] = k;
        kept += k ? 1 : 0;
    }
    if (kept == 0 || kept >= h.RangeCount()) return false;
    // Each run of kept drawings moves down in one copy, and only when it changes place.
    std::uint8_t* records = h.DrawingRecord(1);
    std::size_t to = 0;
    for (std::size_t k = 0; k < keep.size();) {
        if (!keep[k]) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < keep.size() && keep[end])
            ++end;
        const std::size_t from = std::size_t(w.First - 1) + k, length = end - k;
        if (from != to) std::memmove(records + to * w.Size, records + from * w.Size, length * w.Size);
        to += length;
        k = end;
    }
    h.TruncateAfter(kept);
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
    if (set.IsEmpty() || !hvh.IsLoaded() || hvh.DrawingCount() == 0) return false;
    tFilterChoice choice;
    choice.Filter = fBallsets;
    choice.Chosen = set.ToSet128();
    // The stored filter judges every drawing of the file, whatever range was saved.
    const int first = hvh.RangeIsLastN() ? -std::abs(hvh.LastN()) : hvh.RangeFirst(), last = hvh.RangeLast();
    hvh.SetRangeEnd(hvh.DrawingCount());
    hvh.SetRangeStart(1);
    tRuntimeFilters filters(hvh);
    if (filters.Apply(choice)) return true;
    hvh.SetRangeEnd(last);
    hvh.SetRangeStart(first);
    return false;
}

} // namespace rtf
