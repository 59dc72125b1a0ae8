// Find Missing driven through its buttons over small histories: the report lines of missed, extra,
// all-zero and repeated drawings and of pattern changes, the stops and where a run resumes, Ignore, and the
// twin file's drawings around a missed date.
#include "../core/HistoryFixture.h"
#include "Clock.h"
#include "Fmt.h"
#include "HistoryGrid.h"
#include "fmFindMissing.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Draws = std::vector<fixture::Draw>;
// The fields are main numbers, bonus numbers, highest number and flags, so a drawing is six
// numbers up to 49 with no bonus.
const fixture::Game kGame{6, 0, 49, 0};
const QDate kWed(2024, 1, 3);

// Drawings on the given dates, each with numbers of its own.
Draws onDates(const std::vector<QDate>& dates) {
    // Only the numbers of the series are kept. Its own dates are overwritten below, so a test can
    // pass gaps, doubled days or an odd weekday in whatever order it lists them.
    Draws draws = fixture::series(kGame, int(dates.size()), kWed, 1);
    for (std::size_t i = 0; i < dates.size(); ++i)
        draws[i].date = dates[i];
    return draws;
}

// Wednesdays and Saturdays of `weeks` weeks from `wed`.
std::vector<QDate> wedSat(int weeks, QDate wed = kWed) {
    // Week w puts its Wednesday at index 2w and its Saturday at 2w + 1. Index 5 is therefore the
    // Saturday of the third week, wed + 17 days or 20 January 2024, and would be drawing 6 because
    // drawings count from 1.
    std::vector<QDate> dates;
    for (int w = 0; w < weeks; ++w) {
        dates.push_back(wed.addDays(7 * w));
        dates.push_back(wed.addDays(7 * w + 3));
    }
    return dates;
}

// Expected lines go through the same locale and platform short format instead of fixed text, so
// the comparisons do not depend on the machine's regional settings.
QString shortDate(const QDate& d) {
    return QLocale().toString(d, platform::LocaleInfo::shortDateFormat());
}

