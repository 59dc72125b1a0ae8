// tHvh: loading, saving, the modified state, the game description and single drawings.
#include "hvhu.h"

#include "CoreMessage.h"
#include "TarqNumbers.h"
#include "uLogging.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <tuple>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Holds one drawing history in memory as a 256-byte header plus a flat array of equal-sized
// records, and moves it between there and disk. Loading checks the header, decodes the block,
// drops unfinished drawings from the end, settles the active range and only then takes the
// snapshot that IsModified compares with. Saving sorts and trims the records, fills in the derived
// header fields, encodes the block and replaces the file whole. A separate stamp of the file's
// size and CRC tells whether somebody else changed it meanwhile. Callers number drawings from 1,
// while the record array starts at 0.
constexpr int kNotesLine = 39;
// A save's own copy is renamed within moments; one this old was left by a save that never finished.
constexpr int kStaleSaveCopySeconds = 60;

// Read-only when the owner may not write it, when we may not, or when nothing can be learnt of it.
bool fileIsReadOnly(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return true;
    // The two tests differ for a privileged user: a file with mode 0444 is writable to root, but
    // its missing owner bit still makes it read-only here.
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

// Seconds since the epoch, with 0 standing for a file that does not exist.
qint64 fileDateOf(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
}

// The numbers 5, 12 and 33 give "05-12-33"; n = 0 gives an empty string.
QString twoDigitGroups(const std::uint8_t* numbers, int n) {
    QString text;
    text.reserve(n * 3);
    for (int p = 0; p < n; ++p) {
        if (p) text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(int(numbers[p]), 2, 10, QLatin1Char('0'));
    }
    return text;
}

} // namespace

tHvh::tHvh() = default;

tHvh::tDiskStamp tHvh::diskStampOf(const QString& fileName) {
    tDiskStamp stamp;
    struct stat st {};
    // Directories and devices are turned away before opening, and so are pipes, where the open
    // itself could block. Each early return leaves known unset, which FileChangedOnDisk takes as
    // nothing to compare with.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return stamp;
    // Read and summed a piece at a time through one buffer that stays in the cache (not mapped: another
    // program cutting the file short would then end this one).
    QByteArray piece(1 << 20, Qt::Uninitialized);
    // 0 is the CRC of no bytes, so the first crc32_combine simply yields the first piece's
    // checksum; later ones join neighbouring pieces as if summed in one run.
    uLong crc = 0;
    qint64 size = 0;
    for (qint64 n; (n = file.read(piece.data(), piece.size())) > 0; size += n)
        crc = crc32_combine(crc, Crc32(piece.constData(), n), z_off_t(n));
    // The size is the number of bytes summed, not the one stat gave, so size and checksum describe
    // the same content even if the file grew in between.
    stamp.size = size;
    stamp.checksum = std::uint32_t(crc);
    stamp.known = true;
    return stamp;
}

