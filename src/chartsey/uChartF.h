// Chart F's numbers without widgets: every drawing's sum in the active range against the game's most
// probable band of sums, the four sum classes (below, lower half, upper half, above), their recent
// windows and bias, the sums' frequencies and the listing order.
#pragma once

#include "uPellaryRange.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

class tChartFStats {
public:
    static constexpr int kClasses = 4;
    static constexpr int kWindows = 4;
    static constexpr int kListingColumns = 5;

    // The game: N main numbers per drawing out of 1..H; fixes the possible sums and the band.
    void Setup(int N, int H);
    int NumbersPerDrawing() const { return m_N; }
    int LowestSum() const { return m_lowestSum; }
    int HighestSum() const { return m_highestSum; }
    double MidpointSum() const;
    const tPellaryRange& Range() const { return m_range; }
    double RangeShare() const { return m_rangeShare; }
    // False for a game without a band (the lookup gave none).
    bool HasBand() const { return !m_range.IsNone(); }

    // ---- Windows of recent drawings ----
    // The three sizes in a "drawgroups" text ("50,25,10"); each read as at least 1.
    static std::array<int, 3> ParseDrawGroups(const QString& text);
    static QString DrawGroupsText(const std::array<int, 3>& sizes);
    // Window 0 is the range's drawing count when the chart opened; windows 1..3 the setting.
    void SetWindows(int first, const std::array<int, 3>& rest);
    int Window(int j) const { return m_windows[std::size_t(j)]; }

    // ---- Classes ----
    int DrawingSum(const tHvh& h, int d) const;
    int SumClass(int sum) const;
    int ClassLow(int c) const;
    int ClassHigh(int c) const;
    // "low-high".
    QString ClassRangeText(int c) const;
    // The share of all combinations in the class, in per cent: half the band for the inner two, half
    // the rest for the outer two.
    double ClassShare(int c) const;
    // The drawings expected in class c among Window(j) drawings, and the class's hits less them.
    int Expected(int c, int j) const;
    int Bias(int c, int j) const { return ClassHits(c, j) - Expected(c, j); }

    // ---- Recalculation over the active range ----
    void Recalc(const tHvh& h);
    bool Ready() const { return m_ready; }
    int RangeFirst() const { return m_first; }
    int RangeLast() const { return m_last; }
    int RangeCount() const { return m_last - m_first + 1; }
    // The sums of the range's last drawing and of the drawing after it (-1 when the range ends the history).
    int LastSum() const { return m_lastSum; }
    int NextSum() const { return m_nextSum; }
    // Drawings and last drawing per sum, for every sum up to the largest met (0 beyond).
    int SumFrequency(int s) const;
    int SumLastDrawing(int s) const;
    int LowestSeen() const { return m_lowestSeen; }
    // The sum drawn most often (the lowest of equals); 0 before any drawing.
    int MostFrequentSum() const;
    int HighestSeen() const { return m_highestSeen; }
    double Average() const { return m_average; }
    int BelowCount() const { return m_below; }
    int InsideCount() const { return m_inside; }
    int AboveCount() const { return m_above; }
    int ClassLastDrawing(int c) const { return m_classLast[std::size_t(c)]; }
    std::int64_t ClassOutTotal(int c) const { return m_classOut[std::size_t(c)]; }
    int ClassHits(int c, int j) const { return m_classHits[std::size_t(c)][std::size_t(j)]; }

    // ---- Listing (one row per possible sum) ----
    // Column 0 the sum, 1 and 4 the count, 2 the count's share in hundredths of a per cent, 3 the drawings
    // since the sum last came; direction 1 ascending, -1 descending; equal keys keep the sums ascending in
    // an ascending sort and descending in a descending one.
    void SortListing(int column, int direction);
    std::int64_t ListingKey(int column, int s) const;
    int ListingRows() const { return int(m_listing.size()); }
    // The sum of data row r (from 1); 0 outside.
    int ListingSum(int r) const;

    // The frequency graph's interval between value lines for the midpoint sum M.
    static int FrequencyGridStep(double M);

private:
    int m_N = 0, m_H = 0;
    int m_lowestSum = 0, m_highestSum = 0;
    tPellaryRange m_range;
    double m_rangeShare = 0;
    std::array<int, kWindows> m_windows{1, 50, 25, 10};

    bool m_ready = false;
    int m_first = 1, m_last = 0;
    int m_lastSum = -1, m_nextSum = -1;
    std::vector<int> m_frequency, m_lastDrawing;
    int m_lowestSeen = 0, m_highestSeen = 0;
    double m_average = 0;
    int m_below = 0, m_inside = 0, m_above = 0;
    std::array<int, kClasses> m_classLast{};
    std::array<std::int64_t, kClasses> m_classOut{};
    std::array<std::array<int, kWindows>, kClasses> m_classHits{};
    std::vector<int> m_listing;
};
