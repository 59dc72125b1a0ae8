// Readers of drawings in pasted and dropped text.
#include "uDrawText.h"

#include "Clock.h"
#include "TarqDates.h"
#include "hvhu.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

namespace {

// Finds dates and numbers in free text with little regard to what stands between them. The readers
// pass a position along: each takes an index into the text and gives back the one where reading
// goes on. ParsePastedDrawings reads the dated drawings first, pairing ParseLeadingDate with
// ReadNumberList, then lets a TSortedDrawList collect the undated rest when the history's
// DrawTagKind is 1. ParseDroppedNumbers and ReadPastedNumbers look for no dates and merely split
// the digits into numbers of at most two digits.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
// Outside the text this gives the null character, which is neither digit nor letter, so callers
// can test a position without checking its range first.
QChar at(const QString& text, qsizetype pos) {
    return pos >= 0 && pos < text.size() ? text.at(pos) : QChar();
}
// A character such as '-' counts only where it is the locale's own separator.
bool isDateSeparator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') ||
           c == platform::LocaleInfo::dateSeparator();
}

// Reads at most two digits from pos, which stands at a digit; the position behind them.
qsizetype readTwoDigits(const QString& text, qsizetype pos, int& value) {
    value = 0;
    for (int digits = 0; digits < 2 && pos < text.size() && isDigit(text.at(pos)); ++digits, ++pos)
        value = value * 10 + (text.at(pos).unicode() - '0');
    return pos;
}

constexpr const char* kEnglishMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

// Tests for a name at the start of the rest, so "SEP" also matches "September" and the caller has
// to skip what remains of the word. The first month that matches wins.
int MatchMonthName(const QString& text, qsizetype pos) {
    if (pos < 0 || pos >= text.size()) return 0;
    const QStringView rest = QStringView(text).mid(pos);
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        for (const QString& name :
             {QString::fromLatin1(kEnglishMonths[m - 1]), locale.monthName(m, QLocale::ShortFormat),
              locale.monthName(m, QLocale::LongFormat)}) {
            // An empty name would match at the start of any text, hence the first test.
            if (!name.isEmpty() && rest.startsWith(name, Qt::CaseInsensitive)) return m;
        }
    }
    return 0;
}

qsizetype SkipLetters(const QString& text, qsizetype pos) {
    while (pos < text.size() && isLetter(text.at(pos)))
        ++pos;
    return pos;
}

// Characters that are no separators, such as spaces, are skipped without being counted, so the
// caller can tell "9/20" from "9 20".
qsizetype SkipToDateToken(const QString& text, qsizetype pos, int& separators) {
    separators = 0;
    while (pos < text.size() && !isDigit(text.at(pos)) && !isLetter(text.at(pos))) {
        if (isDateSeparator(text.at(pos))) ++separators;
        ++pos;
    }
    return pos;
}

qsizetype SkipToDigitOrLetter(const QString& text, qsizetype pos) {
    while (pos < text.size() && !isDigit(text.at(pos)) && !isLetter(text.at(pos)))
        ++pos;
    return pos;
}

qsizetype SkipNonDigits(const QString& text, qsizetype pos) {
    while (pos < text.size() && !isDigit(text.at(pos)))
        ++pos;
    return pos;
}

// Returns the old position when the value is 0, although digits still tells how many were read.
// With maxDigits 2, "2024" gives 20 and leaves "24" to be read. The callers here ask for at most 9
// digits, which an int can hold.
qsizetype ReadDigitRun(const QString& text, qsizetype pos, int maxDigits, int& digits, int& value) {
    qsizetype p = SkipNonDigits(text, pos);
    digits = 0;
    value = 0;
    while (digits < maxDigits && p < text.size() && isDigit(text.at(p))) {
        value = value * 10 + (text.at(p).unicode() - '0');
        ++digits;
        ++p;
    }
    return value != 0 ? p : pos;
}

