// tHvh: adding, inserting, deleting, reshaping and merging drawings, keeping the count, the header's
// dates, the structure table and the active range consistent with them.
#include "hvhu.h"

#include <algorithm>
#include <cstring>

namespace {

// Edits the flat array in which drawing i occupies RecordSize() bytes from offset (i - 1) *
// RecordSize(), and then repairs what depends on it. An edit that adds or removes records changes
// m_records first, then calls setCount, then mends the structure table where the first or last
// date may have moved, then the header dates and finally the range. That order matters because
// DrawingRecord, SameDateCount and the range methods read the new records and count. Growing or
// swapping the array invalidates record pointers fetched earlier, so they are fetched again
// afterwards.
std::uint8_t* recordAt(std::vector<std::uint8_t>& records, int rs, int i) {
    return records.data() + std::size_t(i - 1) * std::size_t(rs);
}

} // namespace

// --- Helpers ---

// How many drawings each structure covers (a drawing before every start counts for structure 0).
std::vector<int> tHvh::drawingsPerStructure() const {
    // One forward pass over both lists: k never steps back, so the drawings and the structure
    // starts must be in date order. With starts on days 100 and 200, drawings on days 90, 150 and
    // 200 give the counts 2 and 1.
    const int structures = StructureCount(m_header);
    std::vector<int> counts(std::size_t(std::max(structures, 1)), 0);
    int k = 0;
    for (int i = 1; i <= m_count; ++i) {
        const tPackedDate date = hvhrec::date(DrawingRecord(i));
        while (k + 1 < structures && StructurePackedStart(m_header, k + 1) <= date)
            ++k;
        ++counts[std::size_t(k)];
    }
    return counts;
}

// After drawings were removed: a structure that covered drawings before and covers none now goes, with
// its bonus byte; structures that never covered any (a change announced ahead) stay. The first remaining
// structure then starts at drawing 1. With no drawings left only the last (current) structure stays.
void tHvh::fitStructuresToDrawings(const std::vector<int>& before) {
    // The caller counts before ahead of its erase; comparing it with a fresh count tells a
    // structure this edit emptied from one that was empty all along.
    if (StructureCount(m_header) == 0) return;
    if (m_count == 0) {
        while (StructureCount(m_header) > 1) {
            // The structure table and the bonus bytes run in parallel, so each removal is done in
            // both at the same index; otherwise later structures would take over a neighbour's
            // bonus byte.
            DeleteStructure(m_header, 0);
            DeleteStructureBonus(0);
        }
        SetStructurePackedStart(m_header, 0, 0);
        return;
    }
    const std::vector<int> after = drawingsPerStructure();
    // Going downwards keeps the lower indices in step with both count lists while entries vanish.
    // With before 5, 3, 0 and after 5, 0, 0, structure 2 stays, as it was empty already, and
    // structure 1 goes.
    for (int k = int(after.size()) - 1; k >= 0; --k) {
        if (StructureCount(m_header) <= 1) break;
        if (k < int(before.size()) && before[std::size_t(k)] > 0 && after[std::size_t(k)] == 0) {
            DeleteStructure(m_header, k);
            DeleteStructureBonus(k);
        }
    }
    // Structures before the one covering drawing 1 can cover nothing any more.
    for (int k = StructureIndexOf(1); k > 0; --k) {
        DeleteStructure(m_header, 0);
        DeleteStructureBonus(0);
    }
    SetStructurePackedStart(m_header, 0, hvhrec::date(DrawingRecord(1)));
}

// Takes the first and last record as the earliest and latest, so it belongs after the records,
// their dates and the count are final.
void tHvh::syncHeaderDates() {
    m_header.setWord(hvhoff::FirstDate, m_count > 0 ? hvhrec::date(DrawingRecord(1)) : 0);
    m_header.setWord(hvhoff::LastDate, m_count > 0 ? hvhrec::date(DrawingRecord(m_count)) : 0);
    // The header field is one byte; without the cap 256 drawings on one date would be stored as 0.
    m_header[hvhoff::SameDateCount] = std::uint8_t(std::min(SameDateCount(m_count), 255));
}

