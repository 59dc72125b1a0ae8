// Chart windows on the screen: every chart the program registers, opened on the demo histories beside a
// main window that fills the screen, stays within the screen's work area on every tab and is no wider than
// its grid needs; a new chart window opens where the last one is not. CTest also runs these on a 1600 x 1000
// offscreen screen (tests/support/screen1600x1000.json).
#include "../charts/ChartFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>

using namespace charttest;

namespace {

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class ChartWindows : public ProgramChartTest {
protected:
    void SetUp() override {
        ProgramChartTest::SetUp();
        wa = QGuiApplication::primaryScreen()->availableGeometry();
        // A main window as users keep it: as large as the screen allows, not maximised.
        main->setGeometry(wa);
        main->show();
        settle();
        main->setGeometry(wa.marginsRemoved(margins(*main)));
        settle();
    }
    static QMargins margins(const QWidget& w) {
        const QRect f = w.frameGeometry(), g = w.geometry();
        return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Opens chart n and lets it lay itself out.
    TChartForm* openAny(int n) {
        ProgramChartTest::openAny(n);
        settle();
        return set()->Form(n);
    }
    void loadDemo(const QString& file) {
        ASSERT_TRUE(history().LoadFromFile(testsupport::buildDataPath(file))) << file.toStdString();
        cfg->HitStats()->Rebuild(&history());
    }
    QRect wa;
};

// The width of the columns that scroll (the fixed ones stand in the row header beside the viewport).
int scrollingWidth(const ui::StringGrid& g) {
    int w = g.TotalWidth();
    for (int c = 0; c < g.FixedCols() && c < g.ColCount(); ++c)
        w -= g.ColWidth(c);
    return w;
}

TEST_F(ChartWindows, EveryChartFitsTheScreenAndItsGridOnTheDemos) {
    // The screen size matters here (chart 5's projection tab, sized to its content, needs about 900 pixels
    // of height on keno): CTest runs this on its 1600 x 1000 screen.
    const QByteArray screen = qgetenv("RV_TEST_SCREEN");
    if (screen.isEmpty()) GTEST_SKIP() << "runs as main.ChartWindowsOn1600x1000";
    const QRect whole = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(QStringLiteral("%1x%2").arg(whole.width()).arg(whole.height()), QString::fromLatin1(screen));
    ASSERT_GE(ProgramCharts().size(), 25);
    for (const char* demo : {"demo649.hvh", "demo569.hvh", "demokeno.hvh"}) {
        loadDemo(QString::fromLatin1(demo));
        for (int n : ProgramCharts()) {
            const std::string where = std::string(demo) + " chart " + tConfigData::ChartLetter(n).toStdString();
            SCOPED_TRACE(where);
            TChartForm* chart = openAny(n);
            ASSERT_NE(chart, nullptr);
            EXPECT_TRUE(wa.contains(chart->frameGeometry())) << text(chart->frameGeometry()) << " on " << text(wa);
            // A grid that fits the screen shows whole, in a window no wider than the grid and its furniture
            // (give or take the pixel per column a chart may add for grid lines).
            if (!chart->Grid->isHidden() && chart->GridFillsWidth() &&
                chart->GridFitWidth() <= chart->ScreenClientWidth()) {
                EXPECT_LE(chart->width(), std::max(chart->GridFitWidth(), chart->FurnitureWidth()) + 40);
                EXPECT_GE(chart->Grid->viewport()->width(), scrollingWidth(*chart->Grid));
            }
            for (int t = 1; t < chart->tabset1->count(); ++t) {
                chart->tabset1->setCurrentIndex(t);
                settle();
                EXPECT_TRUE(wa.contains(chart->frameGeometry()))
                    << "tab " << t << ": " << text(chart->frameGeometry()) << " on " << text(wa);
            }
            closeChart(n);
        }
    }
}

TEST_F(ChartWindows, NewChartWindowsCascadeWithinTheScreen) {
    loadDemo(QStringLiteral("demo649.hvh"));
    const QList<int> charts{3, 6, 7, 11, 31};
    // Where the other open chart windows stand now.
    auto othersAt = [&](int self) {
        QSet<QPair<int, int>> spots;
        for (int n : charts)
            if (TChartForm* f = n != self ? set()->Form(n) : nullptr)
                spots.insert({f->frameGeometry().x(), f->frameGeometry().y()});
        return spots;
    };
    auto check = [&](int n) {
        SCOPED_TRACE(tConfigData::ChartLetter(n).toStdString());
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        const QRect f = chart->frameGeometry();
        EXPECT_TRUE(wa.contains(f)) << text(f) << " on " << text(wa);
        EXPECT_FALSE(othersAt(n).contains({f.x(), f.y()})) << "opened over another chart window at " << text(f);
    };
    for (int n : charts)
        check(n);
    // Reopened after closing, a chart again finds a spot no other chart window holds.
    closeChart(7);
    check(7);
}

} // namespace
