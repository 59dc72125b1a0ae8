// The find-missing walk without widgets: steps through a history date group by date group against the
// game's weekday pattern and reports missed, extra, all-zero and repeated drawings and pattern changes.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class tHvh;

// Drawings per weekday, index 0 = Sunday; seven zeros count as empty.
using tDayPattern = std::array<int, 7>;

inline bool PatternEmpty(const tDayPattern& p) {
    for (int v : p)
        if (v != 0) return false;
    return true;
}

// "Wed,Sat", "Tue(2),Fri".
QString PatternText(const tDayPattern& p);
// "Sun".."Sat" for 0..6.
QString WeekdayAbbrev(int weekday);

class tFindMissing {
public:
    explicit tFindMissing(tHvh& h);

    // A report line for Memo1; row > 0 asks the grid to follow to that drawing.
    std::function<void(const QString& line, int row)> OnReport;
    // A drawing was reported missing on date (row: the drawing the report stands at).
    std::function<void(int row, const QDate& date)> OnMissed;
    // A new run begins: the report is emptied.
    std::function<void()> OnClear;
    // The pattern in force changed (the form shows it).
    std::function<void(const tDayPattern&)> OnPattern;

    // Building blocks.
    int WeekdayOf(int i) const;
    // The drawings of the week after the date of drawing i + 1; empty when the history ends within it.
    tDayPattern MeasurePattern(int i) const;
    struct Missed {
        int count = 0;
        QDate first; // null when count is 0
    };
    Missed MissedBefore(int i, const tDayPattern& p) const;
    // The neighbour drawing i repeats, or 0.
    int DuplicateOf(int i, int r) const;

    // Starts over: cursor 1, counters 0, the ignore list with Christmas when asked, the pattern measured
    // after drawing 1.
    void Reset(bool ignoreChristmas);
    // One step of Next, using pattern p (as the form's grid holds it); true when it stopped at a problem.
    bool Step(tDayPattern p);
    // Skip and Ignore after a stop.
    void Skip();
    // The month and day of this step's misses are ignored from now on.
    void Ignore();
    void SetIgnoreChristmas(bool on);
    bool AtEnd() const;
    // The summary lines written at the end of the history.
    QStringList Summary() const;

    int Cursor() const { return m_cursor; }
    const tDayPattern& Pattern() const { return m_pattern; }
    int Problems() const { return m_problems; }
    int Duplicated() const { return m_duplicated; }
    int MissedCount() const { return m_missed; }
    int Extra() const { return m_extra; }
    int Invalid() const { return m_invalid; }
    int Ignored() const { return m_ignored; }
    bool Listing() const { return m_listing; }
    void SetListing(bool on) { m_listing = on; }
    bool Follow() const { return m_follow; }
    void SetFollow(bool on) { m_follow = on; }

private:
    void report(int i, const QString& message, bool follow);
    void reportMissed(int row, const QDate& date, const QString& message, int weekday);
    bool ignored(const QDate& date) const;
    static int dayKey(const QDate& date) { return (date.month() << 16) | date.day(); }

    tHvh& m_h;
    tDayPattern m_pattern{};
    int m_cursor = 1;
    int m_lastCount = 0;
    int m_problems = 0;
    int m_duplicated = 0;
    int m_missed = 0;
    int m_extra = 0;
    int m_invalid = 0;
    int m_ignored = 0;
    std::vector<int> m_ignoreList;
    std::vector<QDate> m_stepMisses;
    bool m_follow = true;
    bool m_listing = false;
};