// --- Capacity and adding ---

bool tHvh::TooManyDrawings() const {
    // True once no further drawing fits: with room for 1000, a count of 999 gives false and 1000
    // gives true.
    return m_count > MaxDrawings() - 1;
}

// The new record is all zero, date and ballset included; the caller fills it in through a freshly
// fetched pointer, as the array may have moved.
void tHvh::AppendEmptyRecord() {
    if (!m_loaded || NumbersPerDrawing() < 1) return;
    m_records.resize(m_records.size() + std::size_t(RecordSize()), 0);
    setCount(m_count + 1);
}

bool tHvh::AddDrawing() {
    if (!m_loaded || NumbersPerDrawing() < 1) return false;
    // Only a range that reaches the last drawing follows new drawings.
    const bool follow = m_rangeLast >= m_count;
    AppendEmptyRecord();
    // The new record is already counted here, so a count of 1 means it is the first and takes the
    // start of structure 0; a later one is dated from the drawing before it.
    const tPackedDate date = m_count == 1 ? StructurePackedStart(m_header, 0) : NextDrawingDate(m_count - 1);
    hvhrec::setDate(DrawingRecord(m_count), date);
    syncHeaderDates();
    // ShiftRange checks the new end against the count, so it can succeed only now that the record
    // is counted.
    if (follow) return ShiftRange(1);
    RecomputeRangeLimits();
    return false;
}

bool tHvh::AppendDrawing(const std::uint8_t* record) {
    if (!m_loaded || !record || NumbersPerDrawing() < 1) return false;
    const int rs = RecordSize();
    // The record may lie inside our own array, which grows below.
    const std::vector<std::uint8_t> copy(record, record + rs);
    // Must be read before the count grows: a range ending at 10 of 10 drawings follows, but tested
    // after the append it would compare 10 with 11 and stay behind.
    const bool follow = m_rangeLast >= m_count;
    m_records.insert(m_records.end(), copy.begin(), copy.end());
    setCount(m_count + 1);
    std::uint8_t* rec = DrawingRecord(m_count);
    // A date the record brings is kept, and the record goes last whatever that date is; only a
    // date of 0 is worked out.
    if (hvhrec::date(rec) == 0)
        hvhrec::setDate(rec, m_count == 1 ? StructurePackedStart(m_header, 0) : NextDrawingDate(m_count - 1));
    // GuessBallset refuses a drawing above the count, so the record has to be stored and counted
    // first.
    if (rec[hvhrec::Ballset] == 0) GuessBallset(m_count);
    syncHeaderDates();
    if (follow) return ShiftRange(1);
    RecomputeRangeLimits();
    return false;
}

void tHvh::InsertDrawing(int i, const std::uint8_t* record) {
    if (!m_loaded || !record || NumbersPerDrawing() < 1) return;
    const int rs = RecordSize();
    // Position count + 1 appends. The place is not checked against the record's date, so the
    // caller has to choose one that keeps date order.
    i = std::clamp(i, 1, m_count + 1);
    const std::vector<std::uint8_t> copy(record, record + rs);
    m_records.insert(m_records.begin() + std::ptrdiff_t(i - 1) * rs, copy.begin(), copy.end());
    setCount(m_count + 1);
    // Structure 0 starts on drawing 1, so a new first drawing brings its own date as that start.
    if (i == 1) SetStructurePackedStart(m_header, 0, hvhrec::date(copy.data()));
    syncHeaderDates();
    RecomputeRangeLimits();
}

