// Chart 7's computation: hits, expectations, ratios and ranks per group, games out, picks, row orders.
#include "uChart7.h"

#include "TarqNumbers.h"
#include "cnfigini.h"
#include "hvhu.h"
#include "uQsort.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Entry and Group return references, so an index out of range needs an object that outlives the
// call; these two serve for that.
const tChart7Entry kNoEntry{};
const tChart7Group kNoGroup{};

QString groupKey(int g) {
    return QStringLiteral("c7group_%1").arg(g);
}

} // namespace

// Group 0 is refused because Recalc sets its size from the range. A new size only shows in the
// figures after the next Recalc.
void tChart7Stats::SetSize(int g, std::int32_t size) {
    if (g >= 1 && g < kGroups) m_sizes[std::size_t(g)] = std::max(size, 1);
}

void tChart7Stats::ReadGroupSizes(const tConfig& ini, const QString& section) {
    // Group 0 is neither read nor written, so the defaults start with group 1 at index 0.
    for (int g = 1; g < kGroups; ++g)
        m_sizes[std::size_t(g)] =
            ini.GetIntegerIn(section, groupKey(g), kDefaultSizes[std::size_t(g - 1)], 1, INT_MAX);
}

void tChart7Stats::WriteGroupSizes(tConfig& ini, const QString& section) const {
    for (int g = 1; g < kGroups; ++g)
        ini.SetInteger(section, groupKey(g), m_sizes[std::size_t(g)], kDefaultSizes[std::size_t(g - 1)]);
}

const tChart7Group& tChart7Stats::Group(int g) const {
    return g >= 0 && g < kGroups ? m_groups[std::size_t(g)] : kNoGroup;
}

const tChart7Entry& tChart7Stats::Entry(int g, int n) const {
    if (g < 0 || g >= kGroups || n < 0 || n > kMaxNumber) return kNoEntry;
    return m_groups[std::size_t(g)].entries[std::size_t(n)];
}

std::int32_t tChart7Stats::ExpectedTenths(double e) {
    return e > 0 ? RoundHalfEven(e * 10) : 0;
}

// Hits as a percentage of the expectation, in tenths: 12 hits with 10.0 expected give 12000 / 10 =
// 1200, that is 120.0%. An expectation of zero gives 0 instead of a division by zero.
std::int32_t tChart7Stats::RatioTenths(int hits, double e) {
    return e > 0 ? RoundHalfEven(hits * 1000.0 / e) : 0;
}

// ---- Recomputation --------------------------------------------------------------------------------------

void tChart7Stats::Recalc(tHvh& h) {
    // Cleared before the early return, so without drawings m_highest stays 0 and the row orders
    // come out empty.
    m_groups = {};
    m_gamesOut = {};
    m_highest = 0;
    m_ready = false;
    m_sizes[0] = h.IsLoaded() ? h.RangeCount() : 0;
    if (!h.IsLoaded() || h.DrawingCount() == 0 || h.RangeLast() < h.RangeFirst()) return;

    tSkipCounts skips{};
    h.SkipCounts(h.RangeLast(), skips);
    std::copy(skips.begin(), skips.end(), m_gamesOut.begin());

    const int count = h.RangeCount();
    const int last = h.RangeLast();
    const tBonusMode mode = h.BonusMode();
    // The loop below moves the history's range start, so the present setting is kept here first. A
    // "last N" range is kept as a negative count, so that it is restored as such and not as a
    // fixed first drawing.
    const int start = h.RangeIsLastN() ? -std::abs(h.LastN()) : h.RangeFirst();
    for (int g = 0; g < kGroups; ++g) {
        tChart7Group& group = m_groups[std::size_t(g)];
        // A group cannot reach back beyond the range: size 200 in a range of 150 drawings uses
        // 150.
        group.used = std::min(m_sizes[std::size_t(g)], count);
        tHitCounts hits{};
        h.RecentHitCounts(hits, group.used);
        group.totalHits = hits[0];
        // The expectations cover the group's drawings only.
        h.SetRangeStart(last - group.used + 1);
        // Read after the range start has moved, so it belongs to this group's drawings and can
        // differ from the whole range's highest number.
        const int highest = std::min(h.RangeHighestNumber(), kMaxNumber);
        for (int n = 1; n <= highest; ++n) {
            tChart7Entry& e = group.entries[std::size_t(n)];
            e.number = std::uint8_t(n);
            e.hits = hits[std::size_t(n)];
            const double expected = h.ExpectedHits(n, last, mode);
            e.expected = ExpectedTenths(expected);
            e.ratio = RatioTenths(e.hits, expected);
        }
    }
    // The start must be back before the next line, as m_highest is meant for the whole range; the
    // caller also gets its range back this way.
    h.SetRangeStart(start);
    m_highest = std::min(h.RangeHighestNumber(), kMaxNumber);
    m_analysed = h.NumbersAnalysed();
    // Numbers above a group's own highest were skipped in the loop above; they get their number
    // here and keep zero hits, so each group has a row for 1..m_highest.
    for (tChart7Group& group : m_groups)
        for (int n = 1; n <= m_highest; ++n)
            group.entries[std::size_t(n)].number = std::uint8_t(n);
    m_ready = true;
    ComputeRanks();
}

