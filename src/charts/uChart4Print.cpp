// Chart 4's printed views: page arithmetic on the printer's metrics, the chosen pages, and their drawing.
#include "uChart4Print.h"

#include "Colors.h"
#include "DialogService.h"
#include "FontRecord.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uLogging.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

using namespace chart4;

namespace {

// Prints chart 4 on paper in either view, with one class serving both through m_numeric.
// PrintChart4View sets up the job, hands Layout to it as a callback, shows the dialog and then
// starts the printing. Layout measures the fonts on the printer and stores the cell size, column
// widths and page split as members. PagesToPrint, printHeading, printRow and PrintPages all read
// those members, so Layout has to run before them and again whenever fonts or device change. Each
// page is a pair of a block of columns and a step down the numbers.
const QString kSection4a = QStringLiteral("chart4a_print");
const QString kSection4b = QStringLiteral("chart4b_Print");

// Metrics are taken for the print device, so the result is in its dots and can be mixed with
// job.PageWidth() and the other page sizes.
int widthOf(const QFont& f, QPaintDevice* device, const QString& text) {
    return QFontMetrics(f, device).horizontalAdvance(text);
}

int heightOf(const QFont& f, QPaintDevice* device) {
    return QFontMetrics(f, device).height();
}

QFont bold(QFont f) {
    f.setBold(true);
    return f;
}

} // namespace

// The views differ only in HorzLines: a rule under each row in 4b, under every fifth row in 4a.
// The same record goes to both LoadReportSettings and SaveReportSettings.
tReportDefaults Chart4PrintDefaults(bool numeric) {
    tReportDefaults d;
    d.Portrait = true;
    d.HorzLines = numeric ? 1 : 5;
    d.VertLines = true;
    d.LinesAround = true;
    d.HdgLines = true;
    d.Bands = true;
    d.ColHdgBack = 0xFFFFFF;
    d.ColHdgFont = tFontSetting{QStringLiteral("Segoe Ui"), 7, 0, 0};
    d.MainFont = tFontSetting{QStringLiteral("Segoe Ui"), 8, 0, 0};
    return d;
}

// The smaller of two limits: the statistics' highest number and the highest one in play at the
// range's end. With 49 and 45 the rows stop at 45. Layout and PrintPages both use it, so the page
// count and the printed rows agree.
int tChart4Printer::highest() const {
    return std::min(m_texts.Stats().Highest(), m_texts.History().HighestNumberAt(m_texts.Stats().RangeEnd()));
}

// Fills m_pages, PrintWidths and the cell sizes from the job's current fonts and device, then
// reports the page split back to the job. It can run repeatedly, because each run overwrites the
// earlier results.
void tChart4Printer::Layout(thvp& job) {
    QPaintDevice* device = job.Device();
    const QFont head = ui::FontFromRecord(job.Options.ColHdgFont);
    const QFont main = ui::FontFromRecord(job.Options.MainFont);
    const tSkipStats& stats = m_texts.Stats();
    tPrintGeometry g;
    g.PrintableWidth = job.PageWidth();
    g.BodyHeight = job.BodyHeight();
    m_rowHeight = g.RowHeight = std::max(1, heightOf(main, device));
    if (!m_numeric) {
        const int u = job.DpiX / 64;
        // Drawing numbers stand upright in the 4a heading, so its height is the width of a text,
        // here the drawing count with some margin.
        PrintHeaderHeight =
            widthOf(head, device, QStringLiteral("- %1 -").arg(m_texts.History().DrawingCount()));
        const int out = widthOf(head, device, QStringLiteral("OUT| "));
        // Measured in bold because a picked number prints bold in this column and must still fit.
        const int number = widthOf(bold(head), device, QStringLiteral("|###X|"));
        const int hits = widthOf(head, device, QStringLiteral("HITS| "));
        // Nine tenths of a plus sign packs the marks closely: a 20 dot sign gives an 18 dot cell.
        // The minimum of 1 keeps the width usable as a step and divisor.
        PrintCellWidth = std::max(1, widthOf(main, device, QStringLiteral("+")) * 9 / 10);
        g.HeaderHeight = PrintHeaderHeight;
        g.RightBlock = out + number + hits;
        g.LeftColumn = number;
        g.CellWidth = PrintCellWidth;
        g.Unit = u;
        m_pages = PrintPages4a(g, stats.RangeStart(), stats.RangeEnd(), highest());
        // Slots 0 to 2 hold the right-hand columns, slot 4 their sum and slot 5 the left number
        // column. Slots 4 and 5 mean the same in both views, but slot 0 is OUT here and HITS in
        // 4b.
        PrintWidths = {out, number, hits, m_pages.PerPage, g.RightBlock, g.LeftColumn};
    } else {
        PrintHeaderHeight = heightOf(head, device) * 10 / 9;
        const int number = widthOf(bold(head), device, QStringLiteral("|###x|"));
        const int hits = widthOf(head, device, QStringLiteral("HITS#"));
        PrintCellWidth = std::max(1, widthOf(main, device, QStringLiteral("999")));
        g.HeaderHeight = PrintHeaderHeight;
        g.RightBlock = number + hits;
        g.LeftColumn = number;
        g.CellWidth = PrintCellWidth;
        m_pages = PrintPages4b(g, stats.MaxHits(), highest());
        // HITS sits in slot 0 although it prints to the right of the number, which is why the 4b
        // drawing code takes slot 1 before slot 0.
        PrintWidths = {hits, number, 0, m_pages.PerPage, g.RightBlock, g.LeftColumn};
    }
    job.RowHeight = m_rowHeight;
    job.RowsPerBlock = job.PageMaxRows = m_pages.RowsPerPage;
    job.LastFullFrom = m_pages.LastFullFrom;
    // This is the last item of the Last Full Page block, a drawing or skip index, not a count of
    // rows.
    job.DataRows = m_pages.LastFullTo;
    job.SegmentCount = 1;
    job.Blocks = 1;
    // A page range the dialog chose is kept when the layout runs again before printing.
    if (job.Selection != psPages) job.PageCount = m_pages.Total();
}

