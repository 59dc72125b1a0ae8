// The history grid's columns without widgets: which columns a history gets, their headings, width probes,
// cell texts, alignment and sort keys, and the sort index of the shown rows.
#pragma once

#include "hvhu.h"

#include <QString>
#include <Qt>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

enum tColType {
    ctDraw,
    ctDate,
    ctDay,
    ctNumbers,
    ctBonus1,
    ctBonus2,
    ctBonus3,
    ctBonus4,
    ctBallSet,
    ctSum,
    ctOddEven,
    ctLowHigh,
    ctInL5,
    ctInL10,
    ctSdev,
    ctUniqGaps,
};

inline bool IsBonusColumn(tColType kind) {
    return kind >= ctBonus1 && kind <= ctBonus4;
}
// The columns whose cells can be selected singly (date to ballset).
inline bool IsDrawingColumn(tColType kind) {
    return kind >= ctDate && kind <= ctBallSet;
}

// The column switches of the settings; all on unless the user turned them off.
struct tColumnSwitches {
    bool showDay = true;
    bool showSums = true;
    bool showOddEven = true;
    bool showLowHigh = true;
    bool showInL5 = true;
    bool showInL10 = true;
    bool showSd = true;
    bool showUg = true;
};

// The column kinds of a history in column order. Batch mode shows no statistics columns.
std::vector<tColType> HistoryColumnKinds(const tHvh& h, const tColumnSwitches& switches, bool batchMode);

// The heading of a column; the In-Last headings carry their look-back counts.
QString HistoryColumnHeader(tColType kind, int inLast5, int inLast10);

// The width of a column for one measuring pass: textWidth measures in that pass's font, pad is the width
// of "#" in it plus the extra width; today is the date shown in the date probe.
int HistoryColumnWidth(tColType kind, const std::function<int(const QString&)>& textWidth, int pad,
                       const tHvh& h, int inLast5, int inLast10, const QString& todayText);

// The numbers the Find window holds; a drawing "matches" when at least minCount of its compared numbers
// (main, and bonus too when withBonus) are in the set. An empty set emphasises nothing.
struct tFoundNumbers {
    std::bitset<256> numbers;
    int minCount = 1;
    bool withBonus = false;
    bool Any() const { return numbers.any(); }
};

// How many of drawing d's main numbers (and bonus numbers too when withBonus) lie in the set, by their
// stored values; the Find window and the grid's bold marks count the same way.
int FoundNumberCount(const tHvh& h, int d, const std::bitset<256>& numbers, bool withBonus);

// Cell texts, alignment and sort keys of the drawings of one history.
class tHistoryCells {
public:
    tHistoryCells(const tHvh& h) : m_h(h) {}

    void SetInLast(int inLast5, int inLast10) {
        m_inL5 = inLast5;
        m_inL10 = inLast10;
    }
    int InLast5() const { return m_inL5; }
    int InLast10() const { return m_inL10; }
    void SetFound(const tFoundNumbers& found) { m_found = found; }
    const tFoundNumbers& Found() const { return m_found; }

    // The text of drawing d (1-based) in a column of that kind; may hold bold markup for found numbers.
    QString Text(tColType kind, int d) const;
    static Qt::Alignment Alignment(tColType kind, bool headerRow);
    // The key drawing d sorts by in that column (numbers compare by their bytes instead; see tHistorySort).
    int SortKey(tColType kind, int d) const;

    // The drawing's values the statistics columns show.
    int Sum(int d) const;
    // The bonus number as shown: two digits, empty for an empty position.
    QString BonusText(int d, int k) const;
    bool Matches(int d) const;

private:
    const tHvh& m_h;
    int m_inL5 = 5;
    int m_inL10 = 10;
    tFoundNumbers m_found;
};

// One item of the sort index: the drawing (1-based file position) and its key.
struct tSortData {
    int drawing = 0;
    std::int32_t key = 0;
};

// The sorted view of the grid: header clicks sort the active range by a column, rows outside it keep
// file order. Rows are grid rows (row 1 is the first drawing).
class tHistorySort {
public:
    // Column (grid column index, 0 = none), the kinds of all columns.
    void SortByColumn(int column, const std::vector<tColType>& kinds, const tHistoryCells& cells,
                      const tHvh& h);
    void BuildSortIndex(int column, const std::vector<tColType>& kinds, const tHistoryCells& cells,
                        const tHvh& h);
    void ClearSortIndex();
    int RowToDrawing(int row) const;
    // The grid row that shows drawing d (d itself when the index does not cover it).
    int DrawingToRow(int d) const;

    int SortColumn() const { return m_column; }
    int Direction() const { return m_direction; }
    bool Sorted() const { return !m_items.empty(); }
    const std::vector<tSortData>& Items() const { return m_items; }

private:
    void sortRange(tColType kind, const tHvh& h);

    std::vector<tSortData> m_items;
    int m_column = 0;
    int m_direction = 0;
};
