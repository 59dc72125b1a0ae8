// Chart Y's odds table: for a game of P numbers with D drawn (B more as bonus numbers from the same pool,
// PB powerballs from a pool of PP) and a bet of K numbers, the odds of every way of matching, from all K
// matching down to none, split by bonus and powerball matches. Widget-free: the chart form shows the rows.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct tOddsGame {
    int BetSize = 6;    // K
    int PoolSize = 49;  // P
    int DrawSize = 6;   // D
    int Bonus = 0;      // B, from the main pool
    int Powerballs = 0; // PB
    int PbPoolSize = 0; // PP
};

struct tOddsRow {
    QString Match; // "      5 + B + pb"
    QString Odds;  // "2,330,636.00      ", or the row's no-ways text
};

class tChartYStats {
public:
    // Six blanks end every odds text and lead every match text.
    static const QString kBlank;

    // The rows of the table for the game; none when the bet cannot be formed from the pool or the odds
    // pass the 64-bit range, the latter with Message() set.
    void CalcOdds(const tOddsGame& game);
    const std::vector<tOddsRow>& Rows() const { return m_rows; }
    const QString& Message() const { return m_message; }

    // C(n, k) as the table uses it: 0 when k < 0, 1 when k = 0, 0 when n < k, else exact; throws EIntOverflow
    // beyond the signed 64-bit range.
    static std::int64_t Ways(int n, int k);

    // The hint of a row's odds cell: "Odds of matching 5 with  Bonus  are 1 in 2.3 Million.".
    static QString OddsHint(const QString& match, const QString& odds);
    // The note a printed table carries: what was computed, on one or two lines.
    static QString PrintNote(const tOddsGame& game);

private:
    std::vector<tOddsRow> m_rows;
    QString m_message;
};