// The block order here defines the block index in PagesToPrint and PrintPages. 4b starts at 0
// because skip 0, the current games out, has a column of its own.
std::vector<tBlock> tChart4Printer::AllBlocks() const {
    if (m_numeric) return Blocks(0, m_texts.Stats().MaxHits(), m_pages.PerPage);
    return Blocks(m_texts.Stats().RangeStart(), m_texts.Stats().RangeEnd(), m_pages.PerPage);
}

// Returns pairs of block index and page step within the block, both from 0, in printing order: a
// block is finished downwards before the next one starts. Block -1 stands for the Last Full Page
// block, which need not match any block of AllBlocks.
std::vector<std::pair<int, int>> tChart4Printer::PagesToPrint(const thvp& job) const {
    const std::vector<tBlock> blocks = AllBlocks();
    const int rowPages = m_pages.RowPages;
    std::vector<std::pair<int, int>> pages;
    auto wholeBlock = [&](int b) {
        for (int r = 0; r < rowPages; ++r)
            pages.emplace_back(b, r);
    };
    switch (job.Selection) {
    case psLastPage:
        // The block of the last full page: the latest drawings (4a), or the first skips (4b).
        wholeBlock(-1);
        break;
    case psPages: {
        const int total = int(blocks.size()) * rowPages;
        // Pages count from 1. A start below 1 becomes 1, a count below 1 prints one page, and the
        // end is cut at the total, so a start past the total yields no pages.
        const int first = std::max(1, job.StartPage);
        const int last = std::min(total, first + std::max(1, job.PageCount) - 1);
        // With 2 pages per block, page 5 becomes block 2, step 0: the top page of the third block.
        for (int p = first; p <= last; ++p)
            pages.emplace_back((p - 1) / rowPages, (p - 1) % rowPages);
        break;
    }
    // A block is taken when it overlaps the range at all, both ends included. With blocks 1..50
    // and 51..100, a range of 50..51 prints both in full.
    case psRows: {
        // Drawings (4a) or skip indices (4b) from..to: the blocks that hold them.
        for (int b = 0; b < int(blocks.size()); ++b)
            if (blocks[std::size_t(b)].Last >= job.FromItem && blocks[std::size_t(b)].First <= job.ToItem)
                wholeBlock(b);
        break;
    }
    default:
        for (int b = 0; b < int(blocks.size()); ++b)
            wholeBlock(b);
        break;
    }
    return pages;
}

