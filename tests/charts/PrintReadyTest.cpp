// The print dialog driven through its controls: printers, margins and units, what to print, fonts, lines.
#include "../core/HistoryFixture.h"
#include "PrintTestDevice.h"
#include "Printers.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "fmPrintReady.h"
#include "uPrintSpt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Replaces the edit's text as typing does, so its edit handlers run.
void typeInto(QLineEdit* edit, const QString& text) {
    // The deletion goes through a key event because setText would not emit textEdited.
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    // Handlers run after each character, so typing "0.75" also takes them through "0", "0." and
    // "0.7".
    for (const QChar ch : text) {
        QKeyEvent key(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &key);
    }
}

// Gives each test a made-up printer list, a grid of 2000 data rows and a device of fixed
// resolution, so page counts do not depend on the machine's printers. Jobs are handed the
// addresses of the grid and the device, so they must not outlive the fixture.
class PrintReadyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists are the installed printers, the default one and those that print in colour,
        // which leaves Office Laser as the black and white one.
        ui::SetSystemPrinterSource([] {
            return ui::SystemPrinters{{QStringLiteral("Office Laser"), QStringLiteral("Colour Jet")},
                                      QStringLiteral("Colour Jet"),
                                      {QStringLiteral("Colour Jet")}};
        });
        // Row 0 is the heading, so the items run from 1 to 2000. Each cell's text is row * 10 +
        // column: row 12, column 3 holds "123".
        grid.SetColCount(4);
        grid.SetRowCount(2001);
        for (int r = 1; r <= 2000; ++r)
            for (int c = 0; c < 4; ++c)
                grid.SetCell(c, r, QString::number(r * 10 + c));
    }
    // The printer source and the PDF offer are set outside the fixture's own members, so they are
    // put back here for the tests that follow.
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        ui::SetPdfPrinterOffered(true);
    }

    std::unique_ptr<thvp> makeJob(tReportKind kind, tHvh* history = nullptr) {
        auto job = std::make_unique<thvp>(QStringLiteral("Report Title"), &grid, kind,
                                          QStringLiteral("RPT #5"), history);
        // At 300 dpi, 2550 by 3300 dots make a sheet of 8.5 by 11 inches.
        job->SetDevice(tPrintDevice{&device, {2550, 3300}, {}, {}});
        return job;
    }

    // Runs the dialog on the job; drive works the form.
    bool run(thvp& job, std::function<void(TPrintReady&)> drive) {
        // The form is expected under the job's title, so makeJob's title and this text must stay
        // the same. Capturing drive by reference is fine because the dialog has closed before this
        // method returns.
        testsupport::dialogs().expectForm(QStringLiteral("Report Title"),
                                          [&](QDialog& d) { drive(static_cast<TPrintReady&>(d)); });
        return ShowPrintDialog(job, true);
    }

    FixedDevice device{300, {2550, 3300}};
    ui::StringGrid grid;
};

} // namespace

TEST_F(PrintReadyTest, NoPrinterInstalledRefusesWithAndWithoutTheDialog) {
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    ui::SetPdfPrinterOffered(false);
    auto job = makeJob(rkLastPage);
    // The refusal must come both with the dialog asked for and without it, and each pass expects
    // its own message.
    for (const bool show : {true, false}) {
        testsupport::dialogs().expectMessage(QStringLiteral("Apparently no printers are installed"));
        EXPECT_FALSE(ShowPrintDialog(*job, show));
        ASSERT_EQ(testsupport::dialogs().calls().last().caption, "No Printers Installed");
    }
    // Without a system printer the PDF file is still offered.
    ui::SetPdfPrinterOffered(true);
    EXPECT_EQ(ui::InstalledPrinters(), QStringList{QStringLiteral("PDF File")});
}

