// Tests of tHvh's editing operations: each result is checked in memory and again after a save and reload.
#include "HistoryFixture.h"
#include "hvhu.h"

#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// Week 1 of the test calendar. Later dates are counted from here in steps of seven days, so
// week(4) is 2020-01-25 and week(0) falls in the previous year, on 2019-12-28.
const QDate kSaturday(2020, 1, 4);
// Six main numbers, no bonus number, highest number 49 and no flags. With this shape a record
// takes 9 bytes, which the size and capacity checks below count on.
const Game kLotto{6, 0, 49, 0};

// Weeks count from 1 like the drawings, so drawing k starts out on week(k). 0 and 7 give the dates
// just outside the six drawings that make() creates.
QDate week(int k) {
    return kSaturday.addDays(7 * qint64(k - 1));
}

// The numbers of the fixture's drawing k.
std::vector<int> numbersOf(int k) {
    // The first five numbers differ from one k to the next, so a record's numbers show which
    // drawing they came from even after an edit has given them another date. For example, k = 3
    // gives 3, 13, 23, 33, 43, 49.
    return {k, 10 + k, 20 + k, 30 + k, 40 + k, 49};
}

// An invalid date becomes an empty string, so a structure without a start date still gets a line
// that can be compared.
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Everything an edit must keep consistent, one line each.
QStringList summary(const tHvh& h) {
    // The first and last dates are read from the header words and not from the records, so a
    // header that an edit forgot to update differs from the expected text. As a list of strings, a
    // mismatch is also readable in the test output.
    QStringList lines{QStringLiteral("count %1").arg(h.DrawingCount()),
                      QStringLiteral("first %1").arg(iso(PackedToDate(h.Header().word(hvhoff::FirstDate)))),
                      QStringLiteral("last %1").arg(iso(PackedToDate(h.Header().word(hvhoff::LastDate)))),
                      QStringLiteral("shape %1+%2").arg(h.NumbersPerDrawing()).arg(h.BonusPerDrawing())};
    // Structures count from 0, drawings from 1. Only bonus bytes below the structure count are
    // listed, so a byte left behind by a removed structure does not show here;
    // SortDrawingsAndReplaceRecords asks for that one separately.
    for (int k = 0; k < StructureCount(h.Header()); ++k)
        lines << QStringLiteral("structure %1 %2 bonus %3")
                     .arg(iso(StructureStartDate(h.Header(), k)))
                     .arg(StructureHighest(h.Header(), k))
                     .arg(h.Header()[hvhoff::BonusPools + k]);
    for (int i = 1; i <= h.DrawingCount(); ++i)
        lines << iso(h.DrawingDate(i)) + QLatin1Char(' ') + h.DrawingNumbersText(i) + QLatin1Char('+') +
                     h.DrawingBonusText(i) + QLatin1Char(' ') +
                     QString::number(h.DrawingRecord(i)[hvhrec::Ballset]);
    return lines;
}

// The state a history should have after an edit. Drawings must be listed in date order, because
// summaryOf() takes the header's first and last dates from the front and back of the list.
struct Expected {
    std::vector<std::pair<QDate, int>> drawings; // date and the fixture drawing whose numbers it holds
    // Start date and highest number of each structure, oldest first.
    std::vector<std::pair<QDate, int>> structures;
};

// Builds a second history from the expected values and passes it through the same summary(), so
// both sides of a comparison are formatted by the same code.
QStringList summaryOf(const Expected& e) {
    tHvh h;
    std::vector<Draw> draws;
    for (const auto& [date, k] : e.drawings)
        draws.push_back({date, numbersOf(k), 0});
    // Only the in-memory history is wanted: this function does not save, so the path need not
    // exist.
    fixture::build(h, QStringLiteral("/nonexistent/e.hvh"), kLotto, draws);
    // The header must be cleared after the build and before the fields are set. The build leaves a
    // structure of its own, the one make() relies on as structure 0, and it would otherwise be
    // listed in addition to the expected ones.
    ZeroHeader(h.Header());
    h.Header()[hvhoff::NumbersPerDrawing] = 6;
    // A history without drawings has 0 in both date words; front() and back() may not be called on
    // an empty vector.
    h.Header().setWord(hvhoff::FirstDate, draws.empty() ? 0 : DateToPacked(draws.front().date));
    h.Header().setWord(hvhoff::LastDate, draws.empty() ? 0 : DateToPacked(draws.back().date));
    for (const auto& [date, highest] : e.structures)
        AddStructure(h.Header(), date, highest);
    // make() marks the bonus bytes: 10 for the 49 game, 11 for the 59 game; they travel with their
    // structures.
    for (int k = 0; k < int(e.structures.size()); ++k)
        h.SetStructureBonusHighest(k, e.structures[std::size_t(k)].second == 59 ? 11 : 10);
    return summary(h);
}

