// The history file format: header fields, structure table, packed-date arithmetic and block layouts.
#include "hvhfile.h"

#include "uQsort.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Windows-1252 characters $80..$9F; 0 marks the five unassigned codes (kept as the C1 control).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Entries follow the count byte, three bytes each: a packed start date and the highest number.
// Entry 2 starts 7 bytes past Structures.
int structureOffset(int k) { return hvhoff::Structures + 1 + 3 * k; }

// The lower bound matters for an empty table, where LastStructureHighest asks for entry -1 and
// gets 0.
bool validStructureIndex(const tHvhHeader& header, int k) { return k >= 0 && k < StructureCount(header); }

// The 3 bytes beside the numbers hold the 16-bit date and the ballset.
int recordSizeOf(const tHvhHeader& header) {
    return header[hvhoff::NumbersPerDrawing] + header[hvhoff::BonusPerDrawing] + 3;
}

// Bit stream written most significant bit first (fixed-width packing).
class MsbWriter {
public:
    explicit MsbWriter(QByteArray& out) : m_out(out) {}
    void put(std::uint32_t value, int width) {
        // The mask keeps higher bits of value out of the neighbouring fields. Writing 5 and then 3
        // in 4 bits each gives the byte 0x53.
        m_acc = (m_acc << width) | (value & ((1u << width) - 1));
        m_bits += width;
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.append(char(std::uint8_t(m_acc >> m_bits)));
        }
        // Drops the bits already written, leaving at most 7 waiting for the next call.
        m_acc &= (std::uint64_t(1) << m_bits) - 1;
    }
    void finish() {
        // Pads the last byte with zeros at its low end: waiting bits 101 become 0xA0. Nothing is
        // added when the stream ends on a whole byte.
        if (m_bits > 0) m_out.append(char(std::uint8_t(m_acc << (8 - m_bits))));
        m_bits = 0;
    }

private:
    QByteArray& m_out;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
};

// Bit stream written least significant bit first (bitmap packing); finish() always adds the last byte.
class LsbWriter {
public:
    explicit LsbWriter(QByteArray& out) : m_out(out) {}
    void put(std::uint32_t value, int width) {
        // New bits go above the waiting ones, so 5 and then 3 in 4 bits each give 0x35, the
        // reverse of MsbWriter.
        m_acc |= std::uint64_t(value & ((1u << width) - 1)) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.append(char(std::uint8_t(m_acc)));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // With no bits waiting this is a zero byte, so 16 bits of data take 3 bytes.
    void finish() { m_out.append(char(std::uint8_t(m_acc))); }

private:
    QByteArray& m_out;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
};

// Bounded bit readers: past the block's end they read zero bits. While eight whole bytes remain they
// take a value from one 64-bit window (a value is at most 57 bits wide).
class MsbReader {
public:
    MsbReader(const std::uint8_t* p, std::int64_t size) : m_p(p), m_bitsTotal(size * 8) {}
    std::uint32_t get(int width) {
        if (width <= 0) return 0;
        // The window starts at the byte holding m_pos, which is at or before that bit, so this
        // test keeps all eight bytes inside the block.
        if (m_pos + 64 <= m_bitsTotal) {
            std::uint64_t window;
            std::memcpy(&window, m_p + (m_pos >> 3), 8);
            // The stream's first byte must be the window's top byte for the shifts below.
            if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
            // The left shift drops the bits of the first byte already read, the right shift brings
            // the value down. At position 10 with width 4 these are 2 and 60, which leaves stream
            // bits 10 to 13.
            const auto v = std::uint32_t((window << (m_pos & 7)) >> (64 - width));
            m_pos += width;
            return v;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i, ++m_pos) {
            v <<= 1;
            if (m_pos < m_bitsTotal) v |= (m_p[m_pos >> 3] >> (7 - (m_pos & 7))) & 1u;
        }
        return v;
    }

private:
    const std::uint8_t* m_p;
    std::int64_t m_bitsTotal;
    std::int64_t m_pos = 0;
};

class LsbReader {
public:
    LsbReader(const std::uint8_t* p, std::int64_t size) : m_p(p), m_bitsTotal(size * 8) {}
    // width 0..56
    std::uint64_t get(int width) {
        if (width <= 0) return 0;
        const std::uint64_t mask = (std::uint64_t(1) << width) - 1;
        if (m_pos + 64 <= m_bitsTotal) {
            std::uint64_t window;
            std::memcpy(&window, m_p + (m_pos >> 3), 8);
            window = le64(window);
            const std::uint64_t v = (window >> (m_pos & 7)) & mask;
            m_pos += width;
            return v;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i, ++m_pos)
            if (m_pos < m_bitsTotal && ((m_p[m_pos >> 3] >> (m_pos & 7)) & 1u)) v |= std::uint64_t(1) << i;
        return v;
    }

private:
    static std::uint64_t le64(std::uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) return v;
        else return __builtin_bswap64(v);
    }
    const std::uint8_t* m_p;
    std::int64_t m_bitsTotal;
    std::int64_t m_pos = 0;
};

