// Chart 4's skip patterns, hit marks, view geometry and texts, and printed page arithmetic.
#include "uChart4Calc.h"

#include "Fmt.h"
#include "TarqNumbers.h"
#include "uChartPicks.h"
#include "hvhu.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace chart4 {

// The index is the code PatternOf returns, so the order here and the return values there have to
// stay in step.
const std::array<const char*, 12> kPatternNames = {
    "Not Picked",
    "Cascade, p57",
    "Follow Cascade",
    "Reverse Cascade, p57",
    "Follow Reverse Cascade",
    "Anticipated Double-Bottom",
    "Double-Bottom, p59",
    "1st stroke of flag formation, p60",
    "2nd stroke of flag formation, p60",
    "Final stroke of flag formation, p60",
    "Trend Reversal, p55",
    "After Trend reversal",
};

QString PatternName(int code) {
    return QString::fromLatin1(kPatternNames[std::size_t(std::clamp(code, 0, 11))]);
}

// Builds the skip limits PatternOf compares with. Unscaled, S[k] is k. Scaled, it is 6 * highest *
// k / (40 * perDrawing), so a game with highest 40 and 6 per drawing also gets k, while highest 49
// with 6 turns 8 into 9.8, rounded to 10. A perDrawing of 0 would divide by zero and falls back to
// unscaled.
tThresholds MakeThresholds(bool scaled, int highest, int perDrawing) {
    tThresholds t;
    for (int k = 0; k <= 100; ++k)
        t.S[std::size_t(k)] = scaled && perDrawing > 0
                                  // nearbyint rounds halves to the even neighbour.
                                  ? int(std::nearbyint(double(6 * highest * k) / double(40 * perDrawing)))
                                  : k;
    return t;
}

// The run starts with the current games out and goes back in time. The first matching test wins,
// so the order of the tests is part of the rules: moving one can change the code of a run that
// fits several. The tests with offsets find the same shape behind one or two short skips. The
// examples below take unscaled limits.
int PatternOf(const tSkipRun& s, const tThresholds& S) {
    // Reads four skips from i on, so A(2) needs s[5]. The run 2, 20, 10, 5 fits at 0 and gives 1;
    // 1, 2, 20, 10, 5 fits at 1 and gives 2.
    auto A = [&](int i) {
        return s[i] <= S(4) && s[i + 1] >= S(16) && S(8) <= s[i + 2] && s[i + 2] <= S(15) && 0 <= s[i + 3] &&
               s[i + 3] <= S(8);
    };
    auto B = [&](int i) {
        return 0 <= s[i] && s[i] <= S(8) && S(9) <= s[i + 1] && s[i + 1] <= S(15) && s[i + 2] > S(15);
    };
    auto C = [&](int i) { return s[i] <= S(4) && s[i + 1] > S(10); };
    auto within = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    const int s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
    if (A(0)) return 1;
    if (s0 <= S(4) && (A(1) || (s1 < S(5) && A(2)))) return 2;
    if (B(0)) return 3;
    if (s0 <= S(4) && (B(1) || (s1 <= S(4) && B(2)))) return 4;
    // Two neighbouring skips that differ by at most 1 count as level: 12 and 13 give 5. With a
    // short skip in front, as in 2, 9, 10, the next test gives 6.
    if (within(s0, S(5), S(20)) && within(s0, s1 - 1, s1 + 1)) return 5;
    if (s0 <= S(3) && within(s1, S(5), S(20)) && within(s2, s1 - 1, s1 + 1)) return 6;
    if (s0 <= S(3) && within(s1, S(5), S(6)) && within(s2, S(5), S(6)) && s3 < S(4)) return 9;
    if (within(s0, S(5), S(6)) && within(s1, S(5), S(6)) && s2 < S(4)) return 8;
    if (within(s0, S(5), S(6)) && s1 < S(4)) return 7;
    // Reached only when none of the tests above fits: 3, 12, 8 gives 10, but 3, 12, 20 has already
    // left with 3.
    if (C(0)) return 10;
    if (s0 <= S(4) && (C(1) || (s1 < S(5) && C(2)))) return 11;
    return 0;
}

namespace {
constexpr int kMarkedPicks = int(std::tuple_size_v<decltype(tChartPicks::flags)>);
} // namespace

