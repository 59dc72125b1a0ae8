// The occurrence index of a history and its per-number queries.
#include "uHitStats.h"
#include "CpuFeatures.h"

#include "hvhu.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A bonus key stands for its number.
int numberOf(int n) {
    return n > 100 ? n - 100 : n;
}

// The bits set, without branches or a library call (the build targets no popcount instruction).
inline int bitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}

// Moves the masks of slots 2..slotCount-1 into their columns of a row of words (bitsRow and beforeRow point
// to column 0 less two), adds their bits to the slots' running counts and writes those beside; clears the
// masks. The number of bits moved.
[[gnu::always_inline]] inline int closeBlockBody(std::uint64_t* masks, int slotCount, std::uint64_t* bitsRow,
                                                 std::int32_t* beforeRow, std::int32_t* run, bool instruction) {
    int kept = 0;
    for (int slot = 2; slot < slotCount; ++slot) {
        const std::uint64_t m = masks[slot];
        masks[slot] = 0;
        const int bits = instruction ? __builtin_popcountll(m) : bitCount(m);
        kept += bits;
        bitsRow[slot] = m;
        run[slot] += bits;
        beforeRow[slot] = run[slot];
    }
    return kept;
}

[[gnu::target("popcnt")]] int closeBlockFast(std::uint64_t* masks, int slotCount, std::uint64_t* bitsRow,
                                             std::int32_t* beforeRow, std::int32_t* run) {
    return closeBlockBody(masks, slotCount, bitsRow, beforeRow, run, true);
}

int closeBlockBase(std::uint64_t* masks, int slotCount, std::uint64_t* bitsRow, std::int32_t* beforeRow,
                   std::int32_t* run) {
    return closeBlockBody(masks, slotCount, bitsRow, beforeRow, run, false);
}

using tCloseBlock = int (*)(std::uint64_t*, int, std::uint64_t*, std::int32_t*, std::int32_t*);

tCloseBlock closeBlock() {
    static const tCloseBlock chosen = HaveBitCountInstruction() ? closeBlockFast : closeBlockBase;
    return chosen;
}

// The bits of a word for drawings up to d % 64.
inline std::uint64_t upTo(int d) {
    const int b = d & 63;
    return b == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << b) - 1;
}

} // namespace

THitStats::THitStats(const tHvh* history) {
    Rebuild(history);
}

std::uint32_t THitStats::MakeKey(int v, int d) {
    if (v <= 0 || d <= 0) return 0;
    return std::uint32_t(d) | (std::uint32_t(v) << 20);
}

void THitStats::Rebuild(const tHvh* history) {
    // Comparing the records costs a fraction of indexing them, and most calls come after steps that
    // changed none.
    const int drawings = history ? history->DrawingCount() : 0;
    const std::uint8_t* records = drawings > 0 ? history->DrawingRecord(1) : nullptr;
    const std::size_t bytes = records ? std::size_t(drawings) * std::size_t(history->RecordSize()) : 0;
    if (history && history == m_history && history->NumbersPerDrawing() == m_indexedNumbers &&
        history->NumbersPlusBonus() == m_indexedPositions && bytes == m_indexed.size() &&
        (bytes == 0 || std::memcmp(records, m_indexed.data(), bytes) == 0))
        return;
    m_indexed.assign(records, records + bytes);
    m_indexedNumbers = history ? history->NumbersPerDrawing() : -1;
    m_indexedPositions = history ? history->NumbersPlusBonus() : -1;
    m_history = history;
    m_keyCount = 0;
    m_drawings = 0;
    if (!history || history->DrawingCount() == 0) {
        for (KeyBits& k : m_keys)
            k = KeyBits();
        return;
    }
    // Room for the keys of a sample of drawings and some more; a history with still more keys is indexed
    // again with twice the room.
    const int count = history->DrawingCount(), positions = history->NumbersPlusBonus();
    const std::uint8_t* first = history->DrawingRecord(1) + hvhrec::Numbers;
    std::array<bool, 256 + 100> seen{};
    for (int d = 0; d < std::min(count, 4096); ++d)
        for (int k = 0; k < positions; ++k) {
            const int v = first[std::size_t(d) * std::size_t(history->RecordSize()) + std::size_t(k)];
            seen[std::size_t(k < history->NumbersPerDrawing() || v == 0 ? v : v + 100)] = true;
        }
    int columns = int(std::count(seen.begin(), seen.end(), true)) + 8;
    while (!index(*history, columns))
        columns *= 2;
}

