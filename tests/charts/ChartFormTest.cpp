// The chart window: keys, bonus buttons, export names, grid look, column widths, picks and drawings.
#include "ChartFixture.h"
#include "Input.h"
#include "Printers.h"
#include "fmPrintReady.h"
#include "hvhPicks.h"
#include "uChartLook.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

using namespace charttest;

namespace {

// Adds nothing to ChartTest; the name only groups the tests. Every test starts with a history of
// 60 drawings whose range runs from 1 to 55, so the range end has five drawings to move forward
// into. Chart 6 opens as a TestChart with three tabs and a grid of two columns.
class ChartFormTest : public ChartTest {};

// ---- Keys ----

struct KeyCase {
    char key;
    // When set, plus, minus and the letters are left alone, while a digit still selects its tab.
    bool takesKeys;
    int startTab;
    int tab;       // the tab afterwards
    int rangeMove; // how far the range end moved
    bool used;
};

class ChartKeys : public ChartTest, public ::testing::WithParamInterface<KeyCase> {};

// Calls the key handler directly, so focus and event delivery play no part. The range end is read
// after the tab is set and just before the key, so the difference is the key's own work: 55
// becomes 56 on plus and 54 on minus.
TEST_P(ChartKeys, FollowTheKeyTable) {
    const KeyCase& c = GetParam();
    TestChart* chart = open(6);
    chart->SetTakesKeys(c.takesKeys);
    chart->tabset1->setCurrentIndex(c.startTab);
    const int last = history().RangeLast();
    EXPECT_EQ(chart->FormKeyPress(QLatin1Char(c.key)), c.used);
    EXPECT_EQ(chart->tabset1->currentIndex(), c.tab);
    EXPECT_EQ(history().RangeLast() - last, c.rangeMove);
}

// Digits count tabs from 0 and letters from 1: '2' and 'B' both reach tab 2. A key whose tab does
// not exist is reported as unused and leaves the tab alone: '5', or 'c', which would be tab 3 of a
// chart that ends at 2. Space steps forward and wraps from tab 2 to tab 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartKeys,
    ::testing::Values(KeyCase{'+', false, 0, 0, 1, true}, KeyCase{'-', false, 0, 0, -1, true},
                      KeyCase{'+', true, 0, 0, 0, false}, KeyCase{'-', true, 1, 1, 0, false},
                      KeyCase{' ', false, 0, 1, 0, true}, KeyCase{' ', false, 2, 0, 0, true},
                      KeyCase{'`', false, 2, 0, 0, true}, KeyCase{'~', false, 1, 0, 0, true},
                      KeyCase{'2', false, 0, 2, 0, true}, KeyCase{'5', false, 1, 1, 0, false},
                      KeyCase{'a', false, 0, 1, 0, true}, KeyCase{'B', false, 0, 2, 0, true},
                      KeyCase{'c', false, 1, 1, 0, false}, KeyCase{'a', true, 0, 0, 0, false},
                      KeyCase{'2', true, 0, 2, 0, true}));

TEST_F(ChartFormTest, KeysTypedIntoTheGridReachTheFormAndEscapeCloses) {
    TestChart* chart = open(6);
    chart->activateWindow();
    keyClick(chart->Grid, Qt::Key_Plus);
    EXPECT_EQ(history().RangeLast(), 56);
    // Tab 2 is chosen before typing into the number box because TestChart shows the number
    // controls only with the graph.
    keyClick(chart->Grid, Qt::Key_B);
    EXPECT_EQ(chart->tabset1->currentIndex(), 2);
    // Digits typed into the number box stay there.
    keyClick(chart->udNumber->findChild<QLineEdit*>(), Qt::Key_1);
    // A 1 that reached the form would have selected tab 1, so staying on tab 2 proves the box kept
    // the digit.
    EXPECT_EQ(chart->tabset1->currentIndex(), 2);
    keyClick(chart->Grid, Qt::Key_Escape);
    EXPECT_FALSE(cfg->IsChartOpen(6));
}

