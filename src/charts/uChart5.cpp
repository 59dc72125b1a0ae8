// Chart 5's numbers: one pass over the active range counts runs, hits and the repeat tables.
#include "uChart5.h"

#include "TarqDates.h"
#include "TarqNumbers.h"
#include "hvhu.h"

#include <algorithm>

namespace {

// Where the analysed numbers of a record start and how many there are.
struct tSpan {
    int offset = 0;
    int count = 0;
};

tSpan analysedSpan(const tHvh& h) {
    return {hvhrec::Numbers + h.FirstPositionInUse() - 1,
            std::clamp(h.NumbersAnalysed(), 0, h.NumbersPlusBonus() - h.FirstPositionInUse() + 1)};
}

// The numbers of rec that stood at the same places of prev; empty numbers at the end of rec shorten both.
int repeatsOf(const tSpan& span, const std::uint8_t* rec, const std::uint8_t* prev) {
    int m = span.count;
    while (m > 0 && rec[span.offset + m - 1] == 0)
        --m;
    return CountMatchingBytes(rec + span.offset, m, prev + span.offset, m);
}

} // namespace

int tRepeatStats::RepeatsFromPrevious(const tHvh& h, int d) {
    if (d <= h.RangeFirst() || d > h.DrawingCount() || d < 2) return 0;
    return repeatsOf(analysedSpan(h), h.DrawingRecord(d), h.DrawingRecord(d - 1));
}

std::vector<int> tRepeatStats::RepeatedNumbers(const tHvh& h, int d) {
    std::vector<int> out;
    if (d <= h.RangeFirst() || d > h.DrawingCount() || d < 2) return out;
    const std::uint8_t* rec = h.DrawingRecord(d);
    const std::uint8_t* prev = h.DrawingRecord(d - 1);
    tSpan s = analysedSpan(h);
    while (s.count > 0 && rec[s.offset + s.count - 1] == 0)
        --s.count;
    for (int i = 0; i < s.count; ++i) {
        const std::uint8_t n = rec[s.offset + i];
        if (n != 0 && std::find(prev + s.offset, prev + s.offset + s.count, n) != prev + s.offset + s.count)
            out.push_back(n);
    }
    return out;
}

std::vector<int> tRepeatStats::RunDrawings(const tHvh& h, int n, int k) {
    std::vector<int> out;
    int start = 0;
    auto close = [&](int end) { // the run start..end - 1 is over
        const int length = end - start;
        if (k == 0 || std::min(length, MaxRun) == k)
            for (int d = start; d < end; ++d)
                out.push_back(d);
        start = 0;
    };
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d) {
        if (h.DrawingHasNumber(n, d)) {
            if (start == 0) start = d;
        } else if (start != 0) {
            close(d);
        }
    }
    if (start != 0) close(h.RangeLast() + 1);
    return out;
}

void tRepeatStats::clear() {
    *this = tRepeatStats();
}

