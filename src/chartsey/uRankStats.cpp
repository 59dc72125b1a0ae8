#include "uRankStats.h"

#include "hvhu.h"

#include <algorithm>
#include <bitset>

void tRankStats::Clear() {
    m_highest = 0;
    m_first = 0;
    m_last = -1;
    m_count = 0;
    m_hitRay.clear();
    m_rankRay.clear();
    m_skipRay.clear();
}

bool tRankStats::begin(const tHvh& h) {
    Clear();
    if (!h.IsLoaded() || h.DrawingCount() <= 0) return false;
    m_highest = std::clamp(h.RangeHighestNumber(), 0, kMaxRanked);
    m_first = std::max(1, h.RangeFirst());
    m_last = std::min(h.RangeLast(), h.DrawingCount());
    m_count = std::max(0, m_last - m_first + 1);
    return m_count > 0;
}

// Calls drawn(k, numbers, count) for every drawing first + k of the range with its distinct numbers
// 1..H, ascending.
template <typename F>
void tRankStats::forEachDrawing(const tHvh& h, F&& drawn) const {
    const auto [p1, p2] = h.AnalysedPositions();
    const int rs = h.RecordSize();
    if (m_count <= 0 || p2 < p1) {
        for (int k = 0; k < m_count; ++k)
            drawn(k, static_cast<const int*>(nullptr), 0);
        return;
    }
    const std::uint8_t* rec = h.DrawingRecord(m_first) + hvhrec::Numbers + p1 - 1;
    int numbers[kRowSize];
    for (int k = 0; k < m_count; ++k, rec += rs) {
        std::bitset<kRowSize + 1> seen;
        int c = 0;
        for (int p = 0; p <= p2 - p1; ++p) {
            const int n = rec[p];
            if (n == 0 || n > m_highest || seen[std::size_t(n)]) continue;
            seen[std::size_t(n)] = true;
            numbers[c++] = n;
        }
        std::sort(numbers, numbers + c);
        drawn(k, numbers, c);
    }
}

// ---- Hit ranking ----------------------------------------------------------------------------------------

bool tRankStats::RanksAbove(int newCount, int j) const {
    if (j < 1 || j >= kRowSize - 1) return false;
    const int above = m_hits[m_numAt[j]];
    if (newCount != above) return newCount > above;
    return m_numAt[j + 1] < m_numAt[j];
}

int tRankStats::DenseRank(int p) const {
    int rank = p;
    for (int i = 1; i <= p && i < kRowSize; ++i) {
        const int prev = i == 1 ? 0 : m_hits[m_numAt[i - 1]];
        if (m_hits[m_numAt[i]] == prev) --rank;
    }
    return rank;
}

void tRankStats::RecalcHits(const tHvh& h) {
    if (!begin(h)) return;
    const int H = m_highest;
    for (int p = 0; p < kRowSize; ++p) {
        m_hits[p] = 0;
        m_numAt[p] = p;
        m_posOf[p] = p;
    }
    m_hitRay.assign(std::size_t(m_count) * kRowSize, 0);
    m_rankRay.assign(std::size_t(m_count) * kRowSize, 0);
    std::int32_t dense[kRowSize]{};
    forEachDrawing(h, [&](int k, const int* numbers, int c) {
        for (int i = 0; i < c; ++i) {
            const int n = numbers[i];
            const int count = ++m_hits[n];
            int p = m_posOf[n];
            while (RanksAbove(count, p - 1)) {
                const int other = m_numAt[p - 1];
                m_numAt[p - 1] = n;
                m_numAt[p] = other;
                m_posOf[other] = p;
                --p;
            }
            m_posOf[n] = p;
        }
        // DenseRank of every position in one pass: the rank steps up wherever the hits change.
        int prev = 0, rank = 0;
        for (int p = 1; p <= H; ++p) {
            const int hits = m_hits[m_numAt[p]];
            if (hits != prev) ++rank;
            prev = hits;
            dense[p] = rank;
        }
        std::int32_t* hitRow = m_hitRay.data() + std::size_t(k) * kRowSize;
        std::int32_t* rankRow = m_rankRay.data() + std::size_t(k) * kRowSize;
        for (int p = 1; p <= H; ++p) {
            hitRow[p] = 100 * m_hits[m_numAt[p]] + m_numAt[p];
            rankRow[p] = 100 * m_hits[p] + dense[m_posOf[p]];
        }
    });
}

const std::int32_t* tRankStats::HitRow(int d) const {
    if (!InRange(d) || m_hitRay.empty()) return nullptr;
    return m_hitRay.data() + std::size_t(d - m_first) * kRowSize;
}

const std::int32_t* tRankStats::RankRow(int d) const {
    if (!InRange(d) || m_rankRay.empty()) return nullptr;
    return m_rankRay.data() + std::size_t(d - m_first) * kRowSize;
}

