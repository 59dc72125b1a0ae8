// The picks record, its text form and the ranking of a history's numbers from it.
#include "hvhPicks.h"

#include "TarqNumbers.h"
#include "uBitsRay.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <vector>

namespace picks {

// Keeps a history's picks in a flat byte record, converts that record to and from one line of
// text, and ranks the numbers from it. A chart's code becomes a slot and the slot an offset; sets
// go through SlotSet and SetSlotSet, while the value slot is read and written directly at
// kValuesOffset. RankNumbers copies the record into the history and fills m_ranking with the count
// in byte 0 and the numbers after it, best first.
int SlotOfCode(char code) {
    // strchr also finds the terminating zero of kCodes, which would come back as slot 11.
    if (code == '\0') return 0;
    const char* p = std::strchr(kCodes, code);
    return p ? int(p - kCodes) + 1 : 0;
}

int SetOffset(int slot) {
    // The sets follow the two range bytes: slot 1 starts at 2, slot 7 at 80 and ends at 92. The
    // value slot has no set and falls through to -1.
    if (slot >= 1 && slot <= kChartSlots) return 2 + tNumberSet13::Size * (slot - 1);
    if (slot == kForcedSlot) return 207;
    if (slot == kExcludedSlot) return 220;
    return -1;
}

tNumberSet13 SlotSet(const tPicksRecord& record, int slot) {
    const int off = SetOffset(slot);
    return off < 0 ? tNumberSet13{} : tNumberSet13::FromBytes(record.data() + off);
}

void SetSlotSet(tPicksRecord& record, int slot, const tNumberSet13& set) {
    const int off = SetOffset(slot);
    if (off >= 0) set.ToBytes(record.data() + off);
}

int RecordLast(const tPicksRecord& record) {
    return record[0] | (record[1] << 8);
}

void SetRecordLast(tPicksRecord& record, int last) {
    // Low byte first, 16 bits in all: 300 is stored as 44 and 1.
    record[0] = std::uint8_t(last);
    record[1] = std::uint8_t(last >> 8);
}

} // namespace picks

namespace {

// A loosely written number, or false when the item holds no digit or too many of them.
bool looseNumber(const QString& item, int& value) {
    if (std::none_of(item.begin(), item.end(), [](QChar c) { return c.isDigit(); })) return false;
    bool saturated = false;
    // value is overwritten even when the answer is false, so callers put their own default back.
    value = ParseLooseInteger(item, &saturated);
    return !saturated;
}

} // namespace

void ClearPicksRecord(tPicksRecord& record) {
    record.fill(0);
}

void StoreChartPicks(tPicksRecord& record, char code, const tPickBytes& picks) {
    const int slot = picks::SlotOfCode(code);
    if (slot == 0) return;
    if (slot == picks::kValueSlot) {
        // All 101 bytes go in unchanged at 106 to 206, just below the forced set at 207.
        std::copy(picks.begin(), picks.end(), record.begin() + picks::kValuesOffset);
        return;
    }
    // A fresh set replaces the slot's old one, so earlier picks under this code do not linger;
    // number 0 is passed over.
    tNumberSet13 set;
    for (int n = 1; n <= 100; ++n)
        if (picks[std::size_t(n)] != 0) set.Include(n);
    picks::SetSlotSet(record, slot, set);
}

QString PicksToText(const tPicksRecord& record, int first) {
    QStringList parts;
    parts << QStringLiteral("%1,%2").arg(first).arg(picks::RecordLast(record));
    // Every slot gets its part even with nothing in it, so the text has eleven parts with the
    // head.
    for (int slot = 1; slot <= picks::kSlotCount; ++slot) {
        QString part = QChar::fromLatin1(picks::kCodes[slot - 1]) + QLatin1Char(':');
        if (slot == picks::kValueSlot) {
            // From 0, so the value of a game's number 0 is kept as the reader takes it.
            QStringList items;
            for (int n = 0; n <= 100; ++n) {
                // A value of 0 is left out and 1 is written as the bare number, since the reader
                // takes a missing value as 1; number 5 with value 3 becomes "5|3".
                const int v = record[std::size_t(picks::kValuesOffset + n)];
                if (v == 1)
                    items << QString::number(n);
                else if (v > 1)
                    items << QStringLiteral("%1|%2").arg(n).arg(v);
            }
            part += items.join(QLatin1Char(','));
        } else {
            part += NumberSetToText(picks::SlotSet(record, slot));
        }
        parts << part;
    }
    return parts.join(QLatin1Char(';'));
}