// Classifies each number from its newest skips and fills codes, marks and counts. Numbers with
// fewer than two hits are passed over. The next drawing is consulted only when the history holds
// one, so without it CorrectCount stays as it began.
tPatternResult ComputePatterns(const tSkipStats& stats, const tHvh& history, bool scaled) {
    tPatternResult r;
    const int H = std::min(stats.Highest(), 100);
    const tThresholds S = MakeThresholds(scaled, stats.Highest(), history.NumbersPerDrawing());
    const int next = stats.RangeEnd() + 1;
    const bool peek = stats.RangeEnd() < history.DrawingCount();
    for (int n = 1; n <= H; ++n) {
        const int k = stats.HitCount(n);
        if (k < 2) continue;
        tSkipRun s{};
        // A number with k hits has skips 0..k, the last one being the stretch before its oldest
        // hit. Older places become 0, which passes the upper limits: 2, 20, 10 from two hits still
        // matches A(0) with its fourth skip taken as 0.
        for (int j = 0; j <= 10; ++j)
            s[std::size_t(j)] = j > k ? 0 : stats.Skip(n, j);
        const int code = PatternOf(s, S);
        if (code == 0) continue;
        r.Code[std::size_t(n)] = std::uint8_t(code);
        // The picks record marks numbers 0..99 only; a pick it cannot mark is not counted either.
        if (n >= kMarkedPicks) continue;
        r.Picked[std::size_t(n)] = 1;
        ++r.PickCount;
        if (peek && history.DrawingHasNumber(n, next)) ++r.CorrectCount;
    }
    return r;
}

// Tells how n fared in drawing d, scanning only the positions in use. Positions up to N are the
// regular ones, later ones the bonus. The scan goes on after a match because a number can be in
// both, which gives "d". A missing record or an n of 0 counts as no hit.
QString HitMark(const tHvh& history, const tSkipStats& stats, int n, int d) {
    bool main = false, bonus = false;
    if (const std::uint8_t* rec = history.DrawingRecord(d); rec && n > 0) {
        const int N = history.NumbersPerDrawing();
        const int last = std::min(history.LastPositionInUse(), history.NumbersPlusBonus());
        for (int p = std::max(1, history.FirstPositionInUse()); p <= last; ++p)
            if (rec[hvhrec::Numbers + p - 1] == n) (p <= N ? main : bonus) = true;
    }
    if (main && bonus) return QStringLiteral("d");
    if (main) return QStringLiteral("x");
    if (bonus) return QStringLiteral("a");
    // With the newest hit in 95, drawing 90 gets "-", a gap already ended by a hit, and 97 gets
    // "=", a gap still running. Hint4a picks its wording by this difference.
    return d < stats.HitDrawing(n, 0) ? QStringLiteral("-") : QStringLiteral("=");
}

// ---- Geometry ----

namespace {
// Scroll-bar steps are set only for sizes a scroll bar takes; others keep the previous one.
int largeStep(int value, int lo, int hi, int previous) {
    return value >= lo && value <= hi ? value : previous;
}
} // namespace

// Columns run from right to left, and with a range longer than the view HorzMax puts the newest
// drawing in column 3. Width 700, fixed part 100 and cells of 30 give 20 + 2 = 22 columns; with a
// range of 100 HorzMax is 80, and there FirstColumnValue is rangeStart + 22 + 80 - 3, the range's
// last drawing.
tViewLayout Layout4a(const tViewMetrics& m, int width, int height, int vertPos, int horzPos, int highest,
                     int rangeStart, int rangeCount, int vertLarge, int horzLarge) {
    tViewLayout l;
    l.VisibleRows = (height - m.HeaderHeight) / std::max(1, m.RowHeight);
    l.VisibleColumns = (width - m.FixedWidth) / std::max(1, m.CellWidth) + 2;
    l.HorzMax = std::max(0, rangeCount - l.VisibleColumns + 2);
    l.HorzPos = std::clamp(horzPos, 0, l.HorzMax);
    l.FirstColumnValue = rangeStart + l.VisibleColumns + l.HorzPos - 3;
    l.VertMax = std::max(0, highest - l.VisibleRows + 10);
    l.VertPos = std::clamp(vertPos, 0, l.VertMax);
    l.FirstNumber = l.VertPos + 1;
    l.VertLarge = largeStep(l.VisibleRows - 1, 1, 32767, vertLarge);
    l.HorzLarge = largeStep(l.VisibleColumns - 2, 1, 32767, horzLarge);
    return l;
}

