// The export dialog driven through its controls: the rules it stores and offers again, its typing rules
// and the file it writes.
#include "../env/EnvFixture.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "fmExport.h"
#include "uData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Runs the export dialog on a grid of five columns and four rows and checks three results: the
// stored rules, the bytes of the written file and the paths handed to the opener. Dialogs are
// queued in the order they should appear, form first, then the save dialog and a message if one is
// due, before ExecuteExportForm is called. Rules are kept per chart, so what one export stores is
// offered at the next one for that chart. SetUp replaces the opener, so no outside program starts.
class ExportFormTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), nullptr);
        exportDir = root + QStringLiteral("exports/");
        ConfigData()->SetExportDir(exportDir);
        grid.SetColCount(5);
        grid.SetRowCount(4);
        // Row 0 is the fixed heading row, which is why the dialog offers rows 1 to 3 by default.
        grid.SetFixedRows(1);
        // SetCell takes the column first, but the text reads row.column, so "2.1" in a file comes
        // from row 2, column 1.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                grid.SetCell(c, r,
                             r == 0 ? QStringLiteral("H%1").arg(c) : QStringLiteral("%1.%2").arg(r).arg(c));
        opened.clear();
        ExportFileOpener() = [this](const QString& f) {
            opened << f;
            return true;
        };
    }
    void TearDown() override {
        SaveConfig();
        InstallTree::TearDown();
    }
    template <class T> static T* get(QDialog& d, const char* name) {
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QDialog& d, const char* name) {
        QTest::mouseClick(get<QAbstractButton>(d, name), Qt::LeftButton);
    }

    ui::StringGrid grid;
    QString exportDir;
    QStringList opened;
};

TEST_F(ExportFormTest, AllExceptStoresTheKeptColumnsWritesTheFileAndOffersTheRulesAgain) {
    const QString file = exportDir + QStringLiteral("out.csv");
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 7 Grid to text"),
                    [](QDialog& d) {
                        EXPECT_TRUE(get<QRadioButton>(d, "rbAllRows")->isChecked());
                        EXPECT_EQ(get<QLineEdit>(d, "edRowFirst")->text(), QStringLiteral("1"));
                        EXPECT_EQ(get<QLineEdit>(d, "edRowLast")->text(), QStringLiteral("3"));
                        EXPECT_EQ(get<QLineEdit>(d, "edColLast")->text(), QStringLiteral("4"));
                        // The dot is turned into a comma and the x is refused; typing here also
                        // selects its radio button.
                        QTest::keyClicks(get<QLineEdit>(d, "edExceptCols"), QStringLiteral("0.2x"));
                        EXPECT_EQ(get<QLineEdit>(d, "edExceptCols")->text(), QStringLiteral("0,2"));
                        EXPECT_TRUE(get<QRadioButton>(d, "rbExcept")->isChecked());
                        // The last 2 of rows 1 to 3 start at 3 - 2 + 1 = 2, which shows in the
                        // first-row box.
                        QTest::keyClicks(get<QLineEdit>(d, "edOnlyLast"), QStringLiteral("2"));
                        EXPECT_TRUE(get<QRadioButton>(d, "rbOnlyLastRows")->isChecked());
                        EXPECT_EQ(get<QLineEdit>(d, "edRowFirst")->text(), QStringLiteral("2"));
                        click(d, "BtnExport");
                    })
        .expectSaveFile(file);
    ExecuteExportForm(QStringLiteral("Chart_7"), grid);
    // The name is lowered and loses its underscore. Leaving out columns 0 and 2 of 0 to 4 is
    // stored as the kept ones, 1,3,4, and the last two rows as 2..3.
    EXPECT_EQ(ConfigData()->GetExportRules(QStringLiteral("chart7")), QStringLiteral("0;comma;2..3;1,3,4;;"));
    EXPECT_EQ(envtest::readAll(file), QByteArray("2.1,2.3,2.4\r\n3.1,3.3,3.4\r\n"));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(ConfigData()->GetExportDir(), exportDir);

    testsupport::dialogs().expectForm(QStringLiteral("Export Chart 7 Grid"), [](QDialog& d) {
        EXPECT_TRUE(get<QRadioButton>(d, "rbOnlyLastRows")->isChecked());
        EXPECT_EQ(get<QLineEdit>(d, "edOnlyLast")->text(), QStringLiteral("2"));
        // The exception comes back as a plain list, since the rules hold the kept columns and not
        // how they were chosen.
        EXPECT_TRUE(get<QRadioButton>(d, "rbColList")->isChecked());
        EXPECT_EQ(get<QLineEdit>(d, "edColList")->text(), QStringLiteral("1,3,4"));
        EXPECT_FALSE(get<QCheckBox>(d, "cbColHdgs")->isChecked());
        EXPECT_EQ(d.property("helpContext").toInt(), 10070);
        // Default shows the rules of a grid that has none.
        click(d, "BtnDefault");
        // The title changes to Chart 2, the grid without rules whose defaults are shown.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Export Chart 2 Grid to text"));
        EXPECT_TRUE(get<QRadioButton>(d, "rbAllRows")->isChecked());
        EXPECT_TRUE(get<QRadioButton>(d, "rbAllCols")->isChecked());
        // The form is left without an export, so no save dialog is queued this time.
        click(d, "BtnCancel");
    });
    ExecuteExportForm(QStringLiteral("Chart_7"), grid);
}