// make() supplies the starting history, the test edits it, and checkSavedAndReloaded() compares
// the result with the expected summary both in memory and after a round trip through the file.
class HvhEdit : public ::testing::Test {
protected:
    // Six weekly drawings; the game grows from 49 to 59 at drawing `change`. Bonus bytes 10, 11 mark the
    // structures so that moving them shows.
    void make(tHvh& h, int change = 4) {
        std::vector<Draw> draws;
        for (int k = 1; k <= 6; ++k)
            draws.push_back({week(k), numbersOf(k), 0});
        fixture::build(h, dir.filePath(QStringLiteral("edit.hvh")), kLotto, draws);
        // The build has already created structure 0 for the 49 game, so this one becomes structure
        // 1. With change = 4, drawings 1 to 3 belong to the 49 game and 4 to 6 to the 59 game.
        AddStructure(h.Header(), week(change), 59);
        h.SetStructureBonusHighest(0, 10);
        h.SetStructureBonusHighest(1, 11);
        // RestructureAndSortNumbers needs this starting mode: it checks that adding a bonus number
        // switches to bmIncluded and that removing it switches back.
        h.SetBonusMode(bmNoBonus);
        // The range now covers all six drawings. The test of failed operations expects 1 to 6
        // without setting a range itself.
        h.SetRangeEnd(6);
    }

    // Saves, reloads and checks that the file gives back what memory held.
    void checkSavedAndReloaded(tHvh& h, const QStringList& expected) {
        // Taken before saving, since saving may itself correct the history. Comparing the reloaded
        // file with this earlier text exposes an edit that left something for the save to repair.
        const QStringList inMemory = summary(h);
        EXPECT_EQ(inMemory, expected);
        // A failing ASSERT leaves only this helper, so the calling test goes on with its next
        // case.
        ASSERT_TRUE(h.SaveToFile());
        tHvh loaded;
        ASSERT_TRUE(loaded.LoadFromFile(h.FileName()));
        EXPECT_EQ(summary(loaded), inMemory) << "saving had to mend what the edit left";
    }

    // Google Test creates a new fixture object for each test, so each test gets its own directory,
    // which is removed together with its files afterwards.
    QTemporaryDir dir;
};

// One drawing as raw record bytes, in the layout the editing methods take. The vector is returned
// by value: in a call such as recordOf(...).data() the pointer is valid only until the end of that
// full expression.
std::vector<std::uint8_t> recordOf(QDate date, int k, int ballset = 0) {
    return fixture::records(kLotto, {Draw{date, numbersOf(k), ballset}});
}

