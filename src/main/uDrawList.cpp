// The line parser of the drawing import and the import into the current history.
#include "uDrawList.h"

#include "TarqDates.h"
#include "TarqNumbers.h"
#include "hvhfile.h"
#include "hvhu.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

// A digit run that does not fit into 16 bits; above every valid number, date part and ballset.
constexpr int kOverflow = 0x10000;
constexpr int kFirstPackedYear = 1950;
constexpr int kLastPackedYear = 2077;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Used for error texts only. Bytes that are not valid UTF-8 are taken as Windows-1252.
QString lineText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = FromWindows1252(bytes.toByteArray());
    return text;
}

} // namespace

// The texts stand in the order of tImportError, so a new code needs its text at the same index and
// a higher limit in the range test. An unknown code gives a null string.
QString TdrawList::ErrorName(int code) {
    static const char* const names[] = {"No Error",
                                        "Invalid Date",
                                        "Date out of order",
                                        "Not enough numbers",
                                        "Duplicate number",
                                        "Number too big",
                                        "Ballset bigger than 99",
                                        "Embedded Ballset missing",
                                        "Invalid Ballset character"};
    return code >= 0 && code <= 8 ? QString::fromLatin1(names[code]) : QString();
}

// Copies the layout values once but keeps a reference to the history, which must outlive the
// parser and keep its layout while lines are added.
TdrawList::TdrawList(const tHvh& hvh, const QString& param, int mode)
    : fHvh(hvh), fMode(mode), fParam(param), fErrors(10240, 1000) {
    // Unsorted and with duplicates kept, so ErrorText() lists the errors in the order of the
    // lines.
    fErrors.SetSorted(false);
    fErrors.SetIgnoreDuplicates(false);
    fN = hvh.NumbersPerDrawing();
    fB = hvh.BonusPerDrawing();
    fRecSize = hvh.RecordSize();
    fHighest = hvh.CurrentHighestNumber();
    // Bonus numbers come from the main pool, or from the last structure's own pool in a game with a
    // separate bonus pool.
    fBonusHighest = fHighest;
    if (hvh.HasSeparateBonusPool()) {
        const int last = std::max(0, StructureCount(hvh.Header()) - 1);
        if (const int pool = hvh.StructureBonusHighest(last); pool > 0) fBonusHighest = pool;
    }
    fAutosort = hvh.AutosortDrawings();
    fAutosortBonus = hvh.AutosortBonus();
    fTagKind = hvh.DrawTagKind();
    fRecords.reserve(std::size_t(100) * std::size_t(std::max(fRecSize, 1)));

    // "5,3" gives five rotations starting at 3; "5" alone, or a first value of 0, starts at 1.
    if (fMode == imRotation && fTagKind == 1) {
        const qsizetype comma = param.indexOf(QLatin1Char(','));
        fRotations = ParseLooseInteger(comma < 0 ? param : param.left(comma));
        const int first = comma < 0 ? 0 : ParseLooseInteger(param.mid(comma + 1));
        fFirstRotation = first != 0 ? first : 1;
    } else if (fMode == imSpecific && !param.isEmpty()) {
        // For tag kind 2 the letter becomes its place in the alphabet: 'C' is 67, less 64 gives 3.
        // The clamp below keeps the value within the one byte it is stored in. With an empty param
        // fFixed stays -1 and SetBallset writes nothing.
        fFixed = fTagKind == 2 ? param.at(0).unicode() - 64 : ParseLooseInteger(param);
        fFixed = std::clamp(fFixed, 0, 255);
    }
}

