// Chart V's scores, hit figures, Last 10 marks and ranking, the weights' text and the marks' edits.
#include "uChartV.h"

#include "TarqNumbers.h"
#include "TarqText.h"
#include "hvhu.h"
#include "uQsort.h"

#include <QStringList>
#include <algorithm>

namespace {

// Indexed by chart column minus 1, in step with kChartTitles and with the picks slots 1..7 that
// ComputeScores reads: column 6 is code C.
const char kChartCodes[] = "34567CD";
const char* const kChartTitles[] = {"3: Tallisk", "4: Orrumel Chart",  "5: Cavrell Chart", "6: Belzane Chart",
                                    "7: Tormaly", "C: Sellidor Chart", "D: Wendrake Chart"};

} // namespace

char tChartVStats::ChartCode(int j) {
    return j >= 1 && j <= kCharts ? kChartCodes[j - 1] : '\0';
}

QString tChartVStats::ChartTitle(int j) {
    return j >= 1 && j <= kCharts ? QString::fromLatin1(kChartTitles[j - 1]) : QString();
}

tChartVStats::tWeights tChartVStats::ParseWeights(const QString& text) {
    // NextInteger takes one item at a time off the copy in rest, so once the text runs out the
    // remaining weights become 0. Items after the seventh are not read.
    tWeights weights{};
    QString rest = text;
    for (int& w : weights)
        w = rest.isEmpty() ? 0 : NextInteger(rest, QStringLiteral(","));
    return weights;
}

QString tChartVStats::WeightsText(const tWeights& weights) {
    QStringList items;
    for (int w : weights)
        items << FormatInteger(w);
    return items.join(QLatin1Char(','));
}

// Refreshes the hit figures only: scores, totals and the rank order stay as they were.
// ComputeScores and RankNumbers both loop up to m_highest, so they have to be called after this
// one.
void tChartVStats::Recalc(const tHvh& h) {
    m_hits.fill(0);
    m_games.fill(0);
    m_ratio.fill(0.0);
    m_last10.fill(QString());
    m_drawingCount = h.DrawingCount();
    // Only drawings that exist are read, whatever range the history holds.
    const int last = std::min(h.RangeLast(), m_drawingCount);
    // With no drawing up to the range's end m_highest is 0, which turns the loops over numbers
    // here, in ComputeScores and in RankNumbers into empty ones. The upper clamp keeps n inside
    // the arrays of kMaxNumber + 1 entries.
    m_highest = last >= 1 ? std::clamp(h.HighestNumberAt(last), 0, kMaxNumber) : 0;
    m_minHits = 0;
    if (m_highest == 0) return;
    // One pass over the range up to `last`: each number's hits and latest drawing, at main and at bonus
    // positions apart, which the bonus mode then combines.
    const int from = std::max(1, h.RangeFirst());
    const int N = h.NumbersPerDrawing(), positions = h.NumbersPlusBonus();
    // A record's numbers are raw bytes used directly as indexes, so 256 entries take whatever
    // value a byte holds. Only entries 1..m_highest are read afterwards.
    std::array<int, 256> mainHits{}, bonusHits{}, mainLatest{}, bonusLatest{};
    for (int d = from; d <= last; ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        for (int p = 0; p < N; ++p) {
            ++mainHits[rec[p]];
            mainLatest[rec[p]] = d;
        }
        for (int p = N; p < positions; ++p) {
            ++bonusHits[rec[p]];
            bonusLatest[rec[p]] = d;
        }
    }
    const bool main = h.BonusMode() != bmBonusOnly;
    const bool bonus = h.BonusMode() == bmIncluded || h.BonusMode() == bmBonusOnly;
    // The fewest and most hits give the base that Key measures hits from. With 20 to 150 hits the
    // base becomes 50, so the top number is 100 above it and those below 50 count as 0. This keeps
    // the tie-break within 0..100, which Key needs.
    int minHits = m_drawingCount;
    int maxHits = 0;
    for (int n = 1; n <= m_highest; ++n) {
        const auto i = std::size_t(n);
        m_hits[i] = (main ? mainHits[i] : 0) + (bonus ? bonusHits[i] : 0);
        minHits = std::min(minHits, m_hits[i]);
        maxHits = std::max(maxHits, m_hits[i]);
        // Drawings since the latest hit, counted from where the number is valid within the range.
        const int validFrom = std::max(h.RangeFirst(), h.NumberValidFrom(last, n));
        const int latest = std::max(main ? mainLatest[i] : 0, bonus ? bonusLatest[i] : 0);
        // A hit in drawing `last` gives 0. With last 500, a latest hit in 497 gives 3, and a
        // number valid from 401 without a hit gives 100, the full count of drawings it could have
        // been in.
        m_games[i] = latest >= validFrom && latest > 0 ? last - latest : last - validFrom + 1;
        const double expected = h.ExpectedHits(n, last, h.BonusMode());
        m_ratio[i] = expected > 0 ? m_hits[i] / expected : 0.0;
    }
    // Hits above the fewest, at most 100 apart, break Total Score's ties.
    m_minHits = maxHits - minHits > 100 ? maxHits - 100 : minHits;
    // Last 10: oldest drawing first, "x" main, "a" bonus, "d" both, "-" neither.
    const auto [firstPos, lastPos] = h.AnalysedPositions();
    // Bit 1 means seen at a main position and bit 2 at a bonus position, so the value 0..3 picks
    // its character from "-xad" directly.
    std::array<std::uint8_t, kMaxNumber + 1> seen{};
    // A range shorter than ten drawings gives shorter strings: four drawings leave four marks for
    // each number.
    for (int d = std::max(h.RangeFirst(), last - 9); d <= last; ++d) {
        seen.fill(0);
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        for (int p = firstPos; p <= lastPos; ++p) {
            const int v = rec[p - 1];
            if (v >= 1 && v <= kMaxNumber) seen[std::size_t(v)] |= p <= N ? 1 : 2;
        }
        for (int n = 1; n <= m_highest; ++n)
            m_last10[std::size_t(n)] += QLatin1Char("-xad"[seen[std::size_t(n)]]);
    }
}