int PicksFromText(tPicksRecord& record, const QString& text) {
    ClearPicksRecord(record);
    if (text.isEmpty()) return 0;
    const QStringList parts = text.split(QLatin1Char(';'));
    const QString& head = parts.front();
    const qsizetype comma = head.indexOf(QLatin1Char(','));
    int first = 0;
    int last = 0;
    if (!looseNumber(comma < 0 ? head : head.left(comma), first)) first = 0;
    // Without a comma the head is the first number alone and last stays 0, which RankNumbers takes
    // as no picks.
    if (comma >= 0 && looseNumber(head.mid(comma + 1), last)) picks::SetRecordLast(record, last);

    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(QLatin1Char(':'));
        if (colon != 1) continue; // a code is one character
        const QChar code = parts[i][0];
        // Checked before narrowing to char, because U+0133 would otherwise turn into '3' and pass
        // as a code.
        const int slot = code.unicode() < 128 ? picks::SlotOfCode(char(code.unicode())) : 0;
        if (slot == 0) continue;
        const QStringList items = parts[i].mid(colon + 1).split(QLatin1Char(','));
        if (slot == picks::kValueSlot) {
            for (const QString& item : items) {
                const qsizetype bar = item.indexOf(QLatin1Char('|'));
                int n = 0;
                int v = 1;
                if (!looseNumber(bar < 0 ? item : item.left(bar), n) || n < 0 || n > 100) continue;
                // An unreadable value after the bar counts as 1, like a missing one.
                if (bar >= 0 && !looseNumber(item.mid(bar + 1), v)) v = 1;
                // Held to what a byte can carry; a number listed twice keeps its last value.
                record[std::size_t(picks::kValuesOffset + n)] = std::uint8_t(std::clamp(v, 0, 255));
            }
        } else {
            // Starts from the set already stored, so two parts with the same code add up.
            tNumberSet13 set = picks::SlotSet(record, slot);
            for (const QString& item : items) {
                int n = 0;
                if (looseNumber(item, n) && n >= 1 && n <= 100) set.Include(n);
            }
            picks::SetSlotSet(record, slot, set);
        }
    }
    return first;
}

void tHvh::ClearPicks() {
    ClearPicksRecord(m_picks);
    m_ranking.fill(0);
    m_rankingRangeStart = 0;
}

void tHvh::RankNumbers(const tPicksRecord& record) {
    m_picks = record;
    m_ranking.fill(0);
    m_rankingRangeStart = m_rangeFirst;
    // Without a range the record is still kept, but the ranking stays all zero and its count reads
    // 0.
    if (picks::RecordLast(record) == 0) return;

    tHitCounts hits;
    HitCounts(hits, m_rangeFirst, m_rangeLast);
    tSkipCounts skips;
    SkipCounts(m_rangeLast, skips);
    const int highest = std::clamp(CurrentHighestNumber(), 0, 100);
    int maxHits = 0;
    int minHits = m_count;
    for (int n = 1; n <= highest; ++n) {
        maxHits = std::max(maxHits, hits[std::size_t(n)]);
        minHits = std::min(minHits, hits[std::size_t(n)]);
    }
    // Raises the floor so that at most 100 steps lie below the maximum: with 250 and 90 hits the
    // floor becomes 150, and the 90 later counts as 0 above it.
    if (maxHits - minHits > 100) minHits = maxHits - 100;

    std::array<tNumberSet13, picks::kChartSlots> chartSets;
    for (int j = 1; j <= picks::kChartSlots; ++j)
        chartSets[std::size_t(j - 1)] = picks::SlotSet(record, j);
    const tNumberSet13 forced = picks::SlotSet(record, picks::kForcedSlot);
    const tNumberSet13 excluded = picks::SlotSet(record, picks::kExcludedSlot);

    struct Entry {
        int kind; // 2 forced, 1 scored, 0 excluded
        int score;
        int skips;
        int hitsAbove;
        int number;
    };
    // Every number that is ranked gets its score, also one above the last structure's highest number
    // when the range ends under an earlier, larger structure. Forced numbers rank above every score and
    // excluded ones below, exclusion winning.
    const int ranked = std::clamp(HighestNumberAt(m_rangeLast), 0, 100);
    std::vector<Entry> entries;
    entries.reserve(std::size_t(ranked));
    for (int n = 1; n <= ranked; ++n) {
        const int kind = excluded.Has(n) ? 0 : forced.Has(n) ? 2 : 1;
        // Within the forced and the excluded numbers the score plays no part.
        int score = 0;
        if (kind == 1) {
            // The number's own value is the base, and each chart set holding the number adds the
            // weight of its slot.
            score = record[std::size_t(picks::kValuesOffset + n)];
            for (int j = 1; j <= picks::kChartSlots; ++j)
                if (chartSets[std::size_t(j - 1)].Has(n)) score += PickWeight(j);
        }
        // Skip counts of 120 and 150 both become 100, so they tie here and the later fields
        // decide.
        entries.push_back({kind, score, std::min(skips[std::size_t(n)], 100),
                           std::max(0, hits[std::size_t(n)] - minHits), n});
    }
    // Compared field by field: packing the fields into one decimal key would let a skip or hit figure
    // of 100 spill into the field above it.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.kind != b.kind) return a.kind > b.kind;
        if (a.score != b.score) return a.score > b.score;
        if (a.skips != b.skips) return a.skips < b.skips;
        if (a.hitsAbove != b.hitsAbove) return a.hitsAbove > b.hitsAbove;
        // The number breaks the last tie, so no two entries compare equal and the order does not
        // depend on the sort.
        return a.number < b.number;
    });
    m_ranking[0] = std::uint8_t(ranked);
    for (std::size_t p = 0; p < entries.size(); ++p)
        m_ranking[p + 1] = std::uint8_t(entries[p].number);
}
