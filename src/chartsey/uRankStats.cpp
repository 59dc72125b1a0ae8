#include "uRankStats.h"

#include "hvhu.h"

#include <algorithm>
#include <bit>

void tRankStats::Clear() {
    m_history = nullptr;
    m_kind = tKind::None;
    m_highest = 0;
    m_first = 0;
    m_last = -1;
    m_count = 0;
    m_p1 = 1;
    m_p2 = 0;
    m_work.Reset();
    m_blockHits.clear();
    m_blockHits.shrink_to_fit();
    m_blockOrder.clear();
    m_blockOrder.shrink_to_fit();
    for (tKeptBlock& b : m_kept)
        b.block = -1;
}

bool tRankStats::begin(const tHvh& h, tKind kind) {
    Clear();
    if (!h.IsLoaded()) return false;
    m_history = &h;
    m_kind = kind;
    // The game's numbers are ranked also over a range without drawings, so its grid keeps its rank rows.
    int highest = h.RangeHighestNumber();
    if (highest <= 0) highest = h.CurrentHighestNumber();
    m_highest = std::clamp(highest, 0, kMaxRanked);
    if (h.DrawingCount() <= 0) return false;
    m_first = std::max(1, h.RangeFirst());
    m_last = std::min(h.RangeLast(), h.DrawingCount());
    m_count = std::max(0, m_last - m_first + 1);
    std::tie(m_p1, m_p2) = h.AnalysedPositions();
    if (m_count <= 0) {
        m_first = 0, m_last = -1, m_count = 0;
        return false;
    }
    return true;
}