// Keeps its own copy of the record, so edits made to the caller's record show up only after
// another call. The weights are stored before the loops because Weight() reads them. With weights
// 2,0,1 a number picked by charts 1 and 3 and given 5 as YOUR PICKS scores 2 + 1 + 5 = 8. The rank
// order does not follow until RankNumbers runs.
void tChartVStats::ComputeScores(const tPicksRecord& record, const tWeights& weights) {
    m_record = record;
    m_weights = weights;
    for (int j = 1; j <= kCharts; ++j)
        m_sets[std::size_t(j - 1)] = picks::SlotSet(record, j);
    m_forced = picks::SlotSet(record, picks::kForcedSlot);
    m_excluded = picks::SlotSet(record, picks::kExcludedSlot);
    m_totals.fill(0);
    m_scores.fill(0);
    for (int j = 1; j <= kCharts; ++j)
        for (int n = 1; n <= m_highest; ++n)
            if (Picked(j, n)) {
                m_totals[std::size_t(j - 1)] += Weight(j);
                m_scores[std::size_t(n)] += Weight(j);
            }
    for (int n = 1; n <= m_highest; ++n) {
        // YOUR PICKS values are added as they are, without a weight; index 7 is what Total(8)
        // returns.
        m_totals[7] += YourPick(n);
        m_scores[std::size_t(n)] += YourPick(n);
    }
}

void tChartVStats::SetWeight(int j, int weight) {
    if (j < 1 || j > kCharts) return;
    // Recomputes everything from the kept record instead of adjusting the sums, so totals and
    // scores cannot drift from the weights.
    tWeights w = m_weights;
    w[std::size_t(j - 1)] = weight;
    ComputeScores(m_record, w);
}

bool tChartVStats::Picked(int j, int n) const {
    return j >= 1 && j <= kCharts && m_sets[std::size_t(j - 1)].Has(n);
}

int tChartVStats::YourPick(int n) const {
    return n >= 0 && n <= kMaxNumber ? m_record[std::size_t(picks::kValuesOffset + n)] : 0;
}

int tChartVStats::NumberAt(int p) const {
    return p >= 1 && p <= int(m_order.size()) ? m_order[std::size_t(p - 1)] : 0;
}

// Packs the sort criteria of a column into one integer, the most important in the highest digits,
// so that a plain comparison ranks by all of them. Column 0 gets key 0 for every number and is
// ordered by RankNumbers' second key alone.
std::int64_t tChartVStats::Key(int col, int n) const {
    const std::int64_t ratio1000 = std::int64_t(HitRatio(n) * 1000);
    const int hitsAbove = std::max(0, Hits(n) - m_minHits);
    const int games = GamesOut(n);
    const int gamesCapped = std::min(games, 100);
    std::int64_t key = 0;
    if (col >= 1 && col <= kCharts) {
        key = Picked(col, n) ? 1 : 0;
    } else if (col == colYourPicks) {
        key = YourPick(n);
    } else if (col == colNo) {
        key = Excluded(n) ? 1 : 0;
    } else if (col == colYes) {
        key = Forced(n) ? 1 : 0;
    } else if (col == colScore) {
        // Forced numbers rank above every score and excluded ones below, exclusion winning; then the
        // score (of the other numbers only), fewer games out and more hits.
        const std::int64_t kind = Excluded(n) ? 0 : Forced(n) ? 2 : 1;
        // The + 1 keeps a score of 0 above negative ones, which all end up at 0 or below and are
        // clamped to 0. The cap of 2^32 stays under the 2^33 step between kinds, so no score can
        // lift a number into the forced group.
        const std::int64_t score =
            kind == 1 ? std::clamp<std::int64_t>(std::int64_t(Score(n)) + 1, 0, 1LL << 32) : 0;
        // Each factor of 128 makes room for a field of 0..100. A score of 8 with 3 games out and
        // 12 hits above the base gives ((2^33 + 9) * 128 + 97) * 128 + 12. The largest key is near
        // 2^48, well inside 64 bits.
        key = ((kind * (1LL << 33) + score) * 128 + (100 - gamesCapped)) * 128 + hitsAbove;
    } else if (col == colOut) {
        key = games;
    } else if (col == colRank) {
        key = ratio1000;
    }
    // Breaks ties by hit ratio in hundredths: 12 games out at ratio 1.25 gives 12000125. On the
    // OUT column the higher ratio therefore comes later when ascending.
    if ((col >= 1 && col <= kCharts) || col == colOut) key = key * 1000000 + ratio1000 / 10;
    return key;
}

