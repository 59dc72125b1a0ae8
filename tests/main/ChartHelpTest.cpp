// The charts' help: F1 and the help button on every tab of every chart open a page of that chart which the
// contents list, F1 goes to the window in front, and Esc closes the help window.
#include "../charts/ChartFixture.h"
#include "ScriptedDialogs.h"
#include "fmChart3.h"
#include "fmChart4.h"
#include "fmChart5.h"
#include "fmChart6.h"
#include "fmChart7.h"
#include "fmChart8.h"
#include "fmChartA.h"
#include "fmChartB.h"
#include "fmChartC.h"
#include "fmChartD.h"
#include "fmChartE.h"
#include "fmChartF.h"
#include "fmChartG.h"
#include "fmChartH.h"
#include "fmChartI.h"
#include "fmChartJ.h"
#include "fmChartK.h"
#include "fmChartL.h"
#include "fmChartN.h"
#include "fmChartO.h"
#include "fmChartP.h"
#include "fmChartV.h"
#include "fmChartW.h"
#include "fmChartX.h"
#include "fmChartY.h"
#include "fmHelp.h"
#include "fmHitWith.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <functional>
#include <typeindex>

// Chart 9's header cannot share a unit with chart 4's (each brings a skip-statistics type of the same
// name); its form pointer is enough to link it and to know its form.
class TChart9;
extern TChart9* Chart9Form;

using namespace charttest;

namespace {

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString pageTitle(const QString& page) {
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
    return title.match(readText(page)).captured(1);
}

// The real charts on a 6/49 history, help pages from the build's data, and every page asked for recorded.
class ChartHelpTest : public ProgramChartTest {
protected:
    void SetUp() override {
        savedFolder = HelpFolder();
        // Before the settings object is made, so that it installs the F1 key.
        SetHelpFolder(testsupport::buildDataPath(QStringLiteral("help/")));
        SetHelpViewer([this](int context, const QString& page) { shown << qMakePair(context, page); });
        ProgramChartTest::SetUp();
        main->setProperty("helpContext", 10001);
        main->show();
        mainGrid->setFocus();
    }
    void TearDown() override {
        ProgramChartTest::TearDown();
        SetHelpViewer({});
        SetHelpFolder(savedFolder);
        testsupport::dialogs().verifyAndClear();
    }
    // Presses F1 in window's focused control, as the window system delivers the key; the page shown.
    QPair<int, QString> pressF1(QWidget* window) {
        shown.clear();
        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        return shown.isEmpty() ? QPair<int, QString>{-1, QString()} : shown.last();
    }
    // The page of context is a page of its own, titled as expected and listed in the contents.
    void expectPage(int context, const QString& page, const QString& titleStart) {
        ASSERT_GT(context, 0);
        EXPECT_EQ(page, testsupport::buildDataPath(QStringLiteral("help/%1.html").arg(context)));
        EXPECT_TRUE(pageTitle(page).startsWith(titleStart)) << qPrintable(pageTitle(page));
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1.html\"").arg(context)));
    }

    QString savedFolder;
    QList<QPair<int, QString>> shown;
    const QString index = readText(testsupport::buildDataPath(QStringLiteral("help/index.html")));
};