// The packed layouts exist only in kind-2 files, whose count is 16 bits.
constexpr std::int64_t kMaxPackedDrawings = 0xFFFF;

} // namespace

int HistoryKindOf(const QString& fileName) {
    // The match may lie anywhere in the name, so "x.ezh.bak" is kind 3 too.
    return fileName.toLower().contains(QLatin1String(".ezh")) ? 3 : 2;
}

bool IsEzhFile(const QString& fileName) { return HistoryKindOf(fileName) == 3; }

bool ReadHeaderOnly(tHvhHeader& header, const QString& fileName) {
    ZeroHeader(header);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.read(reinterpret_cast<char*>(header.data()), kHvhHeaderSize) != kHvhHeaderSize) {
        // A short read may have filled part of the header, so it is cleared again.
        ZeroHeader(header);
        return false;
    }
    if (!HeaderHasSignature(header)) return false;
    // The file name decides the kind, whatever the file's own byte says. It is set before the
    // count is handled, because field widths depend on it.
    header[hvhoff::Kind] = std::uint8_t(HistoryKindOf(fileName));
    // A kind-2 count is 16 bits wide; clearing the upper half lets code that reads the whole dword
    // see the right count.
    if (header[hvhoff::Kind] == 2) header.setDword(hvhoff::Count, header.dword(hvhoff::Count) & 0xFFFF);
    return true;
}

void ZeroHeader(tHvhHeader& header) { header.bytes.fill(0); }

bool HeaderHasSignature(const tHvhHeader& header) {
    return header[0] == 'H' && header[1] == 'V' && header[2] == 'H';
}

std::uint32_t HeaderDrawingCount(const tHvhHeader& header) {
    const std::uint32_t count = header.dword(hvhoff::Count);
    return header[hvhoff::Kind] == 2 ? (count & 0xFFFF) : count;
}

std::uint32_t HeaderDataSize(const tHvhHeader& header) {
    // Kind 3 widens the size to 24 bits with one more byte: high 1 and low 2 give 65538.
    if (header[hvhoff::Kind] == 3)
        return (std::uint32_t(header[hvhoff::DataSizeHigh]) << 16) | header.word(hvhoff::DataSize);
    return header.word(hvhoff::DataSize);
}

void SetHeaderDataSize(tHvhHeader& header, std::uint32_t size) {
    // Written for kind 2 as well, where HeaderDataSize ignores it. A size must fit in 24 bits to
    // come back unchanged.
    header[hvhoff::DataSizeHigh] = std::uint8_t(size >> 16);
    header.setWord(hvhoff::DataSize, std::uint16_t(size));
}

std::uint32_t HeaderChecksum(const tHvhHeader& header) {
    if (header[hvhoff::Kind] == 3)
        return (std::uint32_t(header.word(hvhoff::ChecksumHigh)) << 16) | header.word(hvhoff::Checksum);
    return header.word(hvhoff::Checksum);
}