bool THitStats::index(const tHvh& history, int columns) {
    for (KeyBits& k : m_keys)
        k = KeyBits();
    m_keyCount = 0;
    const int count = history.DrawingCount();
    const int n = history.NumbersPerDrawing();
    const int positions = history.NumbersPlusBonus();
    const std::size_t rs = std::size_t(history.RecordSize());
    const std::uint8_t* first = history.DrawingRecord(1) + hvhrec::Numbers;
    const int words = count / 64 + 1;
    columns = std::min(columns, kKeyLimit);
    const std::size_t room = std::size_t(words + 1) * std::size_t(columns);
    if (room > m_room) {
        m_bits.reset(new std::uint64_t[room]);
        m_before.reset(new std::int32_t[room]);
        m_room = room;
    }
    m_columns = columns;
    m_words = words;
    m_drawings = count;

    // Drawings are taken 64 at a time: each position ORs the drawing's bit into the mask of its key's slot,
    // so no store waits on a value just loaded, and a block's masks become one row of words.
    // Slot 0 takes empty positions and keys outside the index, slot 1 keys not met before; a block with
    // such keys gives them slots and is gathered again. Slot s is column s - 2.
    constexpr int kSlots = kKeyLimit + 2;
    std::array<std::uint8_t, 256> mainSlot{}, bonusSlot{};
    for (int v = 1; v < 256; ++v) {
        mainSlot[std::size_t(v)] = v < kKeyLimit ? 1 : 0;
        bonusSlot[std::size_t(v)] = v + 100 < kKeyLimit ? 1 : 0;
    }
    std::array<std::uint64_t, kSlots> masks{};
    std::array<std::int32_t, kSlots> run{};
    std::array<int, kSlots> keyOf{};
    int slotCount = 2;
    const tCloseBlock close = closeBlock();
    auto keyAt = [&](const std::uint8_t* numbers, int k) {
        const int v = numbers[k];
        const int key = k < n ? v : v == 0 ? 0 : v + 100;
        return key < kKeyLimit ? key : 0;
    };
    // A key first met in block w: its words before are empty.
    auto activate = [&](int key, int w) {
        const int column = slotCount - 2;
        if (column >= columns) return false;
        for (int x = 0; x < w; ++x)
            m_bits[std::size_t(x) * std::size_t(columns) + std::size_t(column)] = 0;
        for (int x = 0; x <= w; ++x)
            m_before[std::size_t(x) * std::size_t(columns) + std::size_t(column)] = 0;
        m_keys[std::size_t(key)].column = column;
        keyOf[std::size_t(slotCount)] = key;
        run[std::size_t(slotCount)] = 0;
        mainSlot[std::size_t(key)] = std::uint8_t(slotCount);
        if (key > 100) bonusSlot[std::size_t(key - 100)] = std::uint8_t(slotCount);
        ++slotCount;
        return true;
    };
    for (int w = 0; w < words; ++w) {
        const int lo = std::max(1, 64 * w), hi = std::min(count, 64 * w + 63);
        const std::uint8_t* block = first + std::size_t(lo - 1) * rs;
        int dropped = 0;
        for (;;) {
            dropped = 0;
            const std::uint8_t* numbers = block;
            for (int d = lo; d <= hi; ++d, numbers += rs) {
                const std::uint64_t bit = std::uint64_t(1) << (d & 63);
                for (int k = 0; k < n; ++k) {
                    const int slot = mainSlot[numbers[k]];
                    masks[std::size_t(slot)] |= bit;
                    dropped += slot == 0;
                }
                for (int k = n; k < positions; ++k) {
                    const int slot = bonusSlot[numbers[k]];
                    masks[std::size_t(slot)] |= bit;
                    dropped += slot == 0;
                }
            }
            if (masks[1] == 0) break;
            numbers = block;
            for (int d = lo; d <= hi; ++d, numbers += rs)
                for (int k = 0; k < positions; ++k) {
                    const int key = keyAt(numbers, k);
                    if (key != 0 && (k < n ? mainSlot : bonusSlot)[numbers[k]] == 1 && !activate(key, w))
                        return false;
                }
            std::fill_n(masks.begin(), slotCount, 0);
        }
        masks[0] = 0;
        const int kept = close(masks.data(), slotCount, m_bits.get() + std::size_t(w) * std::size_t(columns) - 2,
                               m_before.get() + std::size_t(w + 1) * std::size_t(columns) - 2, run.data());
        if (kept == (hi - lo + 1) * positions - dropped) continue;
        // A key twice in one drawing: list each further occurrence.
        const std::uint8_t* numbers = block;
        for (int d = lo; d <= hi; ++d, numbers += rs)
            for (int k = 1; k < positions; ++k) {
                const int key = keyAt(numbers, k);
                if (key == 0) continue;
                for (int e = 0; e < k; ++e)
                    if (keyAt(numbers, e) == key) {
                        m_keys[std::size_t(key)].extra.push_back(d);
                        break;
                    }
            }
    }
    for (int slot = 2; slot < slotCount; ++slot) {
        KeyBits& k = m_keys[std::size_t(keyOf[std::size_t(slot)])];
        k.drawings = run[std::size_t(slot)];
        m_keyCount += k.drawings + int(k.extra.size());
    }
    return true;
}

