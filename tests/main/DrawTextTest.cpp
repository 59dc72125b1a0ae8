// The readers of pasted and dropped drawing text, under an American and a German locale.
#include "../core/HistoryFixture.h"
#include "Clock.h"
#include "QtPrint.h"
#include "TarqDates.h"
#include "uDrawText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates); // M/d/yy
const QLocale kDe(QLocale::German, QLocale::Germany);       // dd.MM.yy

// Puts a locale in force for the test and returns to the previous one afterwards.
class LocaleScope {
public:
    // The current default is saved in the initialiser, before the body replaces it. Scopes can
    // therefore be nested, as each one puts back what it found.
    explicit LocaleScope(const QLocale& locale) : m_saved(QLocale()) {
        QLocale::setDefault(locale);
        platform::LocaleInfo::setShortDateFormat(QString());
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// The expected dates and the limits of the paste reader are day numbers, so the tests write
// calendar dates and convert them here.
int day(int y, int m, int d) {
    return DateToDayNumber(QDate(y, m, d));
}

} // namespace

TEST(DrawText, LeadingDatesUnderBothLocales) {
    // A case where nothing is found expects day number 0, and rest then tells whether the cursor
    // stayed where it was.
    struct Case {
        const char* name;
        QLocale locale;
        QString text;
        qsizetype start;
        bool found;
        int dayNumber;
        QString rest; // the text from the cursor afterwards
    };
    // The rest column shows where each way of reading stops. A date in the locale's own form
    // leaves the blank after it, so " 05 12 33" remains, while the year-first form also takes the
    // blank and leaves "7". A failed reading normally leaves the cursor alone; the run of five
    // digits is the exception and is passed over, leaving " 6".
    const Case cases[] = {
        {"locale form, cursor before the numbers", kUs, QStringLiteral("12/25/2020 05 12 33"), 0, true,
         day(2020, 12, 25), QStringLiteral(" 05 12 33")},
        {"two-digit year", kUs, QStringLiteral("3/2/24 1 2"), 0, true, day(2024, 3, 2),
         QStringLiteral(" 1 2")},
        {"day first is month 25 here", kUs, QStringLiteral("25.12.2020 1"), 0, false, 0,
         QStringLiteral("25.12.2020 1")},
        {"year first by the field rules", kUs, QStringLiteral("2020/12/25 7"), 0, true, day(2020, 12, 25),
         QStringLiteral("7")},
        {"German form", kDe, QStringLiteral("25.12.2020 05"), 0, true, day(2020, 12, 25),
         QStringLiteral(" 05")},
        {"German slashes become dots", kDe, QStringLiteral("25/12/2020"), 0, true, day(2020, 12, 25),
         QString()},
        {"German, year first", kDe, QStringLiteral("2020/12/25 7"), 0, true, day(2020, 12, 25),
         QStringLiteral("7")},
        {"month name after a weekday", kUs, QStringLiteral("Wednesday, January 5, 2022 3"), 0, true,
         day(2022, 1, 5), QStringLiteral(" 3")},
        {"two-digit year after a month name", kUs, QStringLiteral("January 5, 22 3"), 0, false, 0,
         QStringLiteral("January 5, 22 3")},
        {"French month name by its English start", kDe, QStringLiteral("Janvier 7 2021"), 0, true,
         day(2021, 1, 7), QString()},
        {"German long month name", kDe, QStringLiteral("Dezember 24 2021"), 0, true, day(2021, 12, 24),
         QString()},
        {"cursor given inside the text", kUs, QStringLiteral("xx 1/2/2021"), 3, true, day(2021, 1, 2),
         QString()},
        {"no separator between fields", kUs, QStringLiteral("12 25 2020"), 0, false, 0,
         QStringLiteral("12 25 2020")},
        {"five digits end the reading", kUs, QStringLiteral("12345 6"), 0, false, 0, QStringLiteral(" 6")},
        {"impossible calendar date", kUs, QStringLiteral("2021/2/30"), 0, false, 0,
         QStringLiteral("2021/2/30")},
        {"no date at all", kUs, QStringLiteral(" \r\n"), 0, false, 0, QStringLiteral(" \r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each turn of the loop, so the previous case's locale is undone before the
        // next one is set.
        LocaleScope scope(c.locale);
        qsizetype pos = c.start;
        // Starts at a value no case expects, so a reader that left the day number untouched on
        // failure would be noticed: it has to write 0.
        int found = -1;
        EXPECT_EQ(ParseLeadingDate(c.text, pos, found), c.found);
        EXPECT_EQ(found, c.dayNumber);
        EXPECT_EQ(c.text.mid(pos), c.rest);
    }
}

TEST(DrawText, MonthNamesMatchWhateverTheirCase) {
    LocaleScope scope(kUs);
    EXPECT_EQ(MatchMonthName(QStringLiteral("Janvier"), 0), 1);
    EXPECT_EQ(MatchMonthName(QStringLiteral("JANUARY"), 0), 1);
    // The second argument is the position to match at, here past "x ", and three letters are
    // enough for a match. The result counts months from 1, which leaves 0 free to mean no match.
    EXPECT_EQ(MatchMonthName(QStringLiteral("x sep"), 2), 9);
    EXPECT_EQ(MatchMonthName(QStringLiteral("Wednesday"), 0), 0);
}

TEST(DrawText, NumberListsAndRangeTest) {
    struct Case {
        const char* name;
        QString text;
        int count;
        std::vector<int> numbers;
        QString rest;
    };
    // Digits are taken in pairs, so "123 4" gives 12, 3 and 4. A 00 uses up no place: "05 00 12"
    // fills two places and the third stays 0. When the list is full the cursor stops right behind
    // the last number, which leaves "-3 4", but blanks and line breaks at the end of the text are
    // consumed.
    const Case cases[] = {
        {"zeros are passed over", QStringLiteral("05 00 12"), 3, {5, 12, 0}, QString()},
        {"three digits are two numbers", QStringLiteral("123 4"), 3, {12, 3, 4}, QString()},
        {"stops when full", QStringLiteral("1-2-3 4"), 2, {1, 2}, QStringLiteral("-3 4")},
        {"trailing blanks and line breaks", QStringLiteral("7 8 \r\n  "), 3, {7, 8, 0}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three date bytes come before the numbers, so the first number lands at index 3. The
        // filler 0xEE shows up as 238 if the reader fails to clear a place it has no number for.
        std::vector<std::uint8_t> record(3 + std::size_t(c.count), 0xEE);
        const qsizetype pos = ReadNumberList(c.text, 0, c.count, record.data());
        EXPECT_EQ(c.text.mid(pos), c.rest);
        std::vector<int> got(record.begin() + 3, record.end());
        EXPECT_EQ(got, c.numbers);
    }
    // Three date bytes, then the numbers 5, 49 and 0. Only the first count numbers are looked at,
    // so the 0 matters in the last check alone; a top of 49 includes 49 itself.
    const std::uint8_t rec[] = {0, 0, 0, 5, 49, 0};
    EXPECT_TRUE(NumbersInRange(rec, 2, 49));
    EXPECT_FALSE(NumbersInRange(rec, 2, 48));
    EXPECT_FALSE(NumbersInRange(rec, 3, 49)); // the count-th number is 0
}

TEST(DrawText, UndatedLinesKeepTheirOrderAndNumberTheirBallsets) {
    TSortedDrawList list(3, false, 1, 49, 1);
    list.AddFromText(QStringLiteral("40 41 42\r\n1 2 3\r\n5 6\r\n"), 0, 1234);
    // The third line holds two numbers, and no digits follow to complete it: it is not kept.
    ASSERT_EQ(list.Count(), 2);
    // Positions count from 1, so with two records both 0 and 3 are outside and give a null pointer
    // instead of a record.
    EXPECT_EQ(list.ItemAt(0), nullptr);
    EXPECT_EQ(list.ItemAt(3), nullptr);
    const int expected[2][3] = {{40, 41, 42}, {1, 2, 3}};
    // Both lines carry the date passed in, 1234, and are numbered 1 and 2 in the order they stood.
    // 40 41 42 stays ahead of 1 2 3, so the numbers play no part in the order.
    for (int i = 1; i <= 2; ++i) {
        const std::uint8_t* rec = list.ItemAt(i);
        EXPECT_EQ(hvhrec::date(rec), 1234);
        EXPECT_EQ(rec[hvhrec::Ballset], i);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(rec[hvhrec::Numbers + k], expected[i - 1][k]);
    }
    // Sorted by date, an earlier record goes first.
    TSortedDrawList byDate(1, true, 1, 49, 0);
    // Each array is a whole record for a game of one number: three date bytes and the number.
    std::uint8_t late[4] = {9, 0, 0, 1}, early[4] = {3, 0, 0, 2};
    // Add returns the position the record got. Both calls give 1 because the earlier date goes in
    // front and moves the later one to position 2.
    EXPECT_EQ(byDate.Add(late), 1);
    EXPECT_EQ(byDate.Add(early), 1);
}

TEST(DrawText, PastedDrawingsOfAHistory) {
    LocaleScope scope(kUs);
    tHvh h;
    fixture::build(h, QStringLiteral("/nonexistent/p.hvh"), {3, 1, 30, 0},
                   {{QDate(2024, 1, 1), {1, 2, 3, 4}}});
    // The two limits work differently: a line before the earliest date is passed over and reading
    // goes on, whereas a line on the latest date already stops it.
    const int earliest = day(2024, 1, 1), latest = day(2024, 2, 1);
    const QString text = QStringLiteral("12/31/2023 1 2 3 4\r\n"   // before the earliest date
                                        "1/3/2024 5-6-7 8\r\n"     // kept
                                        "1/4/2024 5 6 31 8\r\n"    // 31 is too high
                                        "1/5/2024 10 11 12 13\r\n" // kept
                                        "2/1/2024 1 2 3 4\r\n");   // the limit ends the reading
    const std::vector<tPastedDrawing> got = ParsePastedDrawings(text, h, 30, earliest, latest);
    // Fatal, because the checks below index both drawings.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(PackedToDate(hvhrec::date(got[0].record.data())), QDate(2024, 1, 3));
    // The bonus follows directly after the three main numbers, so offset 3 is the 8 that ended the
    // line.
    EXPECT_EQ(got[0].record[hvhrec::Numbers + 3], 8);
    EXPECT_EQ(PackedToDate(hvhrec::date(got[1].record.data())), QDate(2024, 1, 5));

    // With numeric ballsets, undated lines after the last date are that day's further drawings.
    h.SetDrawTagKind(1);
    const std::vector<tPastedDrawing> more = ParsePastedDrawings(
        QStringLiteral("1/5/2024 10 11 12 13\r\n14 15 16\r\n17 18 19\r\n"), h, 30, earliest, latest);
    // The undated lines have three numbers in a game with a bonus and are still taken, so a
    // missing bonus does not refuse a line.
    ASSERT_EQ(more.size(), 3u);
    EXPECT_TRUE(more[1].undated);
    // The count starts at 1 with the first undated line, not with the dated line above it.
    EXPECT_EQ(more[1].record[hvhrec::Ballset], 1);
    EXPECT_EQ(more[2].record[hvhrec::Ballset], 2);
    EXPECT_EQ(more[2].record[hvhrec::Numbers], 17);
    EXPECT_EQ(PackedToDate(hvhrec::date(more[2].record.data())), QDate(2024, 1, 5));
}

// Undated lines take the date of the last dated line that was taken, never of one that was refused;
// more of them than one day's ballsets can number are refused with a reason.
TEST(DrawText, UndatedPastedLinesFollowTheLastAcceptedDateOrAreRefused) {
    LocaleScope scope(kUs);
    tHvh h;
    fixture::build(h, QStringLiteral("/nonexistent/p.hvh"), {3, 0, 30, 0}, {{QDate(2024, 1, 1), {1, 2, 3}}});
    h.SetDrawTagKind(1);
    // The earliest date lies two days after the history's only drawing, so a line dated 1/2/2024
    // is refused although it is later than that drawing.
    const int earliest = day(2024, 1, 3), latest = day(2024, 2, 1);
    struct Case {
        const char* what;
        QString text;
        QDate undatedDate; // invalid: no undated drawing comes back
        int undated;
        bool refused;
    };
    // In the first case 1/9 is refused for its 31, so 7 8 9 belongs to 1/5. In the second no dated
    // line was taken, so the undated one has no date to follow and is dropped without a reason.
    // The last cases surround the limit of 99 ballsets a day: 100 is the first count refused, and
    // 256 would come back to 0 in a byte and must not slip through.
    const Case cases[] = {
        {"after a refused line (31 is too high)", "1/5/2024 4 5 6\r\n1/9/2024 4 5 31\r\n7 8 9\r\n",
         QDate(2024, 1, 5), 1, false},
        {"after a line before the earliest date", "1/2/2024 4 5 6\r\n7 8 9\r\n", QDate(), 0, false},
        {"99 of one day", "1/5/2024 4 5 6\r\n" + QStringLiteral("7 8 9\r\n").repeated(99), QDate(2024, 1, 5),
         99, false},
        {"100 of one day", "1/5/2024 4 5 6\r\n" + QStringLiteral("7 8 9\r\n").repeated(100), QDate(), 0,
         true},
        {"256 of one day", "1/5/2024 4 5 6\r\n" + QStringLiteral("7 8 9\r\n").repeated(256), QDate(), 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString refused;
        const auto got = ParsePastedDrawings(c.text, h, 30, earliest, latest, &refused);
        int undated = 0;
        for (const tPastedDrawing& d : got) {
            if (!d.undated) continue;
            ++undated;
            EXPECT_EQ(PackedToDate(hvhrec::date(d.record.data())), c.undatedDate);
            // The running count doubles as the expected ballset, so this also proves that the
            // undated drawings come back in order, without gaps, from 1 to 99.
            EXPECT_EQ(d.record[hvhrec::Ballset], undated);
        }
        EXPECT_EQ(undated, c.undated);
        EXPECT_EQ(!refused.isEmpty(), c.refused) << qPrintable(refused);
    }
}

TEST(DrawText, DroppedAndEditorPastedNumbers) {
    // The second 12 is dropped and the others keep the order they were dropped in; nothing is
    // sorted. Without it the seven values fill the six places exactly.
    const tDroppedNumbers dropped = ParseDroppedNumbers(QStringLiteral("12 5 12 33 7 40 19"), 6, 0);
    EXPECT_EQ(dropped.main, (std::vector<int>{12, 5, 33, 7, 40, 19}));
    // The first five numbers go to the main list and the next two to the bonus list, whatever
    // separates them. The 9 finds no place left and is ignored.
    const tDroppedNumbers withBonus = ParseDroppedNumbers(QStringLiteral("1,2;3 4 5 6 44 9"), 5, 2);
    EXPECT_EQ(withBonus.main, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(withBonus.bonus, (std::vector<int>{6, 44}));

    // This reader has no count to stop at and returns all seven numbers. It also reports whether
    // the text broke off right after a digit, which a closing line break turns to false.
    const tEditorPaste plain = ReadPastedNumbers(QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_EQ(plain.numbers.size(), 7u);
    EXPECT_TRUE(plain.endsAfterDigit);
    EXPECT_FALSE(ReadPastedNumbers(QStringLiteral("1 2 3 4 5 6 7\r\n")).endsAfterDigit);
    EXPECT_EQ(ReadPastedNumbers(QStringLiteral("123")).numbers, (std::vector<int>{12, 3}));
}
