// tHvh: the active range, the bonus modes, the game's structures over time and the per-drawing queries.
#include "hvhu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <bit>

namespace {

// The header's range field is a signed 16-bit value.
std::uint16_t rangeFieldValue(int v) {
    return std::uint16_t(std::int16_t(std::clamp(v, -32768, 32767)));
}

} // namespace

void ReverseIntRange(std::span<int> values, int a, int b) {
    if (a < 0 || a >= b || std::size_t(b) >= values.size()) return;
    std::reverse(values.begin() + a, values.begin() + b + 1);
}

// --- Range ---

void tHvh::SetRangeStart(int a) {
    // A damaged ini can hold the most negative int, whose negation does not fit.
    a = std::max(a, -std::numeric_limits<int>::max());
    m_header.setWord(hvhoff::Range, rangeFieldValue(a));
    if (a < 0) {
        m_lastN = -a;
        m_rangeFirst = std::max(1, m_rangeLast - m_lastN + 1);
    } else {
        m_lastN = 0;
        // 0 reads as 1, as it does when loading; a start past the drawings starts at the last one.
        m_rangeFirst = std::clamp(a, 1, std::max(1, m_count));
    }
    RecomputeRangeLimits();
}

void tHvh::SetLastN(int n) {
    m_lastN = std::max(n, -std::numeric_limits<int>::max());
    if (m_lastN != 0) m_rangeFirst = std::max(1, m_rangeLast - std::abs(m_lastN) + 1);
    RecomputeRangeLimits();
}

bool tHvh::ShiftRange(int d) {
    const int oldLast = m_rangeLast;
    if (m_rangeLast + d <= m_count) {
        // The end stays on a drawing that exists: a history without drawings keeps its empty range.
        if (m_lastN != 0) {
            m_rangeLast = std::min(m_count, std::max(1, m_rangeLast + d));
            // The last N drawings up to the new end: a range still shorter than N keeps starting at 1.
            m_rangeFirst = std::max(1, m_rangeLast - std::abs(m_lastN) + 1);
        } else {
            m_rangeLast = std::min(m_count, std::max(m_rangeFirst, m_rangeLast + d));
        }
    }
    RecomputeRangeLimits();
    return m_rangeLast != oldLast;
}

std::pair<int, int> tHvh::StoredRange() const {
    const auto stored = std::int16_t(m_header.word(hvhoff::Range));
    const int first = stored < 0 ? std::max(1, m_count + stored + 1) : (stored == 0 ? 1 : stored);
    return {first, m_count};
}

void tHvh::StoreRangeInHeader() {
    m_header.setWord(hvhoff::Range, rangeFieldValue(m_lastN > 0 ? -m_lastN : m_rangeFirst));
}

int tHvh::RangeHighestNumber() const {
    return HasSeparateBonusPool() && m_bonusMode == bmBonusOnly ? m_rangeBonusMax : m_rangeMainMax;
}

int tHvh::NumbersAnalysed() const {
    switch (m_bonusMode) {
    case bmIncluded:
        return NumbersPlusBonus();
    case bmBonusOnly:
        return BonusPerDrawing();
    default:
        return NumbersPerDrawing();
    }
}

void tHvh::SetBonusShown(int n) {
    m_bonusInUse = std::clamp(n, 0, BonusPerDrawing());
}

// --- Structures ---

int tHvh::StructureAt(int i) const {
    const tPackedDate date = DateToPacked(DrawingDate(i));
    int index = 0;
    for (int k = 0; k < StructureCount(m_header); ++k)
        if (StructurePackedStart(m_header, k) <= date) index = k;
    return index;
}

int tHvh::MainHighestOnDate(tPackedDate date) const {
    if (StructureCount(m_header) == 0) return 0;
    if (date == 0 && m_count > 0) date = hvhrec::date(DrawingRecord(m_count));
    int index = 0;
    for (int k = 0; k < StructureCount(m_header); ++k)
        if (StructurePackedStart(m_header, k) <= date) index = k;
    return StructureHighest(m_header, index);
}

int tHvh::MainHighestAt(int i) const {
    return m_loaded ? MainHighestOnDate(DrawingPackedDate(i)) : 0;
}

int tHvh::BonusHighestAt(int i) const {
    if (StructureCount(m_header) == 0) return CurrentHighestNumber();
    return StructureBonusHighest(StructureAt(i == 0 ? m_rangeLast : i));
}

int tHvh::HighestNumberAt(int i) const {
    if (i == 0 || i > m_rangeLast) i = m_rangeLast;
    if (!HasSeparateBonusPool() || m_bonusMode == bmNoBonus || m_bonusMode == bmLeftOut)
        return MainHighestAt(i);
    if (m_bonusMode == bmBonusOnly) return BonusHighestAt(i);
    return std::max(MainHighestAt(i), BonusHighestAt(i));
}