template <typename F>
void tRankStats::forEachDrawing(const tHvh& h, int k0, int k1, F&& drawn) const {
    k0 = std::max(0, k0);
    k1 = std::min(k1, m_count);
    const int rs = h.RecordSize();
    // A history changed since the ranking (shorter, other positions) is not read past its records.
    if (m_count <= 0 || m_p2 < m_p1 || m_p2 > rs - 3 || h.DrawingCount() < m_last) {
        for (int k = k0; k < k1; ++k)
            drawn(k, static_cast<const int*>(nullptr), 0);
        return;
    }
    const std::uint8_t* rec = h.DrawingRecord(m_first + k0) + hvhrec::Numbers + m_p1 - 1;
    const int width = m_p2 - m_p1 + 1, H = m_highest;
    int numbers[kRowSize];
    for (int k = k0; k < k1; ++k, rec += rs) {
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

// ---- Replayed blocks ------------------------------------------------------------------------------------

const std::int32_t* tRankStats::blockRows(int d) const {
    if (!InRange(d) || !m_history || m_kind == tKind::None) return nullptr;
    // Drawings removed since the ranking leave nothing to show until the next one.
    if (m_history->DrawingCount() < m_last) return nullptr;
    const int k = d - m_first, block = k / kBlock, stride = rowStride();
    tKeptBlock* slot = &m_kept[0];
    for (tKeptBlock& b : m_kept) {
        if (b.block == block) {
            b.used = ++m_clock;
            return b.rows.data() + std::size_t(k % kBlock) * stride;
        }
        if (b.block < 0 || (slot->block >= 0 && b.used < slot->used)) slot = &b;
    }
    slot->rows.resize(std::size_t(kBlock) * stride);
    if (m_kind == tKind::Hits)
        replayHits(block, slot->rows.data());
    else
        replaySkips(block, slot->rows.data());
    slot->block = block;
    slot->used = ++m_clock;
    return slot->rows.data() + std::size_t(k % kBlock) * stride;
}

const std::int32_t* tRankStats::hitRow(int d) const {
    return m_kind == tKind::Hits ? blockRows(d) : nullptr;
}

const std::int32_t* tRankStats::rankRow(int d) const {
    const std::int32_t* rows = hitRow(d);
    return rows ? rows + kRowSize : nullptr;
}

// ---- Hit ranking ----------------------------------------------------------------------------------------

void tRankStats::tHitOrder::Reset() {
    for (int p = 0; p < kRowSize; ++p) {
        hits[p] = 0;
        numAt[p] = p;
        posOf[p] = p;
    }
}

int tRankStats::tHitOrder::DenseRank(int p) const {
    int rank = p;
    for (int i = 1; i <= p && i < kRowSize; ++i) {
        const int prev = i == 1 ? 0 : hits[numAt[i - 1]];
        if (hits[numAt[i]] == prev) --rank;
    }
    return rank;
}

void tRankStats::tHitOrder::Hit(int n) {
    const int count = ++hits[n];
    int p = posOf[n];
    while (RanksAbove(count, p - 1)) {
        const int other = numAt[p - 1];
        numAt[p - 1] = n;
        numAt[p] = other;
        posOf[other] = p;
        --p;
    }
    posOf[n] = p;
}

void tRankStats::RecalcHits(const tHvh& h) {
    if (!begin(h, tKind::Hits)) return;
    const int H = m_highest;
    const std::size_t blocks = std::size_t(m_count + kBlock - 1) / kBlock;
    m_blockHits.resize(blocks * H);
    m_blockOrder.resize(blocks * H);
    // A hit moves its number up past every number it now ranks above, so the order always stands sorted by
    // hits, more first, and equal hits by the lower number: only the hits are counted here, and the order
    // is sorted where a block starts and after the last drawing.
    std::int32_t* hits = m_work.hits;
    auto sortOrder = [&] {
        std::sort(m_work.numAt + 1, m_work.numAt + H + 1,
                  [&](int a, int b) { return hits[a] != hits[b] ? hits[a] > hits[b] : a < b; });
    };
    forEachDrawing(h, 0, m_count, [&](int k, const int* numbers, int c) {
        if (k % kBlock == 0) {
            sortOrder();
            const std::size_t at = std::size_t(k / kBlock) * H;
            for (int i = 1; i <= H; ++i) {
                m_blockHits[at + i - 1] = hits[i];
                m_blockOrder[at + i - 1] = std::uint8_t(m_work.numAt[i]);
            }
        }
        for (int i = 0; i < c; ++i)
            ++hits[numbers[i]];
    });
    sortOrder();
    for (int p = 1; p <= H; ++p)
        m_work.posOf[m_work.numAt[p]] = p;
}

void tRankStats::replayHits(int block, std::int32_t* rows) const {
    const int H = m_highest;
    tHitOrder w;
    w.Reset();
    const std::size_t at = std::size_t(block) * H;
    for (int i = 1; i <= H; ++i) {
        w.hits[i] = m_blockHits[at + i - 1];
        w.numAt[i] = m_blockOrder[at + i - 1];
    }
    for (int p = 1; p <= H; ++p)
        w.posOf[w.numAt[p]] = p;
    const int k0 = block * kBlock;
    forEachDrawing(*m_history, k0, k0 + kBlock, [&](int k, const int* numbers, int c) {
        for (int i = 0; i < c; ++i)
            w.Hit(numbers[i]);
        // Entry p of the hit row: 100 x hits + the number at p; entry n of the rank row: 100 x hits + the
        // dense rank of n, which steps up wherever the hits change down the order.
        std::int32_t* hitRow = rows + std::size_t(k - k0) * 2 * kRowSize;
        std::int32_t* rankRow = hitRow + kRowSize;
        std::fill(hitRow, hitRow + 2 * kRowSize, 0);
        int prev = 0, rank = 0;
        for (int p = 1; p <= H; ++p) {
            const int n = w.numAt[p], hits = w.hits[n];
            rank += hits != prev;
            prev = hits;
            hitRow[p] = 100 * hits + n;
            rankRow[n] = 100 * hits + rank;
        }
    });
}

int tRankStats::NumberAtRank(int d, int p) const {
    if (p < 1 || p > m_highest) return 0;
    const std::int32_t* row = hitRow(d);
    return row ? row[p] % 100 : 0;
}

int tRankStats::HitsAtRank(int d, int p) const {
    if (p < 1 || p > m_highest) return 0;
    const std::int32_t* row = hitRow(d);
    return row ? row[p] / 100 : 0;
}

int tRankStats::RankOfNumber(int d, int n) const {
    if (n < 1 || n > m_highest) return 0;
    const std::int32_t* row = rankRow(d);
    return row ? row[n] % 100 : 0;
}

int tRankStats::HitsOf(int d, int n) const {
    if (n < 1 || n > m_highest) return 0;
    const std::int32_t* row = rankRow(d);
    return row ? row[n] / 100 : 0;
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

std::vector<std::uint8_t> tRankStats::RanksOf(int n) const {
    if (m_kind != tKind::Hits || !m_history || n < 1 || n > m_highest) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(m_count));
    tHitOrder w;
    w.Reset();
    forEachDrawing(*m_history, 0, m_count, [&](int k, const int* numbers, int c) {
        for (int i = 0; i < c; ++i)
            w.Hit(numbers[i]);
        out[std::size_t(k)] = std::uint8_t(w.DenseRank(w.posOf[n]));
    });
    return out;
}

// ---- Skip ranking ---------------------------------------------------------------------------------------

void tRankStats::RecalcSkips(const tHvh& h) {
    if (!begin(h, tKind::Skips)) return;
    const int H = m_highest;
    const std::size_t blocks = std::size_t(m_count + kBlock - 1) / kBlock;
    m_blockOrder.resize(blocks * H);
    // The skip order is the order of the last hits, latest first, and equal ones (the same drawing, or none
    // in the range) by the lower number: only the last hits are noted here, and the order is sorted where
    // a block starts.
    int last[kRowSize];
    std::fill(std::begin(last), std::end(last), -1);
    std::uint8_t order[kSkipRowSize];
    forEachDrawing(h, 0, m_count, [&](int k, const int* numbers, int c) {
        if (k % kBlock == 0) {
            for (int m = 1; m <= H; ++m)
                order[m - 1] = std::uint8_t(m);
            std::sort(order, order + H,
                      [&](int a, int b) { return last[a] != last[b] ? last[a] > last[b] : a < b; });
            std::copy(order, order + H, m_blockOrder.begin() + std::ptrdiff_t(k / kBlock) * H);
        }
        for (int i = 0; i < c; ++i)
            last[numbers[i]] = k;
    });
}

void tRankStats::replaySkips(int block, std::int32_t* rows) const {
    const int H = m_highest;
    std::int32_t order[kRowSize]{};
    std::uint8_t drawn[kRowSize]{};
    std::copy(m_blockOrder.begin() + std::size_t(block) * H,
              m_blockOrder.begin() + std::size_t(block + 1) * H, order + 1);
    // Each drawing's numbers, all at skip 0, move to the front in number order; the others keep their order.
    const int k0 = block * kBlock;
    forEachDrawing(*m_history, k0, k0 + kBlock, [&](int k, const int* numbers, int c) {
        std::int32_t* row = rows + std::size_t(k - k0) * kRowSize;
        std::fill(row, row + kRowSize, 0);
        for (int i = 0; i < c; ++i) {
            drawn[numbers[i]] = 1;
            row[i + 1] = numbers[i];
        }
        int m = c + 1;
        for (int i = 1; i <= H; ++i) {
            const int n = order[i];
            row[m] = n;
            m += 1 - drawn[n];
        }
        for (int i = 0; i < c; ++i)
            drawn[numbers[i]] = 0;
        row[H + 1] = 0;
        std::copy(row + 1, row + H + 1, order + 1);
    });
}

int tRankStats::NumberAtSkipRank(int d, int m) const {
    if (m_kind != tKind::Skips || m < 1 || m > m_highest) return 0;
    const std::int32_t* row = blockRows(d);
    return row ? row[m] : 0;
}

// ---- Games out ------------------------------------------------------------------------------------------

// A number's count after drawing k is k - the index of its last hit (-1 before the first), and just before
// a hit's reset it is k - the hit before.
std::vector<std::int32_t> tRankStats::GamesOut(const tHvh& h, int& largestAtHit) const {
    largestAtHit = 0;
    const int H = m_highest;
    std::vector<std::int32_t> out(std::size_t(H) * std::size_t(std::max(0, m_count)), 0);
    if (m_count <= 0 || H <= 0) return out;
    std::int32_t counter[kRowSize]{};
    forEachDrawing(h, 0, m_count, [&](int k, const int* numbers, int c) {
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

std::vector<std::int32_t> tRankStats::GamesOutOf(int n) const {
    if (!m_history || n < 1 || n > m_highest) return {};
    std::vector<std::int32_t> out(static_cast<std::size_t>(m_count));
    int last = -1;
    forEachDrawing(*m_history, 0, m_count, [&](int k, const int* numbers, int c) {
        if (std::binary_search(numbers, numbers + c, n)) last = k;
        out[std::size_t(k)] = k - last;
    });
    return out;
}

int tRankStats::LargestGamesOutAtHit() const {
    if (!m_history) return 0;
    int last[kRowSize];
    std::fill(std::begin(last), std::end(last), -1);
    int largest = 0;
    forEachDrawing(*m_history, 0, m_count, [&](int k, const int* numbers, int c) {
        for (int i = 0; i < c; ++i) {
            largest = std::max(largest, k - last[numbers[i]]);
            last[numbers[i]] = k;
        }
    });
    return largest;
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
