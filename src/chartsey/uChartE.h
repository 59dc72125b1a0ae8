// Chart E's numbers without widgets: one pass over the active range counting, for every number group, its
// hits over the whole range and over three sliding windows of recent drawings (their lowest and highest
// totals, how often each total came, what followed a repeated total), and the runs, gaps and last drawings
// of each count of numbers per drawing.
#pragma once

#include "uNumberGroups.h"
#include "uRay3d.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartEStats {
public:
    static constexpr int kMaxGroups = 100;
    static constexpr int kMaxRun = 200;
    static constexpr int kMaxDrawsUsed = 25;
    // Entry 0 is the whole range, entries 1..3 the windows' lengths in drawings.
    using tWindows = std::array<int, 4>;
    static tWindows DefaultWindows() { return {0, 50, 25, 10}; }
    // The longest window kept: the most drawings a range is expected to hold, so a window's expected hits
    // stay far inside 32 bits.
    static constexpr int kMaxWindow = 1 << 20;
    // The stored "e_game_groups" text: fewer than four entries gives the defaults; windows read within
    // 1..kMaxWindow.
    static tWindows ParseWindows(const QString& text);
    // The text stored back, entry 0 written as 0.
    static QString WindowsText(const tWindows& windows);
    static int ClampDrawsUsed(int value);

    void SetWindows(const tWindows& windows) { m_windows = windows; }
    const tWindows& Windows() const { return m_windows; }
    int Window(int w) const { return m_windows[std::size_t(w)]; }
    void SetWindow(int w, int length) { m_windows[std::size_t(w)] = length; }

    // Rebuilds every statistic over the history's active range and bonus mode for the groups' current set;
    // Windows()[0] becomes the range's drawing count.
    void Recalc(const tHvh& h, const tChartEGroups& groups);

    int Groups() const { return m_groups; }
    // Counts of numbers run 0..MaxCount() (the numbers analysed).
    int MaxCount() const { return m_maxCount; }
    int First() const { return m_first; }
    int Last() const { return m_last; }
    int RangeCount() const { return m_last >= m_first ? m_last - m_first + 1 : 0; }

    int WindowHits(int w, int g) const;
    // A window never full keeps the starting values: MinSum the largest integer, MaxSum 0.
    int MinSum(int w, int g) const;
    int MaxSum(int w, int g) const;
    // Full windows of w whose totals group g took.
    int FullWindows(int w) const;
    int RepeatNonzero(int w, int g) const;
    int FollowCount(int w, int g, int c) const;
    int DrawingsWithCount(int g, int c) const;
    int LastDrawing(int g, int c) const;
    int RunsByLength(int g, int c, int l) const;
    int LongestRun(int g) const;
    int LongestGap(int g, int c) const;
    int LongestGapStart(int g, int c) const;
    // a = window 1..3, b = group, c = total.
    TRay3d& SumCounter() { return m_sumCounter; }
    // The lowest and highest total stored for window w over all groups; both 0 when none.
    std::pair<int, int> TotalRange(int w);

    // Group g's count in drawing d of the range (0 outside it).
    int CountAt(int d, int g) const;
    // The drawings of the range with exactly k numbers of g: all of them (runLength 0), or those of runs of
    // exactly runLength drawings.
    std::vector<int> Occurrences(int g, int k, int runLength) const;

private:
    void clear(int groups, int maxCount);
    // Group g's runs, gaps, last drawings and hits over the range; returns its highest count in a drawing.
    int countRuns(int g);
    // Window w's totals of group g: hits, lowest and highest, the counter, follow and repeat counts.
    void countWindows(int w, int g, int highest, std::vector<int>& totals);
    std::size_t wg(int w, int g) const { return std::size_t(w) * std::size_t(m_groups) + std::size_t(g); }
    std::size_t gc(int g, int c) const { return std::size_t(g) * std::size_t(m_maxCount + 1) + std::size_t(c); }
    bool validWG(int w, int g) const { return w >= 0 && w < 4 && g >= 0 && g < m_groups; }
    bool validGC(int g, int c) const { return g >= 0 && g < m_groups && c >= 0 && c <= m_maxCount; }

    tWindows m_windows = DefaultWindows();
    int m_groups = 0;
    int m_maxCount = 0;
    int m_first = 1;
    int m_last = 0;
    // Totals of one window and group are counted in a plain table of this many entries at most.
    static constexpr long long kDenseTotals = 1 << 20;
    // Per group, its count in each drawing of the range and a 0 for the drawing after it.
    std::vector<std::uint8_t> m_counts;
    std::size_t m_stride = 0;
    std::vector<int> m_windowHits, m_minSum, m_maxSum, m_repeatNonzero; // [w][g]
    std::array<int, 4> m_fullWindows{};
    std::vector<int> m_followCount;                     // [w][g][c]
    std::vector<int> m_drawingsWithCount, m_lastDrawing; // [g][c]
    std::vector<int> m_runsByLength;                    // [g][c][l]
    std::vector<int> m_longestRun;                      // [g]
    std::vector<int> m_longestGap, m_longestGapStart;   // [g][c]
    TRay3d m_sumCounter;
};

// ---- Counting and texts shared by the tabs ----

// Numbers of group g drawn in drawings d, d-1, .., d - drawsUsed + 1 (stopping at drawing 1, also before the
// range start) in the positions the bonus mode analyses.
int GroupCountInWindow(const tHvh& h, const tNumberGroups& set, int d, int g, int drawsUsed);
// The numbers of g in the drawsUsed drawings counted back from d, only drawings inside the range counting:
// two digits and "-" each, lowest first within a drawing, a new line after every 15, the last "-" removed.
QString GroupNumbersText(const tHvh& h, const tNumberGroups& set, int d, int g, int drawsUsed);
// value - expected rounded halves to even, "+" before positive values.
QString BiasText(double value, double expected);
// A percentage to the tenth its cell shows.
double ShownPercent(double percent);
// The hint wording of a percentage of the expected hits: "EXACTLY NORMAL", "slightly ABOVE normal",
// "BELOW normal by 3.2%".
QString PercentWording(double percent);
// The caption of the drawings a count's cell lists (runLength 0: all of them).
QString OccurrencesCaption(int listed, int runLength, int k, int groupStart, int groupEnd);
