// The history file format: the 256-byte header, its fields and structure table, and the record-block
// layouts (raw, fixed-width packing, bitmap packing) with the packed-date arithmetic the packings use.
#pragma once

#include "TarqDates.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

constexpr int kHvhHeaderSize = 256;
constexpr int kPicksRecordSize = 233;
constexpr int kMaxStructures = 10;
constexpr int kMaxNumbersPerDrawing = 25; // N + B
// Kind 3 keeps the block size in 24 bits (byte 236 over the word at 251).
constexpr std::uint32_t kMaxKind3DataSize = 0xFFFFFF;

// Byte offsets of the header fields.
namespace hvhoff {
constexpr int Signature = 0;
constexpr int Kind = 3;
constexpr int Count = 4;
constexpr int FirstDate = 8;
constexpr int LastDate = 10;
constexpr int GameName = 12;        // string[29]
constexpr int Flags = 42;
constexpr int BetSize = 43;
constexpr int NumbersPerDrawing = 44;
constexpr int BonusPerDrawing = 45;
constexpr int Structures = 46;      // count byte, then 10 × (packed start, highest)
constexpr int Range = 77;           // signed 16 bits
constexpr int BonusPools = 106;     // one byte per structure
constexpr int SameDateCount = 116;
constexpr int Notes1 = 124;         // string[39]
constexpr int Notes2 = 164;         // string[39]
constexpr int BonusCaption = 204;   // string[30]
constexpr int Options = 235;
constexpr int DataSizeHigh = 236;
constexpr int ChecksumHigh = 237;
constexpr int PickWeights = 243;    // 8 bytes
constexpr int DataSize = 251;
constexpr int Checksum = 253;
constexpr int Mode = 255;
} // namespace hvhoff

// Game flags (header byte 42) and options (byte 235).
namespace hvhflag {
constexpr std::uint8_t BallsetsUsed = 0x01;
constexpr std::uint8_t BallsetLetters = 0x02;
constexpr std::uint8_t ZeroBased = 0x10;
constexpr std::uint8_t AutosortBonus = 0x20;
constexpr std::uint8_t PowerballType = 0x40;
constexpr std::uint8_t AutosortDrawings = 0x80;
constexpr std::uint8_t OptFarEast = 0x01;
constexpr std::uint8_t OptDead = 0x02;
constexpr std::uint8_t OptBallsetsRandom = 0x04;
} // namespace hvhflag

// Drawing record: packed date (2 bytes), ballset, then N main and B bonus numbers.
namespace hvhrec {
constexpr int Date = 0;
constexpr int Ballset = 2;
constexpr int Numbers = 3;
inline tPackedDate date(const std::uint8_t* rec) { return tPackedDate(rec[0] | (rec[1] << 8)); }
inline void setDate(std::uint8_t* rec, tPackedDate d) {
    rec[0] = std::uint8_t(d);
    rec[1] = std::uint8_t(d >> 8);
}
} // namespace hvhrec

struct tHvhHeader {
    std::array<std::uint8_t, kHvhHeaderSize> bytes{};

    std::uint8_t& operator[](int i) { return bytes[std::size_t(i)]; }
    std::uint8_t operator[](int i) const { return bytes[std::size_t(i)]; }
    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    std::uint16_t word(int off) const { return std::uint16_t(bytes[off] | (bytes[off + 1] << 8)); }
    void setWord(int off, std::uint16_t v) {
        bytes[off] = std::uint8_t(v);
        bytes[off + 1] = std::uint8_t(v >> 8);
    }
    std::uint32_t dword(int off) const { return std::uint32_t(word(off)) | (std::uint32_t(word(off + 2)) << 16); }
    void setDword(int off, std::uint32_t v) {
        setWord(off, std::uint16_t(v));
        setWord(off + 2, std::uint16_t(v >> 16));
    }
    bool operator==(const tHvhHeader&) const = default;
};
static_assert(sizeof(tHvhHeader) == kHvhHeaderSize);

// Kind 3 when the lower-cased path contains ".ezh" anywhere, else kind 2.
int HistoryKindOf(const QString& fileName);
bool IsEzhFile(const QString& fileName);

// Fills the header from the file; false unless 256 bytes were read and the signature is "HVH". The kind
// byte is then set from the name, and a kind-2 count cut to 16 bits.
bool ReadHeaderOnly(tHvhHeader& header, const QString& fileName);

void ZeroHeader(tHvhHeader& header);
bool HeaderHasSignature(const tHvhHeader& header);
std::uint32_t HeaderDrawingCount(const tHvhHeader& header);
std::uint32_t HeaderDataSize(const tHvhHeader& header);
void SetHeaderDataSize(tHvhHeader& header, std::uint32_t size);
std::uint32_t HeaderChecksum(const tHvhHeader& header);
void SetHeaderChecksum(tHvhHeader& header, std::uint32_t checksum);

// A string[maxLen] field: length byte, then Windows-1252 characters.
QString HeaderText(const tHvhHeader& header, int offset, int maxLen);
void SetHeaderText(tHvhHeader& header, int offset, int maxLen, const QString& text);
QString FromWindows1252(const QByteArray& bytes);
QByteArray ToWindows1252(const QString& text); // characters outside the code page become '?'

// Structure table. The count reads as at most 10 however the byte is damaged; getters answer 0 for an
// index outside the current count and setters ignore it.
int StructureCount(const tHvhHeader& header);
tPackedDate StructurePackedStart(const tHvhHeader& header, int k);
void SetStructurePackedStart(tHvhHeader& header, int k, tPackedDate start);
QDate StructureStartDate(const tHvhHeader& header, int k);
void SetStructureStartDate(tHvhHeader& header, int k, const QDate& start);
int StructureHighest(const tHvhHeader& header, int k);
void SetStructureHighest(tHvhHeader& header, int k, int highest);
int LastStructureHighest(const tHvhHeader& header);
void AddStructure(tHvhHeader& header, const QDate& start, int highest);
void DeleteStructure(tHvhHeader& header, int k);

// Packed-date arithmetic of the packings: every fourth year is a leap year (no century rule).
int PackedDaysInMonth(int month, int packedYear);
int PackedDayDiff(tPackedDate later, tPackedDate earlier); // capped at 255
tPackedDate PackedAddDays(int days, tPackedDate date);

// An encoded record block with its mode byte (0 raw, 64 + d bitmap, w (+128) fixed-width).
struct tRecordBlock {
    QByteArray bytes;
    std::uint8_t mode = 0;
};

// Encodes count records (N + B + 3 bytes each, the shape taken from the header). Kind 3 is always raw;
// kind 2 takes the smallest layout that gives every value of every drawing back exactly. The gaps run
// from the header's first date.
tRecordBlock EncodeRecordBlock(int kind, const tHvhHeader& header, const std::uint8_t* records, int count);

// How many of the header's drawings the block can hold whole, by the header's mode byte; a damaged
// shape (no width, no bits per drawing) holds none.
int DrawingsInBlock(const tHvhHeader& header, std::int64_t blockSize, std::int64_t count);
// Decodes up to count drawings into records (count × record size bytes, zeroed by the caller) and answers
// how many were read whole; never reads past the block.
int DecodeRecordBlock(const tHvhHeader& header, const std::uint8_t* block, std::int64_t blockSize,
                      std::uint8_t* records, int count);