// Accepts exactly three digit fields and two separators, with nothing else between them. On
// failure it returns pos unchanged and leaves dayNumber at 0.
qsizetype ParseLocaleDate(const QString& text, qsizetype pos, int& dayNumber) {
    dayNumber = 0;
    const qsizetype first = SkipNonDigits(text, pos);
    if (first >= text.size()) return pos;
    const QChar sep = platform::LocaleInfo::dateSeparator();
    QString date; // the fields with every separator written as the locale's
    int fields = 0, separators = 0;
    qsizetype p = first;
    while (p < text.size() && fields <= 3 && separators <= 2) {
        const QChar c = text.at(p);
        if (isDigit(c)) {
            while (p < text.size() && isDigit(text.at(p)))
                date += text.at(p++);
            ++fields;
            // Stops right behind the third field, so in "9/20/2024 5 12" the drawing's numbers are
            // left for the next reader.
            if (fields == 3 && separators == 2) break;
        } else if (isDateSeparator(c)) {
            date += sep;
            ++separators;
            ++p;
        } else if (c == QLatin1Char(' ') && p == text.size() - 1) {
            ++p;
        } else {
            // A space within the date ends this strict reading; ParseLeadingDate then tries its
            // looser one.
            return pos;
        }
    }
    if (fields != 3 || separators != 2) return pos;
    const int day = ParseDateLoose(date);
    if (day == 0) return pos;
    dayNumber = day;
    return p;
}

// Tries the strict locale form, then three numeric fields, then a month name followed by day and
// year. Success moves pos behind the date. Failure leaves it where it was, except when a numeric
// field is 0 or has more than four digits.
bool ParseLeadingDate(const QString& text, qsizetype& pos, int& dayNumber) {
    dayNumber = 0;
    qsizetype w = SkipToDigitOrLetter(text, pos);
    int year = 0, month = 0, day = 0;
    if (isDigit(at(text, w))) {
        int found = 0;
        const qsizetype behind = ParseLocaleDate(text, w, found);
        if (found != 0) {
            dayNumber = found;
            pos = behind;
            return true;
        }
        int values[3] = {0, 0, 0};
        bool isYear[3] = {false, false, false};
        for (int k = 0; k < 3; ++k) {
            if (!isDigit(at(text, w))) return false;
            int digits = 0, value = 0;
            const qsizetype next = ReadDigitRun(text, w, 9, digits, value);
            if (digits > 4 || value == 0) {
                pos = next; // the reading stops; the caller goes on from here
                return false;
            }
            w = next;
            values[k] = value;
            // Only a four-digit field can be the year here. If none qualifies, year stays 0 and
            // the test at the end refuses the date.
            isYear[k] = digits == 4 && value >= 1901 && value <= 2099;
            int separators = 0;
            w = SkipToDateToken(text, w, separators);
            // Fields parted by spaces alone are not a date but may be a drawing's numbers.
            if (k < 2 && separators == 0) return false;
        }
        // A leading year is followed by month and day. With the year last, the locale's short
        // format decides: "9/20/2024" is month first only where that format starts with m. A year
        // in the middle sets nothing and is refused below.
        if (isYear[0]) {
            year = values[0];
            month = values[1];
            day = values[2];
        } else if (isYear[2]) {
            year = values[2];
            if (platform::LocaleInfo::shortDateFormat().startsWith(QLatin1Char('m'), Qt::CaseInsensitive)) {
                month = values[0];
                day = values[1];
            } else {
                day = values[0];
                month = values[1];
            }
        }
    } else {
        // Passes over words until one starts with a month name: in "Fri, Sep 20, 2024" "Fri" is
        // skipped and "Sep" gives 9. A digit that comes first ends the search.
        while (w < text.size() && !isDigit(text.at(w))) {
            month = MatchMonthName(text, w);
            if (month != 0) break;
            w = SkipToDigitOrLetter(text, SkipLetters(text, w));
        }
        if (month != 0) {
            int digits = 0, value = 0;
            // The digit reader skips the rest of the month's name by itself.
            w = ReadDigitRun(text, w, 2, digits, value);
            day = value;
            if (day != 0) {
                w = ReadDigitRun(text, w, 9, digits, value);
                if (digits == 4 && value >= 1901 && value <= 2099) year = value;
            }
        }
    }
    // The common test of both branches: fields left at 0 and impossible days such as February 30
    // end here, with pos untouched.
    if (month == 0 || day == 0 || year < 1901 || year > 2099 || !QDate::isValid(year, month, day))
        return false;
    dayNumber = DateToDayNumber(QDate(year, month, day));
    pos = w;
    return true;
}

