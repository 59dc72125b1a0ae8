// Chart A's run counts over the history's 128-bit number sets, one pass over the range: the starts of the
// runs in a drawing are the bits whose next k - 1 neighbours are set as well.
#include "uChartA.h"

#include "TarqNumbers.h"
#include "TarqText.h"
#include "hvhu.h"
#include "uBitsRay.h"

#include <algorithm>
#include <array>

namespace {

using u128 = unsigned __int128;

// Counts runs by laying each drawing's number set out as one 128-bit value, where shifts and ANDs
// test all start positions at once. Recalc tallies the starts and stores one key per run that was
// hit, while DrawingsWithRun goes the other way, from a run's text to its drawings. Both call
// EnsureNumberSets before reading the sets, where drawing d is at index d - 1.
u128 toBits(const tNumberSet128& s) {
    return u128(s.w[0]) | u128(s.w[1]) << 32 | u128(s.w[2]) << 64 | u128(s.w[3]) << 96;
}

// Bit s set where bits s .. s + k - 1 of x are all set (and, excluding, neither s - 1 nor s + k).
u128 runStarts(u128 x, int k, bool exclude) {
    u128 m = x;
    for (int i = 1; i < k; ++i)
        m &= x >> i;
    // For 12-13-14-15 and k = 3 the starts are 12 and 13. Excluding drops both, as 12 has 15 after
    // it and 13 has 12 before it.
    if (exclude) m &= ~(x << 1) & ~(x >> k);
    return m;
}

} // namespace

bool tChartAStats::EnsureNumberSets(tHvh& h) {
    const int analysed = h.NumbersAnalysed();
    // m_builtAnalysed starts at -1, so the first call rebuilds even when the history already holds
    // sets.
    if (!h.NumberSets().empty() && analysed == m_builtAnalysed && int(h.NumberSets().size()) >= h.DrawingCount())
        return false;
    h.BuildNumberSets();
    m_builtAnalysed = analysed;
    return true;
}

void tChartAStats::Recalc(tHvh& h, int k, int highest, bool excludeSubRuns) {
    m_total = 0;
    m_exclude = excludeSubRuns;
    m_k = std::clamp(k, 2, tDataStorage::MaxWidth);
    m_store.SetWidth(m_k);
    if (k != m_k || !h.IsLoaded() || h.DrawingCount() == 0) return;
    EnsureNumberSets(h);
    const tMapArray& sets = h.NumberSets();
    const int H = std::min(highest, 127);
    const int lastStart = H - k + 1;
    if (lastStart < 1) return;
    // With highest 49 and k = 3 the last start is 47, for 47-48-49.
    const u128 starts = (u128(2) << lastStart) - 2; // bits 1 .. lastStart: no run starts at 0
    std::array<std::int64_t, 128> hits{};
    const int first = std::max(1, h.RangeFirst()), last = std::min(h.RangeLast(), int(sets.size()));
    for (int d = first; d <= last; ++d) {
        // Each step clears the lowest set bit, so the loop runs once per run found.
        for (u128 m = runStarts(toBits(sets[std::size_t(d - 1)]), k, excludeSubRuns) & starts; m != 0; m &= m - 1) {
            const std::uint64_t lo = std::uint64_t(m);
            // The count of trailing zeros is undefined for 0, so the upper half is used only when
            // the lower is empty; m != 0 then guarantees a bit there.
            const int s = lo != 0 ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(std::uint64_t(m >> 64));
            ++hits[std::size_t(s)];
        }
    }
    std::array<std::uint8_t, tDataStorage::MaxWidth> key{};
    for (int s = 1; s <= lastStart; ++s) {
        m_total += hits[std::size_t(s)];
        if (hits[std::size_t(s)] == 0) continue;
        for (int i = 0; i < k; ++i)
            key[std::size_t(i)] = std::uint8_t(s + i);
        m_store.AddOrSetCount(key.data(), int(hits[std::size_t(s)]), 0);
    }
    m_store.SortBy(0);
}

std::vector<int> tChartAStats::DrawingsWithRun(tHvh& h, const QString& numbersText, bool excludeSubRuns) {
    std::vector<int> draws;
    QString rest = TextBefore(numbersText, QLatin1Char('(')).trimmed();
    tNumberSet128 run;
    int a = 0, b = 0, c = 0;
    while (!rest.isEmpty()) {
        // The loop ends only if this call shortens rest, also for numbers skipped below.
        const int n = NextInteger(rest, QStringLiteral("-"));
        if (n < 1 || n > 103) continue;
        run.Include(n);
        if (c == 0) a = n;
        b = n;
        ++c;
    }
    if (c == 0 || !h.IsLoaded()) return draws;
    EnsureNumberSets(h);
    const tMapArray& sets = h.NumberSets();
    const int last = std::min(h.RangeLast(), int(sets.size()));
    for (int d = std::max(1, h.RangeFirst()); d <= last; ++d) {
        const tNumberSet128& s = sets[std::size_t(d - 1)];
        // c counts the numbers read, so the text must not repeat one: the set would hold it once
        // and no drawing could match.
        if (CommonCount(s, run) != c) continue;
        if (excludeSubRuns && ((b + 1 <= 127 && s.Has(b + 1)) || (a > 1 && s.Has(a - 1)))) continue;
        draws.push_back(d);
    }
    return draws;
}
