// The find-missing walk.
#include "uFindMissing.h"

#include "Clock.h"
#include "Fmt.h"
#include "hvhu.h"

#include <QLocale>
#include <algorithm>

namespace {

// Walks a history forward in groups of drawings that share a date, holding group sizes and the
// gaps between dates against a pattern of drawings per weekday. Step runs until a problem stops it
// or the history ends, and leaves the cursor behind the last group handled, so the next call
// resumes there. Skip and Ignore correct the counts after a stop, and Ignore also stores dates
// that later steps pass over. Reset puts cursor, counters and ignore list back for a new run.
// Results leave through optional callbacks, while Summary reads the counters.
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QString plural(int n) {
    return n == 1 ? QString() : QStringLiteral("s");
}

} // namespace

QString WeekdayAbbrev(int weekday) {
    return weekday >= 0 && weekday < 7 ? QString::fromLatin1(kDays[weekday]) : QString();
}

// Goes through the week from Sunday, so the text order doesn't depend on the dates measured.
// Weekdays without drawings are left out, and an empty pattern gives an empty text.
QString PatternText(const tDayPattern& p) {
    QStringList parts;
    for (int d = 0; d < 7; ++d) {
        if (p[std::size_t(d)] == 1)
            parts << WeekdayAbbrev(d);
        else if (p[std::size_t(d)] > 1)
            parts << WeekdayAbbrev(d) + u'(' + QString::number(p[std::size_t(d)]) + u')';
    }
    return parts.join(u',');
}

tFindMissing::tFindMissing(tHvh& h) : m_h(h) {}

// Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other days as
// they are, which matches the pattern's index.
int tFindMissing::WeekdayOf(int i) const {
    return m_h.DrawingDate(i).dayOfWeek() % 7;
}

tDayPattern tFindMissing::MeasurePattern(int i) const {
    tDayPattern p{};
    const int count = m_h.DrawingCount();
    if (i + 1 > count || i + 1 < 1) return p;
    const QDate d = m_h.DrawingDate(i + 1);
    // A full week must follow d, otherwise weekdays not reached yet would look like days without
    // drawings.
    if (m_h.DrawingDate(count) < d.addDays(7)) return p;
    int k = i + 1;
    while (k <= count && m_h.DrawingDate(k) == d)
        ++k;
    // The window runs from the day after d up to and including d + 7, so each weekday occurs once
    // in it. With d a Wednesday in a Wed,Sat game, Saturday and the next Wednesday are counted,
    // giving 1 for each.
    for (; k <= count; ++k) {
        const QDate date = m_h.DrawingDate(k);
        if (date > d.addDays(7)) break;
        if (date > d) ++p[std::size_t(date.dayOfWeek() % 7)];
    }
    return p;
}

// Adds up what the pattern expects on the days strictly between this date group and the one
// before. For Wed,Sat with drawings on two successive Wednesdays, the Saturday between them gives
// count 1 and becomes first.
tFindMissing::Missed tFindMissing::MissedBefore(int i, const tDayPattern& p) const {
    Missed m;
    if (i <= 1) return m;
    const QDate date = m_h.DrawingDate(i);
    // Goes back to the first drawing of the date, so that i may stand anywhere in its group. The
    // first group of the history has nothing before it and yields no misses.
    int start = i;
    while (start > 1 && m_h.DrawingDate(start - 1) == date)
        --start;
    if (start <= 1) return m;
    const QDate before = m_h.DrawingDate(start - 1);
    for (QDate day = before.addDays(1); day < date; day = day.addDays(1)) {
        const int n = p[std::size_t(day.dayOfWeek() % 7)];
        if (n != 0 && m.count == 0) m.first = day;
        m.count += n;
    }
    return m;
}

// Compares drawing i with the one before it, the rest of its group (r drawings from i on) and up
// to two drawings behind the group. A repeat means that all main and bonus numbers agree; the
// earliest match is returned.
int tFindMissing::DuplicateOf(int i, int r) const {
    const int count = m_h.DrawingCount();
    const std::uint8_t* rec = m_h.DrawingRecord(i);
    if (!rec) return 0;
    std::vector<int> others;
    if (i > 1) others.push_back(i - 1);
    for (int k = i + 1; k <= std::min(count, i + r + 1); ++k)
        others.push_back(k);
    for (int k : others)
        if (m_h.CommonNumberCount(rec, m_h.DrawingRecord(k)) == m_h.NumbersPlusBonus()) return k;
    return 0;
}

void tFindMissing::report(int i, const QString& message, bool follow) {
    // Pattern lines, marked by "=>", name weekdays themselves, so the drawing's own weekday is
    // left out there.
    const QString day =
        message.contains(QStringLiteral("=>")) ? QString() : u' ' + WeekdayAbbrev(WeekdayOf(i));
    if (OnReport)
        OnReport(Fmt(QStringLiteral("%5d: %s%s %s"), {i, m_h.DrawingDateText(i), day, message}),
                 follow && m_follow ? i : 0);
}