int tHvh::NumberValidFrom(int i, int n) const {
    int k = StructureIndexOf(i);
    if (n > StructureHighest(m_header, k)) return m_rangeFirst;
    while (k > 0 && n <= StructureHighest(m_header, k - 1))
        --k;
    // The first structure covers every drawing before the next one starts, whatever its date.
    if (k == 0 || m_count == 0) return m_rangeFirst;
    i = std::clamp(i, 1, m_count);
    // Drawing i is dated within structure k or later, so the answer never lies beyond it. Dates edited out
    // of order (until the next save sorts them) defeat the binary search: its answer is used only when it
    // is a true boundary before i, else the drawings up to i are searched in file order.
    const tPackedDate start = StructurePackedStart(m_header, k);
    const auto dateAt = [this](int j) { return hvhrec::date(DrawingRecord(j)); };
    int from = firstOnOrAfter(start);
    if (!(from <= i && dateAt(from) >= start && (from == 1 || dateAt(from - 1) < start))) {
        from = 1;
        while (from < i && dateAt(from) < start)
            ++from;
    }
    return std::max(m_rangeFirst, from);
}

// --- Searching ---

// The first drawing dated on or after the date (count + 1 when none): where a structure starting on that
// date begins, also when several drawings share the date.
int tHvh::firstOnOrAfter(tPackedDate date) const {
    int lo = 1, hi = m_count + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (hvhrec::date(DrawingRecord(mid)) < date)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int tHvh::FindDrawingByDate(tPackedDate date) {
    // The first drawing dated after the date; the one before it is the last on the date when it has it.
    int lo = 1, hi = m_count + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (hvhrec::date(DrawingRecord(mid)) <= date)
            lo = mid + 1;
        else
            hi = mid;
    }
    m_lastFound = lo > 1 && hvhrec::date(DrawingRecord(lo - 1)) == date ? lo - 1 : lo;
    return m_lastFound;
}

int tHvh::LocateDrawing(const std::uint8_t* record, bool& found) const {
    const int rs = RecordSize();
    auto compare = [&](const std::uint8_t* rec) {
        const tPackedDate a = hvhrec::date(rec), b = hvhrec::date(record);
        if (a != b) return a < b ? -1 : 1;
        return CompareBytes(rec + hvhrec::Ballset, record + hvhrec::Ballset, rs - hvhrec::Ballset);
    };
    int lo = 1, hi = m_count + 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compare(DrawingRecord(mid)) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    found = lo <= m_count && compare(DrawingRecord(lo)) == 0;
    return lo;
}

int tHvh::SameDateCount(int i) const {
    if (!m_loaded || i <= 0 || i > m_count) return 0;
    const tPackedDate date = DrawingPackedDate(i);
    int first = i, last = i;
    while (first > 1 && DrawingPackedDate(first - 1) == date)
        --first;
    while (last < m_count && DrawingPackedDate(last + 1) == date)
        ++last;
    return last - first + 1;
}

tPackedDate tHvh::NextDrawingDate(int i) const {
    if (!m_loaded || m_count == 0) return 0;
    i = std::clamp(i, 1, m_count);
    const QDate a = DrawingDate(i);
    const int s = SameDateCount(i);
    if (i == 1 || DrawingDate(1).daysTo(a) < 7) return DateToPacked(a.addDays(BetSize() == 6 ? 7 : 1));
    if (i < m_count && DrawingPackedDate(i + 1) == DrawingPackedDate(i)) return DrawingPackedDate(i);
    for (int days = 7; days <= 21; days += 7) {
        const QDate target = a.addDays(-days);
        int k = i - 1;
        while (k >= 1 && DrawingDate(k) > target)
            --k;
        if (k < 1 || DrawingDate(k) != target) continue;
        if (SameDateCount(k) <= s) return DateToPacked(DrawingDate(k + 1).addDays(days));
        return DateToPacked(a); // that day had more drawings: another one is due today
    }
    return DateToPacked(a.addDays(1));
}

// --- Per-drawing queries ---

bool tHvh::holds(const std::uint8_t* rec, int n) const {
    // A 0 byte is an empty position: it holds no number unless the game's numbers start at 0.
    if (!rec || n < LowestNumber() || n > 255) return false;
    const int last = std::min(m_lastPos, NumbersPlusBonus());
    for (int p = std::max(m_firstPos, 1); p <= last; ++p)
        if (rec[hvhrec::Numbers + p - 1] == n) return true;
    return false;
}

bool tHvh::DrawingHasNumber(int n, int i) const {
    if (!m_loaded || i < m_rangeFirst || i > m_count || i < 1) return false;
    return holds(DrawingRecord(i), n);
}

bool tHvh::NextDrawingHasNumber(int n) const {
    if (m_rangeLast >= m_count) return false;
    return DrawingHasNumber(n, m_rangeLast + 1);
}