// Draws the heading band at x, y. Its column positions have to match those of printRow, as both
// add up the same PrintWidths slots and PrintCellWidth from the left edge.
void tChart4Printer::printHeading(thvp& job, const tBlock& block, int x, int y) {
    QPainter& p = *job.Painter();
    const int v = job.DpiY;
    const int thin = std::max(1, v / 192), normal = std::max(1, v / 64);
    QColor headColor;
    const QFont head = ui::FontFromRecord(job.Options.ColHdgFont, &headColor);
    const QColor back = ui::ColorFromTColor(job.Options.ColHdgBack);
    const int left = PrintWidths[5];
    const int cells = (block.Last - block.First + 1) * PrintCellWidth;
    const int total = left + cells + PrintWidths[4];
    const int h = PrintHeaderHeight;
    p.fillRect(QRect(x, y, total, h), back);
    p.setPen(headColor);
    p.setFont(head);
    const QFontMetrics fm(head, job.Device());
    auto centred = [&](int cx, int w, const QString& text) {
        p.drawText(QRect(cx, y, w, h), Qt::AlignHCenter | Qt::AlignBottom, text);
    };
    centred(x, left, QStringLiteral("##"));
    // After the loop cx is the right edge of the last cell, where the right-hand columns begin;
    // the code below relies on that.
    int cx = x + left;
    for (int i = 0; i <= block.Last - block.First; ++i, cx += PrintCellWidth) {
        // 4a: drawings oldest to newest; 4b: skip indices highest to lowest.
        const int item = m_numeric ? block.Last - i : block.First + i;
        if (m_numeric) {
            centred(cx, PrintCellWidth, QString::number(item));
        } else {
            p.setPen(QPen(headColor, thin));
            p.drawLine(cx + PrintCellWidth / 2, y + h - normal, cx + PrintCellWidth / 2, y + h);
            // Only even drawings are labelled, as the narrow cells leave no room for a number in
            // each; odd ones get just the tick.
            if (item % 2 == 0) {
                p.save();
                // Turned by -90 degrees, the text runs upwards and its ascent points left, so the
                // baseline is moved right of the cell's centre. The save and restore around it
                // keep the rotation from the next cells.
                p.translate(cx + (PrintCellWidth + fm.ascent()) / 2 - fm.descent(), y + h - normal - thin);
                p.rotate(-90);
                p.drawText(QPoint(0, 0), QString::number(item));
                p.restore();
            }
        }
        // Lines fall after every fifth cell counted from the block's left edge, not at item
        // numbers divisible by five.
        if (job.Options.VertLines && (i + 1) % 5 == 0) {
            p.setPen(QPen(Qt::black, thin));
            p.drawLine(cx + PrintCellWidth, y, cx + PrintCellWidth, y + h);
        }
    }
    p.setPen(headColor);
    if (!m_numeric) {
        centred(cx, PrintWidths[0], QStringLiteral("OUT"));
        centred(cx + PrintWidths[0], PrintWidths[1], QStringLiteral("##"));
        centred(cx + PrintWidths[0] + PrintWidths[1], PrintWidths[2], QStringLiteral("HITS"));
    } else {
        centred(cx, PrintWidths[1], QStringLiteral("##"));
        centred(cx + PrintWidths[1], PrintWidths[0], QStringLiteral("HITS"));
    }
    p.setPen(QPen(Qt::black, normal));
    p.drawRect(QRect(x, y, total, h));
    p.drawLine(x + left, y, x + left, y + h);
    // 4a has three separators, before OUT, number and HITS; 4b has two, before number and HITS.
    // The outer right edge comes from the rectangle above.
    for (int sep = cx, k = 0; k < (m_numeric ? 2 : 3); ++k) {
        p.drawLine(sep, y, sep, y + h);
        sep += m_numeric ? (k == 0 ? PrintWidths[1] : PrintWidths[0]) : PrintWidths[std::size_t(k)];
    }
}

