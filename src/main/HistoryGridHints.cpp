// The hint texts of the history grid.
#include "HistoryGridHints.h"

#include "Fmt.h"
#include "TarqUtils.h"

#include <QLocale>
#include <algorithm>

// Builds the texts that appear as hints over the data cells and column headings of the history
// grid. DataHint and HeaderHint choose a text by column kind, and DataHint hands the number and
// bonus columns on to NumbersHint. Counts come from the summary statistics or from a walk over the
// range, and percent turns them into shares of the drawings that rangeCount finds. The methods
// only read the history, cells and statistics they hold by reference, so those objects must
// outlive the hint object. NumbersHint also needs SetHitStats to have been called first; until
// then it returns an empty text.
QString EscapeHintText(const QString& text) {
    QString t = text;
    // The ampersand goes first: replaced last, it would also change the "&" of the entities just
    // inserted, turning "&lt;" into "&amp;lt;".
    t.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return t;
}

// Clamps the range to the drawings that exist. Range 5 to 120 in a history of 100 drawings gives
// 100 - 5 + 1 = 96; a last drawing before the first gives 0, never a negative count.
int tHistoryHints::rangeCount() const {
    return std::max(0, std::min(m_h.RangeLast(), m_h.DrawingCount()) - std::max(1, m_h.RangeFirst()) + 1);
}

// An empty range yields 0 instead of a division by zero. The factor 100.0 keeps the arithmetic in
// floating point: 12 of 96 drawings give 12.5.
double tHistoryHints::percent(int count) const {
    const int n = rangeCount();
    return n == 0 ? 0.0 : 100.0 * count / n;
}