void tFindMissing::reportMissed(int row, const QDate& date, const QString& message, int weekday) {
    const QString dateText = QLocale().toString(date, platform::LocaleInfo::shortDateFormat());
    // A same-day miss is reported at i + 1, which can lie behind the last drawing; the row to
    // follow is therefore capped, while OnMissed gets the row unchanged.
    if (OnReport)
        OnReport(Fmt(QStringLiteral("%5d: %s %s %s"), {row, dateText, WeekdayAbbrev(weekday), message}),
                 m_follow ? std::min(row, m_h.DrawingCount()) : 0);
    if (OnMissed) OnMissed(row, date);
}

// The key holds month and day without the year, so an ignored date is ignored in every year.
bool tFindMissing::ignored(const QDate& date) const {
    return std::find(m_ignoreList.begin(), m_ignoreList.end(), dayKey(date)) != m_ignoreList.end();
}

void tFindMissing::SetIgnoreChristmas(bool on) {
    // Built like dayKey, month in the upper bits and day in the lower, so ignored() finds it.
    // Removing it before adding keeps the entry single when this is switched on twice.
    const int christmas = (12 << 16) | 25;
    m_ignoreList.erase(std::remove(m_ignoreList.begin(), m_ignoreList.end(), christmas), m_ignoreList.end());
    if (on) m_ignoreList.push_back(christmas);
}

void tFindMissing::Reset(bool ignoreChristmas) {
    m_cursor = 1;
    m_problems = m_duplicated = m_missed = m_extra = m_invalid = m_ignored = 0;
    m_ignoreList.clear();
    m_stepMisses.clear();
    SetIgnoreChristmas(ignoreChristmas);
    m_lastCount = m_h.DrawingCount();
    m_pattern = MeasurePattern(1);
    m_listing = false;
}

bool tFindMissing::AtEnd() const {
    return m_cursor > m_h.DrawingCount();
}