tViewLayout Layout4b(const tViewMetrics& m, int width, int height, int vertPos, int horzPos, int highest,
                     int maxHits, int vertLarge, int horzLarge) {
    tViewLayout l;
    l.VisibleRows = (height - m.HeaderHeight) / std::max(1, m.RowHeight);
    l.VisibleColumns = (width - m.FixedWidth) / std::max(1, m.CellWidth) + 1;
    l.VertMax = std::max(0, highest);
    l.VertPos = std::clamp(vertPos, 0, l.VertMax);
    l.FirstNumber = l.VertPos + 1;
    l.HorzMax = std::max(0, maxHits);
    l.HorzPos = std::clamp(horzPos, 0, l.HorzMax);
    // The scroll position runs against the skip index: at HorzMax the first value is 0 and column
    // 2 shows the current games out; with maxHits 30, position 25 starts at skip 5.
    l.FirstColumnValue = l.HorzMax - l.HorzPos;
    l.VertLarge = largeStep(l.VisibleRows - 1, 1, 32767, vertLarge);
    l.HorzLarge = largeStep(l.VisibleColumns - 1, 2, 32768, horzLarge);
    return l;
}

namespace {
int rowAt(const tViewMetrics& m, int y) {
    // A y on the header's lower edge still belongs to row 0. With a header of 20 and rows of 16, y
    // 35 is row 1 and y 36 is row 2.
    return y <= m.HeaderHeight ? 0 : (y - m.HeaderHeight) / std::max(1, m.RowHeight) + 1;
}
} // namespace

// Counts columns from the right edge like CellLeft4a: hits 0, number 1, out 2, drawings from 3
// leftwards. With width 700, fixed part 100 and cells of 30, x 590 is column 3 and x 550 column 4.
// A negative coordinate gets the default cell.
tCell HitTest4a(const tViewMetrics& m, int width, int x, int y) {
    if (x < 0 || y < 0) return {};
    int col;
    if (x < width - m.FixedWidth)
        col = (width - m.FixedWidth - x) / std::max(1, m.CellWidth) + 3;
    else if (x >= width - m.HitsWidth)
        col = 0;
    else if (x >= width - m.HitsWidth - m.NumberWidth)
        col = 1;
    else
        col = 2;
    return {col, rowAt(m, y)};
}

tCell HitTest4b(const tViewMetrics& m, int width, int x, int y) {
    if (x < 0 || y < 0) return {};
    int col;
    if (x < width - m.FixedWidth)
        col = (width - m.FixedWidth - x) / std::max(1, m.CellWidth) + 2;
    else
        col = x < width - m.HitsWidth ? 1 : 0;
    return {col, rowAt(m, y)};
}

// Column 3 shows FirstColumnValue and each column further left the drawing before. A range shorter
// than the view needs the shift to start at its last drawing: 10 drawings in 22 columns put
// FirstColumnValue at rangeStart + 19, the shift is 10, and column 3 gets rangeStart + 9.
int DrawingOfColumn4a(const tViewLayout& l, int rangeCount, int c) {
    const int shifted = rangeCount < l.VisibleColumns ? c + (l.VisibleColumns - rangeCount) - 2 : c;
    return l.FirstColumnValue - shifted + 3;
}

int CellLeft4a(const tViewMetrics& m, int width, int c) {
    switch (c) {
    case 0:
        return width - m.HitsWidth;
    case 1:
        return width - m.HitsWidth - m.NumberWidth;
    case 2:
        return width - m.HitsWidth - m.NumberWidth - m.OutWidth;
    default:
        return width - m.FixedWidth - (c - 2) * m.CellWidth;
    }
}

int CellLeft4b(const tViewMetrics& m, int width, int c) {
    switch (c) {
    case 0:
        return width - m.HitsWidth;
    case 1:
        return width - m.HitsWidth - m.NumberWidth;
    default:
        return width - m.FixedWidth - (c - 1) * m.CellWidth;
    }
}

// ---- Texts ----

QString tViewTexts::HitsText(int n) const {
    if (ShowHits) return FormatIntegerEx(m_stats.HitCount(n), fiZeroAsDash);
    const int v = m_stats.OverUnder(n);
    return v > 0 ? QStringLiteral("+") + QString::number(v) : QString::number(v);
}

