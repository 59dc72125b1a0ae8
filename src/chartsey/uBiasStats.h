// The low/high (chart H) and odd/even (chart I) bias of a history's active range, without widgets: every
// drawing's count of "side" numbers (low, or odd) and of the others, the runs of equal counts, what
// followed the last drawing's count in the past, and how often each count of an In-Last group (the last W
// drawings up to one) occurred.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class tHvh;

class tBiasStats {
public:
    // Low/high: a number is low up to half the range end's highest number (rounded up); odd/even: by value.
    enum tKind { bkLowHigh, bkOddEven };
    // Run columns 1..7 count runs of exactly that length, column 8 runs of 8 or more; column 0 drawings.
    static constexpr int kRunColumns = 9;

    explicit tBiasStats(tKind kind) : m_kind(kind) {}
    tKind Kind() const { return m_kind; }

    // Every table over the active range first..last in the history's bonus mode, with In-Last size w (a
    // negative size counts as 0). A history without drawings leaves every count 0.
    void Recalc(const tHvh& h, int w);

    // The pattern markers of an ini text: unquoted (the text between the first double quote and the next,
    // or to the end; the whole trimmed text without a quote), then split at the first "/" (no "/": all of
    // it is the side marker and the other is empty).
    static std::pair<QString, QString> ParseMarkers(const QString& text);
    // Whether n is on the side counted (low, or odd) under the split (the highest low number).
    static bool OnSide(tKind kind, int n, int split) { return kind == bkLowHigh ? n <= split : (n & 1) != 0; }

    int First() const { return m_first; }
    int Last() const { return m_last; }
    int Count() const { return m_last >= m_first ? m_last - m_first + 1 : 0; }
    int Analysed() const { return m_analysed; }  // A, numbers analysed per drawing
    int InLast() const { return m_inLast; }      // W
    int Highest() const { return m_highest; }    // the classification's highest number (range end)
    int Split() const { return (m_highest + 1) / 2; }
    int Expected() const { return m_expected; }  // expected side count of an In-Last group
    int Groups() const { return std::max(0, Count() - m_inLast); } // In-Last groups counted

    // (side, other) counts over drawings d, d - 1, ... (count of them, not before the range start);
    // empty positions are in neither.
    std::pair<int, int> Counts(int d, int count) const;
    // The same packed: side count in the low 16 bits, the other in the high 16 bits.
    std::uint32_t PackedCode(int d, int count) const;
    // The bias of an In-Last group with these counts: positive = more side numbers than expected,
    // negative = more of the others (low/high: high + E - A x W; odd/even: E - odd), 0 none.
    int Bias(int side, int other) const;

    int WindowTally(int s) const { return at(m_windowTally, s); }
    int WindowMin() const { return m_windowMin; }
    int WindowMax() const { return m_windowMax; }
    int CountTally(int c) const { return at(m_countTally, c); }
    int RunTable(int c, int k) const;
    int RunColumnMax(int k) const { return k >= 0 && k < kRunColumns ? m_runColumnMax[std::size_t(k)] : 0; }
    int FollowedBy(int c) const { return at(m_followedBy, c); }
    int LastPatternTimes() const { return m_lastPatternTimes; }
    int LastSide() const { return m_lastSide; }
    std::int64_t TotalSide() const { return m_totalSide; }
    std::int64_t TotalOther() const { return m_totalOther; }

private:
    static int at(const std::vector<int>& v, int i) {
        return i >= 0 && i < int(v.size()) ? v[std::size_t(i)] : 0;
    }

    tKind m_kind;
    int m_first = 1, m_last = 0, m_analysed = 0, m_inLast = 0, m_highest = 0, m_expected = 0;
    // Prefix sums over the range: m_sideSum[i] = side numbers of the first i drawings; likewise others.
    std::vector<std::int32_t> m_sideSum, m_otherSum;
    std::vector<int> m_windowTally, m_countTally, m_followedBy;
    std::vector<std::array<int, kRunColumns>> m_runTable;
    std::array<int, kRunColumns> m_runColumnMax{};
    int m_windowMin = 0, m_windowMax = 0, m_lastPatternTimes = 0, m_lastSide = 0;
    std::int64_t m_totalSide = 0, m_totalOther = 0;
};
