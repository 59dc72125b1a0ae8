// A settings object over a temporary program place, a stand-in main window with a history grid, the chart
// registry installed, and a small test chart that records what the framework asks of it.
#pragma once

#include "../core/HistoryFixture.h"
#include "Graph.h"
#include "PdfText.h"
#include "Printers.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "fmChart.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uLogging.h"
#include "uPrintSpt.h"
#include "uProgramPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace charttest {

// What the charts and the main window were asked to do, in order.
inline QStringList& journal() {
    static QStringList lines;
    return lines;
}

// A chart with three tabs ("Numbers", "Second", "Graph") whose grid lists the numbers with their hits in
// the active range; its last tab shows a graph.
class TestChart : public TChartForm {
public:
    explicit TestChart(int number) : fNumber(number) {}

    void FormCreate() override {
        HookTabChange(false);
        SetTabsetTag(fNumber);
        TChartForm::FormCreate();
        for (const char* caption : {"Numbers", "Second", "Graph"})
            tabset1->addTab(QString::fromLatin1(caption));
        tabset1->setCurrentIndex(0);
        HookTabChange(true);
        if (vertLinesOffAtCreate) ShowVertLines(false);
        Recalc();
    }
    void Recalc() override {
        journal() << QStringLiteral("recalc %1").arg(fNumber);
        ++recalcs;
        // Marks the caption stale, so a test sees the registry refresh it after this recomputation.
        lbRange->setText(QStringLiteral("stale"));
        History()->HitCounts(hits, History()->RangeFirst(), History()->RangeLast());
        FillGrid();
    }
    void FillGrid() override {
        TChartForm::FillGrid();
        const bool graph = tabset1->currentIndex() == 2;
        Grid->setVisible(!graph);
        ShowGraphControls(graph);
        ShowNumberControls(graph);
        if (graph) {
            ui::GraphModel& m = peGraph1->Model();
            m.Clear();
            m.SetTitle(QStringLiteral("Hits per number"));
            m.SetSubtitles({QStringLiteral("Click an axis title|%1|").arg(History()->GameName())});
            ui::GraphSeries s{QStringLiteral("Hits"), {}, {}, {}, 0};
            QStringList labels;
            for (int n = 1; n <= HighestNumber(); ++n) {
                s.values << hits[std::size_t(n)];
                labels << QString::number(n);
            }
            m.AddSeries(s);
            m.SetPointLabels(labels);
            m.SetAxis(0, ui::GraphAxis{QStringLiteral("Hits"), false, 0, 0, 1});
            m.SetPointAxisTitle(QStringLiteral("Number"));
            peGraph1->Redraw();
            return;
        }
        Grid->BeginUpdate();
        Grid->SetFixedRows(1);
        Grid->SetFixedCols(1);
        Grid->SetColCount(colCount);
        Grid->SetRowCount(HighestNumber() + 1);
        Grid->SetCell(0, 0, QStringLiteral("#"));
        Grid->SetCell(1, 0, QStringLiteral("Hits"));
        for (int n = 1; n <= HighestNumber(); ++n) {
            Grid->SetCell(0, n, QString::number(n));
            Grid->SetCell(1, n, QString::number(hits[std::size_t(n)]));
        }
        Grid->EndUpdate();
        if (!LoadColWidths()) Grid->AutoSizeCols();
    }
    void tabset1Changed() override { FillGrid(); }
    void PrintChart(std::uint8_t showDialog) override {
        journal() << QStringLiteral("print %1").arg(showDialog);
        if (tabset1->currentIndex() == 2) {
            PrintGraphTab();
            return;
        }
        const bool printed = PrintGridTab(ReportTitle(QStringLiteral("Test chart %s\rRange")),
                                          QStringLiteral("6"), true, showDialog, [](thvp& job) {
                                              journal() << QStringLiteral("after the dialog");
                                              job.Notes = QStringLiteral("Set after the dialog");
                                          },
                                          printKind, printDrawings ? History() : nullptr);
        if (printed) journal() << QStringLiteral("printed");
    }
    void FormDestroy() override {
        journal() << QStringLiteral("destroy %1").arg(fNumber);
        TChartForm::FormDestroy();
    }
    // The graph tab plots one number at a time.
    void NumberChosen(int n) override { chosen << n; }
    bool FormCloseQuery() override { return closeAllowed; }
    bool TabChangeAllowed(int tab) override { return tab != refusedTab; }

