// The picks of one chart (the numbers it recommends for the active range), as charts build them before
// handing them to the current history's picks record.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct tChartPicks {
    std::int32_t first = 0;                // first drawing of the range the picks were made for
    std::int32_t last = 0;                 // last drawing of that range
    std::int32_t PickCount = 0;            // picks counted by the charts that count them
    std::int32_t CorrectCount = 0;         // of those, the numbers in the drawing after the range
    std::array<std::uint8_t, 100> flags{}; // per number 0..99: non-zero = picked
    std::uint8_t flagsByte = 0;
};

// Zeroes the record and sets its range.
void InitQindlePicks(tChartPicks& picks, int first, int last);
// "*" when number n is picked and the settings show picks, else two blanks.
QString QindlePickMark(const tChartPicks& picks, int n);
// A number cell's text: "+" when the drawing after the range holds n (nextHolds) else two blanks, then n
// as two digits and its pick mark.
QString PickNumberText(int n, const tChartPicks& picks, bool nextHolds);
