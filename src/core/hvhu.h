// tHvh: one history file in memory — its header, its drawing records and the working state every
// analysis reads (active range, bonus mode, picks and ranking).
#pragma once

#include "hvhfile.h"
#include "uBitsRay.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class QByteArray;
class QFile;

using tPicksRecord = std::array<std::uint8_t, kPicksRecordSize>;
// Byte 0: how many numbers are ranked; bytes 1..100: the numbers, best first.
using tRanking = std::array<std::uint8_t, 101>;

// Hits per number over some drawings: entry 0 the total, entries 1..101 the numbers. Numbers above 101
// are not counted, so every array the counting fills has 102 entries.
using tHitCounts = std::array<int, 102>;
// Drawings since each number 1..100 last hit; entry 0 is unused.
using tSkipCounts = std::array<int, 101>;
// One set of numbers per drawing: entry d - 1 for drawing d.
using tMapArray = std::vector<tNumberSet128>;

// Reverses values[a..b] in place; nothing unless 0 <= a < b < values.size().
void ReverseIntRange(std::span<int> values, int a, int b);

// Which positions of a drawing the queries read.
enum tBonusMode : std::uint8_t {
    bmNoBonus = 0,   // the game has no bonus numbers: 1..N
    bmIncluded = 1,  // 1..N+B
    bmLeftOut = 2,   // 1..N
    bmBonusOnly = 3, // N+1..N+B
};

class tHvh {
public:
    tHvh();
    ~tHvh();
    tHvh(const tHvh&) = delete;
    tHvh& operator=(const tHvh&) = delete;

    // --- Lifecycle and files ---
    // Empties records and header; keeps the kind to write, the read-only flag, range, bonus mode and picks.
    void Clear();
    void ClearForNew();
    bool IsNew() const { return m_new; }
    // Loads the file; image, when given, is the whole file already in memory with its file date.
    bool LoadFromFile(const QString& fileName, const QByteArray* image = nullptr, qint64 imageDate = 0);
    // Writes the history to its path, atomically; true when written. Read-only, temporary or unloaded
    // histories are not written (false). On failure the history stays modified. A file that changed on
    // disk since this object loaded or saved it (another program or user saved it) is not overwritten
    // unless overwriteChanged is given: the save fails with SaveConflict() set.
    bool SaveToFile(bool overwriteChanged = false);
    // The last save failed because the file on disk is no longer the one loaded.
    bool SaveConflict() const { return m_saveConflict; }
    // Whether the file at the path differs in content from the one last loaded or saved here (its size or
    // the checksum of its bytes; a new modification time alone is no change); false when nothing is known
    // of it or it is gone.
    bool FileChangedOnDisk() const;
    bool SaveCopyAsEzh(const QString& target, bool overwrite) const;
    bool SaveCopyAsHvh(const QString& target) const;
    // Why the last LoadFromFile or SaveToFile failed, in words for the user ('' after a success); and
    // whether the loader has shown it already.
    const QString& LastError() const { return m_lastError; }
    bool LastErrorShown() const { return m_lastErrorShown; }
    // Takes the other history's header and drawings.
    void Assign(const tHvh& other);

