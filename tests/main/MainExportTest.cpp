// The main window's export of its history grid as "Chart_2": a CSV that reads back cell for cell in
// Python's csv module, a text file, and the rules offered again next time.
#include "../core/HistoryFixture.h"
#include "HistoryGrid.h"
#include "ProgramTree.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "fmExport.h"
#include "fmExportRules.h"
#include "fmMain.h"
#include "uData.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MainExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        MakeProgramTree(root);
        history = root + QStringLiteral("hist/game1.hvh");
        tHvh h;
        const QDate d(2024, 3, 2);
        fixture::build(h, history, {6, 1, 49, 0},
                       {{d, {1, 2, 3, 4, 5, 6, 7}},
                        {d.addDays(7), {8, 9, 10, 11, 12, 13, 14}},
                        {d.addDays(14), {15, 16, 17, 18, 19, 20, 21}}});
        h.SetGameName(QStringLiteral("Game One"));
        ASSERT_TRUE(h.SaveToFile());
        ExportFileOpener() = [](const QString&) { return true; };
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), history});
        ASSERT_TRUE(form->Hvh()->IsLoaded());
    }
    void TearDown() override {
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }
    // Exports through the window's command with the separator radio named, saving to path.
    void exportTo(const char* separator, const QString& path, bool headings) {
        testsupport::dialogs()
            .expectForm(QStringLiteral("Export Chart 2 Grid to text"),
                        [=](QDialog& d) {
                            d.findChild<QCheckBox*>(QStringLiteral("cbColHdgs"))->setChecked(headings);
                            d.findChild<QRadioButton*>(QString::fromLatin1(separator))->setChecked(true);
                            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BtnExport")),
                                              Qt::LeftButton);
                        })
            .expectSaveFile(path);
        form->findChild<QAction*>(QStringLiteral("acExport"))->trigger();
    }
    // The grid's texts as a user reads them, row by row; with csv, a list of numbers such as 01-02-03 is
    // written with commas, in the one field under its heading.
    QList<QStringList> gridTexts(bool csv) const {
        QList<QStringList> rows;
        for (const QStringList& row : form->findChild<ui::StringGrid*>()->ExportTexts(true)) {
            QStringList cells;
            for (const QString& c : row) {
                const QString text = c.section(QLatin1Char('\n'), 0, 0).trimmed();
                if (csv && text.contains(QRegularExpression(QStringLiteral("-\\d\\d-"))))
                    cells << QString(text).replace(QLatin1Char('-'), QLatin1Char(','));
                else
                    cells << text;
            }
            rows << cells;
        }
        return rows;
    }

    // Exports through the window's command with the rules stored for the grid, saving to path; the bytes.
    QByteArray exportWithRules(const QString& rules, const QString& path) {
        ConfigData()->SetExportRules(QStringLiteral("chart2"), rules);
        testsupport::dialogs()
            .expectForm(QStringLiteral("Export Chart 2 Grid to text"),
                        [](QDialog& d) {
                            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BtnExport")),
                                              Qt::LeftButton);
                        })
            .expectSaveFile(path);
        form->findChild<QAction*>(QStringLiteral("acExport"))->trigger();
        return testsupport::readAll(path);
    }

    QTemporaryDir tmp;
    QString root, history;
    std::unique_ptr<TEvzeltMainForm> form;
};

