// The hit-with window as its three entry points show it: caption, tab, status panels, grid, sorting,
// graphs, range actions and printing, driven through the dialog service.
#include "fmHitWith.h"
#include "ChartFixture.h"
#include "Fmt.h"
#include "Graph.h"
#include "Input.h"
#include "Printers.h"
#include "TarqNumbers.h"
#include "fmPrintReady.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

using namespace charttest;

namespace {

// Each test registers its checks with expect first and then calls an entry point. The checks run
// inside that call, while the window is up, and the shown flag tells the test afterwards that they
// ran at all.
class HitWithForm : public ChartTest {
protected:
    // Runs an entry point; drive sees the window while it is up.
    void expect(const QString& caption, std::function<void(THitWith&)> drive) {
        // Cleared for each expectation, so a test that opens two windows cannot pass its second
        // check on the first window's flag.
        shown = false;
        // drive is captured by copy because this handler runs after expect has returned, when the
        // entry point opens the dialog.
        testsupport::dialogs().expectForm(caption, [this, drive](QDialog& d) {
            // The window is looked up as a child of the dialog. If it is absent, the ASSERT leaves
            // the handler before shown is set, and the test's final check fails too.
            auto* hw = d.findChild<THitWith*>();
            ASSERT_NE(hw, nullptr);
            shown = true;
            drive(*hw);
            // Still reached when an ASSERT inside drive fails, since that only returns from drive.
            d.reject();
        });
    }
    std::vector<int> shownDraws(THitWith& hw) {
        std::vector<int> draws;
        // Row 0 holds the headings, so the data starts at row 1; column 0 holds the drawing
        // number.
        for (int r = 1; r < hw.Grid->RowCount(); ++r)
            draws.push_back(hw.Grid->DisplayText(0, r).toInt());
        return draws;
    }
    bool shown = false;
};

TEST_F(HitWithForm, ACellShowsTheDrawingsWithTheirSkipsAndSummary) {
    // The first two numbers of drawing 10, both of them.
    const std::uint8_t* rec = history().DrawingRecord(10) + hvhrec::Numbers;
    // Built with a trailing dash, as in "05-12-"; left(5) cuts it to the "05-12" that the captions
    // show.
    const QString numbers =
        TwoDigitText(rec[0]) + QStringLiteral("-") + TwoDigitText(rec[1]) + QStringLiteral("-");
    expect(QStringLiteral("HITS-WITH"), [&](THitWith& hw) {
        const std::vector<int>& draws = hw.List().Draws();
        // Guards draws[0] and draws.back() below, which need at least one hit.
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(hw.windowTitle(), QStringLiteral("%1 HITS-WITH %2").arg(draws.size()).arg(numbers.left(5)));
        EXPECT_EQ(hw.TabCaption(0), QStringLiteral("1. Hits-With (%1 Drawings)").arg(draws.size()));
        EXPECT_EQ(hw.Grid->RowCount(), int(draws.size()) + 1);
        EXPECT_EQ(hw.Grid->ColCount(), 6);
        EXPECT_EQ(hw.Grid->DisplayText(1, 0), QStringLiteral("Skipped"));
        EXPECT_EQ(shownDraws(hw), draws);
        // The range starts at drawing 1, so a first hit in drawing 3 has skipped 2.
        EXPECT_EQ(hw.Grid->DisplayText(1, 1), QString::number(draws[0] - 1));
        EXPECT_TRUE(hw.Grid->DisplayText(4, 1).contains(QStringLiteral("<b>")));
        EXPECT_EQ(hw.StatusPanel(0)->text(), QStringLiteral("Hits  %1").arg(draws.size()));
        // The range ends at drawing 55; a last hit in drawing 50 would give "Out  5".
        EXPECT_EQ(hw.StatusPanel(1)->text(), QStringLiteral("Out  %1").arg(55 - draws.back()));
        EXPECT_TRUE(hw.StatusPanel(5)->text().startsWith(QStringLiteral("Out/Median  ")));

        // A new column starts descending; the drawing column ascending.
        hw.GridClickCell(1, 0);
        EXPECT_EQ(hw.SortDirection(), -1);
        // RowDraw turns a grid row into a position in the list, which is what Skip takes, not a
        // drawing number. Descending order puts the largest skip in row 1, and ties are allowed.
        const int first = hw.RowDraw(1);
        for (int r = 2; r < hw.Grid->RowCount(); ++r)
            EXPECT_GE(hw.List().Skip(first, 1), hw.List().Skip(hw.RowDraw(r), 1));
        hw.GridClickCell(1, 0);
        EXPECT_EQ(hw.SortDirection(), 1);
        hw.GridClickCell(0, 0);
        EXPECT_EQ(shownDraws(hw), draws);

        // Graph tabs: co-hits per number, sorted by a click on the value axis title and back.
        hw.tabset1->setCurrentIndex(1);
        // isVisibleTo asks about visibility relative to hw, so the answer does not depend on the
        // window itself being on screen.
        EXPECT_TRUE(hw.peGraph1->isVisibleTo(&hw));
        // Both graph tabs fill this one model, so the reference stays good after the switch to tab
        // 2, where the points change from the 49 numbers to the listed drawings.
        const ui::GraphModel& m = hw.peGraph1->Model();
        EXPECT_EQ(m.PointCount(), 49);
        EXPECT_EQ(m.PointLabels().value(0), QStringLiteral("01"));
        hw.GraphYAxisClick();
        EXPECT_LE(m.Series(0).values.front(), m.Series(0).values.back());
        hw.GraphXAxisClick();
        EXPECT_EQ(m.PointLabels().value(0), QStringLiteral("01"));
        hw.tabset1->setCurrentIndex(2);
        EXPECT_EQ(m.PointCount(), int(draws.size()));
        EXPECT_EQ(m.PointAxisTitle(),
                  QStringLiteral("Skips Between hits with %1 in Test game").arg(numbers.left(5)));
    });
    ShowHitWithCell(numbers, 2, false);
    EXPECT_TRUE(shown);
}

TEST_F(HitWithForm, ListAndGroupShowTheGivenDrawingsUnderTheCallersCaption) {
    expect(QStringLiteral("Chart 5 - All 3 Hits of 07."), [&](THitWith& hw) {
        EXPECT_TRUE(hw.List().ListMode());
        EXPECT_EQ(shownDraws(hw), (std::vector<int>{3, 10, 11}));
        EXPECT_EQ(hw.TabCaption(0), QStringLiteral("1. Hits-With"));
        // The last given drawing is 11 and the range ends at 55: 55 - 11 = 44.
        EXPECT_EQ(hw.StatusPanel(1)->text(), QStringLiteral("Out  44"));
        // Drawings 3, 10 and 11 skip 2, 6 and 0; sorted as 0, 2, 6 the middle one is 2 and the
        // longest 6.
        EXPECT_EQ(hw.StatusPanel(3)->text(),
                  QStringLiteral("Med  %1").arg(Fmt(QStringLiteral("%.1n"), {2.0})));
        EXPECT_EQ(hw.StatusPanel(4)->text(), QStringLiteral("Longest  6"));
        // The graphs name the group as "any k of" the numbers, k being 0 for a given list.
        hw.tabset1->setCurrentIndex(1);
        EXPECT_EQ(hw.peGraph1->Model().PointAxisTitle(),
                  QStringLiteral("Numbers that hit with any 0 of 07 in Test game"));
    });
    ShowHitWithGroup({3, 10, 11}, QStringLiteral("07"), QStringLiteral("Chart 5 - All 3 Hits of 07."));
    EXPECT_TRUE(shown);

    // A plain list comes without chosen numbers, unlike the group above, which names 07.
    expect(QStringLiteral("Found"), [&](THitWith& hw) { EXPECT_EQ(hw.List().ChosenCount(), 0); });
    ShowHitWithList({5}, QStringLiteral("Found"));
    EXPECT_TRUE(shown);
}

TEST_F(HitWithForm, ClicksOnTheGraphsTitlesSortAndUnsortTheNumbers) {
    expect(QStringLiteral("Found"), [&](THitWith& hw) {
        hw.tabset1->setCurrentIndex(1);
        ui::Graph& graph = *hw.peGraph1;
        // The size is fixed before the clicks because the scene below is laid out for
        // graph.size().
        graph.resize(800, 500);
        const ui::GraphModel& m = graph.Model();
        auto click = [&](const QString& role) {
            // Title items are found by the role text stored under data key 0. The scene is asked
            // for at the widget's own size, so an item's scene position serves as the mouse
            // position too.
            for (QGraphicsItem* item : m.SceneFor(graph.size()).items())
                if (item->data(0).toString() == role) {
                    const QPointF at = item->sceneBoundingRect().center();
                    // Only a release is sent, with no press before it, so the graph has to react
                    // to the release.
                    QMouseEvent e(QEvent::MouseButtonRelease, at, graph.mapToGlobal(at), Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(&graph, &e);
                    // Leaves after the first match; falling out of the loop would report the role
                    // as not found.
                    return;
                }
            ADD_FAILURE() << role.toStdString();
        };
        // A copy, since m is a reference to the live model and its labels change with each sort.
        const QStringList numberOrder = m.PointLabels();
        click(QStringLiteral("axis"));
        EXPECT_NE(m.PointLabels(), numberOrder);
        click(QStringLiteral("pointtitle"));
        EXPECT_EQ(m.PointLabels(), numberOrder);
    });
    ShowHitWithList({3, 10, 11, 20, 30, 40}, QStringLiteral("Found"));
    EXPECT_TRUE(shown);
}

TEST_F(HitWithForm, AnEmptyResultKeepsOneEmptyRowAndTheDesignTexts) {
    expect(QStringLiteral("0 HITS-WITH 50-51"), [&](THitWith& hw) {
        // The heading row plus one blank row.
        EXPECT_EQ(hw.Grid->RowCount(), 2);
        EXPECT_EQ(hw.Grid->DisplayText(0, 1), QString());
        EXPECT_EQ(hw.StatusPanel(0)->text(), QStringLiteral("Hits: "));
        EXPECT_EQ(hw.StatusPanel(5)->text(), QStringLiteral("OUT/MED"));
        // The range actions refill but never search again.
        hw.acRangeUp->trigger();
        // The action moves the end of the shared history's range from 55 to 56, while the list
        // stays empty.
        EXPECT_EQ(history().RangeLast(), 56);
        EXPECT_TRUE(hw.List().Draws().empty());
    });
    // Numbers above the game's highest are never drawn.
    ShowHitWithCell(QStringLiteral("50-51"), 2, false);
    EXPECT_TRUE(shown);
}

TEST_F(HitWithForm, EscapeClosesTheWindow) {
    // Registered directly and not through expect, which would reject the dialog itself and hide
    // whether Escape had closed it.
    testsupport::dialogs().expectForm(QStringLiteral("HITS-WITH"), [](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        ASSERT_NE(hw, nullptr);
        bool finished = false;
        QObject::connect(&d, &QDialog::finished, [&finished] { finished = true; });
        // The key goes to the grid, so this also checks that the grid does not swallow Escape.
        keyClick(hw->Grid, Qt::Key_Escape);
        EXPECT_TRUE(finished);
    });
    ShowHitWithCell(QStringLiteral("07"), 1, false);
}

TEST_F(HitWithForm, TheGridPrintsUnderItsCaption) {
    // Reports no system printers, so the output goes to the file named in the save dialog.
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    const QString pdf = root + QStringLiteral("hw.pdf");
    testsupport::dialogs().expectForm(QStringLiteral("HITS-WITH"), [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        // Each answer is registered before the action that needs it: the print form before acPrint
        // is triggered, the save name before the print button is clicked.
        testsupport::dialogs().expectForm(QStringLiteral("HIT WITH CHART"), [&](QDialog& p) {
            auto& form = static_cast<TPrintReady&>(p);
            testsupport::dialogs().expectSaveFile(pdf);
            form.BtnPrint->click();
        });
        hw->acPrint->trigger();
        d.reject();
    });
    ShowHitWithCell(QStringLiteral("07"), 1, false);
    EXPECT_TRUE(testsupport::readAll(pdf).startsWith("%PDF-"));
    // The orientation key is read, never written.
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("chart-hw"), QStringLiteral("Portrait")));
    // The printer source is global, so it is reset here to keep the empty printer list out of
    // later tests.
    ui::SetSystemPrinterSource(nullptr);
}

} // namespace
