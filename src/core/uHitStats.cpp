// The occurrence index of a history and its per-number queries.
#include "uHitStats.h"

#include "hvhu.h"

#include <algorithm>
#include <cstring>

namespace {

// A bonus key stands for its number.
int numberOf(int n) {
    return n > 100 ? n - 100 : n;
}

} // namespace

THitStats::THitStats(const tHvh* history) {
    Rebuild(history);
}

std::uint32_t THitStats::MakeKey(int v, int d) {
    if (v <= 0 || d <= 0) return 0;
    return std::uint32_t(d) | (std::uint32_t(v) << 20);
}

void THitStats::Occurrences::reserve(int wanted) {
    if (wanted <= capacity) return;
    std::unique_ptr<int[]> bigger(new int[std::size_t(wanted)]);
    std::copy_n(drawings.get(), size, bigger.get());
    drawings = std::move(bigger);
    capacity = wanted;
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
    for (Occurrences& o : m_keys)
        o.size = 0;
    if (!history || history->DrawingCount() == 0) return;
    const int count = history->DrawingCount();
    const int n = history->NumbersPerDrawing();
    const int positions = history->NumbersPlusBonus();
    const std::size_t rs = std::size_t(history->RecordSize());
    const std::uint8_t* first = history->DrawingRecord(1) + hvhrec::Numbers;

    // Room for each key from its share of a sample of drawings, with a margin; a key that outgrows it
    // is moved to twice the room.
    constexpr int kSample = 4096;
    const int sample = std::min(count, kSample);
    std::array<int, kKeyLimit> seen{};
    for (int j = 0; j < sample; ++j) {
        const std::uint8_t* numbers = first + std::size_t(j) * rs;
        for (int k = 0; k < positions; ++k) {
            const int v = numbers[k];
            const int key = k < n ? v : v + 100;
            if (v != 0 && key < kKeyLimit) ++seen[std::size_t(key)];
        }
    }
    for (int key = 1; key < kKeyLimit; ++key) {
        const double share = double(seen[std::size_t(key)]) / sample;
        m_keys[std::size_t(key)].reserve(
            int(std::min<double>(share * count * 1.05 + 64, double(count) * positions)));
    }

    // One pass in drawing order keeps each key's occurrences in drawing order. Every byte value of a
    // main or bonus position has a slot, so the pass needs no test of the value: 0 and keys outside the
    // index write into a small scratch area that is reused.
    struct Slot {
        int* end;
        int* room;
    };
    constexpr int kSlots = 256 + 100;
    std::array<int, 64> scratch;
    std::array<Slot, kSlots> fill;
    fill.fill({scratch.data(), scratch.data() + scratch.size()});
    for (int key = 1; key < kKeyLimit; ++key) {
        Occurrences& o = m_keys[std::size_t(key)];
        fill[std::size_t(key)] = {o.drawings.get(), o.drawings.get() + o.capacity};
    }
    auto grow = [&](int key) {
        Slot& slot = fill[std::size_t(key)];
        if (key <= 0 || key >= kKeyLimit) {
            slot.end = scratch.data();
            return;
        }
        Occurrences& o = m_keys[std::size_t(key)];
        o.size = int(slot.end - o.drawings.get());
        o.reserve(std::max(2 * o.capacity, 64));
        slot = {o.drawings.get() + o.size, o.drawings.get() + o.capacity};
    };
    auto add = [&](int key, int j) {
        Slot& slot = fill[std::size_t(key)];
        if (slot.end == slot.room) [[unlikely]]
            grow(key);
        *slot.end++ = j;
    };
    const std::uint8_t* numbers = first;
    for (int j = 1; j <= count; ++j, numbers += rs) {
        for (int k = 0; k < n; ++k)
            add(numbers[k], j);
        for (int k = n; k < positions; ++k)
            add(numbers[k] == 0 ? 0 : numbers[k] + 100, j);
    }
    for (int key = 1; key < kKeyLimit; ++key) {
        Occurrences& o = m_keys[std::size_t(key)];
        o.size = int(fill[std::size_t(key)].end - o.drawings.get());
        m_keyCount += o.size;
    }
}

std::span<const int> THitStats::occurrences(int v) const {
    if (v <= 0 || v >= kKeyLimit) return {};
    const Occurrences& o = m_keys[std::size_t(v)];
    return o.size == 0 ? std::span<const int>() : std::span<const int>(o.drawings.get(), std::size_t(o.size));
}

std::span<const int> THitStats::occurrencesIn(int v, int first, int last) const {
    const std::span<const int> all = occurrences(v);
    if (first > last) return {};
    const auto lo = std::lower_bound(all.begin(), all.end(), first);
    const auto hi = std::upper_bound(lo, all.end(), last);
    return {lo, hi};
}

int THitStats::validFrom(int n, int a) const {
    return std::max(m_history->RangeFirst(), m_history->NumberValidFrom(a, n));
}

int THitStats::FindHit(int v, int a) const {
    const std::span<const int> all = occurrences(v);
    if (all.empty()) return 0;
    const int first = m_history->RangeFirst();
    const int b = std::max(first, a);
    const auto at = std::lower_bound(all.begin(), all.end(), b);
    if (at == all.end()) return all.back();
    if (a < *at && at != all.begin() && *(at - 1) >= first) return *(at - 1);
    return *at;
}

int THitStats::HitsUpTo(int v, int a) const {
    if (!m_history) return 0;
    return int(occurrencesIn(v, m_history->RangeFirst(), std::min(a, m_history->RangeLast())).size());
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
        const std::span<const int> hits = occurrencesIn(v, s, a);
        return hits.empty() ? a - s + 1 : a - hits.back();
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
        const std::span<const int> hits = occurrencesIn(v, first, a);
        return hits.size() < 2 ? -1 : hits[hits.size() - 1] - hits[hits.size() - 2] - 1;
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
    const std::span<const int> hits =
        occurrencesIn(v, m_history->RangeFirst(), std::min(a, m_history->RangeLast()));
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