// A file that has vanished counts as unchanged, since it holds no drawings of others that a save
// could overwrite.
bool tHvh::FileChangedOnDisk() const {
    if (!m_disk.known || m_fileName.isEmpty()) return false;
    struct stat st {};
    if (::stat(QFile::encodeName(m_fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A differing size settles it without reading; only a file of equal size costs a full pass
    // through diskStampOf.
    if (qint64(st.st_size) != m_disk.size) return true;
    // Only different content is a change: a new time alone (a touch, a copy, a backup tool) is none, and
    // a change within the same time and size still shows.
    const tDiskStamp now = diskStampOf(m_fileName);
    // The size is compared again because the file may have changed between the stat and this
    // reading.
    return now.known && (now.size != m_disk.size || now.checksum != m_disk.checksum);
}

void tHvh::removeStaleSaveCopies() const {
    // A save writes "<name>.XXXXXX" beside the file and renames it; a save killed before the rename
    // leaves that copy behind. Only copies of this file, old enough that no save still writes them.
    const QFileInfo info(m_fileName);
    const QString name = info.fileName();
    if (name.isEmpty()) return;
    const QDir folder = info.dir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleSaveCopySeconds);
    const QStringList copies =
        folder.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& copy : copies) {
        // Skips the name and the dot, leaving the six characters that the pattern let through.
        const QString suffix = copy.mid(name.size() + 1);
        // Only ASCII letters and digits pass, so "game.hvh.old-01" is kept because of its dash.
        const bool generated = std::all_of(suffix.begin(), suffix.end(),
                                           [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        const QFileInfo file(folder.filePath(copy));
        if (!generated || file.lastModified().toUTC() > before) continue;
        if (QFile::remove(file.filePath()))
            Log(QStringLiteral("Removed %1, left by an interrupted save").arg(file.filePath()));
    }
}

tHvh::~tHvh() { Clear(); }

// Leaves m_kind, m_readOnly, m_new and m_fileDate as they are; callers that need those reset do it
// themselves, as LoadFromFile does.
void tHvh::Clear() {
    m_records.clear();
    m_records.shrink_to_fit();
    m_count = 0;
    ZeroHeader(m_header);
    ZeroHeader(m_savedHeader);
    m_fileName.clear();
    m_disk = {};
    m_loaded = false;
    m_temporary = false;
    m_zeroBased = false;
    // Checksums are unsigned 32-bit values held in a wider signed field, so -1 can equal none of
    // them.
    m_savedChecksum = -1;
}

void tHvh::ClearForNew() {
    Clear();
    m_new = true;
}

// Keeps m_count and the header's count field in step. It does not resize m_records; callers do
// that themselves.
void tHvh::setCount(int count) {
    m_count = count;
    m_header.setDword(hvhoff::Count, std::uint32_t(count));
}

// Reads from image when one is given and long enough, otherwise from the file. On success m_loaded
// is set and the snapshot taken; on failure m_lastError holds the reason, and m_lastErrorShown
// tells that CoreMessage has already displayed it.
bool tHvh::LoadFromFile(const QString& fileName, const QByteArray* image, qint64 imageDate) {
    m_lastError.clear();
    m_lastErrorShown = false;
    // Tested before anything is cleared, so a wrong path leaves the history now in memory
    // untouched.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        m_lastError = QStringLiteral("The file does not exist.");
        return false;
    }
    if (m_loaded || !m_records.empty()) Clear();
    m_new = false;
    m_fileName = fileName;
    m_kind = HistoryKindOf(fileName);
    ZeroHeader(m_header);

    // Taken before reading, so a change made while loading shows as a change at the next save.
    m_disk = diskStampOf(fileName);
    QFile file(fileName);
    QString why;
    // An image of 256 bytes or fewer has no block behind its header and is passed over in favour
    // of the file.
    if (image && image->size() > kHvhHeaderSize) {
        std::memcpy(m_header.data(), image->constData(), kHvhHeaderSize);
        m_fileDate = imageDate;
    } else if (!file.open(QIODevice::ReadOnly)) {
        // Fetched at once, before another call can overwrite errno.
        const int error = errno;
        why = file.errorString();
        CoreMessage(QStringLiteral("Error"),
                    QStringLiteral("Unable to Open file %1 (Error %2). %3").arg(fileName).arg(error).arg(why),
                    tCoreMessageKind::Warning);
        m_lastErrorShown = true;
    } else {
        const qint64 got = file.read(reinterpret_cast<char*>(m_header.data()), kHvhHeaderSize);
        if (got != kHvhHeaderSize) {
            // A partial header may still begin with a good signature; zeroing it makes the check
            // below refuse the file.
            ZeroHeader(m_header);
            why = got <= 0 && file.size() == 0
                      ? QStringLiteral("The file is empty.")
                      : QStringLiteral("The file is too short to be a history file.");
        }
        m_fileDate = fileDateOf(fileName);
    }

    // Failed opens and short reads end up here too, because both leave a zeroed header; why then
    // carries the more exact reason.
    if (!HeaderHasSignature(m_header)) {
        m_fileDate = 0;
        Clear();
        m_lastError = !why.isEmpty() ? why
                                     : QStringLiteral("The file is not a history file: its header is missing "
                                                      "or damaged.");
        return false;
    }
    // A record shape the format does not allow cannot be read safely.
    if (NumbersPlusBonus() > kMaxNumbersPerDrawing) {
        const QString text = QStringLiteral("The file %1 is not a valid history file: it claims %2 main and "
                                            "%3 bonus numbers per drawing.")
                                 .arg(fileName)
                                 .arg(NumbersPerDrawing())
                                 .arg(BonusPerDrawing());
        CoreMessage(QStringLiteral("Error"), text, tCoreMessageKind::Warning);
        m_fileDate = 0;
        Clear();
        m_lastError = text;
        m_lastErrorShown = true;
        return false;
    }
    // Count and block size as the file's own kind describes them, so a file renamed to the other kind
    // still reads whole.
    const std::uint8_t storedKind = m_header[hvhoff::Kind];
    // A kind-2 count uses 15 bits; a stored 0x00018005 reads as 5.
    if (storedKind == 2) m_header.setDword(hvhoff::Count, m_header.dword(hvhoff::Count) & 0x7FFF);
    const std::uint32_t dataSize = HeaderDataSize(m_header);
    // Capped so that the conversion to int cannot turn negative.
    m_count = int(std::min<std::uint32_t>(HeaderDrawingCount(m_header), 0x7FFFFFFF));
    // From here on the kind follows the file name. BlockChecksum picks its algorithm by this byte,
    // so it has to be in place before the snapshot.
    m_header[hvhoff::Kind] = std::uint8_t(m_kind);
    // Set before the range is worked out: StructureBonusHighest and DrawingPackedDate answer 0
    // while nothing is loaded.
    m_loaded = true;
    m_readOnly = fileIsReadOnly(fileName);

    // Bonus numbers drawn from the main pool are analysed along with the main ones. With 6 + 1
    // numbers that gives positions 1 to 7; a separate pool starts left out, giving 1 to 6.
    SetBonusMode(BonusPerDrawing() == 0 ? bmNoBonus : HasSeparateBonusPool() ? bmLeftOut : bmIncluded);

    bool anyWeight = false;
    // Eight zero weights mean none were stored, and all become 1. This happens before the
    // snapshot, so the default does not count as a change by the user.
    for (int k = 1; k <= 8; ++k) anyWeight = anyWeight || PickWeight(k) != 0;
    if (!anyWeight)
        for (int k = 1; k <= 8; ++k) SetPickWeight(k, 1);

    readRecords(file, image, dataSize);

    // The stored range, against the drawings actually read.
    const auto stored = std::int16_t(m_header.word(hvhoff::Range));
    // A negative value means the last n drawings. With 0xFFCE = -50 and 200 drawings the range
    // starts at 200 - 50 + 1 = 151; with only 30 drawings n is cut to 30 and it starts at 1.
    if (stored < 0) {
        const int n = std::min(-int(stored), m_count);
        m_lastN = -n;
        m_rangeFirst = std::max(1, m_count - n + 1);
    } else {
        m_header.setWord(hvhoff::Range, std::uint16_t(stored == 0 ? 1 : stored));
        // A start past the drawings read (a damaged or shortened file) starts at the last drawing.
        m_rangeFirst = std::clamp(int(stored), 1, std::max(1, m_count));
        m_lastN = 0;
    }
    // Needs the final count, after readRecords has dropped what it could not read or keep.
    m_rangeLast = m_count;
    RecomputeRangeLimits();

    // Taken last, so the adjustments made while loading (kind, weights, range, dropped tail) do
    // not make a freshly opened history look modified.
    m_savedHeader = m_header;
    m_savedChecksum = m_records.empty() ? 0 : BlockChecksum(m_records.data(), std::int64_t(m_records.size()));
    if (!image) removeStaleSaveCopies();
    return true;
}

// Fills m_records from the image or the file and sets the count to what was really decoded.
// dataSize is passed in because the header's kind byte may have changed since the size was read.
void tHvh::readRecords(QFile& file, const QByteArray* image, std::uint32_t dataSize) {
    if (!m_records.empty()) return;
    // Taken before anything else, so a game whose lowest number is 0 says so also without drawings.
    m_zeroBased = flag(hvhflag::ZeroBased);
    if (dataSize == 0) {
        setCount(0);
        ClearPicks();
        return;
    }
    // Remembered because setCount below replaces m_count, and the comparison at the end needs the
    // header's claim.
    const int claimed = m_count;
    const std::size_t rs = std::size_t(RecordSize());
    int read = 0;
    // An image that ends before the block does is not decoded in part; the file is opened and read
    // instead.
    if (image && image->size() >= qsizetype(kHvhHeaderSize) + qsizetype(dataSize)) {
        const auto* block = reinterpret_cast<const std::uint8_t*>(image->constData()) + kHvhHeaderSize;
        // The allocation follows what the block can hold, not merely what the header claims.
        const int whole = DrawingsInBlock(m_header, dataSize, claimed);
        m_records.assign(std::size_t(whole) * rs, 0);
        read = DecodeRecordBlock(m_header, block, dataSize, m_records.data(), whole);
    } else if ((file.isOpen() || file.open(QIODevice::ReadOnly)) && file.seek(kHvhHeaderSize)) {
        // One read of the block (the picks record that older files carry after it is not needed): a raw
        // block goes straight into the records, a packed one through a buffer and one decoding pass.
        const std::int64_t onDisk = std::clamp<std::int64_t>(file.size() - kHvhHeaderSize, 0, dataSize);
        const int whole = DrawingsInBlock(m_header, onDisk, claimed);
        if (m_header[hvhoff::Mode] == 0) {
            m_records.resize(std::size_t(whole) * rs);
            const qint64 got = file.read(reinterpret_cast<char*>(m_records.data()), qint64(m_records.size()));
            // An incomplete record at the end is dropped: with 10-byte records, 95 bytes give 9
            // drawings. A failed read, -1, counts as 0 bytes.
            read = int(std::max<qint64>(got, 0) / qint64(rs));
            m_records.resize(std::size_t(read) * rs);
        } else {
            QByteArray buffer(qsizetype(onDisk), Qt::Uninitialized);
            const qint64 got = std::max<qint64>(file.read(buffer.data(), onDisk), 0);
            // Worked out again from the bytes received, which may be fewer than the file size
            // promised.
            const int fits = DrawingsInBlock(m_header, got, whole);
            m_records.assign(std::size_t(fits) * rs, 0);
            read = DecodeRecordBlock(m_header, reinterpret_cast<const std::uint8_t*>(buffer.constData()), got,
                                     m_records.data(), fits);
        }
    }
    file.close();
    ClearPicks();
    setCount(read);

    if (read < claimed) {
        // Saving this would write the loss over the real file: keep what could be read, but read-only.
        m_readOnly = true;
        Log(QStringLiteral("Damaged history %1: %2 of %3 drawings read").arg(m_fileName).arg(read).arg(claimed));
        CoreMessage(QStringLiteral("Error"),
                    QStringLiteral("The history file %1 is damaged: only %2 of its %3 drawings could be read. "
                                   "It is opened read-only so that saving cannot overwrite it.")
                        .arg(m_fileName)
                        .arg(read)
                        .arg(claimed),
                    tCoreMessageKind::Warning);
    }
    // Comes after the damage check, which compares the decoded count, so unfinished drawings at
    // the end do not turn the file read-only.
    dropIncompleteTail();
}

// Walks back from the end and stops at the first complete drawing. If drawings 99 and 100 of 100
// each have a zero among their main numbers, 98 remain; a zero in drawing 50 stays where it is.
// Bonus numbers are not looked at.
void tHvh::dropIncompleteTail() {
    const int rs = RecordSize();
    const int n = NumbersPerDrawing();
    int count = m_count;
    while (count > 0) {
        const std::uint8_t* rec = m_records.data() + std::size_t(count - 1) * rs + hvhrec::Numbers;
        if (std::find(rec, rec + n, std::uint8_t(0)) == rec + n) break;
        --count;
    }
    if (count != m_count) {
        m_records.resize(std::size_t(count) * rs);
        setCount(count);
    }
}

// Makes the same walk as dropIncompleteTail without changing anything. It must run before that
// method, while the records still hold the dates it lists.
void tHvh::reportIncompleteTail() const {
    const int rs = RecordSize();
    const int n = NumbersPerDrawing();
    QStringList dates;
    for (int count = m_count; count > 0; --count) {
        const std::uint8_t* rec = m_records.data() + std::size_t(count - 1) * rs + hvhrec::Numbers;
        if (std::find(rec, rec + n, std::uint8_t(0)) == rec + n) break;
        // Prepended, because the walk runs backwards and the message should list the dates in file
        // order.
        dates.prepend(DrawingDateText(count));
    }
    if (dates.isEmpty()) return;
    const QString text =
        QStringLiteral(
            "%1 incomplete drawing(s) of %2 (%3) cannot be kept at the end of the file and are left "
            "out of the save. Complete them to keep them.")
            .arg(dates.size())
            .arg(m_fileName, dates.join(QStringLiteral(", ")));
    Log(text);
    CoreMessage(QStringLiteral("Save History"), text, tCoreMessageKind::Warning);
}

// Counts back from the end, so dates a, b, b, b give 3. It finds all drawings of that date only
// when the records are sorted.
int tHvh::sameDateAsLast() const {
    if (m_count == 0) return 0;
    const tPackedDate last = DrawingPackedDate(m_count);
    int same = 0;
    for (int i = m_count; i >= 1 && DrawingPackedDate(i) == last; --i) ++same;
    return same;
}

// Changes the history in memory as well as the file: records are sorted, unfinished ones removed
// and the oldest dropped beyond the kind's limit. After a conflict m_saveConflict is set, and a
// second call with overwriteChanged writes anyway.
bool tHvh::SaveToFile(bool overwriteChanged) {
    m_lastError.clear();
    m_lastErrorShown = false;
    m_saveConflict = false;
    if (m_readOnly || m_temporary || !m_loaded) {
        m_lastError = m_loaded ? QStringLiteral("The history is read-only or a filtered copy.")
                               : QStringLiteral("No history is loaded.");
        return false;
    }
    // Another program or user saved the file since it was read here: writing now would lose their
    // drawings without a word.
    if (!overwriteChanged && FileChangedOnDisk()) {
        m_saveConflict = true;
        m_lastError = QStringLiteral("The file was changed on disk by another program or user since it was "
                                     "opened here.");
        Log(QStringLiteral("Not saved, %1 changed on disk since it was loaded").arg(m_fileName));
        return false;
    }
    // A history that has no kind yet is written as kind 2.
    if (m_kind == 0) m_kind = 2;
    m_header[0] = 'H';
    m_header[1] = 'V';
    m_header[2] = 'H';
    m_header[hvhoff::Kind] = std::uint8_t(m_kind);

    if (m_count > 0) {
        // Sorted first: the reader drops incomplete drawings from the end of the file, so the ones that
        // end up last are left out here, and said so, rather than lost at the next load.
        SortDrawings();
        // The order matters: the report reads the drawings that the next call removes, and
        // trimming comes last so that unfinished drawings do not push complete ones out.
        reportIncompleteTail();
        dropIncompleteTail();
        TrimToMaxDrawings();
    }
    // Asked again, since dropping the tail may have left nothing.
    if (m_count > 0) {
        const tPackedDate first = DrawingPackedDate(1);
        m_header.setWord(hvhoff::FirstDate, first);
        SetStructurePackedStart(m_header, 0, first);
        // A positive m_lastN is stored negated, 50 as 0xFFCE. Loading leaves m_lastN at zero or
        // below, so a range merely read from the file keeps its stored value, even where it asks
        // for more drawings than there are.
        if (m_lastN > 0) m_header.setWord(hvhoff::Range, std::uint16_t(-m_lastN));
    }
    // Loading reads a stored 0 as 1 and writes the 1 back; writing it now keeps a re-save identical.
    if (m_header.word(hvhoff::Range) == 0) m_header.setWord(hvhoff::Range, 1);
    // Cleared first, so an empty history carries no size, checksum or mode from an earlier save.
    SetHeaderDataSize(m_header, 0);
    SetHeaderChecksum(m_header, 0);
    m_header[hvhoff::Mode] = 0;

    tRecordBlock block;
    std::uint32_t blockCrc = 0;
    if (m_count > 0) {
        m_header.setWord(hvhoff::LastDate, DrawingPackedDate(m_count));
        m_header[hvhoff::SameDateCount] = std::uint8_t(std::min(sameDateAsLast(), 255));
        // The first date must already be in the header, because the packings count their gaps from
        // it.
        block = EncodeRecordBlock(m_kind, m_header, m_records.data(), m_count);
        m_header[hvhoff::Mode] = block.mode;
        SetHeaderDataSize(m_header, std::uint32_t(block.bytes.size()));
        // Needed for both kinds, as the disk stamp below is built from it; only kind 3 also stores
        // it in the header, while kind 2 stores a 16-bit checksum.
        blockCrc = Crc32(block.bytes.constData(), block.bytes.size());
        SetHeaderChecksum(m_header, m_kind == 3 ? blockCrc : Crc16(block.bytes.constData(), block.bytes.size()));
    }
    setCount(m_count);

    if (!writeFile(block.bytes)) {
        // Keeps IsModified true after a failure, so the changes still count as unsaved.
        SetModified(true);
        return false;
    }
    m_fileDate = fileDateOf(m_fileName);
    // The file now holds the header and the block just written: its stamp comes from them, not from
    // reading the file back.
    m_disk.known = true;
    m_disk.size = kHvhHeaderSize + block.bytes.size();
    // Joining the header's CRC with the block's gives the CRC of the whole file, the same value
    // diskStampOf would find. With no drawings the block adds 0 bytes and the header's CRC stands
    // alone.
    m_disk.checksum = std::uint32_t(crc32_combine(crc32(0L, m_header.data(), kHvhHeaderSize), blockCrc,
                                                  z_off_t(block.bytes.size())));
    // A .ezh block is the records as they are, so its checksum is the records' one as well.
    if (m_kind == 3 && block.mode == 0 && qsizetype(m_records.size()) == block.bytes.size()) {
        m_savedChecksum = blockCrc;
        m_savedHeader = m_header;
    } else {
        SetModified(false);
    }
    // The tail or the trimming may have taken away drawings the range still ended at.
    if (m_count < m_rangeLast) SetRangeEnd(m_count);
    removeStaleSaveCopies();
    return true;
}

// QSaveFile writes to a temporary file beside the target and commit renames it over, so a failure
// at any step leaves the previous file as it was.
bool tHvh::writeFile(const QByteArray& block) {
    QSaveFile file(m_fileName);
    // Unbuffered, so a write that stops part-way (a full disk) is seen here; a buffered one can be
    // committed cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_lastError = file.errorString();
        Log(QStringLiteral("Cannot create %1: %2").arg(m_fileName, m_lastError));
        return false;
    }
    // A short write is carried on, so a full disk answers with its reason rather than a bare shortfall.
    auto writeAll = [&file](const char* data, qint64 size) {
        while (size > 0) {
            const qint64 n = file.write(data, size);
            // Stopping at 0 as well as at an error keeps the loop from running forever without
            // progress.
            if (n <= 0) return false;
            data += n;
            size -= n;
        }
        return true;
    };
    const bool written = writeAll(reinterpret_cast<const char*>(m_header.data()), kHvhHeaderSize) &&
                         writeAll(block.constData(), block.size());
    if (!written || !file.commit()) {
        // Read before cancelWriting, while it still describes the failure.
        m_lastError = file.errorString();
        Log(QStringLiteral("Cannot write %1: %2").arg(m_fileName, m_lastError));
        file.cancelWriting();
        return false;
    }
    return true;
}

// Saves through a second object, so sorting, trimming and the new kind touch neither this history
// nor its link to its own file.
bool tHvh::saveCopyOfKind(const QString& target, int kind) const {
    tHvh copy;
    copy.m_header = m_header;
    copy.m_kind = kind;
    copy.m_fileName = target;
    // Lets a read-only or filtered history be written to another file, which SaveToFile would
    // otherwise refuse.
    copy.m_readOnly = false;
    copy.m_temporary = false;
    copy.m_loaded = true;
    copy.m_records = m_records;
    copy.m_count = m_count;
    return copy.SaveToFile();
}

// The target must be named as .ezh, because loading takes the kind from the name.
bool tHvh::SaveCopyAsEzh(const QString& target, bool overwrite) const {
    if (m_kind != 2 || !IsEzhFile(target) || (!overwrite && QFileInfo::exists(target))) return false;
    return saveCopyOfKind(target, 3);
}

// Kind 2 holds fewer drawings, so the copy keeps only the newest that fit: 6549 with 10-byte
// records.
bool tHvh::SaveCopyAsHvh(const QString& target) const {
    if (m_kind != 3 || !target.toLower().contains(QLatin1String(".hvh"))) return false;
    return saveCopyOfKind(target, 2);
}

// Takes over header and records but keeps this object's file name, disk stamp and m_kind.
void tHvh::Assign(const tHvh& other) {
    // ReplaceRecords would otherwise refill the vector from its own storage.
    if (&other == this) return;
    // Goes first, because the header defines the record size that ReplaceRecords divides by.
    m_header = other.m_header;
    m_zeroBased = flag(hvhflag::ZeroBased);
    SetBonusMode(m_bonusMode); // the positions in use follow the new shape
    ReplaceRecords(other.m_records.data(), std::int64_t(other.m_count) * other.RecordSize());
}

// Only the last extension goes: "My.Game.hvh" gives "my.game".
QString tHvh::BareFileName() const { return QFileInfo(m_fileName).completeBaseName().toLower(); }

void tHvh::RestoreFileBinding(const tFileBinding& binding) {
    m_fileName = binding.fileName;
    // Belongs with the file name: FileChangedOnDisk compares this stamp with the file of that
    // name.
    m_disk = binding.disk;
    m_temporary = binding.temporary;
    m_readOnly = binding.readOnly;
    // A failed save marks the history modified; what was saved before still matches its file.
    SetModified(binding.modified);
}

void tHvh::SetTemporary(bool temporary) {
    m_temporary = temporary;
    // Switching temporary off does not lift the read-only state; RestoreFileBinding puts the
    // earlier one back.
    if (temporary) m_readOnly = true;
}

bool tHvh::IsModified() const {
    if (!m_loaded) return false;
    if (m_header != m_savedHeader) {
        // The active range alone is no change to the file: it is written into the file only when the
        // user asks for it (and saved at once then).
        tHvhHeader rangeAside = m_header;
        rangeAside.setWord(hvhoff::Range, m_savedHeader.word(hvhoff::Range));
        if (rangeAside != m_savedHeader) return true;
    }
    // Removing every drawing is still noticed, through the count in the header compared above.
    if (m_records.empty()) return false;
    return std::int64_t(BlockChecksum(m_records.data(), std::int64_t(m_records.size()))) != m_savedChecksum;
}

void tHvh::SetModified(bool modified) {
    if (modified) {
        // Two marks are set because either may be skipped: the impossible checksum is not
        // consulted when there are no records, and the altered count covers that case.
        m_savedHeader.setDword(hvhoff::Count, 0xFFFF);
        m_savedChecksum = -1;
    } else {
        m_savedChecksum = m_records.empty() ? 0 : BlockChecksum(m_records.data(), std::int64_t(m_records.size()));
        m_savedHeader = m_header;
    }
}

// Runs over the decoded records, so for a packed block it differs from the checksum stored in the
// header.
std::uint32_t tHvh::BlockChecksum(const std::uint8_t* bytes, std::int64_t length) const {
    return m_header[hvhoff::Kind] < 3 ? Crc16(bytes, length) : Crc32(bytes, length);
}

void tHvh::setFlag(std::uint8_t bit, bool on) {
    m_header[hvhoff::Flags] = std::uint8_t(on ? (m_header[hvhoff::Flags] | bit) : (m_header[hvhoff::Flags] & ~bit));
}

void tHvh::setOption(std::uint8_t bit, bool on) {
    m_header[hvhoff::Options] =
        std::uint8_t(on ? (m_header[hvhoff::Options] | bit) : (m_header[hvhoff::Options] & ~bit));
}

QString tHvh::GameName() const { return HeaderText(m_header, hvhoff::GameName, 29); }

void tHvh::SetGameName(const QString& name) { SetHeaderText(m_header, hvhoff::GameName, 29, name); }

QString tHvh::BonusCaption() const {
    const QString caption = HeaderText(m_header, hvhoff::BonusCaption, 30);
    // The default depends on the pool and is only answered, not written into the header.
    if (!caption.isEmpty()) return caption;
    return HasSeparateBonusPool() ? QStringLiteral("Powerball") : QStringLiteral("Bonus");
}

void tHvh::SetBonusCaption(const QString& caption) { SetHeaderText(m_header, hvhoff::BonusCaption, 30, caption); }

// The blank between the halves restores the one SetNotes removes when it splits; trimming takes it
// away again if the second half is empty.
QString tHvh::Notes() const {
    return (HeaderText(m_header, hvhoff::Notes1, kNotesLine) + QLatin1Char(' ') +
            HeaderText(m_header, hvhoff::Notes2, kNotesLine))
        .trimmed();
}

void tHvh::SetNotes(const QString& text) {
    QString first = text, second;
    if (text.size() >= kNotesLine + 1) {
        // Splits at the last blank among the first 39 characters so that no word is cut. With that
        // blank at index 35, the first field gets 35 characters and the second starts at index 36.
        const qsizetype blank = text.left(kNotesLine).lastIndexOf(QLatin1Char(' '));
        if (blank >= 0) {
            first = text.left(blank);
            second = text.mid(blank + 1);
        } else {
            first = text.left(kNotesLine);
            second = text.mid(kNotesLine + 1);
        }
    }
    SetHeaderText(m_header, hvhoff::Notes1, kNotesLine, first);
    SetHeaderText(m_header, hvhoff::Notes2, kNotesLine, second);
}

// 0 means no ballsets, 1 numbers, 2 letters. The letter bit counts only while the used bit is set.
int tHvh::DrawTagKind() const {
    if (!flag(hvhflag::BallsetsUsed)) return 0;
    return flag(hvhflag::BallsetLetters) ? 2 : 1;
}

void tHvh::SetDrawTagKind(int kind) {
    setFlag(hvhflag::BallsetsUsed, kind == 1 || kind == 2);
    setFlag(hvhflag::BallsetLetters, kind == 2);
}

void tHvh::SetZeroBased(bool on) {
    // The setting lives both here and in the header flag, and the two must change together.
    m_zeroBased = on;
    setFlag(hvhflag::ZeroBased, on);
}

int tHvh::PickWeight(int k) const { return k >= 1 && k <= 8 ? m_header[hvhoff::PickWeights + k - 1] : 0; }

void tHvh::SetPickWeight(int k, int weight) {
    if (k >= 1 && k <= 8) m_header[hvhoff::PickWeights + k - 1] = std::uint8_t(weight);
}

QDate tHvh::FirstDate() const {
    const tPackedDate first = m_header.word(hvhoff::FirstDate);
    // A history without a first date answers today.
    return first == 0 ? QDate::currentDate() : PackedToDate(first);
}

QDate tHvh::LastDate() const { return PackedToDate(m_header.word(hvhoff::LastDate)); }

void tHvh::SetFirstDate(const QDate& date) {
    m_header.setWord(hvhoff::FirstDate, DateToPacked(date));
    // The last date is filled in only while it is empty; an existing one stays.
    if (m_header.word(hvhoff::LastDate) == 0) m_header.setWord(hvhoff::LastDate, DateToPacked(date));
}

std::uint8_t* tHvh::DrawingRecord(int i) {
    return const_cast<std::uint8_t*>(static_cast<const tHvh*>(this)->DrawingRecord(i));
}

// Null only when there are no records; any other number is brought into range. With 10 drawings, 0
// gives the first and 11 the last, and -1 also gives the last because it turns into a huge
// unsigned value. A caller that writes through the pointer must therefore have checked its number.
const std::uint8_t* tHvh::DrawingRecord(int i) const {
    if (m_records.empty() || m_count == 0) return nullptr;
    std::size_t index = 0;
    if (unsigned(i) > unsigned(m_count)) index = std::size_t(m_count - 1);
    else if (i > 0) index = std::size_t(i - 1);
    return m_records.data() + index * std::size_t(RecordSize());
}

tPackedDate tHvh::DrawingPackedDate(int i) const {
    // Unlike DrawingRecord, a number past the end answers 0 here instead of the last drawing's
    // date.
    if (!m_loaded || m_count == 0 || unsigned(i) > unsigned(m_count)) return 0;
    return hvhrec::date(DrawingRecord(i));
}

QDate tHvh::DrawingDate(int i) const {
    // Clamped first, so a negative number means the first drawing here. The upper bound of at
    // least 1 keeps the clamp valid for an empty history.
    const std::uint8_t* rec = DrawingRecord(std::clamp(i, 1, std::max(m_count, 1)));
    if (!rec || hvhrec::date(rec) == 0) return FirstDate();
    return PackedToDate(hvhrec::date(rec));
}

void tHvh::SetDrawingDate(int i, const QDate& date) {
    std::uint8_t* rec = DrawingRecord(i);
    if (!rec) return;
    const tPackedDate packed = DateToPacked(date);
    if (hvhrec::date(rec) == packed) return;
    hvhrec::setDate(rec, packed);
    // Worked out from the pointer, not from i, since DrawingRecord may have moved i into range.
    const std::size_t index = std::size_t(rec - m_records.data()) / std::size_t(RecordSize());
    // Keeps the header's dates in line with the end records. The records are not reordered here;
    // SaveToFile sorts them.
    if (index == 0) m_header.setWord(hvhoff::FirstDate, packed);
    if (index + 1 == std::size_t(m_count)) m_header.setWord(hvhoff::LastDate, packed);
    SetModified(true);
}

QString tHvh::DrawingDateText(int i) const { return QLocale().toString(DrawingDate(i), QLocale::ShortFormat); }

QString tHvh::DrawingNumbersText(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    return rec ? twoDigitGroups(rec + hvhrec::Numbers, NumbersPerDrawing()) : QString();
}

QString tHvh::DrawingBonusText(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!rec || BonusPerDrawing() == 0) return QString();
    return twoDigitGroups(rec + hvhrec::Numbers + NumbersPerDrawing(), BonusPerDrawing());
}