// Draws number n's row and returns its right edge, which PrintPages needs for the closing line and
// the notice. index is the row's place on the page, from 0, so bands and rules start afresh on
// each page.
int tChart4Printer::printRow(thvp& job, const tBlock& block, int n, int index, int x, int y) {
    QPainter& p = *job.Painter();
    const int thin = std::max(1, job.DpiY / 192), normal = std::max(1, job.DpiY / 64);
    QColor mainColor, headColor;
    const QFont main = ui::FontFromRecord(job.Options.MainFont, &mainColor);
    const QFont head = ui::FontFromRecord(job.Options.ColHdgFont, &headColor);
    const QColor back = ui::ColorFromTColor(job.Options.ColHdgBack);
    const tSkipStats& stats = m_texts.Stats();
    // Picked has entries for 0..100 only, so the test of n must come before the lookup.
    const bool picked = m_texts.Patterns && n <= 100 && m_texts.Patterns->Picked[std::size_t(n)];
    const int h = m_rowHeight;
    const int left = PrintWidths[5];
    const QString number = m_texts.NumberText(n).trimmed();

    // Used twice per row, for the left column and for the number in the right-hand block, so a
    // pick is bold in both.
    auto numberCell = [&](int cx, int w) {
        p.fillRect(QRect(cx, y, w, h), back);
        p.setFont(picked ? bold(main) : main);
        p.setPen(mainColor);
        p.drawText(QRect(cx, y, w, h), Qt::AlignCenter, number);
    };
    numberCell(x, left);
    int cx = x + left;
    // Shades rows 5 to 9, 15 to 19 and so on, counted from 0: index 7 gives 7 / 5 = 1, which is
    // odd.
    const bool shaded = job.Options.Bands && (index / 5) % 2 == 1;
    p.setFont(main);
    for (int i = 0; i <= block.Last - block.First; ++i, cx += PrintCellWidth) {
        const QRect cell(cx, y, PrintCellWidth, h);
        if (shaded) p.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
        QString text;
        if (m_numeric) {
            const int k = block.Last - i;
            // A number with 3 hits has skips 0 to 3, so its cells for k above 3 stay blank. As k
            // falls from left to right, the blanks are on the left.
            if (stats.HitCount(n) >= k) text = QString::number(stats.Skip(n, k));
        } else {
            text = HitMark(m_texts.History(), stats, n, block.First + i);
        }
        p.setPen(mainColor);
        p.drawText(cell, m_numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter, text);
        if (job.Options.VertLines && (i + 1) % 5 == 0) {
            p.setPen(QPen(Qt::black, thin));
            // QRect::right() is one less than left plus width, so the added 1 puts this line at
            // the same x as the one in the heading.
            p.drawLine(cell.right() + 1, y, cell.right() + 1, y + h);
        }
    }
    QString hits = m_texts.HitsText(n);
    // Text that starts with neither sign gets a plus, so "7" prints as "+7", while the "-" for no
    // hits stays as it is.
    if (!hits.startsWith(u'-') && !hits.startsWith(u'+')) hits.prepend(u'+');
    auto fixedText = [&](int cxx, int w, const QString& text) {
        p.setFont(head);
        p.setPen(headColor);
        // The width is cut by one line thickness so that right-aligned text keeps clear of the
        // separator.
        p.drawText(QRect(cxx, y, w - normal, h), Qt::AlignRight | Qt::AlignVCenter, text);
    };
    p.setPen(QPen(Qt::black, normal));
    p.drawLine(x + left, y, x + left, y + h);
    if (!m_numeric) {
        fixedText(cx, PrintWidths[0], QString::number(stats.Skip(n, 0)) + QStringLiteral(" "));
        numberCell(cx + PrintWidths[0], PrintWidths[1]);
        fixedText(cx + PrintWidths[0] + PrintWidths[1], PrintWidths[2], hits);
    } else {
        numberCell(cx, PrintWidths[1]);
        fixedText(cx + PrintWidths[1], PrintWidths[0], hits);
    }
    const int right = x + left + (block.Last - block.First + 1) * PrintCellWidth + PrintWidths[4];
    p.setPen(QPen(Qt::black, normal));
    for (int sep = cx, k = 0; k < (m_numeric ? 2 : 3); ++k) {
        p.drawLine(sep, y, sep, y + h);
        sep += m_numeric ? (k == 0 ? PrintWidths[1] : PrintWidths[0]) : PrintWidths[std::size_t(k)];
    }
    p.drawLine(x, y, x, y + h);
    p.drawLine(right, y, right, y + h);
    // The test for a value above 0 also guards the modulo against division by zero when rules are
    // turned off.
    if (job.Options.HorzLines > 0 && (index + 1) % job.Options.HorzLines == 0) {
        p.setPen(QPen(Qt::black, thin));
        p.drawLine(x, y + h, right, y + h);
    }
    return right;
}