// A report line at drawing i of the history ("%5d: date weekday message").
QString line(const tHvh& h, int i, const QString& message) {
    // Messages with "=>" carry no weekday. For the others Qt numbers the days from Monday = 1 to
    // Sunday = 7, and the remainder by 7 turns Sunday into index 0 of a list that starts with
    // "Sun".
    const QString day =
        message.contains("=>")
            ? QString()
            : " " + QStringList{
                        "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}[h.DrawingDate(i).dayOfWeek() % 7];
    return Fmt("%5d: %s%s %s", {i, h.DrawingDateText(i), day, message});
}

// For a date that has no record in the history, so date and weekday are passed in. The row is that
// of the first drawing after the gap, or the number the absent drawing would have had.
QString missedLine(int row, const QDate& date, const QString& day, const QString& message) {
    return Fmt("%5d: %s %s %s", {row, shortDate(date), day, message});
}

class FindMissingTest : public ::testing::Test {
protected:
    // Row selection is switched off before the form exists, so a test can see the form turn it on
    // and put it back when it closes. Call this once per test, before anything touches the form.
    void open(const Draws& draws) {
        fixture::build(h, dir.path() + "/game.hvh", kGame, draws);
        grid.SetHistory(&h);
        grid.show();
        grid.InitGrid();
        grid.SetRowSelect(false);
        form = new TFindMissingForm(grid);
        form->Init(0);
    }
    // Runs before the members are destroyed, so the form goes while the grid and history it works
    // on still exist. A form that has already deleted itself leaves the QPointer null, and
    // deleting null does nothing.
    void TearDown() override { delete form.data(); }
    QStringList report() const { return form->Memo1->toPlainText().split('\n'); }

    // Members are destroyed in reverse order: the grid goes before the history it points to, and
    // the directory goes last.
    QTemporaryDir dir;
    tHvh h;
    HistoryGrid grid;
    QPointer<TFindMissingForm> form;
};

// Both parts are callables that run inside the test. The expected lines take the finished history
// because line() reads dates from it.
struct ReportCase {
    const char* name;
    std::function<Draws()> draws;
    // Lines the report must hold after List.
    std::function<QStringList(const tHvh&)> expected;
};

class FindMissingReportTest : public FindMissingTest, public ::testing::WithParamInterface<ReportCase> {};

const ReportCase kReportCases[] = {
    {"MissedSaturday",
     [] {
         // Twelve drawings become eleven. Drawing 5 is Wednesday 17 January and drawing 6 is
         // Wednesday 24 January, so the missed 20 January is reported at row 6.
         auto dates = wedSat(6);
         dates.erase(dates.begin() + 5); // the third Saturday
         return onDates(dates);
     },
     [](const tHvh&) {
         return QStringList{missedLine(6, kWed.addDays(17), "Sat", " - Missed 1 drawing"),
                            "1 missed drawing"};
     }},
    {"TwoOnAWednesday",
     [] {
         // Drawings 5 and 6 both fall on Wednesday 17 January, and the report names the first of
         // the pair.
         auto dates = wedSat(6);
         dates.insert(dates.begin() + 4, dates[4]);
         return onDates(dates);
     },
     [](const tHvh& h) { return QStringList{line(h, 5, " - 1 extra drawing")}; }},
    {"AMonday",
     [] {
         // kWed + 12 days is Monday 15 January, between drawing 4 on Saturday the 13th and the
         // Wednesday that moves to 6. A weekday outside the pattern gets the "(New day)" wording.
         auto dates = wedSat(6);
         dates.insert(dates.begin() + 4, kWed.addDays(12));
         return onDates(dates);
     },
     [](const tHvh& h) { return QStringList{line(h, 5, " - 1 extra drawing (New day)")}; }},
    {"OneOfTwoOnADay",
     [] {
         // Days 0 to 11 hold drawings 1 to 24 and day 12, a Monday, holds only drawing 25. Its
         // absent partner would have been 26, which is the row expected below.
         std::vector<QDate> dates;
         for (int d = 0; d < 30; ++d)
             for (int k = 0; k < (d == 12 ? 1 : 2); ++k)
                 dates.push_back(kWed.addDays(d));
         return onDates(dates);
     },
     [](const tHvh&) {
         return QStringList{missedLine(26, kWed.addDays(12), "Mon", " - Missed 1 same day drawing on Mon")};
     }},
    {"ChristmasIgnored",
     [] {
         // Wednesdays only. Seven fall between 6 November and 18 December, so drawing 8 is 1
         // January 2025, and the skipped 25 December is reported there under the later drawing's
         // date.
         std::vector<QDate> dates;
         for (QDate d(2024, 11, 6); d < QDate(2025, 2, 1); d = d.addDays(7))
             if (d != QDate(2024, 12, 25)) dates.push_back(d);
         return onDates(dates);
     },
     [](const tHvh& h) {
         // An ignored date has a count of its own and does not stop the closing line from saying
         // that nothing is wrong.
         return QStringList{line(h, 8, "=> - MissedIgnored"), "1 ignored missed date.",
                            "No duplicated, missing, extra or invalid drawings."};
     }},
    {"PatternChange",
     [] {
         // Eight drawings end on Saturday 27 January. From Monday the 29th the offsets 0, 2 and 5
         // give Monday, Wednesday and Saturday, so drawing 9 opens the new pattern.
         auto dates = wedSat(4);
         const QDate monday = kWed.addDays(26);
         for (int w = 0; w < 4; ++w)
             for (int d : {0, 2, 5})
                 dates.push_back(monday.addDays(7 * w + d));
         return onDates(dates);
     },
     [](const tHvh& h) {
         // Each pattern is announced at its first drawing. A change of pattern alone is not
         // counted as a problem.
         return QStringList{line(h, 1, "=> Wed,Sat"), line(h, 9, "=> Mon,Wed,Sat"),
                            "No duplicated, missing, extra or invalid drawings."};
     }},
    {"AllZero",
     [] {
         Draws draws = onDates(wedSat(4));
         // An empty number list ends up as a record of zeros; index 4 is drawing 5.
         draws[4].numbers = {};
         return draws;
     },
     [](const tHvh& h) {
         return QStringList{line(h, 5, "All-zero drawing found"), "1 invalid drawing"};
     }},
    {"Duplicate",
     [] {
         Draws draws = onDates(wedSat(4));
         // Drawing 6 repeats drawing 5. The line stands at the earlier one and names the later.
         draws[5].numbers = draws[4].numbers;
         return draws;
     },
     [](const tHvh& h) { return QStringList{line(h, 5, "Duplicate of drawing 6")}; }},
    {"Clean", [] { return onDates(wedSat(5)); },
     [](const tHvh&) {
         // The empty string matches only a line that is wholly empty, so this also asks for a
         // blank line in the report.
         return QStringList{"", "No duplicated, missing, extra or invalid drawings."};
     }},
};

} // namespace