QString tHvh::BallsetText(int value) const {
    switch (DrawTagKind()) {
    case 1: return QString::number(value);
    // With letters, 3 gives "C", and values outside 1 to 26 give nothing.
    case 2: return value >= 1 && value <= 26 ? QString(QChar('A' + value - 1)) : QString();
    default: return QString();
    }
}

QString tHvh::DrawingBallsetText(int i) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!rec || rec[hvhrec::Ballset] == 0) return QString();
    return BallsetText(rec[hvhrec::Ballset]);
}

void tHvh::SetBallsetText(int i, const QString& text) {
    std::uint8_t* rec = DrawingRecord(i);
    if (!rec) return;
    // Stays 0 when the history uses no ballsets, so any text then clears the stored value.
    int value = 0;
    if (DrawTagKind() == 1) {
        value = ParseLooseInteger(text);
    } else if (DrawTagKind() == 2 && !text.isEmpty()) {
        // "c" is found at index 2 and stored as 3; text that is not found gives -1 + 1 = 0, no
        // ballset.
        value = int(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").indexOf(text.toUpper())) + 1;
    }
    const auto stored = std::uint8_t(std::clamp(value, 0, 255));
    if (rec[hvhrec::Ballset] == stored) return;
    rec[hvhrec::Ballset] = stored;
    SetModified(true);
}

int tHvh::BonusNumberShown(int i, int k) const {
    const std::uint8_t* rec = DrawingRecord(i);
    if (!rec || k < 1 || k > m_bonusInUse || k > BonusPerDrawing()) return 0;
    const int stored = rec[hvhrec::Numbers + NumbersPerDrawing() + k - 1];
    // In a pool that starts from zero the stored value is one higher than the number, so a stored
    // 1 is shown as 0. The pool is that of the structure in force on the drawing's date.
    return StructureBonusFromZero(StructureIndexOf(i)) ? stored - 1 : stored;
}

void tHvh::SetRangeEnd(int last) {
    // Never past the last drawing, so no reader of the range meets a drawing that does not exist.
    m_rangeLast = std::clamp(last, 0, m_count);
    // A range of the last n drawings moves with its end: n = 50 ending at 120 starts at 71.
    // m_lastN may carry either sign, hence the absolute value.
    if (m_lastN != 0) m_rangeFirst = std::max(1, last - std::abs(m_lastN) + 1);
    RecomputeRangeLimits();
}

// Finds the highest main and bonus numbers possible within the active range. If the highest number
// rose from 45 to 49, a range across the change gives 49 and one ending before it gives 45. Must
// run again whenever the range or the records change.
void tHvh::RecomputeRangeLimits() {
    const std::uint8_t* firstRec = DrawingRecord(m_rangeFirst);
    const std::uint8_t* lastRec = DrawingRecord(m_rangeLast);
    const tPackedDate firstDate = firstRec ? hvhrec::date(firstRec) : 0;
    const tPackedDate lastDate = lastRec ? hvhrec::date(lastRec) : 0;
    const int structures = StructureCount(m_header);
    // The structure in force at the first drawing; it stays 0 when that drawing is older than
    // every start.
    int k0 = 0;
    for (int k = 0; k < structures; ++k)
        if (StructurePackedStart(m_header, k) <= firstDate) k0 = k;
    const bool separatePool = HasSeparateBonusPool();
    m_rangeMainMax = StructureHighest(m_header, k0);
    m_rangeBonusMax = separatePool ? StructureBonusHighest(k0) : 0;
    for (int k = k0 + 1; k < structures; ++k) {
        // Structures that begin after the range has ended do not count.
        if (StructurePackedStart(m_header, k) > lastDate) continue;
        m_rangeMainMax = std::max(m_rangeMainMax, StructureHighest(m_header, k));
        if (separatePool) m_rangeBonusMax = std::max(m_rangeBonusMax, StructureBonusHighest(k));
    }
}

// Positions count from 1, main numbers first. With 6 + 1 numbers the modes give 1 to 7, 7 to 7 and
// 1 to 6.
std::pair<int, int> tHvh::AnalysedPositions() const {
    const int n = NumbersPerDrawing(), b = BonusPerDrawing();
    switch (m_bonusMode) {
    case bmIncluded: return {1, n + b};
    case bmBonusOnly: return {n + 1, n + b};
    default: return {1, n};
    }
}

// The positions are stored, not worked out on demand, so this must be called again when the
// numbers per drawing change.
void tHvh::SetBonusMode(tBonusMode mode) {
    m_bonusMode = mode;
    std::tie(m_firstPos, m_lastPos) = AnalysedPositions();
    m_bonusInUse = mode == bmIncluded || mode == bmBonusOnly ? BonusPerDrawing() : 0;
}

int tHvh::StructureIndexOf(int i) const {
    tPackedDate date = 0;
    if (const std::uint8_t* rec = DrawingRecord(i)) date = hvhrec::date(rec);
    // A drawing without a date is taken to be as recent as the last one.
    if (date == 0 && m_count > 0) date = hvhrec::date(DrawingRecord(m_count));
    int index = 0;
    for (int k = 0; k < StructureCount(m_header); ++k)
        if (StructurePackedStart(m_header, k) <= date) index = k;
    return index;
}

int tHvh::StructureBonusHighest(int k) const {
    if (!m_loaded || k < 0 || k >= kMaxStructures) return 0;
    // One byte holds two things: 0x8A means a highest number of 10 with the from-zero bit set.
    return m_header[hvhoff::BonusPools + k] & 0x7F;
}

bool tHvh::StructureBonusFromZero(int k) const {
    if (k < 0 || k >= kMaxStructures || !HasSeparateBonusPool()) return false;
    return (m_header[hvhoff::BonusPools + k] & 0x80) != 0;
}

void tHvh::SetStructureBonusHighest(int k, int highest) {
    if (k < 0 || k >= kMaxStructures) return;
    std::uint8_t& byte = m_header[hvhoff::BonusPools + k];
    // Keeps the from-zero bit, which shares the byte.
    byte = std::uint8_t((byte & 0x80) | (highest & 0x7F));
}

void tHvh::SetStructureBonusFromZero(int k, bool fromZero) {
    if (k < 0 || k >= kMaxStructures) return;
    std::uint8_t& byte = m_header[hvhoff::BonusPools + k];
    byte = std::uint8_t(fromZero ? (byte | 0x80) : (byte & 0x7F));
}

void tHvh::DeleteStructureBonus(int k) {
    if (k < 0 || k >= kMaxStructures) return;
    // Closes the gap: deleting index 2 moves the 7 bytes at 3 to 9 down by one, and the freed last
    // byte is zeroed. Call it with the same index as DeleteStructure, or pools and structures no
    // longer match.
    std::memmove(m_header.data() + hvhoff::BonusPools + k, m_header.data() + hvhoff::BonusPools + k + 1,
                 std::size_t(kMaxStructures - 1 - k));
    m_header[hvhoff::BonusPools + kMaxStructures - 1] = 0;
}

int tHvh::MaxDrawings() const {
    const int rs = RecordSize();
    if (rs < 1) return 0;
    // Kind 3 is bounded by its 24-bit block size: 10-byte records allow 16777215 / 10 = 1677721
    // drawings.
    if (m_kind == 3) return std::min<int>(0x7FFFFFFF / rs - 3, int(kMaxKind3DataSize / std::uint32_t(rs)));
    // With 10-byte records this gives 6552 - 3 = 6549.
    return 65520 / rs - 3;
}

// Drops from the front, so the records must be sorted for the oldest to go: 6600 drawings with a
// limit of 6549 lose the first 51.
void tHvh::TrimToMaxDrawings() {
    const int max = MaxDrawings();
    if (m_count <= max) return;
    const std::size_t rs = std::size_t(RecordSize());
    std::memmove(m_records.data(), m_records.data() + std::size_t(m_count - max) * rs, std::size_t(max) * rs);
    m_records.resize(std::size_t(max) * rs);
    setCount(max);
    if (m_rangeLast > max) SetRangeEnd(max);
}

void tHvh::SortDrawings() {
    const std::size_t rs = std::size_t(RecordSize());
    auto key = [&](int index) {
        const std::uint8_t* rec = m_records.data() + std::size_t(index) * rs;
        // The date takes the upper 16 of 24 bits, so the ballset decides only between drawings of
        // the same date.
        return (std::uint32_t(hvhrec::date(rec)) << 8) | rec[hvhrec::Ballset];
    };
    bool ordered = true;
    for (int i = 1; i < m_count && ordered; ++i) ordered = key(i) >= key(i - 1);
    if (ordered) return;
    std::vector<int> order(static_cast<std::size_t>(m_count));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so drawings with equal date and ballset keep the order they were entered in.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<std::uint8_t> sorted(m_records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::memcpy(sorted.data() + i * rs, m_records.data() + std::size_t(order[i]) * rs, rs);
    m_records.swap(sorted);
    // Only the first date is renewed here; SaveToFile sets the last one itself.
    m_header.setWord(hvhoff::FirstDate, hvhrec::date(m_records.data()));
}

// Takes records in this history's current shape, so the header must be right beforehand. The
// source must not lie inside m_records, which is refilled from it.
void tHvh::ReplaceRecords(const std::uint8_t* records, std::int64_t length) {
    const int rs = RecordSize();
    // A leftover part of a record is ignored: 47 bytes at 10 per record give 4 drawings.
    const std::int64_t whole = rs > 0 ? std::max<std::int64_t>(length, 0) / rs : 0;
    m_records.assign(records, records + whole * rs);
    setCount(int(whole));
    // Blanks signature, kind, count and first date in the snapshot, so the header comparison in
    // IsModified reports a change.
    std::memset(m_savedHeader.data(), 0, 10);
    if (m_count > 0) {
        const tPackedDate first = hvhrec::date(DrawingRecord(1));
        const tPackedDate last = hvhrec::date(DrawingRecord(m_count));
        // Structures that begin after the last drawing apply to none of them and are removed from
        // the end, but one is always left.
        while (StructureCount(m_header) >= 2 &&
               StructurePackedStart(m_header, StructureCount(m_header) - 1) > last) {
            // Held in a variable so that both tables lose the same entry, although the count
            // changes in between.
            const int k = StructureCount(m_header) - 1;
            DeleteStructure(m_header, k);
            DeleteStructureBonus(k);
        }
        if (StructureCount(m_header) >= 2 && StructurePackedStart(m_header, 1) < first)
            SetStructurePackedStart(m_header, 1, first);
        m_header.setWord(hvhoff::FirstDate, first);
        m_header.setWord(hvhoff::LastDate, last);
        m_header[hvhoff::SameDateCount] = std::uint8_t(std::min(sameDateAsLast(), 255));
    }
    // Needed before the limits are worked out, because StructureBonusHighest answers 0 for a
    // history that is not loaded.
    m_loaded = true;
    // The former range belonged to the replaced drawings, so all the new ones become active.
    m_rangeFirst = 1;
    m_lastN = 0;
    m_rangeLast = m_count;
    RecomputeRangeLimits();
}
