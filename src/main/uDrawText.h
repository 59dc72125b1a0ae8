// Readers of drawings in pasted and dropped text: dates in the locale's short format or by loose field and
// month-name rules, number lists, and the list of same-day drawings that follow a dated line. The readers
// walk one text with a cursor (an index into it) that the caller keeps between calls; none of them needs a
// widget.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class tHvh;

// Month 1..12 whose English abbreviation ("JAN".."DEC") or the locale's short or long name begins the text
// at pos (case ignored), else 0.
int MatchMonthName(const QString& text, qsizetype pos);
// The first position at or after pos that holds no ASCII letter.
qsizetype SkipLetters(const QString& text, qsizetype pos);
// The next letter, digit or the end; separators counts the date separators passed (the locale's, ".", "/",
// ":").
qsizetype SkipToDateToken(const QString& text, qsizetype pos, int& separators);
qsizetype SkipToDigitOrLetter(const QString& text, qsizetype pos);
qsizetype SkipNonDigits(const QString& text, qsizetype pos);
// Skips to the first digit and reads at most maxDigits of them. The position behind them when the value is
// non-zero, else pos itself.
qsizetype ReadDigitRun(const QString& text, qsizetype pos, int maxDigits, int& digits, int& value);
// A date of three digit fields joined by date separators, converted in the locale's short date order. The
// position behind the third field and its day number, or pos and 0.
qsizetype ParseLocaleDate(const QString& text, qsizetype pos, int& dayNumber);
// The date that begins the text at pos: the locale's form, year-first or year-last digit fields, or a month
// name followed by day and four-digit year. True with pos behind it; false leaves pos where the rules say.
bool ParseLeadingDate(const QString& text, qsizetype& pos, int& dayNumber);
// Reads up to count numbers of at most two digits into the record's number positions (zeros passed over);
// the position behind the last digits read.
qsizetype ReadNumberList(const QString& text, qsizetype pos, int count, std::uint8_t* record);
// Each of the record's first count numbers is non-zero and at most highest.
bool NumbersInRange(const std::uint8_t* record, int count, int highest);

// Drawing records read from lines without dates, all given one date; kept in the order read unless sorted
// by date. Records are laid out as in the history file (date, ballset, N + B numbers).
class TSortedDrawList {
public:
    TSortedDrawList(int n, bool sortByDate, int capacity, int highest, int b);

    // Reads drawings of N main numbers from pos to the end of the text, each dated date.
    void AddFromText(const QString& text, qsizetype pos, std::uint16_t date);
    // Inserts a copy of the record; its position from 1.
    int Add(const std::uint8_t* record);
    // The record at i (from 1), nullptr outside 1..Count(). Unsorted lists number the ballsets 1, 2, 3, ...
    std::uint8_t* ItemAt(int i);
    int Count() const { return m_count; }
    int RecordSize() const { return m_recordSize; }

private:
    int compare(const std::uint8_t* a, const std::uint8_t* b) const;
    std::uint8_t* at(int i) { return m_records.data() + std::size_t(i - 1) * std::size_t(m_recordSize); }

    int m_n, m_b, m_recordSize;
    bool m_sortByDate;
    int m_count = 0;
    std::vector<std::uint8_t> m_records;
};

// Pasted text longer than this is refused as a whole.
inline constexpr qsizetype kMaxPastedText = 1 << 20;

// The drawings a pasted text holds for the history: dated lines of N + B numbers from 1 to highest, dated
// from earliest (a day number) up to before latest, then, for numeric ballsets, undated lines that share the
// last accepted date. Each entry is a whole record, in the order to insert.
struct tPastedDrawing {
    std::vector<std::uint8_t> record;
    bool undated = false; // read from an undated line after the last dated one
};
// Undated lines beyond this many are refused: their ballsets number them, and a ballset goes up to 99.
inline constexpr int kMaxUndatedDrawings = 99;
// refused, when given, says why lines that were read were not taken ('' when all were).
std::vector<tPastedDrawing> ParsePastedDrawings(const QString& text, const tHvh& h, int highest, int earliest,
                                                int latest, QString* refused = nullptr);

// The numbers of a dropped text: non-digits separate, two digits at most make a number. The first n distinct
// numbers are the main numbers, up to b more the bonus numbers.
struct tDroppedNumbers {
    std::vector<int> main;
    std::vector<int> bonus;
};
tDroppedNumbers ParseDroppedNumbers(const QString& text, int n, int b);

// The numbers the number editor takes from a pasted text: at most two digits each, non-digits between them.
// endsAfterDigit: the text ends right behind the last digit read.
struct tEditorPaste {
    std::vector<int> numbers;
    bool endsAfterDigit = false;
};
tEditorPaste ReadPastedNumbers(const QString& text);
