// The drawing import's line parser: dates in three orders, the numbers with their checks, the ballset
// modes, one error per bad line, and the import that changes the history only when every line is sound.
#include "../core/HistoryFixture.h"
#include "TestFiles.h"
#include "uDrawList.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// Names the one flag that sets k649Sorted apart from k649, so the autosort cases and the import
// fixture share the same setting.
constexpr std::uint8_t kAutosort = hvhflag::AutosortDrawings;

// Copies the main numbers and then the bonus bytes of a record, widened to int, in stored order;
// comparisons with it therefore check the order too. The braces hold two pointers, which cannot
// convert to int, so the vector takes them as a range and not as two elements.
std::vector<int> numbersOf(const tHvh& h, const std::uint8_t* rec) {
    return {rec + hvhrec::Numbers, rec + hvhrec::Numbers + h.NumbersPlusBonus()};
}

// One input line and its outcome. A valid date means accepted, whatever error holds. An empty {}
// date is invalid, and then error decides: a text means refused with that reason, "" means skipped
// without a word. The error must not be null, as the test dereferences it.
struct LineCase {
    const char* name;
    Game game;
    int order;
    const char* line;
    QDate date; // valid: accepted with these numbers
    std::vector<int> numbers;
    const char* error; // otherwise: the error text, or "" when the line is skipped
};

class DrawListLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawListLine, ParsesOrRefusesTheLine) {
    const LineCase& c = GetParam();
    tHvh h;
    fixture::build(h, QStringLiteral("/nowhere/t.hvh"), c.game, {});
    if (c.game.flags & hvhflag::ZeroBased) h.SetZeroBased(true);
    if (c.game.b > 0) {
        // Gives the bonus a top of 26, below the 59 of the main numbers, so one line is checked
        // against two limits: 59 passes as a main number, 26 passes as the bonus and 27 is
        // refused.
        h.SetStructureBonusHighest(0, 26);
    }
    TdrawList list(h, QString(), imNone);
    // The order has to be in force before the line is read: 1/2/03 is January 2 under order 0 and
    // February 1 under order 1, and order 2 reads the year first.
    list.SetDateOrder(c.order);
    list.AddLine(c.line);
    if (c.date.isValid()) {
        ASSERT_EQ(list.ErrorCount(), 0) << list.ErrorText().toStdString();
        // Fatal on purpose: the checks below read record 0, which exists only if the line was
        // accepted.
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(PackedToDate(hvhrec::date(list.RecordAt(0))), c.date);
        EXPECT_EQ(numbersOf(h, list.RecordAt(0)), c.numbers);
    } else if (*c.error) {
        // A refused line must leave no record behind, and the error must quote the line as given
        // between its number and the reason. A single error ends without a line break.
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(
            list.ErrorText(),
            QStringLiteral("Line 1: %1 - %2").arg(QString::fromLatin1(c.line), QString::fromLatin1(c.error)));
    } else {
        // A skipped line counts neither as a drawing nor as an error, which is how a heading row
        // without digits gets through an import.
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.ErrorCount(), 0);
    }
}

const Game k649{6, 0, 49, 0};
const Game k649Sorted{6, 0, 49, kAutosort};
const Game kPowerball{5, 1, 59, hvhflag::PowerballType};