TEST_F(HvhEdit, EveryOperationKeepsDatesAndStructuresAfterSaveAndReload) {
    const QDate d0 = week(0), d7 = week(7);
    struct Case {
        const char* name;
        // The drawing at which the 59 game starts, passed to make().
        int change;
        std::function<void(tHvh&)> op;
        // Only the oldest structure follows the first drawing: deleting drawing 1 moves the 49
        // game's start from week 1 to week 2, while deleting drawing 4 leaves the 59 game starting
        // at week 4. A structure that has lost its drawings at either end goes, so with the change
        // at drawing 2, deleting drawing 1 leaves just the 59 game, starting at week 2. When no
        // drawing is left, the newest structure remains, without a date.
        Expected expected;
    };
    // Some operations shift dates and numbers against each other. Deleting only the numbers of
    // drawing 3 moves numbers 4 to 6 up one place and drops the last date. Deleting only the date
    // of drawing 2 moves the later dates up, and the last drawing gets a new one a week on, week
    // 7. Inserting a date moves the later dates down and drops the last, so the count stays 6. A
    // range starting at 0 is treated as starting at 1.
    const Case cases[] = {
        {"delete drawing 1",
         4,
         [](tHvh& h) { h.DeleteDrawing(1); },
         {{{week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}},
          {{week(2), 49}, {week(4), 59}}}},
        {"delete drawing 1 before a change",
         2,
         [](tHvh& h) { h.DeleteDrawing(1); },
         {{{week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}}, {{week(2), 59}}}},
        {"delete the change's first drawing",
         4,
         [](tHvh& h) { h.DeleteDrawing(4); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(5), 5}, {week(6), 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"delete the last drawing",
         4,
         [](tHvh& h) { h.DeleteDrawing(6); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}},
          {{week(1), 49}, {week(4), 59}}}},
        {"delete the newest structure's drawings",
         4,
         [](tHvh& h) { h.DeleteRange(4, 6); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}}, {{week(1), 49}}}},
        {"delete the oldest structure's drawings",
         4,
         [](tHvh& h) { h.DeleteRange(1, 3); },
         {{{week(4), 4}, {week(5), 5}, {week(6), 6}}, {{week(4), 59}}}},
        {"delete across the change",
         4,
         [](tHvh& h) { h.DeleteRange(2, 5); },
         {{{week(1), 1}, {week(6), 6}}, {{week(1), 49}, {week(4), 59}}}},
        {"delete from the start into the newest structure",
         4,
         [](tHvh& h) { h.DeleteRange(0, 5); },
         {{{week(6), 6}}, {{week(6), 59}}}},
        {"delete every drawing",
         4,
         [](tHvh& h) { h.DeleteRange(1, 6); },
         {{}, {{QDate(), 59}}}}, // the current game stays
        {"delete numbers only",
         4,
         [](tHvh& h) { h.DeleteNumbersOnly(3); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 4}, {week(4), 5}, {week(5), 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"delete a date only",
         4,
         [](tHvh& h) { h.DeleteDateOnly(2); },
         {{{week(1), 1}, {week(3), 2}, {week(4), 3}, {week(5), 4}, {week(6), 5}, {d7, 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"insert before the first",
         4,
         [d0](tHvh& h) { h.InsertDrawing(1, recordOf(d0, 7).data()); },
         {{{d0, 7}, {week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}},
          {{d0, 49}, {week(4), 59}}}},
        {"insert in the middle",
         4,
         [](tHvh& h) { h.InsertDrawing(4, recordOf(week(3).addDays(3), 7).data()); },
         {{{week(1), 1},
           {week(2), 2},
           {week(3), 3},
           {week(3).addDays(3), 7},
           {week(4), 4},
           {week(5), 5},
           {week(6), 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"insert a date",
         4,
         [](tHvh& h) { h.InsertDate(2, DateToPacked(week(1).addDays(3))); },
         {{{week(1), 1}, {week(1).addDays(3), 2}, {week(2), 3}, {week(3), 4}, {week(4), 5}, {week(5), 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"truncate",
         4,
         [](tHvh& h) { h.TruncateAfter(3); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}}, {{week(1), 49}}}},
        {"add a drawing",
         4,
         [](tHvh& h) {
             // AddDrawing() supplies record 7 and its date, a week after drawing 6. The numbers
             // are written in afterwards so that the result matches numbersOf(7).
             h.AddDrawing();
             const std::vector<int> n = numbersOf(7);
             for (int p = 0; p < 6; ++p)
                 h.DrawingRecord(7)[hvhrec::Numbers + p] = std::uint8_t(n[std::size_t(p)]);
         },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}, {d7, 7}},
          {{week(1), 49}, {week(4), 59}}}},
        {"append a drawing without a date",
         4,
         [](tHvh& h) { h.AppendDrawing(recordOf(QDate(), 7).data()); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}, {d7, 7}},
          {{week(1), 49}, {week(4), 59}}}},
        {"append a copy of an own drawing",
         4,
         [](tHvh& h) { h.AppendDrawing(h.DrawingRecord(6)); },
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {week(6), 6}, {week(6), 6}},
          {{week(1), 49}, {week(4), 59}}}},
    };
    // Each case starts from a new history, so no edit carries over to the next. The trace adds the
    // case name to failures reported inside checkSavedAndReloaded() too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh h;
        make(h, c.change);
        c.op(h);
        checkSavedAndReloaded(h, summaryOf(c.expected));
    }
}

