// Chart 8's figures: for every pair of numbers the drawings of the active range that held both and the
// last of them, the row totals, the orders of the pair grid's rows and columns and of the partner graph,
// and each number's best and least partners. Widget-free: the chart form shows what this computes.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

// Partners that hit the same number of times with one number, in number order.
struct tPartnerGroup {
    int count = 0;
    std::vector<int> partners;
    bool operator==(const tPartnerGroup&) const = default;
};

class tChart8Stats {
public:
    static constexpr int kMaxNumber = 100;

    // Counts every pair of numbers 1..100 drawn together in the analysed positions of the active range;
    // highest (the range's highest number) bounds the row totals, widths and orders.
    void Recalc(const tHvh& history, int highest);
    int Highest() const { return m_highest; }
    // 0 outside 1..100.
    int Count(int a, int b) const { return in(a) && in(b) ? m_count[std::size_t(a)][std::size_t(b)] : 0; }
    // The last drawing of the range holding both, 0 when none did.
    int LastTogether(int a, int b) const { return in(a) && in(b) ? m_last[std::size_t(a)][std::size_t(b)] : 0; }
    // Sum of a's row over 1..Highest(); the average row's key.
    std::int64_t RowTotal(int a) const { return in(a) ? m_rowTotal[std::size_t(a)] : 0; }
    int Widest(int a) const { return in(a) ? m_widest[std::size_t(a)] : 0; }
    // RowTotal ÷ Highest(), halves up.
    int Average(int a) const;

    // The numbers 1..Highest() by their count with v, most first, equal counts in number order; v =
    // Highest() + 1 orders by the row totals.
    std::vector<int> ByCountWith(int v) const;
    // The partner graph's bars by count with v, most first, equal counts the higher number first
    // (descending), or exactly that order reversed.
    std::vector<int> GraphOrder(int v, bool descending) const;

    // Number r's two groups of partners that hit with it most (first) and the two of those left with at
    // least one hit that hit least (the larger count first); none for a number that never hit.
    std::vector<tPartnerGroup> MostPartners(int r) const;
    std::vector<tPartnerGroup> LeastPartners(int r) const;
    // A cell of tab 8b: "<b>05</b><sub> 7</sub>, (<b>01</b>,<b>09</b>)<sub> 6</sub>"; groups of 11 or
    // more partners other than MOST's first show only their size, "(12 Nrs)".
    QString GroupsText(int r, const std::vector<tPartnerGroup>& groups, bool most) const;
    // Partners of r by count, most first, equal counts in number order (r itself among them): the order
    // both columns of tab 8b take their groups from.
    std::vector<int> SortPartnerKeys(int r) const;

private:
    static bool in(int n) { return n >= 0 && n <= kMaxNumber; }

    std::array<std::array<std::int32_t, kMaxNumber + 1>, kMaxNumber + 1> m_count{};
    std::array<std::array<std::int32_t, kMaxNumber + 1>, kMaxNumber + 1> m_last{};
    std::array<std::int64_t, kMaxNumber + 1> m_rowTotal{};
    std::array<std::int32_t, kMaxNumber + 1> m_widest{};
    int m_highest = 0;
};