void tHvh::InsertDate(int i, tPackedDate date) {
    if (!m_loaded || i < 1 || i > m_count) return;
    // Without a given date the one following the previous drawing is used; if that gives 0 too,
    // nothing changes.
    if (date == 0) date = NextDrawingDate(i - 1);
    if (date == 0) return;
    // Only dates move, the numbers stay. An empty date is simply filled; otherwise dates shift
    // from the end downwards, so each is read before it is overwritten, and the last one drops
    // out: d1 d2 d3 with x inserted at 2 becomes d1 x d2.
    if (hvhrec::date(DrawingRecord(i)) != 0)
        for (int j = m_count; j > i; --j)
            hvhrec::setDate(DrawingRecord(j), hvhrec::date(DrawingRecord(j - 1)));
    hvhrec::setDate(DrawingRecord(i), date);
    syncHeaderDates();
    RecomputeRangeLimits();
}

// --- Deleting ---

void tHvh::DeleteDrawing(int i) {
    if (!m_loaded || i < 1 || i > m_count) return;
    const int rs = RecordSize();
    const auto at = m_records.begin() + std::ptrdiff_t(i - 1) * rs;
    m_records.erase(at, at + rs);
    setCount(m_count - 1);
    if (i == 1 && m_count > 0) {
        // Structures ahead of the one covering the new first drawing have nothing left to cover.
        // The index is read once, and entry 0 is removed that many times.
        for (int k = StructureIndexOf(1); k > 0; --k) {
            DeleteStructure(m_header, 0);
            DeleteStructureBonus(0);
        }
        SetStructurePackedStart(m_header, 0, hvhrec::date(DrawingRecord(1)));
    }
    syncHeaderDates();
    SetModified(true);
    if (m_rangeLast > m_count) SetRangeEnd(m_count);
    // The inner maximum keeps the start at 1 or more even when the last drawing is gone and the
    // range end is 0.
    if (m_rangeFirst > std::max(m_rangeLast, 1)) m_rangeFirst = std::max(m_rangeLast, 1);
    RecomputeRangeLimits();
}

void tHvh::DeleteDateOnly(int i) {
    if (!m_loaded || i < 1 || i > m_count) return;
    if (m_count == 1) {
        hvhrec::setDate(DrawingRecord(1), NextDrawingDate(1));
    } else {
        // Later dates move up one drawing while the numbers stay: d1 d2 d3 without the first
        // becomes d2 d3 and a new date worked out from d3.
        for (int j = i; j < m_count; ++j)
            hvhrec::setDate(DrawingRecord(j), hvhrec::date(DrawingRecord(j + 1)));
        // The old last date would read as a second drawing on the new last-but-one's day.
        hvhrec::setDate(DrawingRecord(m_count), 0);
        hvhrec::setDate(DrawingRecord(m_count), NextDrawingDate(m_count - 1));
    }
    syncHeaderDates();
    RecomputeRangeLimits();
}

void tHvh::DeleteNumbersOnly(int i) {
    if (!m_loaded || i < 1 || i > m_count) return;
    // The ballset travels with the numbers when ballsets are used.
    const int from = DrawTagKind() != 0 ? hvhrec::Ballset : hvhrec::Numbers;
    const int length = RecordSize() - from;
    // Numbers move up under unchanged dates, which leaves the last record to spare. Removing
    // numbers 1 of 3 puts the second set on the first date, the third on the second, and the third
    // date goes.
    for (int j = i; j < m_count; ++j)
        std::memcpy(DrawingRecord(j) + from, DrawingRecord(j + 1) + from, std::size_t(length));
    DeleteDrawing(m_count);
}