TEST_F(PrintReadyTest, MarginsAllEqualAndUnits) {
    auto job = makeJob(rkLastPage);
    const bool printed = run(*job, [](TPrintReady& f) {
        EXPECT_TRUE(f.ckBxAllEqual->isChecked());
        EXPECT_FALSE(f.edRight->isEnabled());
        // While all margins are kept equal, typing in the left edit carries over to the others.
        typeInto(f.edLeft, QStringLiteral("0.75"));
        EXPECT_EQ(f.edbottom->text(), "0.75");
        f.ckBxAllEqual->click();
        EXPECT_TRUE(f.edTop->isEnabled());
        typeInto(f.edTop, QStringLiteral("0.5"));
        // Ticking the box again copies the left margin over the top one, so the 0.5 just typed
        // gives way to 0.75.
        f.ckBxAllEqual->click();
        EXPECT_EQ(f.edTop->text(), "0.75");
        EXPECT_FALSE(f.edTop->isEnabled());

        // Unticked once more so that left and right differ: 0.5 * 2.54 = 1.270 and 0.75 * 2.54 =
        // 1.905 show that each edit is converted from its own value.
        f.ckBxAllEqual->click();
        typeInto(f.edLeft, QStringLiteral("0.5"));
        f.rbCentimeters->click();
        EXPECT_EQ(f.edLeft->text(), "1.270");
        EXPECT_EQ(f.edRight->text(), "1.905");
        f.rbCentimeters->click(); // already the unit: nothing to convert
        EXPECT_EQ(f.edLeft->text(), "1.270");
        f.rbInches->click();
        EXPECT_EQ(f.edLeft->text(), "0.500");
        f.rbCentimeters->click();
        f.BtnPrint->click();
    });
    EXPECT_TRUE(printed);
    EXPECT_FALSE(job->Options.Inches);
    // The job keeps the margin in the chosen unit, here centimetres, so Margins must be read
    // together with Inches.
    EXPECT_DOUBLE_EQ(job->Options.Margins[0], 1.27);
}

TEST_F(PrintReadyTest, MarginsWiderThanThePageRestoreTheDefaults) {
    auto job = makeJob(rkLastPage);
    const bool printed = run(*job, [](TPrintReady& f) {
        f.ckBxAllEqual->click();
        // 5 + 4 = 9 inches is more than the 8.5 inch width of the sheet.
        typeInto(f.edLeft, QStringLiteral("5"));
        typeInto(f.edRight, QStringLiteral("4"));
        // Expected from inside the drive because the message comes up during the click on Print,
        // while the form is still open.
        testsupport::dialogs().expectMessage(QStringLiteral("Margins are set wider than the physical page"));
        f.BtnPrint->click();
        EXPECT_EQ(f.edLeft->text(), "0.500");
        EXPECT_EQ(f.edRight->text(), "0.500");
        // The refused print leaves the form open with its margins reset, so the drive has to close
        // it with Cancel.
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.BtnCancel->click();
    });
    EXPECT_FALSE(printed);
}

