/*
 * Keeps a group of distinct numbers, counts how many drawings of a history match it k times, and
 * picks the number whose addition scores best or worst. The group is held twice, as a bit set for
 * membership tests and as a sorted count-prefixed list, and adding or removing a number updates
 * both together with count. TestNrsInit has to run before scoring, since it binds the history and
 * the positions to compare. Adding or removing a number leaves the histogram as it was, so
 * CalcScore must run again afterwards.
 */
#include "uTestNrs.h"

#include "TarqNumbers.h"
#include "hvhfile.h"
#include "hvhu.h"

#include <algorithm>
#include <limits>
#include <vector>

// The history and positions survive, so a record can be refilled without another TestNrsInit.
void TestNrsClear(tTestNumbers& t) {
    t.count = 0;
    t.set.reset();
    t.list.fill(0);
    t.histogram.fill(0);
}

void TestNrsClearScore(tTestNumbers& t) { t.histogram.fill(0); }

void TestNrsInit(tTestNumbers& t, const tHvh& h) {
    TestNrsClear(t);
    t.history = &h;
    t.positions = h.NumbersPerDrawing();
    if (h.BonusPerDrawing() > 0 && !h.HasSeparateBonusPool()) t.positions += h.BonusPerDrawing();
}

bool TestNrsAdd(tTestNumbers& t, int x) {
    if (t.count >= tTestNumbers::kMaxCount || x <= 0 || x >= int(t.set.size()) || t.set.test(std::size_t(x)))
        return false;
    t.set.set(std::size_t(x));
    std::uint8_t c = std::uint8_t(x);
    // The variable c carries the displaced number up the list: adding 5 to 3, 7, 9 puts 5 in place
    // of 7 and 7 in place of 9, and 9 is then appended.
    for (int i = 1; i <= t.count; ++i)
        if (t.list[std::size_t(i)] > c) std::swap(t.list[std::size_t(i)], c);
    ++t.count;
    t.list[std::size_t(t.count)] = c;
    t.list[0] = std::uint8_t(t.count);
    return true;
}

void TestNrsFill(tTestNumbers& t, const std::array<std::uint8_t, tTestNumbers::kMaxCount + 1>& list) {
    // This zeroes t.list before the source is read, so the source must not be t's own list.
    TestNrsClear(t);
    const int n = std::min<int>(list[0], tTestNumbers::kMaxCount);
    for (int i = 1; i <= n && t.count < n; ++i)
        if (!TestNrsAdd(t, list[std::size_t(i)])) break;
}

void TestNrsRemove(tTestNumbers& t, int x) {
    if (x <= 0 || x >= int(t.set.size()) || !t.set.test(std::size_t(x))) return;
    t.set.reset(std::size_t(x));
    int i = 1;
    while (i <= t.count && t.list[std::size_t(i)] != x) ++i;
    for (; i < t.count; ++i) t.list[std::size_t(i)] = t.list[std::size_t(i + 1)];
    t.list[std::size_t(t.count)] = 0;
    --t.count;
    t.list[0] = std::uint8_t(t.count);
}

void CalcScore(tTestNumbers& t, int first, int last, int skip) {
    if (!t.history) throw AssertionError("CalcScore - hvh not assigned");
    TestNrsClearScore(t);
    const tHvh& h = *t.history;
    for (int d = std::max(first, 1); d <= last && d <= h.DrawingCount(); ++d) {
        if (d == skip) continue;
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        int k = 0;
        for (int p = 0; p < t.positions; ++p) {
            const int n = rec[p];
            if (n == 0) continue;
            for (int i = 1; i <= t.count; ++i)
                if (t.list[std::size_t(i)] == n) ++k;
        }
        ++t.histogram[std::size_t(std::min(k, tTestNumbers::kMaxCount))];
    }
}

std::int64_t CompareScores(const tTestNumbers& a, const tTestNumbers& b) {
    for (int k = a.count; k >= (a.count == 0 ? 0 : 1); --k) {
        // Widened to 64 bits before subtracting, as the difference of two unsigned counters would
        // wrap instead of going negative.
        const std::int64_t d = std::int64_t(a.histogram[std::size_t(k)]) - std::int64_t(b.histogram[std::size_t(k)]);
        if (d != 0) return d;
    }
    return 0;
}