TEST_F(ExportFormTest, TextFileWithHeadingsReplacementsAndADefaultName) {
    // Rows 0, 1 and 3, columns 0 to 1, and in the last field a dot to be replaced by a slash:
    // "1.0" is written as "1/0".
    ConfigData()->SetExportRules(QStringLiteral("chart3-b"), QStringLiteral("1;tab;0,1,3;0..1;;.//"));
    QString offered;
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 3-b"),
                    [](QDialog& d) {
                        EXPECT_TRUE(get<QRadioButton>(d, "rbTab")->isChecked());
                        EXPECT_TRUE(get<QRadioButton>(d, "rbRowList")->isChecked());
                        EXPECT_TRUE(get<QRadioButton>(d, "rbOnlyCols")->isChecked());
                        EXPECT_TRUE(get<QCheckBox>(d, "cbReplace")->isChecked());
                        // With this off the opener is not called, so opened stays empty.
                        get<QCheckBox>(d, "cbGoNotepad")->setChecked(false);
                        // Enter runs the export.
                        d.show();
                        QTest::keyClick(get<QLineEdit>(d, "edRowList"), Qt::Key_Return);
                    })
        .expectSaveFile(exportDir + QStringLiteral("named"));
    ExecuteExportForm(QStringLiteral("Chart_3-b"), grid);
    // The chosen name had no extension and the tab export adds .txt. The heading row is written
    // once, as row 0.
    EXPECT_EQ(envtest::readAll(exportDir + QStringLiteral("named.txt")),
              QByteArray("H0\tH1\r\n1/0\t1/1\r\n3/0\t3/1\r\n"));
    EXPECT_TRUE(opened.isEmpty());
    const QList<testsupport::DialogCall>& calls = testsupport::dialogs().calls();
    ASSERT_EQ(calls.size(), 2);
}

