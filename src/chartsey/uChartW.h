// Chart W's numbers without widgets: the bounds of how many numbers may be chosen, the four ways of
// choosing the best n numbers from the history's ranking with the forced (YES) and excluded (NO) marks,
// the odd/even and low/high balance, and how many drawings of the range held k of the chosen numbers.
#pragma once

#include "hvhPicks.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class tHvh;

class tChartWStats {
public:
    static constexpr int kMaxNumber = 100;
    static constexpr int kMatchCounters = 26;
    enum tMethod { mScoreboardBalanced = 0, mScoreboardNotBalanced = 1, mRandomWeighted = 2, mBalancedRandom = 3 };
    // A uniform draw from 0..bound-1.
    using tRandom = std::function<int(int bound)>;

    // The generator the random methods draw from.
    void SetRandom(tRandom random) { m_random = std::move(random); }

    // Takes the picks copy and the ranking, and works out the bounds: the lowest count is the larger of the
    // bet size + 1 and the forced count, the highest is H less the excluded count. The pick count becomes 0.
    void Setup(const tPicksRecord& copy, const tRanking& ranking, int highest, int betSize);
    // A new copy of the picks record and ranking (Recalc); the bounds and the chosen numbers stay.
    void SetPicks(const tPicksRecord& copy, const tRanking& ranking);
    void SetRanking(const tRanking& ranking) { m_ranking = ranking; }
    bool PicksExist() const { return picks::RecordLast(m_copy) != 0; }
    int ForcedCount() const { return m_forcedCount; }
    int ExcludedCount() const { return m_excludedCount; }
    int LowestCount() const { return m_lowest; }
    int HighestCount() const { return m_highestCount; }
    int Highest() const { return m_highest; }
    int BetSize() const { return m_betSize; }
    int Split() const { return (m_highest + 1) / 2; }

    // Chooses count numbers by the method (nothing while picks do not exist). A method that runs out of
    // numbers it may take stops with fewer.
    void Choose(int count, int method);
    int PickCount() const { return m_pickCount; }
    const std::vector<int>& Chosen() const { return m_list; }
    int TakenCount() const { return int(m_list.size()); }
    bool IsChosen(int n) const { return m_set.Has(n); }
    int OddCount() const { return m_odd; }
    int LowCount() const { return m_low; }
    // Offers x: taken unless chosen already, excluded, or out of the odd/even or low/high balance.
    bool AddBalanced(int x);
    // The chance in percent that method 2 offers the number at ranking position p of H: 80 for the top,
    // 20 for the bottom.
    static int Chance(int p, int highest);

    // Byte 0 the count, then the chosen numbers in order: the list the wheeling program takes.
    tPickBytes ListBytes() const;
    // "03-17-22" in list order.
    QString MemoText() const;
    // "Your Best n numbers: 03,17,..." with a line feed before the 15th, 35th, 55th, 75th and 95th number.
    QString NoteText() const;
    // The texts of the bounds label's hint for the game.
    QString BoundsHint(const QString& gameName) const;

    // Drawings of the active range by how many chosen numbers they hold, in the history's bonus mode.
    void ComputeMatches(const tHvh& h);
    int Matches(int k) const { return k >= 0 && k < kMatchCounters ? m_matches[std::size_t(k)] : 0; }

private:
    void take(int x);
    bool balanced(int x) const;
    // Some number not chosen yet could still be taken now.
    bool anyEligible() const;
    int rankingPosition(int x) const;
    int draw(int bound);

    tPicksRecord m_copy{};
    tRanking m_ranking{};
    tNumberSet13 m_forced;
    tNumberSet13 m_excluded;
    int m_highest = 0;
    int m_betSize = 0;
    int m_forcedCount = 0;
    int m_excludedCount = 0;
    int m_lowest = 0;
    int m_highestCount = 0;
    int m_pickCount = 0;
    tNumberSet13 m_set;
    std::vector<int> m_list;
    int m_odd = 0;
    int m_low = 0;
    std::array<int, kMatchCounters> m_matches{};
    tRandom m_random;
};
