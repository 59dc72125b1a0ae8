// Chart N's signs and counts on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartN.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The cases sit on both sides of a change of sign: 21 and 22 December, 19 and 20 January, 18 and
// 19 February, 20 and 21 March. Capricorn also has to hold across the turn of the year, on 31
// December and 1 January.
TEST(ChartNSigns, DatesFallUnderTheirSigns) {
    struct Case {
        int month, day;
        const char* sign;
    } cases[] = {{1, 10, "Capricorn"}, {12, 22, "Capricorn"}, {12, 21, "Sagittarius"}, {3, 20, "Pisces"},
                 {3, 21, "Aries"},     {1, 19, "Capricorn"}, {1, 20, "Aquarius"},     {2, 18, "Aquarius"},
                 {2, 19, "Pisces"},    {1, 1, "Capricorn"},  {12, 31, "Capricorn"}};
    for (const Case& c : cases)
        EXPECT_EQ(tChartNStats::SignName(tChartNStats::SignOf(c.month, c.day)), QString::fromLatin1(c.sign))
            << c.month << "/" << c.day;
}

// Signs count from 1, Aries, to 12, Pisces; 0 and 13 wrap round to 12 and 1, so the sign before or
// after another needs no check at the ends.
TEST(ChartNSigns, IndexesWrapAndPeriodsEndTheDayBeforeTheNextSign) {
    EXPECT_EQ(tChartNStats::SignName(0), QStringLiteral("Pisces"));
    EXPECT_EQ(tChartNStats::SignName(13), QStringLiteral("Aries"));
    EXPECT_EQ(tChartNStats::SignStartDay(10), 22);
    EXPECT_EQ(tChartNStats::SignStartMonth(11), 1);
    // Month names come from the system's locale, so the expected texts are built from it too and
    // the test holds in any language.
    EXPECT_EQ(tChartNStats::SignMonthName(10), QLocale::system().monthName(12));
    const QLocale l = QLocale::system();
    // The end is the next sign's first day less one: sign 11 starts on 20 January, so sign 10 ends
    // on the 19th.
    EXPECT_EQ(tChartNStats::PeriodText(10), l.monthName(12) + QStringLiteral(" 22 to ") + l.monthName(1) +
                                                QStringLiteral(" 19"));
    EXPECT_EQ(tChartNStats::PeriodText(12), l.monthName(2) + QStringLiteral(" 19 to ") + l.monthName(3) +
                                                QStringLiteral(" 20"));
}

class ChartNStats : public ::testing::Test {
protected:
    void build(const std::vector<fixture::Draw>& draws, int first, int last) {
        fixture::build(h, tmp.filePath(QStringLiteral("game.hvh")), fixture::Game{3, 0, 9, 0}, draws);
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
        h.SetBonusMode(bmNoBonus);
        // Recalc comes last because it counts with the range and bonus mode that h holds at that
        // moment.
        stats.Recalc(h);
    }
    QTemporaryDir tmp;
    tHvh h;
    tChartNStats stats;
};

TEST_F(ChartNStats, CountsByTheSignOfEachDrawingOfTheRange) {
    build({{QDate(2023, 12, 21), {1, 2, 3}, 0},
           {QDate(2024, 1, 10), {1, 2, 0}, 0},
           {QDate(2024, 3, 21), {1, 4, 5}, 0},
           {QDate(2024, 3, 22), {4, 5, 6}, 0},
           {QDate(2024, 3, 23), {5, 7, 8}, 0}},
          2, 5);
    ASSERT_TRUE(stats.Computed());
    // Sagittarius' drawing is outside the range; the empty entry is not counted.
    EXPECT_EQ(stats.SignTotal(9), 0);
    EXPECT_EQ(stats.SignTotal(10), 2);
    // Three drawings from 21 March on, with three numbers apiece, make 9.
    EXPECT_EQ(stats.SignTotal(1), 9);
    EXPECT_EQ(stats.Hits(1, 10), 1);
    EXPECT_EQ(stats.Hits(5, 1), 3);
    EXPECT_EQ(stats.Hits(4, 1), 2);
    EXPECT_EQ(stats.Hits(3, 1), 0);
    EXPECT_EQ(stats.Hits(0, 1), 0);
    // Aries descending with ties by number, then ascending; by number.
    EXPECT_EQ(stats.Order(1, -1, 9), (std::vector<int>{5, 4, 1, 6, 7, 8, 2, 3, 9}));
    // Ties stay lowest number first in both directions, so the ascending order is not the
    // descending one reversed: 2, 3 and 9 have no hits, 1, 6, 7 and 8 have one.
    EXPECT_EQ(stats.Order(1, 1, 9), (std::vector<int>{2, 3, 9, 1, 6, 7, 8, 4, 5}));
    // Sign 0 stands for the number column here, and the last argument limits the list to 1..4.
    EXPECT_EQ(stats.Order(0, 1, 4), (std::vector<int>{1, 2, 3, 4}));
    // Number 1's signs: Aries and Capricorn once each, first in that order.
    const std::vector<int> signs = stats.SignOrder(1, -1);
    EXPECT_EQ(signs[0], 1);
    EXPECT_EQ(signs[1], 10);
    // Signs without a hit are listed as well.
    EXPECT_EQ(signs.size(), 12u);
}

TEST_F(ChartNStats, AnEmptyHistoryCountsNothing) {
    // An empty history has the range 1 to 0, and the counts then answer 0.
    build({}, 1, 0);
    EXPECT_FALSE(stats.Computed());
    EXPECT_EQ(stats.SignTotal(1), 0);
}

} // namespace
