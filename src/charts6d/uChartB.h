// Chart B's figures: every drawn number's games out when it hit, their distribution and per-drawing
// sums, the In-Last counts of each drawing (numbers that hit within the last N and N75 drawings), the
// sliding windows of N drawings per games-out value, the skips-due table, the runs of equal In-Last
// counts and what followed the current count, and the row orders of the sortable tabs. Widget-free: the
// chart form shows what this computes.
#pragma once

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

class THitStats;
class tHvh;

class tChartBStats {
public:
    static constexpr int kMaxGamesOut = 2000;   // games-out values index the tables up to this
    static constexpr int kMaxRows = 1995;       // the rows dialog's upper bound
    static constexpr int kMaxInLast = 2000;     // N and N75 at most
    static constexpr int kMaxCount = 25;        // numbers per drawing at most
    static constexpr int kDueColumns = 6;       // skips due over the last N .. N + 5 drawings

    // ---- Parameters ----
    std::int32_t ShortInLast = 0;     // N; 0 takes DefaultShortInLast at the next recalculation
    std::int32_t LongInLast = 0;      // N75; 0 takes DefaultLongInLast
    std::int32_t GamesOutRows = 5;    // rows 0..GamesOutRows of tabs B1 and B2; 0 becomes N
    std::int32_t DefaultShortInLast = 0;
    std::int32_t DefaultLongInLast = 0;
    // The stored rows value as the chart takes it: 0..kMaxRows.
    static std::int32_t ClampRows(std::int32_t stored);
    // A stored In-Last value as taken: 0..kMaxInLast.
    static std::int32_t ClampInLast(std::int32_t stored);

    // Everything over the history's active range in its bonus mode. The hit statistics serve the
    // marker of the drawing after the range; an empty range clears the figures.
    void Recalc(const tHvh& history, const THitStats& hits);
    bool Ready() const { return m_ready; }

    // ---- Games-out distribution ----
    std::vector<std::int32_t> OutHits;
    std::vector<std::int32_t> OutCumulative;
    std::int32_t TotalDrawn = 0;
    std::vector<std::int32_t> DrawingOutSums; // per drawing of the range
    std::int64_t SumTotal = 0;
    std::int32_t HighestSum = 0;
    std::int32_t LowestSum = -1;              // lowest sum from the eleventh drawing on; -1 without one
    std::int32_t SumMedian10 = 0;
    std::int64_t SumAverage10 = 0;
    std::int32_t SumMedianPerNumber100 = 0;
    std::array<std::int32_t, 101> OutCounter{}; // games out of each number at the range's end

    // ---- In-Last counts per drawing of the range ----
    std::vector<std::int32_t> ShortCounts;
    std::vector<std::int32_t> LongCounts;
    std::int64_t ShortTotal = 0;
    std::int64_t LongTotal = 0;
    std::int32_t ShortMedian10 = 0;
    std::int32_t LongMedian10 = 0;
    std::int32_t CurrentInLast = 0;

    // ---- Windows of N drawings per games-out value t (0..GamesOutRows) ----
    std::vector<std::int32_t> WindowCount; // hits with games out t in the last window
    std::vector<std::int32_t> WindowLow;
    std::vector<std::int32_t> LowTimes;
    std::vector<std::int64_t> WindowSum;
    std::vector<std::int32_t> WindowHigh;
    std::vector<std::int32_t> HighTimes;
    std::int32_t WindowTotal = 0; // windows recorded (the same for every row)
    // Windows in which row t had exactly u hits; 0 for a count never met.
    std::int32_t WindowCountTimes(int t, int u) const;
    // Row t's average over the windows; 0 without a window.
    double WindowAverage(int t) const;

    // ---- Skips due: hits with games out g among the last N + k drawings, k = 0..5 ----
    std::int32_t SkipsDue(int g, int k) const;

    // ---- Runs of equal In-Last counts: column 0 drawings with count m, len >= 1 runs of len ----
    std::int32_t InLastRuns(int m, int len) const;
    // Drawings with count m that followed a drawing with count CurrentInLast.
    std::int32_t FollowCounts(int m) const;