TEST_F(ChartHelpTest, EveryChartTabOpensAPageOfItsChartListedInTheContents) {
    struct Row {
        const char* letter;
        std::function<bool(const TChartForm*)> isClass;
    };
    auto is = [](const std::type_info& type) {
        return [&type](const TChartForm* f) { return std::type_index(typeid(*f)) == std::type_index(type); };
    };
    const Row rows[] = {
        {"3", is(typeid(TChart3))},
        {"4", is(typeid(TChart4))},
        {"5", is(typeid(TChart5))},
        {"6", is(typeid(TChart6))},
        {"7", is(typeid(TChart7))},
        {"8", is(typeid(TChart8))},
        {"9", [](const TChartForm* f) { return static_cast<const void*>(f) == Chart9Form; }},
        {"A", is(typeid(TChartA))},
        {"B", is(typeid(TChartB))},
        {"C", is(typeid(TChartC))},
        {"D", is(typeid(TChartD))},
        {"E", is(typeid(TChartE))},
        {"F", is(typeid(TChartF))},
        {"G", is(typeid(TChartG))},
        {"H", is(typeid(TChartH))},
        {"I", is(typeid(TChartI))},
        {"J", is(typeid(TChartJ))},
        {"K", is(typeid(TChartK))},
        {"L", is(typeid(TChartL))},
        {"N", is(typeid(TChartN))},
        {"P", is(typeid(TChartP))},
        {"V", is(typeid(TChartV))},
        {"W", is(typeid(TChartW))},
        {"X", is(typeid(TChartX))},
        {"Y", is(typeid(TChartY))},
    };
    // The table holds every chart the registry can open.
    QStringList letters, registry;
    for (const Row& r : rows)
        letters << QString::fromLatin1(r.letter);
    for (int n = 1; n <= 35; ++n)
        if (ChartNumberTakesClass(n)) registry << tConfigData::ChartLetter(n);
    ASSERT_EQ(letters, registry);

    for (const Row& r : rows) {
        SCOPED_TRACE(r.letter);
        const int number = tConfigData::ChartNumber(QString::fromLatin1(r.letter));
        TChartForm* chart = openChart<TChartForm>(number);
        ASSERT_NE(chart, nullptr);
        EXPECT_TRUE(r.isClass(chart));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
        const QString title = QStringLiteral("Chart %1").arg(QString::fromLatin1(r.letter));
        for (int tab = 0; tab < chart->tabset1->count(); ++tab) {
            SCOPED_TRACE(tab);
            chart->tabset1->setCurrentIndex(tab);
            const int context = chart->property("helpContext").toInt();
            const auto [f1Context, f1Page] = pressF1(chart);
            EXPECT_EQ(f1Context, context);
            expectPage(context, f1Page, title);
            shown.clear();
            chart->acContextHelp->trigger();
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0], qMakePair(context, f1Page));
        }
        cfg->CloseAllCharts();
    }

    // The two windows outside the registry: the hit-with chart and the run-time filters.
    testsupport::dialogs().expectForm(QStringLiteral("Help"), [this](QDialog& d) {
        ASSERT_NE(d.findChild<THitWith*>(), nullptr);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const auto [context, page] = pressF1(&d);
        expectPage(context, page, QStringLiteral("Hits with"));
        d.reject();
    });
    ShowHitWithList({1, 2, 3}, QStringLiteral("Help"));
    TChartO filters(*cfg, main.get());
    filters.show();
    const auto [context, page] = pressF1(&filters);
    expectPage(context, page, QStringLiteral("Chart O"));
}

TEST_F(ChartHelpTest, F1OpensThePageOfTheWindowItIsPressedInAndEscClosesIt) {
    TChartForm* chart = openChart<TChartForm>(6);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    // The chart in front takes the key while the program still counts the main window as active (as
    // without a window manager), and the other way round.
    QApplication::setActiveWindow(main.get());
    EXPECT_EQ(pressF1(chart).first, 10601);
    QApplication::setActiveWindow(chart);
    EXPECT_EQ(pressF1(main.get()).first, 10001);

    // The help window itself, over the chart; Esc closes it and leaves the chart open.
    SetHelpViewer({});
    QTest::keyClick(chart->windowHandle(), Qt::Key_F1);
    QPointer<THelpForm> help = HelpForm();
    ASSERT_FALSE(help.isNull());
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->tbHelp->source().toLocalFile(),
              testsupport::buildDataPath(QStringLiteral("help/10601.html")));
    QTest::keyClick(help->tbHelp, Qt::Key_Escape);
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    EXPECT_TRUE(chart->isVisible());
    delete help.data();
}

} // namespace