    int colCount = 2;
    QList<int> chosen;
    bool closeAllowed = true;
    int refusedTab = -1;
    int printKind = 3;
    bool printDrawings = false;
    int recalcs = 0;
    bool vertLinesOffAtCreate = false;
    tHitCounts hits{};

private:
    int fNumber;
};

// The settings object, a main window holding a grid named like the history grid, and a history in memory.
// The demo 6/49 history in h, its range ending one drawing early (so a drawing follows the range).
inline bool LoadDemo649(tHvh& h) {
    if (!h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh")))) return false;
    h.SetRangeEnd(h.DrawingCount() - 1);
    h.SetRangeStart(1);
    return true;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("hist"));
        QDir().mkpath(root + QStringLiteral("bin"));
        testsupport::writeAll(root + QStringLiteral("bin/rookvale"), {});
        const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"),
                                       root + QStringLiteral("prefix/"), root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);
        InstallChartSet([](QWidget*) { journal() << QStringLiteral("main"); });
        main = std::make_unique<QWidget>();
        mainGrid = new ui::StringGrid(main.get());
        mainGrid->setObjectName(QStringLiteral("HistGrid"));
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), main.get());
        cfg = ConfigData();
        for (int n : {3, 6, 7}) {
            registered[n] = ChartClassOf(n);
            RegisterChartClass(n, [n] { return new TestChart(n); });
        }
        loadGame(fixture::Game{6, 0, 49, 0});
        journal().clear();
    }
    void TearDown() override {
        if (ConfigData()) SaveConfig();
        // The classes the program registered come back for the next test.
        for (int n : {3, 6, 7})
            if (registered[n])
                RegisterChartClass(n, registered[n]);
            else
                UnregisterChartClass(n);
        main.reset();
        env::SetProgramPlace(nullptr);
        ResetLogging();
    }

    // Replaces the current history by 60 drawings of the game, the range ending five drawings early.
    void loadGame(const fixture::Game& game) {
        tHvh& h = *cfg->CurrentHistory();
        fixture::build(h, root + QStringLiteral("hist/game.hvh"), game,
                       fixture::series(game, 60, QDate(2024, 1, 1), 3));
        h.SetRangeEnd(55);
        h.SetRangeStart(1);
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    TestChart* open(int n) {
        cfg->OpenChart(main.get(), n);
        return static_cast<TestChart*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(n));
    }
    // Opens chart n; its form as T, null when the chart is of another class.
    template <class T> T* openChart(int n) {
        cfg->OpenChart(main.get(), n);
        return dynamic_cast<T*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(n));
    }
    tHvh& history() { return *cfg->CurrentHistory(); }

    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<QWidget> main;
    ui::StringGrid* mainGrid = nullptr;
    tConfigData* cfg = nullptr;
    tChartClass registered[8];
};

// The chart numbers that have a class in the program.
inline QList<int> ProgramCharts() {
    QList<int> numbers;
    for (int n = 1; n < 36; ++n)
        if (ChartClassOf(n)) numbers << n;
    return numbers;
}

// The program's own charts in place of the fixture's stand-ins, opened and closed through the chart set as
// the main window does.
class ProgramChartTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        for (int n : {3, 6, 7})
            if (registered[n]) RegisterChartClass(n, registered[n]);
    }
    tChartSet* set() { return static_cast<tChartSet*>(cfg->Charts.get()); }
    // Opens chart n through the registry; its form, null when creation failed.
    TChartForm* openAny(int n) {
        cfg->OpenChart(main.get(), n);
        return set()->Form(n);
    }
    void closeChart(int n) {
        if (TChartForm* f = set()->Form(n)) f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Printing on the PDF file printer alone, into pdf.
class ChartPrintingTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        pdf = root + QStringLiteral("chart.pdf");
    }
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        ChartTest::TearDown();
    }
    // The printed text, laid out as on the page.
    QString pdfText() const { return testsupport::PdfText(pdf); }
    // Prints the chart's current tab at once into pdf (an earlier file removed first); the printed text.
    QString printNow(TChartForm* chart) {
        QFile::remove(pdf);
        testsupport::dialogs().expectSaveFile(pdf);
        chart->acPrintNow->trigger();
        return pdfText();
    }
    QString pdf;
};

} // namespace charttest