int tHvh::DrawsBackToHit(int n, int i) const {
    if (!m_loaded) return 0;
    int draws = 0;
    for (int j = std::min(i, m_count); j >= std::max(m_rangeFirst, 1); --j) {
        if (holds(DrawingRecord(j), n)) break;
        ++draws;
    }
    return draws;
}

int tHvh::HitKindAt(int n, int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!holds(rec, n)) return 0;
    switch (m_bonusMode) {
    case bmIncluded: {
        const int N = NumbersPerDrawing();
        const std::uint8_t* numbers = rec + hvhrec::Numbers;
        const bool main = ByteInBuffer(std::uint8_t(n), numbers, N);
        const bool bonus = ByteInBuffer(std::uint8_t(n), numbers + N, BonusPerDrawing());
        return main && bonus ? 3 : main ? 1 : 2;
    }
    case bmBonusOnly:
        return 2;
    default:
        return 1;
    }
}

int tHvh::LowCountAt(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!rec) return 0;
    const int split = (MainHighestAt(i) + 1) / 2;
    return int(std::count_if(rec + hvhrec::Numbers, rec + hvhrec::Numbers + NumbersPerDrawing(),
                             [split](std::uint8_t v) { return v <= split; }));
}

int tHvh::OddCountAt(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!rec) return 0;
    return int(std::count_if(rec + hvhrec::Numbers, rec + hvhrec::Numbers + NumbersPerDrawing(),
                             [](std::uint8_t v) { return v % 2 == 1; }));
}

int tHvh::RepeatsAt(int i, int n) const {
    if (!m_loaded || i < 1 || i > m_count) return 0;
    const int N = NumbersPerDrawing();
    tNumberSet128 earlier;
    for (int j = std::max(1, i - n); j < i; ++j) {
        const std::uint8_t* rec = DrawingRecord(j) + hvhrec::Numbers;
        for (int p = 0; p < N; ++p)
            if (rec[p] != 0) earlier.Include(rec[p]);
    }
    const std::uint8_t* rec = DrawingRecord(i) + hvhrec::Numbers;
    return int(std::count_if(rec, rec + N, [&](std::uint8_t v) { return v != 0 && earlier.Has(v); }));
}

double tHvh::StdDevAt(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    return rec ? StdDevOf(rec + hvhrec::Numbers, NumbersPerDrawing()) : 0;
}

double tHvh::StdDevOf(const std::uint8_t* numbers, int n) {
    if (n <= 1) return 0;
    double sum = 0;
    for (int p = 0; p < n; ++p)
        sum += numbers[p];
    const double mean = sum / n;
    if (mean == 0) return 0;
    double squares = 0;
    for (int p = 0; p < n; ++p)
        squares += (numbers[p] - mean) * (numbers[p] - mean);
    return std::sqrt(squares / (n - 1));
}

int tHvh::AcValueAt(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    return rec ? AcValueOf(rec + hvhrec::Numbers, NumbersPerDrawing()) : 0;
}

int tHvh::AcValueOf(const std::uint8_t* numbers, int n) {
    // Differences of bytes lie in 0..255: a 256-bit set holds the distinct ones.
    std::uint64_t seen[4] = {};
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q) {
            const int d = std::abs(numbers[p] - numbers[q]);
            seen[d >> 6] |= std::uint64_t(1) << (d & 63);
        }
    return std::popcount(seen[0]) + std::popcount(seen[1]) + std::popcount(seen[2]) + std::popcount(seen[3]) -
           (n - 1);
}

int tHvh::CommonNumberCount(const std::uint8_t* a, const std::uint8_t* b) const {
    const int nb = NumbersPlusBonus();
    return CountMatchingBytes(a + hvhrec::Numbers, nb, b + hvhrec::Numbers, nb);
}

bool tHvh::SameNumbers(const std::uint8_t* a, const std::uint8_t* b) const {
    // Counting equal pairs (CommonNumberCount) takes 1-2-3 and 1-1-2 for the same numbers and misses that
    // 4-4-5 equals itself; games that repeat a number need the numbers compared with their multiplicity.
    const int nb = NumbersPlusBonus();
    std::array<std::uint8_t, kMaxNumbersPerDrawing> x{}, y{};
    std::copy_n(a + hvhrec::Numbers, nb, x.begin());
    std::copy_n(b + hvhrec::Numbers, nb, y.begin());
    if (std::find(x.begin(), x.begin() + nb, std::uint8_t(0)) != x.begin() + nb) return false;
    std::sort(x.begin(), x.begin() + nb);
    std::sort(y.begin(), y.begin() + nb);
    return std::equal(x.begin(), x.begin() + nb, y.begin());
}