TEST_P(FindMissingReportTest, ListReportsTheProblems) {
    open(GetParam().draws());
    form->BtnListClick();
    const QStringList lines = report();
    // Only the presence of each line is checked. Their order and any further lines in the report
    // are left open.
    for (const QString& expected : GetParam().expected(h))
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\nin\n"
                                              << lines.join('\n').toStdString();
    EXPECT_FALSE(form->BtnNext->isEnabled());
    EXPECT_FALSE(form->BtnList->isEnabled());
    EXPECT_EQ(form->lbRecno->text(), QString::number(h.DrawingCount()));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FindMissingReportTest, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindMissingTest, StopsAtAProblemAndResumesWithTheNextDateGroup) {
    auto dates = wedSat(6);
    dates.erase(dates.begin() + 5); // the Saturday before drawing 6
    Draws draws = onDates(dates);
    // With the Saturday gone, index 6 is drawing 7 on 27 January, directly after the Wednesday at
    // which the miss is reported.
    draws[6].numbers = {}; // the Saturday right after it is all zero
    open(draws);
    EXPECT_EQ(form->windowTitle(), "Find Missing Drawwings - Test game (.hvh)");
    EXPECT_TRUE(grid.RowSelect());
    EXPECT_EQ(form->dgrid->item(1, 3)->text(), "1"); // Wed
    EXPECT_EQ(form->dgrid->item(1, 6)->text(), "1"); // Sat
    EXPECT_EQ(form->BtnNext->text(), "Start");

    form->BtnNext->click();
    EXPECT_EQ(form->BtnNext->text(), "Next");
    EXPECT_EQ(report().last(), missedLine(6, kWed.addDays(17), "Sat", " - Missed 1 drawing"));
    EXPECT_TRUE(form->BtnSkip->isEnabled());
    EXPECT_EQ(grid.RowToDrawing(grid.Row()), 6);

    // The missing drawing is pasted in before the next step: the walk goes on after the problem's group.
    fixture::Draw missing{kWed.addDays(17), {1, 2, 3, 4, 5, 6}};
    const auto rec = fixture::records(kGame, {missing});
    // The new record becomes drawing 6 and pushes the all-zero one from 7 to 8. The form is not
    // told, so the next step must find its place again although the numbering has shifted.
    h.InsertDrawing(6, rec.data());
    form->BtnNext->click();
    EXPECT_EQ(report().last(), line(h, 8, "All-zero drawing found"));
    form->BtnSkipClick();
    // The miss stays in the totals although its drawing has since been inserted.
    EXPECT_EQ(report().last(), "1 missed, 1 invalid drawings");
    EXPECT_FALSE(form->BtnSkip->isEnabled());

    form->close();
    // Closing only posts the deletion. No event loop runs here, so the deferred delete has to be
    // delivered by hand before the grid's restored row selection can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid.RowSelect());
}

TEST_F(FindMissingTest, IgnoreMarksTheLineAndForgetsTheMiss) {
    auto dates = wedSat(6);
    dates.erase(dates.begin() + 5);
    open(onDates(dates));
    form->BtnNext->click();
    // One click marks the line, takes the miss out of the count and walks on. Nothing else is
    // wrong, so the run reaches the closing line.
    form->btnIgnore->click();
    const QStringList lines = report();
    EXPECT_TRUE(lines.contains(missedLine(6, kWed.addDays(17), "Sat", " - Missed 1 drawing - ignored")));
    EXPECT_EQ(lines.last(), "No duplicated, missing, extra or invalid drawings.");
    EXPECT_EQ(form->Engine().Ignored(), 1);
    EXPECT_EQ(form->Engine().MissedCount(), 0);

    // Reset starts over with the report's first words.
    form->BtnReset->click();
    EXPECT_EQ(form->Memo1->toPlainText(), "Verify Drawing Dates then click START button to begin");
    EXPECT_TRUE(form->BtnNext->isEnabled());
}

TEST_F(FindMissingTest, ShowsTheTwinsDrawingsAndCopiesTheMissingOne) {
    const auto all = wedSat(6);
    tHvh twin;
    fixture::build(twin, dir.path() + "/game.ezh", kGame, onDates(all));
    // LoadTwin reads from a path, so the twin has to be on disk first.
    ASSERT_TRUE(twin.SaveToFile());
    auto dates = all;
    dates.erase(dates.begin() + 5);
    // Built from the full dates and shortened afterwards, so each remaining drawing keeps the
    // numbers it has in the twin.
    Draws draws = onDates(all);
    draws.erase(draws.begin() + 5);
    open(draws);
    ASSERT_TRUE(form->LoadTwin(dir.path() + "/game.ezh"));
    form->BtnNext->click();
    // The missed Saturday is drawing 6 in the complete twin, and stopping at the miss puts its
    // numbers on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), twin.DrawingNumbersText(6));
    const QStringList shown = form->Memo2->toPlainText().split('\n');
    EXPECT_TRUE(shown.contains(
        Fmt("%5d %s %s %s", {6, twin.DrawingDateText(6), QLocale().dayName(6, QLocale::ShortFormat),
                             twin.DrawingNumbersText(6)})))
        << shown.join('\n').toStdString();

    // A twin without that date says so and empties the clipboard.
    tHvh other;
    fixture::build(other, dir.path() + "/other.ezh", kGame, draws);
    ASSERT_TRUE(other.SaveToFile());
    ASSERT_TRUE(form->LoadTwin(dir.path() + "/other.ezh"));
    // The walk has already passed the miss. Starting over makes the next click stop there again,
    // now against a twin with the same gap.
    form->BtnResetClick();
    form->BtnNext->click();
    EXPECT_EQ(form->Memo2->toPlainText().split('\n').last(),
              "Drawing not found for " + shortDate(kWed.addDays(17)));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}
