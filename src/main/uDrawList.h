// Import of drawings from comma-delimited text: the line parser TdrawList, which turns each line into a
// drawing record of the current history's layout and collects one error per bad line, and the import
// that hands the records to the history only when no line had an error.
#pragma once

#include "uStrStore.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

class tHvh;

// How the ballset of each imported drawing is found (stored as the setting ImportOpt).
enum tImportBallsetMode {
    imNone = 0,      // the history has no ballsets
    imEmbedded = 1,  // read from the line after the numbers
    imRotation = 2,  // cycles through 1..R from the first rotation value
    imSameDayUp = 3, // 1, 2, 3, ... for the drawings of one date
    imAlphaList = 4, // the letters of a list, in turn, for the drawings of one date
    imSpecific = 5,  // one value for every drawing
};

// Order of the date's parts: 0 month/day/year, 1 day/month/year, 2 year/month/day.
enum tImportDateOrder { doMonthDayYear = 0, doDayMonthYear = 1, doYearMonthDay = 2 };

// Error codes, their texts by ErrorName.
enum tImportError {
    ieNone = 0,
    ieInvalidDate = 1,
    ieDateOrder = 2,
    ieNotEnoughNumbers = 3,
    ieDuplicate = 4,
    ieTooBig = 5,
    ieBallsetTooBig = 6,
    ieBallsetMissing = 7,
    ieBallsetChar = 8,
};

class TdrawList {
public:
    // param: mode 2 "R,F" (rotation count, first rotation value), mode 4 the list, mode 5 the fixed value.
    TdrawList(const tHvh& hvh, const QString& param, int mode);
    TdrawList(const TdrawList&) = delete;
    TdrawList& operator=(const TdrawList&) = delete;

    void SetDateOrder(int order) { fDateOrder = order; }
    // Parses one non-empty line (bytes, UTF-8 or Windows-1252); a line without three numbers at its start
    // is skipped without an error.
    void AddLine(QByteArrayView line);
    // Splits the text at line breaks and parses every non-empty line.
    void AddText(QByteArrayView text);

    int ErrorCount() const { return fErrors.Count(); }
    // Every error line ("Line %d: %s - %s"), joined by CR LF in the order they arose.
    QString ErrorText() const;
    int Count() const { return fCount; }
    int LinesRead() const { return fLines; }
    // Record i (from 0) of the accepted ones.
    const std::uint8_t* RecordAt(int i) const {
        return fRecords.data() + std::size_t(i) * std::size_t(fRecSize);
    }
    const std::uint8_t* Records() const { return fRecords.data(); }
    std::int64_t RecordBytes() const { return std::int64_t(fCount) * fRecSize; }

    static QString ErrorName(int code);

private:
    // Reads the next number from the reading position; false when the line ends first. A digit run too
    // large for 16 bits reads as kOverflow.
    bool ReadNumber(int& value);
    // 0 no date line, -1 invalid, else the packed date.
    int ReadDate();
    int ReadNumbers(std::uint8_t* rec);
    int SetBallset(std::uint8_t* rec);
    void AddError(int code);
    int ListValue(char c) const;

    const tHvh& fHvh;
    int fRecSize = 0;
    int fN = 0;
    int fB = 0;
    int fHighest = 0;
    int fBonusHighest = 0;
    int fTagKind = 0;
    bool fAutosort = false;
    bool fAutosortBonus = false;
    int fDateOrder = doMonthDayYear;
    int fMode = imNone;
    QString fParam;
    int fRotations = 0;
    int fFirstRotation = 1;
    int fFixed = -1; // none
    std::vector<std::uint8_t> fRecords;
    int fCount = 0;
    tStrStore fErrors;
    QByteArrayView fLine;
    qsizetype fPos = 0;
    int fLines = 0;
    int fLastErrorLine = -1;
};

// What an import did.
enum tImportResult {
    irReplaced,   // the empty history took the drawings
    irMerged,     // the drawings were merged into the history's
    irErrors,     // some line was bad; nothing changed (text: the error lines)
    irUnreadable, // the file could not be read or is too large; nothing changed (text: the reason)
};

struct tImportOutcome {
    tImportResult result = irUnreadable;
    // The message for the user: the count of drawings inserted, the merge report, the error lines or the
    // reason the file was not read.
    QString text;
};

// Files above this size are refused rather than read into memory.
constexpr qint64 kMaxImportFileSize = 100LL * 1024 * 1024;

// Parses the bytes and, when no line had an error, replaces the drawings of an empty history or merges
// them into its drawings (the history is not saved).
tImportOutcome ImportDrawings(tHvh& hvh, QByteArrayView text, const QString& param, int mode, int dateOrder);
// The same for a file, read in one piece.
tImportOutcome ImportDrawingsFromFile(tHvh& hvh, const QString& file, const QString& param, int mode,
                                      int dateOrder);
