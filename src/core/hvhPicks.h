// The picks record of a history: the number sets the charts picked, the scoreboard's own values and its
// forced and excluded numbers, with the one-line text form kept per history in the shared ini file.
#pragma once

#include "hvhu.h"
#include "uBitsRay.h"

#include <QString>
#include <array>
#include <cstdint>

// One byte per number 0..100 as a chart hands its picks over: non-zero = picked (for "U": the value).
using tPickBytes = std::array<std::uint8_t, 101>;

namespace picks {
// The codes in slot order: slots 1-7 are chart sets, 8 ("U") a value per number, 9 ("F") the numbers
// forced to the top and 10 ("X") the numbers excluded.
inline constexpr char kCodes[] = "34567CDUFX";
constexpr int kSlotCount = 10;
constexpr int kChartSlots = 7;
constexpr int kValueSlot = 8;
constexpr int kForcedSlot = 9;
constexpr int kExcludedSlot = 10;
constexpr int kValuesOffset = 106; // the "U" byte of number n is at 106 + n

// 1..10, or 0 for a character outside the codes.
int SlotOfCode(char code);
// Byte offset of the 13-byte set of slot 1..7, 9 or 10; -1 for any other slot.
int SetOffset(int slot);
tNumberSet13 SlotSet(const tPicksRecord& record, int slot);
void SetSlotSet(tPicksRecord& record, int slot, const tNumberSet13& set);
// The last drawing of the range the picks were made for; 0 = no picks.
int RecordLast(const tPicksRecord& record);
void SetRecordLast(tPicksRecord& record, int last);
} // namespace picks

void ClearPicksRecord(tPicksRecord& record);
// Stores one chart's picks under its code; a code outside "34567CDUFX" changes nothing. The record's
// range field is left to the caller.
void StoreChartPicks(tPicksRecord& record, char code, const tPickBytes& picks);
// "first,last;3:4,17;4:;...;U:5|3,8;F:;X:40" with first given by the caller and last from the record.
QString PicksToText(const tPicksRecord& record, int first);
// Reads the text form into a cleared record and answers its first number (0 for an empty text). Never
// fails: unknown codes, out-of-range numbers and unreadable items are skipped.
int PicksFromText(tPicksRecord& record, const QString& text);