void SetHeaderChecksum(tHvhHeader& header, std::uint32_t checksum) {
    // Both halves are written whatever the kind; in kind 2 HeaderChecksum gives back only the low
    // 16 bits.
    header.setWord(hvhoff::ChecksumHigh, std::uint16_t(checksum >> 16));
    header.setWord(hvhoff::Checksum, std::uint16_t(checksum));
}

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = std::uint8_t(ch);
        // Byte 0x80 becomes U+20AC, while the unassigned 0x81 and bytes outside 0x80 to 0x9F keep
        // their own value as the character code.
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) text += QChar(kCp1252High[b - 0x80]);
        else text += QChar(b);
    }
    return text;
}

QByteArray ToWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        char out = '?';
        // These ranges have the same codes in both character sets. A character found nowhere stays
        // '?', so the result has exactly one byte per QChar.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out = char(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                // The second test takes an unassigned code back, U+0081 to byte 0x81, so each byte
                // survives the way through FromWindows1252 and back.
                if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i)) {
                    out = char(0x80 + i);
                    break;
                }
            }
        }
        bytes.append(out);
    }
    return bytes;
}

QString HeaderText(const tHvhHeader& header, int offset, int maxLen) {
    // The length byte comes from the header and may exceed the field, so it is capped at maxLen.
    const int len = std::min<int>(header[offset], maxLen);
    return FromWindows1252(QByteArray(reinterpret_cast<const char*>(header.data() + offset + 1), len));
}

void SetHeaderText(tHvhHeader& header, int offset, int maxLen, const QString& text) {
    // Cutting the characters also bounds the bytes, as the conversion gives one byte for each.
    const QByteArray bytes = ToWindows1252(text.left(maxLen));
    // Cleared first, so that a shorter text leaves no tail of the old one behind.
    std::memset(header.data() + offset + 1, 0, std::size_t(maxLen));
    std::memcpy(header.data() + offset + 1, bytes.constData(), std::size_t(bytes.size()));
    header[offset] = std::uint8_t(bytes.size());
}

// The count byte can be larger than the table; the index checks here rely on this cap to stay
// within it.
int StructureCount(const tHvhHeader& header) { return std::min<int>(header[hvhoff::Structures], kMaxStructures); }

tPackedDate StructurePackedStart(const tHvhHeader& header, int k) {
    return validStructureIndex(header, k) ? header.word(structureOffset(k)) : 0;
}

void SetStructurePackedStart(tHvhHeader& header, int k, tPackedDate start) {
    if (validStructureIndex(header, k)) header.setWord(structureOffset(k), start);
}

QDate StructureStartDate(const tHvhHeader& header, int k) {
    return validStructureIndex(header, k) ? PackedToDate(StructurePackedStart(header, k)) : QDate();
}

void SetStructureStartDate(tHvhHeader& header, int k, const QDate& start) {
    SetStructurePackedStart(header, k, DateToPacked(start));
}

int StructureHighest(const tHvhHeader& header, int k) {
    return validStructureIndex(header, k) ? header[structureOffset(k) + 2] : 0;
}

void SetStructureHighest(tHvhHeader& header, int k, int highest) {
    if (validStructureIndex(header, k)) header[structureOffset(k) + 2] = std::uint8_t(highest);
}

int LastStructureHighest(const tHvhHeader& header) { return StructureHighest(header, StructureCount(header) - 1); }

void AddStructure(tHvhHeader& header, const QDate& start, int highest) {
    const int k = StructureCount(header);
    // A full table stays as it is, and the caller is not told.
    if (k >= kMaxStructures) return;
    header[hvhoff::Structures] = std::uint8_t(k + 1);
    header.setWord(structureOffset(k), DateToPacked(start));
    header[structureOffset(k) + 2] = std::uint8_t(highest);
}