TEST_F(MainExportTest, CsvReadsBackToTheGridTextsAndTheRulesAreOfferedAgain) {
    const QString csv = root + QStringLiteral("out/game1_Chart_2.csv");
    exportTo("rbComma", csv, true);
    QProcess py;
    py.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', "
                        "encoding='utf-8')))))"),
         csv});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QList<QStringList> read;
    for (const QJsonValue& row : QJsonDocument::fromJson(py.readAllStandardOutput()).array())
        read << row.toVariant().toStringList();
    const QList<QStringList> expected = gridTexts(true);
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(read, expected);
    ASSERT_EQ(read.size(), 4);
    for (const QStringList& row : read)
        EXPECT_EQ(row.size(), read[0].size()) << "every row has a field per heading: " << row.join(u'|').toStdString();
    EXPECT_EQ(ConfigData()->GetExportRules(QStringLiteral("chart2")), QStringLiteral("1;comma;all;all;;"));

    const QString txt = root + QStringLiteral("out/plain");
    exportTo("rbTab", txt, false);
    const QStringList lines = QString::fromUtf8(testsupport::readAll(txt + QStringLiteral(".txt")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    QStringList first = lines[0].split(QLatin1Char('\t'));
    for (QString& c : first)
        if (c.startsWith(u'"')) c = c.mid(1).chopped(1);
    EXPECT_EQ(first, gridTexts(false)[1]);

    testsupport::dialogs().expectForm(QStringLiteral("Export Chart 2"), [](QDialog& d) {
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("rbTab"))->isChecked());
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("cbColHdgs"))->isChecked());
        d.reject();
    });
    form->findChild<QAction*>(QStringLiteral("acExport"))->trigger();
}

// The known file of the small history: headings, separators, the numbers as one quoted field, statistics.
TEST_F(MainExportTest, KnownFileOfASmallHistory) {
    const QByteArray csv = exportWithRules(QStringLiteral("1;comma;all;all;;"), root + QStringLiteral("k.csv"));
    EXPECT_EQ(csv, QByteArray("Draw,Date,Day,Numbers,++,Sum,O-E,L-H,\"In L5\",\"In L10\",S.D.,U/G\r\n"
                              "1,3/2/24,Sat,\"01,02,03,04,05,06\",07,21,3/3,6/0,0,0,2,0\r\n"
                              "2,3/9/24,Sat,\"08,09,10,11,12,13\",14,63,3/3,6/0,0,0,2,0\r\n"
                              "3,3/16/24,Sat,\"15,16,17,18,19,20\",21,105,3/3,6/0,0,0,2,0\r\n"));
    const QByteArray txt =
        exportWithRules(QStringLiteral("0;space;2..3;0,1,3,4;;-/:"), root + QStringLiteral("k.txt"));
    EXPECT_EQ(txt, QByteArray("2 3/9/24 08:09:10:11:12:13 14\r\n3 3/16/24 15:16:17:18:19:20 21\r\n"));
}

