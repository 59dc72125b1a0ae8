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
        if (packed != m_packed || !m_decoded) decode(packed);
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
    [[gnu::noinline]] void decode(tPackedDate packed) {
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

// Judges every drawing of the range by keeps(j, record); marks each in keep (when given) and answers how
// many are kept.
template <class Keeps> int judgeRange(const tRangeWalk& w, std::uint8_t* keep, Keeps keeps) {
    int kept = 0;
    const std::uint8_t* rec = w.Records;
    for (int j = w.First; j <= w.Last; ++j, rec += w.Size) {
        const bool k = keeps(j, rec);
        if (keep) keep[j - w.First] = k;
        kept += k ? 1 : 0;
    }
    return kept;
}

// The same, with the loop made for the filter: the date and sum filters, which big histories use most,
// read only what they judge.
int judgeRange(const tHvh& h, const tFilterChoice& c, const tRangeWalk& w, std::uint8_t* keep) {
    tDrawingReader reader(h);
    switch (c.Filter) {
    case fWeekdays:
        return judgeRange(w, keep, [&](int, const std::uint8_t* rec) {
            const int weekday = reader.Date(rec).Weekday;
            return weekday != 0 && c.Chosen.Has(weekday);
        });
    case fSumRange:
        return judgeRange(w, keep, [&](int, const std::uint8_t* rec) {
            const int sum = reader.Sum(rec);
            return sum >= c.Low && sum <= c.High;
        });
    default:
        return judgeRange(w, keep,
                          [&](int j, const std::uint8_t* rec) { return keepsDrawing(c, j, rec, reader); });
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
    tFilterTallies& t = m_tallies;
    const tRangeWalk w = rangeOf(m_hvh);
    tDrawingReader reader(m_hvh);
    const int n = reader.NumbersPerDrawing();
    // Counted here first: the record bytes are read through a byte pointer, which may alias any array
    // the tallies live in, so the loop keeps its own.
    // Two of each, used by turns, so that neighbouring drawings counting the same value do not wait on
    // each other's increment.
    std::array<int, kMaxSum + 1> sums{}; // one only: two would not stay in the first-level cache
    std::array<std::array<int, 101>, 2> ballsets{};
    std::array<std::array<int, 26>, 2> lows{}, odds{};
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
    // What one number adds to a drawing's facts: its value (bits 16 up), 1 when odd (bits 8-15), 1 when low
    // (bits 0-7); at most 25 numbers keep the fields apart.
    std::array<std::uint32_t, 256> facts{};
    int tableSplit = -1;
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
        if (run.LowSplit != tableSplit) {
            tableSplit = run.LowSplit;
            for (std::uint32_t v = 0; v < 256; ++v)
                facts[v] = (v << 16) | ((v & 1) << 8) | (int(v) <= tableSplit ? 1 : 0);
        }
        const std::uint8_t ballset = rec[hvhrec::Ballset];
        std::uint32_t acc = 0;
        for (int p = 0; p < n; ++p)
            acc += facts[rec[hvhrec::Numbers + p]];
        const int sum = int(acc >> 16), odd = int((acc >> 8) & 0xFF), low = int(acc & 0xFF);
        const std::size_t turn = std::size_t(j & 1);
        if (ballset <= 100) ++ballsets[turn][ballset];
        if (sum <= kMaxSum) ++sums[std::size_t(sum)];
        ++lows[turn][std::size_t(std::min(25, low))];
        ++odds[turn][std::size_t(std::min(25, odd))];
    }
    flushRun();
    for (std::size_t v = 0; v < t.Ballsets.size(); ++v)
        t.Ballsets[v] = ballsets[0][v] + ballsets[1][v];
    for (std::size_t v = 0; v < t.Lows.size(); ++v) {
        t.Lows[v] = lows[0][v] + lows[1][v];
        t.Odds[v] = odds[0][v] + odds[1][v];
    }
    // Drawings whose sum is 0 are not counted.
    for (int s = 1; s <= kMaxSum; ++s) {
        const int count = sums[std::size_t(s)];
        if (count == 0) continue;
        t.Sums[std::size_t(s)] = count;
        t.LowestSum = std::min(t.LowestSum, s);
        t.HighestSum = std::max(t.HighestSum, s);
        t.SumList.push_back(s);
    }
}

tSumWindow tRuntimeFilters::DefaultSumRange() const {
    const tHvh& h = m_hvh;
    // 70% truncated, in integers: 170 drawings give 119 (a product in floating point gives 118.999...).
    const int target = std::max(0, h.RangeCount()) * 7 / 10;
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
    return judgeRange(m_hvh, choice, rangeOf(m_hvh), nullptr);
}

bool tRuntimeFilters::Apply(const tFilterChoice& choice) {
    tHvh& h = m_hvh;
    const tRangeWalk w = rangeOf(h);
    if (w.Last < w.First) return false;
    // Judge every drawing once, then move the kept ones only when some, but not all, are kept.
    std::vector<std::uint8_t> keep(std::size_t(w.Last - w.First + 1));
    const int kept = judgeRange(h, choice, w, keep.data());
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
