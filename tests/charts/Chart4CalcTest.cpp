// Chart 4 without widgets: the skip patterns and their thresholds, the picks they make, the views' hit
// marks, texts, hit tests and scrolling, and the printed views' page counts.
#include "../core/HistoryFixture.h"
#include "uChart4Calc.h"

#include <gtest/gtest.h>

using namespace chart4;

namespace {

tSkipRun run(std::initializer_list<int> skips) {
    tSkipRun s{};
    std::copy(skips.begin(), skips.end(), s.begin());
    return s;
}

// drawings of a 6 + 1 game up to 49 where number `n` is drawn (as main number) exactly in `hits`, and
// 45 as the bonus number only in `bonusHits`; the other positions hold 1..6 and bonus 7.
void makeHistory(tHvh& h, int drawings, int n, const std::vector<int>& hits,
                 const std::vector<int>& bonusHits = {}, int highest = 49) {
    std::vector<fixture::Draw> draws;
    for (int d = 1; d <= drawings; ++d) {
        std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7};
        if (std::find(hits.begin(), hits.end(), d) != hits.end()) numbers[5] = n;
        if (std::find(bonusHits.begin(), bonusHits.end(), d) != bonusHits.end()) numbers[6] = 45;
        draws.push_back({QDate(2020, 1, 1).addDays(d), numbers, 0});
    }
    fixture::build(h, QStringLiteral("/nonexistent/c4.hvh"), fixture::Game{6, 1, highest, 0}, draws);
    h.SetBonusMode(bmIncluded);
    h.SetRangeEnd(drawings);
    h.SetRangeStart(1);
}

} // namespace