void tHvh::DeleteRange(int a, int b) {
    if (!m_loaded || m_count == 0) return;
    a = std::max(a, 1);
    b = std::min(b, m_count);
    if (a > b) return;
    const int rs = RecordSize();
    // Has to be counted while the deleted drawings are still there.
    const std::vector<int> before = drawingsPerStructure();
    m_records.erase(m_records.begin() + std::ptrdiff_t(a - 1) * rs,
                    m_records.begin() + std::ptrdiff_t(b) * rs);
    setCount(m_count - (b - a + 1));
    fitStructuresToDrawings(before);
    syncHeaderDates();
    // The range keeps its drawings where they remain: a start after the deleted ones moves down with them.
    if (m_lastN == 0) {
        // Deleting 11 to 20 turns a start of 50 into 40 and a start of 15 into 11, while a start
        // of 5 stays.
        int first = m_rangeFirst;
        if (first > b)
            first -= b - a + 1;
        else if (first >= a)
            first = a;
        SetRangeStart(std::clamp(first, 1, std::max(m_count, 1)));
    }
    SetRangeEnd(m_count);
}

void tHvh::TruncateAfter(int n) {
    if (!m_loaded) return;
    n = std::clamp(n, 0, m_count);
    m_records.resize(std::size_t(n) * std::size_t(RecordSize()));
    setCount(n);
    if (m_rangeLast > n) SetRangeEnd(n);
    // A range left empty, inverted or with a single drawing is widened to begin at drawing 1.
    if (m_rangeFirst >= m_rangeLast) m_rangeFirst = 1;
    if (n > 0) {
        for (int k = StructureIndexOf(1); k > 0; --k) {
            DeleteStructure(m_header, 0);
            DeleteStructureBonus(0);
        }
        SetStructurePackedStart(m_header, 0, hvhrec::date(DrawingRecord(1)));
        const tPackedDate last = hvhrec::date(DrawingRecord(n));
        // Structures starting after the last remaining drawing go as well, even ones that never
        // covered a drawing, which DeleteRange would keep; one structure stays in any case.
        while (StructureCount(m_header) >= 2 &&
               StructurePackedStart(m_header, StructureCount(m_header) - 1) > last) {
            const int k = StructureCount(m_header) - 1;
            DeleteStructure(m_header, k);
            DeleteStructureBonus(k);
        }
    }
    syncHeaderDates();
    RecomputeRangeLimits();
}

int tHvh::KillDuplicates() {
    if (!m_loaded || m_count < 2) return 0;
    std::vector<int> kept{1};
    kept.reserve(std::size_t(m_count));
    for (int c = 2; c <= m_count; ++c) {
        const std::uint8_t* candidate = DrawingRecord(c);
        // The nearest kept drawing is compared whatever its date; those further back count only up
        // to one day apart. The same numbers on days 100 and 102 with another drawing between them
        // are both kept, on days 100 and 101 the later one is dropped.
        bool duplicate = SameNumbers(candidate, DrawingRecord(kept.back()));
        for (auto k = kept.rbegin() + 1; !duplicate && k != kept.rend(); ++k) {
            if (PackedDaysBetween(hvhrec::date(DrawingRecord(*k)), hvhrec::date(candidate)) > 1) break;
            duplicate = SameNumbers(candidate, DrawingRecord(*k));
        }
        if (!duplicate) kept.push_back(c);
    }
    const int dropped = m_count - int(kept.size());
    if (dropped == 0) return 0;
    const int rs = RecordSize();
    std::vector<std::uint8_t> records(kept.size() * std::size_t(rs));
    // DrawingRecord still reads the old array here, so the swap must wait until all kept records
    // are copied.
    for (std::size_t j = 0; j < kept.size(); ++j)
        std::memcpy(records.data() + j * std::size_t(rs), DrawingRecord(kept[j]), std::size_t(rs));
    m_records.swap(records);
    setCount(int(kept.size()));
    syncHeaderDates();
    if (m_rangeLast > m_count) SetRangeEnd(m_count);
    if (m_rangeFirst > m_rangeLast) m_rangeFirst = std::max(m_rangeLast, 1);
    RecomputeRangeLimits();
    return dropped;
}

// --- Reordering and reshaping ---

void tHvh::SortNumbers() {
    if (!m_loaded) return;
    const int N = NumbersPerDrawing();
    for (int i = 1; i <= m_count; ++i) {
        std::uint8_t* numbers = DrawingRecord(i) + hvhrec::Numbers;
        // Sorts the main numbers only; the bonus numbers behind them keep their places.
        std::sort(numbers, numbers + N);
    }
}