QString tViewTexts::Cell4a(const tViewLayout& l, int c, int row) const {
    const int first = m_stats.RangeStart(), last = m_stats.RangeEnd();
    const int d = c >= 3 ? DrawingOfColumn4a(l, m_stats.RangeCount(), c) : 0;
    const bool inRange = d >= first && d <= last;
    if (row == 0) {
        switch (c) {
        case 0:
            return QStringLiteral("HITS");
        case 1:
            return QStringLiteral("##  ");
        case 2:
            return QStringLiteral(" OUT");
        default:
            return inRange ? QString::number(d) : QString();
        }
    }
    const int n = l.FirstNumber + row - 1;
    if (row < 0 || n > m_stats.Highest() || n < 1) return {};
    switch (c) {
    case 0:
        return HitsText(n);
    case 1:
        return m_numberText(n);
    case 2:
        return QString::number(m_stats.Skip(n, 0));
    default:
        return inRange ? HitMark(m_h, m_stats, n, d) : QString();
    }
}

QString tViewTexts::Cell4b(const tViewLayout& l, int c, int row) const {
    // k is the skip a column shows: 0 the current games out, 1 the skip the newest hit ended, and
    // so on. Columns 0 and 1 compute one too but do not use it.
    const int k = c + l.FirstColumnValue - 2;
    if (row == 0) {
        switch (c) {
        case 0:
            return QStringLiteral("HITS");
        case 1:
            return QStringLiteral("## ");
        default:
            return QString::number(k);
        }
    }
    const int n = l.FirstNumber + row - 1;
    if (row < 0 || n > m_stats.Highest() || n < 1) return {};
    switch (c) {
    case 0: {
        const QString t = HitsText(n);
        // A plain hit count gets a plus here, 12 becoming +12; texts of hits over or under the
        // expected number that carry a sign stay as they are, and so does a zero.
        return !t.isEmpty() && t[0] >= u'1' && t[0] <= u'9' ? QStringLiteral("+") + t : t;
    }
    case 1:
        return m_numberText(n) + QStringLiteral(" ");
    default:
        return k >= 0 && m_stats.HitCount(n) >= k ? QString::number(m_stats.Skip(n, k)) : QString();
    }
}

// ---- Printed pages ----

tPrintPages PrintPages4a(const tPrintGeometry& g, int rangeStart, int rangeEnd, int highest) {
    tPrintPages p;
    const int count = std::max(0, rangeEnd - rangeStart + 1);
    p.PerPage =
        std::max(1, (g.PrintableWidth - g.RightBlock - g.LeftColumn - 4 * g.Unit) / std::max(1, g.CellWidth));
    // The last full page never reaches before the range.
    p.LastFullFrom = std::max({1, rangeStart, rangeEnd - p.PerPage + 1});
    p.LastFullTo = rangeEnd;
    // Rounded up: 250 drawings at 60 a page give 309 / 60 = 5 pages. The minimum of 1 keeps an
    // empty range at one page.
    p.ColumnPages = std::max(1, (count + p.PerPage - 1) / p.PerPage);
    p.RowsPerPage = std::max(1, (g.BodyHeight - g.HeaderHeight) / std::max(1, g.RowHeight));
    p.RowPages = std::max(1, (highest + p.RowsPerPage - 1) / p.RowsPerPage);
    return p;
}

tPrintPages PrintPages4b(const tPrintGeometry& g, int maxHits, int highest) {
    tPrintPages p;
    p.PerPage = std::max(1, (g.PrintableWidth - g.RightBlock - g.LeftColumn) / std::max(1, g.CellWidth));
    p.LastFullFrom = 0;
    p.LastFullTo = p.PerPage - 1;
    // The columns are the skips 0..maxHits, one more than maxHits, which is why perPage is added
    // without the usual - 1: at 60 a page, a maxHits of 59 needs one page and 60 needs two.
    p.ColumnPages = (std::max(0, maxHits) + p.PerPage) / p.PerPage;
    p.RowsPerPage = std::max(1, (g.BodyHeight - g.HeaderHeight) / std::max(1, g.RowHeight));
    p.RowPages = std::max(1, (highest + p.RowsPerPage - 1) / p.RowsPerPage);
    return p;
}

// Splits first..last into runs of perPage, the last one possibly shorter: 1..25 by 10 gives 1..10,
// 11..20 and 21..25. A first above last gives no blocks. perPage is raised to 1 because with 0 the
// loop would not advance.
std::vector<tBlock> Blocks(int first, int last, int perPage) {
    std::vector<tBlock> blocks;
    perPage = std::max(1, perPage);
    for (int a = first; a <= last; a += perPage)
        blocks.push_back({a, std::min(last, a + perPage - 1)});
    return blocks;
}

} // namespace chart4