// Works on the figures of the last Recalc, so the history's range should still be the same; before
// a successful Recalc it leaves the picks as initialised.
void tChart7Stats::ComputePicks(const tHvh& h, tChartPicks& picks) const {
    InitQindlePicks(picks, h.RangeFirst(), h.RangeLast());
    if (!m_ready) return;
    const int last = h.RangeLast();
    const int highest = std::min(m_highest, int(picks.flags.size()) - 1);
    const bool hasNext = last < h.DrawingCount();
    tHitCounts recent{};
    if (!FerrowPicks && FewerThan3In5) h.RecentHitCounts(recent, 5);
    // Whole-number division, and the comparison below is strict: with 25 drawings used the limit
    // is 75 / 10 = 7, so at most 6 hits qualify.
    const int group3Limit = Group(3).used * 3 / 10;
    for (int n = 1; n <= highest; ++n) {
        bool pick;
        if (FerrowPicks) {
            pick = GamesOut(n) >= 1 && GamesOut(n) <= 9 && Entry(3, n).hits < group3Limit;
        } else {
            // Picks a number whose ratio over the whole range is no higher than the mean of groups
            // 1 and 2. The mean is cut to an integer: 1005 and 1010 give 1007, so 1007 is picked
            // and 1008 is not.
            pick = Entry(0, n).ratio <= (Entry(1, n).ratio + Entry(2, n).ratio) / 2;
            if (FewerThan3In5) pick = pick && recent[std::size_t(n)] < 3;
        }
        if (!pick) continue;
        picks.flags[std::size_t(n)] = 1;
        ++picks.PickCount;
        // Picks can only be checked when a drawing follows the range.
        if (hasNext && h.DrawingHasNumber(n, last + 1)) ++picks.CorrectCount;
    }
}

// ---- Ranks and orders -----------------------------------------------------------------------------------

std::vector<int> tChart7Stats::ordered(const std::vector<std::int64_t>& keys, bool ascending) const {
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(m_highest));
    // The keys are indexed by number, so the vector needs m_highest + 1 elements; element 0 is not
    // used.
    for (int n = 1; n <= m_highest; ++n)
        items.push_back({keys[std::size_t(n)], n, n});
    const std::vector<std::int32_t> sorted = SortedItems(std::move(items), ascending);
    return {sorted.begin(), sorted.end()};
}

// Equal hits share a rank and the next lower count takes the next rank without a gap: hits 9, 7,
// 7, 4 rank 1, 2, 2, 3. Needs the hits and m_highest to be set already.
void tChart7Stats::ComputeRanks() {
    for (int g = 0; g < kGroups; ++g) {
        const std::vector<int> order = GroupOrder(g, true, -1);
        tChart7Group& group = m_groups[std::size_t(g)];
        int rank = 0, previous = INT_MIN;
        for (int n : order) {
            tChart7Entry& e = group.entries[std::size_t(n)];
            if (rank == 0 || e.hits != previous) ++rank;
            previous = e.hits;
            e.rank = std::uint8_t(std::min(rank, 255));
        }
    }
}

