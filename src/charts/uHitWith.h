// The hit-with list without widgets: which drawings of the active range hold at least (or exactly) k of a
// group of numbers, or none of them, or a list given by another window; the numbers drawn with them, the
// skips between them and their summary, the grid's texts and its row order.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

struct tHitWithSummary {
    bool valid = false; // false while no drawing is listed
    int Hits = 0;
    int Out = 0;
    double Avg = 0;
    double Median = 0;
    int Longest = 0;
    double OutMedian = 0;
};

class tHitWithList {
public:
    // Numbers above this one are counted among the chosen but never match.
    static constexpr int kMaxChosen = 103;

    // The chosen numbers from "05-12-33" (a trailing "-" is dropped).
    void SetNumbers(const QString& text);
    const QString& ChosenText() const { return m_chosenText; }
    int ChosenCount() const { return m_chosenCount; }
    bool IsChosen(int n) const;
    // k (0: none of them), cut to the number of analysed positions; exact: exactly k instead of at least.
    void SetNeed(const tHvh& history, int k, bool exact);
    int NeedCount() const { return m_need; }
    bool Exact() const { return m_exact; }
    // The drawings are given: no search, the co-hits come from them.
    void SetDraws(const std::vector<int>& draws);
    bool ListMode() const { return m_listMode; }

    // Searches the active range (unless the drawings were given), counts the co-hits and summarises the
    // skips. Reads the history's range and bonus mode as they are now.
    void Recalc(const tHvh& history);

    const std::vector<int>& Draws() const { return m_draws; }
    // In how many listed drawings each number 0..HighestNumber() was drawn.
    const std::vector<int>& CoHits() const { return m_coHits; }
    int HighestNumber() const { return int(m_coHits.size()) - 1; }
    const tHitWithSummary& Summary() const { return m_summary; }
    // "NONE of ", "any k of " (fewer needed than chosen) or nothing.
    QString Qualifier() const;
    // "%d HITS-WITH %s%s": the count, the qualifier and the chosen numbers.
    QString Caption() const;
    // The graphs' axis titles qualify the numbers with "any k of " whenever fewer are needed than chosen,
    // k = 0 included; they know no "NONE of ".
    QString GraphQualifier() const;

    // The drawings between listed drawing i and the one before it (for the first, from the range start).
    int Skip(int i, int rangeFirst) const;

    // ---- Grid ----
    // P2 - N + 6: drawing, skipped, date, day, numbers, one column per bonus position in use, sum.
    static int ColumnCount(const tHvh& history);
    static QString Heading(const tHvh& history, int col);
    // The text of column col for listed drawing i.
    QString CellText(const tHvh& history, int col, int i) const;
    // Orders the listed drawings by a column: returns indexes into Draws(); equal values in drawing order,
    // the whole order reversed for direction -1.
    std::vector<int> SortedRows(const tHvh& history, int col, int direction) const;

private:
    QString m_chosenText;
    std::array<std::uint64_t, 2> m_chosen{}; // bit n: number n chosen (0..127)
    int m_chosenCount = 0;
    int m_need = 0;
    bool m_exact = false;
    bool m_listMode = false;
    std::vector<int> m_draws;
    std::vector<int> m_coHits;
    tHitWithSummary m_summary;
};