QString TdrawList::ErrorText() const {
    QStringList lines;
    lines.reserve(fErrors.Count());
    for (int i = 0; i < fErrors.Count(); ++i)
        lines << fErrors.GetItem(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Skips whatever is not a digit, so signs and words before a number are ignored. When no digit is
// left it returns false and value keeps its old content.
bool TdrawList::ReadNumber(int& value) {
    const qsizetype end = fLine.size();
    while (fPos < end && !isDigit(fLine[fPos]))
        ++fPos;
    if (fPos >= end) return false;
    // Never wrapped: a run too large for 16 bits is too large for every field it could fill.
    int v = 0;
    while (fPos < end && isDigit(fLine[fPos])) {
        v = std::min(v * 10 + (fLine[fPos] - '0'), kOverflow);
        ++fPos;
    }
    value = v;
    // Stepping over one character lets an embedded letter be read directly: behind the 12 in
    // "12,A" the position is at 'A', where SetBallset expects it.
    if (fPos < end) ++fPos; // the delimiter
    return true;
}

int TdrawList::ReadDate() {
    int a = 0, b = 0, c = 0;
    // Fewer than three numbers mean a heading or other text, which AddLine passes over without an
    // error.
    if (!ReadNumber(a) || !ReadNumber(b) || !ReadNumber(c)) return 0;
    if (a >= kOverflow || b >= kOverflow || c >= kOverflow) return -1;
    int year = fDateOrder == doYearMonthDay ? a : c;
    // Two-digit years map to 1950..2049: 49 becomes 2049 and 50 becomes 1950.
    if (year <= 49)
        year += 2000;
    else if (year <= 99)
        year += 1900;
    int month = a, day = b;
    if (fDateOrder == doDayMonthYear)
        month = b, day = a;
    else if (fDateOrder == doYearMonthDay)
        month = b, day = c;
    // The packed date holds the years 1950..2077 only; any other would come back as another year.
    if (year < kFirstPackedYear || year > kLastPackedYear || !QDate::isValid(year, month, day)) return -1;
    return PackDateParts(month, day, year);
}

// Fills the main numbers, then the bonus numbers behind them, and returns an error code. Only the
// main numbers are required and tested for duplicates; bonus numbers that are missing stay 0 from
// the cleared record, and one may equal a main number.
int TdrawList::ReadNumbers(std::uint8_t* rec) {
    std::uint8_t* nums = rec + hvhrec::Numbers;
    const qsizetype end = fLine.size();
    while (fPos < end && !isDigit(fLine[fPos]))
        ++fPos;
    int taken = 0;
    for (int i = 0; i < fN + fB; ++i) {
        if (fPos >= end) break;
        const char c = fLine[fPos];
        // A tab ends the list where a number would begin, for instance behind a comma. One
        // directly behind a digit was already consumed by ReadNumber as the delimiter.
        if (c == '\t' || c == '\r' || c == '\n') break;
        int v = 0;
        if (!ReadNumber(v)) break;
        if (i < fN) {
            if (v > fHighest) return ieTooBig;
            // A 0 in a game numbered from 1 is an empty cell, not a number: the drawing is incomplete,
            // and the next save would drop it.
            if (v < fHvh.LowestNumber()) return ieNotEnoughNumbers;
            for (int p = 0; p < i; ++p)
                if (nums[p] == v) return ieDuplicate;
            auto value = std::uint8_t(v & 0x7F);
            // Insertion by swapping: with 12 and 30 stored, a 20 takes the place of 30, and the 30
            // is carried on into the new slot. The numbers before i are thus in order after each
            // step.
            if (fAutosort)
                for (int p = 0; p < i; ++p)
                    if (nums[p] > value) std::swap(nums[p], value);
            nums[i] = value;
            ++taken;
        } else {
            // Checked against the bonus pool, so no value is stored as a wrong byte.
            if (v > fBonusHighest || v > 255) return ieTooBig;
            auto value = std::uint8_t(v);
            // Sorting starts at fN, so bonus numbers do not mix with the main ones. A 0 is stored
            // where it was read.
            if (fAutosortBonus && value != 0)
                for (int p = fN; p < i; ++p)
                    if (nums[p] > value) std::swap(nums[p], value);
            nums[i] = value;
        }
    }
    return taken < fN ? ieNotEnoughNumbers : ieNone;
}

// Letters of either case give 1..26; a character that is neither letter nor digit gives 0.
int TdrawList::ListValue(char c) const {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    // A list of digits names numeric ballsets 1..9.
    if (isDigit(c)) return c - '0';
    return 0;
}

// Needs the date in rec already, because two modes compare it with the last accepted drawing.
// Where a mode sets nothing, the ballset stays 0 from the cleared record.
int TdrawList::SetBallset(std::uint8_t* rec) {
    if (fTagKind == 0) return ieNone;
    const std::uint8_t* previous = fCount > 0 ? RecordAt(fCount - 1) : nullptr;
    const bool sameDate = previous && hvhrec::date(previous) == hvhrec::date(rec);
    switch (fMode) {
    case imEmbedded:
        // A line that ends after its numbers is accepted with ballset 0.
        if (fPos >= fLine.size()) return ieNone;
        if (fTagKind == 1) {
            int v = 0;
            if (!ReadNumber(v) || v > 99) return ieBallsetTooBig;
            rec[hvhrec::Ballset] = std::uint8_t(v);
        } else {
            char c = fLine[fPos];
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            if (c < 'A' || c > 'Z') return ieBallsetChar;
            rec[hvhrec::Ballset] = std::uint8_t(c - 'A' + 1);
        }
        break;
    case imRotation:
        // With R = 5 and F = 3 the accepted drawings get 3, 4, 5, 1, 2, 3 and so on. Adding
        // fRotations before the second remainder keeps the result in 1..R when the first value is
        // negative. Rejected lines do not advance the cycle, since fCount does not count them.
        if (fTagKind == 1 && fRotations > 0)
            rec[hvhrec::Ballset] =
                std::uint8_t(((fFirstRotation + fCount - 1) % fRotations + fRotations) % fRotations + 1);
        break;
    case imSameDayUp:
        // The cap at 255 stops the byte from wrapping to 0 on a date with very many drawings.
        rec[hvhrec::Ballset] = sameDate ? std::uint8_t(std::min(previous[hvhrec::Ballset] + 1, 255)) : 1;
        break;
    case imAlphaList: {
        const QByteArray list = fParam.toLatin1();
        if (list.isEmpty()) break;
        if (!sameDate) {
            rec[hvhrec::Ballset] = std::uint8_t(ListValue(list.at(0)));
            break;
        }
        // The position in the list is found again from the previous drawing's displayed ballset,
        // then moved on by one with wrap-around: in "ACB", A is followed by C, C by B, and B by A.
        // A displayed text that is longer than one character or not in the list gives 0.
        const QByteArray shown = fHvh.BallsetText(previous[hvhrec::Ballset]).toLatin1();
        const qsizetype p = shown.size() == 1 ? list.indexOf(shown.at(0)) : -1;
        rec[hvhrec::Ballset] = p < 0 ? 0 : std::uint8_t(ListValue(list.at((p + 1) % list.size())));
        break;
    }
    case imSpecific:
        if (fFixed >= 0) rec[hvhrec::Ballset] = std::uint8_t(fFixed);
        break;
    default:
        break;
    }
    return ieNone;
}

void TdrawList::AddError(int code) {
    if (fLines == fLastErrorLine) return;
    fLastErrorLine = fLines;
    // The line's text and the error name go into one arg() call, so a "%3" within the imported
    // line is not taken for a placeholder.
    fErrors.Add(QStringLiteral("Line %1: %2 - %3").arg(fLines).arg(lineText(fLine), ErrorName(code)));
}

// Parses date, numbers and ballset in that order straight into the slot behind the accepted
// records. Only the final ++fCount accepts the slot, so a skipped or bad line leaves it to be used
// again by the next one. The line is viewed, not copied, and its bytes must stay valid during the
// call.
void TdrawList::AddLine(QByteArrayView line) {
    if (fRecSize <= 3) return;
    const std::size_t at = std::size_t(fCount) * std::size_t(fRecSize);
    if (fRecords.size() < at + std::size_t(fRecSize)) fRecords.resize(at + std::size_t(fRecSize));
    std::uint8_t* rec = fRecords.data() + at;
    // The slot may still hold parts of a rejected line, and the later steps rely on unset fields
    // being 0.
    std::memset(rec, 0, std::size_t(fRecSize));
    fLine = line;
    fPos = 0;
    // Counted before the date is read, so skipped headings have a number too. AddText passes no
    // empty lines, so the numbers in error texts count non-empty lines only.
    ++fLines;

    const int date = ReadDate();
    if (date == 0) return;
    int error = ieNone;
    if (date < 0)
        error = ieInvalidDate;
    else if (fCount > 0 && tPackedDate(date) < hvhrec::date(RecordAt(fCount - 1)))
        error = ieDateOrder;
    if (error == ieNone) {
        hvhrec::setDate(rec, tPackedDate(date));
        error = ReadNumbers(rec);
    }
    if (error == ieNone) error = SetBallset(rec);
    if (error != ieNone) {
        AddError(error);
        return;
    }
    ++fCount;
}

void TdrawList::AddText(QByteArrayView text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* stop = p;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
        // CR LF yields an empty piece between its two characters, which is dropped here, so all
        // three kinds of line break work.
        if (stop > p) AddLine(QByteArrayView(p, stop - p));
        p = stop + 1;
    }
}

tImportOutcome ImportDrawings(tHvh& hvh, QByteArrayView text, const QString& param, int mode, int dateOrder) {
    TdrawList list(hvh, param, mode);
    list.SetDateOrder(dateOrder);
    list.AddText(text);
    tImportOutcome out;
    // All or nothing: one bad line keeps even the good records from the history, which has not
    // been changed up to here.
    if (list.ErrorCount() > 0) {
        out.result = irErrors;
        out.text = list.ErrorText();
        return out;
    }
    if (hvh.DrawingCount() == 0) {
        hvh.ReplaceRecords(list.Records(), list.RecordBytes());
        out.result = irReplaced;
        // The count is asked of the history after the replacement, so it reports what the history
        // now holds.
        out.text = QStringLiteral("%1 drawings Inserted from import.").arg(hvh.DrawingCount());
    } else {
        hvh.ImportMerge(list.Records(), list.RecordBytes(), out.text);
        out.result = irMerged;
    }
    return out;
}

tImportOutcome ImportDrawingsFromFile(tHvh& hvh, const QString& file, const QString& param, int mode,
                                      int dateOrder) {
    tImportOutcome out;
    QFile f(file);
    // Checked before anything is read. A file that does not exist has size 0 here and fails at
    // open() below. The early returns need not set a result, because it starts as irUnreadable.
    if (QFileInfo(file).size() > kMaxImportFileSize) {
        out.text = QStringLiteral("The file %1 is larger than 100 MB and cannot be imported.").arg(file);
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        out.text = QStringLiteral("The file %1 cannot be read: %2").arg(file, f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns what it got before a failure, so without this test the first part of a
    // file could be imported as the whole.
    if (f.error() != QFileDevice::NoError) {
        out.text = QStringLiteral("The file %1 cannot be read: %2").arg(file, f.errorString());
        return out;
    }
    return ImportDrawings(hvh, bytes, param, mode, dateOrder);
}
