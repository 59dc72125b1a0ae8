// The main window's export of its history grid as "Chart_2": a CSV that reads back cell for cell in
// Python's csv module, a text file, and the rules offered again next time.
#include "../core/HistoryFixture.h"
#include "ProgramTree.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "fmExport.h"
#include "fmMain.h"
#include "uData.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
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
        ExportFileOpener() = [](const QString&) {};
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

} // namespace