bool tFindMissing::Step(tDayPattern p) {
    const int count = m_h.DrawingCount();
    // An empty pattern from the caller is measured from the history. Near the end no full week is
    // left to measure, so the cursor's own weekday and its same-date count serve instead.
    if (PatternEmpty(p)) p = MeasurePattern(m_cursor);
    if (PatternEmpty(p) && count > 0) p[std::size_t(WeekdayOf(m_cursor))] = m_h.SameDateCount(m_cursor);
    m_pattern = p;
    if (OnPattern) OnPattern(p);

    // A cursor at 1 means a new run. Setting m_lastCount here keeps the shift below from moving
    // the cursor off the first drawing.
    if (m_cursor == 1) {
        if (OnClear) OnClear();
        m_problems = 0;
        m_lastCount = count;
        if (count > 0) report(1, QStringLiteral("=> ") + PatternText(p), false);
    }
    // Drawings added meanwhile (the missing one pasted in) move the cursor with the drawings it stood on;
    // the walk goes on with the date group after the last problem.
    if (count > m_lastCount) {
        // If the walk stopped at drawing 10, the cursor is 11. Once the missing drawing is
        // inserted before it, the old 10 is 11, and the cursor moves to 12, again behind that
        // group.
        m_cursor += count - m_lastCount;
    }
    m_stepMisses.clear();

    bool stop = false;
    const int n = m_h.NumbersPlusBonus();
    while (!stop && m_cursor <= count) {
        const int i = m_cursor;
        // The rest of the date group from i on.
        int r = 1;
        while (i + r <= count && m_h.DrawingPackedDate(i + r) == m_h.DrawingPackedDate(i))
            ++r;
        const int wd = WeekdayOf(i);
        for (int k = i; k < i + r && !stop; ++k) {
            const std::uint8_t* rec = m_h.DrawingRecord(k);
            if (std::all_of(rec + hvhrec::Numbers, rec + hvhrec::Numbers + n,
                            [](std::uint8_t v) { return v == 0; })) {
                report(k, QStringLiteral("All-zero drawing found"), true);
                ++m_invalid;
                stop = true;
            }
        }
        if (!stop) {
            if (const int dup = DuplicateOf(i, r)) {
                report(i, QStringLiteral("Duplicate of drawing ") + QString::number(dup), true);
                ++m_duplicated;
                stop = true;
            }
        }
        if (!stop) {
            // b is the weekday of the first missed day, or the group's own weekday when nothing is
            // missing before it.
            const Missed missed = MissedBefore(i, p);
            const int b = missed.count > 0 ? missed.first.dayOfWeek() % 7 : wd;
            bool changed = false;
            // The pattern that holds after this group. Too close to the end to measure, it falls
            // back to p, which then counts as unchanged.
            const auto measured = [&] {
                const tDayPattern q = MeasurePattern(i + r);
                return PatternEmpty(q) ? p : q;
            };
            const auto takePattern = [&](const tDayPattern& q) {
                report(i, QStringLiteral("=> ") + PatternText(q), true);
                p = q;
                m_pattern = p;
                if (OnPattern) OnPattern(p);
                // Marks the group as explained, so the size checks further down don't also report
                // it as short or extra.
                changed = true;
            };
            // An unexpected group size is first tried as a change of schedule: if the following
            // week has another pattern, that one is adopted without stopping. Only when it still
            // equals p does the size count as a problem.
            if (missed.count == 0 && p[std::size_t(wd)] != r) {
                const tDayPattern q = measured();
                if (q != p) takePattern(q);
            }
            if (missed.count > 0) {
                const tDayPattern q = measured();
                // Equality means the whole gap falls on the first missed weekday. In a Wed,Sat
                // game a gap over both days gives 2 against 1, so an ignored date doesn't hide the
                // second miss.
                if (p[std::size_t(b)] == missed.count && ignored(missed.first)) {
                    report(i, QStringLiteral("=> - MissedIgnored"), true);
                    ++m_ignored;
                    changed = true;
                } else if ((p[std::size_t(wd)] == r && p[std::size_t(b)] == q[std::size_t(b)]) || q == p) {
                    m_missed += missed.count;
                    m_stepMisses.push_back(missed.first);
                    reportMissed(
                        i, missed.first,
                        Fmt(QStringLiteral(" - Missed %d drawing%s"), {missed.count, plural(missed.count)}),
                        b);
                    stop = true;
                } else {
                    takePattern(q);
                }
            }
            // The date has drawings, but fewer than the pattern asks for: with 2 expected and 1
            // present, 1 is reported missing under the group's own date.
            if (!stop && !changed && p[std::size_t(wd)] > r) {
                if (missed.count > 0) m_stepMisses.push_back(missed.first);
                const int m = p[std::size_t(wd)] - r;
                reportMissed(i + 1, m_h.DrawingDate(i),
                             Fmt(QStringLiteral(" - Missed %d same day drawing%s %s %s"),
                                 {m, plural(m), m == 1 ? QStringLiteral("on") : QStringLiteral("from"),
                                  WeekdayAbbrev(b)}),
                             wd);
                m_missed += m;
                stop = true;
            } else if (!stop && !changed && p[std::size_t(wd)] < r) {
                // More drawings than expected: 3 on a day with 1 expected makes 2 extra. A weekday
                // the pattern doesn't have at all is marked as a new day.
                const int m = r - p[std::size_t(wd)];
                QString text = Fmt(QStringLiteral(" - %d extra drawing%s"), {m, plural(m)});
                if (p[std::size_t(wd)] == 0) text += QStringLiteral(" (New day)");
                report(i, text, true);
                m_extra += m;
                stop = true;
            }
        }
        // Moves on after a stop too, so the next step doesn't report the same group again.
        m_cursor = i + r;
    }
    m_lastCount = count;
    if (stop) ++m_problems;
    return stop;
}

void tFindMissing::Skip() {
    m_problems = std::max(0, m_problems - 1);
}

void tFindMissing::Ignore() {
    m_problems = std::max(0, m_problems - 1);
    // A gap leaves only its first date here, and that is the date the check in Step looks up.
    // Clearing the list afterwards keeps these dates from being added again.
    for (const QDate& d : m_stepMisses)
        if (d.isValid() && !ignored(d)) m_ignoreList.push_back(dayKey(d));
    m_stepMisses.clear();
    ++m_ignored;
    m_missed = std::max(0, m_missed - 1);
}

QStringList tFindMissing::Summary() const {
    QStringList lines;
    // m_problems counts stops and is lowered by Skip and Ignore, so it decides which form the
    // summary takes; the figures come from the separate counters. Two missed and one extra read "2
    // missed, 1 extra drawings".
    if (m_problems > 0) {
        QStringList parts;
        const std::pair<int, const char*> counters[] = {{m_duplicated, "%d duplicated"},
                                                        {m_missed, "%d missed"},
                                                        {m_extra, "%d extra"},
                                                        {m_invalid, "%d invalid"},
                                                        {m_ignored, "%d ignored"}};
        for (const auto& [n, format] : counters)
            if (n > 0) parts << Fmt(QString::fromLatin1(format), {n});
        // Ignored dates stay out of the sum that chooses between singular and plural.
        const int problems = m_duplicated + m_missed + m_extra + m_invalid;
        lines << parts.join(QStringLiteral(", ")) + QStringLiteral(" drawing") + plural(problems);
    } else {
        if (m_ignored > 0)
            lines << Fmt(QStringLiteral("%d ignored missed date%s."), {m_ignored, plural(m_ignored)});
        lines << QStringLiteral("No duplicated, missing, extra or invalid drawings.");
    }
    return lines;
}