int tRankStats::NumberAtRank(int d, int p) const {
    const std::int32_t* row = HitRow(d);
    return row && p >= 1 && p <= m_highest ? row[p] % 100 : 0;
}

int tRankStats::HitsAtRank(int d, int p) const {
    const std::int32_t* row = HitRow(d);
    return row && p >= 1 && p <= m_highest ? row[p] / 100 : 0;
}

int tRankStats::RankOfNumber(int d, int n) const {
    const std::int32_t* row = RankRow(d);
    return row && n >= 1 && n <= m_highest ? row[n] % 100 : 0;
}

int tRankStats::HitsOf(int d, int n) const {
    const std::int32_t* row = RankRow(d);
    return row && n >= 1 && n <= m_highest ? row[n] / 100 : 0;
}

void tRankStats::PositionRun(int d, int p, int n, int& before, int& after) const {
    before = after = 0;
    if (!InRange(d) || n == 0) return;
    for (int e = d; e >= m_first && NumberAtRank(e, p) == n; --e)
        ++before;
    for (int e = d + 1; e <= m_last && NumberAtRank(e, p) == n; ++e)
        ++after;
}

void tRankStats::RankRun(int d, int n, int& before, int& after) const {
    before = after = 0;
    if (!InRange(d) || n < 1 || n > m_highest) return;
    const int rank = RankOfNumber(d, n);
    for (int e = d; e >= m_first && RankOfNumber(e, n) == rank; --e)
        ++before;
    for (int e = d + 1; e <= m_last && RankOfNumber(e, n) == rank; ++e)
        ++after;
}

// ---- Skip ranking ---------------------------------------------------------------------------------------

void tRankStats::RecalcSkips(const tHvh& h) {
    if (!begin(h)) return;
    const int H = m_highest;
    m_skipRay.assign(std::size_t(m_count) * kSkipRowSize, 0);
    // Sorting by skips keeps a simple shape: all counters grow by one, so the order of the numbers not
    // drawn stays as it was (ties already in number order), and the drawn ones, all at 0, move to the
    // front in number order. That is the stable ascending sort of the counters, one pass per drawing.
    std::uint8_t order[kSkipRowSize]{}, next[kSkipRowSize]{};
    for (int m = 1; m <= H; ++m)
        order[m] = std::uint8_t(m);
    forEachDrawing(h, [&](int k, const int* numbers, int c) {
        std::bitset<kRowSize> drawn;
        int m = 1;
        for (int i = 0; i < c; ++i) {
            drawn[std::size_t(numbers[i])] = true;
            next[m++] = std::uint8_t(numbers[i]);
        }
        for (int i = 1; i <= H; ++i)
            if (!drawn[order[i]]) next[m++] = order[i];
        std::copy(next + 1, next + H + 1, order + 1);
        std::copy(order, order + kSkipRowSize, m_skipRay.data() + std::size_t(k) * kSkipRowSize);
    });
}

int tRankStats::NumberAtSkipRank(int d, int m) const {
    if (!InRange(d) || m_skipRay.empty() || m < 1 || m > m_highest) return 0;
    return m_skipRay[std::size_t(d - m_first) * kSkipRowSize + std::size_t(m)];
}

std::vector<std::int32_t> tRankStats::GamesOut(const tHvh& h, int& largestAtHit) const {
    largestAtHit = 0;
    const int H = m_highest;
    std::vector<std::int32_t> out(std::size_t(H) * std::size_t(std::max(0, m_count)), 0);
    if (m_count <= 0 || H <= 0) return out;
    std::int32_t counter[kRowSize]{};
    forEachDrawing(h, [&](int k, const int* numbers, int c) {
        for (int n = 1; n <= H; ++n)
            ++counter[n];
        for (int i = 0; i < c; ++i) {
            largestAtHit = std::max(largestAtHit, int(counter[numbers[i]]));
            counter[numbers[i]] = 0;
        }
        for (int n = 1; n <= H; ++n)
            out[std::size_t(n - 1) * std::size_t(m_count) + std::size_t(k)] = counter[n];
    });
    return out;
}

// ---- Headings -------------------------------------------------------------------------------------------

QString StackedDrawingHeading(int d, int drawingCount, int fontSize) {
    const int width = std::max(2, int(QString::number(std::max(0, drawingCount)).size()));
    const QString digits = QString::number(std::max(0, d)).rightJustified(width, u'0');
    QString body;
    bool leading = true;
    for (const QChar c : digits) {
        if (leading && c == u'0') {
            body += QStringLiteral("<br>");
            continue;
        }
        leading = false;
        body += c + QStringLiteral("<br>");
    }
    body.chop(4);
    return QStringLiteral("<p align=\"center\"><font size=%1>").arg(fontSize - 1) + body +
           QStringLiteral("</font></p>");
}