// ---- Hints ----

namespace chart4 {

namespace {
QString longDate(const tHvh& h, int d) {
    return QLocale().toString(h.DrawingDate(d), QStringLiteral("dddd, MMMM dd, yyyy"));
}
} // namespace

QString tViewTexts::bonusName() const {
    QString caption = m_h.BonusCaption();
    if (!caption.contains(QStringLiteral("number"), Qt::CaseInsensitive))
        caption += QStringLiteral(" number");
    return caption;
}

QString tViewTexts::bonusSuffix() const {
    // The texts below start with a blank so they can be set straight after a word; a game without
    // bonus numbers gets nothing.
    if (m_h.BonusPerDrawing() == 0) return {};
    switch (m_h.BonusMode()) {
    case bmIncluded:
        return Fmt(QStringLiteral(" (%s included)"), {bonusName()});
    case bmLeftOut:
        return Fmt(QStringLiteral(" (%s not included)"), {bonusName()});
    case bmBonusOnly:
        return Fmt(QStringLiteral(" (ONLY %s included)"), {bonusName()});
    default:
        return {};
    }
}

QString tViewTexts::hitsHint(int n) const {
    const int over = m_stats.OverUnder(n);
    const QString overUnder =
        Fmt(QStringLiteral("%d %s normal"),
            {std::abs(over), over >= 0 ? QStringLiteral("ABOVE") : QStringLiteral("BELOW")});
    return Fmt(QStringLiteral("#%.2d currently has %d hits, %s. Hit ratio = %3.1f%%"),
               {n, m_stats.HitCount(n), overUnder, 100.0 * m_stats.HitRatio(n)});
}

QString tViewTexts::numberHint(int n) const {
    QString pattern;
    // Picked is tested, not Code, since ComputePatterns can store a code for a number it does not
    // mark.
    if (Patterns && n <= 100 && Patterns->Picked[std::size_t(n)])
        pattern = Fmt(QStringLiteral("\n\nThe Asterisk indicates #%s is a Qindle Pick for Chart 4. (%s)"),
                      {TwoDigitText(n), PatternName(Patterns->Code[std::size_t(n)])});
    QString text = Fmt(QStringLiteral("This row shows tracking for Lotto Number %.2d.%s"), {n, pattern});
    if (NumberText(n).contains(u'+'))
        text += Fmt(QStringLiteral("\n\nThe plus indicates #%.2d hit in the next drawing, #%d."),
                    {n, m_stats.RangeEnd() + 1});
    return text;
}

QString tViewTexts::Hint4a(const tViewLayout& l, int c, int row) const {
    const int H = m_stats.Highest();
    const int n = l.FirstNumber + row - 1;
    if (c < 0 || row < 0 || (row > 0 && n > H)) return {};
    const int d = c >= 3 ? DrawingOfColumn4a(l, m_stats.RangeCount(), c) : 0;
    const bool inRange = d >= m_stats.RangeStart() && d <= m_stats.RangeEnd();
    if (row == 0) {
        switch (c) {
        case 0:
            return QStringLiteral(
                "This shows how many times each lotto number has hit above (+) or below (-) the "
                "expected hits in the current range of drawings.");
        case 1:
            return Fmt(
                QStringLiteral("This column shows the lotto numbers used in %s. Each row shows dashes (or "
                               "equal signs) for numbers that did NOT hit in the column's drawing and x's "
                               "for numbers that did hit in that drawing. a's will show when the number hit "
                               "as a bonus/powerball number and d's will show when a number hits as a "
                               "normal AND bonus number."),
                {m_h.GameName()});
        case 2:
            return QStringLiteral(
                "This shows how many games (i.e. drawings) each lotto number has currently missed.");
        default: {
            if (!inRange) return {};
            QString main = m_h.DrawingNumbersText(d);
            QString bonus = m_h.DrawingBonusText(d);
            if (m_h.BonusMode() == bmBonusOnly)
                main = QStringLiteral("(") + main + QStringLiteral(" not included)");
            if (m_h.BonusMode() == bmLeftOut && !bonus.isEmpty())
                bonus = QStringLiteral("(") + bonus + QStringLiteral(" not included)");
            return Fmt(QStringLiteral("This column shows:\rDraw #%d of %s\r%s %s"),
                       {d, m_h.DrawingDateText(d), main, bonus});
        }
        }
    }
    switch (c) {
    case 0:
        return hitsHint(n);
    case 1:
        return numberHint(n);
    case 2:
        return Fmt(QStringLiteral("#%.2d is currently %s games out."), {n, Cell4a(l, c, row)});
    default:
        break;
    }
    if (!inRange) return {};
    const QString mark = HitMark(m_h, m_stats, n, d);
    if (mark == u'=')
        return Fmt(QStringLiteral("#%.2d was out %d games as of drawing %d on %s."),
                   {n, d - m_stats.HitDrawing(n, 0), d, m_h.DrawingDateText(d)});
    if (mark == u'-') {
        // The hits around d: the newest before it (or the range's start) and the oldest after it.
        int j = 0;
        // The mark "-" means d is before the newest hit, so for a number with hits the loop moves
        // at least once and j - 1 is valid. With hits in 95, 80 and 60 and d at 70, j stops at 2:
        // after is 80, before is 60 and 19 games were skipped.
        while (j < m_stats.HitCount(n) && m_stats.HitDrawing(n, j) > d)
            ++j;
        const int after = m_stats.HitDrawing(n, j - 1), before = m_stats.HitDrawing(n, j);
        return Fmt(QStringLiteral("#%.2d skipped %d games between %s and %s (Drawings %d and %d)."),
                   {n, after - before - 1, before >= 1 ? m_h.DrawingDateText(before) : QString(),
                    m_h.DrawingDateText(after), before, after});
    }
    QString kind;
    if (mark == u'a' || (mark == u'x' && m_h.BonusMode() == bmBonusOnly))
        kind = QStringLiteral(" as a ") + bonusName();
    else if (mark == u'd')
        kind = QStringLiteral(" as a bonus number AND a normal number");
    // Skip 0 is the running one, so hit j ended skip j + 1. A negative index, for a drawing not
    // found among the hits, reads as 0 games.
    const int j = m_stats.HitIndex(n, d);
    return Fmt(QStringLiteral("#%.2d hit on %s (Draw %d)%s after being out %d drawings. "),
               {n, longDate(m_h, d), d, kind, j >= 0 ? m_stats.Skip(n, j + 1) : 0});
}

QString tViewTexts::Hint4b(const tViewLayout& l, int c, int row) const {
    const int H = m_stats.Highest();
    const int n = l.FirstNumber + row - 1;
    const int k = c + l.FirstColumnValue - 2;
    if (c < 0 || row < 0 || (row > 0 && n > H) || (c >= 2 && k > m_stats.MaxHits())) return {};
    if (row == 0) {
        switch (c) {
        case 0:
            return Fmt(
                QStringLiteral("This shows how many times each lotto number has hit in the current range "
                               "of drawings%s."),
                {bonusSuffix()});
        case 1:
            return Fmt(
                QStringLiteral("This column shows the lotto numbers used in %s. Each row shows a list of "
                               "drawings skipped (i.e. games out) from the most recent (column 0) to the "
                               "oldest on the right."),
                {m_h.GameName()});
        default:
            if (k == 0) return QStringLiteral("This column shows each number's current games out.");
            if (k == 1) return QStringLiteral("This column shows each number's games out when it last hit.");
            return Fmt(QStringLiteral("This shows each number's games out when it hit the %s last time%s."),
                       {OrdinalText(k), bonusSuffix()});
        }
    }
    switch (c) {
    case 0:
        return hitsHint(n);
    case 1:
        return numberHint(n);
    default:
        break;
    }
    const QString text = Cell4b(l, c, row);
    if (text.isEmpty()) return Fmt(QStringLiteral("This is beyond the range of hits for Lotto #%.2d."), {n});
    if (k == 0) return Fmt(QStringLiteral("#%.2d is currently %s games out."), {n, text});
    // Skip k was ended by hit k - 1, counted from the newest: skip 1 belongs to the hit in
    // HitDrawing(n, 0).
    const int d = m_stats.HitDrawing(n, k - 1);
    return Fmt(QStringLiteral("Lotto #%.2d hit in draw %d on %s after being out %s game%s%s."),
               {n, d, m_h.DrawingDateText(d), text,
                text == QStringLiteral("1") ? QString() : QStringLiteral("s"), bonusSuffix()});
}

} // namespace chart4