void tChartVStats::RankNumbers(int col, int direction) {
    m_sortColumn = col;
    m_sortDirection = direction < 0 ? -1 : 1;
    // The second key 100 - n settles ties, for example 97 for number 3 and 92 for number 8, so
    // descending puts 3 first. On column 0, where all keys are equal, descending therefore lists
    // 1, 2, 3 and so on.
    std::vector<tKeyedItem> items;
    items.reserve(std::size_t(m_highest));
    // Equal keys: the lower number first when descending, the higher first when ascending.
    for (int n = 1; n <= m_highest; ++n)
        items.push_back({Key(col, n), 100 - n, n});
    const std::vector<std::int32_t> sorted = SortedItems(std::move(items), m_sortDirection > 0);
    m_order.assign(sorted.begin(), sorted.end());
}

bool tChartVStats::SortBy(int col) {
    // The Last 10 column lies beyond colRank and is turned away here, leaving the present order
    // and direction alone.
    if (col < 0 || col > colRank) return false;
    const int direction = col == m_sortColumn ? -m_sortDirection : col == colOut ? 1 : -1;
    RankNumbers(col, direction);
    return true;
}

// ---- Edits of the marks ----

void tChartVStats::stamp(tPicksRecord& record, int rangeLast) {
    // A stamp already there is kept, so later marks do not move the record to a newer drawing.
    if (picks::RecordLast(record) == 0) picks::SetRecordLast(record, rangeLast);
}

namespace {

// n into one of the YES and NO sets and out of the other, or out of the first.
void markIn(tPicksRecord& record, int slot, int other, int n, bool on) {
    // Both sets are read before either is written back. Switching a mark on removes the opposite
    // one, so these edits never leave a number both YES and NO; switching it off leaves the
    // opposite set as it was.
    tNumberSet13 set = picks::SlotSet(record, slot);
    tNumberSet13 rest = picks::SlotSet(record, other);
    if (on) {
        set.Include(n);
        rest.Exclude(n);
    } else {
        set.Exclude(n);
    }
    picks::SetSlotSet(record, slot, set);
    picks::SetSlotSet(record, other, rest);
}

// Every number 1..highest into one of the YES and NO sets, the other emptied.
void allIn(tPicksRecord& record, int slot, int other, int highest) {
    tNumberSet13 set;
    for (int n = 1; n <= std::min(highest, tChartVStats::kMaxNumber); ++n)
        set.Include(n);
    picks::SetSlotSet(record, slot, set);
    picks::SetSlotSet(record, other, tNumberSet13{});
}

} // namespace

void tChartVStats::SetExcluded(tPicksRecord& record, int n, bool on, int rangeLast) {
    stamp(record, rangeLast);
    markIn(record, picks::kExcludedSlot, picks::kForcedSlot, n, on);
}

void tChartVStats::SetForced(tPicksRecord& record, int n, bool on, int rangeLast) {
    stamp(record, rangeLast);
    markIn(record, picks::kForcedSlot, picks::kExcludedSlot, n, on);
}

void tChartVStats::SetYourPick(tPicksRecord& record, int n, int value, int rangeLast) {
    // Checked before stamping, so a number out of range leaves the record wholly untouched. Values
    // are kept in one byte: 300 is stored as 255 and -4 as 0.
    if (n < 0 || n > kMaxNumber) return;
    stamp(record, rangeLast);
    record[std::size_t(picks::kValuesOffset + n)] = std::uint8_t(std::clamp(value, 0, 255));
}

// Empties one set without touching the record's stamp, so the record still counts as having picks.
void tChartVStats::ClearSlot(tPicksRecord& record, int slot) {
    picks::SetSlotSet(record, slot, tNumberSet13{});
}

void tChartVStats::ClearYourPicks(tPicksRecord& record) {
    for (int n = 0; n <= kMaxNumber; ++n)
        record[std::size_t(picks::kValuesOffset + n)] = 0;
}

void tChartVStats::SetAllExcluded(tPicksRecord& record, int highest, int rangeLast) {
    stamp(record, rangeLast);
    allIn(record, picks::kExcludedSlot, picks::kForcedSlot, highest);
}

void tChartVStats::SetAllForced(tPicksRecord& record, int highest, int rangeLast) {
    stamp(record, rangeLast);
    allIn(record, picks::kForcedSlot, picks::kExcludedSlot, highest);
}
