// Chart 8's pair counts: one pass over the range, every pair of non-empty analysed positions of a drawing.
#include "uChart8.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>

// Fills symmetric tables of how often and when two numbers were last drawn together, then derives
// orders, averages and cell text from them. Recalc must run first, since the other methods only
// read its tables or m_highest. SortPartnerKeys feeds MostPartners, whose lowest count in turn
// limits LeastPartners, and GroupsText turns either result into one cell. Without drawings the
// counts stay 0, but the orders still list 1..m_highest.
void tChart8Stats::Recalc(const tHvh& h, int highest) {
    for (auto& row : m_count)
        row.fill(0);
    for (auto& row : m_last)
        row.fill(0);
    m_rowTotal.fill(0);
    m_widest.fill(0);
    m_highest = std::clamp(highest, 0, kMaxNumber);
    if (!h.IsLoaded() || h.DrawingCount() == 0) return;
    const auto [p1, p2] = h.AnalysedPositions();
    const int rs = h.RecordSize();
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), h.DrawingCount());
    if (last < first || p2 < p1) return;
    // Each pair is counted once, as its two positions hold it, over every byte value so that no number
    // needs a test in the pass; empty positions (0) and numbers above 100 are left out when the counts are
    // folded into both halves of the table.
    std::vector<std::int32_t> once(256 * 256, 0);
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
    std::int32_t* counts = once.data();
    for (int d = first; d <= last; ++d, rec += rs)
        for (int i = p1; i < p2; ++i) {
            // The earlier position picks the row and the later one the column, so a pair can land
            // in either of two cells, depending on which number stands first.
            std::int32_t* row = counts + (std::size_t(rec[i - 1]) << 8);
            for (int j = i + 1; j <= p2; ++j)
                ++row[rec[j - 1]];
        }
    std::array<std::uint8_t, 256> numbers{};
    auto drawn = [&numbers, p1, p2](const std::uint8_t* r) {
        int n = 0;
        for (int p = p1; p <= p2; ++p) {
            const std::uint8_t v = r[p - 1];
            numbers[std::size_t(n)] = v;
            // The value is written first, but n moves on only for 1..100, so the next value
            // overwrites an empty position or a number above 100.
            n += v != 0 && v <= kMaxNumber;
        }
        return n;
    };
    int pairs = 0; // pairs drawn together at least once
    for (int a = 1; a <= kMaxNumber; ++a)
        for (int b = 1; b <= kMaxNumber; ++b) {
            const std::int32_t c = once[std::size_t(a) << 8 | std::size_t(b)];
            if (c == 0 || a == b) continue;
            // Both cells are still 0 only on a pair's first visit, so its mirrored visit does not
            // raise pairs again. With 3 drawings as 5 then 9 and 2 as 9 then 5, pairs grows by one
            // and both cells end at 5.
            if (m_count[std::size_t(a)][std::size_t(b)] == 0 && m_count[std::size_t(b)][std::size_t(a)] == 0) ++pairs;
            m_count[std::size_t(a)][std::size_t(b)] += c;
            m_count[std::size_t(b)][std::size_t(a)] += c;
        }
    // The last drawing of each pair: back from the range's end until every drawn pair is met, which takes a
    // few hundred drawings of most games.
    rec = h.DrawingRecord(last) + hvhrec::Numbers;
    for (int d = last; d >= first && pairs > 0; --d, rec -= rs) {
        const int n = drawn(rec);
        for (int i = 0; i < n; ++i) {
            const std::size_t a = std::size_t(numbers[std::size_t(i)]);
            for (int j = i + 1; j < n; ++j) {
                const std::size_t b = std::size_t(numbers[std::size_t(j)]);
                // Walking backwards, the first drawing met is the latest, so a filled cell must
                // not be overwritten. 0 can mean "not met yet" because drawings count from 1.
                if (a == b || m_last[a][b] != 0) continue;
                m_last[a][b] = m_last[b][a] = d;
                --pairs;
            }
        }
    }
    // Totals and widths stop at m_highest, while the pair tables themselves reach up to 100.
    for (int a = 1; a <= m_highest; ++a)
        for (int b = 1; b <= m_highest; ++b) {
            const int c = m_count[std::size_t(a)][std::size_t(b)];
            m_widest[std::size_t(a)] = std::max(m_widest[std::size_t(a)], c);
            m_rowTotal[std::size_t(a)] += c;
        }
}