// One key press changes a column by one pixel. Column 0 is the fixed column, and it is resized
// along with the others. The changed mark matters because SaveColWidths stores nothing without it.
TEST_F(ChartFormTest, CtrlArrowsResizeEveryColumnAndMarkTheWidthsChanged) {
    TestChart* chart = open(6);
    const int w0 = chart->Grid->ColWidth(0), w1 = chart->Grid->ColWidth(1);
    chart->Grid->setFocus();
    keyClick(chart->Grid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(chart->Grid->ColWidth(0), w0 + 1);
    EXPECT_EQ(chart->Grid->ColWidth(1), w1 + 1);
    EXPECT_TRUE(chart->ColWidthsChanged());
    keyClick(chart->Grid, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(chart->Grid->ColWidth(1), w1);
}

// ---- Bonus buttons ----

struct BonusCase {
    const char* name;
    fixture::Game game;
    bool hideOnly;     // the chart hides the bonus-only button
    bool buttons;      // bonus buttons shown
    // Holds history bonus modes: 1 takes the bonus numbers in, 2 leaves them out and 3 uses them
    // alone.
    QList<int> cycle;  // modes Alt+B steps through from mode 2
    QStringList texts; // the bonus message after each step
};

class BonusButtons : public ChartTest, public ::testing::WithParamInterface<BonusCase> {};

// The expected texts and modes run in step: entry i of both lists belongs to the i-th trigger.
// Each trigger must also recompute the chart exactly once, so the counter is read afresh inside
// the loop and the recomputation of the initial SetBonusMode is not counted.
TEST_P(BonusButtons, ShowAndCycleByTheGameKind) {
    const BonusCase& c = GetParam();
    loadGame(c.game);
    TestChart* chart = open(6);
    EXPECT_EQ(!chart->btnBonusOn->isHidden(), c.buttons);
    EXPECT_EQ(!chart->lbBonusMsg->isHidden(), c.buttons);
    if (!c.buttons) {
        // A game without bonus numbers still has the action, and its shortcut could reach it.
        // Triggering it must not cause a recomputation.
        const int before = chart->recalcs;
        chart->acPbBonus->trigger();
        EXPECT_EQ(chart->recalcs, before);
        return;
    }
    // Bit 4 of the toolbar mask is the bonus-only button. With it cleared, Alt+B must skip mode 3.
    if (c.hideOnly) chart->SetToolbarButtons(chart->ToolbarMask() & ~(1u << 4));
    chart->SetBonusMode(2);
    EXPECT_TRUE(chart->btnBonusOff->isChecked());
    for (int i = 0; i < c.cycle.size(); ++i) {
        const int before = chart->recalcs;
        chart->acPbBonus->trigger();
        EXPECT_EQ(int(history().BonusMode()), c.cycle[i]) << "step " << i;
        EXPECT_EQ(chart->lbBonusMsg->text(), c.texts[i]);
        EXPECT_EQ(chart->recalcs, before + 1);
    }
    // The cases end in mode 2 or mode 1, so the ticked and the unticked state are both checked.
    EXPECT_EQ(chart->acBonusON->isChecked(), history().BonusMode() == 1);
    EXPECT_EQ(chart->btnBonusOn->toolTip().contains(QStringLiteral("NOT RECOMMENDED")),
              history().HasSeparateBonusPool());
}

// From mode 2 the full cycle is 1, 3, 2, back where it began. Without the bonus-only button it is
// 1, 2, 1. The messages take their first word from the game kind: the flagged 5/69 game says
// Powerball, the 6/49 game with one bonus number says Bonus.
INSTANTIATE_TEST_SUITE_P(Games, BonusButtons,
                         ::testing::Values(BonusCase{"NoBonus", {6, 0, 49, 0}, false, false, {}, {}},
                                           BonusCase{"BonusFromMainPool",
                                                     {6, 1, 49, 0},
                                                     false,
                                                     true,
                                                     {1, 3, 2},
                                                     {"Bonus ON", "Bonus ONLY", "Bonus OFF"}},
                                           BonusCase{"SeparatePool",
                                                     {5, 1, 69, hvhflag::PowerballType},
                                                     false,
                                                     true,
                                                     {1, 3, 2},
                                                     {"Powerball ON", "Powerball ONLY", "Powerball OFF"}},
                                           BonusCase{"SeparatePoolWithoutOnly",
                                                     {5, 1, 69, hvhflag::PowerballType},
                                                     true,
                                                     true,
                                                     {1, 2, 1},
                                                     {"Powerball ON", "Powerball OFF", "Powerball ON"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// loadGame leaves a game with a bonus number in mode bmIncluded, so finding bmLeftOut afterwards
// shows that opening the chart switched it. The setting is stored under the history's base name
// and must be written before the chart opens.
TEST_F(ChartFormTest, HiddenBonusNumbersForceBonusModeOff) {
    loadGame(fixture::Game{6, 1, 49, 0});
    cfg->SetBool(cfg->CurrentHistoryBaseName(), QStringLiteral("hidebonus"), true, false);
    TestChart* chart = open(6);
    EXPECT_TRUE(chart->btnBonusOn->isHidden());
    EXPECT_TRUE(chart->lbBonusMsg->isHidden());
    EXPECT_EQ(history().BonusMode(), bmLeftOut);
}

TEST_F(ChartFormTest, BonusButtonHintsNameTheBonusCaption) {
    loadGame(fixture::Game{6, 2, 49, 0});
    // The caption is set before the chart opens, since the hints are read right after opening with
    // nothing in between to refresh them.
    history().SetBonusCaption(QStringLiteral("Extra numbers"));
    TestChart* chart = open(6);
    EXPECT_EQ(chart->btnBonusOff->toolTip(),
              QStringLiteral("Extra numbers are NOT included in chart when pressed."));
    EXPECT_EQ(chart->btnBonusOnly->toolTip(),
              QStringLiteral("Chart uses ONLY Extra numbers. The main numbers are ignored."));
}

// ---- Export names ----

struct ExportCase {
    int chart;
    int tab;
    const char* name;
};

class ExportNames : public ChartTest, public ::testing::WithParamInterface<ExportCase> {};

// The chart is built directly instead of through the registry, so numbers with no registered
// class, such as 0 and 36, can be tried. The extra tab gives TestChart a fourth one, which the
// case with tab 3 needs.
TEST_P(ExportNames, FollowChartAndTab) {
    const ExportCase& c = GetParam();
    TestChart chart(c.chart);
    chart.FormCreate();
    chart.tabset1->addTab(QStringLiteral("3"));
    chart.tabset1->setCurrentIndex(c.tab);
    EXPECT_EQ(chart.ExportName(), QLatin1String(c.name));
}

// Tab 0 adds no suffix. Charts 3 and 9 keep their digit and mark later tabs with letters, so tab 2
// gives "-b". Charts 10 and 14 become A and E and mark tabs with digits, so tab 2 gives "-2".
// Numbers 0 and 36 share one name that ignores the tab.
INSTANTIATE_TEST_SUITE_P(Table, ExportNames,
                         ::testing::Values(ExportCase{3, 0, "Chart_3"}, ExportCase{3, 2, "Chart_3-b"},
                                           ExportCase{9, 1, "Chart_9-a"}, ExportCase{14, 2, "Chart_E-2"},
                                           ExportCase{10, 3, "Chart_A-3"}, ExportCase{0, 1, "Hit_With_Chart"},
                                           ExportCase{36, 0, "Hit_With_Chart"}));

TEST_F(ChartFormTest, ExportOpensTheExportDialogUnderTheTabsName) {
    TestChart* chart = open(6);
    chart->tabset1->setCurrentIndex(1);
    // The answer is queued before the trigger, because the trigger is what opens the dialog. Tab 1
    // of chart 6 appears in the title as 6-a.
    testsupport::dialogs().expectForm(QStringLiteral("Export Chart 6-a Grid to text"),
                                      [](QDialog& d) { d.reject(); });
    chart->acExport->trigger();
}

// ---- Column widths ----

TEST(ColWidthsText, WritesRunsAndReadsThemBack) {
    // Equal neighbours are written as count@width and a lone width without a count: 40, 40, 40,
    // 25, 60, 60 becomes "3@40,25,2@60".
    struct Case {
        QList<int> widths;
        const char* text;
    } cases[] = {{{40, 40, 40, 25, 60, 60}, "3@40,25,2@60"},
                 {{30}, "30"},
                 {{5, 5}, "2@5"},
                 {{1, 2, 3}, "1,2,3"},
                 {{}, ""}};
    // Each case is checked in both directions. The reader has to be told the number of columns,
    // because the text does not state it outright.
    for (const Case& c : cases) {
        EXPECT_EQ(ColWidthsText(c.widths), QLatin1String(c.text));
        EXPECT_EQ(ParseColWidths(QLatin1String(c.text), int(c.widths.size())), c.widths);
    }
}

// The result has exactly as many entries as columns asked for. A run is cut at the last column, so
// "3@40,25" for two columns gives 40, 40. Reading ends at the first thing that is not a width, and
// columns not reached get -1: "40,x,30" yields 40, -1, -1 and the 30 is lost. A semicolon
// separates as a comma does. 2147483648 is one more than a signed 32-bit integer holds, yet it
// must give the widest column and not wrap to a negative width.
TEST(ColWidthsText, ReadsDamagedValuesAsFarAsDigitsGo) {
    struct Case {
        const char* text;
        int cols;
        QList<int> widths;
    } cases[] = {{"3@40,25", 2, {40, 40}},
                 {"40,x,30", 3, {40, -1, -1}},
                 {"2@", 3, {-1, -1, -1}},
                 {"10,20", 4, {10, 20, -1, -1}},
                 {"7;8", 2, {7, 8}},
                 // Widths no screen shows: every digit read, the width held to the widest column.
                 {"99999999,5", 2, {kMaxColWidth, 5}},
                 {"2147483648", 2, {kMaxColWidth, -1}},
                 {"3@4097", 3, {kMaxColWidth, kMaxColWidth, kMaxColWidth}}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseColWidths(QLatin1String(c.text), c.cols), c.widths) << c.text;
}

TEST_F(ChartFormTest, ChangedWidthsAreStoredPerColumnCountAndReadBack) {
    TestChart* chart = open(6);
    // Setting widths from code does not mark them as changed, which is why the first save below
    // stores nothing.
    chart->Grid->SetColWidth(0, 40);
    chart->Grid->SetColWidth(1, 40);
    chart->SaveColWidths(); // unchanged: nothing stored
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("chart6"), QStringLiteral("colwidths2")));
    chart->SetColWidthsChanged(true);
    chart->SaveColWidths();
    // The key ends in the column count, so layouts with different numbers of columns keep separate
    // widths. Two columns of 40 are stored as "2@40".
    EXPECT_EQ(cfg->GetString(QStringLiteral("chart6"), QStringLiteral("colwidths2"), {}),
              QStringLiteral("2@40"));
    EXPECT_FALSE(chart->ColWidthsChanged());

    // The width is spoiled first, so the 40 read back can only come from the stored value.
    chart->Grid->SetColWidth(1, 10);
    EXPECT_TRUE(chart->LoadColWidths());
    EXPECT_EQ(chart->Grid->ColWidth(1), 40);

    chart->acClearColSizing->trigger();
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("chart6"), QStringLiteral("colwidths2")));
}

TEST_F(ChartFormTest, WideGridsNeverStoreWidths) {
    TestChart* chart = open(6);
    // 102 columns is the widest grid whose widths are stored; 103 is already too wide. The key
    // carries the column count, so the entry saved for 102 cannot be mistaken for one of 103. The
    // changed mark is set in each round, as without it neither would be saved.
    for (int cols : {102, 103}) {
        chart->colCount = cols;
        chart->FillGrid();
        chart->SetColWidthsChanged(true);
        chart->SaveColWidths();
        EXPECT_EQ(cfg->KeyExists(QStringLiteral("chart6"), chart->ColWidthsKey()), cols < 103) << cols;
    }
}

TEST_F(ChartFormTest, TabChangeKeepsTheOutgoingTabsWidths) {
    TestChart* chart = open(6);
    chart->Grid->SetColWidth(1, 77);
    chart->SetColWidthsChanged(true);
    chart->tabset1->setCurrentIndex(1);
    // ShownTab still gives 0 although the tab bar already stands on 1, so the two must not be used
    // interchangeably after a tab change.
    EXPECT_EQ(chart->ShownTab(), 0);
    // Only the end of the text is compared, because column 0 was sized to its contents and its
    // width is not fixed by the test.
    EXPECT_TRUE(cfg->GetString(QStringLiteral("chart6"), QStringLiteral("colwidths2"), {})
                    .endsWith(QStringLiteral("77")));
}

// ---- Grid look ----

TEST_F(ChartFormTest, ALookEqualToTheMainGridsWritesNoKeys) {
    // Stored colours keep red in the lowest byte: 0x123456 is red 0x56, green 0x34, blue 0x12. The
    // key is written before opening so that the chart starts with a look of its own.
    cfg->SetInteger(QStringLiteral("chart6"), QStringLiteral("gridcolor"), 0x123456, 0);
    TestChart* chart = open(6);
    EXPECT_EQ(chart->Grid->Colors().background, QColor(0x56, 0x34, 0x12));
    ApplyGridLook(*chart->Grid, GridLookOf(*mainGrid));
    chart->SaveGridLook();
    // Saving must also remove what was stored earlier: the gridcolor key written at the start has
    // to be gone, or the chart would not follow the main grid's look.
    for (const QString& key : cfg->ReadSection(QStringLiteral("chart6")))
        EXPECT_FALSE(key.startsWith(QStringLiteral("grid"), Qt::CaseInsensitive)) << key.toStdString();
}

// With no heading clicked, a font command changes cells and headings together. Sizes stop at 4
// points: one step smaller leaves the cells at 4 while the headings go from 9 to 8, and one step
// larger then gives 5 and 9.
TEST_F(ChartFormTest, FontCommandsFollowTheClickedPart) {
    TestChart* chart = open(6);
    QFont cell = chart->Grid->CellFont(), head = chart->Grid->FixedFont();
    cell.setPointSize(4);
    head.setPointSize(9);
    chart->Grid->SetCellFont(cell);
    chart->Grid->SetFixedFont(head);
    chart->acFontSmaller->trigger();
    EXPECT_EQ(chart->Grid->CellFont().pointSize(), 4);
    EXPECT_EQ(chart->Grid->FixedFont().pointSize(), 8);

    chart->acFontLarger->trigger();
    EXPECT_EQ(chart->Grid->CellFont().pointSize(), 5);
    EXPECT_EQ(chart->Grid->FixedFont().pointSize(), 9);
    // The look was stored and a new chart of the same section reads it.
    chart->close();
    TestChart* again = open(6);
    EXPECT_EQ(again->Grid->CellFont().pointSize(), 5);

    // After a right click on a heading only the heading font changes.
    again->Grid->OnRightClickCell(1, 0);
    EXPECT_TRUE(again->HeadingClicked());
    // The popup handler is called by hand in place of a real menu. It renames the font commands
    // after the part that was clicked.
    again->PopupMenu1Popup();
    EXPECT_EQ(again->acFontLarger->text(), QStringLiteral("Increase Heading Font size"));
    again->acFontLarger->trigger();
    EXPECT_EQ(again->Grid->CellFont().pointSize(), 5);
    EXPECT_EQ(again->Grid->FixedFont().pointSize(), 10);

    // The heading is still the clicked part, so the font chosen in the dialog goes to the
    // headings.
    testsupport::dialogs().expectFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    again->acFontChange->trigger();
    EXPECT_EQ(again->Grid->FixedFont().pointSize(), 13);
}

TEST_F(ChartFormTest, BandsActionStoresTheChoiceAndLinesActionsSwitchTheGrid) {
    TestChart* chart = open(6);
    EXPECT_TRUE(chart->BandsOn());
    chart->acShowBands->trigger();
    EXPECT_FALSE(chart->Grid->Bands());
    EXPECT_EQ(chart->BandsMode(), 0);
    EXPECT_FALSE(cfg->GridBands(QStringLiteral("chart6")));
    // Turning off the horizontal lines must leave the vertical ones on, as each direction has its
    // own switch.
    chart->acHorzLines->trigger();
    EXPECT_FALSE(chart->HorzLinesOn());
    EXPECT_TRUE(chart->VertLinesOn());
    // A refill keeps what the user chose.
    chart->FillGrid();
    EXPECT_FALSE(chart->HorzLinesOn());
    EXPECT_FALSE(chart->Grid->Bands());
}

// ---- Picks and drawings ----

TEST_F(ChartFormTest, PicksForAnotherRangeClearEveryChartsPicksFirst) {
    TestChart* chart = open(6);
    // Works on a separate record: chart 3 gets a pick of number 12, the record's last drawing is
    // set to the history's range end, and RankNumbers hands it back to the history. With a
    // matching range, the first StoreQindlePicks must add chart 6's pick and keep chart 3's.
    tPicksRecord old = history().Picks();
    tPickBytes three{};
    three[12] = 1;
    StoreChartPicks(old, '3', three);
    picks::SetRecordLast(old, history().RangeLast());
    history().RankNumbers(old);

    tChartPicks mine;
    InitQindlePicks(mine, history().RangeFirst(), history().RangeLast());
    mine.flags[7] = 1;
    chart->StoreQindlePicks('6', mine);
    EXPECT_TRUE(picks::SlotSet(history().Picks(), picks::SlotOfCode('3')).Has(12));
    EXPECT_TRUE(picks::SlotSet(history().Picks(), picks::SlotOfCode('6')).Has(7));

    // Starting at 2 instead of 1 makes this a different range. Picks of two ranges must not mix in
    // one record, so the picks of charts 3 and 6 are emptied before chart 7's are stored.
    InitQindlePicks(mine, 2, history().RangeLast());
    mine.flags[9] = 1;
    chart->StoreQindlePicks('7', mine);
    EXPECT_FALSE(picks::SlotSet(history().Picks(), picks::SlotOfCode('3')).Has(12));
    EXPECT_FALSE(picks::SlotSet(history().Picks(), picks::SlotOfCode('6')).Has(7));
    EXPECT_TRUE(picks::SlotSet(history().Picks(), picks::SlotOfCode('7')).Has(9));
    EXPECT_EQ(picks::RecordLast(history().Picks()), history().RangeLast());
}

TEST_F(ChartFormTest, PickMarksFollowTheShowPicksSetting) {
    tChartPicks p;
    InitQindlePicks(p, 1, 9);
    p.flags[5] = 1;
    EXPECT_EQ(QindlePickMark(p, 5), QStringLiteral("*"));
    EXPECT_EQ(QindlePickMark(p, 6), QStringLiteral("  "));
    // The mark function is given only the picks and the number, so it looks up the setting on each
    // call. Both marks without a pick are two spaces, not an empty text.
    cfg->ShowQindlePicks = false;
    EXPECT_EQ(QindlePickMark(p, 5), QStringLiteral("  "));
}

TEST_F(ChartFormTest, NumberInDrawingReadsThePositionsOfTheBonusMode) {
    loadGame(fixture::Game{6, 1, 49, 0});
    tHvh& h = history();
    // Writes straight into the record of drawing 3: numbers 1 to 6 in the six main positions and
    // 40 in the seventh, the bonus position. The cases below rest on this layout.
    std::uint8_t* rec = h.DrawingRecord(3);
    for (int p = 0; p < 6; ++p)
        rec[hvhrec::Numbers + p] = std::uint8_t(p + 1);
    rec[hvhrec::Numbers + 6] = 40;
    TestChart* chart = open(6);
    // Mode 1 searches all seven positions, mode 2 the first six and mode 3 only the seventh.
    // Number 6 in the last main position tests the edge of mode 2. Drawings 0 and 61 lie outside
    // the 60 drawings and must give false.
    struct Case {
        int mode, n, d;
        bool in;
    } cases[] = {{1, 40, 3, true}, {2, 40, 3, false}, {3, 40, 3, true},  {3, 1, 3, false},
                 {2, 6, 3, true},  {1, 6, 3, true},   {1, 6, 61, false}, {1, 6, 0, false}};
    for (const Case& c : cases) {
        // The mode is set on the history, not through the chart, so NumberInDrawing must take it
        // from there at each call.
        h.SetBonusMode(tBonusMode(c.mode));
        EXPECT_EQ(chart->NumberInDrawing(c.n, c.d), c.in) << c.mode << " " << c.n << " " << c.d;
    }
}

// ---- Placement, range end and fitting ----

TEST_F(ChartFormTest, TheStoredDefaultSizeSizesNewChartsAndTheActionStoresIt) {
    // Stored before the chart opens, because a new chart takes its size at creation. The tick on
    // the action tells that a default size is stored.
    cfg->SetDefaultChartSize(QPoint(700, 450));
    TestChart* chart = open(6);
    EXPECT_EQ(chart->size(), QSize(700, 450));
    EXPECT_TRUE(chart->acSetDefSize->isChecked());
    chart->acSetDefSize->trigger(); // unticked: forgotten
    // A size of 0 by 0 stands for no stored default.
    EXPECT_EQ(cfg->GetDefaultChartSize(), QPoint(0, 0));
    chart->resize(640, 420);
    chart->acSetDefSize->trigger();
    EXPECT_EQ(cfg->GetDefaultChartSize(), QPoint(640, 420));
}

TEST_F(ChartFormTest, TheRangeDialogSetsTheRangeAndRecomputesOnlyWhenAccepted) {
    TestChart* chart = open(6);
    journal().clear();
    auto setText = [](QDialog& d, const char* name, const QString& text) {
        auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        // QLineEdit emits editingFinished on Return or loss of focus, not on setText, so the
        // signal is sent by hand for the dialog to see the edit as completed.
        emit edit->editingFinished();
    };
    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [](QDialog& d) { d.reject(); });
    chart->acRange->trigger();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(history().RangeLast(), 55);

    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [&](QDialog& d) {
        setText(d, "edStart", QStringLiteral("10"));
        setText(d, "edStop", QStringLiteral("50"));
        d.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    chart->acRange->trigger();
    EXPECT_EQ(history().RangeFirst(), 10);
    EXPECT_EQ(history().RangeLast(), 50);
    // The order counts: the chart recomputes before the main window is told of the new range.
    EXPECT_EQ(journal(), (QStringList{"recalc 6", "main"}));
    EXPECT_EQ(chart->lbRange->text(), cfg->RangeCaption());
}

TEST_F(ChartFormTest, RangeEndGoesToTheLastDrawingAndWithCtrlCoversTheLastStructure) {
    // The drawings are three days apart from 1 January 2024. Drawing 21 therefore falls 60 days
    // later, on 1 March of that leap year, the very day the structure begins.
    AddStructure(history().Header(), QDate(2024, 3, 1), 49); // drawing 21 is the first on or after it
    history().SetRangeEnd(40);
    history().SetRangeStart(5);
    TestChart* chart = open(6);
    journal().clear();
    // The argument stands for the Ctrl key. Without it only the range end moves, to drawing 60,
    // and the start stays at 5.
    chart->acRangeEndExecute(false);
    EXPECT_EQ(history().RangeLast(), 60);
    EXPECT_EQ(history().RangeFirst(), 5);
    EXPECT_EQ(journal(), (QStringList{"recalc 6", "main"}));
    chart->acRangeEndExecute(true);
    EXPECT_EQ(history().RangeFirst(), 21);
    EXPECT_EQ(history().RangeLast(), 60);
}

TEST_F(ChartFormTest, FitGridWidthWidensTheFormWithinTheScreenWhenTheSettingAllows) {
    TestChart* chart = open(6);
    chart->colCount = 30;
    chart->FillGrid();
    for (int c = 0; c < 30; ++c)
        chart->Grid->SetColWidth(c, 70);
    // The form is moved off the left edge so that the final position of 0 shows that fitting moved
    // it as well.
    chart->move(50, 20);
    cfg->SetFormFitsGrid(false);
    const int before = chart->width();
    chart->FitGridWidth();
    EXPECT_EQ(chart->width(), before);
    cfg->SetFormFitsGrid(true);
    chart->FitGridWidth();
    // 2100 pixels of columns do not fit: the form takes the screen's width from its left edge.
    const QRect screen = chart->screen()->availableGeometry();
    // The frame is measured, not the client area, because the window borders must fit on the
    // screen too.
    EXPECT_EQ(chart->frameGeometry().width(), screen.width());
    EXPECT_EQ(chart->x(), 0);
}

// ---- Window furniture ----

TEST_F(ChartFormTest, StatusPanelShowsFileAndRangeAndTheToolBarItsMask) {
    TestChart* chart = open(6);
    EXPECT_EQ(chart->lbFile->text(), QStringLiteral("game.hvh (60)"));
    EXPECT_EQ(chart->lbFile->toolTip(),
              QStringLiteral("File %1 contains 60 drawings.").arg(root + QStringLiteral("hist/game.hvh")));
    EXPECT_EQ(chart->lbRange->text(), cfg->RangeCaption());
    // 127 has bits 0 to 6 set, and 0x1C takes out bits 2, 3 and 4, the last being the bonus-only
    // button. This game has no bonus numbers. What remains is 99.
    EXPECT_EQ(chart->ToolbarMask(), 127u & ~0x1Cu);
    // The mask replaces the whole set of controls instead of adding to it, so the switch button,
    // which is not asked for, ends up hidden.
    chart->SetToolbarButtons((1u << 12) | (1u << 13) | (1u << 16) | 1u);
    EXPECT_FALSE(chart->btnNumber->isHidden());
    EXPECT_FALSE(chart->udNumber->isHidden());
    EXPECT_FALSE(chart->cbAstroSign->isHidden());
    EXPECT_TRUE(chart->btnSwitchChart->isHidden());
    // Shown controls stand left to right without overlapping.
    EXPECT_LE(chart->btnPrint->geometry().right(), chart->btnNumber->x());
    // QRect::right() is the last pixel inside the rectangle, so a strict comparison excludes
    // overlap even when two controls touch.
    EXPECT_LT(chart->btnNumber->geometry().right(), chart->udNumber->x());
    EXPECT_LT(chart->udNumber->geometry().right(), chart->cbAstroSign->x());
}

TEST_F(ChartFormTest, ActionsCarryTheirShortcuts) {
    TestChart* chart = open(6);
    struct Case {
        QAction* action;
        QList<QKeySequence> keys;
    } cases[] = {
        {chart->acPrint, {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_F2)}},
        {chart->acPrintGraph, {}},
        {chart->acPrintNow, {QKeySequence(Qt::CTRL | Qt::Key_F2)}},
        {chart->acRange, {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F3)}},
        {chart->acGridHints, {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {chart->acPbBonus, {QKeySequence(Qt::ALT | Qt::Key_B)}},
        {chart->acSwitchChart, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {chart->acPickNumber, {QKeySequence(Qt::CTRL | Qt::Key_F)}},
    };
    // Whole lists are compared, so the order counts as well: the first entry is the one Qt treats
    // as primary.
    for (const Case& c : cases)
        EXPECT_EQ(c.action->shortcuts(), c.keys) << c.action->objectName().toStdString();
    // Having a shortcut does not make an action available: on this grid tab it is neither visible
    // nor enabled.
    EXPECT_FALSE(chart->acPickNumber->isVisible());
    EXPECT_FALSE(chart->acPickNumber->isEnabled());
    int named = 0;
    for (const QAction* a : chart->findChildren<QAction*>())
        if (a->objectName().startsWith(QStringLiteral("ac"))) ++named;
    // Counts every action under the form whose object name begins with "ac". Adding or removing
    // one means changing this number.
    EXPECT_EQ(named, 30);
    EXPECT_TRUE(chart->acPrint->isEnabled());
}

class ChartPrintTest : public ChartPrintingTest {};

TEST_F(ChartPrintTest, PrintNowPrintsTheGridWithTheStoredSettings) {
    TestChart* chart = open(6);
    journal().clear();
    testsupport::dialogs().expectSaveFile(pdf); // the PDF file printer asks for its file
    chart->acPrintNow->trigger();
    // The 0 means no dialog was asked for. The callback that fills in the job's notes runs all the
    // same, so a chart can rely on it for both print commands.
    EXPECT_EQ(journal(), (QStringList{"print 0", "after the dialog", "printed"}));
    EXPECT_TRUE(testsupport::readAll(pdf).startsWith("%PDF-"));
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("chart6"), QStringLiteral("Portrait")));
    // Printing at once stores nothing: the printer settings change only through the dialog.
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("Printer"), QStringLiteral("PrinterID")));
}