void tRepeatStats::Compute(const tHvh& h) {
    clear();
    First = h.RangeFirst();
    Last = std::min(h.RangeLast(), h.DrawingCount());
    InitQindlePicks(picks, First, Last);
    if (!h.IsLoaded() || First < 1 || Last < First) return;
    Highest = std::min(h.HighestNumberAt(Last), MaxNumber);
    lastRepeats = RepeatsFromPrevious(h, Last);
    nextRepeats = Last < h.DrawingCount() ? RepeatsFromPrevious(h, Last + 1) : -1;

    const int rs = h.RecordSize();
    const tSpan span = analysedSpan(h);
    const int firstByte = hvhrec::Numbers + h.FirstPositionInUse() - 1;
    const int lastByte = hvhrec::Numbers + std::min(h.LastPositionInUse(), h.NumbersPlusBonus()) - 1;
    auto record = [&](int n, int length, int at) {
        length = std::min(length, MaxRun);
        maxRun = std::max(maxRun, length);
        ++runs[n][length];
        ++runCount[length];
        runEnd[n][length] = at;
    };

    // A number's run is open exactly while it hit in the drawing before, so only the numbers of the
    // previous drawing can end one: the pass costs a few steps per drawing, not one per number.
    std::array<int, MaxNumber + 1> current{};
    std::array<int, MaxNumber + 1> listA{}, listB{};
    int* now = listA.data();
    int* before = listB.data();
    int nowCount = 0, beforeCount = 0;
    int previousCount = 0;               // repeat count of the drawing before (0 before the first transition)
    int equalValue = 0, equalLength = 0; // the run of equal repeat counts; empty before the first count
    const std::uint8_t* prev = nullptr;
    const std::uint8_t* rec = h.DrawingRecord(First) - rs;
    // Two drawings whose analysed numbers are all valid and distinct share exactly the numbers whose run
    // is still open; other records are compared number by number.
    const bool sameSpan = span.offset == firstByte && span.count == lastByte - firstByte + 1;
    bool irregular = true;
    for (int d = First; d <= Last; ++d) {
        rec += rs;
        nowCount = 0;
        const bool prevIrregular = irregular;
        irregular = !sameSpan;
        for (int b = firstByte; b <= lastByte; ++b) {
            const int n = rec[b];
            if (n == 0 || n > MaxNumber || lastHit[n] == d) {
                irregular = true;
                continue;
            }
            lastHit[n] = d;
            ++hits[n];
            now[nowCount++] = n;
        }
        for (int i = 0; i < beforeCount; ++i) {
            const int n = before[i];
            if (lastHit[n] == d) continue;
            if (n <= Highest) record(n, current[n], d);
            current[n] = 0;
        }
        int shared = 0;
        for (int i = 0; i < nowCount; ++i)
            shared += current[now[i]]++ > 0;
        std::swap(now, before);
        beforeCount = nowCount;

        if (prev) {
            const int c =
                std::min(irregular || prevIrregular ? repeatsOf(span, rec, prev) : shared, MaxRepeat);
            sumRepeats += c;
            ++trans[previousCount][c];
            previousCount = c;
            ++drawingsWith[c];
            if (equalLength > 0 && c == equalValue) {
                ++equalLength;
            } else {
                if (equalLength > 0) ++equalRuns[equalValue][std::min(equalLength, MaxRun)];
                equalValue = c;
                equalLength = 1;
            }
        }
        prev = rec;
    }
    // Runs still open at the range end.
    for (int i = 0; i < beforeCount; ++i) {
        const int n = before[i];
        if (n <= Highest && current[n] > 0) record(n, current[n], Last);
    }

    for (int n = 1; n <= Highest; ++n) {
        total += hits[n];
        int s = 0;
        for (int l = 2; l <= maxRun; ++l)
            s += runs[n][l];
        if (s > 0) ratio[n] = RoundHalfUp(runs[n][1] * 10.0 / s);
    }
    int multi = 0;
    for (int l = 2; l <= MaxRun; ++l)
        multi += runCount[l];
    if (multi > 0) overallRatio = RoundHalfUp(runCount[1] * 10.0 / multi);

    for (int p = 0; p <= MaxRepeat; ++p)
        for (int c = 0; c <= MaxRepeat; ++c) {
            colTotal[c] += trans[p][c];
            rowTotal[p] += trans[p][c];
        }
    for (int c = 0; c <= MaxRepeat; ++c)
        grand += colTotal[c];

    if (First < Last) {
        const std::uint8_t* rec = h.DrawingRecord(Last);
        for (int b = firstByte; b <= lastByte; ++b) {
            const int n = rec[b];
            if (n == 0 || n >= int(picks.flags.size()) || picks.flags[std::size_t(n)] != 0) continue;
            if (ratio[n] > 0 && ratio[n] <= overallRatio && !h.DrawingHasNumber(n, Last - 1)) {
                ++picks.PickCount;
                picks.flags[std::size_t(n)] = 1;
                if (Last < h.DrawingCount() && h.DrawingHasNumber(n, Last + 1)) ++picks.CorrectCount;
            }
        }
    }
}

int tRepeatStats::EqualRunsFrom8(int v) const {
    int sum = 0;
    for (int k = 8; k <= MaxRun; ++k)
        sum += equalRuns[std::size_t(v)][std::size_t(k)];
    return sum;
}

int tRepeatStats::LastFollowedCount(int from) const {
    for (int r = std::min(from, MaxRepeat); r > 0; --r)
        if (rowTotal[std::size_t(r)] != 0) return r;
    return 0;
}

QString PercentOf(int value, int total) {
    if (value == 0 || total == 0) return QStringLiteral("-");
    if (value == total) return QStringLiteral("100%");
    // One decimal whatever the size: a flag word of $2000 selects full precision and appends the sign.
    return PercentText(total, ftPercentSign, 1, value);
}
