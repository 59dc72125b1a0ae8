// Chart 4 opened through the registry: its tabs, the grid of drawings since each hit, picks, the painted
// views with their keys, guide, export and printing, and the settings it keeps.
#include "ChartFixture.h"
#include "HintWindow.h"
#include "Printers.h"
#include "TestEnv.h"
#include "fmChart4.h"
#include "fmChart4View.h"
#include "fmPrintReady.h"
#include "hvhPicks.h"

#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QtTest/QTest>

using namespace charttest;
using chart4::CellLeft4a;

namespace {

// Drives chart 4 through its widgets, keys and actions, then checks what the grid, the painted
// views and the settings hold. Every test gets its form from open4, and a test that needs another
// history loads it before that call. Expected grid texts are computed from the history, those of
// the views largely from the chart's own skip statistics. A test that opens a dialog registers its
// answer first, because the callback runs and closes the dialog while the triggering action is
// still in progress.
class Chart4Test : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        // An empty printer list keeps the tests independent of the printers installed on the
        // machine. It is set before open4 runs, so the form meets this list from the start.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override {
        // The printer source is global to the process, so it is reset here; otherwise later tests
        // in the same program would inherit the empty list.
        ui::SetSystemPrinterSource(nullptr);
        ChartTest::TearDown();
    }
    TChart4* open4() {
        auto* chart = openChart<TChart4>(4);
        // A fixed size makes the column and scroll positions repeatable. The event run that
        // follows lets the resize and layout take effect before a test measures anything.
        if (chart) chart->resize(900, 600);
        QApplication::processEvents();
        return chart;
    }
};

} // namespace