const THitStats::KeyBits* THitStats::key(int v) const {
    if (v <= 0 || v >= kKeyLimit || m_keys[std::size_t(v)].column < 0) return nullptr;
    return &m_keys[std::size_t(v)];
}

int THitStats::rank(const KeyBits& k, int d) const {
    d = std::min(d, m_drawings);
    if (d <= 0) return 0;
    return beforeAt(k, d >> 6) + std::popcount(bitsAt(k, d >> 6) & upTo(d));
}

int THitStats::select(const KeyBits& k, int r) const {
    // The word whose drawings take the count from below r to r: the first w with beforeAt(w + 1) >= r.
    int lo = 0, hi = m_words - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (beforeAt(k, mid + 1) >= r)
            hi = mid;
        else
            lo = mid + 1;
    }
    std::uint64_t m = bitsAt(k, lo);
    for (int skip = r - 1 - beforeAt(k, lo); skip > 0; --skip)
        m &= m - 1;
    return 64 * lo + std::countr_zero(m);
}

int THitStats::latest(const KeyBits& k, int d) const {
    d = std::min(d, m_drawings);
    if (d <= 0) return 0;
    // Mostly in d's word or the one before.
    const int w = d >> 6;
    if (const std::uint64_t m = bitsAt(k, w) & upTo(d)) return 64 * w + 63 - std::countl_zero(m);
    if (w > 0)
        if (const std::uint64_t m = bitsAt(k, w - 1)) return 64 * (w - 1) + 63 - std::countl_zero(m);
    const int r = beforeAt(k, w);
    return r > 0 ? select(k, r) : 0;
}

int THitStats::extraIn(const KeyBits& k, int lo, int hi) {
    if (k.extra.empty() || lo > hi) return 0;
    return int(std::upper_bound(k.extra.begin(), k.extra.end(), hi) -
               std::lower_bound(k.extra.begin(), k.extra.end(), lo));
}

int THitStats::countIn(const KeyBits& k, int lo, int hi) const {
    if (lo > hi) return 0;
    return rank(k, hi) - rank(k, lo - 1) + extraIn(k, lo, hi);
}

int THitStats::validFrom(int n, int a) const {
    return std::max(m_history->RangeFirst(), m_history->NumberValidFrom(a, n));
}

int THitStats::FindHit(int v, int a) const {
    const KeyBits* k = key(v);
    if (!k || k->drawings == 0) return 0;
    const int first = m_history->RangeFirst();
    const int b = std::max(first, a);
    const int below = rank(*k, b - 1);
    if (below == k->drawings) return select(*k, below);
    const int at = select(*k, below + 1);
    if (a < at && below > 0) {
        const int previous = select(*k, below);
        if (previous >= first) return previous;
    }
    return at;
}