TEST_F(PrintReadyTest, WhatToPrint) {
    struct Case {
        const char* name;
        std::function<void(TPrintReady&)> choose;
        int selection;
        int from, to; // 0: not checked
        // As with the items, 0 leaves the count unchecked, since it depends on the layout.
        int pageCount;
    };
    const Case cases[] = {
        {"last page", [](TPrintReady& f) { f.rbLastPage->click(); }, psLastPage, 0, 2000, 1},
        {"entire", [](TPrintReady& f) { f.rbFullDoc->click(); }, psEntire, 1, 2000, 0},
        {"pages 2 to 1",
         [](TPrintReady& f) {
             // Typing a page number is enough to choose the page range; the radio button is not
             // clicked.
             typeInto(f.edStart, QStringLiteral("2"));
             typeInto(f.edStop, QStringLiteral("1"));
             EXPECT_TRUE(f.rbPages->isChecked());
         },
         psPages, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = makeJob(rkLastPage);
        ASSERT_TRUE(run(*job, [&](TPrintReady& f) {
            EXPECT_TRUE(f.rbLastPage->isChecked());
            // No rows were selected in the grid, so the selection must not be the starting choice.
            EXPECT_FALSE(f.rbSelection->isVisible() && f.rbSelection->isChecked());
            c.choose(f);
            f.BtnPrint->click();
        }));
        EXPECT_EQ(job->Selection, c.selection);
        if (c.from) {
            EXPECT_EQ(job->FromItem, c.from);
        }
        if (c.to) {
            EXPECT_EQ(job->ToItem, c.to);
        }
        if (c.pageCount) {
            EXPECT_EQ(job->PageCount, c.pageCount);
        }
    }
    // Pages 2 to 1 print the items of page 2; the captions count the pages.
    auto job = makeJob(rkLastPage);
    ASSERT_TRUE(run(*job, [&](TPrintReady& f) {
        // Inside the drive the count still covers the entire chart. More than two pages also means
        // that page 2 is a full one, which the check of ToItem below relies on.
        ASSERT_GT(job->PageCount, 2);
        EXPECT_EQ(f.rbFullDoc->text(), QStringLiteral("Entire Chart (%1 pages)").arg(job->PageCount));
        // The last full page starts at 2000 - PageMaxRows + 1. With 100 rows to a page that would
        // be item 1901.
        EXPECT_EQ(f.rbLastPage->text(),
                  QStringLiteral("Last Full Page (%1 to 2000)").arg(2001 - job->PageMaxRows));
        typeInto(f.edStart, QStringLiteral("2"));
        typeInto(f.edStop, QStringLiteral("1"));
        f.BtnPrint->click();
    }));
    // An end page before the start page counts as the start page alone, so the job now has a
    // single page.
    EXPECT_EQ(job->PageCount, 1);
    EXPECT_EQ(job->FromItem, job->PageMaxRows + 1);
    EXPECT_EQ(job->ToItem, 2 * job->PageMaxRows);
}

TEST_F(PrintReadyTest, SelectionOfSeveralRows) {
    // Selected before the dialog opens: several selected rows make the selection the starting
    // choice, even for a job created for the last page.
    grid.SelectRows(3, 7);
    auto job = makeJob(rkLastPage);
    ASSERT_TRUE(run(*job, [](TPrintReady& f) {
        EXPECT_TRUE(f.rbSelection->isChecked());
        EXPECT_EQ(f.rbSelection->text(), "Selection (Rows 3 to 7)");
        f.BtnPrint->click();
    }));
    EXPECT_EQ(job->FromItem, 3);
    EXPECT_EQ(job->ToItem, 7);
    // A selection ends up as the pages kind, with its rows held in FromItem and ToItem.
    EXPECT_EQ(job->Kind, rkPages);
}

TEST_F(PrintReadyTest, RowsOfAHistory) {
    tHvh h;
    std::vector<fixture::Draw> draws;
    // 200 drawings on consecutive days. The range is then narrowed to 11 to 200, so the form's
    // starting values can be told from the file's full extent.
    for (int i = 0; i < 200; ++i)
        draws.push_back({QDate(2020, 1, 1).addDays(i), {1, 2, 3, 4, 5, 6}});
    fixture::build(h, QStringLiteral("/tmp/rows.hvh"), {6, 0, 49, 0}, draws);
    h.SetRangeEnd(200);
    h.SetRangeStart(11);
    grid.SetRowCount(201); // a row per drawing of the file
    // Without a history the job offers no range of drawings.
    auto plain = makeJob(rkLastPage);
    ASSERT_FALSE(run(*plain, [](TPrintReady& f) {
        EXPECT_FALSE(f.rbDrawRange->isVisibleTo(&f));
        f.BtnCancel->click();
    }));

    // The same grid with a history offers the range and fills it from the history's own start and
    // end.
    auto job = makeJob(rkLastPage, &h);
    ASSERT_TRUE(run(*job, [](TPrintReady& f) {
        EXPECT_TRUE(f.rbDrawRange->isVisibleTo(&f));
        EXPECT_EQ(f.edDrawFrom->text(), "11");
        EXPECT_EQ(f.edDrawTo->text(), "200");
        // Changing one end chooses the range and leaves the other end at 200.
        typeInto(f.edDrawFrom, QStringLiteral("150"));
        EXPECT_TRUE(f.rbDrawRange->isChecked());
        f.BtnPrint->click();
    }));
    EXPECT_EQ(job->Selection, psRows);
    EXPECT_EQ(job->FromItem, 150);
    EXPECT_EQ(job->ToItem, 200);
}

TEST_F(PrintReadyTest, PrinterFontsAndLines) {
    auto job = makeJob(rkEntire);
    const QString pdf = QDir::tempPath() + QStringLiteral("/print-ready.pdf");
    ASSERT_TRUE(run(*job, [&](TPrintReady& f) {
        // The two system printers and the PDF file, which stands last at index 2.
        EXPECT_EQ(f.cbxPrinters->count(), 3);
        EXPECT_EQ(f.cbxPrinters->currentText(), "Colour Jet");
        EXPECT_TRUE(f.rbColor->isChecked());
        f.cbxPrinters->setCurrentIndex(0);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand for the form to react.
        emit f.cbxPrinters->activated(0);
        EXPECT_TRUE(f.rbBlackWhite->isChecked()); // a printer without colour
        f.cbxPrinters->setCurrentIndex(2);
        emit f.cbxPrinters->activated(2);

        f.pages->setCurrentIndex(1);
        // Both answers are lined up before Choose, which asks for the font and for its colour.
        testsupport::dialogs().expectFont(QFont(QStringLiteral("DejaVu Serif"), 11));
        testsupport::dialogs().expectColor(Qt::red);
        EXPECT_TRUE(f.lbMainFont->Choose());
        EXPECT_EQ(f.lbMainFont->text(), "DejaVu Serif 11 pt Red");
        EXPECT_EQ(testsupport::dialogs().calls().last().caption, "Print Font");
        // The box starts ticked: the first click sets the spacing to 0 and the second brings 5,
        // before 3 is set by hand.
        f.cbLinesHorz->click();
        EXPECT_EQ(f.edLinesHorz->value(), 0);
        f.cbLinesHorz->click();
        EXPECT_EQ(f.edLinesHorz->value(), 5);
        f.edLinesHorz->setValue(3);
        f.pages->setCurrentIndex(0);
        // Printing to the PDF printer asks for a file name, so the answer must be ready before the
        // click on Print.
        testsupport::dialogs().expectSaveFile(pdf);
        f.BtnPrint->click();
    }));
    EXPECT_EQ(job->Options.PrinterId, "PDF File");
    EXPECT_EQ(job->Options.PdfFile, pdf);
    EXPECT_TRUE(job->Options.ForceBW); // chosen while the mono printer was selected
    EXPECT_EQ(job->Options.HorzLines, 3);
    EXPECT_EQ(job->Options.MainFont.Name, "DejaVu Serif");
    EXPECT_EQ(job->Options.MainFont.Size, 11);
    // Red sits in the lowest byte of the stored colour, unlike in Qt's own RGB values, where red
    // would be 0xFF0000.
    EXPECT_EQ(job->Options.MainFont.Color, 0x0000FF);
}

// The printer set-up runs Qt's print dialog on the job's printer; its orientation comes back to the form.
TEST_F(PrintReadyTest, SetupTakesThePrinterDialogsChoice) {
    auto job = makeJob(rkLastPage);
    ASSERT_FALSE(run(*job, [](TPrintReady& f) {
        f.cbxPrinters->setCurrentIndex(2);
        emit f.cbxPrinters->activated(2);
        // This second form opens while the print dialog is still running, so it is expected from
        // within the outer drive.
        testsupport::dialogs().expectForm(QStringLiteral("Print Setup"), [](QDialog& d) {
            static_cast<QPrintDialog&>(d).printer()->setPageOrientation(QPageLayout::Landscape);
            d.accept();
        });
        f.BtnSetup->click();
        EXPECT_TRUE(f.rbLandscape->isChecked());
        EXPECT_EQ(f.cbxPrinters->currentText(), "PDF File");
        f.BtnCancel->click();
    }));
    // The landscape choice stays in the job although the print dialog itself was cancelled.
    EXPECT_FALSE(job->Options.Portrait);
}

// A grid wider than the paper prints each page once per column segment: the entire chart's count in the
// dialog is the number of sheets printed.
TEST_F(PrintReadyTest, TheEntireChartCountsEverySheetPrinted) {
    ui::StringGrid wide;
    wide.SetColCount(30);
    wide.SetRowCount(301);
    for (int r = 0; r <= 300; ++r)
        for (int c = 0; c < 30; ++c)
            wide.SetCell(c, r, QStringLiteral("cell %1 of row %2").arg(c).arg(r));
    // Declared before the job, like the grid, because the job is given the addresses of both and
    // they must outlive it.
    RecordingDevice paper(300, {2550, 3300});
    thvp job(QStringLiteral("Report Title"), &wide, rkLastPage, QStringLiteral("RPT #4"));
    job.SetDevice(tPrintDevice{&paper, {2550, 3300}, {}, {}});
    QString caption;
    ASSERT_TRUE(run(job, [&](TPrintReady& f) {
        f.rbFullDoc->click();
        // Kept for after the dialog, when the sheets have been printed and can be counted.
        caption = f.rbFullDoc->text();
        f.BtnPrint->click();
    }));
    // With a single segment, pages and sheets would be equal and the comparison below would show
    // nothing. With 5 pages in 3 segments, the caption has to say 15.
    ASSERT_GT(job.SegmentCount, 1);
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    EXPECT_EQ(caption, QStringLiteral("Entire Chart (%1 pages)").arg(job.SheetsPrinted));
}
