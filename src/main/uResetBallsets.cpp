// Ballset analysis and rewriting.
#include "uResetBallsets.h"

#include "Fmt.h"
#include "hvhu.h"

#include <algorithm>

// Reads how a history's drawings are tagged with ballsets, describes the patterns found and
// rewrites the tags over a range of drawings. The tag kind, and for numeric tags also the file
// name, selects the mode on which the analysis and its text depend. AnalyseBallsets condenses the
// history into runs of equal days and weeks, which AnalysisLines prints. The Check functions
// return an error text, empty when the input passes, and change nothing; the Apply functions don't
// call them but clamp the range and write through tHvh. Value 0 stands for no ballset throughout.
int BallsetMode(const tHvh& h) {
    switch (h.DrawTagKind()) {
    case 1: {
        const QString path = h.FileName();
        return path.contains(QStringLiteral("ny0")) || path.contains(QStringLiteral("nyk")) ? 3 : 2;
    }
    case 2:
        return 4;
    default:
        return 0;
    }
}

QString ModeText(int mode, int distinct) {
    switch (mode) {
    case 2:
        return QStringLiteral("Numeric");
    case 3:
        return Fmt(QStringLiteral("Numeric - with %d sequential Rotations"), {distinct});
    case 4:
        return QStringLiteral("Alphabetic - Ballsets are letters");
    default:
        return QStringLiteral("NONE - Ballsets are turned off.");
    }
}

namespace {

// A drawing without a record counts as having no ballset.
int ballsetOf(const tHvh& h, int i) {
    const std::uint8_t* rec = h.DrawingRecord(i);
    return rec ? rec[hvhrec::Ballset] : 0;
}

// The value one character of a rule's list stands for.
int valueOfChar(const tHvh& h, QChar c) {
    // Letters give their place in the alphabet in either case, so 'c' is 3; otherwise a single
    // digit gives its own value. Other characters give 0, which setBallset turns into a cleared
    // ballset.
    if (h.DrawTagKind() == 2) {
        const QChar u = c.toUpper();
        return u >= u'A' && u <= u'Z' ? u.unicode() - 'A' + 1 : 0;
    }
    return c >= u'0' && c <= u'9' ? c.unicode() - '0' : 0;
}

void setBallset(tHvh& h, int i, int value) {
    h.SetBallsetText(i, value == 0 ? QString() : h.BallsetText(value));
}

} // namespace

// Makes one pass in drawing order with an open day and an open week, each closed when a drawing no
// longer belongs to it. With ballsets off or random only the use counts are filled, and the day
// and week lists stay empty.
tBallsetAnalysis AnalyseBallsets(const tHvh& h) {
    tBallsetAnalysis a;
    a.mode = BallsetMode(h);
    const bool collect = a.mode != 0 && !h.BallsetsRandom();
    tBydayItem day;
    tWeekItem week;
    // Joins a day to the previous entry when both have the same ballsets in the same order, so an
    // entry stands for a run of days and keeps the first drawing of the run.
    const auto addDay = [&a](const tBydayItem& item) {
        if (!a.days.empty() && a.days.back().sequence == item.sequence)
            ++a.days.back().days;
        else
            a.days.push_back(item);
    };
    // The same for weeks: all seven weekday sequences must agree for the run to grow.
    const auto addWeek = [&a](const tWeekItem& item) {
        if (!a.weeks.empty() && a.weeks.back().days == item.days)
            a.weeks.back().weeks += item.weeks;
        else
            a.weeks.push_back(item);
    };
    for (int j = 1; j <= h.DrawingCount(); ++j) {
        const int v = ballsetOf(h, j);
        // The use counts are indexed by value, and a record byte can exceed 100, so larger values
        // are not counted.
        if (v <= 100) ++a.uses[std::size_t(v)];
        if (!collect) continue;
        const QDate c = h.DrawingDate(j);
        const auto value = std::uint8_t(v);
        if (j > 1 && c == day.date) {
            day.sequence.push_back(value);
        } else {
            if (j > 1) addDay(day);
            day = tBydayItem{j, c, 1, {value}};
        }
        const int wd = c.dayOfWeek() % 7;
        // A week begins at a drawing, not on a fixed weekday. If it starts on a Wednesday, the
        // next Tuesday is 6 days on and still belongs to it, while the Wednesday after opens a new
        // one. After a longer gap the new week starts at the next drawing, so weeks without
        // drawings are not counted.
        if (j > 1 && week.start.daysTo(c) < 7) {
            week.days[std::size_t(wd)].push_back(value);
        } else {
            if (j > 1) addWeek(week);
            week = tWeekItem{j, c, 1, {}};
            week.days[std::size_t(wd)].push_back(value);
        }
    }
    // The last day and week are still open when the loop ends and would be lost without this.
    if (collect && h.DrawingCount() > 0) {
        addDay(day);
        addWeek(week);
    }
    // Gives the values in ascending order, including 0 if some drawing has no ballset.
    for (int v = 0; v <= 100; ++v)
        if (a.uses[std::size_t(v)] > 0) a.used.push_back(v);
    return a;
}