// Some values are picked to expose narrowing. 65541 is 65536 + 5 and would pass as 5 in sixteen
// bits, 65539 would turn into year 3, and bonus 257 would become 1 in a byte; all three must be
// refused. The heading with Num1 to Num6 holds digits, so it is read as data: 1, 2 and 3 can serve
// as its date, and the three left are too few for six numbers. A missing bonus is allowed and
// stored as 0, while a missing main number is an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrawListLine,
    ::testing::Values(
        LineCase{"MonthFirst", k649, 0, "1/2/03,5,12,33,40,41,49", {2003, 1, 2}, {5, 12, 33, 40, 41, 49}, ""},
        LineCase{"DayFirst", k649, 1, "1/2/03,5,12,33,40,41,49", {2003, 2, 1}, {5, 12, 33, 40, 41, 49}, ""},
        LineCase{
            "YearFirst", k649, 2, "2003-01-02;5;12;33;40;41;49", {2003, 1, 2}, {5, 12, 33, 40, 41, 49}, ""},
        LineCase{"CenturyOfTwoDigitYears",
                 k649,
                 0,
                 "12/31/99,1,2,3,4,5,6",
                 {1999, 12, 31},
                 {1, 2, 3, 4, 5, 6},
                 ""},
        LineCase{"TooFewNumbers", k649, 0, "1/2/2003,49,5,33", {}, {}, "Not enough numbers"},
        // A spreadsheet's empty cell comes out as 0: no number of a game numbered from 1.
        LineCase{"ZeroInAGameFromOne", k649, 0, "1/2/2003,5,12,0,40,41,49", {}, {}, "Not enough numbers"},
        LineCase{"ZeroInAGameFromZero",
                 Game{6, 0, 49, hvhflag::ZeroBased},
                 0,
                 "1/2/2003,5,12,0,40,41,49",
                 {2003, 1, 2},
                 {5, 12, 0, 40, 41, 49},
                 ""},
        LineCase{"AutosortInsertsInPlace",
                 k649Sorted,
                 0,
                 "1/2/2003,49,5,33,12,41,40",
                 {2003, 1, 2},
                 {5, 12, 33, 40, 41, 49},
                 ""},
        LineCase{"NumbersInFileOrder",
                 k649,
                 0,
                 "1/2/2003,49,5,33,12,41,40",
                 {2003, 1, 2},
                 {49, 5, 33, 12, 41, 40},
                 ""},
        LineCase{"Duplicate", k649, 0, "1/2/03,5,5,12,33,40,41", {}, {}, "Duplicate number"},
        LineCase{"AboveHighest", k649, 0, "1/2/03,5,12,33,40,41,50", {}, {}, "Number too big"},
        LineCase{"SixteenBitRunNotWrapped", k649, 0, "1/2/03,65541,12,33,40,41,49", {}, {}, "Number too big"},
        LineCase{"DatePartTooLong", k649, 0, "1/2/65539,5,12,33,40,41,49", {}, {}, "Invalid Date"},
        LineCase{"NoSuchDay", k649, 0, "2/30/03,5,12,33,40,41,49", {}, {}, "Invalid Date"},
        LineCase{"YearThePackedDateCannotHold", k649, 0, "1/2/2100,5,12,33,40,41,49", {}, {}, "Invalid Date"},
        LineCase{"TabAfterDelimiterEndsNumbers",
                 k649,
                 0,
                 "1/2/03,5,12,\t33,40,41,49",
                 {},
                 {},
                 "Not enough numbers"},
        LineCase{"HeaderWithoutDigits", k649, 0, "Date,First,Second,Third", {}, {}, ""},
        LineCase{"HeaderWithDigitsIsADateLine",
                 k649,
                 0,
                 "Date,Num1,Num2,Num3,Num4,Num5,Num6",
                 {},
                 {},
                 "Not enough numbers"},
        LineCase{"BonusWithinItsPool",
                 kPowerball,
                 0,
                 "3/4/2020,1,59,7,8,9,26",
                 {2020, 3, 4},
                 {1, 59, 7, 8, 9, 26},
                 ""},
        LineCase{"BonusMissingStaysEmpty",
                 kPowerball,
                 0,
                 "3/4/2020,1,59,7,8,9",
                 {2020, 3, 4},
                 {1, 59, 7, 8, 9, 0},
                 ""},
        LineCase{"BonusAboveItsPool", kPowerball, 0, "3/4/2020,1,59,7,8,9,27", {}, {}, "Number too big"},
        LineCase{
            "BonusByteNeverWrapped", kPowerball, 0, "3/4/2020,1,59,7,8,9,257", {}, {}, "Number too big"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawList, OneErrorPerLineEveryBadLineAndDatesOutOfOrder) {
    tHvh h;
    fixture::build(h, QStringLiteral("/nowhere/t.hvh"), k649, {});
    TdrawList list(h, QString(), imNone);
    list.AddText("5/6/2020,1,2,3,4,5,6\r\n\r\n5/1/2020,1,1,99,4,5,6\n5/6/2020,7,8,9,10,11,12\r"
                 "5/5/2020,1,2,3,4,5,6\n");
    EXPECT_EQ(list.LinesRead(), 4);
    EXPECT_EQ(list.Count(), 2);
    // The second line has three faults and gets the first one only.
    EXPECT_EQ(list.ErrorText(), QStringLiteral("Line 2: 5/1/2020,1,1,99,4,5,6 - Date out of order\r\n"
                                               "Line 4: 5/5/2020,1,2,3,4,5,6 - Date out of order"));

    // A new parser reports the first line's error again.
    TdrawList again(h, QString(), imNone);
    // 13 can be neither the month nor, with 13 as its partner, be saved by swapping the two
    // fields, so the line fails on its date alone.
    again.AddLine("13/13/2020,1,2,3,4,5,6");
    EXPECT_EQ(again.ErrorText(), QStringLiteral("Line 1: 13/13/2020,1,2,3,4,5,6 - Invalid Date"));
}

// One ballset mode with its parameter and input text. The expected ballsets cover only accepted
// drawings, so a text with a bad line has fewer entries than lines. Tag kind 0 stores no ballset,
// 1 stores numbers and 2 stores letters counted from A = 1.
struct BallsetCase {
    const char* name;
    int tagKind;
    int mode;
    const char* param;
    const char* text;
    std::vector<int> ballsets; // of the accepted drawings
    const char* error;         // of the first bad line, "" for none
};

class DrawListBallset : public ::testing::TestWithParam<BallsetCase> {};

TEST_P(DrawListBallset, GivesEachDrawingItsBallset) {
    const BallsetCase& c = GetParam();
    tHvh h;
    // Three numbers per drawing make the fourth value on a line the embedded ballset, and a top of
    // 9 keeps the lines short.
    fixture::build(h, QStringLiteral("/nowhere/t.hvh"), {3, 0, 9, 0}, {});
    h.SetDrawTagKind(c.tagKind);
    TdrawList list(h, QString::fromLatin1(c.param), c.mode);
    list.AddText(c.text);
    std::vector<int> got;
    for (int i = 0; i < list.Count(); ++i)
        got.push_back(list.RecordAt(i)[hvhrec::Ballset]);
    EXPECT_EQ(got, c.ballsets);
    // The reason closes each error entry, so comparing the end of the text is enough as long as a
    // case's bad line is its last error. An empty expectation demands that there is no error at
    // all.
    if (*c.error)
        EXPECT_TRUE(list.ErrorText().endsWith(QString::fromLatin1(c.error)))
            << list.ErrorText().toStdString();
    else
        EXPECT_EQ(list.ErrorCount(), 0) << list.ErrorText().toStdString();
}

// One drawing a day for seven days, one more than the rotation of six in the cases below, so the
// last drawing shows the wrap.
constexpr const char* kSevenDays = "1/1/20,1,2,3\n1/2/20,1,2,3\n1/3/20,1,2,3\n1/4/20,1,2,3\n"
                                   "1/5/20,1,2,3\n1/6/20,1,2,3\n1/7/20,1,2,3\n";
// Four drawings on one day and two on the next, so a mode that counts within a day has to start
// again at the fifth drawing.
constexpr const char* kSameDays = "1/1/20,1,2,3\n1/1/20,4,5,6\n1/1/20,7,8,9\n1/1/20,1,5,9\n1/2/20,1,2,3\n"
                                  "1/2/20,4,5,6\n";

// The rotation parameter is the size and then the first ballset: "6,3" gives 3,4,5,6 and wraps to
// 1, while "2" alone starts at 1. The same-day count and the lists restart with each new date:
// "ABC" gives 1,2,3,1 on the first day and 1,2 on the second. In embedded mode a missing ballset
// is stored as 0, but 100 or a letter under numeric ballsets is an error.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrawListBallset,
    ::testing::Values(
        BallsetCase{"NoBallsets", 0, imEmbedded, "", "1/1/20,1,2,3,7", {0}, ""},
        BallsetCase{"EmbeddedNumeric",
                    1,
                    imEmbedded,
                    "",
                    "1/1/20,1,2,3,7\n1/2/20,1,2,3\n1/3/20,1,2,3,100",
                    {7, 0},
                    "Ballset bigger than 99"},
        BallsetCase{
            "EmbeddedNumericNoDigit", 1, imEmbedded, "", "1/1/20,1,2,3,x", {}, "Ballset bigger than 99"},
        BallsetCase{"EmbeddedLetter",
                    2,
                    imEmbedded,
                    "",
                    "1/1/20,1,2,3,b\n1/2/20,1,2,3,Z\n1/3/20,1,2,3,7",
                    {2, 26},
                    "Invalid Ballset character"},
        BallsetCase{"Rotation", 1, imRotation, "6,3", kSevenDays, {3, 4, 5, 6, 1, 2, 3}, ""},
        BallsetCase{"RotationWithoutFirst",
                    1,
                    imRotation,
                    "2",
                    "1/1/20,1,2,3\n1/2/20,1,2,3\n1/3/20,1,2,3",
                    {1, 2, 1},
                    ""},
        BallsetCase{"SameDayOneUp", 1, imSameDayUp, "", kSameDays, {1, 2, 3, 4, 1, 2}, ""},
        BallsetCase{"AlphaList", 2, imAlphaList, "ABC", kSameDays, {1, 2, 3, 1, 1, 2}, ""},
        BallsetCase{"DigitListOnNumericBallsets", 1, imAlphaList, "13", kSameDays, {1, 3, 1, 3, 1, 3}, ""},
        BallsetCase{"SpecificNumeric", 1, imSpecific, "4", "1/1/20,1,2,3\n1/2/20,1,2,3", {4, 4}, ""},
        BallsetCase{"SpecificLetter", 2, imSpecific, "M", "1/1/20,1,2,3", {13}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a fresh history without drawings in a directory of its own. The directory is
// declared before the history, so it is destroyed after it and outlives its user.
class DrawListImport : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no import runs
        // without a usable directory.
        ASSERT_TRUE(tmp.isValid());
        fixture::build(h, tmp.filePath(QStringLiteral("fl0649.hvh")), k649Sorted, {});
    }
    QTemporaryDir tmp;
    tHvh h;
};

TEST_F(DrawListImport, ReplacesAnEmptyHistoryThenMergesWithAReport) {
    // The numbers are given in falling order to show that an import obeys the game's autosort:
    // drawing 1 reads 01 to 06 afterwards. Drawings count from 1, and the active range grows to
    // the last one.
    tImportOutcome out = ImportDrawings(h, "1/3/2024,6,5,4,3,2,1\n1/6/2024,7,8,9,10,11,12\n", {}, imNone, 0);
    EXPECT_EQ(out.result, irReplaced);
    EXPECT_EQ(out.text, QStringLiteral("2 drawings Inserted from import."));
    ASSERT_EQ(h.DrawingCount(), 2);
    EXPECT_EQ(h.DrawingNumbersText(1), QStringLiteral("01-02-03-04-05-06"));
    EXPECT_EQ(h.FirstDate(), QDate(2024, 1, 3));
    EXPECT_EQ(h.RangeLast(), 2);

    // The drawing of 1/6 is already there. The report counts the imported copy as new and the old
    // one as not kept, so 1 old record plus 2 new ones make the 3 current records, with 1
    // duplicate.
    out = ImportDrawings(h, "1/6/2024,7,8,9,10,11,12\n1/10/2024,13,14,15,16,17,18\n", {}, imNone, 0);
    EXPECT_EQ(out.result, irMerged);
    EXPECT_EQ(out.text,
              QStringLiteral("Import was successful:\r\nOriginal Records:  2\r\nCurrent Records: 3\r\n"
                             "Old Records Kept: 1\r\nNew Records Added: 2\r\nDuplicates ignored: 1\r\n"));
    EXPECT_EQ(h.DrawingCount(), 3);
    EXPECT_EQ(h.LastDate(), QDate(2024, 1, 10));
}

TEST_F(DrawListImport, ABadLineChangesNothing) {
    ImportDrawings(h, "1/3/2024,1,2,3,4,5,6\n", {}, imNone, 0);
    // A copy and not a reference: the comparison at the end needs the bytes from before the
    // import, not the history compared with itself.
    const std::vector<std::uint8_t> before = h.Records();
    // The first line is sound and the second has five numbers. The sound one must not get in
    // either, so the whole import depends on every line.
    const tImportOutcome out =
        ImportDrawings(h, "1/6/2024,7,8,9,10,11,12\n1/7/2024,7,8,9,10,11\n", {}, imNone, 0);
    EXPECT_EQ(out.result, irErrors);
    EXPECT_EQ(out.text, QStringLiteral("Line 2: 1/7/2024,7,8,9,10,11 - Not enough numbers"));
    EXPECT_EQ(h.Records(), before);
}

TEST_F(DrawListImport, RefusesAFileOverTheSizeLimitOrMissing) {
    const QString big = tmp.filePath(QStringLiteral("big.csv"));
    {
        QFile f(big);
        // The file is one byte over the limit, the smallest size that must be refused. The inner
        // block closes it before the import opens it by name.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxImportFileSize + 1)); // sparse: nothing is written
    }
    tImportOutcome out = ImportDrawingsFromFile(h, big, {}, imNone, 0);
    EXPECT_EQ(out.result, irUnreadable);
    EXPECT_TRUE(out.text.contains(QStringLiteral("larger than 100 MB"))) << out.text.toStdString();
    // A missing file gives the same result code as one that is too large; only the text tells the
    // two apart.
    out = ImportDrawingsFromFile(h, tmp.filePath(QStringLiteral("none.csv")), {}, imNone, 0);
    EXPECT_EQ(out.result, irUnreadable);
    EXPECT_EQ(h.DrawingCount(), 0);
}

} // namespace