int TestNrsPickNumber(const tTestNumbers& group, int first, int last, int highest, bool best,
                      tTestNumbers* result) {
    if (!group.history) throw AssertionError("CalcScore - hvh not assigned");
    const tHvh& h = *group.history;
    constexpr int kMax = tTestNumbers::kMaxCount;
    // Keeps every candidate within the bit set, whose test throws past its last bit.
    highest = std::min(highest, int(group.set.size()) - 1);
    // One pass: every drawing's match count with the group, and for each candidate how its presence in
    // a drawing moves that drawing to a higher counter (delta[x][k] relative to the group's histogram).
    std::array<std::int64_t, kMax + 1> base{};
    std::vector<std::array<std::int32_t, kMax + 2>> delta(std::size_t(highest + 1));
    for (auto& row : delta) row.fill(0);
    std::array<std::uint8_t, 256> seen{};
    first = std::max(first, 1);
    last = std::min(last, h.DrawingCount());
    for (int d = first; d <= last; ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        int k = 0;
        for (int p = 0; p < group.positions; ++p) {
            const int n = rec[p];
            if (n != 0 && n < int(group.set.size()) && group.set.test(std::size_t(n))) ++k;
        }
        ++base[std::size_t(std::min(k, kMax))];
        for (int p = 0; p < group.positions; ++p) ++seen[rec[p]];
        for (int p = 0; p < group.positions; ++p) {
            const int n = rec[p];
            // A value is handled at its first position, with c its copies in this drawing. Zeroing
            // it before the filter below leaves seen empty for the next drawing, also for 0 and
            // group members.
            if (seen[n] == 0) continue; // counted already
            const int c = seen[n];
            seen[n] = 0;
            if (n == 0 || n > highest || group.set.test(std::size_t(n))) continue;
            // With group {5, 9} and drawing 5, 12, 12, 20, k is 1: candidate 12 moves the drawing
            // from counter 1 to 3, candidate 20 from 1 to 2.
            --delta[std::size_t(n)][std::size_t(std::min(k, kMax))];
            ++delta[std::size_t(n)][std::size_t(std::min(k + c, kMax))];
        }
    }

    tTestNumbers candidate = group;
    TestNrsClearScore(candidate);
    tTestNumbers chosenRecord = candidate;
    // A count of 0 makes CompareScores look at counter 0 alone until a first choice is made.
    // Against the zeros of a best search a candidate needs a counter 0 above 0 to win; against the
    // maximum set for a worst search the first candidate wins.
    chosenRecord.count = 0;
    chosenRecord.set.reset();
    chosenRecord.list.fill(0);
    if (!best) chosenRecord.histogram.fill(std::numeric_limits<std::uint32_t>::max());
    int chosen = 0;
    int firstCandidate = 0;
    tTestNumbers firstRecord;

    auto score = [&](int i) {
        TestNrsAdd(candidate, i);
        for (int k = 0; k <= kMax; ++k)
            candidate.histogram[std::size_t(k)] =
                std::uint32_t(base[std::size_t(k)] + delta[std::size_t(i)][std::size_t(k)]);
    };
    auto search = [&](int from) {
        for (int i = from; i <= highest; ++i) {
            if (candidate.set.test(std::size_t(i))) continue;
            if (candidate.count >= kMax) break; // the group is full
            score(i);
            if (firstCandidate == 0) {
                firstCandidate = i;
                firstRecord = candidate;
            }
            const std::int64_t c = CompareScores(chosenRecord, candidate);
            if (best ? c < 0 : c > 0) {
                chosenRecord = candidate;
                chosen = i;
            }
            TestNrsRemove(candidate, i);
        }
    };
    search(1);
    // Reached in a best search when every candidate's counter 0 is zero, as also with an empty
    // range; the first candidate then becomes the record that the rest must beat.
    if (chosen == 0 && firstCandidate != 0) {
        chosenRecord = firstRecord;
        chosen = firstCandidate;
        search(firstCandidate + 1);
    }
    // A full group or a lack of candidates leaves the caller's record untouched.
    if (result && chosen != 0) *result = chosenRecord;
    return chosen;
}
