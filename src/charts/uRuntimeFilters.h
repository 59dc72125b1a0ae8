// The run-time filters without widgets: tallies of the active range by date, sum, low and odd counts and
// ballset, the proposals the filters dialog shows, and applying a filter to the history held in memory.
#pragma once

#include "uBitsRay.h"

#include <QString>
#include <array>
#include <vector>

class tHvh;

namespace rtf {

// The twelve filters, in the order of their keys "1".."9", "A", "B", "C".
enum tFilter : int {
    fNone = -1,
    fWeekdays = 0,
    fDays = 1,
    fMonths = 2,
    fAstro = 3,
    fSums = 4,
    fSumRange = 5,
    fNumbers = 6,
    fLowCounts = 7,
    fOddCounts = 8,
    fDrawRange = 9,
    fBallsets = 10,
    fGroups = 11,
};
constexpr int kFilterCount = 12;
// The largest sum of a drawing: 100 numbers 1..100.
constexpr int kMaxSum = 5050;
constexpr int kMaxGroupSize = 50;

// "1. Check DAYS of the WEEK." ... for filter 0..11.
QString FilterTitle(int filter);

// Astrological periods 1..12 (Aries .. Pisces): name and first day as month x 256 + day.
QString AstroName(int index);
int AstroStart(int index);
// The period of a month and day: the last period, walking back from Capricorn, that starts on or before it.
int AstroIndex(int month, int day);

struct tFilterTallies {
    std::array<int, 8> Weekdays{};                         // 1 Monday .. 7 Sunday
    std::array<int, 32> Days{};                            // 1..31
    std::array<int, 13> Months{};                          // 1..12
    std::array<int, 13> Astro{};                           // 1..12
    std::array<int, 101> Ballsets{};                       // 0..100
    std::vector<int> Sums = std::vector<int>(kMaxSum + 1); // drawings per sum; sum 0 is not counted
    int LowestSum = kMaxSum;
    int HighestSum = 0;
    std::vector<int> SumList;   // the sums that occur, ascending
    std::array<int, 26> Lows{}; // drawings per count of low numbers
    std::array<int, 26> Odds{}; // drawings per count of odd numbers
};

// A proposed window of sums and the drawings within it.
struct tSumWindow {
    int Low = 0;
    int High = 0;
    int Total = 0;
};

// What a filter keeps. Set filters read Chosen (weekdays, days, months, periods, numbers, counts, ballset
// values, group positions from 0); the sums filter reads Sums; the range filters Low and High; the groups
// filter Chosen with Start, End and Size.
struct tFilterChoice {
    int Filter = fNone;
    tNumberSet128 Chosen;
    std::vector<int> Sums; // ascending
    int Low = 0;
    int High = 0;
    int Start = 1;
    int End = 0;
    int Size = 1;
};

// Drawings at each position 1..size of groups of size consecutive drawings start..end (entry 0 first).
std::vector<int> GroupCounts(int start, int end, int size);

class tRuntimeFilters {
public:
    explicit tRuntimeFilters(tHvh& hvh) : m_hvh(hvh) {}

    tHvh& Hvh() const { return m_hvh; }
    // Counts the drawings of the active range.
    void Tally();
    const tFilterTallies& Tallies() const { return m_tallies; }

    // The sums around the middle sum of the game that hold 70% of the range's drawings.
    tSumWindow DefaultSumRange() const;
    // Drawings of the range with sums low..high, from the tallies.
    int SumRangeCount(int low, int high) const;
    // Drawings of the range holding at least min(c, N) of the c chosen numbers among their main numbers.
    int NumbersMatchCount(const tNumberSet128& chosen) const;

    // Whether drawing j is kept by the choice.
    bool Keeps(const tFilterChoice& choice, int j) const;
    // Drawings of the range the choice keeps.
    int CountKept(const tFilterChoice& choice) const;
    // Keeps only the drawings of the range the choice keeps, as drawings 1..n of a temporary, read-only
    // history whose range is 1..n. Nothing changes (false) when the choice keeps none or every drawing.
    bool Apply(const tFilterChoice& choice);

private:
    tHvh& m_hvh;
    tFilterTallies m_tallies;
};

// The ballset filter stored for a history, as its setting text ("1,3"); empty for none.
QString BallsetFilterText(const tNumberSet128& ballsets);
// Keeps the drawings of the whole history whose ballset the stored text names, as a temporary copy whose
// range is every kept drawing; false, with the history and its range unchanged, when the text names no
// ballset or the filter would keep none or every drawing.
bool ApplyBallsetFilter(tHvh& hvh, const QString& stored);

} // namespace rtf