TEST_F(ChartPrintTest, PrintShowsTheDialogAndKeepsTheOrientationChosenThere) {
    TestChart* chart = open(6);
    journal().clear();
    testsupport::dialogs().expectForm(QStringLiteral("Test chart Test game"), [this](QDialog& d) {
        auto& form = static_cast<TPrintReady&>(d);
        form.rbLandscape->click();
        // Queued from inside the print dialog's handler and before the click, because clicking
        // Print is what makes the PDF printer ask for its file.
        testsupport::dialogs().expectSaveFile(pdf);
        form.BtnPrint->click();
    });
    chart->acPrint->trigger();
    EXPECT_EQ(journal(), (QStringList{"print 1", "after the dialog", "printed"}));
    // The default passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart6"), QStringLiteral("Portrait"), true));

    // Cancelled: nothing printed, nothing stored.
    journal().clear();
    testsupport::dialogs().expectForm(QStringLiteral("Test chart"), [](QDialog& d) { d.reject(); });
    chart->acPrint->trigger();
    // The callback did not run either: once a dialog is shown, it is called only if the dialog is
    // accepted.
    EXPECT_EQ(journal(), (QStringList{"print 1"}));
}

TEST_F(ChartPrintTest, AGraphTabPrintsThroughTheGraphsDialogForBothCommands) {
    TestChart* chart = open(6);
    chart->tabset1->setCurrentIndex(2);
    // On the graph tab, TestChart goes to PrintGraphTab before it looks at showDialog, so printing
    // at once opens the dialog too. Landscape has to be preset by the time the dialog appears.
    for (QAction* a : {chart->acPrint, chart->acPrintNow}) {
        testsupport::dialogs().expectForm(QStringLiteral("Print Graph"), [](QDialog& d) {
            EXPECT_EQ(static_cast<QPrintDialog&>(d).printer()->pageLayout().orientation(),
                      QPageLayout::Landscape);
            d.reject();
        });
        a->trigger();
    }
}