void DeleteStructure(tHvhHeader& header, int k) {
    const int count = StructureCount(header);
    // The only remaining structure cannot be deleted, so LastStructureHighest keeps an entry to
    // read.
    if (k < 0 || k >= count || count <= 1) return;
    // Moves the entries above k down by one; the ranges overlap, hence memmove. Deleting entry 1
    // of 4 moves 2 entries, 6 bytes, and the vacated last entry is then zeroed.
    std::memmove(header.data() + structureOffset(k), header.data() + structureOffset(k + 1),
                 std::size_t(3 * (count - 1 - k)));
    std::memset(header.data() + structureOffset(count - 1), 0, 3);
    header[hvhoff::Structures] = std::uint8_t(count - 1);
}

int PackedDaysInMonth(int month, int packedYear) {
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    // Packed years 2, 6 and 10 have a 29-day February.
    case 2: return (packedYear + 2) % 4 == 0 ? 29 : 28;
    default: return 31; // also for a damaged month, so the arithmetic always ends
    }
}

// Days between two packed dates, which hold the year from bit 9, the month in bits 5 to 8 and the
// day in bits 0 to 4. It walks back from the later month, adding month lengths until it meets the
// earlier one: from 27 February to 3 March in a 28-day year is 3 + 28 - 27 = 4. The answer never
// exceeds 255.
int PackedDayDiff(tPackedDate later, tPackedDate earlier) {
    int y = later >> 9, m = (later >> 5) & 15;
    const int ey = earlier >> 9, em = (earlier >> 5) & 15;
    // Within one month the answer can be negative; EncodeRecordBlock tests for that.
    if (y == ey && m == em) return (later & 31) - (earlier & 31);
    int sum = later & 31;
    for (;;) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        sum += PackedDaysInMonth(m, y);
        // Also ends the walk when later lies in a month before earlier, which going back would
        // never meet; the answer is then 255.
        if (sum > 255) return 255;
        if (y == ey && m == em) break;
    }
    return std::min(sum - (earlier & 31), 255);
}

tPackedDate PackedAddDays(int days, tPackedDate date) {
    // A negative number of days counts as 0.
    int y = date >> 9, m = (date >> 5) & 15, d = (date & 31) + std::max(days, 0);
    // Takes off one month at a time: 30 January plus 3 is day 33, over 31, so 2 February.
    while (d > PackedDaysInMonth(m, y)) {
        d -= PackedDaysInMonth(m, y);
        if (++m > 12) {
            m = 1;
            // The year has seven bits, so 127 is followed by 0.
            y = (y + 1) & 127;
        }
    }
    return tPackedDate((y << 9) | (m << 5) | d);
}