// Digits are taken in pairs, so "0512" gives 5 and 12. Zeros are passed over, and slots not filled
// stay 0, by which NumbersInRange recognises an incomplete drawing. A line break is a gap like any
// other, so reading goes on across it.
qsizetype ReadNumberList(const QString& text, qsizetype pos, int count, std::uint8_t* record) {
    std::uint8_t* numbers = record + hvhrec::Numbers;
    std::memset(numbers, 0, std::size_t(std::max(0, count)));
    int stored = 0;
    while (stored < count) {
        pos = SkipNonDigits(text, pos);
        if (pos >= text.size()) break;
        int value = 0;
        pos = readTwoDigits(text, pos, value);
        if (value != 0) numbers[stored++] = std::uint8_t(value);
    }
    return pos;
}

bool NumbersInRange(const std::uint8_t* record, int count, int highest) {
    for (int i = 0; i < count; ++i) {
        const int v = record[hvhrec::Numbers + i];
        if (v == 0 || v > highest) return false;
    }
    return true;
}

// ---- TSortedDrawList ----

TSortedDrawList::TSortedDrawList(int n, bool sortByDate, int capacity, int highest, int b)
    : m_n(n), m_b(b), m_recordSize(n + b + 3), m_sortByDate(sortByDate) {
    (void)highest; // the numbers of undated lines are not range-tested here
    m_records.reserve(std::size_t(std::max(0, capacity)) * std::size_t(m_recordSize));
}

// Takes the rest of the text in groups of m_n numbers, all with the given date. Bonus bytes stay
// 0. With date 0 the text is read through but nothing is added.
void TSortedDrawList::AddFromText(const QString& text, qsizetype pos, std::uint16_t date) {
    std::vector<std::uint8_t> record(std::size_t(m_recordSize), 0);
    while (pos < text.size()) {
        std::fill(record.begin(), record.end(), 0);
        hvhrec::setDate(record.data(), date);
        pos = ReadNumberList(text, pos, m_n, record.data());
        // Moves on to the next digit, so that text behind the last number does not start another
        // round.
        pos = SkipNonDigits(text, pos);
        // A byte cannot exceed 255, so this limit only refuses groups with a missing number.
        if (date != 0 && NumbersInRange(record.data(), m_n, 255)) Add(record.data());
    }
}

int TSortedDrawList::compare(const std::uint8_t* a, const std::uint8_t* b) const {
    if (m_sortByDate) {
        if (int d = int(hvhrec::date(a)) - int(hvhrec::date(b))) return d;
        // Ballsets are compared only in a list sorted by date; in the other kind ItemAt overwrites
        // them.
        if (int d = int(a[hvhrec::Ballset]) - int(b[hvhrec::Ballset])) return d;
    }
    for (int i = 0; i < m_n + m_b; ++i) {
        if (int d = int(a[hvhrec::Numbers + i]) - int(b[hvhrec::Numbers + i])) return d;
    }
    return 0;
}

int TSortedDrawList::Add(const std::uint8_t* record) {
    // A record goes behind every record of its date (the list stays in date order, equal dates in the
    // order added): the first position of a later date, found by halving, not by walking the date.
    const tPackedDate date = hvhrec::date(record);
    // Positions count from 1. For stored dates 10, 20, 20, 30 and a new 20, mid is 2, 3 and 4, lo
    // ends at 4, and the record goes in front of the 30.
    int lo = 1, hi = m_count;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (hvhrec::date(at(mid)) <= date)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    const int p = lo;
    const auto offset = std::ptrdiff_t(p - 1) * m_recordSize;
    m_records.insert(m_records.begin() + offset, record, record + m_recordSize);
    ++m_count;
    return p;
}

// In a list not sorted by date this also writes: the record's ballset becomes its position i.
// Positions outside 1..m_count give nullptr. The pointer holds only until the next Add, which may
// move the records.
std::uint8_t* TSortedDrawList::ItemAt(int i) {
    if (i < 1 || i > m_count) return nullptr;
    std::uint8_t* rec = at(i);
    if (!m_sortByDate) rec[hvhrec::Ballset] = std::uint8_t(i);
    return rec;
}

// ---- Whole texts ----