TEST(Chart4Patterns, PlainThresholds) {
    const tThresholds S = MakeThresholds(false, 49, 6);
    struct Case {
        tSkipRun s;
        int code;
    };
    const Case cases[] = {
        {run({2, 20, 10, 5}), 1},       // cascade
        {run({1, 2, 20, 10, 5}), 2},    // follows a cascade through A(1)
        {run({1, 2, 3, 20, 10, 5}), 2}, // ... and through A(2)
        {run({0, 12, 20}), 3},          // reverse cascade
        {run({0, 3, 12, 20}), 4},       // follows it through B(1)
        {run({5, 5, 2}), 5},            // tested before 8 and 7
        {run({2, 7, 8}), 6},
        {run({2, 5, 6, 1}), 6}, // 9 and 8 need a wider S(5)..S(6) than plain thresholds give
        {run({5, 6, 3}), 5},
        {run({6, 2}), 7},
        {run({1, 11, 3, 3}), 10},
        {run({2, 1, 11}), 11},
        {run({10, 2, 9, 9}), 0},
        {run({}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternOf(c.s, S), c.code) << c.s[0] << "," << c.s[1] << "," << c.s[2] << "," << c.s[3];
}

TEST(Chart4Patterns, ScaledThresholds) {
    struct Case {
        int H, N, k, S;
    };
    const Case cases[] = {
        {49, 6, 4, 5},   {49, 6, 5, 6},   {49, 6, 10, 12},
        {49, 6, 16, 20}, {49, 6, 20, 24}, // 24.5 goes to the even neighbour
        {40, 6, 7, 7},                    // the plain thresholds' game
        {80, 20, 10, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeThresholds(true, c.H, c.N)(c.k), c.S) << c.H << "/" << c.N << " S(" << c.k << ")";
    for (int k = 0; k <= 100; ++k)
        ASSERT_EQ(MakeThresholds(false, 49, 6)(k), k);
    // A cascade on plain thresholds is none once they are scaled for a 6/49 game.
    EXPECT_EQ(PatternOf(run({2, 16, 10, 5}), MakeThresholds(false, 49, 6)), 1);
    EXPECT_EQ(PatternOf(run({2, 16, 10, 5}), MakeThresholds(true, 49, 6)), 10);
    // Thresholds doubled (80 numbers, 6 drawn) reach the flag strokes.
    const tThresholds wide = MakeThresholds(true, 80, 6);
    EXPECT_EQ(wide(5), 10);
    EXPECT_EQ(PatternOf(run({2, 10, 12, 1}), wide), 9);
    EXPECT_EQ(PatternOf(run({10, 12, 3}), wide), 8);
    EXPECT_EQ(PatternOf(run({11, 3}), wide), 7);
}

TEST(Chart4Patterns, PicksAndTheNextDrawing) {
    // 30 hit at 10, 16, 27 and 48 of a range ending at 50: skips 2, 20, 10, 5 — a cascade — and it is
    // drawn again in 51, after the range.
    tHvh h;
    makeHistory(h, 51, 30, {10, 16, 27, 48, 51});
    h.SetRangeEnd(50);
    tSkipStats stats(&h);
    stats.Build();
    const tPatternResult r = ComputePatterns(stats, h, false);
    EXPECT_EQ(r.Code[30], 1);
    EXPECT_EQ(r.Picked[30], 1);
    EXPECT_EQ(r.PickCount, 1); // 1..7 hit every drawing (skips 0, 0, ...): no pattern
    EXPECT_EQ(r.CorrectCount, 1);
    // With the range at the last drawing nothing can be correct.
    h.SetRangeEnd(51);
    stats.Build();
    EXPECT_EQ(ComputePatterns(stats, h, false).CorrectCount, 0);
    // A number with one hit never has a pattern.
    makeHistory(h, 50, 30, {48});
    stats.Build();
    EXPECT_EQ(ComputePatterns(stats, h, false).Code[30], 0);
    // The picks record marks numbers up to 99: a pattern on 100 shows its code but is no pick, so the
    // count agrees with the marks.
    makeHistory(h, 51, 100, {10, 16, 27, 48, 51}, {}, 100);
    h.SetRangeEnd(50);
    stats.Build();
    const tPatternResult hundred = ComputePatterns(stats, h, false);
    EXPECT_EQ(hundred.Code[100], 1);
    EXPECT_EQ(hundred.Picked[100], 0);
    EXPECT_EQ(hundred.PickCount, 0);
}

TEST(Chart4Views, MarksTextsAndSkipsOfOneNumber) {
    // 20 hit in 12 and 15 of 1..20; 45 only as the bonus number of 17; 7 is the bonus number everywhere.
    tHvh h;
    makeHistory(h, 20, 20, {12, 15}, {17});
    tSkipStats stats(&h);
    stats.Build();
    const std::string expected = "-----------x--x=====";
    for (int d = 1; d <= 20; ++d)
        EXPECT_EQ(HitMark(h, stats, 20, d), QString(QChar(expected[std::size_t(d - 1)]))) << d;
    EXPECT_EQ(HitMark(h, stats, 45, 17), "a");
    EXPECT_EQ(HitMark(h, stats, 45, 16), "-");
    EXPECT_EQ(HitMark(h, stats, 45, 18), "=");
    EXPECT_EQ(HitMark(h, stats, 14, 5), "="); // never hit: one long run of misses
    // A number drawn as main and bonus number.
    makeHistory(h, 20, 45, {12}, {12});
    stats.Build();
    EXPECT_EQ(HitMark(h, stats, 45, 12), "d");
    h.SetBonusMode(bmLeftOut);
    stats.Build();
    EXPECT_EQ(HitMark(h, stats, 45, 12), "x");

    makeHistory(h, 20, 20, {12, 15});
    stats.Build();
    tViewTexts texts(h, stats, [](int n) { return QStringLiteral("  %1 ").arg(n, 2, 10, QChar(u'0')); });
    // 4a scrolled to its end: column 3 shows the range end, OUT 5.
    tViewMetrics m4a{40, 10, 30, 30, 30, 91, 8, 1};
    tViewLayout a = Layout4a(m4a, 400, 300, 19, 1000, 49, 1, 20);
    EXPECT_EQ(a.FirstNumber, 20);
    EXPECT_EQ(texts.Cell4a(a, 3, 0), "20");
    EXPECT_EQ(texts.Cell4a(a, 3, 1), "=");
    EXPECT_EQ(texts.Cell4a(a, 8, 1), "x");
    EXPECT_EQ(texts.Cell4a(a, 2, 0), " OUT");
    EXPECT_EQ(texts.Cell4a(a, 2, 1), "5");
    EXPECT_EQ(texts.Cell4a(a, 1, 1), "  20 ");
    EXPECT_EQ(texts.Cell4a(a, 22, 1), "-"); // the range start
    EXPECT_EQ(texts.Cell4a(a, 23, 1), "");  // before the range
    EXPECT_EQ(texts.Cell4a(a, 0, 31), "");  // past the highest number
    // 4b: skip 0 = 5, skip 1 = 2, skip 2 = 11, then nothing.
    tViewMetrics m4b{12, 12, 30, 40, 0, 70, 20, 0};
    const tViewLayout b = Layout4b(m4b, 400, 300, 19, 1000, 49, stats.MaxHits());
    EXPECT_EQ(b.FirstColumnValue, 0);
    const std::vector<QString> skips{"5", "2", "11", "", ""};
    for (int k = 0; k < int(skips.size()); ++k)
        EXPECT_EQ(texts.Cell4b(b, k + 2, 1), skips[std::size_t(k)]) << k;
    EXPECT_EQ(texts.Cell4b(b, 4, 0), "2");
    EXPECT_EQ(texts.Cell4b(b, 1, 1), "  20  ");
    // HITS: over or under expectation, or the hit count ("+" in 4b before a digit).
    texts.ShowHits = true;
    EXPECT_EQ(texts.Cell4a(a, 0, 1), "2");
    EXPECT_EQ(texts.Cell4b(b, 0, 1), "+2");
    EXPECT_EQ(texts.HitsText(14), "-");
    texts.ShowHits = false;
    EXPECT_EQ(texts.HitsText(1), "+18"); // 20 hits, 20 x 7 / 49 = 2.86 expected
    EXPECT_EQ(texts.HitsText(14), "-2");
}

TEST(Chart4Views, ScrollingShowsTheRangeEndNextToOut) {
    tViewMetrics m{40, 10, 30, 30, 30, 91, 8, 1};
    // 400 - 91 = 309 px: 38 whole columns + 2.
    tViewLayout l = Layout4a(m, 400, 300, 0, 1000, 49, 101, 500);
    EXPECT_EQ(l.VisibleColumns, 40);
    EXPECT_EQ(l.VisibleRows, 26);
    EXPECT_EQ(l.HorzMax, 462);
    EXPECT_EQ(DrawingOfColumn4a(l, 500, 3), 600);
    EXPECT_EQ(DrawingOfColumn4a(l, 500, 4), 599);
    EXPECT_EQ(l.VertMax, 33);
    EXPECT_EQ(l.VertLarge, 25);
    EXPECT_EQ(l.HorzLarge, 38);
    l = Layout4a(m, 400, 300, 0, 0, 49, 101, 500);
    EXPECT_EQ(DrawingOfColumn4a(l, 500, 3), 138);
    // Fewer drawings than columns: the range end stays next to OUT.
    l = Layout4a(m, 400, 300, 0, 0, 49, 1, 10);
    EXPECT_EQ(DrawingOfColumn4a(l, 10, 3), 10);
    EXPECT_EQ(DrawingOfColumn4a(l, 10, 12), 1);
    // A vertical position past the new maximum is clamped.
    l = Layout4a(m, 400, 300, 500, 0, 49, 1, 10);
    EXPECT_EQ(l.VertPos, 33);
    EXPECT_EQ(l.FirstNumber, 34);
    // A view too small for its rows keeps the previous large change.
    EXPECT_EQ(Layout4a(m, 400, 45, 0, 0, 49, 1, 10, 7).VertLarge, 7);
}

TEST(Chart4Views, HitTests) {
    // W = 400; 4a: HITS 370.., number 340.., OUT 310.., drawing columns of 8 px going left from 309.
    const tViewMetrics a{40, 10, 30, 30, 30, 91, 8, 1};
    struct Case {
        int x, y;
        tCell cell;
    };
    const Case cases4a[] = {
        {399, 0, {0, 0}},  {370, 40, {0, 0}},  {369, 41, {1, 1}},  {340, 50, {1, 2}},
        {339, 51, {2, 2}}, {309, 60, {2, 3}},  {308, 60, {3, 3}},  {302, 60, {3, 3}},
        {301, 60, {4, 3}}, {0, 299, {41, 26}}, {-1, 10, {-1, -1}}, {10, -1, {-1, -1}},
    };
    for (const Case& c : cases4a)
        EXPECT_EQ(HitTest4a(a, 400, c.x, c.y), c.cell) << c.x << "," << c.y;
    // 4b: HITS 370.., number 330.., skip columns of 20 px going left from 329.
    const tViewMetrics b{12, 12, 30, 40, 0, 70, 20, 0};
    const Case cases4b[] = {
        {399, 5, {0, 0}},  {369, 13, {1, 1}}, {330, 24, {1, 2}}, {329, 25, {2, 2}},
        {311, 25, {2, 2}}, {310, 25, {3, 2}}, {-3, 0, {-1, -1}},
    };
    for (const Case& c : cases4b)
        EXPECT_EQ(HitTest4b(b, 400, c.x, c.y), c.cell) << c.x << "," << c.y;
    // A cell's left edge hits back to the cell.
    for (int c = 0; c <= 12; ++c) {
        EXPECT_EQ(HitTest4b(b, 400, CellLeft4b(b, 400, c) + 1, 20).Col, c) << c;
        EXPECT_EQ(HitTest4a(a, 400, CellLeft4a(a, 400, c) + 1, 20).Col, c) << c;
    }
}

TEST(Chart4Print, PageCounts) {
    struct Case {
        bool numeric;
        tPrintGeometry g;
        int first, last, highestOrMaxHits, highest;
        tPrintPages expect;
    };
    // 4a: 2000 px wide less 200 + 100 + 4 x 4 = 1684 px of 42 px cells: 40 drawings a page.
    const tPrintGeometry g4a{2000, 1000, 100, 40, 200, 100, 42, 4};
    const Case cases[] = {
        {false, g4a, 1, 100, 0, 49, {40, 3, 22, 3, 61, 100}},
        {false, g4a, 1, 40, 0, 49, {40, 1, 22, 3, 1, 40}},
        {false, {2000, 900, 100, 40, 200, 100, 42, 4}, 1, 100, 0, 49, {40, 3, 20, 3, 61, 100}},
        {false, g4a, 81, 100, 0, 20, {40, 1, 22, 1, 81, 100}}, // the last full page stays in the range
        // 4b: (500 - 200 - 100) / 40 = 5 skips a page; at most 5 hits gives skips 0..4 and 5.
        {true, {500, 1000, 100, 40, 200, 100, 40, 0}, 0, 0, 5, 49, {5, 2, 22, 3, 0, 4}},
        {true, {500, 1000, 100, 40, 200, 100, 40, 0}, 0, 0, 4, 49, {5, 1, 22, 3, 0, 4}},
    };
    for (const Case& c : cases) {
        const tPrintPages p = c.numeric ? PrintPages4b(c.g, c.highestOrMaxHits, c.highest)
                                        : PrintPages4a(c.g, c.first, c.last, c.highest);
        EXPECT_EQ(p.PerPage, c.expect.PerPage);
        EXPECT_EQ(p.ColumnPages, c.expect.ColumnPages);
        EXPECT_EQ(p.RowsPerPage, c.expect.RowsPerPage);
        EXPECT_EQ(p.RowPages, c.expect.RowPages);
        EXPECT_EQ(p.LastFullFrom, c.expect.LastFullFrom);
        EXPECT_EQ(p.LastFullTo, c.expect.LastFullTo);
    }
    // Entire chart over 100 drawings, 40 a page: three blocks, the last with 20 drawings.
    const std::vector<tBlock> expected{{1, 40}, {41, 80}, {81, 100}};
    EXPECT_EQ(Blocks(1, 100, 40), expected);
    EXPECT_EQ(Blocks(0, 5, 5), (std::vector<tBlock>{{0, 4}, {5, 5}}));
}

TEST(Chart4Views, CellHints) {
    // 20 hit in 12 and 15 of 1..20; 45 is the bonus number of 17.
    tHvh h;
    makeHistory(h, 20, 20, {12, 15}, {17});
    h.SetBonusCaption(QStringLiteral("Bonus"));
    tSkipStats stats(&h);
    stats.Build();
    tViewTexts texts(h, stats, [](int n) { return QStringLiteral("  %1*").arg(n, 2, 10, QChar(u'0')); });
    tPatternResult patterns;
    patterns.Picked[20] = 1;
    patterns.Code[20] = 6;
    texts.Patterns = &patterns;
    const tViewMetrics m{40, 10, 30, 30, 30, 91, 8, 1};
    const tViewLayout a =
        Layout4a(m, 400, 300, 19, 1000, 49, 1, 20); // row 1 = number 20, column 3 = drawing 20
    const tViewLayout a45 = Layout4a(m, 400, 1000, 0, 1000, 49, 1, 20); // row 45 = number 45
    struct Case {
        const tViewLayout* l;
        int c, row;
        QString hint;
    };
    const Case cases[] = {
        {&a, 2, 1, "#20 is currently 5 games out."},
        {&a, 3, 1, "#20 was out 5 games as of drawing 20 on " + h.DrawingDateText(20) + "."},
        {&a, 10, 1,
         "#20 skipped 2 games between " + h.DrawingDateText(12) + " and " + h.DrawingDateText(15) +
             " (Drawings 12 and 15)."},
        {&a, 8, 1,
         "#20 hit on " + QLocale().toString(h.DrawingDate(15), QStringLiteral("dddd, MMMM dd, yyyy")) +
             " (Draw 15) after being out 2 drawings. "},
        {&a45, 6, 45,
         "#45 hit on " + QLocale().toString(h.DrawingDate(17), QStringLiteral("dddd, MMMM dd, yyyy")) +
             " (Draw 17) as a Bonus number after being out 16 drawings. "},
        {&a, 1, 1,
         "This row shows tracking for Lotto Number 20.\n\nThe Asterisk indicates #20 is a Qindle Pick for "
         "Chart 4. "
         "(Double-Bottom, p59)"},
        {&a, 0, 31, ""}, // past the highest number
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Hint4a(*c.l, c.c, c.row), c.hint) << c.c << "," << c.row;
    EXPECT_TRUE(texts.Hint4a(a, 0, 1).startsWith("#20 currently has 2 hits, 0 ABOVE normal. Hit ratio = "));

    const tViewLayout b = Layout4b(m, 400, 300, 19, 1000, 49, stats.MaxHits());
    EXPECT_EQ(texts.Hint4b(b, 3, 1), "Lotto #20 hit in draw 15 on " + h.DrawingDateText(15) +
                                         " after being out 2 games (Bonus number included).");
    EXPECT_EQ(texts.Hint4b(b, 5, 1), "This is beyond the range of hits for Lotto #20.");
    EXPECT_EQ(texts.Hint4b(b, 5, 0),
              "This shows each number's games out when it hit the 3rd last time (Bonus "
              "number included).");
    EXPECT_EQ(texts.Hint4b(b, 200, 1), ""); // past the largest hit count
}
