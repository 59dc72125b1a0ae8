// Tests of the batch list: which histories are due on a fixed day, the order they are handed out in,
// and the clean-up of the program's temporary copies.
#include "uBatchSpt.h"

#include "HistoryFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed day handed to every list, so that the results do not depend on the clock.
const QDate kToday(2024, 6, 15);
const QDate kYesterday = kToday.addDays(-1);

struct History {
    const char* file;
    int bet;
    std::vector<fixture::Draw> draws;
    bool farEast = false;
    bool dead = false;
};

// One drawing every `every` days, the last on `last`.
std::vector<fixture::Draw> endingOn(QDate last, int count, int every = 1) {
    // Counts back from the last day: 20 daily drawings ending 13 June start 19 days earlier, on 25
    // May.
    return fixture::series({}, count, last.addDays(-qint64(count - 1) * every), every);
}

// Two drawings a day up to the day before `last`, then one on `last`.
std::vector<fixture::Draw> twiceADayEndingOn(QDate last, int days) {
    std::vector<fixture::Draw> draws;
    // Ten days give 20 drawings in pairs plus the single one on the last day, 21 in all.
    for (const fixture::Draw& d : endingOn(last.addDays(-1), days)) {
        draws.push_back(d);
        draws.push_back(d);
    }
    draws.push_back({last, {1, 2, 3, 4, 5, 6}, 0});
    return draws;
}

// Saves a history under folder + file, so folder must end in a slash. The bet size and flags are
// set after build, which starts the history afresh.
void writeHistory(const QString& folder, const History& h) {
    tHvh hvh;
    fixture::build(hvh, folder + h.file, {}, h.draws);
    hvh.SetBetSize(h.bet);
    hvh.SetFarEast(h.farEast);
    hvh.SetDead(h.dead);
    // A failed assertion in a helper leaves only the helper; the calling test goes on with its
    // remaining files.
    ASSERT_TRUE(hvh.SaveToFile()) << h.file;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList listed(const tbatchList& list) {
    QStringList out;
    for (int k = 0; k < list.Count(); ++k)
        out << list.FileAt(k);
    return out;
}

TEST(BatchList, FindsExactlyTheDueFilesOfAFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // A history is due when its next expected drawing lies before today and less than 30 days
    // before yesterday: expected on 16 May, 29 days back, is listed; on 15 May, 30 days back, is
    // not. Two drawings are enough to tell the rhythm, none are not.
    const History histories[] = {
        {"daily_two_days_ago.hvh", 5, endingOn(kToday.addDays(-2), 20)}, // expected yesterday
        {"daily_yesterday.hvh", 5, endingOn(kYesterday, 20)},            // expected today
        {"fareast_yesterday.hvh", 5, endingOn(kYesterday, 20), true},    // a day ahead
        {"dead_two_days_ago.hvh", 5, endingOn(kToday.addDays(-2), 20), false, true},
        {"weekly_last_week.hvh", 6, endingOn(kToday.addDays(-14), 10, 7)}, // expected 7 days ago
        {"weekly_this_week.hvh", 6, endingOn(kToday.addDays(-7), 10, 7)},  // expected today
        {"twice_a_day_half_done.hvh", 5, twiceADayEndingOn(kToday, 10)},   // today is incomplete
        {"daily_29_days_overdue.hvh", 5, endingOn(kYesterday.addDays(-30), 20)},
        {"daily_30_days_overdue.hvh", 5, endingOn(kYesterday.addDays(-31), 20)},
        {"daily_40_days_back.hvh", 5, endingOn(kToday.addDays(-41), 20)},
        {"two_drawings.hvh", 5, endingOn(kToday.addDays(-2), 2)},
        {"empty.hvh", 5, {}},
    };
    for (const History& h : histories)
        writeHistory(folder, h);
    // Has the right extension but cannot be read: it counts as scanned and is not listed.
    writeBytes(folder + "broken.hvh", "HVH but nothing else");
    writeBytes(folder + "notes.txt", "not a history");
    // Due by its dates, so only the extension keeps it out.
    writeHistory(folder, {"daily_other_kind.ezh", 5, endingOn(kToday.addDays(-2), 20)});

    const tbatchList list(folder, ".hvh", kToday);
    EXPECT_EQ(list.Yesterday(), kYesterday);
    // In name order, not in the order the files were written.
    EXPECT_EQ(listed(list),
              QStringList({"daily_29_days_overdue.hvh", "daily_two_days_ago.hvh", "fareast_yesterday.hvh",
                           "twice_a_day_half_done.hvh", "two_drawings.hvh", "weekly_last_week.hvh"}));
    // The twelve histories and the broken file; the .txt and .ezh files are not counted.
    EXPECT_EQ(list.FilesScanned(), 13);
}

TEST(BatchList, DeletesOnlyTheProgramsOwnTemporaryCopies) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // Dates that make each file due, so that its name alone decides what happens to it.
    const auto due = endingOn(kToday.addDays(-2), 20);
    const struct {
        const char* file;
        bool deleted;
    } cases[] = {
        {"fl6of53$.hvh", true},   {"x.y$.hvh", true}, {"FL6of53$.hvh", false}, {"my$game.hvh", false},
        {"fl6of53$$.hvh", false}, {"$.hvh", false},   {"fl6of53$.ezh", false}, {"fl6of53$.hvh.bak", false},
    };
    // Only a name with a single "$" right before the extension and text ahead of it is deleted,
    // and not the one in capitals. The other .hvh names with a "$" stay on disk but are neither
    // listed nor counted.
    for (const auto& c : cases)
        writeHistory(folder, {c.file, 5, due});
    writeHistory(folder, {"fl6of53.hvh", 5, due});

    const tbatchList list(folder, ".hvh", kToday);
    EXPECT_EQ(listed(list), QStringList({"fl6of53.hvh"}));
    EXPECT_EQ(list.FilesScanned(), 1);
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(folder + c.file), !c.deleted) << c.file;
}

TEST(BatchList, HandsOutFilesForwardsAndBackwards) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    for (const char* file : {"c.hvh", "A.hvh", "b.hvh"})
        writeHistory(folder, {file, 5, endingOn(kToday.addDays(-2), 9)});
    tbatchList list(folder, ".hvh", kToday);
    QString name;
    QStringList walk;
    // A step back from the start gives the first file. The two steps past the last one fail and
    // are noted as "-".
    for (int direction : {-1, +1, +1, -1, +1, +1, +1}) {
        const bool got = list.NextFile(direction, name);
        // name still holds the previous file when the call is made, so a failing NextFile has to
        // empty it.
        EXPECT_EQ(got, !name.isEmpty());
        walk << (got ? name : "-");
    }
    EXPECT_EQ(walk, QStringList({"A.hvh", "b.hvh", "c.hvh", "b.hvh", "c.hvh", "-", "-"}));
    // The failed steps have not carried the position beyond the three files.
    EXPECT_EQ(list.Position(), 3);
}

} // namespace