std::vector<tPastedDrawing> ParsePastedDrawings(const QString& text, const tHvh& h, int highest, int earliest,
                                                int latest, QString* refused) {
    std::vector<tPastedDrawing> out;
    if (refused) refused->clear();
    const int n = h.NumbersPerDrawing(), m = h.NumbersPlusBonus(), size = h.RecordSize();
    if (n <= 0) return out;
    qsizetype pos = SkipToDigitOrLetter(text, 0);
    int day = 0;
    // The date undated lines take: the last dated line that was accepted, never one that was refused.
    tPackedDate lastDate = 0;
    // A date at or after latest ends the dated part, while one before earliest is read over and
    // its drawing left out.
    while (ParseLeadingDate(text, pos, day) && day < latest) {
        std::vector<std::uint8_t> record(std::size_t(size), 0);
        const tPackedDate packed = DateToPacked(DayNumberToDate(day));
        hvhrec::setDate(record.data(), packed);
        pos = ReadNumberList(text, pos, m, record.data());
        // The bonus numbers are tested against the same highest as the main ones. A refused
        // drawing has still moved pos, so the loop goes on with the next date.
        if (NumbersInRange(record.data(), m, highest) && day >= earliest) {
            out.push_back({record, false});
            lastDate = packed;
        }
    }
    if (h.DrawTagKind() == 1) {
        pos = SkipToDigitOrLetter(text, pos);
        if (pos < text.size()) {
            // Built without date sorting, so ItemAt numbers the drawings 1, 2, 3 in the order of
            // the text. If no dated line was accepted, lastDate is 0 and the list stays empty.
            TSortedDrawList list(n, false, 100, highest, h.BonusPerDrawing());
            list.AddFromText(text, pos, lastDate);
            // Their ballsets number them from 1; a day's ballset goes up to 99.
            if (list.Count() > kMaxUndatedDrawings) {
                if (refused)
                    *refused = QStringLiteral("The %1 lines without a date after the last date are more drawings "
                                              "than one day can hold (%2); they were not pasted.")
                                   .arg(list.Count())
                                   .arg(kMaxUndatedDrawings);
                // The dated drawings found so far are still returned; only the undated ones are
                // left out.
                return out;
            }
            for (int i = 1; i <= list.Count(); ++i) {
                const std::uint8_t* rec = list.ItemAt(i);
                // Copies size bytes out of a record of n + b + 3, so the history's record size has
                // to agree with the list's.
                out.push_back({std::vector<std::uint8_t>(rec, rec + size), true});
            }
        }
    }
    return out;
}

namespace {

// Every number of at most two digits; the flag tells whether the text ends right behind a digit.
std::vector<int> twoDigitNumbers(const QString& text, bool* endsAfterDigit) {
    std::vector<int> numbers;
    qsizetype pos = 0;
    bool afterDigit = false;
    while (true) {
        pos = SkipNonDigits(text, pos);
        if (pos >= text.size()) break;
        int value = 0;
        // "12345" gives 12, 34 and 5. Unlike in ReadNumberList, zeros are kept.
        pos = readTwoDigits(text, pos, value);
        numbers.push_back(value);
        // Set anew for each number, so the last one decides: true for "5 12", false for "5 12 "
        // with a space behind.
        afterDigit = pos >= text.size();
    }
    if (endsAfterDigit) *endsAfterDigit = afterDigit;
    return numbers;
}

} // namespace

// The first n different numbers become the main ones, the next b the bonus ones, and the rest is
// ignored. With n = 3 and b = 1, "5 5 7 9 7" gives 5, 7, 9 and bonus 7: a repeated main number is
// skipped, but a bonus number may equal a main one. Ranges are not tested here.
tDroppedNumbers ParseDroppedNumbers(const QString& text, int n, int b) {
    tDroppedNumbers out;
    for (int v : twoDigitNumbers(text, nullptr)) {
        if (int(out.main.size()) < n) {
            if (std::find(out.main.begin(), out.main.end(), v) == out.main.end()) out.main.push_back(v);
        } else if (int(out.bonus.size()) < b) {
            out.bonus.push_back(v);
        } else {
            break;
        }
    }
    return out;
}

// Keeps the numbers as they come, with repeats and zeros, and does not limit their count.
tEditorPaste ReadPastedNumbers(const QString& text) {
    tEditorPaste out;
    out.numbers = twoDigitNumbers(text, &out.endsAfterDigit);
    return out;
}
