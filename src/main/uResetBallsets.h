// Ballset analysis and rewriting without widgets: which ballset values a history uses, how they follow
// each other through weeks and days, and the rules that rewrite the ballsets of a range of drawings.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class tHvh;

// 0 no ballsets, 2 numeric, 3 numeric sequential rotations, 4 letters.
int BallsetMode(const tHvh& h);

// The ballsets of one date's drawings (or of one weekday's drawings in a week), in order.
using tDaybslist = std::vector<std::uint8_t>;
using tWeekbsList = std::array<tDaybslist, 7>; // Sunday..Saturday

struct tWeekItem {
    int first = 0;
    QDate start;
    int weeks = 1;
    tWeekbsList days;
};

struct tBydayItem {
    int first = 0;
    QDate date;
    int days = 1;
    tDaybslist sequence;
};

struct tBallsetAnalysis {
    int mode = 0;
    std::array<int, 101> uses{};
    std::vector<int> used; // ascending
    std::vector<tWeekItem> weeks;
    std::vector<tBydayItem> days;
};

tBallsetAnalysis AnalyseBallsets(const tHvh& h);
// The ballset texts of a sequence joined, "-" for none.
QString SequenceText(const tHvh& h, const tDaybslist& sequence);
// The analysis as the window's memo shows it.
QStringList AnalysisLines(const tHvh& h, const tBallsetAnalysis& a);
QString ModeText(int mode, int distinct);

// Mode 3: the first failing check's message, '' when the entries are fine.
QString CheckRotations(int start, const QString& list);
// Drawings first..last (held within 1..count) get the list's characters in turn from the start digit's
// place on.
void ApplyRotations(tHvh& h, int first, int last, int start, const QString& list);

// Modes 2 and 4; list and start already trimmed, "{None}" when empty.
QString CheckSameDay(const tHvh& h, int first, int last, const QString& start, const QString& list);
// The drawings of each date take the list's characters in turn; the first drawing takes the start's.
void ApplySameDay(tHvh& h, int first, int last, const QString& start, const QString& list);

// Every drawing from..to (held within 1..count) gets no ballset; nothing when to is below from.
void ClearBallsets(tHvh& h, int from, int to);
