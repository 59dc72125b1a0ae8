// The grid print engine: layout figures on a fixed-resolution device, the job's kinds and selections,
// margins, and grids printed into PDF files read back with poppler's tools.
#include "PdfText.h"
#include "PrintTestDevice.h"
#include "Printers.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "uPrintSpt.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// A letter sheet at dpi with a quarter-inch unprintable border left and above.
tPrintDevice letterAt(FixedDevice& dev, int dpi) {
    return tPrintDevice{&dev, QSize(dpi * 17 / 2, dpi * 11), QPoint(dpi / 4, dpi / 4), {}};
}

void fillGrid(ui::StringGrid& g, int cols, int rows, const QString& cellText) {
    g.SetColCount(cols);
    g.SetRowCount(rows + 1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int c = 0; c < cols; ++c)
        g.SetCell(c, 0, c == 0 ? QStringLiteral("No") : QStringLiteral("Head %1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        g.SetCell(0, r, QString::number(r));
        for (int c = 1; c < cols; ++c)
            g.SetCell(c, r,
                      QString(cellText)
                          .replace(QStringLiteral("%1"), QString::number(r))
                          .replace(QStringLiteral("%2"), QString::number(c)));
    }
}

// The text of each page of the PDF.
QStringList pdfTexts(const QString& pdf) {
    QStringList pages = testsupport::PdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

} // namespace

struct ResolutionCase {
    int deviceDpi;
    int dpi;
    int cellMargin;
    int pageHeading;
};

class PrintResolution : public ::testing::TestWithParam<ResolutionCase> {};

// A low-resolution device counts as 150 dpi; margins, cell margins and the page heading follow the count.
TEST_P(PrintResolution, LayoutFigures) {
    const ResolutionCase c = GetParam();
    FixedDevice dev(c.deviceDpi, {c.deviceDpi * 17 / 2, c.deviceDpi * 11});
    ui::StringGrid grid;
    fillGrid(grid, 4, 20, QStringLiteral("%1.%2"));
    thvp job(QStringLiteral("T"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(letterAt(dev, c.deviceDpi));
    ASSERT_TRUE(job.CalcPages());
    EXPECT_EQ(job.DpiX, c.dpi);
    EXPECT_EQ(job.CellMargin, c.cellMargin);
    EXPECT_EQ(job.PageHeadingHeight(), c.pageHeading);
    // Half-inch margins less the quarter-inch border the device cannot print on.
    const int border = c.deviceDpi / 4;
    EXPECT_EQ(job.PageRect.left(), std::lround(c.dpi * 0.5) - border);
    EXPECT_EQ(job.PageRect.top(), std::lround(c.dpi * 0.5) - border);
    EXPECT_EQ(job.PageWidth(), c.deviceDpi * 17 / 2 - 2 * std::lround(c.dpi * 0.5));
    EXPECT_EQ(job.RuleWidth, std::max(1, c.dpi / grid.logicalDpiY()));
}

INSTANTIATE_TEST_SUITE_P(Devices, PrintResolution,
                         ::testing::Values(ResolutionCase{300, 300, 9, 187}, ResolutionCase{96, 150, 4, 93}));

TEST(PrintLayout, NarrowLongGridPrintsBlocksSideBySide) {
    FixedDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillGrid(grid, 3, 400, QStringLiteral("%1"));
    thvp job(QStringLiteral("Narrow"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(letterAt(dev, 300));
    ASSERT_TRUE(job.CalcPages());
    EXPECT_EQ(job.SegmentCount, 1);
    EXPECT_EQ(job.DataRows, 400);
    ASSERT_GT(job.Blocks, 1);
    EXPECT_EQ(job.Blocks, job.PageWidth() / job.GridWidth);
    EXPECT_EQ(job.PageMaxRows, job.RowsPerBlock * job.Blocks);
    EXPECT_EQ(job.PageCount, (400 + job.PageMaxRows - 1) / job.PageMaxRows);
    // The free width is spread evenly: the blocks and gutters fill the page.
    EXPECT_EQ(job.Gutter, (job.PageWidth() - job.GridWidth * job.Blocks) / (job.Blocks - 1));
    EXPECT_LE(job.GridWidth * job.Blocks + job.Gutter * (job.Blocks - 1), job.PageWidth());
    EXPECT_GT(job.GridWidth * job.Blocks + job.Gutter * (job.Blocks - 1), job.PageWidth() - job.Blocks);
    // The rows of a block fit under the headings.
    EXPECT_LE(job.HeadingHeight + job.RowsPerBlock * job.RowHeight, job.BodyHeight());
    EXPECT_GT(job.HeadingHeight + (job.RowsPerBlock + 1) * job.RowHeight, job.BodyHeight());

    // Pages follow each other without sharing an item.
    int first = 0, last = 0, prevLast = 0;
    for (int n = 1; n <= job.PageCount; ++n) {
        job.PageRows(n, first, last);
        EXPECT_EQ(first, prevLast + 1);
        prevLast = last;
    }
    EXPECT_EQ(prevLast, 400);
}

TEST(PrintLayout, LastFullPageAndSingleBlockCentred) {
    FixedDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillGrid(grid, 3, 400, QStringLiteral("%1"));
    thvp job(QStringLiteral("Last"), &grid, rkLastPage, QStringLiteral("RPT #9"));
    job.SetDevice(letterAt(dev, 300));
    ASSERT_TRUE(job.CalcPages());
    // The heading row is never printed as data: the last full page ends at the last data row.
    EXPECT_EQ(job.ToItem, 400);
    EXPECT_EQ(job.FromItem, 400 - job.PageMaxRows + 1);
    EXPECT_EQ(job.LastFullFrom, job.FromItem);

    ui::StringGrid small;
    fillGrid(small, 3, 10, QStringLiteral("%1"));
    thvp one(QStringLiteral("Small"), &small, rkEntire, QStringLiteral("RPT #9"));
    one.SetDevice(letterAt(dev, 300));
    ASSERT_TRUE(one.CalcPages());
    EXPECT_EQ(one.Blocks, 1);
    EXPECT_EQ(one.PageCount, 1);
    EXPECT_EQ(one.Gutter, (one.PageWidth() - one.GridWidth) / 2);
}

TEST(PrintLayout, WideGridSplitsIntoSegmentsRepeatingFixedColumns) {
    FixedDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillGrid(grid, 30, 50, QStringLiteral("value %1 of column %2"));
    thvp job(QStringLiteral("Wide"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(letterAt(dev, 300));
    ASSERT_TRUE(job.CalcPages());
    ASSERT_GT(job.SegmentCount, 1);
    EXPECT_EQ(job.Blocks, 1);
    EXPECT_EQ(job.Gutter, 0);
    ASSERT_EQ(int(job.SegmentFirstCols.size()), job.SegmentCount);
    EXPECT_EQ(job.SegmentFirstCols.front(), 1);
    for (int s = 0; s < job.SegmentCount; ++s) {
        EXPECT_LE(job.SegmentWidths[s], job.PageWidth()) << s;
        if (s > 0) {
            EXPECT_GT(job.SegmentFirstCols[s], job.SegmentFirstCols[s - 1]);
        }
    }
    // Segments after the first repeat the fixed columns.
    for (int s = 1; s < job.SegmentCount; ++s) {
        int w = job.FixedWidth;
        const int end = s + 1 < job.SegmentCount ? job.SegmentFirstCols[s + 1] : grid.ColCount();
        for (int c = job.SegmentFirstCols[s]; c < end; ++c)
            w += job.PrintColWidth(c);
        EXPECT_EQ(job.SegmentWidths[s], w) << s;
    }
}

TEST(PrintLayout, TurnedColumnHeadingsStandAsHighAsTheirLongestText) {
    const auto headingHeight = [](const QString& lastHeading) {
        RecordingDevice dev(300, {2550, 3300});
        ui::StringGrid grid;
        fillGrid(grid, 12, 3, QStringLiteral("%1"));
        for (int c = 1; c < 12; ++c)
            grid.SetCell(c, 0, QStringLiteral("-"));
        grid.SetCell(11, 0, lastHeading);
        thvp job(QStringLiteral("Turned"), &grid, rkLastPageByCols, QStringLiteral("RPT #9"));
        job.SetDevice(tPrintDevice{&dev, {2550, 3300}, {}, {}});
        job.SetVerticalHeadings(true);
        EXPECT_TRUE(job.CalcPages());
        EXPECT_TRUE(job.PrintGrid());
        return job.HeadingHeight;
    };
    // Only the last column's heading differs: it sets the height of the turned headings.
    EXPECT_GT(headingHeight(QStringLiteral("1000000")), headingHeight(QStringLiteral("1")) + 100);
}

TEST(PrintLayout, CentimetreMarginsConvertWithTheProgramsFactor) {
    FixedDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillGrid(grid, 3, 5, QStringLiteral("%1"));
    thvp job(QStringLiteral("Cm"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(tPrintDevice{&dev, {2550, 3300}, {}, {}});
    job.SetDefaults(false);
    EXPECT_FALSE(job.Options.Inches);
    EXPECT_DOUBLE_EQ(job.Options.Margins[0], 1.27);
    job.Options.Margins = {2.0, 1.0, 3.0, 0.5};
    ASSERT_TRUE(job.CalcPages());
    EXPECT_EQ(job.PageRect.left(), std::lround(300 * 2.0 * 0.393696));
    EXPECT_EQ(job.PageRect.top(), std::lround(300 * 3.0 * 0.393696));
    EXPECT_EQ(job.PageRect.left() + job.PageWidth(), 2550 - std::lround(300 * 1.0 * 0.393696));
}

TEST(PrintJob, KindsAndSelectionsSetEachOther) {
    ui::StringGrid grid;
    fillGrid(grid, 3, 40, QStringLiteral("%1"));
    thvp job(QStringLiteral("Title\rSubtitle"), &grid, rkLastPageByCols, QStringLiteral("RPT #6"));
    EXPECT_EQ(job.Title, "Title");
    EXPECT_EQ(job.Subtitle, "Subtitle");
    EXPECT_TRUE(job.Transposed);
    EXPECT_EQ(job.Kind, rkLastPage);
    EXPECT_EQ(job.Selection, psLastPage);

    thvp rows(QStringLiteral("R"), &grid, rkLastPage, QStringLiteral("RPT #2"));
    struct Case {
        int selection;
        int kind;
        int selectionAfter;
    };
    const Case cases[] = {{psLastPage, rkLastPage, psLastPage},
                          {psEntire, rkEntire, psEntire},
                          {psSelection, rkPages, psPages},
                          {psPages, rkPages, psPages},
                          {psRows, rkRows, psRows}};
    for (const Case& c : cases) {
        rows.SetSelection(c.selection);
        EXPECT_EQ(rows.Kind, c.kind) << c.selection;
        EXPECT_EQ(rows.Selection, c.selectionAfter) << c.selection;
    }
    grid.SelectRows(5, 9);
    rows.SetSelection(psSelection);
    EXPECT_EQ(rows.FromItem, 5);
    EXPECT_EQ(rows.ToItem, 9);
    rows.SetKind(rkEntire);
    EXPECT_EQ(rows.FromItem, 1);
    EXPECT_EQ(rows.ToItem, 40);
}

TEST(PrintJob, MarginTexts) {
    EXPECT_EQ(FormatMargins({0.5, 0.25, 1, 2}), "0.500|0.250|1.000|2.000");
    struct Case {
        const char* text;
        std::array<double, 4> margins;
    };
    const Case cases[] = {{"0.5|0.5|0.5|0.5", {0.5, 0.5, 0.5, 0.5}},
                          {"1|x|2", {1, 2, 0, 0}},
                          {"1|2|3|4|5|6", {1, 2, 3, 4}},
                          {"", {0, 0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseMargins(QString::fromLatin1(c.text)), c.margins) << c.text;
    EXPECT_TRUE(MarginsAllEqual({1, 1, 1, 1}));
    EXPECT_FALSE(MarginsAllEqual({1, 1, 1, 2}));
    const auto back = MarginsToInches(MarginsToCm({0.5, 1, 1, 1}));
    EXPECT_NEAR(back[0], 0.5 * 2.54 * 0.393696, 1e-12);
}

class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override { ui::SetSystemPrinterSource(nullptr); }
    QString pdf(const QString& name) const { return tmp.filePath(name); }
    // The job prints into the named file of the test's folder.
    void toPdf(thvp& job, const QString& name) const {
        job.Options.PrinterId = QString::fromLatin1(ui::kPdfPrinterName);
        job.Options.PdfFile = pdf(name);
    }

    QTemporaryDir tmp;
};

// A grid wider than the page: every page once per column segment, the headings repeated on each sheet.
TEST_F(PrintToPdf, SegmentsAndRepeatedHeadings) {
    ui::StringGrid grid;
    fillGrid(grid, 8, 120, QStringLiteral("cell %1 in column %2"));
    thvp job(QStringLiteral("Segment Report\rsecond line"), &grid, rkEntire, QStringLiteral("RPT #7"));
    toPdf(job, QStringLiteral("segments.pdf"));
    ASSERT_TRUE(job.CalcPages());
    ASSERT_EQ(job.SegmentCount, 2);
    ASSERT_GT(job.PageCount, 1);
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    EXPECT_EQ(job.SheetsPrinted, job.PageCount * 2);
    EXPECT_EQ(testsupport::PdfPages(job.Options.PdfFile), job.PageCount * 2);

    const QStringList pages = pdfTexts(job.Options.PdfFile);
    ASSERT_EQ(pages.size(), job.PageCount * 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 - A")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 1 - B")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 2 - A")));
    const int lastCol = job.SegmentFirstCols[1];
    for (int s = 0; s < pages.size(); ++s) {
        const QString& page = pages[s];
        SCOPED_TRACE(s);
        EXPECT_TRUE(page.contains(QStringLiteral("Segment Report")));
        EXPECT_TRUE(page.contains(QStringLiteral("second line")));
        EXPECT_TRUE(page.contains(QStringLiteral("RPT #7")));
        EXPECT_TRUE(page.contains(QStringLiteral("Printed:")));
        EXPECT_TRUE(page.contains(QStringLiteral("No")));
        // Segment A shows the first columns' headings, segment B the rest, each with the fixed column.
        EXPECT_EQ(page.contains(QStringLiteral("Head 1 ")), s % 2 == 0);
        EXPECT_EQ(page.contains(QStringLiteral("Head %1").arg(lastCol)), s % 2 == 1);
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("cell 1 in column 1")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("cell %1 in column 1").arg(job.PageMaxRows + 1)));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("cell %1 in column 1").arg(job.PageMaxRows + 1)));
}

// The last full page prints once, with its own page text; cell colours stay off the page in black & white.
TEST_F(PrintToPdf, LastFullPageAndBlackAndWhite) {
    ui::StringGrid grid;
    fillGrid(grid, 3, 300, QStringLiteral("<B>%1</B><BR>%2"));
    int colourCalls = 0;
    grid.OnGetCellColor = [&](int, int, ui::CellLook& look) {
        ++colourCalls;
        look.background = Qt::yellow;
    };
    thvp job(QStringLiteral("Last"), &grid, rkLastPage, QStringLiteral("RPT #2"));
    toPdf(job, QStringLiteral("last.pdf"));
    job.Options.ForceBW = true;
    ASSERT_TRUE(job.CalcPages());
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    EXPECT_EQ(colourCalls, 0);
    EXPECT_EQ(testsupport::PdfPages(job.Options.PdfFile), 1);
    const QString text = pdfTexts(job.Options.PdfFile).value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Last Full Page")));
    EXPECT_TRUE(text.contains(QStringLiteral("300")));
    EXPECT_FALSE(text.contains(QStringLiteral("<B>")));

    job.Options.ForceBW = false;
    job.Options.PdfFile = pdf(QStringLiteral("colour.pdf"));
    ASSERT_TRUE(job.CalcPages());
    ASSERT_TRUE(job.PrintGrid());
    EXPECT_GT(colourCalls, 0);
}

// A PDF that cannot be written is reported, never taken for printed.
TEST_F(PrintToPdf, RefusedDocumentIsReported) {
    QFile blocker(pdf(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::StringGrid grid;
    fillGrid(grid, 3, 10, QStringLiteral("%1"));
    thvp job(QStringLiteral("Refused"), &grid, rkEntire, QStringLiteral("RPT #2"));
    toPdf(job, QStringLiteral("file/out.pdf"));
    ASSERT_TRUE(job.CalcPages());
    EXPECT_FALSE(job.PrintGrid());
    EXPECT_TRUE(job.LastError.contains(QStringLiteral("out.pdf")));
    job.Options.PdfFile.clear();
    EXPECT_FALSE(job.PrintGrid());
}

// A PDF that cannot be written whole (a full disk, here a file size limit) is reported with the reason;
// no partial file is left, and an older file of that name stays as it was.
TEST_F(PrintToPdf, APdfCutShortIsReportedAndLeavesNothingBehind) {
    ui::StringGrid grid;
    fillGrid(grid, 6, 400, QStringLiteral("cell %1 in column %2"));
    thvp job(QStringLiteral("Full disk"), &grid, rkEntire, QStringLiteral("RPT #2"));
    job.Options.PrinterId = QString::fromLatin1(ui::kPdfPrinterName);
    job.Options.PdfFile = pdf(QStringLiteral("full.pdf"));
    testsupport::writeAll(job.Options.PdfFile, QByteArray("older report"));
    ASSERT_TRUE(job.CalcPages());
    {
        testsupport::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(job.PrintGrid());
    }
    EXPECT_TRUE(job.LastError.contains(QStringLiteral("full.pdf"))) << job.LastError.toStdString();
    EXPECT_TRUE(job.LastError.contains(QStringLiteral("large"), Qt::CaseInsensitive)) << job.LastError.toStdString();
    EXPECT_EQ(testsupport::readAll(job.Options.PdfFile), QByteArray("older report"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("full.pdf")});
    // With room, the same job replaces the old file by a whole PDF.
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    EXPECT_GT(testsupport::PdfPages(job.Options.PdfFile), 0);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("full.pdf")});
}

// A job without a grid still prints its page heading, as laid out by its owner.
TEST_F(PrintToPdf, JobWithoutGridUsesItsOwnPageCalculation) {
    thvp job(QStringLiteral("Views"), nullptr, rkEntire, QStringLiteral("RPT #4a"));
    toPdf(job, QStringLiteral("views.pdf"));
    job.Notes = QStringLiteral("first note\r\r\nsecond note");
    job.OnCalcPages = [](thvp& j) { j.PageCount = 2; };
    ASSERT_TRUE(job.CalcPages());
    ASSERT_TRUE(job.PrintGrid());
    const QStringList pages = pdfTexts(job.Options.PdfFile);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("second note")));
}

// Paged by columns: each page takes the columns that fit beside the fixed one, rows that do not fit the
// sheet repeat the page in row segments, and every cell is printed exactly once.
TEST_F(PrintToPdf, PagedByColumnsPrintsEveryCellOnce) {
    ui::StringGrid grid;
    grid.SetColCount(41);
    grid.SetRowCount(91);
    for (int c = 0; c < 41; ++c)
        grid.SetCell(c, 0, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < 91; ++r)
        for (int c = 0; c < 41; ++c)
            grid.SetCell(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    thvp job(QStringLiteral("Columns"), &grid, rkEntireByCols, QStringLiteral("RPT #B"));
    toPdf(job, QStringLiteral("columns.pdf"));
    ASSERT_TRUE(job.CalcPages());
    ASSERT_GT(job.PageCount, 1);
    ASSERT_GT(job.SegmentCount, 1);
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    EXPECT_EQ(testsupport::PdfPages(job.Options.PdfFile), job.PageCount * job.SegmentCount);
    const QString text = pdfTexts(job.Options.PdfFile).join(u'\n');
    for (int c = 1; c < 41; ++c) {
        const QRegularExpression heading(QStringLiteral("\\bH%1\\b").arg(c));
        EXPECT_EQ(text.count(heading), job.SegmentCount) << c; // headings repeat on every row segment
        for (int r : {1, 45, 90}) {
            const QRegularExpression cell(QStringLiteral("\\br%1c%2\\b").arg(r).arg(c));
            EXPECT_EQ(text.count(cell), 1) << r << "," << c;
        }
    }
    // The fixed column repeats on every page.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\br45c0\\b"))), job.PageCount);
}

// Horizontal rules stand above rows 1, 1 + n, 1 + 2n of every block, and a closing rule under its last row;
// a text too long for its cell wraps at its blanks onto further lines of the cell.
TEST(PrintPage, RulesEveryNRowsAndWrappedCells) {
    RecordingDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillGrid(grid, 3, 12, QStringLiteral("%1"));
    grid.SetCell(2, 3, QStringLiteral("<P WIDTH=\"0.4\">alpha beta gamma"));
    thvp job(QStringLiteral("Rules"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(tPrintDevice{&dev, {2550, 3300}, {}, {}});
    job.Options.HorzLines = 5;
    ASSERT_TRUE(job.CalcPages());
    ASSERT_EQ(job.Blocks, 1);
    ASSERT_TRUE(job.PrintGrid());

    const int firstRow = job.PageRect.top() + job.PageHeadingHeight() + job.HeadingHeight;
    const int left = job.PageRect.left() + job.Gutter;
    const int dataLeft = left + job.PrintColWidth(0);
    std::set<int> ruled; // rows (from 1) with a rule across a data cell at their top
    for (const QLineF& l : dev.lines) {
        if (l.y1() != l.y2() || l.x1() < dataLeft || l.y1() < firstRow) continue;
        const int offset = int(l.y1()) - firstRow;
        if (offset % job.RowHeight == 0) ruled.insert(offset / job.RowHeight + 1);
    }
    EXPECT_EQ(ruled, (std::set<int>{1, 6, 11, 13})); // 13: the closing rule under row 12

    // The words of the long cell stand on three lines, one above the other.
    std::vector<double> ys;
    for (const auto& t : dev.texts)
        if (t.text.contains(QStringLiteral("alpha")) || t.text.contains(QStringLiteral("beta")) ||
            t.text.contains(QStringLiteral("gamma")))
            ys.push_back(t.pos.y());
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_LT(ys[0], ys[1]);
    EXPECT_LT(ys[1], ys[2]);
}

namespace {

// Two heading rows under which a heading spans rows 0-1 and columns 1-3; "pair" spans columns 4-5 of row 0;
// in the data rows "tall" spans rows 5-7 of column 2. Covered cells hold texts that must not print.
void fillMergedGrid(ui::StringGrid& g, int rows = 40) {
    fillGrid(g, 6, rows + 1, QStringLiteral("row %1 in column %2"));
    g.SetFixedRows(2);
    for (int c = 0; c < 6; ++c)
        g.SetCell(c, 1, QStringLiteral("sub%1").arg(c));
    g.SetCell(1, 0, QStringLiteral("SPANNED HEADING OVER THREE COLUMNS"));
    g.SetCell(2, 0, QStringLiteral("hiddenA"));
    g.SetCell(3, 1, QStringLiteral("hiddenB"));
    g.SetCell(4, 0, QStringLiteral("PAIR"));
    g.SetCell(2, 5, QStringLiteral("TALL"));
    g.SetCell(2, 6, QStringLiteral("goneA"));
    g.SetCell(2, 7, QStringLiteral("goneB"));
    g.MergeCells(1, 0, 3, 2);
    g.MergeCells(4, 0, 2, 1);
    g.MergeCells(2, 5, 1, 3);
    g.OnGetAlignment = [](int, int row) { return row < 2 ? Qt::AlignHCenter : Qt::AlignLeft; };
}

} // namespace

// A merged cell prints once, as one rectangle over its cells: its text centred across them, no lines
// between them, and its long text widening none of its columns.
TEST(PrintPage, MergedCellsPrintAsOneRectangle) {
    RecordingDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillMergedGrid(grid);
    thvp job(QStringLiteral("Merged"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(tPrintDevice{&dev, {2550, 3300}, {}, {}});
    ASSERT_TRUE(job.CalcPages());
    ASSERT_EQ(job.SegmentCount, 1);
    ASSERT_EQ(job.Blocks, 1);
    const int spanned = job.MeasureCellHtml(grid.Cell(1, 0), QFont()).width();
    EXPECT_LT(job.ColWidths[1], spanned / 2);
    ASSERT_TRUE(job.PrintGrid());

    const int top = job.PageRect.top() + job.PageHeadingHeight();
    const int rowsTop = top + job.HeadingHeight;
    std::vector<int> edges{job.PageRect.left() + job.Gutter};
    for (int c = 0; c < 6; ++c)
        edges.push_back(edges.back() + job.PrintColWidth(c));
    auto count = [&](const QString& text) {
        return std::count_if(dev.texts.begin(), dev.texts.end(),
                             [&](const auto& t) { return t.text.contains(text); });
    };
    EXPECT_EQ(count(QStringLiteral("SPANNED")), 1);
    EXPECT_EQ(count(QStringLiteral("PAIR")), 1);
    EXPECT_EQ(count(QStringLiteral("TALL")), 1);
    for (const char* hidden : {"hiddenA", "hiddenB", "goneA", "goneB", "sub1", "sub2", "sub3"})
        EXPECT_EQ(count(QString::fromLatin1(hidden)), 0) << hidden;
    EXPECT_EQ(count(QStringLiteral("sub4")), 1);

    // The heading's text stands across the three columns, between the two rows' tops and bottoms.
    for (const auto& t : dev.texts)
        if (t.text.contains(QStringLiteral("SPANNED"))) {
            EXPECT_LT(t.pos.x(), edges[2]);
            EXPECT_GT(t.pos.x() + spanned, edges[3]);
            EXPECT_GT(t.pos.y(), top);
            EXPECT_LT(t.pos.y(), rowsTop);
        }
    // Vertical lines: none inside the merges, one at each of their outer edges.
    auto verticalAt = [&](int x, int y) {
        return std::any_of(dev.lines.begin(), dev.lines.end(), [&](const QLineF& l) {
            return l.x1() == l.x2() && std::abs(l.x1() - x) < 1 && std::min(l.y1(), l.y2()) <= y &&
                   std::max(l.y1(), l.y2()) >= y;
        });
    };
    const int hdg1 = top + job.HeadingHeight / 4, hdg2 = top + job.HeadingHeight * 3 / 4;
    EXPECT_TRUE(verticalAt(edges[1], hdg1));
    EXPECT_FALSE(verticalAt(edges[2], hdg1));
    EXPECT_FALSE(verticalAt(edges[3], hdg2));
    EXPECT_TRUE(verticalAt(edges[4], hdg2));
    EXPECT_FALSE(verticalAt(edges[5], hdg1));                         // inside "pair"
    EXPECT_TRUE(verticalAt(edges[5], hdg2));                          // its row 1 cells are their own
    const int row6 = rowsTop + 5 * job.RowHeight + job.RowHeight / 2; // data row 6 (grid row 7)
    EXPECT_TRUE(verticalAt(edges[2], row6));
    EXPECT_TRUE(verticalAt(edges[3], row6));
    // No line across the tall cell between its rows.
    const bool crossed = std::any_of(dev.lines.begin(), dev.lines.end(), [&](const QLineF& l) {
        const int y = rowsTop + 4 * job.RowHeight + job.RowHeight;
        return l.y1() == l.y2() && std::abs(l.y1() - y) < 1 && l.x1() >= edges[2] && l.x2() <= edges[3];
    });
    EXPECT_FALSE(crossed);
}

TEST_F(PrintToPdf, MergedHeadingPrintsOncePerPage) {
    ui::StringGrid grid;
    fillMergedGrid(grid, 200);
    thvp job(QStringLiteral("Merged Report"), &grid, rkEntire, QStringLiteral("RPT #7"));
    toPdf(job, QStringLiteral("merged.pdf"));
    ASSERT_TRUE(job.CalcPages());
    ASSERT_EQ(job.Blocks, 1);
    ASSERT_GT(job.PageCount, 1);
    ASSERT_TRUE(job.PrintGrid()) << job.LastError.toStdString();
    const QStringList pages = pdfTexts(job.Options.PdfFile);
    ASSERT_EQ(pages.size(), job.PageCount);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pages[p].count(QStringLiteral("SPANNED HEADING OVER THREE COLUMNS")), 1);
        EXPECT_EQ(pages[p].count(QStringLiteral("PAIR")), 1);
        EXPECT_FALSE(pages[p].contains(QStringLiteral("hidden")));
    }
    EXPECT_EQ(pages[0].count(QStringLiteral("TALL")), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("gone")));
}

// A cell merged from a heading row down over data rows prints its text once, among the data rows, where
// the rows give it room; the heading part stays empty.
TEST(PrintPage, HeadingMergedIntoTheRowsShowsItsTextAmongThem) {
    RecordingDevice dev(300, {2550, 3300});
    ui::StringGrid grid;
    fillMergedGrid(grid);
    grid.SplitAllCells();
    grid.SetCell(3, 1, QStringLiteral("PROJECTION"));
    grid.MergeCells(3, 1, 1, 5);
    thvp job(QStringLiteral("Merged"), &grid, rkEntire, QStringLiteral("RPT #9"));
    job.SetDevice(tPrintDevice{&dev, {2550, 3300}, {}, {}});
    ASSERT_TRUE(job.CalcPages());
    ASSERT_TRUE(job.PrintGrid());
    const int rowsTop = job.PageRect.top() + job.PageHeadingHeight() + job.HeadingHeight;
    std::vector<double> ys;
    for (const auto& t : dev.texts)
        if (t.text.contains(QStringLiteral("PROJECTION"))) ys.push_back(t.pos.y());
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_GT(ys[0], rowsTop);
    EXPECT_LT(ys[0], rowsTop + 4 * job.RowHeight);
    for (const auto& t : dev.texts)
        EXPECT_FALSE(t.text.contains(QStringLiteral("row 2 in column 3"))) << "a covered cell printed";
}
