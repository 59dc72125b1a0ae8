// The picks record, its text form and the ranking of a history's numbers from it.
#include "hvhPicks.h"

#include "TarqNumbers.h"
#include "uBitsRay.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace picks {

int SlotOfCode(char code) {
    if (code == '\0') return 0;
    const char* p = std::strchr(kCodes, code);
    return p ? int(p - kCodes) + 1 : 0;
}

int SetOffset(int slot) {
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

int RecordLast(const tPicksRecord& record) { return record[0] | (record[1] << 8); }

void SetRecordLast(tPicksRecord& record, int last) {
    record[0] = std::uint8_t(last);
    record[1] = std::uint8_t(last >> 8);
}

} // namespace picks

namespace {

// A loosely written number, or false when the item holds no digit or too many of them.
bool looseNumber(const QString& item, int& value) {
    if (std::none_of(item.begin(), item.end(), [](QChar c) { return c.isDigit(); })) return false;
    try {
        value = ParseLooseInteger(item);
    } catch (const IntegerOverflowError&) {
        return false;
    }
    return true;
}

} // namespace

void ClearPicksRecord(tPicksRecord& record) { record.fill(0); }

void StoreChartPicks(tPicksRecord& record, char code, const tPickBytes& picks) {
    const int slot = picks::SlotOfCode(code);
    if (slot == 0) return;
    if (slot == picks::kValueSlot) {
        std::copy(picks.begin(), picks.end(), record.begin() + picks::kValuesOffset);
        return;
    }
    tNumberSet13 set;
    for (int n = 1; n <= 100; ++n)
        if (picks[std::size_t(n)] != 0) set.Include(n);
    picks::SetSlotSet(record, slot, set);
}

QString PicksToText(const tPicksRecord& record, int first) {
    QStringList parts;
    parts << QStringLiteral("%1,%2").arg(first).arg(picks::RecordLast(record));
    for (int slot = 1; slot <= picks::kSlotCount; ++slot) {
        QString part = QChar::fromLatin1(picks::kCodes[slot - 1]) + QLatin1Char(':');
        if (slot == picks::kValueSlot) {
            QStringList items;
            for (int n = 1; n <= 100; ++n) {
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
    if (comma >= 0 && looseNumber(head.mid(comma + 1), last)) picks::SetRecordLast(record, last);

    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype colon = parts[i].indexOf(QLatin1Char(':'));
        if (colon != 1) continue; // a code is one character
        const QChar code = parts[i][0];
        const int slot = code.unicode() < 128 ? picks::SlotOfCode(char(code.unicode())) : 0;
        if (slot == 0) continue;
        const QStringList items = parts[i].mid(colon + 1).split(QLatin1Char(','));
        if (slot == picks::kValueSlot) {
            for (const QString& item : items) {
                const qsizetype bar = item.indexOf(QLatin1Char('|'));
                int n = 0;
                int v = 1;
                if (!looseNumber(bar < 0 ? item : item.left(bar), n) || n < 0 || n > 100) continue;
                if (bar >= 0 && !looseNumber(item.mid(bar + 1), v)) v = 1;
                record[std::size_t(picks::kValuesOffset + n)] = std::uint8_t(std::clamp(v, 0, 255));
            }
        } else {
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
