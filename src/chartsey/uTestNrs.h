// A group of numbers scored against the drawings of a history: how many drawings held exactly k of the
// group's numbers, for every k. Chart X uses it to find the number whose addition scores best or worst.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

class tHvh;

struct tTestNumbers {
    static constexpr int kMaxCount = 100;

    const tHvh* history = nullptr; // not owned
    // Number positions of each drawing compared: N, or N + B when the bonus numbers share the main pool.
    int positions = 0;
    int count = 0;
    std::bitset<104> set;
    // Byte 0 the count, bytes 1..count the numbers ascending, the rest 0.
    std::array<std::uint8_t, kMaxCount + 1> list{};
    // Counter k: drawings holding exactly k of the group's numbers. 32-bit so long histories don't wrap.
    std::array<std::uint32_t, kMaxCount + 1> histogram{};
};

void TestNrsInit(tTestNumbers& t, const tHvh& h);
void TestNrsClear(tTestNumbers& t);
void TestNrsClearScore(tTestNumbers& t);
// Adds x (kept in ascending order) unless the group is full, x is 0 or already a member.
bool TestNrsAdd(tTestNumbers& t, int x);
// Clears, then adds the numbers of a count-prefixed list in order, stopping at the first one refused.
void TestNrsFill(tTestNumbers& t, const std::array<std::uint8_t, tTestNumbers::kMaxCount + 1>& list);
void TestNrsRemove(tTestNumbers& t, int x);
// The histogram of drawings first..last except skip (0 skips none). Every compared position matching a
// group number counts, so a number held twice by one drawing counts twice. Throws AssertionError
// "CalcScore - hvh not assigned" without a history.
void CalcScore(tTestNumbers& t, int first, int last, int skip);
// From a's count down to 1 (counter 0 alone for an empty a) the first differing counter decides:
// a's counter minus b's; 0 when none differs.
std::int64_t CompareScores(const tTestNumbers& a, const tTestNumbers& b);

// The number 1..highest, not in `group`, whose addition scores best (most drawings at the highest match
// count where two candidates differ) or worst over first..last; 0 when none. Candidates are tried from 1
// up and a later one replaces the choice only when strictly better, so ties keep the lower number. For
// the best search the first choice is the first candidate some drawing misses entirely; when every
// candidate covers every drawing the search starts again from the first candidate. `result`, when given,
// receives the chosen candidate's record. The histograms equal CalcScore's but come from one pass over
// the drawings.
int TestNrsPickNumber(const tTestNumbers& group, int first, int last, int highest, bool best,
                      tTestNumbers* result = nullptr);