    // What identifies the file on disk as the one this object loaded or wrote.
    struct tDiskStamp {
        bool known = false;
        qint64 size = -1;
        std::uint32_t checksum = 0; // of the whole file's bytes
    };
    // The file the history belongs to: its path, what is known of it on disk, the temporary and read-only
    // marks and whether the history is modified. A Save As that fails puts the old one back, so the next
    // Save goes where it went before.
    struct tFileBinding {
        QString fileName;
        tDiskStamp disk;
        bool temporary = false;
        bool readOnly = false;
        bool modified = false;
    };
    tFileBinding FileBinding() const {
        return {m_fileName, m_disk, m_temporary, m_readOnly, IsModified()};
    }
    void RestoreFileBinding(const tFileBinding& binding);
    // Another path is another file: what was known of the old one's state on disk no longer holds.
    void SetFileName(const QString& fileName) {
        if (fileName != m_fileName) m_disk = {};
        m_fileName = fileName;
    }
    const QString& FileName() const { return m_fileName; }
    void SetFileKind(int kind) { m_kind = kind; }
    int FileKind() const { return m_kind; }
    bool IsEzhKind() const { return m_kind == 3; }
    QString BareFileName() const;
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetTemporary(bool temporary);
    bool IsTemporary() const { return m_temporary; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    bool IsLoaded() const { return m_loaded; }
    bool IsModified() const;
    void SetModified(bool modified);
    // The 16-bit checksum for a header kind below 3, else the 32-bit one.
    std::uint32_t BlockChecksum(const std::uint8_t* bytes, std::int64_t length) const;
    // The file's modification time (seconds since the epoch) at the last load or save.
    qint64 FileDate() const { return m_fileDate; }

    tHvhHeader& Header() { return m_header; }
    const tHvhHeader& Header() const { return m_header; }

    // --- Game description ---
    QString GameName() const;
    void SetGameName(const QString& name);
    int BetSize() const { return m_header[hvhoff::BetSize]; }
    void SetBetSize(int size) { m_header[hvhoff::BetSize] = std::uint8_t(size); }
    int NumbersPerDrawing() const { return m_header[hvhoff::NumbersPerDrawing]; }
    int BonusPerDrawing() const { return m_header[hvhoff::BonusPerDrawing]; }
    int NumbersPlusBonus() const { return NumbersPerDrawing() + BonusPerDrawing(); }
    int RecordSize() const { return NumbersPlusBonus() + 3; }
    QString BonusCaption() const;
    void SetBonusCaption(const QString& caption);
    QString Notes() const;
    void SetNotes(const QString& text);
    // 0 no ballsets, 1 numeric, 2 letters.
    int DrawTagKind() const;
    void SetDrawTagKind(int kind);
    bool AutosortDrawings() const { return flag(hvhflag::AutosortDrawings); }
    void SetAutosortDrawings(bool on) { setFlag(hvhflag::AutosortDrawings, on); }
    bool AutosortBonus() const { return flag(hvhflag::AutosortBonus); }
    void SetAutosortBonus(bool on) { setFlag(hvhflag::AutosortBonus, on); }
    bool HasSeparateBonusPool() const { return BonusPerDrawing() > 0 && flag(hvhflag::PowerballType); }
    void SetPowerballType(bool on) { setFlag(hvhflag::PowerballType, on && BonusPerDrawing() > 0); }
    int LowestNumber() const { return m_zeroBased ? 0 : 1; }
    void SetZeroBased(bool on);
    bool IsFarEast() const { return option(hvhflag::OptFarEast); }
    void SetFarEast(bool on) { setOption(hvhflag::OptFarEast, on); }
    bool IsDead() const { return option(hvhflag::OptDead); }
    void SetDead(bool on) { setOption(hvhflag::OptDead, on); }
    bool BallsetsRandom() const { return option(hvhflag::OptBallsetsRandom); }
    void SetBallsetsRandom(bool on) { setOption(hvhflag::OptBallsetsRandom, on); }
    // k is 1..8.
    int PickWeight(int k) const;
    void SetPickWeight(int k, int weight);
    // Today when the header has no first date.
    QDate FirstDate() const;
    QDate LastDate() const;
    void SetFirstDate(const QDate& date);

    // --- Drawings (numbered from 1) ---
    int DrawingCount() const { return m_count; }
    // The record of drawing i: above the count (or negative) the last, 0 the first; nullptr when empty.
    std::uint8_t* DrawingRecord(int i);
    const std::uint8_t* DrawingRecord(int i) const;
    // 0 when not loaded, empty, or i above the count.
    tPackedDate DrawingPackedDate(int i) const;
    QDate DrawingDate(int i) const;
    static tPackedDate PackDate(const QDate& date) { return DateToPacked(date); }
    void SetDrawingDate(int i, const QDate& date);
    QString DrawingDateText(int i) const;
    QString DrawingNumbersText(int i) const;
    QString DrawingBonusText(int i) const;
    QString BallsetText(int value) const;
    QString DrawingBallsetText(int i) const;
    // Numeric ballsets read loosely, letters "A".."Z" as 1..26; without ballsets 0.
    void SetBallsetText(int i, const QString& text);
    // k-th bonus number of drawing i as the user sees it (a pool starting at 0 is stored one higher).
    int BonusNumberShown(int i, int k) const;
    const std::vector<std::uint8_t>& Records() const { return m_records; }

    // --- Active range, bonus mode and structures ---
    int RangeFirst() const { return m_rangeFirst; }
    int RangeLast() const { return m_rangeLast; }
    // 0 when off; otherwise the range is the last |LastN()| drawings up to RangeLast().
    int LastN() const { return m_lastN; }
    void SetRangeEnd(int last);
    void RecomputeRangeLimits();
    int RangeMainMax() const { return m_rangeMainMax; }
    int RangeBonusMax() const { return m_rangeBonusMax; }
    tBonusMode BonusMode() const { return m_bonusMode; }
    void SetBonusMode(tBonusMode mode);
    // The positions in use (1-based, inclusive) and the bonus numbers among them.
    // The first and last positions (1-based, inclusive) the bonus mode analyses, worked out afresh from
    // the header.
    std::pair<int, int> AnalysedPositions() const;
    int FirstPositionInUse() const { return m_firstPos; }
    int LastPositionInUse() const { return m_lastPos; }
    int BonusInUse() const { return m_bonusInUse; }
    // The structure covering drawing i: the last one starting on or before its date (0 when none).
    int StructureIndexOf(int i) const;
    int StructureBonusHighest(int k) const;
    bool StructureBonusFromZero(int k) const;
    // k is 0..9; each keeps the other part of the bonus byte.
    void SetStructureBonusHighest(int k, int highest);
    void SetStructureBonusFromZero(int k, bool fromZero);
    // Removes the bonus byte of structure k, moving the later ones down.
    void DeleteStructureBonus(int k);

    // --- Range, bonus mode, structures and drawing queries (hvhuRange.cpp) ---
    // Writes a into the header's range field; a < 0: the last |a| drawings up to the range end.
    void SetRangeStart(int a);
    void SetLastN(int n);
    // Moves the range by d drawings when its end stays within the drawings; true when the end moved.
    bool ShiftRange(int d);
    int RangeCount() const { return m_rangeLast - m_rangeFirst + 1; }
    bool RangeIsLastN() const { return m_lastN != 0; }
    // The range the header stores: (first, last), last being the count.
    std::pair<int, int> StoredRange() const;
    void StoreRangeInHeader();
    int RangeHighestNumber() const;
    int NumbersAnalysed() const;
    void SetBonusShown(int n);

    int StructureAt(int i) const;
    // 0 for the packed date stands for the last drawing's date.
    int MainHighestOnDate(tPackedDate date) const;
    int MainHighestAt(int i) const;
    // i = 0: the range's last drawing.
    int BonusHighestAt(int i = 0) const;
    // i = 0, or beyond the range's end: the range's last drawing.
    int HighestNumberAt(int i = 0) const;
    int CurrentHighestNumber() const { return LastStructureHighest(m_header); }
    int LowHighSplit() const { return (CurrentHighestNumber() + 1) / 2; }
    int NumberValidFrom(int i, int n) const;

    // The last drawing on the date, else the first after it (count + 1 when every drawing is earlier).
    int FindDrawingByDate(tPackedDate date);
    int LastFoundDrawing() const { return m_lastFound; }
    // The identical drawing (found) or where the record would be inserted.
    int LocateDrawing(const std::uint8_t* record, bool& found) const;
    int SameDateCount(int i) const;
    tPackedDate NextDrawingDate(int i) const;

    bool DrawingHasNumber(int n, int i) const;
    bool NextDrawingHasNumber(int n) const;
    int DrawsBackToHit(int n, int i) const;
    // 0 not held; 1 main, 2 bonus, 3 both (by the bonus mode).
    int HitKindAt(int n, int i) const;
    int LowCountAt(int i) const;
    int OddCountAt(int i) const;
    int RepeatsAt(int i, int n) const;
    double StdDevAt(int i) const;
    int AcValueAt(int i) const;
    // The same two values for n numbers at hand (a drawing's main numbers).
    static double StdDevOf(const std::uint8_t* numbers, int n);
    static int AcValueOf(const std::uint8_t* numbers, int n);
    // Equal pairs between the non-zero numbers of a and the numbers of b over N + B positions.
    int CommonNumberCount(const std::uint8_t* a, const std::uint8_t* b) const;
    // Both records hold the same N + B numbers, each as often, and a has no empty position: the test
    // for one drawing entered twice.
    bool SameNumbers(const std::uint8_t* a, const std::uint8_t* b) const;
    bool SharesNumbersWithLast(const std::uint8_t* record, int n) const;

    void HitCounts(tHitCounts& counts, int a, int b) const;
    void RecentHitCounts(tHitCounts& counts, int n) const;
    void SkipCounts(int i, tSkipCounts& skips) const;
    double ExpectedHits(int n, int i, tBonusMode mode) const;
    void BuildNumberSets();
    tMapArray& NumberSets() { return m_numberSets; }
    const tMapArray& NumberSets() const { return m_numberSets; }

    // --- Editing drawings (hvhuEdit.cpp); none of them saves ---
    bool TooManyDrawings() const;
    void AppendEmptyRecord();
    // Each answers whether the range end moved.
    bool AddDrawing();
    bool AppendDrawing(const std::uint8_t* record);
    void InsertDrawing(int i, const std::uint8_t* record);
    void InsertDate(int i, tPackedDate date);
    void DeleteDrawing(int i);
    void DeleteDateOnly(int i);
    void DeleteNumbersOnly(int i);
    void DeleteRange(int a, int b);
    void TruncateAfter(int n);
    int KillDuplicates();
    void SortNumbers();
    void SetNumbersPerDrawing(int n) { Restructure(n, BonusPerDrawing()); }
    void SetBonusPerDrawing(int b) { Restructure(NumbersPerDrawing(), b); }
    // False, with nothing changed, for a shape the format cannot hold.
    bool Restructure(int n, int b);
    // False, with nothing changed, when no history is loaded.
    bool ImportMerge(const std::uint8_t* records, std::int64_t length, QString& report);
    void GuessBallset(int i);
    bool HasDuplicateOf(const std::uint8_t* record, int n) const;

    // --- Capacity, order and replacing ---
    int MaxDrawings() const;
    void TrimToMaxDrawings();
    // Sorts by date, then ballset, when some drawing is out of that order.
    void SortDrawings();
    // Takes a copy of the records (an incomplete last record is cut off) as the history's drawings.
    void ReplaceRecords(const std::uint8_t* records, std::int64_t length);

    // --- Picks and ranking (hvhPicks.cpp) ---
    void ClearPicks();
    // Keeps the record and, when it holds picks, ranks the numbers 1..HighestNumberAt(range end) best
    // first: by score, then fewer skips, then more hits, then the lower number.
    void RankNumbers(const tPicksRecord& record);
    const tPicksRecord& Picks() const { return m_picks; }
    const tRanking& Ranking() const { return m_ranking; }
    int RankingRangeStart() const { return m_rankingRangeStart; }

private:
    bool flag(std::uint8_t bit) const { return (m_header[hvhoff::Flags] & bit) != 0; }
    void setFlag(std::uint8_t bit, bool on);
    bool option(std::uint8_t bit) const { return (m_header[hvhoff::Options] & bit) != 0; }
    void setOption(std::uint8_t bit, bool on);
    void setCount(int count);
    void readRecords(QFile& file, const QByteArray* image, std::uint32_t dataSize);
    void dropIncompleteTail();
    // Tells the user which drawings at the end are incomplete (the file cannot keep them there).
    void reportIncompleteTail() const;
    int sameDateAsLast() const;
    bool writeFile(const QByteArray& block);
    static tDiskStamp diskStampOf(const QString& fileName);
    // Removes copies of this file that an interrupted save left beside it.
    void removeStaleSaveCopies() const;
    // Writes this history's header and drawings to target as a file of the given kind.
    bool saveCopyOfKind(const QString& target, int kind) const;
    // Range, queries and editing helpers.
    bool holds(const std::uint8_t* rec, int n) const;
    int firstOnOrAfter(tPackedDate date) const;
    std::vector<int> drawingsPerStructure() const;
    void fitStructuresToDrawings(const std::vector<int>& before);
    void syncHeaderDates();

    tHvhHeader m_header;
    tHvhHeader m_savedHeader;
    std::vector<std::uint8_t> m_records;
    int m_count = 0;
    int m_kind = 0;
    QString m_fileName;
    QString m_lastError;
    bool m_lastErrorShown = false;
    bool m_saveConflict = false;
    tDiskStamp m_disk;
    qint64 m_fileDate = 0;
    bool m_loaded = false;
    bool m_new = false;
    bool m_readOnly = true;
    bool m_temporary = false;
    bool m_zeroBased = false;
    // Checksum of the records when last loaded or saved; -1: nothing saved.
    std::int64_t m_savedChecksum = -1;

    int m_rangeFirst = 1;
    int m_rangeLast = 0;
    int m_lastN = 0;
    int m_rangeMainMax = 0;
    int m_rangeBonusMax = 0;
    tBonusMode m_bonusMode = bmNoBonus;
    int m_firstPos = 1;
    int m_lastPos = 0;
    int m_bonusInUse = 0;
    int m_lastFound = 0;
    tMapArray m_numberSets;

    tPicksRecord m_picks{};
    tRanking m_ranking{};
    int m_rankingRangeStart = 0;
};