// The window writes its grid's cells straight from the drawings; the file stays the one the grid's own texts
// give, whatever the options, the found numbers marked bold, the sorted order or the language of the names.
TEST_F(MainExportTest, EveryOptionWritesWhatTheGridShows) {
    // Random drawings of 6/49 with a bonus from its own pool counted from 0 (a stored 0 is no bonus),
    // lettered ballsets, and one empty drawing among them.
    std::vector<fixture::Draw> draws;
    std::uint32_t x = 2463534242u;
    auto next = [&x](unsigned below) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return int(x % below);
    };
    for (int i = 0; i < 3000; ++i) {
        fixture::Draw d{QDate(1990, 1, 1).addDays(i), {}, next(28)};
        if (i != 1500)
            while (d.numbers.size() < 6) {
                const int v = 1 + next(49);
                if (std::find(d.numbers.begin(), d.numbers.end(), v) == d.numbers.end()) d.numbers.push_back(v);
            }
        std::sort(d.numbers.begin(), d.numbers.end());
        d.numbers.resize(6, 0);
        d.numbers.push_back(next(27));
        draws.push_back(d);
    }
    const QString wide = root + QStringLiteral("hist/wide.hvh");
    {
        tHvh h;
        fixture::build(h, wide, {6, 1, 49, 0}, draws);
        h.SetPowerballType(true);
        h.SetStructureBonusFromZero(0, true);
        h.SetDrawTagKind(2);
        ASSERT_TRUE(h.SaveToFile());
    }
    form->ShowHistory(wide, false);
    auto* grid = form->findChild<HistoryGrid*>(QStringLiteral("HistGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->RowCount(), 3001);

    struct Case {
        const char* rules;
        bool found = false;  // 5 and 12 found, bonus too: bold marks in the numbers and bonus cells
        bool sorted = false; // sorted by the sum column
        bool russian = false;
    } const cases[] = {
        {"1;comma;all;all;;"},
        {"1;tab;all;all;;"},
        {"0;space;all;all;;-/: 0/o"},
        {"1;dash;10..400;all;;"},
        {"1;comma;0,5,77,1501,1502;0,2,3,4,9;;"},
        {"1;comma;all;1..5;;,/."},
        {"1;comma;all;all;;", true},
        {"0;space;all;all;;", true, true},
        {"1;comma;all;all;;", false, false, true},
    };
    const QLocale before;
    for (const Case& c : cases) {
        tFoundNumbers found;
        if (c.found) {
            found.numbers.set(5);
            found.numbers.set(12);
            found.withBonus = true;
        }
        grid->SetFound(found);
        if (c.sorted) grid->SortByColumn(grid->ColumnOf(ctSum));
        else grid->ClearSortIndex();
        QLocale::setDefault(c.russian ? QLocale(QLocale::Russian, QLocale::Russia) : before);
        const QByteArray written = exportWithRules(QString::fromLatin1(c.rules), root + QStringLiteral("every.csv"));
        const QByteArray shown =
            BuildExportUtf8(ParseExportSettings(ConfigData()->GetExportRules(QStringLiteral("chart2"))),
                            grid->ColCount(), grid->RowCount(),
                            [grid](int col, int row) { return grid->DisplayText(col, row); });
        EXPECT_GT(written.size(), 50) << c.rules;
        EXPECT_TRUE(written == shown) << c.rules << "\n" << written.left(300).toStdString() << "\n"
                                      << shown.left(300).toStdString();
    }
    QLocale::setDefault(before);
}

// A history long enough for its rows to be written in blocks on several threads gives the file of the grid's
// own texts, with rows only the grid can write among them (found numbers in bold, day names beyond ASCII).
TEST_F(MainExportTest, ALongHistoryWrittenOnThreadsIsTheGridsText) {
    std::vector<fixture::Draw> draws;
    std::uint32_t x = 88172645u;
    auto next = [&x](unsigned below) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return int(x % below);
    };
    for (int i = 0; i < 10000; ++i) {
        fixture::Draw d{QDate(1990, 1, 1).addDays(i), {}, next(28)};
        while (d.numbers.size() < 6) {
            const int v = 1 + next(49);
            if (std::find(d.numbers.begin(), d.numbers.end(), v) == d.numbers.end()) d.numbers.push_back(v);
        }
        std::sort(d.numbers.begin(), d.numbers.end());
        d.numbers.push_back(1 + next(26));
        draws.push_back(d);
    }
    const QString longer = root + QStringLiteral("hist/long.ezh");
    {
        tHvh h;
        fixture::build(h, longer, {6, 1, 49, 0}, draws);
        h.SetPowerballType(true);
        h.SetDrawTagKind(2);
        ASSERT_TRUE(h.SaveToFile());
    }
    form->ShowHistory(longer, false);
    auto* grid = form->findChild<HistoryGrid*>(QStringLiteral("HistGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->RowCount(), 10001);
    ASSERT_GT(grid->RowCount(), 2 * tExportWorkers{}.blockRows);

    const QLocale before;
    for (const int found : {0, 1, 2}) { // none; 7 and 30 with the bonus; the same sorted, in Russian
        tFoundNumbers numbers;
        if (found > 0) {
            numbers.numbers.set(7);
            numbers.numbers.set(30);
            numbers.withBonus = true;
        }
        grid->SetFound(numbers);
        if (found == 2) grid->SortByColumn(grid->ColumnOf(ctSum));
        QLocale::setDefault(found == 2 ? QLocale(QLocale::Russian, QLocale::Russia) : before);
        const QByteArray written =
            exportWithRules(QStringLiteral("1;comma;all;all;;"), root + QStringLiteral("long.csv"));
        const QByteArray shown = BuildExportUtf8(
            ParseExportSettings(QStringLiteral("1;comma;all;all;;")), grid->ColCount(), grid->RowCount(),
            [grid](int col, int row) { return grid->DisplayText(col, row); });
        EXPECT_GT(written.size(), 10000 * 40);
        EXPECT_TRUE(written == shown) << "case " << found;
    }
    QLocale::setDefault(before);
}

} // namespace
