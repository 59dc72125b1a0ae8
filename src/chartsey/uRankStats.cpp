#include "uRankStats.h"

#include "hvhu.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

void* tRankStats::allocateRows(std::size_t bytes) {
    constexpr std::size_t huge = std::size_t(2) << 20;
    if (bytes < 2 * huge) {
        if (void* p = std::malloc(std::max<std::size_t>(1, bytes))) return p;
        throw std::bad_alloc();
    }
    const std::size_t rounded = (bytes + huge - 1) / huge * huge;
    void* p = std::aligned_alloc(huge, rounded);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

void tRankStats::freeRows(void* p) noexcept {
    std::free(p);
}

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
    const int width = p2 - p1 + 1, H = m_highest;
    int numbers[kRowSize];
    for (int k = 0; k < m_count; ++k, rec += rs) {
        // The numbers as bits 1..H of two words: repeats fall together and they come out ascending.
        std::uint64_t bits[2] = {0, 0};
        for (int p = 0; p < width; ++p) {
            const int n = rec[p];
            if (n <= H) bits[n >> 6] |= std::uint64_t(1) << (n & 63);
        }
        bits[0] &= ~std::uint64_t(1); // 0 is an empty position
        int c = 0;
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t b = bits[w]; b != 0; b &= b - 1)
                numbers[c++] = 64 * w + std::countr_zero(b);
        drawn(k, numbers, c);
    }
}

// ---- Hit ranking ----------------------------------------------------------------------------------------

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
    m_hitRay.resize(std::size_t(m_count) * kRowSize);
    m_rankRay.resize(std::size_t(m_count) * kRowSize);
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
        // Both rows in one pass down the order; the dense rank steps up wherever the hits change.
        std::int32_t* hitRow = m_hitRay.data() + std::size_t(k) * kRowSize;
        std::int32_t* rankRow = m_rankRay.data() + std::size_t(k) * kRowSize;
        hitRow[0] = rankRow[0] = 0;
        int prev = 0, rank = 0;
        for (int p = 1; p <= H; ++p) {
            const int n = m_numAt[p], hits = m_hits[n];
            rank += hits != prev;
            prev = hits;
            hitRow[p] = 100 * hits + n;
            rankRow[n] = 100 * hits + rank;
        }
        std::fill(hitRow + H + 1, hitRow + kRowSize, 0);
        std::fill(rankRow + H + 1, rankRow + kRowSize, 0);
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
    m_skipRay.resize(std::size_t(m_count) * kSkipRowSize);
    // Sorting by skips keeps a simple shape: all counters grow by one, so the order of the numbers not
    // drawn stays as it was (ties already in number order), and the drawn ones, all at 0, move to the
    // front in number order. That is the stable ascending sort of the counters, one pass over the row
    // before (number order before the first drawing).
    std::uint8_t start[kSkipRowSize]{};
    for (int m = 1; m <= H; ++m)
        start[m] = std::uint8_t(m);
    // One place beyond a row: the last write may fall past H.
    std::uint8_t next[kSkipRowSize + 1]{}, drawn[kRowSize]{};
    forEachDrawing(h, [&](int k, const int* numbers, int c) {
        std::uint8_t* row = m_skipRay.data() + std::size_t(k) * kSkipRowSize;
        const std::uint8_t* before = k == 0 ? start : row - kSkipRowSize;
        for (int i = 0; i < c; ++i) {
            drawn[numbers[i]] = 1;
            next[i + 1] = std::uint8_t(numbers[i]);
        }
        // Without a branch per number: each is written at the next place, which only the undrawn keep
        // (a drawn one last may be written one place past H).
        int m = c + 1;
        for (int i = 1; i <= H; ++i) {
            const int n = before[i];
            next[m] = std::uint8_t(n);
            m += 1 - drawn[n];
        }
        for (int i = 0; i < c; ++i)
            drawn[numbers[i]] = 0;
        next[H + 1] = 0;
        std::copy(next, next + kSkipRowSize, row);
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
