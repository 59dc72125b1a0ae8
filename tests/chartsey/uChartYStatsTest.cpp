// Chart Y's odds: exact binomials, the rows of plain, bonus and powerball games against worked figures,
// bonus rows counting the bonus numbers matched, games without a table, and the hint labels.
#include "Fmt.h"
#include "TarqNumbers.h"
#include "uBitsRay.h"
#include "uChartY.h"

#include <gtest/gtest.h>

namespace {

// The expected text of an odds cell: two decimals and the trailing kBlank that the rows carry, so
// that the tests can compare whole strings.
QString odds(double v) {
    return Fmt(QStringLiteral("%.2n"), {v}) + tChartYStats::kBlank;
}

// The odds text of the row whose trimmed match text is match.
QString oddsOf(const tChartYStats& s, const QString& match) {
    // Only the outer padding is trimmed, so callers must keep the inner spacing: "5  - B" has two
    // spaces before the minus, "5 + B" one before the plus.
    for (const tOddsRow& r : s.Rows())
        if (r.Match.trimmed() == match) return r.Odds;
    // A missing row gives a text that no odds cell holds, so the comparison fails instead of
    // passing by chance.
    return QStringLiteral("<none>");
}

QStringList matches(const tChartYStats& s) {
    QStringList out;
    for (const tOddsRow& r : s.Rows())
        out << r.Match;
    return out;
}

TEST(ChartYOdds, BinomialsAreExact) {
    EXPECT_EQ(CombinationsGuarded(28, 5), 98280);
    EXPECT_EQ(CombinationsGuarded(14, 5), 2002);
    EXPECT_EQ(CombinationsGuarded(49, 6), 13983816);
    EXPECT_EQ(CombinationsGuarded(69, 5), 11238513);
    // About 1.0e29, far above the 9.2e18 a signed 64-bit integer can hold: the function throws
    // rather than returning a wrapped value.
    EXPECT_THROW(CombinationsGuarded(100, 50), EIntOverflow);
    EXPECT_EQ(tChartYStats::Ways(5, 6), 0);
    EXPECT_EQ(tChartYStats::Ways(5, 0), 1);
    // Choosing none is one way even from a negative count, while choosing more than there are, or
    // a negative number, is 0 ways.
    EXPECT_EQ(tChartYStats::Ways(-1, 0), 1);
    EXPECT_EQ(tChartYStats::Ways(3, -1), 0);
}

TEST(ChartYOdds, PlainGameSixOfFortyNine) {
    tChartYStats s;
    // The fields are the bet size, the pool, the numbers drawn, the bonus numbers drawn, the
    // powerballs drawn and the powerball pool.
    s.CalcOdds({6, 49, 6, 0, 0, 0});
    // One row for each match count from 6 down to 0.
    ASSERT_EQ(s.Rows().size(), 7u);
    EXPECT_EQ(s.Rows()[0].Match, QStringLiteral("      6"));
    EXPECT_EQ(s.Rows()[0].Odds, odds(13983816));
    EXPECT_EQ(s.Rows()[6].Match, QStringLiteral("      0"));
    // 0 matches: C(43, 6) of C(49, 6).
    EXPECT_EQ(s.Rows()[6].Odds, odds(13983816.0 / 6096454.0));
    EXPECT_EQ(tChartYStats::OddsHint(s.Rows()[0].Match, s.Rows()[0].Odds),
              QStringLiteral("Odds of matching 6 are 1 in 14.0 Million."));
    EXPECT_TRUE(s.Message().isEmpty());
}

TEST(ChartYOdds, OneBonusNumberRows) {
    tChartYStats s;
    s.CalcOdds({6, 49, 6, 1, 0, 0});
    const QStringList m = matches(s);
    // "+ B" and " - B" for each m, without 6 + B (more than the bet).
    EXPECT_EQ(m.size(), 13);
    EXPECT_EQ(m.front(), QStringLiteral("      6  - B"));
    EXPECT_EQ(m[1], QStringLiteral("      5 + B"));
    EXPECT_EQ(m[2], QStringLiteral("      5  - B"));
    // Five of the 6 main numbers and the bonus number: C(6,5) = 6 winning bets of 13983816.
    EXPECT_EQ(oddsOf(s, QStringLiteral("5 + B")), odds(2330636));
    // Without the bonus number the sixth pick is one of the 42 numbers not drawn: 6 x 42 = 252
    // bets.
    EXPECT_EQ(oddsOf(s, QStringLiteral("5  - B")), odds(13983816.0 / 252));
    EXPECT_EQ(oddsOf(s, QStringLiteral("5  - B")),
              Fmt(QStringLiteral("%.2n"), {55491.33}) + tChartYStats::kBlank);
}

TEST(ChartYOdds, BonusRowsCountTheBonusNumbersMatched) {
    tChartYStats s;
    // The pool of 10 splits into 2 main, 2 bonus and 6 undrawn numbers, and a bet of 2 can be made
    // in C(10,2) = 45 ways.
    s.CalcOdds({2, 10, 2, 2, 0, 0});
    // C(2,1) C(2,0) C(6,1) = 12 ways of 45.
    EXPECT_EQ(oddsOf(s, QStringLiteral("0 + B")), odds(3.75));
    EXPECT_EQ(oddsOf(s, QStringLiteral("0 + 2B")), odds(45));
    // Both picks come from the 6 undrawn numbers: C(6,2) = 15 ways.
    EXPECT_EQ(oddsOf(s, QStringLiteral("0  - B")), odds(45.0 / 15));
}

TEST(ChartYOdds, PowerballGameWithBonusRowsBeforeEach) {
    tChartYStats s;
    s.CalcOdds({5, 69, 5, 0, 1, 26});
    // C(69,5) = 11238513 times the 26 powerballs. Missing the powerball leaves 25 of those 26,
    // hence the division by 25 below.
    EXPECT_EQ(oddsOf(s, QStringLiteral("5 + pb")), odds(292201338));
    EXPECT_EQ(oddsOf(s, QStringLiteral("5  - pb")), odds(292201338.0 / 25));
    EXPECT_EQ(oddsOf(s, QStringLiteral("5  - pb")),
              Fmt(QStringLiteral("%.2n"), {11688053.52}) + tChartYStats::kBlank);
    EXPECT_EQ(s.Rows().size(), 12u);

    s.CalcOdds({5, 69, 5, 1, 1, 26});
    const QStringList m = matches(s);
    // An assertion that ends the test here, because the checks below index the first five rows.
    ASSERT_GE(m.size(), 5);
    EXPECT_EQ(m[0], QStringLiteral("      5 + pb"));
    EXPECT_EQ(m[1], QStringLiteral("      5  - pb"));
    // A bet of 5 has no room for 5 + B, so bonus rows start at 4. Beside a powerball a missed
    // bonus number is not written out: the row is "4 + pb", without "- B".
    EXPECT_EQ(m[2], QStringLiteral("      4 + B + pb"));
    EXPECT_EQ(m[3], QStringLiteral("      4 + pb"));
    EXPECT_EQ(m[4], QStringLiteral("      4 + B  - pb"));
}

TEST(ChartYOdds, GamesWithoutATableAndImpossibleRows) {
    tChartYStats s;
    s.CalcOdds({50, 100, 6, 0, 0, 0}); // C(100, 50) passes 64 bits
    EXPECT_TRUE(s.Rows().empty());
    s.CalcOdds({6, 5, 1, 0, 0, 0}); // a bet larger than the pool
    EXPECT_TRUE(s.Rows().empty());
    EXPECT_TRUE(s.Message().isEmpty());
    // Base fits but base × C(PP, PB) does not: a message, no rows.
    s.CalcOdds({10, 100, 10, 0, 10, 100});
    // C(100,10) is about 1.7e13 and fits, but its square is about 3e26. Of the three games refused
    // here, this is the one that sets a message.
    EXPECT_TRUE(s.Rows().empty());
    EXPECT_FALSE(s.Message().isEmpty());

    // More matches than numbers drawn cannot happen.
    s.CalcOdds({3, 10, 2, 1, 0, 0});
    // A row with no winning way is written differently by game: "Out of bounds" with a bonus
    // number, a formatted 0.00 in a plain game, and a bare "0" with a powerball.
    EXPECT_EQ(oddsOf(s, QStringLiteral("3  - B")), QStringLiteral("Out of bounds"));
    s.CalcOdds({3, 10, 2, 0, 0, 0});
    EXPECT_EQ(oddsOf(s, QStringLiteral("3")), odds(0));
    s.CalcOdds({3, 10, 2, 0, 1, 5});
    EXPECT_EQ(oddsOf(s, QStringLiteral("3 + pb")), QStringLiteral("0"));
}

TEST(ChartYOdds, HintLabels) {
    const QString v = odds(2330636);
    // The match text is padded as in the rows; the label is what the sentence makes of it, double
    // and trailing spaces included.
    struct Case {
        const char* match;
        const char* label;
    } const cases[] = {
        {"      6", "6"},
        {"      5 + B", "5 with  Bonus "},
        {"      5  - B", "5  without  Bonus "},
        {"      5 + B + pb", "5 with  Bonus  and  Powerball "},
        {"      4 + 2B  - pb", "4 with  2Bonus   without  Powerball "},
        {"      3 + 2pb", "3 with  2Powerball "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tChartYStats::OddsHint(QString::fromLatin1(c.match), v),
                  QStringLiteral("Odds of matching ") + QString::fromLatin1(c.label) +
                      QStringLiteral(" are 1 in 2.3 Million."))
            << c.match;
    // A small value is shown whole, without decimals or a unit: 123.4 becomes 123.
    EXPECT_EQ(tChartYStats::OddsHint(QStringLiteral("      2"), odds(123.4)),
              QStringLiteral("Odds of matching 2 are 1 in 123."));
    // Both texts of an impossible row, the zero even with blanks behind it, lead to this sentence
    // instead of odds.
    EXPECT_EQ(tChartYStats::OddsHint(QStringLiteral("      2"), QStringLiteral("0      ")),
              QStringLiteral("Invalid range beyond 18 quintillion."));
    EXPECT_EQ(tChartYStats::OddsHint(QStringLiteral("      2"), QStringLiteral("Out of bounds")),
              QStringLiteral("Invalid range beyond 18 quintillion."));
}

TEST(ChartYOdds, PrintNote) {
    EXPECT_EQ(tChartYStats::PrintNote({6, 49, 6, 0, 0, 0}),
              QStringLiteral("Odds for: Pick 6 of 6 numbers drawn from 49 numbers."));
    EXPECT_EQ(tChartYStats::PrintNote({6, 49, 6, 1, 0, 0}),
              QStringLiteral("Odds for: Pick 6 of 6 numbers and 1 bonus drawn from 49 numbers."));
    // The powerball part starts on a line of its own.
    EXPECT_EQ(tChartYStats::PrintNote({5, 69, 5, 0, 2, 26}),
              QStringLiteral("Odds for: Pick 5 of 5 numbers drawn from 69 numbers\nand 2 numbers drawn from "
                             "26 powerballs."));
}

} // namespace