TEST_F(ChartFormTest, SwitchChartClosesAndAsksTheMainWindowForItsPicker) {
    struct Catcher : QObject {
        int picks = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (int(e->type()) == WM_PICKCHART) ++picks;
            // The filter only counts; returning false lets the event travel on to the main window.
            // The catcher is a local object that dies before TearDown deletes the window, and Qt
            // drops a filter when its object is destroyed.
            return false;
        }
    } catcher;
    main->installEventFilter(&catcher);
    TestChart* chart = open(6);
    chart->acSwitchChart->trigger();
    EXPECT_FALSE(cfg->IsChartOpen(6));
    // The request is posted, not sent, so it has to be delivered by hand before it can be counted.
    QCoreApplication::sendPostedEvents(main.get());
    EXPECT_EQ(catcher.picks, 1);
}

TEST_F(ChartFormTest, StatusPanelClicksToggleFullHeightAndWidth) {
    TestChart* chart = open(6);
    const QRect before = chart->geometry();
    chart->pnStatusContextPopup();
    EXPECT_TRUE(chart->FullWidth());
    EXPECT_NE(chart->geometry().width(), before.width());
    chart->pnStatusContextPopup();
    EXPECT_FALSE(chart->FullWidth());
    EXPECT_EQ(chart->geometry().width(), before.width());
    EXPECT_EQ(chart->geometry().left(), before.left());

    // The starting state is read and not assumed, so only the toggling is tested.
    const bool full = chart->FullHeight();
    chart->pnStatusClick();
    EXPECT_NE(chart->FullHeight(), full);
}