QString tHistoryHints::DataHint(tColType kind, int d, bool editMode) const {
    // A drawing outside the range leaves here, before the statistics are consulted and without the
    // closing lines about clicking.
    if (d < m_h.RangeFirst() || d > m_h.RangeLast())
        return QStringLiteral(
            "This history is in the file but is not in the selected range and therefore will "
            "not be used in any calculations.");
    const int n = m_h.NumbersPerDrawing();
    const QDate date = m_h.DrawingDate(d);
    const QString longDate = QLocale().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
    QString hint;
    switch (kind) {
    case ctDraw:
        hint = Fmt(QStringLiteral("This is record number %d in this history file."), {d});
        break;
    case ctDay:
        hint = longDate;
        break;
    case ctDate:
        hint = longDate + QStringLiteral(".\n\n") +
               (editMode ? QStringLiteral("Use") : QStringLiteral("Click the date, then use")) +
               QStringLiteral(" keypad + and - keys to adjust the date by a day. ") +
               QStringLiteral("Double-click to change it by more than one day ") +
               QStringLiteral("at a time.\n");
        break;
    case ctNumbers:
        hint = NumbersHint(d, false);
        break;
    // The four bonus columns share one text, which covers all bonus positions of the drawing and
    // not just the cell's own.
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4:
        hint = NumbersHint(d, true);
        break;
    case ctBallSet:
        hint = Fmt(QStringLiteral("This drawing used Ballset or rotation %s %s"),
                   {m_h.DrawTagKind() == 1 ? QStringLiteral("number") : QStringLiteral("letter"),
                    EscapeHintText(m_h.DrawingBallsetText(d))});
        break;
    // Sums are compared by walking the range on each call. For sums 90, 100, 100 and 120 and a
    // cell with 100, below is 1 (25.0%), equal is 2 and above is 1 (25.0%).
    case ctSum: {
        const int s = m_cells.Sum(d);
        int below = 0, equal = 0, above = 0;
        // These bounds must match those in rangeCount, so that below, equal and above add up to
        // the count percent divides by.
        for (int i = std::max(1, m_h.RangeFirst()); i <= std::min(m_h.RangeLast(), m_h.DrawingCount()); ++i) {
            const int other = m_cells.Sum(i);
            (other < s ? below : other == s ? equal : above) += 1;
        }
        hint =
            Fmt(QStringLiteral("The sum of %d happened %d time%s.\r\n  Sums Below = %.1n%% (%d time%s),\r\n"
                               "  Sums Above = %.1n%% (%d time%s)."),
                {s, equal, PluralS(equal), percent(below), below, PluralS(below), percent(above), above,
                 PluralS(above)});
        break;
    }
    // Both kinds split the n numbers in two, so the other half is n - v. With n = 6 and v = 4 the
    // text says 4 ODD and 2 EVEN, "fewer" adds the counts for 0 to 3 and "more" those for 5 and 6.
    case ctOddEven:
    case ctLowHigh: {
        const bool odd = kind == ctOddEven;
        const int v = odd ? m_h.OddCountAt(d) : m_h.LowCountAt(d);
        const auto& counts = odd ? m_stats.OddCounts : m_stats.LowCounts;
        // An index outside the table counts as 0 drawings, so a table shorter than n + 1 entries
        // is not read past its end.
        const auto at = [&](int k) { return k >= 0 && k < int(counts.size()) ? counts[std::size_t(k)] : 0; };
        int fewer = 0, more = 0;
        for (int k = 0; k < v; ++k)
            fewer += at(k);
        for (int k = v + 1; k <= n; ++k)
            more += at(k);
        const int c = at(v);
        hint = Fmt(
            odd ? QStringLiteral("%d ODD and %d EVEN happened %d time%s (%.1n%%). %d drawings had fewer ODD "
                                 "numbers and %d had more.")
                : QStringLiteral("%d LOW and %d HIGH happened %d time%s (%.1n%%). %d drawings had fewer LOW "
                                 "numbers and %d had more."),
            {v, n - v, c, PluralS(c), percent(c), fewer, more});
        break;
    }
    case ctInL5:
    case ctInL10: {
        const bool isShort = kind == ctInL5;
        // The look-back lengths come from the cells object, so the text names the window really
        // used, whatever the column kind is called.
        const int window = isShort ? m_cells.InLast5() : m_cells.InLast10();
        // The first drawing has no earlier ones to repeat from, so its count is 0 without asking
        // the history.
        const int r = d == 1 ? 0 : m_h.RepeatsAt(d, window);
        const auto& counts = isShort ? m_stats.RepeatsShort : m_stats.RepeatsLong;
        const int c = r >= 0 && r < int(counts.size()) ? counts[std::size_t(r)] : 0;
        hint = Fmt(QStringLiteral("%d number%s from the last %d drawings happened %d time%s (%.1n%%)."),
                   {r, PluralS(r), window, c, PluralS(c), percent(c)});
        break;
    }
    case ctSdev: {
        // The rounded deviation is the index into StdDevCounts, with halves going to the even
        // neighbour: 12.5 looks up 12 and 13.5 looks up 14. The text itself shows the cell's own
        // wording.
        const int s = RoundHalfEven(m_h.StdDevAt(d));
        const int c =
            s >= 0 && s < int(m_stats.StdDevCounts.size()) ? m_stats.StdDevCounts[std::size_t(s)] : 0;
        hint = Fmt(QStringLiteral("SD of %s happened %d time%s (%.0n%%)."),
                   {m_cells.Text(ctSdev, d), c, PluralS(c), percent(c)});
        break;
    }
    case ctUniqGaps: {
        const int a = m_h.AcValueAt(d);
        const int c = a >= 0 && a < int(m_stats.AcCounts.size()) ? m_stats.AcCounts[std::size_t(a)] : 0;
        hint = Fmt(QStringLiteral("Unique Gap score of %d happened %d time%s (%.0n%%)."),
                   {a, c, PluralS(c), percent(c)});
        break;
    }
    }
    // An empty text stays empty, for instance when NumbersHint has no hit statistics; otherwise
    // the closing lines would appear alone.
    if (hint.isEmpty()) return hint;
    // The extra line break sets the closing lines apart; the date text already ends with one. The
    // range test depends on the order of the tColType values, so a kind inserted between ctNumbers
    // and ctBallSet would lose its break too.
    if (kind != ctDate && !(kind >= ctNumbers && kind <= ctBallSet)) hint += u'\n';
    return hint + QStringLiteral("\nClick column headings to sort column.\nRight click for more options.");
}