TEST_F(HvhEdit, RestructureAndSortNumbers) {
    tHvh h;
    make(h);
    // Drawing 2 now reads 49, 12, 22, 32, 42, 2, which gives SortNumbers() something to put right.
    std::swap(h.DrawingRecord(2)[hvhrec::Numbers], h.DrawingRecord(2)[hvhrec::Numbers + 5]);
    // One bonus position widens each record from 9 to 10 bytes. The new byte is zero, as the "00"
    // of drawing 1 shows below, and dates and main numbers must survive the move.
    ASSERT_TRUE(h.Restructure(6, 1));
    EXPECT_EQ(h.RecordSize(), 10);
    EXPECT_EQ(h.BonusMode(), bmIncluded);
    // Offset 6 is the bonus position, right behind the six main numbers. If the bonus were sorted
    // along with them, the 3 would end up second, between 2 and 12.
    h.DrawingRecord(2)[hvhrec::Numbers + 6] = 3;
    h.SortNumbers();
    EXPECT_EQ(h.DrawingNumbersText(2), QStringLiteral("02-12-22-32-42-49"));
    EXPECT_EQ(h.DrawingBonusText(2), QStringLiteral("03")) << "bonus numbers stay where they are";
    EXPECT_EQ(h.DrawingBonusText(1), QStringLiteral("00"));
    EXPECT_EQ(h.DrawingDate(6), week(6));
    ASSERT_TRUE(h.SaveToFile());
    tHvh loaded;
    ASSERT_TRUE(loaded.LoadFromFile(h.FileName()));
    EXPECT_EQ(summary(loaded), summary(h));
    EXPECT_EQ(loaded.BonusPerDrawing(), 1);

    // Going back drops the bonus byte and keeps the sorted main numbers: six records of 9 bytes
    // again.
    ASSERT_TRUE(h.Restructure(6, 0));
    EXPECT_EQ(h.BonusMode(), bmNoBonus);
    EXPECT_EQ(h.DrawingNumbersText(2), QStringLiteral("02-12-22-32-42-49"));
    EXPECT_EQ(h.Records().size(), 6u * 9u);
    // With five numbers per drawing the text of drawing 6 ends at 46 and the 49 is no longer
    // shown.
    h.SetNumbersPerDrawing(5);
    EXPECT_EQ(h.DrawingNumbersText(6), QStringLiteral("06-16-26-36-46"));
}