TEST_F(ExportFormTest, OnlyTheLastRowsOfALongGrid) {
    // The last row is 1199, so the last two start at 1198. Rows added past 3 are empty until set.
    grid.SetRowCount(1200);
    grid.SetCell(1, 1199, QStringLiteral("last"));
    const QString file = exportDir + QStringLiteral("long.csv");
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 4"),
                    [](QDialog& d) {
                        EXPECT_EQ(get<QLineEdit>(d, "edRowLast")->text(), QStringLiteral("1199"));
                        QTest::keyClicks(get<QLineEdit>(d, "edOnlyLast"), QStringLiteral("2"));
                        QTest::keyClicks(get<QLineEdit>(d, "edColList"), QStringLiteral("1"));
                        click(d, "BtnExport");
                    })
        .expectSaveFile(file);
    ExecuteExportForm(QStringLiteral("Chart_4"), grid);
    EXPECT_EQ(ConfigData()->GetExportRules(QStringLiteral("chart4")),
              QStringLiteral("0;comma;1198..1199;1;;"));
    // Row 1198 is empty in column 1 and still gives a line, so the file begins with a bare line
    // end.
    EXPECT_EQ(envtest::readAll(file), QByteArray("\r\nlast\r\n"));
}

TEST_F(ExportFormTest, CancelledSaveOrNothingSelectedWritesNothing) {
    ConfigData()->SetExportRules(QStringLiteral("chart9"), QStringLiteral("0;comma;0..0;all;;"));
    testsupport::dialogs().expectForm(QStringLiteral("Export Chart 9"),
                                      [](QDialog& d) { click(d, "BtnExport"); });
    ExecuteExportForm(QStringLiteral("Chart_9"), grid); // rows 0..0 select nothing: no save dialog
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 5"), [](QDialog& d) { click(d, "BtnExport"); })
        .expectSaveFile(QString());
    // An empty name from the save dialog stands for a cancelled one.
    ExecuteExportForm(QStringLiteral("Chart_5"), grid);
    EXPECT_FALSE(QDir(exportDir).exists() && !QDir(exportDir).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A file that cannot be created is reported with the system's reason.
TEST_F(ExportFormTest, AFileThatCannotBeCreatedIsReportedWithItsReason) {
    const QString file = exportDir + QStringLiteral("taken.csv");
    QDir().mkpath(file); // a folder of that name is in the way
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 6"), [](QDialog& d) { click(d, "BtnExport"); })
        .expectSaveFile(file)
        .expectMessage(QStringLiteral("Unable to create the file ") + file + QStringLiteral("\n\n"));
    ExecuteExportForm(QStringLiteral("Chart_6"), grid);
    const QList<testsupport::DialogCall>& calls = testsupport::dialogs().calls();
    // Form, save dialog and message; the check guards the access to calls[2].
    ASSERT_EQ(calls.size(), 3);
    // The queued text ends at the blank line, so the full message must go on after it with the
    // system's reason.
    EXPECT_FALSE(calls[2].text.endsWith(QStringLiteral("\n\n"))) << "a reason follows";
    EXPECT_TRUE(opened.isEmpty());
}

// When no program starts to show the written file, the user is told where it is rather than left waiting.
TEST_F(ExportFormTest, AFileNoProgramCanShowIsReported) {
    // Records the path as before but reports that no program started, which leads to the warning.
    ExportFileOpener() = [this](const QString& f) {
        opened << f;
        return false;
    };
    const QString file = exportDir + QStringLiteral("shown.csv");
    testsupport::dialogs()
        .expectForm(QStringLiteral("Export Chart 8"), [](QDialog& d) { click(d, "BtnExport"); })
        .expectSaveFile(file)
        .expectMessage(QStringLiteral("The file ") + file + QStringLiteral(" was written, but no program"));
    ExecuteExportForm(QStringLiteral("Chart_8"), grid);
    EXPECT_EQ(opened, QStringList{file});
    // Nothing was changed in the form, so this is the default export: rows 1 to 3, the five
    // columns, commas and no headings.
    EXPECT_EQ(envtest::readAll(file),
              QByteArray("1.0,1.1,1.2,1.3,1.4\r\n2.0,2.1,2.2,2.3,2.4\r\n3.0,3.1,3.2,3.3,3.4\r\n"));
    const QList<testsupport::DialogCall>& calls = testsupport::dialogs().calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[2].icon, ui::Icon::Warning);
}

} // namespace