bool tHvh::SharesNumbersWithLast(const std::uint8_t* record, int n) const {
    if (!record || m_count == 0 || m_records.empty()) return false;
    for (int j = m_count; j >= 1 && j > m_count - std::max(n, 1); --j)
        if (SameNumbers(record, DrawingRecord(j))) return true;
    return false;
}

// --- Counting over the range ---

void tHvh::HitCounts(tHitCounts& counts, int a, int b) const {
    counts.fill(0);
    if (!m_loaded) return;
    a = std::max(a, 1);
    b = std::min(b, m_count);
    const int first = std::max(m_firstPos, 1), last = std::min(m_lastPos, NumbersPlusBonus());
    if (a > b || first > last) return;
    // Every byte value has a slot, so the pass needs no test; 0 and numbers past the table are taken out
    // afterwards.
    std::array<int, 256> all{};
    const std::size_t rs = std::size_t(RecordSize());
    const std::uint8_t* rec = DrawingRecord(a) + hvhrec::Numbers + (first - 1);
    const int width = last - first + 1;
    for (int j = a; j <= b; ++j, rec += rs)
        for (int p = 0; p < width; ++p)
            ++all[rec[p]];
    for (std::size_t v = 1; v < counts.size(); ++v) {
        counts[v] = all[v];
        counts[0] += all[v];
    }
}

void tHvh::RecentHitCounts(tHitCounts& counts, int n) const {
    n = std::min(n, m_rangeLast);
    HitCounts(counts, m_rangeLast - n + 1, m_rangeLast);
}

void tHvh::SkipCounts(int i, tSkipCounts& skips) const {
    skips.fill(0);
    if (!m_loaded || i < m_rangeFirst || i > m_rangeLast || i < 1 || i > m_count) return;
    std::array<bool, 256> seen{};
    const int first = std::max(m_firstPos, 1);
    const int last = std::min(NumbersPerDrawing() + m_bonusInUse, NumbersPlusBonus());
    for (int j = i; j >= std::max(m_rangeFirst, 1); --j) {
        // Each drawing counts the numbers valid on its own date.
        const int h = std::min(MainHighestAt(j), int(skips.size()) - 1);
        const std::uint8_t* rec = DrawingRecord(j) + hvhrec::Numbers;
        for (int p = first; p <= last; ++p)
            seen[rec[p - 1]] = true;
        bool allSeen = true;
        for (int k = 1; k <= h; ++k)
            if (!seen[std::size_t(k)]) {
                ++skips[std::size_t(k)];
                allSeen = false;
            }
        if (allSeen) break;
    }
}

double tHvh::ExpectedHits(int n, int i, tBonusMode mode) const {
    n %= 100;
    if (!m_loaded || m_count == 0) return 0;
    auto ratio = [](double p, double f) { return f <= 0 ? 0.0 : p / f; };
    const int N = NumbersPerDrawing(), B = BonusPerDrawing();
    const bool separatePool = HasSeparateBonusPool();
    const tPackedDate dateOfI = DrawingPackedDate(std::clamp(i, 1, m_count));
    int upper = i + 1;
    double sum = 0;
    for (int k = StructureCount(m_header) - 1; k >= 0 && upper > m_rangeFirst; --k) {
        const tPackedDate start = StructurePackedStart(m_header, k);
        const int e = std::max(m_rangeFirst, firstOnOrAfter(start));
        // A structure covers the drawings from its start date on, that date included.
        if (start <= dateOfI && upper > e) {
            const int main = StructureHighest(m_header, k);
            const int bonus = StructureBonusHighest(k);
            int f = main;
            if (separatePool)
                f = mode == bmIncluded ? std::max(main, bonus) : mode == bmBonusOnly ? bonus : main;
            if (n <= f) {
                const double D = upper - e;
                if (!separatePool) {
                    sum += mode == bmIncluded    ? D * ratio(N + B, f)
                           : mode == bmBonusOnly ? D * ratio(B, f)
                                                 : D * ratio(N, f);
                } else {
                    if (mode != bmBonusOnly) sum += D * ratio(N, f);
                    if ((mode == bmIncluded || mode == bmBonusOnly) && n <= bonus) sum += D * ratio(B, bonus);
                }
            }
        }
        upper = std::min(upper, e);
    }
    return sum;
}

void tHvh::BuildNumberSets() {
    m_numberSets.clear();
    if (!m_loaded || m_count == 0) return;
    m_numberSets.resize(std::size_t(m_count));
    const int first = std::max(m_firstPos, 1), last = std::min(m_lastPos, NumbersPlusBonus());
    for (int j = 1; j <= m_count; ++j) {
        const std::uint8_t* rec = DrawingRecord(j) + hvhrec::Numbers;
        tNumberSet128& set = m_numberSets[std::size_t(j - 1)];
        for (int p = first; p <= last; ++p)
            if (rec[p - 1] != 0) set.Include(rec[p - 1]);
    }
}