TEST_F(Chart4Test, OpensOnTheGridWithItsPicks) {
    TChart4* chart = open4();
    ASSERT_NE(chart, nullptr);
    // Stops the test here on a wrong count, since the tab texts below are read by index up to 2.
    ASSERT_EQ(chart->tabset1->count(), 3);
    EXPECT_EQ(chart->tabset1->tabText(0), QStringLiteral("4. Orrumel Chart ®"));
    EXPECT_EQ(chart->tabset1->tabText(2), QStringLiteral("4b. - Numeric Chart"));
    // The chart's own options: caption, category and whether tab 0 shows them.
    const struct {
        const char* name;
        const char* caption;
        const char* category;
        bool shown;
    } actions[] = {{"acScalePatterns", "Scale Stock Market Patterns", "Options", false},
                   {"acShowHits", "Show Hits vs Over/Under", "Options", false},
                   {"acHide4aGuide", "Hide 4a Vertical Guide", "Layout", false},
                   {"acHilightHits", "Hilight Hits ('##')", "Options", true}};
    // The form opens on tab 0, so the shown flag is what that tab allows: of these four actions,
    // only the hit highlighting applies to the grid.
    for (const auto& a : actions) {
        const QAction* action = chart->findChild<QAction*>(QString::fromLatin1(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(a.caption));
        EXPECT_EQ(action->property("category").toString(), QString::fromLatin1(a.category));
        EXPECT_EQ(action->isVisible(), a.shown) << a.name;
    }
    const tHvh& h = history();
    // The range ends before the last drawing: picks drawn next / picks.
    EXPECT_EQ(chart->lbPicks->text(),
              QStringLiteral("%1/%2").arg(chart->Picks().CorrectCount).arg(chart->Picks().PickCount));
    EXPECT_FALSE(chart->lbPicks->isHidden());
    ui::StringGrid& g = *chart->Grid;
    // 55 drawings plus a heading row at the top and its repeat at the bottom, so row d is drawing
    // d and row 56 is the second heading.
    ASSERT_EQ(g.RowCount(), 55 + 2);
    // Two columns come before the numbers, so number n stands in column n + 1: 1 in column 2 and
    // 49 in column 50, the last one.
    ASSERT_EQ(g.ColCount(), 49 + 2);
    EXPECT_EQ(g.DisplayText(0, 0), " Draw#");
    EXPECT_EQ(g.DisplayText(0, 10), "10");
    // Each number column: its hits marked, the drawings since the last hit counted otherwise.
    for (int n = 1; n <= 49; ++n)
        for (int d = 1; d <= 55; ++d) {
            // ASSERT rather than EXPECT in this loop ends the test at the first wrong cell; a
            // general fault would otherwise report up to 49 * 55 = 2695 failures.
            const QString text = g.DisplayText(n + 1, d);
            if (h.DrawingHasNumber(n, d))
                ASSERT_EQ(text, "<p align=\"center\"><b>##</b></p>") << n << " in " << d;
            else
                ASSERT_EQ(text, QString::number(h.DrawsBackToHit(n, d))) << n << " in " << d;
        }
    // The headings carry each number with its pick mark.
    for (int n = 1; n <= 49; ++n) {
        // Picked is indexed by the lotto number itself, not from zero, so entry n belongs to grid
        // column n + 1.
        const bool picked = chart->Patterns().Picked[std::size_t(n)] != 0;
        EXPECT_EQ(g.DisplayText(n + 1, 0).contains(u'*'), picked) << n;
        EXPECT_EQ(g.DisplayText(n + 1, 56), g.DisplayText(n + 1, 0));
    }
    // Every second number column is banded; hits are yellow.
    EXPECT_EQ(chart->BandsMode(), 2);
    // The picks went to the history's record under '4'.
    EXPECT_EQ(picks::RecordLast(h.Picks()), 55);
}

TEST_F(Chart4Test, ViewsScrollByKeysAndKeepTheirSettings) {
    TChart4* chart = open4();
    TChart4View& v = *chart->View;
    chart->resize(420, 500); // fewer columns than drawings
    // Tab 0: the keys stay with the grid.
    EXPECT_FALSE(chart->FormKeyDown(Qt::Key_PageDown));
    chart->tabset1->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(v.isVisible());
    EXPECT_FALSE(chart->Grid->isVisible());
    // The steps below use the positions 0, 1, maximum - 1 and maximum. They are four different
    // values only when the maximum is above 2, which is why the window was narrowed first.
    ASSERT_GT(v.sbHorz->maximum(), 2);
    // 4a opens at the range end, next to OUT.
    EXPECT_EQ(v.CellText(3, 0), "55");
    EXPECT_EQ(v.CellText(2, 1), QString::number(chart->Stats().Skip(1, 0)));
    // One key press and the scroll positions expected after it. The steps build on each other, so
    // their order matters.
    struct Step {
        int key;
        // -2 stands for one below the maximum. Both marks are needed because the maximum depends
        // on the column widths and is known only at run time.
        int horz; // -1: the maximum
        int vert;
    };
    // In 4a, End goes to 0, the oldest drawings, and Home to the maximum, the latest. A page is
    // ten rows: PageDown takes the vertical position from 1 to 11 and PageUp back to 1. The second
    // Up is pressed at 0 and must stay there.
    const Step steps[] = {
        {Qt::Key_End, 0, 0},     {Qt::Key_Right, 1, 0}, {Qt::Key_Home, -1, 0},
        {Qt::Key_Left, -2, 0},   {Qt::Key_Down, -2, 1}, {Qt::Key_PageDown, -2, 11},
        {Qt::Key_PageUp, -2, 1}, {Qt::Key_Up, -2, 0},   {Qt::Key_Up, -2, 0},
    };
    for (const Step& s : steps) {
        // The key counts as handled even when the bar is already at its end, as with the last Up.
        ASSERT_TRUE(chart->FormKeyDown(s.key));
        const int max = v.sbHorz->maximum();
        EXPECT_EQ(v.sbHorz->value(), s.horz == -1 ? max : s.horz == -2 ? max - 1 : s.horz) << s.key;
        // The expected row is capped, because a window that shows nearly all the numbers may have
        // a maximum below 11.
        EXPECT_EQ(v.sbVert->value(), std::min(s.vert, v.sbVert->maximum())) << s.key;
    }
    EXPECT_EQ(v.Layout().FirstNumber, 1);
    // The steps end one short of the maximum, so the first drawing column has moved from 55 to 54.
    EXPECT_EQ(v.CellText(3, 0), "54");
    // A click on a drawing column moves the guide there; its cell has a hint.
    const int x = CellLeft4a(v.Metrics(), v.pbox1->width(), 7) + 2;
    const int y = v.Metrics().HeaderHeight + 2;
    QTest::mouseClick(v.pbox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    // The guide is counted on the screen from the first drawing column, which is column 3: a click
    // in column 7 gives 7 - 3 = 4, whichever drawing is scrolled there.
    EXPECT_EQ(v.Guide(), 4);
    EXPECT_EQ(v.HintAt(QPoint(x, y)), v.CellHint(7, 1));
    EXPECT_TRUE(v.HintAt(QPoint(x, y)).startsWith(QStringLiteral("#01 ")));
    // Resting the mouse there shows that hint after the pause.
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 10, y), v.pbox1->mapToGlobal(QPointF(x + 10, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event is sent straight to the paint box, so the test does not depend on where the real
    // mouse pointer is.
    QApplication::sendEvent(v.pbox1, &move);
    // The hint comes from a timer, so the events must keep running while the test waits. It goes
    // on as soon as a text appears and gives up after 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.Hints()->HintText().isEmpty(); }, 2000));
    EXPECT_EQ(v.Hints()->HintText(), v.HintAt(QPoint(x + 10, y)));
    // The guide column hides and comes back at its screen column.
    chart->acHide4aGuide->trigger();
    EXPECT_TRUE(v.HideGuide());
    // The default passed here is the opposite of the expected value, so a setting that was never
    // written fails the check too.
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chart4"), QStringLiteral("hide4aguide"), false));
    chart->acHide4aGuide->trigger();
    EXPECT_FALSE(v.HideGuide());
    EXPECT_EQ(v.Guide(), 4);
    // The view's lines are its section's.
    chart->acHorzLines->trigger();
    EXPECT_FALSE(v.HorzLines());
    chart->tabset1->setCurrentIndex(2);
    // Read under chart4a after the switch to 4b: the change stays with 4a's section, while the
    // view now shows 4b's own lines, still on.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart4a"), QStringLiteral("horzlines"), true));
    EXPECT_TRUE(v.HorzLines());
    // 4b opens at skip 0, next to the number column.
    EXPECT_EQ(v.CellText(2, 0), "0");
    EXPECT_EQ(v.CellText(2, 1), QString::number(chart->Stats().Skip(1, 0)));
    ASSERT_TRUE(chart->FormKeyDown(Qt::Key_End));
    // End leads the opposite way from 4a: 4b starts at skip 0 and its highest skips lie at the
    // maximum.
    EXPECT_EQ(v.sbHorz->value(), v.sbHorz->maximum());
    EXPECT_FALSE(chart->FormKeyDown(Qt::Key_A));
}

// A right click on a view's heading row or fixed column makes the font commands the heading font's; one on
// a drawing cell makes them the cell font's again.
TEST_F(Chart4Test, ARightClickOnAViewsHeadingPicksTheHeadingFont) {
    TChart4* chart = open4();
    TChart4View& v = *chart->View;
    chart->resize(420, 500);
    for (const int tab : {1, 2}) {
        SCOPED_TRACE(tab == 1 ? "4a" : "4b");
        chart->tabset1->setCurrentIndex(tab);
        QApplication::processEvents();
        // The views place their columns differently: 4a needs the left edge of column 7 worked
        // out, while in 4b a point 5 pixels from the left already lies on a data column.
        const int x = tab == 1 ? CellLeft4a(v.Metrics(), v.pbox1->width(), 7) + 2 : 5;
        const QPoint heading(x, 2), cell(x, v.Metrics().HeaderHeight + 2);
        // The fixed columns are at the right edge of the paint box, so the point is measured back
        // from its width.
        const QPoint fixed(v.pbox1->width() - 3, v.Metrics().HeaderHeight + 2);
        struct Click {
            QPoint at;
            bool heading;
        };
        // The expected answers alternate, so a flag left over from the click before cannot pass as
        // the right one.
        for (const Click& c : {Click{heading, true}, Click{cell, false}, Click{fixed, true}}) {
            QTest::mouseClick(v.pbox1, Qt::RightButton, Qt::NoModifier, c.at);
            EXPECT_EQ(chart->HeadingClicked(), c.heading) << c.at.x() << "," << c.at.y();
        }
        QTest::mouseClick(v.pbox1, Qt::RightButton, Qt::NoModifier, heading);
        // Emitting the signal runs the menu's preparation without opening the menu, which would
        // wait for a user.
        emit chart->PopupMenu1->aboutToShow();
        EXPECT_EQ(chart->acFontLarger->text(), QStringLiteral("Increase Heading Font size"));
    }
}

TEST_F(Chart4Test, ShowHitsAndScalingRecompute) {
    TChart4* chart = open4();
    chart->tabset1->setCurrentIndex(2);
    chart->acShowHits->trigger();
    EXPECT_TRUE(chart->ShowHits());
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chart4"), QStringLiteral("showhits"), false));
    const int hits = chart->Stats().HitCount(1);
    // The hit count is computed from the statistics, so both forms are covered: three hits would
    // read "+3", none "-".
    EXPECT_EQ(chart->View->CellText(0, 1), hits > 0 ? "+" + QString::number(hits) : "-");
    // The starting value is read rather than assumed; the check is only that the action turns it
    // over and that its check mark follows.
    const bool scaled = cfg->ScaleChart4;
    chart->acScalePatterns->trigger();
    EXPECT_EQ(cfg->ScaleChart4, !scaled);
    EXPECT_EQ(chart->acScalePatterns->isChecked(), !scaled);
}

TEST_F(Chart4Test, ExportOfAViewTakesItsTexts) {
    TChart4* chart = open4();
    chart->tabset1->setCurrentIndex(1);
    QApplication::processEvents();
    QStringList seen;
    // The callback reads the grid while the export dialog is open, when it already holds the
    // view's texts instead of tab 0's.
    testsupport::dialogs().expectForm(QStringLiteral("Export Chart 4-a Grid to text"), [&](QDialog& d) {
        seen << chart->Grid->DisplayText(0, 0) << chart->Grid->DisplayText(3, 0)
             << chart->Grid->DisplayText(2, 1);
        d.reject();
    });
    chart->acExport->trigger();
    // This also proves that the dialog appeared, since the list would otherwise be empty. Column 3
    // of the heading reads 55, so the export starts with the latest drawing, as the view does.
    EXPECT_EQ(seen, (QStringList{"HITS", "55", chart->View->CellText(2, 1)}));
    // A heading and the 49 numbers. The view has numbers as rows and drawings as columns, the
    // reverse of tab 0, hence 55 + 3 columns below.
    EXPECT_EQ(chart->Grid->RowCount(), 50);
    EXPECT_EQ(chart->Grid->ColCount(), 55 + 3);
}

TEST_F(Chart4Test, PrintingAViewShowsItsPages) {
    TChart4* chart = open4();
    chart->tabset1->setCurrentIndex(1);
    QString lastPage;
    testsupport::dialogs().expectForm(QStringLiteral("4a. Abbreviated Orrumel Chart"), [&](QDialog& d) {
        // The cast is unchecked, so the caption expected above must belong to the print dialog.
        lastPage = static_cast<TPrintReady&>(d).rbLastPage->text();
        d.reject();
    });
    chart->acPrint->trigger();
    // The first drawing of the page depends on how many columns fit the paper, so only the text
    // before it and the closing 55 are compared.
    EXPECT_TRUE(lastPage.startsWith(QStringLiteral("Last Full Page ("))) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.endsWith(QStringLiteral(" to 55)"))) << lastPage.toStdString();
    // Tab 0 prints the grid.
    chart->tabset1->setCurrentIndex(0);
    testsupport::dialogs().expectForm(QStringLiteral("4. Orrumel Chart"), [](QDialog& d) { d.reject(); });
    chart->acPrint->trigger();
}

// For a look by eye under a display (RV_TEST_KEEP_PLATFORM=1, RV_SHOT_DIR set): chart 4 on the demo 6/49
// history, each tab shot from the screen, 4a also scrolled to its end.
TEST_F(Chart4Test, LookByEye) {
    const QString shots = qEnvironmentVariable("RV_SHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "RV_SHOT_DIR not set";
    ASSERT_TRUE(cfg->SelectHistory(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    TChart4* chart = open4();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(0, 0, 1280, 900);
    chart->show();
    auto shoot = [&](const QString& name) {
        // Twenty rounds of 25 ms give the window at least half a second to be laid out and painted
        // before the screen is captured.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
        // Captures the whole screen, not just the form, so hint windows are in the picture too.
        // The call blocks until the command has ended, so the next step cannot change the image.
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     shots + QLatin1Char('/') + name});
    };
    shoot(QStringLiteral("tab0.png"));
    chart->tabset1->setCurrentIndex(1);
    shoot(QStringLiteral("tab1.png"));
    {
        TChart4View& v = *chart->View;
        const QPoint cell(CellLeft4a(v.Metrics(), v.pbox1->width(), 9) + 2, v.Metrics().HeaderHeight + 30);
        QTest::mouseMove(v.pbox1, cell);
        QMouseEvent move(QEvent::MouseMove, QPointF(cell), v.pbox1->mapToGlobal(QPointF(cell)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v.pbox1, &move);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.Hints()->HintText().isEmpty(); }, 3000));
        shoot(QStringLiteral("tab1-hint.png"));
    }
    // End shows the oldest drawings in 4a, hence the name of the next shot; Home then returns to
    // the latest, and the vertical bar goes to the last numbers.
    chart->FormKeyDown(Qt::Key_End);
    shoot(QStringLiteral("tab1-start.png"));
    chart->FormKeyDown(Qt::Key_Home);
    chart->View->sbVert->setValue(chart->View->sbVert->maximum());
    shoot(QStringLiteral("tab1-end.png"));
    chart->tabset1->setCurrentIndex(2);
    shoot(QStringLiteral("tab2.png"));
    // The printed views' last full pages, on the PDF file printer.
    for (const int tab : {1, 2}) {
        chart->tabset1->setCurrentIndex(tab);
        const QString pdf = shots + QStringLiteral("/print%1.pdf").arg(tab);
        testsupport::dialogs().expectForm(tab == 1 ? QStringLiteral("4a.") : QStringLiteral("4b."),
                                          [&](QDialog& d) {
                                              // The file answer has to be registered before the
                                              // click, because the save dialog opens inside it,
                                              // nested in the print dialog's callback.
                                              testsupport::dialogs().expectSaveFile(pdf);
                                              static_cast<TPrintReady&>(d).BtnPrint->click();
                                          });
        chart->acPrint->trigger();
    }
}

TEST_F(Chart4Test, BonusHitsAndCellHints) {
    loadGame(fixture::Game{6, 1, 49, 0});
    history().SetBonusCaption(QStringLiteral("Bonus"));
    TChart4* chart = open4();
    ui::StringGrid& g = *chart->Grid;
    const tHvh& h = history();
    // Counts the cells of kind 3, so the test cannot pass on a history that never reaches that
    // branch.
    int doubles = 0;
    for (int n = 1; n <= 49; ++n)
        for (int d = 1; d <= 55; ++d) {
            const QString text = g.DisplayText(n + 1, d);
            switch (h.HitKindAt(n, d)) {
            case 1:
                ASSERT_EQ(text, "<p align=\"center\"><b>##</b></p>");
                break;
            case 2:
                ASSERT_EQ(text, "<b>bn</b>");
                break;
            case 3:
                ASSERT_EQ(text, "<b>dn</b>");
                ++doubles;
                // One hit in the skip lists for that drawing.
                EXPECT_GE(chart->Stats().HitIndex(n, d), 0);
                break;
            default:
                ASSERT_EQ(text, QString::number(h.DrawsBackToHit(n, d)));
                break;
            }
        }
    EXPECT_GT(doubles, 0);
    // Hints of a count cell, a hit cell and the drawing's columns.
    int n = 1, d = 2;
    // Finds a number that hit in neither drawing 1 nor drawing 2, so that its cell holds a count.
    // The search ends early: two drawings of six numbers and a bonus rule out at most 14 numbers,
    // so n is at most 15.
    while (h.DrawsBackToHit(n, d) == 0 || h.DrawsBackToHit(n, d - 1) == 0)
        ++n;
    const QString date = QLocale().toString(h.DrawingDate(d), QStringLiteral("MMM d, yyyy"));
    EXPECT_EQ(
        g.HintText(n + 1, d),
        QStringLiteral("The number %1 was out %2 games on %3.").arg(n).arg(h.DrawsBackToHit(n, d)).arg(date));
    EXPECT_EQ(g.HintText(0, d),
              QStringLiteral("This row shows the drawings skipped (i.e. games out) of each lotto "
                             "number for drawing number %1 on %2.")
                  .arg(d)
                  .arg(date));
    int hit = 1;
    while (h.HitKindAt(hit, 10) != 1)
        ++hit;
    // Taken one drawing earlier, since the count at the hit itself is already back to 0. A number
    // last hit in drawing 6 counts 3 at drawing 9, and the hint says it was out 3 drawings; 0
    // means it also hit in drawing 9 and selects the other sentence.
    const int before = h.DrawsBackToHit(hit, 9);
    EXPECT_EQ(
        g.HintText(hit + 1, 10),
        before == 0
            ? QStringLiteral("The number %1 hit as a main number in drawing 10 after also hitting in the "
                             "previous drawing.")
                  .arg(hit)
            : QStringLiteral("The number %1 hit as a main number in drawing 10 after being out %2 "
                             "drawings.")
                  .arg(hit)
                  .arg(before));
    // Column 2 is number 1, which the hint writes with two digits.
    EXPECT_TRUE(
        g.HintText(2, 0).startsWith(QStringLiteral("This column represents the running tally of games "
                                                   "skipped for lotto # 01.")));
}

TEST_F(Chart4Test, AHistoryWithoutDrawingsShowsEmptyViews) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 1, 49, 0}, {});
    TChart4* chart = open4();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->lbPicks->text(), "0");
    QImage image(600, 400, QImage::Format_RGB32);
    // Tab 0 comes last so that the grid is back in its own layout for the row count below.
    for (const int tab : {1, 2, 0}) {
        chart->tabset1->setCurrentIndex(tab);
        for (const int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Right})
            chart->FormKeyDown(key);
        // Painting into an image runs the drawing code without a display. The pixels are not
        // compared; the point is that keys and painting cope with no drawings at all.
        QPainter p(&image);
        chart->View->Paint(p, image.size());
    }
    // Only the heading and its repeat at the bottom remain, the same 2 that are added to the 55
    // drawings elsewhere.
    EXPECT_EQ(chart->Grid->RowCount(), 2);
    chart->close();
}