// Packs count records into the first layout that suits them: raw, bitmap or fixed width. The mode
// tells them apart: 0 is raw, bit 64 a bitmap with the gap width in the low bits, anything else
// the field width, plus 128 when ballsets are stored. DecodeRecordBlock expects this mode in the
// header, along with the same FirstDate and structures.
tRecordBlock EncodeRecordBlock(int kind, const tHvhHeader& header, const std::uint8_t* records, int count) {
    tRecordBlock block;
    const int n = header[hvhoff::NumbersPerDrawing];
    const int b = header[hvhoff::BonusPerDrawing];
    const int rs = n + b + 3;
    auto raw = [&] {
        block.mode = 0;
        block.bytes = QByteArray(reinterpret_cast<const char*>(records), qsizetype(count) * rs);
        return block;
    };
    if (kind == 3 || count <= 0) return raw();

    // Gaps: each must be below 128 days and give its date back exactly through PackedAddDays, else raw.
    tPackedDate prev = header.word(hvhoff::FirstDate);
    int maxGap = 0;
    for (int i = 0; i < count; ++i) {
        const tPackedDate date = hvhrec::date(records + std::size_t(i) * rs);
        const int gap = PackedDayDiff(date, prev);
        // The limit of 128 also catches the capped 255, and adding the gap back catches impossible
        // dates: 31 February counted from 1 February comes back as a day in March.
        if (gap < 0 || gap >= 128 || PackedAddDays(gap, prev) != date) return raw();
        maxGap = std::max(maxGap, gap);
        prev = date;
    }
    const std::uint8_t flags = header[hvhoff::Flags];
    const int h = LastStructureHighest(header);
    const int w = BitsNeeded(std::uint32_t(h));
    const int d = BitsNeeded(std::uint32_t(maxGap));

    // The bitmap holds a drawing only when its numbers are distinct, ascending, all present and within
    // 1..H, and it has no ballset.
    bool bitmap = !(flags & hvhflag::BallsetsUsed) && (flags & hvhflag::AutosortDrawings) && b == 0 && n > 9 &&
                  h > 0 && (d + h) < w * (n + b + 1);
    // Each record is checked, because a bitmap cannot give back order, repeats or a zero. One
    // drawing that does not fit rules it out for the whole block.
    for (int i = 0; bitmap && i < count; ++i) {
        const std::uint8_t* rec = records + std::size_t(i) * rs;
        if (rec[hvhrec::Ballset] != 0) bitmap = false;
        int last = 0;
        for (int p = 0; bitmap && p < n; ++p) {
            const int v = rec[hvhrec::Numbers + p];
            // With last starting at 0, one comparison refuses zeros, repeats and falling numbers.
            if (v <= last || v > h) bitmap = false;
            last = v;
        }
    }
    // The gap scan left prev at the last drawing; both writers below count again from the header's
    // first date.
    prev = header.word(hvhoff::FirstDate);
    if (bitmap) {
        // Mode 67, for example, is a bitmap with 3-bit gaps.
        block.mode = std::uint8_t(64 + d);
        block.bytes.reserve(qsizetype((std::int64_t(count) * (d + h)) / 8 + 1));
        LsbWriter out(block.bytes);
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* rec = records + std::size_t(i) * rs;
            const tPackedDate date = hvhrec::date(rec);
            out.put(std::uint32_t(PackedDayDiff(date, prev)), d);
            prev = date;
            int p = 0;
            for (int k = 1; k <= h; ++k) {
                // p follows the sorted numbers while k runs through all of them: 3 and 5 drawn
                // with h = 6 give the bits 0 0 1 0 1 0.
                const bool drawn = p < n && rec[hvhrec::Numbers + p] == k;
                if (drawn) ++p;
                out.put(drawn ? 1 : 0, 1);
            }
        }
        out.finish();
        return block;
    }

    // Fixed width: wide enough for the highest number, the largest gap and every stored value.
    bool storeBallsets = (flags & hvhflag::BallsetsUsed) != 0;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* rec = records + std::size_t(i) * rs;
        // A ballset found in a record is kept even when the header's flag is off.
        if (rec[hvhrec::Ballset] != 0) storeBallsets = true;
        widest = std::max(widest, int(rec[hvhrec::Ballset]));
        for (int p = 0; p < n + b; ++p) widest = std::max(widest, int(rec[hvhrec::Numbers + p]));
    }
    // One width serves gaps, ballsets and numbers alike, so a highest number of 49 makes each
    // field at least 6 bits wide, gaps included.
    const int width = std::max({w, d, BitsNeeded(std::uint32_t(widest))});
    block.mode = std::uint8_t(width | (storeBallsets ? 128 : 0));
    block.bytes.reserve(qsizetype((std::int64_t(count) * width * (n + b + 2) + 7) / 8));
    MsbWriter out(block.bytes);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* rec = records + std::size_t(i) * rs;
        const tPackedDate date = hvhrec::date(rec);
        out.put(std::uint32_t(PackedDayDiff(date, prev)), width);
        prev = date;
        // The order is gap, ballset if stored, then the numbers with the bonus numbers;
        // DecodeRecordBlock must read in the same order.
        if (storeBallsets) out.put(rec[hvhrec::Ballset], width);
        for (int p = 0; p < n + b; ++p) out.put(rec[hvhrec::Numbers + p], width);
    }
    out.finish();
    return block;
}