QString SequenceText(const tHvh& h, const tDaybslist& sequence) {
    QString text;
    for (std::uint8_t v : sequence)
        text += v == 0 ? QStringLiteral("-") : h.BallsetText(v);
    return text;
}

QStringList AnalysisLines(const tHvh& h, const tBallsetAnalysis& a) {
    static const char* const kDays[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    QStringList lines;
    int distinct = 0;
    // Drawings without a ballset don't count as a rotation, so 0 is left out.
    for (int v : a.used)
        distinct += v != 0 ? 1 : 0;
    lines << Fmt(QStringLiteral("Ballsets: %s"), {ModeText(a.mode, distinct)});
    // At most 11 runs are listed here and again for the days, which keeps the report short for
    // irregular histories.
    for (std::size_t k = 0; k < a.weeks.size() && k < 11; ++k) {
        const tWeekItem& w = a.weeks[k];
        QString line = Fmt(QStringLiteral("%5d: %5d weeks - "), {w.first, w.weeks});
        for (int d = 0; d < 7; ++d)
            line += Fmt(QStringLiteral(" %s(%s)"),
                        {QString::fromLatin1(kDays[d]), SequenceText(h, w.days[std::size_t(d)])});
        lines << line;
    }
    lines << QStringLiteral("--------------------");
    for (std::size_t k = 0; k < a.days.size() && k < 11; ++k) {
        const tBydayItem& d = a.days[k];
        lines << Fmt(QStringLiteral("%5d: %5d days"), {d.first, d.days}) + u' ' + u'"' +
                     SequenceText(h, d.sequence) + u'"';
    }
    if (a.mode == 0)
        lines << Fmt(QStringLiteral("Warning!! Ballsets are %s so nothing can be changed here."),
                     {QStringLiteral("TURNED OFF")});
    else if (h.BallsetsRandom())
        lines << Fmt(QStringLiteral("Warning!! Ballsets are %s so nothing can be changed here."),
                     {QStringLiteral("RANDOM")});
    return lines;
}

// The checks run in order and the first that fails gives the message. A list with one value is
// refused because there would be nothing to rotate.
QString CheckRotations(int start, const QString& list) {
    if (start == 0) return QStringLiteral("A value for first must be defined.");
    if (list.isEmpty()) return QStringLiteral("Rotations cannot be blank.");
    if (list.size() == 1) return QStringLiteral("Only one rotation value is entered.");
    if (!list.contains(QString::number(start)))
        return Fmt(QStringLiteral("%d must be in %s."), {start, list});
    return {};
}

// Gives the drawings from first to last successive values of the list, whatever their dates, and
// begins again at its front after the end. List "1234" with start 3 yields 3, 4, 1, 2, 3.
void ApplyRotations(tHvh& h, int first, int last, int start, const QString& list) {
    if (list.isEmpty()) return;
    first = std::max(1, first);
    last = std::min(last, h.DrawingCount());
    // A start that isn't in the list gives index -1, raised to 0 so that the rotation begins with
    // the first value.
    qsizetype p = std::max<qsizetype>(0, list.indexOf(QString::number(start)));
    for (int k = first; k <= last; ++k) {
        setBallset(h, k, valueOfChar(h, list.at(p)));
        p = (p + 1) % list.size();
    }
}

// The two ends are checked against the history but not against each other; with last below first,
// ApplySameDay changes nothing.
QString CheckSameDay(const tHvh& h, int first, int last, const QString& start, const QString& list) {
    if (first < 1) return QStringLiteral("Starting draw number must be 1 or higher.");
    if (last > h.DrawingCount())
        return QStringLiteral("Ending draw number cannot be more than the records in the file.");
    if (!list.contains(start))
        return QStringLiteral("Starting ballset letter must be in the list of letters.");
    return {};
}

void ApplySameDay(tHvh& h, int first, int last, const QString& start, const QString& list) {
    // "{None}" becomes the single character 0, which valueOfChar maps to 0 for digits and letters
    // alike, so the drawings lose their ballset.
    const QString values = list == QStringLiteral("{None}") ? QStringLiteral("0") : list;
    const QString from = start == QStringLiteral("{None}") ? QStringLiteral("0") : start;
    if (values.isEmpty()) return;
    first = std::max(1, first);
    last = std::min(last, h.DrawingCount());
    qsizetype p = std::max<qsizetype>(0, values.indexOf(from));
    for (int k = first; k <= last; ++k) {
        // The start value applies only to the first drawing of the range, which may lie in the
        // middle of a date. A further drawing on the same date takes the next value, and a new
        // date returns to the front of the list. With "AB" from B and two drawings a day, the
        // result is B, A, then A, B.
        if (k > first) {
            if (h.DrawingPackedDate(k) == h.DrawingPackedDate(k - 1))
                p = (p + 1) % values.size();
            else
                p = 0;
        }
        setBallset(h, k, valueOfChar(h, values.at(p)));
    }
}

// Both ends are included and cut to the existing drawings, so a range outside the history changes
// nothing.
void ClearBallsets(tHvh& h, int from, int to) {
    from = std::max(1, from);
    to = std::min(to, h.DrawingCount());
    for (int k = from; k <= to; ++k)
        setBallset(h, k, 0);
}