TEST_F(ChartFormTest, FullWidthNarrowsToTheStoredDefaultWidthEvenBesideAScreenWideMainWindow) {
    const QRect wa = QGuiApplication::primaryScreen()->availableGeometry();
    main->setGeometry(wa.left(), wa.top(), wa.width(), wa.height() / 2);
    TestChart* chart = open(6);
    ASSERT_TRUE(chart->FullWidth());
    // Stored after the chart has opened, so it cannot have shaped the window at creation and is
    // used only when full width is switched off.
    cfg->SetDefaultChartSize(QPoint(500, 300));
    chart->pnStatusContextPopup();
    EXPECT_FALSE(chart->FullWidth());
    EXPECT_EQ(chart->geometry().width(), 500);
    // With no default stored, a screen-wide main window gives half the screen.
    cfg->SetDefaultChartSize(QPoint(0, 0));
    chart->setGeometry(chart->geometry().left(), chart->geometry().top(), wa.width(), 300);
    chart->pnStatusContextPopup(); // not full: remembers this width and fills the screen
    chart->pnStatusContextPopup(); // full and equal to the remembered width
    EXPECT_EQ(chart->geometry().width(), wa.width() / 2);
}

TEST_F(ChartFormTest, GridLinesAChartSwitchedOffWhileBeingCreatedSurviveItsFirstFill) {
    // The line switch must be set between construction and FormCreate, so the class is registered
    // anew with a maker that sets it. FormCreate then turns the vertical lines off before Recalc
    // fills the grid for the first time. TearDown restores the former class.
    RegisterChartClass(7, [] {
        auto* chart = new TestChart(7);
        chart->vertLinesOffAtCreate = true;
        return chart;
    });
    TestChart* chart = open(7);
    EXPECT_FALSE(chart->VertLinesOn());
    EXPECT_FALSE(chart->acVertLines->isChecked());
    EXPECT_TRUE(chart->HorzLinesOn());
}

TEST_F(ChartFormTest, PlotStylesReachTheGraphOnlyWhileItShows) {
    TestChart* chart = open(6);
    chart->acPlotBars->trigger();
    // The graph is hidden on tab 0, so the command must leave the style at 0 and not save the
    // choice for later.
    EXPECT_EQ(chart->PlotStyle(), 0);
    chart->tabset1->setCurrentIndex(2);
    EXPECT_FALSE(chart->peGraph1->isHidden());
    EXPECT_FALSE(chart->btnPlotBars->isHidden());
    chart->acPlotBars->trigger();
    EXPECT_EQ(chart->PlotStyle(), 1);
    EXPECT_EQ(chart->peGraph1->Model().Method(), ui::PlotMethod::Bar);
    // The graph's quick style has its own numbering: bars are plot style 1 but quick style 4.
    EXPECT_EQ(chart->peGraph1->Model().QuickStyle(), 4);
    chart->acBestCurve->trigger();
    EXPECT_EQ(chart->peGraph1->Model().Method(), ui::PlotMethod::PointsBestCurve);
    EXPECT_EQ(chart->peGraph1->Model().QuickStyle(), 2);
}

} // namespace