int THitStats::HitsUpTo(int v, int a) const {
    if (!m_history) return 0;
    const KeyBits* k = key(v);
    return k ? countIn(*k, m_history->RangeFirst(), std::min(a, m_history->RangeLast())) : 0;
}

int THitStats::HitCount(int n, int a) const {
    if (!m_history) return 0;
    n = numberOf(n);
    switch (m_history->BonusMode()) {
    case bmIncluded:
        return HitsUpTo(n, a) + HitsUpTo(n + 100, a);
    case bmBonusOnly:
        return HitsUpTo(n + 100, a);
    default:
        return HitsUpTo(n, a);
    }
}

int THitStats::SkipsSinceHit(int n, int a) const {
    if (!m_history) return 0;
    n = numberOf(n);
    const int s = validFrom(n, a);
    auto skips = [&](int v) {
        const KeyBits* k = key(v);
        const int hit = k ? latest(*k, a) : 0;
        return hit > 0 && hit >= s ? a - hit : a - s + 1;
    };
    switch (m_history->BonusMode()) {
    case bmIncluded:
        return std::min(skips(n), skips(n + 100));
    case bmBonusOnly:
        return skips(n + 100);
    case bmNoBonus:
    case bmLeftOut:
        return skips(n);
    }
    return 0;
}

int THitStats::PreviousSkip(int n, int a) const {
    if (!m_history) return 0;
    const int first = m_history->RangeFirst();
    const int m = n % 100;
    if (m < m_history->LowestNumber() || m > m_history->HighestNumberAt(0) || a <= first) return 0;
    // The drawings strictly between the key's last two hits in first..a; -1 with fewer than two.
    auto gap = [&](int v) {
        const KeyBits* k = key(v);
        if (!k || countIn(*k, first, a) < 2) return -1;
        const int last = latest(*k, a);
        if (extraIn(*k, last, last) > 0) return -1; // the last two are the same drawing
        return last - latest(*k, last - 1) - 1;
    };
    if (n < 100) {
        const int g = gap(n);
        return g >= 0 ? g : a - validFrom(n, a);
    }
    n = numberOf(n);
    const int main = std::max(gap(n), 0);
    const int bonus = gap(n + 100);
    return bonus >= 0 ? std::min(main, bonus) : main;
}

double THitStats::MedianSkip(int v, int a) const {
    if (!m_history) return 0;
    const KeyBits* kb = key(v);
    if (!kb) return 0;
    const int lo = m_history->RangeFirst(), hi = std::min({a, m_history->RangeLast(), m_drawings});
    // The occurrences in lo..hi in drawing order, further ones of a drawing beside it.
    std::vector<int> hits;
    auto extra = std::lower_bound(kb->extra.begin(), kb->extra.end(), lo);
    for (int w = std::max(lo, 0) >> 6; lo <= hi && w <= hi >> 6; ++w) {
        std::uint64_t m = bitsAt(*kb, w);
        if (w == lo >> 6) m &= ~(upTo(lo) >> 1);
        if (w == hi >> 6) m &= upTo(hi);
        for (; m != 0; m &= m - 1) {
            const int d = 64 * w + std::countr_zero(m);
            hits.push_back(d);
            for (; extra != kb->extra.end() && *extra == d; ++extra)
                hits.push_back(d);
        }
    }
    if (hits.empty()) return 0;
    std::vector<int> skips{0};
    for (std::size_t i = 1; i < hits.size(); ++i)
        skips.push_back(hits[i] - hits[i - 1] - 1);
    std::sort(skips.begin(), skips.end());
    const std::size_t k = skips.size();
    return k % 2 ? skips[k / 2] : (skips[k / 2 - 1] + skips[k / 2]) / 2.0;
}

double THitStats::HitMissRatio(int n, int a) const {
    const int hits = HitCount(n, a);
    if (hits == 0) return 0;
    const int s = validFrom(numberOf(n), a);
    return double((a - s + 1) - SkipsSinceHit(n, a) - hits) / hits;
}

double THitStats::ExpectedToActual(int n, int a) const {
    const int hits = HitCount(n, a);
    if (hits == 0) return 0;
    return m_history->ExpectedHits(n, a, m_history->BonusMode()) / hits;
}