TEST_F(HvhEdit, RangeAfterDeletions) {
    struct Case {
        const char* name;
        // A negative start means the last N drawings: -2 selects the last two.
        int start, end;
        std::function<void(tHvh&)> op;
        // The expected range after the operation. lastN is 0 unless the range was given as the
        // last N.
        int first, last, lastN;
    };
    // The range follows its drawings. With 3 to 6 selected, deleting 1 and 2 gives 1 to 4. With 5
    // to 6 selected, deleting 2 to 5 leaves only old drawing 6, now number 2. A last-N range keeps
    // its length instead: after one deletion the last two of five are 4 and 5. Truncating to 3
    // drawings a range that started at 3 makes it start at 1.
    const Case cases[] = {
        {"range after the deleted drawings", 3, 6, [](tHvh& h) { h.DeleteRange(1, 2); }, 1, 4, 0},
        {"range start among the deleted", 5, 6, [](tHvh& h) { h.DeleteRange(2, 5); }, 2, 2, 0},
        {"deleted after the range start", 2, 6, [](tHvh& h) { h.DeleteRange(4, 6); }, 2, 3, 0},
        {"last N", -2, 6, [](tHvh& h) { h.DeleteRange(1, 1); }, 4, 5, 2},
        {"single drawing at the end", 6, 6, [](tHvh& h) { h.DeleteDrawing(6); }, 5, 5, 0},
        {"truncated into the range", 3, 6, [](tHvh& h) { h.TruncateAfter(3); }, 1, 3, 0},
        {"duplicates at the end", 4, 6,
         [](tHvh& h) {
             // Drawing 6 keeps its date but gets the numbers of drawing 5. With no other drawing
             // between them it counts as a duplicate even though it is a week later.
             std::memcpy(h.DrawingRecord(6) + hvhrec::Numbers, h.DrawingRecord(5) + hvhrec::Numbers, 6);
             EXPECT_EQ(h.KillDuplicates(), 1);
         },
         4, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh h;
        make(h);
        h.SetRangeEnd(c.end);
        h.SetRangeStart(c.start);
        c.op(h);
        EXPECT_EQ(h.RangeFirst(), c.first);
        EXPECT_EQ(h.RangeLast(), c.last);
        EXPECT_EQ(h.LastN(), c.lastN);
    }
}

TEST_F(HvhEdit, AFailedOperationLeavesTheHistoryAsItWas) {
    // Used only with the empty history at the end of this test.
    const std::vector<std::uint8_t> rec = recordOf(week(7), 7);
    struct Case {
        const char* name;
        std::function<void(tHvh&)> op;
    };
    const Case cases[] = {
        {"delete drawing 0", [](tHvh& h) { h.DeleteDrawing(0); }},
        {"delete beyond the count", [](tHvh& h) { h.DeleteDrawing(7); }},
        {"delete numbers beyond the count", [](tHvh& h) { h.DeleteNumbersOnly(7); }},
        {"delete a date before the first", [](tHvh& h) { h.DeleteDateOnly(0); }},
        {"delete an empty range", [](tHvh& h) { h.DeleteRange(5, 2); }},
        {"delete a range beyond the count", [](tHvh& h) { h.DeleteRange(7, 9); }},
        {"insert a date beyond the count", [](tHvh& h) { h.InsertDate(7, 0); }},
        {"no main numbers", [](tHvh& h) { EXPECT_FALSE(h.Restructure(0, 1)); }},
        {"too many numbers", [](tHvh& h) { EXPECT_FALSE(h.Restructure(20, 6)); }},
        {"negative bonus", [](tHvh& h) { EXPECT_FALSE(h.Restructure(6, -1)); }},
        {"no duplicates", [](tHvh& h) { EXPECT_EQ(h.KillDuplicates(), 0); }},
        {"nothing to insert", [](tHvh& h) { h.InsertDrawing(2, nullptr); }},
        {"nothing to append", [](tHvh& h) { EXPECT_FALSE(h.AppendDrawing(nullptr)); }},
        {"guess without ballsets", [](tHvh& h) { h.GuessBallset(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh h;
        make(h);
        // Saving first clears the modified flag, so the last check of the loop can tell whether
        // the refused operation set it.
        ASSERT_TRUE(h.SaveToFile());
        // Header and records are copied, not referenced, so the operation cannot change what they
        // are compared with.
        const tHvhHeader header = h.Header();
        const std::vector<std::uint8_t> records = h.Records();
        c.op(h);
        EXPECT_EQ(h.Header(), header);
        EXPECT_EQ(h.Records(), records);
        EXPECT_EQ(h.RangeFirst(), 1);
        EXPECT_EQ(h.RangeLast(), 6);
        EXPECT_FALSE(h.IsModified());
    }
    // Nothing is loaded: nothing is edited.
    tHvh empty;
    // A known text shows that a refused import does not write to the report.
    QString report = QStringLiteral("untouched");
    EXPECT_FALSE(empty.ImportMerge(rec.data(), std::int64_t(rec.size()), report));
    EXPECT_EQ(report, QStringLiteral("untouched"));
    EXPECT_FALSE(empty.AddDrawing());
    empty.InsertDrawing(1, rec.data());
    empty.DeleteRange(1, 1);
    EXPECT_EQ(empty.DrawingCount(), 0);
    EXPECT_TRUE(empty.Records().empty());
}

TEST_F(HvhEdit, KillDuplicates) {
    // A pick-3 game. Dropped: 2 (entered twice), 4 (the next day again), 8 (one day after an equal one
    // that is not the last kept) and 11. Kept: 9 repeats 5 a week later with drawings between, and 12
    // shares three pairs with 10 but holds other numbers.
    const Game pick3{3, 0, 9, 0};
    const QDate d = kSaturday;
    // The order of the numbers does not matter, but how often each occurs does: 6, 5, 4 repeats 4,
    // 5, 6 from the day before, while 1, 1, 2 is not 1, 2, 3. Drawing 8 repeats drawing 6 from the
    // day before although 2, 2, 2 lies between, so a comparison with the last kept drawing alone
    // would miss it.
    const std::vector<Draw> draws = {
        {d, {1, 2, 3}, 0},
        {d, {1, 2, 3}, 0},
        {d.addDays(1), {4, 5, 6}, 0},
        {d.addDays(2), {6, 5, 4}, 0},
        {d.addDays(3), {7, 8, 9}, 0},
        {d.addDays(4), {1, 1, 2}, 0},
        {d.addDays(4), {2, 2, 2}, 0},
        {d.addDays(5), {1, 2, 1}, 0},
        {d.addDays(12), {7, 8, 9}, 0},
        {d.addDays(13), {1, 2, 3}, 0},
        {d.addDays(14), {3, 2, 1}, 0},
        {d.addDays(15), {1, 1, 2}, 0},
    };
    tHvh h;
    fixture::build(h, dir.filePath(QStringLiteral("p3.hvh")), pick3, draws);
    EXPECT_EQ(h.KillDuplicates(), 4);
    std::vector<Draw> kept;
    // Indexes from 0, while the comment above counts from 1: the missing 1, 3, 7 and 10 are
    // drawings 2, 4, 8 and 11.
    for (int k : {0, 2, 4, 5, 6, 8, 9, 11})
        kept.push_back(draws[std::size_t(k)]);
    EXPECT_EQ(h.Records(), fixture::records(pick3, kept));
    ASSERT_TRUE(h.SaveToFile());
    tHvh loaded;
    ASSERT_TRUE(loaded.LoadFromFile(h.FileName()));
    EXPECT_EQ(loaded.Records(), h.Records());
    EXPECT_EQ(loaded.LastDate(), d.addDays(15));
}

TEST_F(HvhEdit, ImportMerge) {
    // Joins single records into one block of bytes, the form in which ImportMerge() takes its data
    // along with a byte count.
    auto records = [](const std::vector<std::pair<QDate, int>>& draws) {
        std::vector<std::uint8_t> bytes;
        for (const auto& [date, k] : draws) {
            const auto rec = recordOf(date, k);
            bytes.insert(bytes.end(), rec.begin(), rec.end());
        }
        return bytes;
    };
    // The report is compared as a whole, so wording, spacing and the CR LF line ends count as well
    // as the numbers.
    auto reportText = [](int original, int current, int kept, int added, int duplicates) {
        return QStringLiteral("Import was successful:\r\nOriginal Records:  %1\r\nCurrent Records: %2\r\n"
                              "Old Records Kept: %3\r\nNew Records Added: %4\r\nDuplicates ignored: %5\r\n")
            .arg(original)
            .arg(current)
            .arg(kept)
            .arg(added)
            .arg(duplicates);
    };
    const QDate d0 = week(0), d7 = week(7), d8 = week(8);
    std::vector<std::pair<QDate, int>> all;
    for (int k = 1; k <= 6; ++k)
        all.push_back({week(k), k});
    struct Case {
        const char* name;
        std::vector<std::pair<QDate, int>> imported;
        QString report;
        Expected expected;
    };
    // Current is kept plus added. An imported drawing that equals an old one replaces it and
    // counts both as added and as a duplicate, hence 0 kept, 6 added and 6 duplicates for the
    // history itself. In the second case week 5 is the one duplicate: 5 kept plus 5 added give 10,
    // and the two differing drawings of week 6 both stay, the old one first. In the third, the old
    // drawing 6 gives way to the same numbers dated week 7.
    const Case cases[] = {
        {"the history itself", all, reportText(6, 6, 0, 6, 6), {all, {{week(1), 49}, {week(4), 59}}}},
        // Out of order on purpose: the merge reads the imported drawings by date.
        {"new, equal and differing drawings",
         {{d8, 10}, {week(5), 5}, {d0, 7}, {week(6), 8}, {d7, 9}},
         reportText(6, 10, 5, 5, 1),
         {{{d0, 7},
           {week(1), 1},
           {week(2), 2},
           {week(3), 3},
           {week(4), 4},
           {week(5), 5},
           {week(6), 6},
           {week(6), 8},
           {d7, 9},
           {d8, 10}},
          {{d0, 49}, {week(4), 59}}}},
        {"an old drawing re-dated by the import",
         {{d7, 6}},
         reportText(6, 6, 5, 1, 1),
         {{{week(1), 1}, {week(2), 2}, {week(3), 3}, {week(4), 4}, {week(5), 5}, {d7, 6}},
          {{week(1), 49}, {week(4), 59}}}},
        {"nothing", {}, reportText(6, 6, 6, 0, 0), {all, {{week(1), 49}, {week(4), 59}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh h;
        make(h);
        // This selects drawings 4 to 6, so the checks below can see that the import resets the
        // range to the whole history.
        h.SetRangeStart(-3);
        const std::vector<std::uint8_t> before = h.Records();
        std::vector<std::uint8_t> bytes = records(c.imported);
        // It also keeps the vector from being empty in the "nothing" case, where the import gets
        // one byte and no complete record.
        bytes.push_back(7); // an incomplete record is left out
        QString report;
        ASSERT_TRUE(h.ImportMerge(bytes.data(), std::int64_t(bytes.size()), report));
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(h.RangeFirst(), 1);
        EXPECT_EQ(h.RangeLast(), h.DrawingCount());
        // Where the drawings should come out unchanged, the raw bytes must match too, which is
        // stricter than comparing summaries.
        if (c.expected.drawings == all) {
            EXPECT_EQ(h.Records(), before);
        }
        checkSavedAndReloaded(h, summaryOf(c.expected));
    }
}

TEST_F(HvhEdit, GuessBallsetAndDuplicates) {
    const Game tagged{6, 0, 49, hvhflag::BallsetsUsed};
    // Ballsets cycle 1, 2, 3, 1, 2: after a 2 came a 3 last time.
    std::vector<Draw> draws;
    // The 0 marks drawing 6 as having no ballset yet; it is the one to be guessed.
    const int sets[] = {1, 2, 3, 1, 2, 0};
    for (int k = 1; k <= 6; ++k)
        draws.push_back({week(k), numbersOf(k), sets[k - 1]});
    struct Case {
        const char* name;
        int rangeStart;
        bool random;
        int expected;
    };
    // Drawing 5 used ballset 2, last seen before that in drawing 2, and drawing 3 then used 3, so
    // the guess is 3. With random ballsets, or with no earlier drawing inside the range, the byte
    // stays 0.
    const Case cases[] = {
        {"what followed last time", 1, false, 3},
        {"random ballsets", 1, true, 0},
        {"the drawing starts the range", 6, false, 0},
    };
    for (const Case& c : cases) {
        tHvh h;
        fixture::build(h, dir.filePath(QStringLiteral("g.hvh")), tagged, draws);
        h.SetBallsetsRandom(c.random);
        h.SetRangeStart(c.rangeStart);
        h.GuessBallset(6);
        EXPECT_EQ(h.DrawingRecord(6)[hvhrec::Ballset], c.expected) << c.name;
    }
    tHvh h;
    fixture::build(h, dir.filePath(QStringLiteral("g.hvh")), tagged, draws);
    // With drawing 6 on ballset 3, the guess for drawing 7 looks back to drawing 3, which also had
    // 3 and was followed by 1.
    h.DrawingRecord(6)[hvhrec::Ballset] = 3;
    EXPECT_TRUE(h.AppendDrawing(recordOf(week(7), 7).data()));
    EXPECT_EQ(h.DrawingRecord(7)[hvhrec::Ballset], 1) << "appending guesses a missing ballset";
    // Drawing 4 is found whether the second argument lies before it, on it or after it.
    for (int n : {1, 4, 7})
        EXPECT_TRUE(h.HasDuplicateOf(recordOf(week(4), 4).data(), n)) << n;
    // Date and numbers must both match: this record has the right date with other numbers, the
    // next the right numbers with another date.
    EXPECT_FALSE(h.HasDuplicateOf(recordOf(week(4), 5).data(), 4));
    EXPECT_FALSE(h.HasDuplicateOf(recordOf(week(5), 4).data(), 4));
}

TEST_F(HvhEdit, SortDrawingsAndReplaceRecords) {
    const Game tagged{6, 0, 49, hvhflag::BallsetsUsed};
    tHvh h;
    fixture::build(h, dir.filePath(QStringLiteral("s.hvh")), tagged,
                   {{week(2), numbersOf(2), 2}, {week(1), numbersOf(1), 0}, {week(2), numbersOf(3), 1}});
    h.SortDrawings();
    // Drawings of the same date are ordered by ballset: the one with ballset 1 comes first
    // although it was entered last and its numbers are higher.
    EXPECT_EQ(h.Records(), fixture::records(tagged, {{week(1), numbersOf(1), 0},
                                                     {week(2), numbersOf(3), 1},
                                                     {week(2), numbersOf(2), 2}}));
    EXPECT_EQ(h.Header().word(hvhoff::FirstDate), DateToPacked(week(1)));
    // Comparing the address of the buffer, not its content, shows whether the second sort put a
    // new buffer in place of the old one.
    const std::uint8_t* before = h.Records().data();
    h.SortDrawings();
    EXPECT_EQ(h.Records().data(), before) << "an ordered history is left alone";

    // Drawings that end before the newest structure starts: that structure goes with its bonus byte.
    tHvh r;
    make(r);
    // A third structure, starting after both replacement drawings. The save below clears the
    // modified flag, so that the replacement can be seen to set it.
    AddStructure(r.Header(), week(9), 69);
    r.SetStructureBonusHighest(2, 12);
    ASSERT_TRUE(r.SaveToFile());
    const std::vector<std::uint8_t> two =
        fixture::records(kLotto, {{week(1), numbersOf(1), 0}, {week(5), numbersOf(5), 0}});
    r.ReplaceRecords(two.data(), std::int64_t(two.size()));
    EXPECT_TRUE(r.IsModified());
    EXPECT_EQ(r.RangeLast(), 2);
    // The last drawing is now in week 5, so the structure of week 4 stays and the one of week 9
    // goes.
    checkSavedAndReloaded(r, summaryOf({{{week(1), 1}, {week(5), 5}}, {{week(1), 49}, {week(4), 59}}}));
    // summary() stops at the structure count, now 2, so the byte behind the removed structure has
    // to be checked here.
    EXPECT_EQ(r.StructureBonusHighest(2), 0);
}

TEST_F(HvhEdit, CapacityOfAKind2History) {
    tHvh h;
    make(h);
    // With 9-byte records this is 7280 - 3 = 7277 drawings.
    EXPECT_EQ(h.MaxDrawings(), 65520 / 9 - 3);
    EXPECT_FALSE(h.TooManyDrawings());
    // Stops at 7276 drawings, one below the maximum. The next record reaches 7277, and that
    // already counts as too many.
    while (h.DrawingCount() < h.MaxDrawings() - 1)
        h.AppendEmptyRecord();
    EXPECT_FALSE(h.TooManyDrawings());
    h.AppendEmptyRecord();
    EXPECT_TRUE(h.TooManyDrawings());
}

} // namespace
