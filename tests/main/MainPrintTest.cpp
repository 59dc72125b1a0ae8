// The main window's Print and Print with no wait: the demo 6/49 history printed into a PDF file.
#include "HistoryGrid.h"
#include "PdfText.h"
#include "Printers.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "fmMain.h"
#include "fmPrintReady.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::PdfPages;
using testsupport::PdfText;

// The program installed at root/bin with the demo 6/49 history as its last history; no system printer.
class MainPrintTest : public ::testing::Test {
protected:
    // Whatever the window reads while it is built has to be in place first: the folders, the
    // copied history, the program place and the shared settings. The window is therefore made
    // last.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        const QString hist = root + QStringLiteral("hist/");
        QDir().mkpath(hist);
        QDir().mkpath(root + QStringLiteral("bin"));
        QFile(root + QStringLiteral("bin/rookvale")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QFile::copy(testsupport::buildDataPath(QStringLiteral("demo649.hvh")),
                                hist + QStringLiteral("demo649.hvh")));
        place = {root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                 root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);
        tHvcommon shared(false);
        shared.SetHvhDir(hist);
        shared.SetLastHistory(hist + QStringLiteral("demo649.hvh"));
        // An empty printer list keeps the result independent of the printers on the machine; the
        // tests then name a PDF file instead.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        // No file is named in the arguments, so the history that opens is the one stored above as
        // the last history.
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale")});
        ASSERT_TRUE(form->Hvh() && form->Hvh()->IsLoaded());
    }
    void TearDown() override {
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
        ui::SetSystemPrinterSource(nullptr);
    }
    // The result is null for an unknown name and the callers use it unchecked, so the name must
    // match the action's object name exactly.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }

    QTemporaryDir tmp;
    QString root;
    env::tProgramPlace place;
    std::unique_ptr<TEvzeltMainForm> form;
};

} // namespace

TEST_F(MainPrintTest, PrintThroughTheDialogAndWithoutIt) {
    tHvh& h = *form->Hvh();
    const QString game = h.GameName();
    const QString pdf = root + QStringLiteral("history.pdf");
    const QString rangeText = QStringLiteral("DEMO649 (%1 - %2)").arg(h.RangeFirst()).arg(h.RangeLast());

    // The callback runs while the dialog is open, so it can check the defaults before it changes
    // them.
    testsupport::dialogs().expectForm(QStringLiteral("2. ") + game + QStringLiteral(" Game History"),
                                      [&](QDialog& d) {
                                          auto& f = static_cast<TPrintReady&>(d);
                                          EXPECT_TRUE(f.rbLastPage->isChecked());
                                          EXPECT_TRUE(f.rbDrawRange->isVisibleTo(&f));
                                          f.rbLandscape->click();
                                          f.rbFullDoc->click();
                                          // Queued inside the callback because the file question
                                          // comes from the Print click on the next line, while
                                          // this dialog is still being handled.
                                          testsupport::dialogs().expectSaveFile(pdf);
                                          f.BtnPrint->click();
                                      });
    action("acPrint")->trigger();
    const int pages = PdfPages(pdf);
    EXPECT_GT(pages, 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("2. ") + game + QStringLiteral(" Game History")));
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #2")));
    EXPECT_TRUE(text.contains(rangeText));
    // The page count read from the PDF must also be printed in it: a file of 3 pages has to
    // contain "Page 3".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(pages)));
    // The dates of the first and the last drawing together show that the whole history was
    // printed, not just its end.
    EXPECT_TRUE(text.contains(h.DrawingDateText(1)));
    EXPECT_TRUE(text.contains(h.DrawingDateText(h.DrawingCount())));
    // The dialog's choices are kept: orientation under the main grid's key, the printer in its section.
    tConfigData& cfg = *ConfigData();
    // The default passed is true, so false can come only from a stored value. The empty default
    // below serves the same purpose.
    EXPECT_FALSE(cfg.GetBool(QStringLiteral("chart2"), QStringLiteral("C2Portrait"), true));
    EXPECT_EQ(cfg.GetString(QStringLiteral("Printer"), QStringLiteral("PrinterID"), QString()), "PDF File");

    // Without the dialog: the last full page only, and nothing stored.
    cfg.SetBool(QStringLiteral("chart2"), QStringLiteral("C2Portrait"), true, true);
    const QString now = root + QStringLiteral("now.pdf");
    // Only a file name is queued, with no form, since this command must not open the print dialog.
    testsupport::dialogs().expectSaveFile(now);
    action("acPrintNow")->trigger();
    EXPECT_EQ(PdfPages(now), 1);
    const QString last = PdfText(now);
    EXPECT_TRUE(last.contains(QStringLiteral("Last Full Page")));
    EXPECT_TRUE(last.contains(h.DrawingDateText(h.DrawingCount())));
    EXPECT_FALSE(cfg.ValueExists(QStringLiteral("chart2"), QStringLiteral("C2Portrait")));
    // RV_KEEP_PRINTS=folder keeps both files for a look at the pages.
    const QString keep = qEnvironmentVariable("RV_KEEP_PRINTS");
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite, so files left in the folder by an earlier run stay as
        // they are.
        QFile::copy(pdf, keep + QStringLiteral("/history.pdf"));
        QFile::copy(now, keep + QStringLiteral("/history-now.pdf"));
    }
}