int tChart8Stats::Average(int a) const {
    // Adding half the divisor before dividing rounds halves up: a total of 7 over 2 numbers gives
    // (14 + 2) / 4 = 4.
    return m_highest > 0 ? int((RowTotal(a) * 2 + m_highest) / (2 * m_highest)) : 0;
}

std::vector<int> tChart8Stats::ByCountWith(int v) const {
    std::vector<int> order(std::size_t(std::max(0, m_highest)));
    for (int x = 1; x <= m_highest; ++x)
        order[std::size_t(x - 1)] = x;
    // The row past the last number has no counts of its own and sorts by totals. For an ordinary
    // v, its own count is 0, so v falls among the numbers it never hit with.
    auto key = [this, v](int x) -> std::int64_t { return v == m_highest + 1 ? RowTotal(x) : Count(v, x); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    return order;
}

std::vector<int> tChart8Stats::GraphOrder(int v, bool descending) const {
    std::vector<int> order(std::size_t(std::max(0, m_highest)));
    for (int x = 1; x <= m_highest; ++x)
        order[std::size_t(x - 1)] = x;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int ca = Count(v, a), cb = Count(v, b);
        // Breaking ties by number leaves no equal elements, so a plain sort gives a fixed order.
        // Counts of 5 for 3 and 7 and 2 for 9 give 7, 3, 9, or 9, 3, 7 when reversed.
        return ca != cb ? ca > cb : a > b;
    });
    if (!descending) std::reverse(order.begin(), order.end());
    return order;
}

std::vector<int> tChart8Stats::SortPartnerKeys(int r) const {
    std::vector<int> order(std::size_t(std::max(0, m_highest)));
    for (int x = 1; x <= m_highest; ++x)
        order[std::size_t(x - 1)] = x;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Count(r, a) > Count(r, b); });
    return order;
}

std::vector<tPartnerGroup> tChart8Stats::MostPartners(int r) const {
    std::vector<tPartnerGroup> groups;
    for (int x : SortPartnerKeys(r)) {
        const int c = Count(r, x);
        if (c == 0) break;
        if (groups.empty() || groups.back().count != c) {
            // Counts only fall along this order, so a third distinct count ends the search: 7, 6,
            // 6, 4 gives the groups 7 and 6.
            if (groups.size() == 2) break;
            groups.push_back({c, {}});
        }
        groups.back().partners.push_back(x);
    }
    return groups;
}

std::vector<tPartnerGroup> tChart8Stats::LeastPartners(int r) const {
    const std::vector<tPartnerGroup> most = MostPartners(r);
    // The lowest count MostPartners took is the limit, so no partner appears in both results. With
    // counts 7, 6, 6, 4, 3, 3, 1 the limit is 6, and the groups left are 3 and 1.
    const int boundary = most.empty() ? 0 : most.back().count;
    std::vector<tPartnerGroup> groups; // smallest count first while collecting
    const std::vector<int> order = SortPartnerKeys(r);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int c = Count(r, *it);
        if (c == 0) continue;
        if (c >= boundary) break;
        if (groups.empty() || groups.back().count != c) {
            if (groups.size() == 2) break;
            groups.push_back({c, {}});
        }
        groups.back().partners.push_back(*it);
    }
    for (tPartnerGroup& g : groups)
        std::sort(g.partners.begin(), g.partners.end());
    std::reverse(groups.begin(), groups.end());
    return groups;
}

QString tChart8Stats::GroupsText(int r, const std::vector<tPartnerGroup>& groups, bool most) const {
    QString cell;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        QString text;
        int partners = 0;
        for (int x : groups[g].partners) {
            if (x == r) continue;
            text += Fmt(QStringLiteral("<b>%.2d</b>,"), {x});
            ++partners;
        }
        text.chop(1);
        // The order of these tests matters: with 49 numbers, a group of 48 reads "(Every Number)"
        // only as MOST's first group, and "(48 Nrs)" elsewhere. A single partner normally gets no
        // brackets.
        if (partners >= 11 && !(most && g == 0))
            text = Fmt(QStringLiteral("(%d Nrs)"), {partners});
        else if (partners == m_highest - 1)
            text = QStringLiteral("(Every Number)");
        else if (partners > 1)
            text = QLatin1Char('(') + text + QLatin1Char(')');
        cell += Fmt(QStringLiteral("%s<sub> %d</sub>, "), {text, groups[g].count});
    }
    cell.chop(2);
    return cell;
}