// Answers how many whole drawings the block can hold under the header's mode, at most count. A
// short block or an inflated count therefore gives fewer drawings, not a read past the end.
int DrawingsInBlock(const tHvhHeader& header, std::int64_t blockSize, std::int64_t count) {
    if (blockSize <= 0 || count <= 0) return 0;
    const std::uint8_t mode = header[hvhoff::Mode];
    const int n = header[hvhoff::NumbersPerDrawing];
    const int b = header[hvhoff::BonusPerDrawing];
    std::int64_t fits = 0;
    if (mode == 0) {
        fits = blockSize / (n + b + 3);
    } else if (mode & 64) {
        // A gap plus one bit per possible number: 3 + 49 = 52 bits, so 100 bytes hold 15 drawings.
        const int bits = (mode & 15) + LastStructureHighest(header);
        // Zero bits per drawing would divide by zero, so such a header fits none.
        fits = bits > 0 ? std::min(blockSize * 8 / bits, kMaxPackedDrawings) : 0;
    } else {
        // The 1 is the gap field. Six numbers and one bonus at 6 bits without ballsets take 48
        // bits, so 100 bytes hold 16 drawings.
        const int bits = (mode & 15) * (1 + ((mode & 128) ? 1 : 0) + n + b);
        fits = bits > 0 ? std::min(blockSize * 8 / bits, kMaxPackedDrawings) : 0;
    }
    return int(std::min({fits, count, std::int64_t(0x7FFFFFFF)}));
}

// Unpacks up to count drawings into records and answers how many it wrote; the buffer needs a full
// record for each. Packed dates are running sums of gaps from FirstDate, so decoding has to start
// at the block's first drawing.
int DecodeRecordBlock(const tHvhHeader& header, const std::uint8_t* block, std::int64_t blockSize,
                      std::uint8_t* records, int count) {
    const int whole = std::min(count, DrawingsInBlock(header, blockSize, count));
    if (whole <= 0) return 0;
    const std::uint8_t mode = header[hvhoff::Mode];
    const int n = header[hvhoff::NumbersPerDrawing];
    const int b = header[hvhoff::BonusPerDrawing];
    const int rs = recordSizeOf(header);
    if (mode == 0) {
        std::memcpy(records, block, std::size_t(whole) * std::size_t(rs));
        return whole;
    }
    tPackedDate date = header.word(hvhoff::FirstDate);
    if (mode & 64) {
        const int d = mode & 15;
        const int h = LastStructureHighest(header);
        LsbReader in(block, blockSize);
        for (int i = 0; i < whole; ++i) {
            std::uint8_t* rec = records + std::size_t(i) * rs;
            date = PackedAddDays(int(in.get(d)), date);
            hvhrec::setDate(rec, date);
            rec[hvhrec::Ballset] = 0;
            // Presence bits in chunks: the set bits of each chunk name the numbers in ascending order.
            int p = 0;
            // 56 is the widest value LsbReader gives at once; a highest number of 80 is read as 56
            // and then 24 bits.
            for (int k = 1; k <= h; k += 56) {
                const int width = std::min(56, h - k + 1);
                // Each round takes the lowest set bit and clears it: bits 2 and 4 of the first
                // chunk are numbers 3 and 5. The limit on p keeps surplus bits from running past
                // the record, and as the whole chunk is already read the next one still starts in
                // the right place.
                for (std::uint64_t bits = in.get(width); bits && p < n + b; bits &= bits - 1)
                    rec[hvhrec::Numbers + p++] = std::uint8_t(k + std::countr_zero(bits));
            }
        }
        return whole;
    }
    const int width = mode & 15;
    const bool ballsets = (mode & 128) != 0;
    MsbReader in(block, blockSize);
    for (int i = 0; i < whole; ++i) {
        std::uint8_t* rec = records + std::size_t(i) * rs;
        date = PackedAddDays(int(in.get(width)), date);
        hvhrec::setDate(rec, date);
        // Without stored ballsets no bits are read here, since reading any would shift all the
        // fields after it.
        rec[hvhrec::Ballset] = ballsets ? std::uint8_t(in.get(width)) : 0;
        for (int p = 0; p < n + b; ++p) rec[hvhrec::Numbers + p] = std::uint8_t(in.get(width));
    }
    return whole;
}