    // ---- Queries of the tabs ----
    // Number as the hit statistics know it: + 100 in a bonus position.
    static int PoolNumber(const tHvh& history, int number, int position);
    // Drawings since number key v last hit at or before drawing a within the range, by the bonus mode;
    // a bonus key of a separate pool counts its own pool only, a main number likewise its own.
    // Negative when the number is valid only from a later structure.
    static int SkipsOf(const tHvh& history, const THitStats& hits, int v, int a);
    // The numbers now g games out, joined with ","; "+<b>nn</b>" for one the next drawing holds when
    // peekAhead is on.
    QString NumbersAtGamesOut(const tHvh& history, int g, bool peekAhead) const;
    // "+" when the drawing after the range has exactly m numbers whose previous skip is below N.
    QString NextDrawingMarker(const tHvh& history, const THitStats& hits, int m) const;
    // Numbers of drawing d also in drawing d - 1 (positions in use); 0 for the range's first drawing.
    static int RepeatCount(const tHvh& history, int d);

    // ---- Row orders (direction +1 ascending, -1 the exact reverse) ----
    std::vector<int> SortDrawings(const tHvh& history, int column, int direction) const;
    std::vector<int> SortInLastStats(int column, int direction) const;
    std::vector<int> SortSkipsDue(int column, int direction) const;

    // The median of the values, times ten; 0 for none.
    static std::int32_t Median10(const std::vector<std::int32_t>& values);

private:
    void clear();
    // Each pass starts at the drawing of the range it is given (0: the first), from the state it kept there.
    void GamesOutReport(const tHvh& history, int from);
    void inLastAndWindows(const tHvh& history, int from);
    // Where the passes can start again for the current range: the drawings of the range whose results
    // are kept. Drops what no longer applies.
    int resumableGamesOut(const tHvh& history);
    int resumableInLast();
    // A range whose start moved keeps the points from the first one past which the games out counted
    // from either start are the same, and the per-drawing results from there; false when there is none.
    bool movePointsToNewStart(const tHvh& history);

    // What a pass had reached after the first r drawings of the range, kept every kResumeStep drawings:
    // moving only the range's end (a range step) walks again from the latest one at or before the new
    // end instead of from the range's start. Kept only while the history's drawings and header, the
    // positions in use and N, N75 and the rows stay as they were; a new start keeps them when
    // movePointsToNewStart can carry them over. They lie on the drawings whose number is a multiple of
    // kResumeStep, so that ranges with another start keep theirs on the same drawings.
    static constexpr int kResumeStep = 1 << 15;
    // The range position of the first kept point after position from.
    static int nextPointAfter(int first, int from);
    struct tGamesOutPoint {
        int r = 0;
        std::array<std::int32_t, 101> out{}, base{};
        int step = 0, structure = -1, mainHighest = 0, bonusHighest = 0, largest = 0;
        std::vector<std::int32_t> outHits;
        std::int32_t drawn = 0;
        std::int64_t sumTotal = 0;
    };
    struct tInLastPoint {
        int r = 0;
        std::array<std::array<int, 256>, 4> lastHits{};
        std::array<int, 256> valid{};
        int structure = -1;
        std::vector<std::int32_t> kept;      // the ring of games-out values
        std::vector<unsigned __int128> came; // what each drawing of the ring brought into the lanes
        unsigned __int128 counts = 0;
        std::vector<std::int32_t> windowCount, tallies;
        std::int64_t shortTotal = 0, longTotal = 0;
        // The runs of equal counts so far: the runs table up to its longest run written, the open run,
        // the tallies of the counts and which count followed which.
        std::vector<std::int32_t> runs;
        int previous = -1, run = 0, longest = 0;
        std::vector<std::int32_t> shortTally, longTally;
        std::array<std::array<std::int32_t, kMaxCount + 1>, kMaxCount + 2> followed{};
    };
    struct tResumeKey {
        int first = 0, p1 = 0, p2 = 0, n = 0, all = 0, mode = 0, recordSize = 0;
        bool separate = false, loaded = false;
        std::vector<std::uint8_t> header, records;
        std::array<std::bitset<256>, kMaxCount + 1> seen{}; // the numbers met at each position
    };
    struct tInLastKey {
        int N = 0, N75 = 0, rows = 0;
        bool operator==(const tInLastKey&) const = default;
    };
    tResumeKey m_resumeKey;
    std::vector<tGamesOutPoint> m_gamesOutPoints;
    tInLastKey m_inLastKey;
    std::vector<tInLastPoint> m_inLastPoints;

    std::vector<std::vector<std::int32_t>> m_countTimes; // per row t, by count u
    std::vector<std::array<std::int32_t, kDueColumns>> m_skipsDue;
    std::vector<std::array<std::int32_t, kMaxGamesOut + 1>> m_runs; // 26 rows
    std::array<std::int32_t, 101> m_follow{};
    int m_rangeFirst = 0;
    int m_rangeLast = 0;
    bool m_ready = false;
};