QString tHistoryHints::NumbersHint(int d, bool bonus) const {
    // Checked here as well as in DataHint, because this method is public and can be called
    // directly.
    if (!m_hits || d < m_h.RangeFirst() || d > m_h.RangeLast()) return {};
    const std::uint8_t* rec = m_h.DrawingRecord(d);
    if (!rec) return {};
    const int n = m_h.NumbersPerDrawing();
    // Positions count from 1, with the bonus numbers after the main ones: 5 main and 2 bonus
    // numbers give 1 to 5 and 6 to 7. Without bonus numbers the bonus range is empty and the loop
    // adds nothing.
    const int first = bonus ? n + 1 : 1;
    const int last = bonus ? n + m_h.BonusPerDrawing() : n;
    const int offset = bonus ? 100 : 0;
    const tBonusMode mode = bonus ? bmBonusOnly : bmLeftOut;
    const int rangeFirst = m_h.RangeFirst();
    // The statistics stop at drawing d, not at the end of the range. A range starting at 10 and d
    // = 14 give 5 entries.
    QString hint =
        Fmt(QStringLiteral("For drawings %d to %d (%d entries):\n"), {rangeFirst, d, d - rangeFirst + 1});
    const QString caption = EscapeHintText(m_h.BonusCaption());
    if (bonus)
        hint = Fmt(QStringLiteral("%s (hits only as %s)"), {hint, caption});
    else if (m_h.BonusPerDrawing() > 0 && !m_h.HasSeparateBonusPool())
        hint = Fmt(QStringLiteral("%s (includes hits as %s)"), {hint, caption});
    const bool fromZero = bonus && m_h.StructureBonusFromZero(m_h.StructureIndexOf(d));
    for (int p = first; p <= last; ++p) {
        const int x = rec[hvhrec::Numbers + p - 1];
        // An empty position: a pool from 0 stores its numbers one higher, so 0 is empty in every pool.
        if (x == 0 && (bonus || m_h.LowestNumber() != 0)) continue;
        const int key = x + offset;
        const int hits = m_hits->HitsUpTo(key, d);
        const double expected = m_h.ExpectedHits(x, d, mode);
        // With no hits expected the ratio is 0 rather than a division by zero; 12 hits against 10
        // expected show as 120.0%.
        const double ratio = expected > 0 ? hits / expected : 0.0;
        // Only the displayed number is shifted for a bonus pool from 0: a stored 1 shows as 0,
        // while the statistics are still asked for key 101.
        hint += Fmt(QStringLiteral(
                        "\n#%.2d  - %d Hits, Hit Ratio = %.1n%%\n  Skipped = %d; Avg = %.1n; Median = %.1n"),
                    {fromZero ? x - 1 : x, hits, ratio * 100, m_hits->PreviousSkip(key, d),
                     m_hits->AverageSkip(key, d), m_hits->MedianSkip(key, d)});
    }
    return hint + QStringLiteral("\n\nDouble-click to change numbers drawn.");
}