// Returns false when the document cannot begin, when drawing throws a standard exception or when
// the document cannot end. In the first two cases nothing more is drawn, and the caller shows
// job.LastError.
bool tChart4Printer::PrintPages(thvp& job) {
    const std::vector<std::pair<int, int>> pages = PagesToPrint(job);
    const std::vector<tBlock> blocks = AllBlocks();
    if (!job.BeginDocument()) {
        LogFmt(QStringLiteral("chart4 print %s"), {job.LastError});
        return false;
    }
    bool ok = true;
    try {
        const int H = highest();
        const int rows = m_pages.RowsPerPage;
        bool first = true;
        for (const auto& [b, rowPage] : pages) {
            // Block -1 takes its limits from the Last Full Page. In 4b the end is held to the
            // largest hit count, so no columns are printed for skips that no number has.
            const tBlock block =
                b < 0 ? tBlock{m_pages.LastFullFrom,
                               m_numeric ? std::min(m_pages.LastFullTo, m_texts.Stats().MaxHits())
                                         : m_pages.LastFullTo}
                      : blocks[std::size_t(b)];
            if (!first) job.NewSheet();
            first = false;
            // Counts from 0 over all pages, so a page keeps its number when only part of the
            // report prints: block 2, step 1 at 3 pages per block is 7. The Last Full Page block
            // counts its own pages.
            job.PageNumber = b < 0 ? rowPage : b * m_pages.RowPages + rowPage;
            job.PrintPageHeading();
            const int x = job.PageRect.left();
            int y = job.PageRect.top() + job.PageHeadingHeight() + job.PrintNotes();
            printHeading(job, block, x, y);
            y += PrintHeaderHeight;
            int right = x;
            // With 40 rows a page, step 1 starts at number 41 and runs to 80, or to the highest
            // number if that is lower.
            const int firstNumber = rowPage * rows + 1;
            for (int n = firstNumber; n <= std::min(H, firstNumber + rows - 1); ++n) {
                right = printRow(job, block, n, n - firstNumber, x, y);
                y += m_rowHeight;
            }
            QPainter& p = *job.Painter();
            p.setPen(QPen(Qt::black, std::max(1, job.DpiY / 64)));
            p.drawLine(x, y, right, y);
            if (!job.NoticeLine.isEmpty()) {
                QFont notice(QStringLiteral("Times New Roman"));
                notice.setPointSize(6);
                job.TextRight(right, y + job.DpiY / 64, job.NoticeLine, notice, Qt::black);
            }
        }
    } catch (const std::exception& e) {
        job.LastError = QString::fromLocal8Bit(e.what());
        ok = false;
    }
    // EndDocument stands first so that it also runs after an exception; with ok in front, the
    // short circuit would leave the document open.
    return job.EndDocument() && ok;
}

// Returns true only when the pages were printed. A false from the dialog ends quietly, while a
// failed print shows its error first, so the caller has nothing to report.
bool PrintChart4View(const tViewTexts& texts, bool numeric, const tPrintDevice* device) {
    const QString title = numeric ? QStringLiteral("4b. Numeric Orrumel Chart™")
                                  : QStringLiteral("4a. Abbreviated Orrumel Chart™");
    thvp job(title, nullptr, rkLastPageByCols,
             numeric ? QStringLiteral("RPT #4b") : QStringLiteral("RPT #4a"));
    if (device) job.SetDevice(*device);
    const QString section = numeric ? kSection4b : kSection4a;
    const tReportDefaults defaults = Chart4PrintDefaults(numeric);
    job.LoadReportSettings(section, defaults);
    tChart4Printer printer(texts, numeric);
    // In this code Layout is reached only through this callback, so it has to be set before the
    // dialog; without a run of it PrintPages would work on unset page data.
    job.OnCalcPages = [&printer](thvp& j) { printer.Layout(j); };
    if (!ShowPrintDialog(job, true)) return false;
    // Settings are saved once the dialog is accepted and before printing, so the choices are kept
    // even if the print fails.
    SavePrinterSettings(job);
    SaveReportSettings(job, section, defaults);
    if (printer.PrintPages(job)) return true;
    ui::dialogs().error(QStringLiteral("Print"), job.LastError);
    return false;
}