bool tHvh::Restructure(int n, int b) {
    if (n < 1 || b < 0 || n + b > kMaxNumbersPerDrawing) return false;
    // RecordSize() reads the header, so the old size is taken, and the records are reshaped,
    // before the new shape is written there.
    const int oldSize = RecordSize(), newSize = n + b + 3;
    // Records of the old shape would be misread under the new one, so they are reshaped whenever held.
    if (!m_records.empty() && newSize != oldSize) {
        std::vector<std::uint8_t> records(std::size_t(m_count) * std::size_t(newSize), 0);
        // Records are cut or zero-filled at the end, not rearranged. Going from 6 + 1 to 5 + 1
        // keeps 9 of 10 bytes, so the sixth main number lands in the bonus position and the old
        // bonus is lost.
        const std::size_t keep = std::size_t(std::min(oldSize, newSize));
        for (int i = 1; i <= m_count; ++i)
            std::memcpy(recordAt(records, newSize, i), DrawingRecord(i), keep);
        m_records.swap(records);
    }
    m_header[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
    m_header[hvhoff::BonusPerDrawing] = std::uint8_t(b);
    tBonusMode mode = m_bonusMode;
    // The mode must suit the new shape: no bonus numbers allow only bmNoBonus, and a game that
    // gains them needs a mode that knows about them.
    if (b == 0)
        mode = bmNoBonus;
    else if (mode == bmNoBonus)
        mode = HasSeparateBonusPool() ? bmLeftOut : bmIncluded;
    SetBonusMode(mode);
    RecomputeRangeLimits();
    return true;
}

// --- Replacing and merging ---

bool tHvh::ImportMerge(const std::uint8_t* records, std::int64_t length, QString& report) {
    if (!m_loaded || NumbersPerDrawing() < 1) return false;
    const int rs = RecordSize();
    // Null records count as none, and an incomplete record at the end is ignored.
    const int imported = records ? int(std::clamp<std::int64_t>(length, 0, 0x7FFFFFFF) / rs) : 0;
    std::vector<const std::uint8_t*> in(static_cast<std::size_t>(imported));
    for (int j = 0; j < imported; ++j)
        in[std::size_t(j)] = records + std::size_t(j) * std::size_t(rs);
    // The merge walks both lists in date order.
    std::stable_sort(in.begin(), in.end(), [](const std::uint8_t* x, const std::uint8_t* y) {
        return hvhrec::date(x) < hvhrec::date(y);
    });

    std::vector<std::uint8_t> out;
    out.reserve((std::size_t(m_count) + in.size()) * std::size_t(rs));
    int kept = 0, added = 0, duplicates = 0;
    auto write = [&](const std::uint8_t* rec) { out.insert(out.end(), rec, rec + rs); };
    auto inOutputOnItsDate = [&](const std::uint8_t* rec) {
        // Looks backwards from the end of the output and stops at the first other date, which is
        // enough because the output grows in date order.
        for (std::size_t pos = out.size(); pos >= std::size_t(rs); pos -= std::size_t(rs)) {
            const std::uint8_t* o = out.data() + pos - std::size_t(rs);
            if (hvhrec::date(o) != hvhrec::date(rec)) break;
            if (SameNumbers(o, rec)) return true;
        }
        return false;
    };
    int i = 1;
    std::size_t j = 0;
    while (i <= m_count && j < in.size()) {
        const std::uint8_t* old = DrawingRecord(i);
        const std::uint8_t* imp = in[j];
        // On equal dates the old drawing is handled first, since only a strictly earlier import
        // goes ahead of it.
        if (hvhrec::date(imp) < hvhrec::date(old)) {
            write(imp);
            ++added;
            ++j;
            continue;
        }
        // An old drawing with the numbers of the imported one, on the same or an earlier date, gives way.
        if (SameNumbers(old, imp)) {
            // The imported record is not consumed, so it meets the next old drawing too. With old
            // A on day 10 and B on day 12, importing A on day 12 drops the old A, keeps B and then
            // adds the new A.
            ++duplicates;
        } else {
            write(old);
            ++kept;
        }
        ++i;
    }
    // One list is used up by now, so at most one of the two closing loops has work; each skips a
    // drawing already written with the same date and numbers.
    for (; i <= m_count; ++i) {
        if (inOutputOnItsDate(DrawingRecord(i)))
            ++duplicates;
        else
            write(DrawingRecord(i)), ++kept;
    }
    for (; j < in.size(); ++j) {
        if (inOutputOnItsDate(in[j]))
            ++duplicates;
        else
            write(in[j]), ++added;
    }

    const int original = m_count;
    m_records.swap(out);
    setCount(int(m_records.size() / std::size_t(rs)));
    // The start of structure 0 only moves earlier, to take in imported drawings older than it.
    if (m_count > 0 && hvhrec::date(DrawingRecord(1)) < StructurePackedStart(m_header, 0))
        SetStructurePackedStart(m_header, 0, hvhrec::date(DrawingRecord(1)));
    syncHeaderDates();
    // Drawing numbers have changed meaning after a merge, so the range is reset to the whole
    // history and last-N is switched off.
    m_rangeFirst = 1;
    m_lastN = 0;
    m_rangeLast = m_count;
    RecomputeRangeLimits();

    report = QStringLiteral("Import was successful:\r\n") +
             QStringLiteral("Original Records:  %1\r\n").arg(original) +
             QStringLiteral("Current Records: %1\r\n").arg(m_count) +
             QStringLiteral("Old Records Kept: %1\r\n").arg(kept) +
             QStringLiteral("New Records Added: %1\r\n").arg(added) +
             QStringLiteral("Duplicates ignored: %1\r\n").arg(duplicates);
    return true;
}

// --- Guessing ---

void tHvh::GuessBallset(int i) {
    if (!m_loaded || BallsetsRandom() || DrawTagKind() == 0 || i <= m_rangeFirst || i > m_count || i < 2)
        return;
    std::uint8_t* rec = DrawingRecord(i);
    if (rec[hvhrec::Ballset] != 0) return;
    const std::uint8_t previous = DrawingRecord(i - 1)[hvhrec::Ballset];
    // Limits the search to about twenty drawings back and to the range, less one: for drawing 50
    // in a range from 1, f runs from 48 down to 29.
    const int low = std::max(1, std::max(m_rangeFirst, i - 20) - 1);
    for (int f = i - 2; f >= low; --f) {
        // With ballsets 1 2 3 1 before drawing 5, the previous one is 1, drawing 1 matches and
        // drawing 5 gets 2. Without a match the ballset stays 0.
        if (DrawingRecord(f)[hvhrec::Ballset] == previous) {
            // What followed that ballset the last time.
            rec[hvhrec::Ballset] = DrawingRecord(f + 1)[hvhrec::Ballset];
            return;
        }
    }
}

bool tHvh::HasDuplicateOf(const std::uint8_t* record, int n) const {
    if (!record || !m_loaded || m_count == 0) return false;
    const tPackedDate date = hvhrec::date(record);
    // n is only a hint where to begin: the search steps back to the first drawing on or after the
    // date, then forward through that date, so a near guess saves steps but does not change the
    // answer in a date-ordered history.
    int j = std::clamp(n, 1, m_count);
    while (j > 1 && hvhrec::date(DrawingRecord(j - 1)) >= date)
        --j;
    for (; j <= m_count && hvhrec::date(DrawingRecord(j)) <= date; ++j)
        if (hvhrec::date(DrawingRecord(j)) == date && SameNumbers(record, DrawingRecord(j))) return true;
    return false;
}