QString tHistoryHints::HeaderHint(tColType kind) const {
    const int n = m_h.NumbersPerDrawing();
    const int highest = m_h.CurrentHighestNumber();
    QString hint;
    // Appends one line to hint for each value from "from" to "to", including values that no
    // drawing had. With twoValues the format also receives n - k, so format and flag must agree on
    // the number of arguments.
    auto distribution = [&](const auto& counts, const QString& format, bool twoValues, int from, int to) {
        for (int k = from; k <= to; ++k) {
            const int c = k >= 0 && k < int(counts.size()) ? counts[std::size_t(k)] : 0;
            hint += QStringLiteral("\r\n");
            hint += twoValues ? Fmt(format, {k, n - k, c, PluralS(c), percent(c)})
                              : Fmt(format, {k, c, PluralS(c), percent(c)});
        }
    };
    switch (kind) {
    case ctDraw:
        return QStringLiteral(
            "Draw number: This is the record number of the drawing shown on that row. It may not "
            "match the official DRAW NUMBER of a lottery which sometimes includes drawings that "
            "did not actually occur or from differently structured lottery games or even daily "
            "3 or 4 digit type games.");
    case ctDate:
        return QStringLiteral("Draw date: The date of the drawing.");
    case ctDay:
        return QStringLiteral("Day: The day of the week of the drawing.");
    case ctNumbers:
        return QStringLiteral("Numbers: The lotto numbers drawn excluding bonus or powerball numbers.");
    case ctBallSet:
        return QStringLiteral(
            "Ball Set:  the ball set number (or letter) or\nrotation number. This is not available "
            "for most\nlotteries. Rotation numbers are used only for\nNew York lotteries. "
            "Lotteries with multiple\ndrawings per day use this to identify the\nsequence (ex: D "
            "or N or 1, 2 and 3).");
    // The possible limits are computed and the drawn ones come from the statistics. For 6 numbers
    // up to 49 the lowest is 1 + ... + 6 = 21, the highest 49 + ... + 44 = 279 and the center (279
    // + 21) / 2 = 150.
    case ctSum: {
        const int lowestPossible = n * (n + 1) / 2;
        int highestPossible = 0;
        for (int i = 0; i < n; ++i)
            highestPossible += std::max(0, highest - i);
        // The font tag opened here is closed in the last piece, so lines added to this text belong
        // between them.
        return Fmt(QStringLiteral("<font size = %d>"), {m_fontSize}) +
               QStringLiteral("The <b>sum</b> of the numbers in a drawing.\r\n") +
               Fmt(QStringLiteral("Sums for <b>%s</b>:"), {EscapeHintText(m_h.GameName())}) +
               QStringLiteral("\r\n") +
               Fmt(QStringLiteral("<b>%7d</b> = Lowest Possible\r\n"), {lowestPossible}) +
               Fmt(QStringLiteral("<b>%7d</b> = Lowest Drawn\r\n"), {m_stats.MinSum}) +
               Fmt(QStringLiteral("<b>%6d</b> = Center value\r\n"),
                   {(highestPossible + lowestPossible) / 2}) +
               Fmt(QStringLiteral("<b>%3.1n</b> = Average\r\n"), {m_stats.AvgSum}) +
               Fmt(QStringLiteral("<b>%6d</b> = Median\r\n"), {m_stats.MedianSum}) +
               Fmt(QStringLiteral("<b>%6d</b> = Highest Drawn\r\n"), {m_stats.MaxSum}) +
               Fmt(QStringLiteral("<b>%6d</b> = Highest Possible</font>"), {highestPossible});
    }
    case ctOddEven:
        hint = QStringLiteral("Distribution of Odd/Even numbers in drawings:");
        distribution(m_stats.OddCounts, QStringLiteral("%d Odd/%d Even - %d time%s (%.1n%%)"), true, 0, n);
        return hint;
    case ctLowHigh: {
        // With an odd highest number the middle one counts as low: 49 gives 1-25 and 26-49, while
        // 50 gives 1-25 and 26-50.
        const int h = (highest + 1) / 2;
        hint = Fmt(QStringLiteral("Distribution of Low (1-%d)/High (%d-%d) numbers:"), {h, h + 1, highest});
        distribution(m_stats.LowCounts, QStringLiteral("%d Low/%d High - %d time%s (%.1n%%)"), true, 0, n);
        return hint;
    }
    case ctInL5:
    case ctInL10: {
        const bool isShort = kind == ctInL5;
        hint = Fmt(QStringLiteral("Summary of In-L%d results:"),
                   {isShort ? m_cells.InLast5() : m_cells.InLast10()});
        distribution(isShort ? m_stats.RepeatsShort : m_stats.RepeatsLong,
                     QStringLiteral("%d - %d time%s (%.1n%%)"), false, 0, n);
        return hint;
    }
    // Deviations and gap scores are not bounded by the count of numbers drawn, so their lists run
    // from the smallest to the largest value in the statistics instead of from 0 to n.
    case ctSdev:
        hint = QStringLiteral("Summary of Standard Deviation results:");
        distribution(m_stats.StdDevCounts, QStringLiteral("%4d - %d time%s (%.1n%%)"), false,
                     m_stats.MinStdDev, m_stats.MaxStdDev);
        return hint;
    case ctUniqGaps:
        hint = QStringLiteral("Summary of Unique Gap scores:");
        distribution(m_stats.AcCounts, QStringLiteral("%d - %d time%s (%.1n%%)"), false, m_stats.MinAc,
                     m_stats.MaxAc);
        return hint;
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4: {
        const QString caption = m_h.BonusCaption();
        if (m_h.HasSeparateBonusPool() && !caption.isEmpty()) {
            // Takes the last structure of the history, index 2 of 3, so the heading shows that
            // structure's bonus range; the clamp keeps the index at 0 when there are no
            // structures.
            const int k = std::max(0, StructureCount(m_h.Header()) - 1);
            return Fmt(QStringLiteral("%s [%d to %d]"),
                       {EscapeHintText(caption), m_h.StructureBonusFromZero(k) ? 0 : 1,
                        m_h.StructureBonusHighest(k)});
        }
        return QStringLiteral("Bonus or Powerball numbers");
    }
    }
    return {};
}
