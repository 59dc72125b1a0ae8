// Checksums of history record blocks, 16-bit packed dates and day numbers, and small byte-block routines.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

// A calendar date in 16 bits: bits 15-9 year - 1950, bits 8-5 month, bits 4-0 day; 0 means no date.
using tPackedDate = std::uint16_t;

// --- Checksums ---

// The history files' 16-bit checksum: polynomial $1021, register starting at 0, data bits taken lowest
// first into a left-shifting register, no final xor. 0 when the length's low 16 bits are 0.
std::uint16_t Crc16(const void* block, std::int64_t length);
// The standard CRC-32 (as zlib's); 0 for a length of 0 or less.
std::uint32_t Crc32(const void* block, std::int64_t length);

// --- Day numbers: days since 30 December 1899 (1 January 1950 is 18264) ---

int DateToDayNumber(const QDate& date);
QDate DayNumberToDate(int dayNumber);

// --- Packed dates ---

tPackedDate PackDateParts(int month, int day, int year);
tPackedDate DateToPacked(const QDate& date);
// The day number of a packed date; a damaged month is brought into 1..12 and a damaged day into the month.
int UnpackDate(tPackedDate packed);
// UnpackDate as a calendar date.
QDate PackedToDate(tPackedDate packed);
// UnpackDate(b) - UnpackDate(a).
int PackedDaysBetween(tPackedDate a, tPackedDate b);

// "dddd, mmmm d, yyyy" in the locale's day and month names.
QString LongDateText(int dayNumber);
// A typed date read in the locale's short date order; any non-digit separates the parts when the text
// holds no locale date separator. 0 when the text is no date.
int ParseDateLoose(const QString& text);
// month/day/year of more than 7 characters as a date-time value (whole days); a year 1..99 means
// 2001..2099. 0 for a shorter text or an impossible date.
double ParseSlashDate(const QString& text);

// --- Byte blocks ---

// 0 when equal or when the length's low 16 bits are 0, else the sign of the first differing byte (unsigned).
int CompareBytes(const void* a, const void* b, int length);
int CompareBlocks(const void* a, const void* b, int length);
std::int32_t ByteSum(const void* block, int length);
std::int32_t SumOfBytes(const void* block, int length);
// Pairs (x in a, y in b) with x = y, only the non-zero bytes of a counting.
int CountMatchingBytes(const void* a, int lengthA, const void* b, int lengthB);
bool ByteInBuffer(std::uint8_t value, const void* block, int length);
void SwapByte(std::uint8_t& a, std::uint8_t& b);
void SwapInt(std::int32_t& a, std::int32_t& b);
void SwapBlocks(void* a, void* b, int length);
std::uint8_t AddByteWrap(std::uint8_t value, int delta);
// buffer[i] += key[i mod key length] (mod 256); Unscramble subtracts. Nothing for an empty key.
void Scramble(const QByteArray& key, void* buffer, int length);
void Unscramble(const QByteArray& key, void* buffer, int length);
// Seeds the library's generator and draws n letters ("A".."Z", "a".."z"); the same seed gives the same text.
QString SeededLetters(std::uint32_t seed, int n);
// One draw of 0 .. range-1 from the generator that SeededLetters seeds.
int SeededRandom(int range);