// Descending order comes from negated keys under a sort that is always ascending; reversing the
// sort itself would turn the ties round too.
std::vector<int> tChart7Stats::GroupOrder(int g, bool byHits, int direction) const {
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(m_highest));
    for (int n = 1; n <= m_highest; ++n) {
        if (!byHits)
            items.push_back({direction < 0 ? -n : n, 0, n});
        else
            // Ties go to the lower number in both directions.
            items.push_back({direction < 0 ? -std::int64_t(Entry(g, n).hits) : Entry(g, n).hits, n, n});
    }
    const std::vector<std::int32_t> sorted = SortedItems(std::move(items), true);
    return {sorted.begin(), sorted.end()};
}

// The share of all numbers drawn in the group: 6 analysed positions over 50 drawings make 300, so
// 45 hits give 150, that is 15.0%.
std::int32_t tChart7Stats::ShareTenths(int g, int n) const {
    const double drawn = double(m_analysed) * Group(g).used;
    return drawn > 0 ? RoundHalfEven(1000.0 * Entry(g, n).hits / drawn) : 0;
}

// Columns 2 to 9 are pairs of hits and share per group, and the integer division finds the group:
// columns 6 and 7 both give 2.
std::vector<int> tChart7Stats::Tab1Order(int col, bool ascending) const {
    std::vector<std::int64_t> keys(std::size_t(kMaxNumber) + 1, 0);
    for (int n = 1; n <= m_highest; ++n) {
        std::int64_t& k = keys[std::size_t(n)];
        if (col <= 0)
            k = n;
        else if (col == 1)
            k = GamesOut(n);
        else if (col >= 10)
            k = ShareChangeTenths(n);
        else if (col % 2 == 0)
            k = Entry((col - 2) / 2, n).hits;
        else
            k = ShareTenths((col - 2) / 2, n);
    }
    return ordered(keys, ascending);
}

// Columns with the same id sort alike: a group's hits and ratio columns share one, because
// Tab2Order uses the hits as key for both.
int tChart7Stats::Tab2SortId(int col) {
    static constexpr int ids[14] = {0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9};
    return col >= 0 && col < 14 ? ids[col] : 0;
}

// The difference between two shares of total hits, in tenths of a percentage point: 12 of 100
// against 50 of 500 is 12% - 10%, giving 20. Group 0 has no group before it; Group(-1) is then the
// empty one and the result 0.
std::int32_t tChart7Stats::ChangeKey(int g, int n, bool compareToAll) const {
    const int f = compareToAll ? 0 : g - 1;
    const double tg = Group(g).totalHits, tf = Group(f).totalHits;
    if (tg == 0 || tf == 0) return 0;
    return RoundHalfEven(10.0 * (100.0 * Entry(g, n).hits / tg - 100.0 * Entry(f, n).hits / tf));
}

std::vector<int> tChart7Stats::Tab2Order(int col, bool ascending, bool compareToAll) const {
    // Columns: 0 number, 1 games out, then per group hits, ratio (and change from group 1 on), 13 net.
    static constexpr int groupOf[14] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    // Sized for kMaxNumber so that a number can index it directly whatever m_highest is.
    std::vector<std::int64_t> keys(std::size_t(kMaxNumber) + 1, 0);
    for (int n = 1; n <= m_highest; ++n) {
        std::int64_t& k = keys[std::size_t(n)];
        if (col <= 0 || col > 13)
            k = n;
        else if (col == 1)
            k = GamesOut(n);
        else if (col == 13)
            k = Entry(3, n).ratio - Entry(0, n).ratio;
        else if (col == 6 || col == 9 || col == 12)
            k = ChangeKey(groupOf[col], n, compareToAll);
        else
            k = Entry(groupOf[col], n).hits;
    }
    return ordered(keys, ascending);
}

std::vector<int> tChart7Stats::RatioOrder(int group, bool ascending) const {
    std::vector<std::int64_t> keys(std::size_t(kMaxNumber) + 1, 0);
    // A negative group means order by number; a group above the last one gives equal keys, since
    // Entry then returns the empty entry.
    for (int n = 1; n <= m_highest; ++n)
        keys[std::size_t(n)] = group < 0 ? n : Entry(group, n).ratio;
    return ordered(keys, ascending);
}
