// The grid print engine: the job, its settings, the page layout and the printed pages.
#include "uPrintSpt.h"

#include "CellMarkup.h"
#include "Clock.h"
#include "Colors.h"
#include "Fmt.h"
#include "FontRecord.h"
#include "Printers.h"
#include "StringGrid.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

const QString kPrinterSection = QStringLiteral("Printer");
// The order is left, right, top, bottom, as Apply reads them. The decimal point is readable under
// a locale with a comma too, because ParseMargins tries the C locale second.
const QString kDefaultMargins = QStringLiteral("0.5|0.5|0.5|0.5");
const QString kSpoolPrefix = QStringLiteral("Evenor Zelt ");

// Can be null when there is no configuration; the callers test for that and then keep their
// defaults or save nothing.
tConfig* settings() {
    return ConfigData();
}

// Rounds halves away from zero: 37.5 becomes 38 and -37.5 becomes -38.
int roundToInt(double x) {
    return static_cast<int>(std::lround(x));
}

// The default record of the "Printer" section's report keys.
const tReportDefaults& printerDefaults() {
    static const tReportDefaults defaults;
    return defaults;
}

} // namespace

// ---- Margins -----------------------------------------------------------------------------------------

bool MarginsAllEqual(const std::array<double, 4>& m) {
    // An exact comparison: margins that differ in a late decimal place count as different.
    return m[0] == m[1] && m[0] == m[2] && m[0] == m[3];
}

QString FormatMargins(const std::array<double, 4>& m) {
    return Fmt(QStringLiteral("%0.3n|%0.3n|%0.3n|%0.3n"), {m[0], m[1], m[2], m[3]});
}

// Reads up to four parts; places without a value stay 0. A part that is no number takes no place,
// so the next good one moves up: "x|0.5|1" gives 0.5, 1, 0, 0.
std::array<double, 4> ParseMargins(const QString& text) {
    std::array<double, 4> m{0, 0, 0, 0};
    const QStringList parts = text.split(u'|');
    const QLocale locale;
    int n = 0;
    for (const QString& part : parts) {
        if (n >= 4) break;
        bool ok = false;
        double v = locale.toDouble(part.trimmed(), &ok);
        // Text that the user's locale cannot read is tried with a decimal point, the form the
        // built-in default has.
        if (!ok) v = QLocale::c().toDouble(part.trimmed(), &ok);
        if (ok) m[n++] = v;
    }
    return m;
}

std::array<double, 4> MarginsToCm(const std::array<double, 4>& inches) {
    std::array<double, 4> m = inches;
    for (double& v : m)
        v *= 2.54;
    return m;
}

std::array<double, 4> MarginsToInches(const std::array<double, 4>& cm) {
    std::array<double, 4> m = cm;
    for (double& v : m)
        v *= kCmToInches;
    return m;
}

// ---- The job -------------------------------------------------------------------------------------------

tFontSetting StoredColHdgFont() {
    const tPrintOptions d;
    tConfig* cfg = settings();
    // The same section, key and default as the constructor uses, so a caller without a job gets
    // the font a new job would start with.
    return cfg ? cfg->ReadFontRecordLoose(kPrinterSection, QStringLiteral("ColHdgFont"), d.ColHdgFont) : d.ColHdgFont;
}

// Sets a job up in an order that matters: first the title and the direction, then the kind with
// its item range, the printer, the stored options, and last the texts of the page heading. Nothing
// is measured here; that waits for CalcPages.
thvp::thvp(const QString& title, ui::StringGrid* grid, tReportKind kind, const QString& reportId,
           tHvh* history)
    : Grid(grid), History(history) {
    // The title is cut at the first carriage return, and one line feed after it is dropped:
    // "Hits\r\nAll draws" gives the title "Hits" and the subtitle "All draws".
    const qsizetype cr = title.indexOf(u'\r');
    Title = cr < 0 ? title : title.left(cr);
    Subtitle = cr < 0 ? QString() : title.mid(cr + 1);
    if (Subtitle.startsWith(u'\n')) Subtitle.remove(0, 1);
    ReportId = reportId;
    // Has to be set before SetKind, which asks LastItem for the range, and LastItem counts columns
    // or rows depending on this flag. The kinds by columns are then folded onto the row kinds by
    // taking off 4, so Kind needs no second set of values.
    Transposed = kind >= rkPagesByCols && kind <= rkEntireByCols;
    SetKind(Transposed ? kind - 4 : kind);
    if (History && Grid) {
        // For a range that starts at drawing 101 the offset is 100, so item 1 plus the offset is
        // drawing 101.
        RangeOffset = History->RangeFirst() - 1;
        // True when the grid has as many data rows as the history has drawings. PrintGrid then
        // leaves the item numbers as they are and does not read them as drawing numbers.
        WholeHistory = Grid->RowCount() - Grid->FixedRows() - Grid->FooterRows() == History->DrawingCount();
    }

    tConfig* cfg = settings();
    QString systemDefault;
    ui::DefaultPrinterName(systemDefault);
    // The stored printer comes first, then the system's default, then the first one installed. The
    // id stays empty when none of these gives a name.
    Options.PrinterId =
        cfg ? cfg->GetString(kPrinterSection, QStringLiteral("PrinterID"), systemDefault) : systemDefault;
    if (Options.PrinterId.isEmpty()) {
        const QStringList printers = ui::InstalledPrinters();
        LogFmt(QStringLiteral("hvp.create - %d printers are installed."), {int(printers.size())});
        if (!printers.isEmpty()) Options.PrinterId = printers.first();
    }
    ui::SelectPrinter(Options.PrinterId);

    // Without a configuration the options keep the values their type starts with. Margins are read
    // in the unit they were saved in; Inches tells which one that is, and Apply converts when it
    // needs to.
    if (cfg) {
        const tPrintOptions d;
        Options.Inches = cfg->GetBool(kPrinterSection, QStringLiteral("Inches"), true);
        Options.Margins =
            ParseMargins(cfg->GetString(kPrinterSection, QStringLiteral("Margins"), kDefaultMargins));
        Options.ForceBW = cfg->GetBool(kPrinterSection, QStringLiteral("ForceBW"), false);
        Options.LinesAround = cfg->GetBool(kPrinterSection, QStringLiteral("LinesAround"), true);
        Options.VertLines = cfg->GetBool(kPrinterSection, QStringLiteral("VertLines"), true);
        // The spacing of the horizontal rules in rows, not a yes or no: 5 draws one above rows 1,
        // 6, 11 and so on, and 0 draws none.
        Options.HorzLines = cfg->GetInteger(kPrinterSection, QStringLiteral("HorzLines"), 5);
        Options.HdgLines = cfg->GetBool(kPrinterSection, QStringLiteral("HdgLines"), true);
        Options.TitleFont =
            cfg->ReadFontRecordLoose(kPrinterSection, QStringLiteral("TitleFont"), d.TitleFont);
        Options.MainFont = cfg->ReadFontRecordLoose(kPrinterSection, QStringLiteral("MainFont"), d.MainFont);
        Options.ColHdgFont =
            cfg->ReadFontRecordLoose(kPrinterSection, QStringLiteral("ColHdgFont"), d.ColHdgFont);
        Options.ColHdgBack =
            quint32(cfg->GetInteger(kPrinterSection, QStringLiteral("ColHdgBack"), 0xFFFFFF));
        Options.HdgFont = cfg->ReadFontRecordLoose(kPrinterSection, QStringLiteral("HdgFont"), d.HdgFont);
        Options.Portrait = cfg->GetBool(kPrinterSection, QStringLiteral("Portrait"), true);
    }
    if (ConfigData()) NoticeLine = ConfigData()->NoticeText;

    // A job without a history of its own describes the configuration's current one in its heading.
    // Without a loaded history RangeText and BonusText are not set here.
    const tHvh* h = History ? History : (ConfigData() ? ConfigData()->CurrentHistory() : nullptr);
    if (h && h->IsLoaded()) {
        RangeText = Fmt(QStringLiteral("%s (%d - %d)"),
                        {h->BareFileName().toUpper(), h->RangeFirst(), h->RangeLast()});
        if (h->BonusPerDrawing() > 0) {
            // Only the wording depends on the separate pool; the bonus mode decides which of the
            // three texts is used.
            const bool pool = h->HasSeparateBonusPool();
            switch (h->BonusMode()) {
            case bmIncluded:
                BonusText = pool ? QStringLiteral("With Powerball") : QStringLiteral("With Bonus");
                break;
            case bmLeftOut:
                BonusText = pool ? QStringLiteral("No Powerball") : QStringLiteral("No Bonus");
                break;
            case bmBonusOnly:
                BonusText = pool ? QStringLiteral("Powerball Only") : QStringLiteral("Bonus Only");
                break;
            default:
                break;
            }
        }
    }
}

thvp::~thvp() {
    // This body runs before the members are destroyed, so a painter that is still active ends
    // while m_printer exists. A QPainter must not outlive the device it paints on.
    if (m_painter && m_painter->isActive()) m_painter->end();
}

// Items are what the pages are counted in: data columns when paged by columns, otherwise data rows
// without headings and footers. A job without a grid has none.
int thvp::LastItem() const {
    if (!Grid) return 0;
    if (Transposed) return Grid->ColCount() - Grid->FixedCols();
    return Grid->RowCount() - Grid->FixedRows() - Grid->FooterRows();
}

int thvp::LastFullTo() const {
    // Paged by columns, DataRows holds the columns per page, so this is meaningful only after
    // calcPagesByCols has set it and LastFullFrom. With 30 columns, 12 to a page and the newest
    // last, the last full page starts at 19 and ends at min(30, 19 + 11) = 30.
    if (!Transposed) return LastItem();
    return NewestLast ? std::min(LastItem(), LastFullFrom + DataRows - 1) : DataRows;
}

// Keeps Kind and Selection in step. The kinds for pages and for the entire report reset the range
// to all items, while the last page and the chosen rows leave FromItem and ToItem as they are, so
// a caller sets its own range after this call and not before.
void thvp::SetKind(int kind) {
    Kind = kind;
    switch (kind) {
    case rkPages:
    case rkPagesByCols:
        Selection = psPages;
        FromItem = FirstItem();
        ToItem = LastItem();
        break;
    case rkLastPage:
    case rkLastPageByCols:
        Selection = psLastPage;
        break;
    case rkEntire:
    case rkEntireByCols:
        Selection = psEntire;
        FromItem = FirstItem();
        ToItem = LastItem();
        break;
    case rkRows:
        Selection = psRows;
        break;
    default:
        break;
    }
}

void thvp::SetSelection(int selection) {
    // SetKind sets Selection again from the kind, so this value lasts only for a selection without
    // a case below.
    Selection = selection;
    switch (selection) {
    case psLastPage:
        SetKind(rkLastPage);
        break;
    case psEntire:
        SetKind(rkEntire);
        break;
    case psSelection: {
        // SetKind has to run first: it makes this a psPages job over all items, and the rows
        // marked in the grid then narrow the range. Without a marked selection all items remain.
        SetKind(rkPages);
        if (Grid) {
            const QRect sel = Grid->Selection();
            if (!sel.isNull()) {
                const int fixed = Grid->FixedRows();
                // Grid rows count from 0 with the fixed rows first, items from 1. With 2 fixed
                // rows, marked rows 4 to 9 become items 3 to 8. A selection that begins in the
                // headings starts at item 1.
                FromItem = std::max(1, sel.top() - fixed + 1);
                ToItem = std::min(LastItem(), sel.bottom() - fixed + 1);
            }
        }
        break;
    }
    case psPages:
        SetKind(rkPages);
        break;
    case psRows:
        SetKind(rkRows);
        break;
    default:
        break;
    }
}

// Puts the look and the margins back. The printer, the PDF file, the orientation and the bands
// keep their values.
void thvp::SetDefaults(bool inches) {
    const tPrintOptions d;
    Options.Inches = inches;
    // The built-in margins are in inches, so they are converted when the job works in centimetres;
    // Options.Margins has to be in the unit that Inches names.
    Options.Margins = inches ? d.Margins : MarginsToCm(d.Margins);
    Options.ForceBW = false;
    Options.LinesAround = true;
    Options.VertLines = true;
    Options.HorzLines = 5;
    Options.HdgLines = true;
    Options.TitleFont = d.TitleFont;
    Options.MainFont = d.MainFont;
    Options.ColHdgFont = d.ColHdgFont;
    Options.HdgFont = d.HdgFont;
    Options.ColHdgBack = d.ColHdgBack;
}

// Overrides the values from the printer section with those of one report; a key missing there
// falls back to d and not to the printer section. Margins, printer, title font and the
// black-and-white choice are not touched and stay common to all reports.
void thvp::LoadReportSettings(const QString& section, const tReportDefaults& d) {
    tConfig* cfg = settings();
    if (!cfg) return;
    Options.Portrait = cfg->GetBool(section, QStringLiteral("Portrait"), d.Portrait);
    Options.HorzLines = cfg->GetInteger(section, QStringLiteral("HorzLines"), d.HorzLines);
    Options.VertLines = cfg->GetBool(section, QStringLiteral("VertLines"), d.VertLines);
    Options.LinesAround = cfg->GetBool(section, QStringLiteral("LinesAround"), d.LinesAround);
    Options.HdgLines = cfg->GetBool(section, QStringLiteral("HdgLines"), d.HdgLines);
    Options.Bands = cfg->GetBool(section, QStringLiteral("bands"), d.Bands);
    Options.ColHdgBack = quint32(cfg->GetInteger(section, QStringLiteral("ColHdgBack"), int(d.ColHdgBack)));
    Options.ColHdgFont = cfg->ReadFontRecordLoose(section, QStringLiteral("ColHdgFont"), d.ColHdgFont);
    Options.MainFont = cfg->ReadFontRecordLoose(section, QStringLiteral("MainFont"), d.MainFont);
}

// Keys and defaults have to match those in LoadReportSettings, which falls back on d for a missing
// key. A key added to one function belongs in the other too.
void SaveReportSettings(const thvp& job, const QString& section, const tReportDefaults& d) {
    tConfig* cfg = settings();
    if (!cfg) return;
    const tPrintOptions& o = job.Options;
    cfg->SetBool(section, QStringLiteral("Portrait"), o.Portrait, d.Portrait);
    cfg->SetInteger(section, QStringLiteral("HorzLines"), o.HorzLines, d.HorzLines);
    cfg->SetBool(section, QStringLiteral("VertLines"), o.VertLines, d.VertLines);
    cfg->SetBool(section, QStringLiteral("LinesAround"), o.LinesAround, d.LinesAround);
    cfg->SetBool(section, QStringLiteral("HdgLines"), o.HdgLines, d.HdgLines);
    cfg->SetBool(section, QStringLiteral("bands"), o.Bands, d.Bands);
    cfg->SetInteger(section, QStringLiteral("ColHdgBack"), int(o.ColHdgBack), int(d.ColHdgBack));
    cfg->SetFontRecord(section, QStringLiteral("ColHdgFont"), o.ColHdgFont, d.ColHdgFont);
    cfg->SetFontRecord(section, QStringLiteral("MainFont"), o.MainFont, d.MainFont);
}

// Writes what belongs to the printer itself, then hands the look over to SaveReportSettings under
// the same section. The constructor reads these keys back, so a changed default has to be changed
// there as well.
void SavePrinterSettings(const thvp& job) {
    tConfig* cfg = settings();
    if (!cfg) return;
    const tPrintOptions& o = job.Options;
    const tPrintOptions d;
    cfg->SetString(kPrinterSection, QStringLiteral("PrinterID"), o.PrinterId, QString());
    cfg->SetBool(kPrinterSection, QStringLiteral("Inches"), o.Inches, true);
    // The margins are written in the unit chosen, without conversion, next to the Inches key that
    // tells it; the two have to be saved together.
    cfg->SetString(kPrinterSection, QStringLiteral("Margins"), FormatMargins(o.Margins), kDefaultMargins);
    cfg->SetBool(kPrinterSection, QStringLiteral("ForceBW"), o.ForceBW, false);
    cfg->SetFontRecord(kPrinterSection, QStringLiteral("TitleFont"), o.TitleFont, d.TitleFont);
    cfg->SetFontRecord(kPrinterSection, QStringLiteral("HdgFont"), o.HdgFont, d.HdgFont);
    SaveReportSettings(job, kPrinterSection, printerDefaults());
}

// ---- Device --------------------------------------------------------------------------------------------

QPrinter& thvp::Printer() {
    // Made on first use, so a job drawn on a given device needs no printer object. A failed PDF
    // document drops it again in EndDocument, so a reference to it should not be kept from one
    // document to the next.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void thvp::SetDevice(const tPrintDevice& device) {
    // Has to come before CalcPages or Apply, which take the paper size and the offset from this
    // record instead of asking a printer.
    m_device = device;
}

QPaintDevice* thvp::Device() const {
    // A given device takes precedence over the printer. The result is null while there is neither,
    // that is, before Printer() has been called for the first time.
    if (m_device.device) return m_device.device;
    return m_printer.get();
}

QFont thvp::font(const tFontSetting& record, QColor* color) const {
    return ui::FontFromRecord(record, color);
}

QSize thvp::MeasureCellHtml(const QString& text, const QFont& f, std::vector<int>* lineWidths) const {
    // Colour and alignment do not matter for the size, so fixed values are passed. The layout uses
    // the output device and DpiX, so the sizes are in the units the pages are drawn in.
    const ui::MarkupLayout layout = ui::LayoutMarkup(text, f, Qt::black, Qt::AlignLeft, DpiX, Device());
    if (lineWidths) {
        lineWidths->clear();
        for (const ui::MarkupLine& line : layout.lines) {
            // No more than 100 line widths are handed back; the returned size still covers the
            // whole text.
            if (lineWidths->size() >= 100) break;
            lineWidths->push_back(line.width);
        }
    }
    return {layout.width, layout.height};
}

// One screen pixel of the grid turned into printer dots: at 600 dots per inch and a 96-dpi grid,
// 600 / 96 gives 6. The result is at least 1. DpiY has to be set first, so Apply must already have
// reached that point.
int thvp::gridLineWidth(const char* failure) const {
    int perInch = Grid ? Grid->logicalDpiY() : 0;
    if (perInch <= 0) {
        Log(QString::fromLatin1(failure));
        perInch = 96;
    }
    return std::max(1, 1 * DpiY / perInch);
}

// ColWidths holds the bare text widths; on paper a column also takes a margin on both sides and
// one line. With a text of 200, a margin of 18 and a line of 6 that is 242. An unknown column has
// width 0.
int thvp::PrintColWidth(int i) const {
    if (i < 0 || i >= int(ColWidths.size())) return 0;
    return ColWidths[i] + 2 * CellMargin + LineWidth;
}

// Paged by columns, the columns past the fixed ones share one width: setting one sets them all.
void thvp::SetPrintColWidth(int i, int width) {
    if (i < 0) return;
    if (i >= int(ColWidths.size())) ColWidths.resize(i + 1, 0);
    // The reverse of PrintColWidth: a print width of 242 with margins of 18 and a line of 6 leaves
    // 200 for the text. Widths too small for margins and line leave 0 instead of a negative value.
    const int text = std::max(0, width - 2 * CellMargin - LineWidth);
    if (Transposed && Grid && i >= Grid->FixedCols()) {
        for (std::size_t c = Grid->FixedCols(); c < ColWidths.size(); ++c)
            ColWidths[c] = text;
        return;
    }
    ColWidths[i] = text;
}

// Pages count from 1 here. With 40 items to a page and FirstItem() at 1, page 3 runs from 81 to
// 120, cut to the last item. The chosen FromItem plays no part.
void thvp::PageRows(int n, int& first, int& last) const {
    const int rows = std::max(1, PageMaxRows);
    first = FirstItem() + (n - 1) * rows;
    last = std::min(LastItem(), first + rows - 1);
}

// ---- Layout --------------------------------------------------------------------------------------------

bool thvp::Apply() {
    Log(QStringLiteral("Begin Apply"));
    // The logo is fetched again at each layout, because the version wanted depends on the
    // black-and-white option, which may have changed since.
    if (tConfigData* cfg = ConfigData()) Logo = cfg->LogoBitmap(!Options.ForceBW);
    QSize physical;
    QPoint offset;
    if (m_device.device) {
        physical = m_device.physical;
        offset = m_device.offset;
    } else {
        // The printer is set up in full before its rectangles are read, since orientation and
        // printer decide the paper size. A printer that is not valid ends the layout here, and
        // CalcPages passes the failure on.
        if (ui::IsPrinterInstalled(Options.PrinterId)) ui::SelectPrinter(Options.PrinterId);
        QPrinter& p = Printer();
        ui::ConfigurePrinter(p, Options.PrinterId, Options.PdfFile);
        p.setColorMode(Options.ForceBW ? QPrinter::GrayScale : QPrinter::Color);
        p.setPageOrientation(Options.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        p.setDocName(kSpoolPrefix + ReportId);
        if (!p.isValid()) return false;
        const QRectF paper = p.paperRect(QPrinter::DevicePixel);
        const QRectF page = p.pageRect(QPrinter::DevicePixel);
        physical = paper.size().toSize();
        // The strip at the left and top that the printer cannot reach. Drawing coordinates start
        // inside it, so the margins below have to allow for it.
        offset = (page.topLeft() - paper.topLeft()).toPoint();
    }
    // Taken once per layout, so all pages of a document carry the same date even when printing
    // runs past midnight.
    PrintTime = platform::clock().now();
    QPaintDevice* dev = Device();
    // Everything below is derived from these two values. The lower limit of 150 keeps the small
    // measures usable on a coarse device: the cell margin is then still 150 / 32 = 4.
    DpiX = std::max(150, dev->logicalDpiX());
    DpiY = std::max(150, dev->logicalDpiY());
    PageRect = QRect(0, 0, physical.width(), physical.height());
    LogFmt(QStringLiteral("rpage = (%d,%d,%d,%d)"), {0, 0, physical.width(), physical.height()});
    // Works on a converted copy; the options keep the unit the user chose.
    const std::array<double, 4> m = Options.Inches ? Options.Margins : MarginsToInches(Options.Margins);
    // Margins are meant from the paper's edge, but x = 0 lies at the offset. At 600 dpi, 0.5 inch
    // is 300; with an offset of 100 the left margin becomes 200 and the right one 400. On paper
    // 5100 wide that leaves 4500, which is 300 free on either side. A margin smaller than the
    // offset starts at 0.
    const int left = std::max(0, roundToInt(DpiX * m[0]) - offset.x());
    const int right = roundToInt(DpiX * m[1]) + offset.x();
    const int top = std::max(0, roundToInt(DpiY * m[2]) - offset.y());
    const int bottom = roundToInt(DpiY * m[3]) + offset.y();
    LogFmt(QStringLiteral("imargins = (%d,%d,%d,%d)"), {left, top, right, bottom});
    PageRect = QRect(left, top, physical.width() - right - left, physical.height() - bottom - top);
    LogFmt(QStringLiteral("rpage = (%d,%d,%d,%d)"),
           {PageRect.left(), PageRect.top(), PageRect.left() + PageRect.width(),
            PageRect.top() + PageRect.height()});
    TextHeight = TextWidth = 0;
    CellMargin = DpiX / 32;
    RuleWidth = Grid ? gridLineWidth("thvp.apply grid.canvas.font.pixelsperinch = 0") : 2;
    Gutter = DpiX / 6;
    MeasuredRowHeight = 0;
    // PageNumber counts from 0 and the heading prints it plus one, so a start page of 1 is stored
    // as 0.
    PageNumber = StartPage - 1;
    Log(QStringLiteral("End Apply"));
    return true;
}

// Apply has to come first, because every measurement needs the resolution, the page rectangle and
// the cell margin it sets. A report with its own OnCalcPages does the rest itself; without a grid
// one page is assumed; otherwise the direction picks the layout.
bool thvp::CalcPages() {
    if (!Apply()) return false;
    if (OnCalcPages) {
        OnCalcPages(*this);
        return true;
    }
    if (!Grid) {
        PageCount = 1;
        return true;
    }
    if (Transposed)
        calcPagesByCols();
    else
        calcPagesByRows();
    return true;
}

// Asks the same colour callback as PrintRows does, so a cell that prints bold is also measured
// bold. In black and white, or in a heading row, the callback is not used for printing either, and
// the base font holds.
QFont thvp::printedFont(int col, int row, const QFont& base) const {
    if (Options.ForceBW || !Grid->OnGetCellColor || row < Grid->FixedRows()) return base;
    ui::CellLook look;
    look.font = base;
    look.background = Qt::white;
    look.textColor = Qt::black;
    Grid->OnGetCellColor(col, row, look);
    return look.font;
}

// Makes room for texts that span several columns. It runs after the single cells are measured, so
// columns that are already wide enough together stay as they are and only the missing width is
// added.
void thvp::widenForSpans() {
    for (const tSpanNeed& need : m_spanNeeds) {
        const int last = std::min(need.col + need.cols, int(ColWidths.size()));
        if (need.col < 0 || need.col >= last) continue;
        // The text's room: the columns together, less one cell's margins and line.
        int room = -(2 * CellMargin + LineWidth);
        for (int c = need.col; c < last; ++c)
            room += PrintColWidth(c);
        // Two columns with texts of 100, margins of 18 and lines of 6 print 142 wide each, which
        // leaves 284 - 42 = 242 for the joint text. A text of 250 is then 8 short.
        const int extra = need.width - room;
        if (extra <= 0) continue;
        const int n = last - need.col;
        // The missing width is spread evenly and the remainder goes to the first columns: 10 over
        // 3 columns adds 4, 3 and 3.
        for (int c = need.col; c < last; ++c)
            ColWidths[std::size_t(c)] += extra / n + (c - need.col < extra % n ? 1 : 0);
    }
    // Emptied so that the next layout does not widen the columns for needs of this one.
    m_spanNeeds.clear();
}

// Measures one grid row and raises the running maxima: the column widths, the tallest heading, the
// footer height and the height of the data rows. Nothing is lowered here, so the caller has to
// reset these values before a new layout.
int thvp::measureRow(int row, int& tallestHeading) {
    const int fixedRows = Grid->FixedRows();
    const int fixedCols = Grid->FixedCols();
    const QFont mainFont = font(Options.MainFont);
    const QFont hdgFont = font(Options.ColHdgFont);
    int sum = 0;
    for (int c = 0; c < Grid->ColCount(); ++c) {
        // A merged cell is measured once, in its base cell: its text widens no column when it spans several,
        // and a text over several rows asks each of them for its share of the height.
        const QRect merge = Grid->MergedRect(c, row);
        if (merge.topLeft() != QPoint(c, row)) continue;
        // Footer rows and fixed columns print in the heading font, so they are measured in it as
        // well.
        const bool heading = row < fixedRows || row > Grid->LastDataRow() || c < fixedCols;
        // Measured in the font it prints in, so that no text is wider on paper than its column.
        QSize s = MeasureCellHtml(Grid->DisplayText(c, row), printedFont(c, row, heading ? hdgFont : mainFont));
        // A turned heading is as wide as its text is high, and as high as its text is wide.
        if (VerticalHeadings && row < fixedRows && c >= fixedCols) s.transpose();
        // The share is rounded up, so that the rows together are never too low: a text 50 high
        // over 3 rows asks for 17 from each.
        if (merge.height() > 1) s.setHeight((s.height() + merge.height() - 1) / merge.height());
        if (merge.width() == 1)
            ColWidths[c] = std::max(ColWidths[c], s.width());
        else
            m_spanNeeds.push_back({c, merge.width(), s.width()});
        // The caller passes the same variable for all heading rows, so a row counts at least as
        // high as the ones above it: texts 30 and then 20 high add 60 to the heading.
        if (row < fixedRows) tallestHeading = std::max(tallestHeading, s.height());
        if (row > Grid->LastDataRow()) FooterHeight = std::max(FooterHeight, s.height());
        if (row >= fixedRows && row <= Grid->LastDataRow())
            MeasuredRowHeight = std::max(MeasuredRowHeight, s.height());
        if (sum + s.width() <= PageWidth()) sum += s.width();
    }
    return sum;
}

// Lays the grid out row by row. The order is fixed by what depends on what: headings, footers and
// data rows are measured first, then the spanning texts widen the columns, then the widths are
// split into segments, and last the heights give rows per block, blocks and pages. Changing a
// column width after the split would make the segments wrong.
void thvp::calcPagesByRows() {
    const int cols = Grid->ColCount();
    const int fixedRows = Grid->FixedRows();
    const int fixedCols = Grid->FixedCols();
    ColWidths.assign(cols, 0);
    GridWidth = LineWidth = FixedWidth = HeadingHeight = FooterHeight = 0;
    // Without horizontal rules the line width stays 0 and takes no room in the widths. A QPen of
    // width 0 still draws a line one device pixel wide.
    if (Options.HorzLines > 0)
        LineWidth = gridLineWidth("thvp.CalcPages grid.canvas.font.pixelsperinch <= 0");
    HeadingHeight = LineWidth;
    if (fixedRows <= 0) Log(QStringLiteral("thvp.PrintColHeadings grid.fixedRows <= 0"));

    m_spanNeeds.clear();
    int tallest = 0;
    for (int r = 0; r < fixedRows; ++r) {
        measureRow(r, tallest);
        HeadingHeight += tallest;
    }
    for (int r = Grid->LastDataRow() + 1; r < Grid->RowCount(); ++r)
        measureRow(r, tallest);
    // Footer rows print at the heading rows' height; the body leaves room for them.
    FooterHeight = Grid->FooterRows() > 0 ? (HeadingHeight / std::max(1, fixedRows)) * Grid->FooterRows() : 0;

    // A row is one line of the main font high, or as high as the tallest cell measured (line breaks).
    const QFontMetrics fm(font(Options.MainFont), Device());
    int rowHeight = fm.height();
    MeasuredRowHeight = 0;
    int k = 0;
    // Measures from the newest row upwards and stops once the rows fill a page body, so a long
    // history costs no more than one page. With a body of 6000, a heading of 300 and rows of 100
    // it stops after 58 rows. Rows further up have no say in the column widths or the row height.
    for (int r = Grid->LastDataRow(); r >= Grid->FirstDataRow(); --r) {
        measureRow(r, tallest);
        rowHeight = std::max(rowHeight, MeasuredRowHeight);
        ++k;
        if (BodyHeight() < HeadingHeight + rowHeight * k) break;
    }
    RowHeight = rowHeight;
    // Has to run before the sums below, since it still changes ColWidths.
    widenForSpans();

    // The fixed columns are repeated at the left of every segment, so their joint width counts
    // again each time a new one begins.
    FixedWidth = LineWidth;
    for (int c = 0; c < fixedCols && c < cols; ++c)
        FixedWidth += PrintColWidth(c);

    GridWidth = LineWidth;
    SegmentCount = 1;
    SegmentWidths.clear();
    SegmentFirstCols.assign(1, fixedCols);
    int running = LineWidth;
    for (int c = 0; c < cols; ++c) {
        const int w = PrintColWidth(c);
        GridWidth += w;
        // A segment holds at least one column of its own, even one wider than the page.
        if (c > SegmentFirstCols.back() && PageWidth() < running + w) {
            // Closes the running segment and starts the next at this column, after the repeated
            // fixed ones. On a page 1000 wide, with fixed columns of 200 and others of 300, two
            // fit (800); the third would reach 1100, so it opens a segment with a running width of
            // 500.
            SegmentWidths.push_back(running);
            SegmentFirstCols.push_back(c);
            ++SegmentCount;
            running = FixedWidth + w;
        } else {
            running += w;
        }
    }
    // The loop stores a width only when a new segment begins, so the last one, or the only one, is
    // added here. Both segment vectors then have SegmentCount entries.
    SegmentWidths.push_back(running);

    DataRows = LastItem();
    if (RowHeight < 1) {
        Log(QStringLiteral("thvp.calcpages RowHt <= 0"));
        RowHeight = 1;
    }
    // The rows that fit below the heading and above the footer, but no more than there are: a body
    // of 6000 with a heading of 300, no footer and rows of 100 takes 57. The next line keeps it at
    // 1 or more, since it is used as a divisor and loop limit.
    RowsPerBlock = std::min(DataRows, (BodyHeight() - HeadingHeight - FooterHeight) / RowHeight);
    RowsPerBlock = std::max(1, RowsPerBlock);
    Blocks = 1;
    if (GridWidth < 1) Log(QStringLiteral("thvp.calcpages fGridwide <= 0"));
    // Blocks stand side by side only when the grid is not split across sheets and one block cannot
    // hold all rows. A grid 900 wide on a page of 3000 gives 3.
    if (SegmentCount == 1 && DataRows > RowsPerBlock && GridWidth > 0)
        Blocks = std::max(1, PageWidth() / GridWidth);
    PageMaxRows = std::min(RowsPerBlock * Blocks, DataRows);
    if (PageMaxRows < 1) {
        Log(QStringLiteral("thvp.calcpages PagemaxRows <= 0"));
        PageMaxRows = 1;
    }
    // Rounds up: with FirstItem() at 1, 130 rows at 60 to a page give (130 - 1 + 60) / 60 = 3
    // pages. The last full page then starts at 130 - 60 + 1 = 71.
    PageCount = (DataRows - FirstItem() + PageMaxRows) / PageMaxRows;
    LastFullFrom = std::max(FirstItem(), DataRows - PageMaxRows + 1);
    // Chosen rows that fit into one block are printed as a single block, which the gutter below
    // then centres.
    if (Selection == psRows && RowsPerBlock >= ToItem - FromItem + 1) {
        Blocks = 1;
        PageMaxRows = RowsPerBlock;
    }
    // The product is 0 when either end is not set; the range then becomes the last full page. With
    // both ends set, the end is cut to the rows there are and the pages are counted for that range
    // alone.
    if (FromItem * ToItem != 0) {
        ToItem = std::min(ToItem, DataRows);
        PageCount = (ToItem - FromItem + PageMaxRows) / PageMaxRows;
    } else {
        FromItem = LastFullFrom;
        ToItem = DataRows;
    }
    // The gutter has two meanings. For one block it is the left indent that centres it; for
    // several it is the space between them, so that the last one ends at the right margin: 3
    // blocks of 900 on 3000 leave 300, or 150 between each pair. A split grid starts at the left
    // margin.
    Gutter = 0;
    if (SegmentCount == 1) {
        if (Blocks == 1)
            Gutter = (PageWidth() - GridWidth) / 2;
        else
            Gutter = (PageWidth() - GridWidth * Blocks) / (Blocks - 1);
    }
    LogFmt(QStringLiteral("CalcPages Gutter = %d"), {Gutter});
}

// Lays the grid out with the data columns as items. Some fields change their meaning here:
// DataRows is the number of columns per page, and SegmentCount the number of sheets the rows need.
// The fixed columns come first, because the room left beside them decides how many others fit.
void thvp::calcPagesByCols() {
    const int cols = Grid->ColCount();
    const int fixedCols = Grid->FixedCols();
    const int fixedRows = Grid->FixedRows();
    ColWidths.assign(cols, 0);
    GridWidth = LineWidth = FixedWidth = FooterHeight = 0;
    if (Options.HorzLines > 0)
        LineWidth = gridLineWidth("thvp.calcPagesByCols grid.canvas.font.pixelsPerInch <= 0");
    HeadingHeight = LineWidth;
    MeasuredRowHeight = 0;
    const QFont mainFont = font(Options.MainFont);
    const QFont hdgFont = font(Options.ColHdgFont);
    auto measure = [&](int c, int r) {
        const QRect merge = Grid->MergedRect(c, r);
        if (merge.topLeft() != QPoint(c, r)) return;
        const bool heading = r < fixedRows || r > Grid->LastDataRow() || c < fixedCols;
        QSize s = MeasureCellHtml(Grid->DisplayText(c, r), heading ? hdgFont : mainFont);
        if (merge.height() > 1) s.setHeight((s.height() + merge.height() - 1) / merge.height());
        if (merge.width() == 1)
            ColWidths[c] = std::max(ColWidths[c], s.width());
        else
            m_spanNeeds.push_back({c, merge.width(), s.width()});
        if (r < fixedRows)
            HeadingHeight = std::max(HeadingHeight, s.height());
        else if (r > Grid->LastDataRow())
            FooterHeight = std::max(FooterHeight, s.height());
        else
            MeasuredRowHeight = std::max(MeasuredRowHeight, s.height());
    };
    int fixedRunning = LineWidth;
    // The fixed columns are measured over all rows, since they stand on every sheet, whichever
    // rows it shows.
    for (int c = 0; c < fixedCols && c < cols; ++c) {
        for (int r = 0; r < Grid->RowCount(); ++r)
            measure(c, r);
        fixedRunning += ColWidths[c] + 2 * CellMargin + LineWidth;
    }
    // The other columns share one print width, the widest text among the columns of the first page; as
    // many as fit beside the fixed ones at that width make a page.
    int perPage = 0;
    int shared = 0;
    for (int c = fixedCols; c < cols; ++c) {
        for (int r = 0; r < Grid->RowCount(); ++r)
            measure(c, r);
        const int wider = std::max(shared, ColWidths[c]);
        // The test uses the width all columns would get if this one joined. On a page of 1000 with
        // fixed columns of 200 and full widths of 240, 260 and 300, two take 720, but three would
        // take 200 + 3 * 300 = 1100, so the page holds 2 at 260. The first column is taken even if
        // it is too wide.
        if (perPage > 0 && fixedRunning + (perPage + 1) * (wider + 2 * CellMargin + LineWidth) > PageWidth())
            break;
        shared = wider;
        ++perPage;
    }
    if (fixedCols < cols && shared <= 0) Log(QStringLiteral("thvp.calcPagesByCols colW[grid.fixedCols] <= 0"));
    // Replaces the measured widths, also for the columns of later pages, which have not been
    // measured.
    for (int c = fixedCols; c < cols; ++c)
        ColWidths[c] = shared;
    const int running = fixedRunning + perPage * (shared + 2 * CellMargin + LineWidth);
    RowHeight = LineWidth + MeasuredRowHeight;
    FixedWidth = LineWidth;
    for (int c = 0; c < fixedCols && c < cols; ++c)
        FixedWidth += ColWidths[c] + 2 * CellMargin + LineWidth;
    GridWidth = running;
    if (RowHeight < 1) {
        Log(QStringLiteral("thvp.calcPagesByCols RowHt <= 0"));
        RowHeight = 1;
    }
    const int dataRows = Grid->RowCount() - fixedRows - Grid->FooterRows();
    RowsPerBlock = std::min(dataRows, (BodyHeight() - HeadingHeight - FooterHeight) / RowHeight);
    if (RowsPerBlock <= 0) {
        Log(QStringLiteral("thvp.calcPagesByCols MaxColRows <= 0"));
        RowsPerBlock = 1;
    }
    // Rows that do not fit go on further sheets of the same page: 130 rows at 50 per sheet need
    // (130 + 49) / 50 = 3.
    SegmentCount = std::max(1, (dataRows + RowsPerBlock - 1) / RowsPerBlock);
    if (perPage <= 0) {
        Log(QStringLiteral("thvp.calcPagesByCols maxcols <= 0"));
        perPage = 1;
    }
    const int items = LastItem();
    // Rounded up as well: 30 columns at 12 per page make 3 pages. With the newest column last, the
    // last full page starts at 30 - 12 + 1 = 19; otherwise it is the first page.
    PageCount = std::max(1, (items + perPage - 1) / perPage);
    LastFullFrom = NewestLast ? std::max(1, items - perPage + 1) : 1;
    DataRows = perPage; // columns per page
    PageMaxRows = RowsPerBlock;
    Blocks = 1;
    Gutter = 0;
    // Has to stand after LastFullFrom and DataRows are set, because LastFullTo works from both.
    if (Selection == psLastPage) {
        FromItem = LastFullFrom;
        ToItem = LastFullTo();
    }
    // An unset start becomes the first item, and an end before the start becomes the last item.
    if (FromItem < 1) FromItem = 1;
    if (ToItem < FromItem) ToItem = items;
}

// ---- Drawing -------------------------------------------------------------------------------------------

bool thvp::BeginDocument() {
    // Clears what the last document left, so LastError and SheetsPrinted describe this one alone.
    // On success the painter is active and the first sheet is open.
    LastError.clear();
    SheetsPrinted = 0;
    m_painter = std::make_unique<QPainter>();
    if (m_device.device) {
        if (!m_painter->begin(m_device.device)) {
            LastError = QStringLiteral("The page could not be drawn.");
            return false;
        }
    } else {
        // The printer is configured again because the options may have changed since the layout,
        // and a QPrinter's output settings have to stand before painting begins.
        QPrinter& p = Printer();
        ui::ConfigurePrinter(p, Options.PrinterId, Options.PdfFile);
        p.setDocName(kSpoolPrefix + ReportId);
        if (ui::IsPdfPrinter(Options.PrinterId) && Options.PdfFile.isEmpty()) {
            LastError = QStringLiteral("No file was chosen for the PDF output.");
            return false;
        }
        if (p.outputFormat() == QPrinter::PdfFormat) {
            // Written beside its name and renamed when whole: a full disk never leaves a broken PDF
            // under the name the user chose, nor replaces an older good one.
            QTemporaryFile part(Options.PdfFile + QStringLiteral(".XXXXXX"));
            // Only a unique name is wanted here. With automatic removal on, the file would be
            // deleted when part goes out of scope, while the printer is still to write to that
            // name.
            part.setAutoRemove(false);
            if (!part.open()) {
                LastError = Fmt(QStringLiteral("The file %s could not be written: %s"),
                                {Options.PdfFile, part.errorString()});
                return false;
            }
            // A filled m_pdfPart tells EndDocument that there is a file to check and rename; for a
            // paper job it stays empty.
            m_pdfPart = part.fileName();
            part.close();
            p.setOutputFileName(m_pdfPart);
        }
        if (!m_painter->begin(&p)) {
            // Removes the empty file and clears the name in one go, so that a later EndDocument
            // does not take it for a document to finish.
            if (!m_pdfPart.isEmpty()) QFile::remove(std::exchange(m_pdfPart, QString()));
            LastError =
                ui::IsPdfPrinter(Options.PrinterId)
                    ? Fmt(QStringLiteral("The file %s could not be written."), {Options.PdfFile})
                    : Fmt(QStringLiteral("The printer %s did not accept the document."), {Options.PrinterId});
            return false;
        }
    }
    SheetsPrinted = 1;
    return true;
}

// Opens the next sheet, through the device's own callback if one is given. A refusal is thrown
// instead of returned, which takes PrintGrid out of its nested loops straight to the place where
// it closes the document.
bool thvp::NewSheet() {
    bool ok = true;
    if (m_device.device) {
        if (m_device.newPage) ok = m_device.newPage();
    } else if (m_printer) {
        ok = m_printer->newPage();
    }
    if (!ok) throw std::runtime_error("The printer refused a new page.");
    ++SheetsPrinted;
    return ok;
}

// Finishes the document and, for a PDF, moves it to the name the user chose. The painter has to
// end first, because the end of the PDF is written then; checking the file earlier would find it
// cut short.
bool thvp::EndDocument() {
    bool ended = true;
    if (m_painter && m_painter->isActive()) ended = m_painter->end();
    m_painter.reset();
    if (m_pdfPart.isEmpty()) return ended;
    const QString part = std::exchange(m_pdfPart, QString());
    // Gives the printer the user's file name back in place of the temporary one, which is about to
    // disappear.
    if (m_printer) m_printer->setOutputFileName(Options.PdfFile);
    // The PDF writer does not report failed writes: a whole file ends with its trailer.
    QString why;
    QFile written(part);
    if (!ended || !written.open(QIODevice::ReadOnly) || written.size() < 8) {
        why = QStringLiteral("the document could not be finished");
    } else {
        // Looks for the end mark in the last 32 bytes only, so the size of the document does not
        // matter. The minimum keeps the position from going below 0 for a file shorter than that.
        written.seek(written.size() - std::min<qint64>(written.size(), 32));
        if (!written.read(32).contains("%%EOF")) {
            // Cut short: a write now tells why (a full disk, a size limit).
            written.close();
            // The blanks written here spoil nothing that is kept: this branch always ends with a
            // reason in why, and the file is then removed below.
            QFile probe(part);
            if (probe.open(QIODevice::Append) &&
                (probe.write(QByteArray(64 * 1024, ' ')) != 64 * 1024 || !probe.flush()))
                why = probe.errorString();
            if (why.isEmpty()) why = QStringLiteral("the file came out incomplete");
        }
    }
    written.close();
    // One step: the name holds the old file or the new one, never neither.
    if (why.isEmpty() && ::rename(QFile::encodeName(part).constData(), QFile::encodeName(Options.PdfFile).constData()) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    if (why.isEmpty()) return true;
    // Reached on failure only. The unfinished file goes, and a file that already stood under the
    // user's name has not been touched.
    QFile::remove(part);
    // A printer whose output failed stays failed: the next document gets a fresh one.
    m_printer.reset();
    LastError = Fmt(QStringLiteral("The file %s could not be written: %s"), {Options.PdfFile, why});
    Log(LastError);
    return false;
}

// Draws with the top left corner at x, y and leaves the size in TextWidth and TextHeight, which
// the callers use to place the next line. The size is set even without a painter.
void thvp::TextLeft(int x, int y, const QString& text, const QFont& f, const QColor& color) {
    const ui::MarkupLayout layout = ui::LayoutMarkup(text, f, color, Qt::AlignLeft, DpiX, Device());
    TextWidth = layout.width;
    TextHeight = layout.height;
    if (m_painter)
        ui::DrawMarkup(*m_painter, text, QRect(x, y, TextWidth + 1, TextHeight), Qt::AlignLeft, f, color, 0,
                       false, DpiX);
}

// Here x is the right edge: the text is measured first and then drawn to the right from x -
// TextWidth.
void thvp::TextRight(int x, int y, const QString& text, const QFont& f, const QColor& color) {
    const ui::MarkupLayout layout = ui::LayoutMarkup(text, f, color, Qt::AlignLeft, DpiX, Device());
    TextWidth = layout.width;
    TextHeight = layout.height;
    if (m_painter)
        ui::DrawMarkup(*m_painter, text, QRect(x - TextWidth, y, TextWidth + 1, TextHeight), Qt::AlignLeft, f,
                       color, 0, false, DpiX);
}

void thvp::TextCentred(int y, const QString& text, const QFont& f, const QColor& color) {
    const ui::MarkupLayout layout = ui::LayoutMarkup(text, f, color, Qt::AlignLeft, DpiX, Device());
    TextWidth = layout.width;
    TextHeight = layout.height;
    // Centred between the margins, not on the paper, so unequal margins shift the text.
    const int x = PageRect.left() + (PageWidth() - TextWidth) / 2;
    if (m_painter)
        ui::DrawMarkup(*m_painter, text, QRect(x, y, TextWidth + 1, TextHeight), Qt::AlignLeft, f, color, 0,
                       false, DpiX);
}

// Draws three groups at the top of a sheet: logo and report data at the left, title and subtitle
// in the middle, page, date and bonus mode at the right. It uses PageNumber and Segment as they
// stand, so PrintGrid has to set both before it opens a sheet.
void thvp::PrintPageHeading() {
    // The sheets of one page share its number and differ by letter: the second sheet of page 3
    // reads "Page 3 - B".
    const QString suffix = SegmentCount > 1 ? QStringLiteral(" - ") + QChar(u'A' + Segment) : QString();
    const QString pageText = Kind == rkLastPage ? QStringLiteral("Last Full Page") + suffix
                                                : Fmt(QStringLiteral("Page %d%s"), {PageNumber + 1, suffix});
    Log(QStringLiteral("PrintPageHeading ") + pageText);
    const int top = PageRect.top();
    int logoW = 0, logoH = 0;
    if (!Logo.isNull() && Logo.height() > 0) {
        // A logo 254 pixels high prints one inch high at any resolution; one of 127 pixels takes
        // 300 dots at 600 dpi. The width follows from the rounded height, so the proportions hold.
        logoH = roundToInt(Logo.height() * double(DpiX) / 254.0);
        logoW = roundToInt(Logo.width() * double(logoH) / Logo.height());
        if (m_painter) m_painter->drawImage(QRect(PageRect.left(), top, logoW, logoH), Logo);
    }
    const int x = PageRect.left() + logoW + DpiX / 18;
    // Without a logo its height is 0, and the title then starts at the top edge.
    const int centre = top + logoH / 2;

    QColor titleColor;
    QFont titleFont = font(Options.TitleFont, &titleColor);
    int titleTop = centre;
    QFont subFont = titleFont;
    // Four points smaller than the title, but at least 1, because Qt does not accept a point size
    // of 0 or less.
    subFont.setPointSize(std::max(1, titleFont.pointSize() - 4));
    // Lifts the title by the height of the subtitle, so that the subtitle begins where a title
    // alone would.
    if (!Subtitle.isEmpty()) titleTop -= MeasureCellHtml(Subtitle, subFont).height();
    TextCentred(titleTop, Title, titleFont, titleColor);
    if (!Subtitle.isEmpty()) TextCentred(titleTop + TextHeight, Subtitle, subFont, titleColor);

    QColor hdgColor;
    const QFont hdgFont = font(Options.HdgFont, &hdgColor);
    int y = top;
    TextLeft(x, y, ReportId, hdgFont, hdgColor);
    y += TextHeight;
    TextLeft(x, y, RangeText, hdgFont, hdgColor);
    y += TextHeight;
    QFont small(hdgFont.family());
    small.setPointSize(6);
    TextLeft(x, y, Fmt(QStringLiteral("Evenor Zelt %s"), {TBaseData::ProgramVersion()}), small, hdgColor);

    const int right = PageRect.left() + PageRect.width();
    TextRight(right, top, pageText, hdgFont, hdgColor);
    // Kept in a variable because each further text call overwrites TextHeight; the two lines below
    // are placed in steps of this first line.
    const int line = TextHeight;
    const QString date = QLocale().toString(PrintTime.date(), platform::LocaleInfo::shortDateFormat());
    TextRight(right, top + line, Fmt(QStringLiteral("Printed: %s"), {date}), hdgFont, hdgColor);
    if (!BonusText.isEmpty()) TextRight(right, top + 2 * line, BonusText, hdgFont, hdgColor);
}

// Returns the height used, which PrintGrid adds to the top of the grid on that sheet; without
// notes it is 0 and the grid moves up.
int thvp::PrintNotes() {
    if (Notes.isEmpty()) return 0;
    QString text = Notes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // One pass is not enough: four line feeds become two in the first pass and one in the second.
    // Blank lines therefore take no room in the notes.
    while (text.contains(QStringLiteral("\n\n")))
        text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    QColor color;
    QFont f = font(Options.MainFont, &color);
    f.setPointSize(f.pointSize() + 1);
    int y = PageRect.top() + PageHeadingHeight();
    int lineHeight = 0;
    for (const QString& line : text.split(u'\n')) {
        TextCentred(y, line, f, color);
        y += TextHeight;
        lineHeight = TextHeight;
    }
    // Half a line is added as a gap to the grid: three lines of 40 return 120 + 20 = 140.
    return y - (PageRect.top() + PageHeadingHeight()) + lineHeight / 2;
}

void thvp::PrintVerticalHeading(int col, int row, const QRect& rect) {
    if (!m_painter || !Grid) return;
    QPainter& p = *m_painter;
    p.fillRect(rect, ui::ColorFromTColor(Options.ColHdgBack));
    QColor color;
    const QFont f = font(Options.ColHdgFont, &color);
    // The text is drawn by the painter itself, turned, so tags have to be taken out first.
    const QString text = ui::MarkupToPlain(Grid->DisplayText(col, row));
    const QFontMetrics fm(f, Device());
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // Clip, shift and rotation apply to this cell alone; without the restore the cells after it
    // would be drawn turned as well.
    p.save();
    p.setClipRect(rect);
    // The origin goes to the lower end of the text. After the turn by -90 degrees x runs up the
    // page and y to the right. In a cell 60 wide and 300 high, a text 200 long and 40 high starts
    // 10 from the left and about 50 above the bottom.
    p.translate(rect.left() + (rect.width() - th) / 2, rect.bottom() - (rect.height() - tw) / 2);
    p.rotate(-90);
    p.setFont(f);
    p.setPen(color);
    p.drawText(0, fm.ascent(), text);
    p.restore();
}

// The columns a block prints: the fixed ones, then from firstCol on, up to the page's right edge. The left
// edge of each, and after them the right edge of the last.
void thvp::printedColumns(int x, int firstCol, std::vector<int>& cols, std::vector<int>& edges) const {
    cols.clear();
    edges.assign(1, x);
    const int right = PageRect.left() + PageRect.width();
    // A limit of 0 means none. PrintGrid sets one where the next sheet or segment begins, so a
    // column that would still fit is not printed twice.
    const int limit = m_colLimit > 0 ? std::min(m_colLimit, Grid->ColCount()) : Grid->ColCount();
    auto add = [&](int c) {
        const int w = PrintColWidth(c);
        if (edges.back() + w > right) return false;
        cols.push_back(c);
        edges.push_back(edges.back() + w);
        return true;
    };
    // Once a column does not fit, none after it is tried, even a narrower one, so the printed
    // columns have no gap. edges ends up with one entry more than cols, which lets a caller take a
    // width as the difference of two edges.
    bool room = true;
    for (int c = 0; c < Grid->FixedCols() && room; ++c)
        room = add(c);
    for (int c = firstCol; c < limit && room; ++c)
        room = add(c);
}

thvp::tPiece thvp::mergedPiece(const std::vector<int>& cols, std::size_t i, int row, int firstRow,
                               int lastRow) const {
    // Tells whether this cell is to be drawn and how many printed columns and rows it covers. A
    // cell of a merge that is drawn from another cell comes back with merged set and first not
    // set, and the callers skip it.
    tPiece piece;
    piece.merge = Grid->MergedRect(cols[i], row);
    if (piece.merge.width() == 1 && piece.merge.height() == 1) return piece;
    piece.merged = true;
    // A merge prints as one rectangle from the first of its cells that this block prints.
    if (i > 0 && piece.merge.contains(cols[i - 1], row)) return piece;
    // Below the top of its merge a cell is skipped, except in the block's first row: a merge begun
    // on an earlier page is drawn again there for the rows that remain.
    if (piece.merge.top() < row && row > firstRow) return piece;
    piece.first = true;
    while (i + piece.cols < cols.size() && piece.merge.contains(cols[i + piece.cols], row))
        ++piece.cols;
    // Cut at the block's last row: a merge over rows 10 to 14 met at row 12, with 13 as the last
    // row, covers 2.
    piece.rows = std::min(piece.merge.bottom(), lastRow) - row + 1;
    return piece;
}

// Serves the headings and the footers: with firstRow 0 it prints the fixed rows, otherwise the
// rows from firstRow to the end of the grid. It returns how many columns besides the fixed ones
// were printed. A report's own OnPrintHeadings replaces it whole.
int thvp::PrintColHeadings(int x, int y, int firstCol, int firstRow) {
    if (OnPrintHeadings) return OnPrintHeadings(*this, x, y, firstCol, firstRow);
    if (!Grid || !m_painter) return 0;
    QPainter& p = *m_painter;
    const int fixedRows = Grid->FixedRows();
    if (fixedRows <= 0) {
        Log(QStringLiteral("thvp.PrintColHeadings grid.fixedRows <= 0"));
        return 0;
    }
    const int fromRow = firstRow == 0 ? 0 : firstRow;
    const int toRow = firstRow == 0 ? fixedRows - 1 : Grid->RowCount() - 1;
    // All heading rows get the same height, and footer rows print at it too; the footer height in
    // the row layout counts on that.
    const int rowHeight = HeadingHeight / fixedRows;
    QColor color;
    const QFont f = font(Options.ColHdgFont, &color);
    const QColor back = ui::ColorFromTColor(Options.ColHdgBack);
    std::vector<int> cols, edges;
    printedColumns(x, firstCol, cols, edges);
    p.setPen(QPen(color, LineWidth));
    int printed = 0;
    for (int r = fromRow; r <= toRow; ++r) {
        const int cy = y + (r - fromRow) * rowHeight;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            // Counted in the first row only and before merged cells are skipped, so the result
            // counts columns and not cells.
            if (r == fromRow && c >= Grid->FixedCols()) ++printed;
            const tPiece piece = mergedPiece(cols, i, r, fromRow, toRow);
            if (piece.merged && !piece.first) continue;
            const int bc = piece.merge.left(), br = piece.merge.top();
            const int w = edges[i + piece.cols] - edges[i];
            const int h = rowHeight * piece.rows;
            const QRect rect(edges[i], cy, w, h);
            // A heading that reaches down into the data rows shows its text there, where there is room.
            const bool text = firstRow > 0 || piece.merge.bottom() < fixedRows;
            if (VerticalHeadings && bc >= Grid->FixedCols() && firstRow == 0 && text) {
                PrintVerticalHeading(bc, br, rect);
            } else {
                p.fillRect(rect, back);
                const Qt::Alignment align =
                    Grid->OnGetAlignment ? Grid->OnGetAlignment(bc, br) : Qt::AlignLeft;
                if (text)
                    ui::DrawMarkup(p, Grid->DisplayText(bc, br), rect, align, f, color, CellMargin, true,
                                   DpiX);
            }
            p.setPen(QPen(color, LineWidth));
            if (Options.HdgLines) {
                p.drawLine(rect.left(), rect.top(), rect.left() + w, rect.top());
                p.drawLine(rect.left(), rect.top() + h, rect.left() + w, rect.top() + h);
            }
            if (Options.VertLines || Options.HdgLines)
                p.drawLine(rect.left(), rect.top(), rect.left(), rect.top() + h);
        }
        if (Options.HdgLines || Options.VertLines) p.drawLine(edges.back(), cy, edges.back(), cy + rowHeight);
    }
    // Leaves the pen in the colour of the main font for whatever is drawn after the headings.
    QColor mainColor;
    font(Options.MainFont, &mainColor);
    p.setPen(mainColor);
    return printed;
}

// Prints one grid row at height y, where k is its place in the block, counted from 1. Returns the
// right edge reached, which places the notice below the block; when nothing can be printed it
// returns x.
int thvp::PrintRows(int row, int firstCol, int k, int y, int x) {
    if (!Grid || !m_painter || row < Grid->FixedRows()) return x;
    QPainter& p = *m_painter;
    const bool footer = row > Grid->LastDataRow();
    QColor mainColor, hdgColor;
    const QFont mainFont = font(Options.MainFont, &mainColor);
    const QFont hdgFont = font(Options.ColHdgFont, &hdgColor);
    const QColor lineColor = footer ? hdgColor : mainColor;
    const QColor back = ui::ColorFromTColor(Options.ColHdgBack);
    const int lastItem = std::min(ToItem > 0 ? ToItem : DataRows, DataRows);
    const int item = row - Grid->FixedRows() + 1;
    // The rows of this block from this one on, for cells merged down over several rows.
    int lastRow = std::min(Grid->LastDataRow(), row + RowsPerBlock - k);
    if (!Transposed) lastRow = std::min(lastRow, row + lastItem - item);
    lastRow = std::max(lastRow, row);
    const bool closing = !footer && (row == Grid->LastDataRow() || k == RowsPerBlock || item >= lastItem);
    std::vector<int> cols, edges;
    printedColumns(x, firstCol, cols, edges);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const int c = cols[i];
        // For k = 1 the row itself is passed as the block's first row, which makes mergedPiece
        // draw merges that began higher up. For later rows they are already drawn.
        const tPiece piece = mergedPiece(cols, i, row, k == 1 ? row : Grid->FixedRows(), lastRow);
        if (piece.merged && !piece.first) continue;
        const int bc = piece.merge.left(), br = piece.merge.top();
        const int w = edges[i + piece.cols] - edges[i];
        const int h = RowHeight * piece.rows;
        const QRect rect(edges[i], y, w, h);
        const bool fixed = footer || bc < Grid->FixedCols();
        // The look starts from the print fonts and colours, and the grid's callback may change it.
        // In black and white the callback is left out, so data cells stay on white.
        ui::CellLook look;
        look.font = fixed ? hdgFont : mainFont;
        look.textColor = fixed ? hdgColor : mainColor;
        look.background = fixed ? back : QColor(Qt::white);
        if (!Options.ForceBW && Grid->OnGetCellColor) {
            Grid->OnGetCellColor(bc, br, look);
            look.selected = false;
        }
        p.fillRect(rect, look.background);
        // A merged cell's text stands in its base cell only, or at the top of the data rows when the base is
        // a heading.
        if (br == row || (piece.merged && br < Grid->FixedRows() && k == 1)) {
            const Qt::Alignment align = Grid->OnGetAlignment ? Grid->OnGetAlignment(bc, br) : Qt::AlignLeft;
            ui::DrawMarkup(p, Grid->DisplayText(bc, br), rect, align, look.font, look.textColor, CellMargin,
                           true, DpiX);
        }
        p.setPen(QPen(lineColor, LineWidth));
        if (Options.VertLines) p.drawLine(rect.left(), y, rect.left(), y + h);
        // With a spacing of 5 the rule stands above rows 1, 6, 11 of the block, since k - 1 is
        // then a multiple of 5. Merged data cells get none, as it could cut through them; footer
        // cells get one each.
        if (Options.HorzLines > 0 && (footer || (!piece.merged && (k - 1) % Options.HorzLines == 0))) {
            // Over the fixed columns the rule takes the heading colour, unless that is black. The
            // pen is set back afterwards because the closing line below uses the row's own colour.
            const QColor rule = c < Grid->FixedCols() && hdgColor != QColor(Qt::black) ? hdgColor : lineColor;
            p.setPen(QPen(rule, LineWidth));
            p.drawLine(rect.left(), y, rect.left() + w, y);
            p.setPen(QPen(lineColor, LineWidth));
        }
        // A cell merged down to the block's last row closes the block under itself.
        if (closing || (piece.rows > 1 && row + piece.rows - 1 == lastRow))
            p.drawLine(rect.left(), y + h, rect.left() + w, y + h);
    }
    // The cells draw their left edges only, so the right edge of the last column is added here.
    if (Options.VertLines) {
        p.setPen(QPen(lineColor, LineWidth));
        p.drawLine(edges.back(), y, edges.back(), y + RowHeight);
    }
    return edges.back();
}

void thvp::printBlockNotice(int right, int y) {
    // Placed a third of a line below the block and flush with its right edge, which is why the
    // callers pass on what PrintRows returned.
    if (!m_painter || NoticeLine.isEmpty()) return;
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(6);
    const QString text = NoticeLine + QStringLiteral("  ");
    const QFontMetrics fm(f, Device());
    const int h = fm.height();
    TextRight(right, y + h / 3, text, f, Qt::black);
}

// Prints the whole job: layout if still needed, document opened, sheets in one of three ways (no
// grid, by columns, by rows), document closed. An exception on the way, such as a refused sheet,
// ends in the catch block, which keeps the reason in LastError and closes the document before it
// returns false.
bool thvp::PrintGrid() {
    // A job never laid out (no dialog ran) is laid out once here.
    if (Grid && !OnCalcPages && !Transposed && SegmentFirstCols.empty() && !CalcPages()) {
        LastError = Fmt(QStringLiteral("The printer %s is not available."), {Options.PrinterId});
        return false;
    }
    if (!BeginDocument()) {
        LogFmt(QStringLiteral("thvp.PrintGrid %s"), {LastError});
        return false;
    }
    Segment = BlockIndex = 0;
    PageNumber = 0;
    try {
        // The gutter is an indent only when there is one block; with several it is the space
        // between them and the first stands at the left margin.
        const int x0 = PageRect.left() + (Blocks == 1 ? Gutter : 0);
        const int y0 = PageRect.top() + PageHeadingHeight();
        // Without a grid a page is just its heading and the notes. The first sheet is already
        // open, so a new one is asked for from the second page on.
        if (!Grid) {
            for (int page = 0; page < std::max(1, PageCount); ++page) {
                if (page > 0) NewSheet();
                PrintPageHeading();
                PrintNotes();
                ++PageNumber;
            }
            return EndDocument();
        }
        const int fixedRows = Grid->FixedRows();
        if (Transposed && FromItem >= 1 && fixedRows > 0) {
            // Turned headings stand as high as their texts are wide, so every printed column counts.
            const int from = Grid->FixedCols() + FromItem - 1;
            const int to = VerticalHeadings ? Grid->ColCount() : std::min(Grid->ColCount(), from + 1);
            for (int col = from; col < to; ++col) {
                const QSize s = MeasureCellHtml(Grid->DisplayText(col, 0), font(Options.ColHdgFont));
                HeadingHeight = std::max(HeadingHeight, VerticalHeadings ? s.width() + 2 * CellMargin : s.height());
            }
        }
        // A start beyond the grid's rows cannot be an item, so both ends are read as drawing
        // numbers and turned into items: in a range from 1001, drawing 1050 is item 50.
        if (!WholeHistory && History && !Transposed && FromItem >= Grid->RowCount()) {
            FromItem = FromItem - History->RangeFirst() + 1;
            ToItem = ToItem - History->RangeFirst() + 1;
        }
        int pages = PageCount;
        if (Selection == psLastPage) {
            // The last page is one page, whatever the layout counted. For a chosen range the count
            // is taken again from its ends, as they may have changed since: 1 to 130 at 60 to a
            // page gives 3.
            pages = 1;
        } else if (Selection == psPages || Selection == psRows) {
            pages = (ToItem - FromItem + PageMaxRows) / std::max(1, PageMaxRows);
            if (Selection == psPages) PageNumber = StartPage - 1;
        }
        if (PageMaxRows < 1) Log(QStringLiteral("thvp.PrintGrid pagemaxRows <= 0"));
        pages = std::max(1, pages);
        const int footerFirst = Grid->LastDataRow() + 1;
        bool firstSheet = true;
        auto startSheet = [&] {
            // BeginDocument has already opened the first sheet; a new one here would leave a blank
            // page in front.
            if (!firstSheet) NewSheet();
            firstSheet = false;
            PrintPageHeading();
            return y0 + PrintNotes();
        };
        auto footerAndNotice = [&](int bx, int y, int firstCol, int rowsRight) {
            if (Grid->FooterRows() > 0) {
                // A first row other than 0 makes PrintColHeadings print the footer rows. y then
                // moves on by the same row height as it uses, so that the notice lands below them.
                PrintColHeadings(bx, y, firstCol, footerFirst);
                y += HeadingHeight / std::max(1, fixedRows) * Grid->FooterRows();
            }
            printBlockNotice(rowsRight, y);
        };

        if (Transposed) {
            const int perPage = std::max(1, DataRows);
            for (int page = 0; page < pages; ++page) {
                // With 1 fixed column, a start at item 1 and 12 columns per page, the second page
                // begins at column 13.
                const int firstCol = Grid->FixedCols() + (FromItem - 1) + page * perPage;
                if (firstCol >= Grid->ColCount()) break;
                m_colLimit = std::min(Grid->ColCount(), firstCol + perPage);
                for (Segment = 0; Segment < SegmentCount; ++Segment) {
                    const int y = startSheet();
                    // Each segment is a sheet with the next band of rows and the same columns: at
                    // 50 rows to a sheet the second starts 50 rows further down.
                    const int firstRow = Grid->FirstDataRow() + Segment * RowsPerBlock;
                    PrintColHeadings(x0, y, firstCol, 0);
                    int ry = y + HeadingHeight;
                    int right = x0;
                    for (int k = 1; k <= RowsPerBlock && firstRow + k - 1 <= Grid->LastDataRow(); ++k) {
                        right = PrintRows(firstRow + k - 1, firstCol, k, ry, x0);
                        ry += RowHeight;
                    }
                    footerAndNotice(x0, ry, firstCol, right);
                }
                ++PageNumber;
            }
            // Back to no limit, so that a later use of printedColumns is not cut at this page's
            // last column.
            m_colLimit = 0;
            return EndDocument();
        }

        int pageFirst = FromItem;
        const int lastItem = std::min(DataRows, ToItem);
        const int blocks = Blocks;
        for (int page = 0; page < pages && pageFirst <= lastItem; ++page) {
            for (Segment = 0; Segment < SegmentCount; ++Segment) {
                const int y = startSheet();
                const int firstCol = SegmentFirstCols[Segment];
                // A segment ends where the next begins; the last has no limit but the page's edge.
                m_colLimit = Segment + 1 < SegmentCount ? SegmentFirstCols[Segment + 1] : 0;
                BlockIndex = 0;
                // Every segment starts again at the page's first item, because it shows the same
                // rows with other columns.
                int item = pageFirst;
                int printed = 0;
                // When fewer rows remain than one block holds, a single block is printed at x0
                // instead of several.
                int shown = lastItem - item + 1 < RowsPerBlock ? 1 : blocks;
                while (BlockIndex < shown && printed < PageMaxRows && item <= lastItem) {
                    // With blocks 900 wide and a gutter of 150 the blocks start 0, 1050 and 2100
                    // from the left margin.
                    const int bx = shown == 1 ? x0 : PageRect.left() + (GridWidth + Gutter) * BlockIndex;
                    PrintColHeadings(bx, y, firstCol, 0);
                    int ry = y + HeadingHeight;
                    int right = bx;
                    for (int k = 1; k <= RowsPerBlock && item <= lastItem && printed < PageMaxRows; ++k) {
                        // Items count from 1 and grid rows from 0 with the fixed rows first, so
                        // item 1 is row fixedRows.
                        right = PrintRows(item + fixedRows - 1, firstCol, k, ry, bx);
                        ry += RowHeight;
                        ++item;
                        ++printed;
                    }
                    footerAndNotice(bx, ry, firstCol, right);
                    ++BlockIndex;
                }
            }
            m_colLimit = 0;
            // Moves on only after all segments are printed. The page number grows here too, so the
            // sheets of one page share it.
            pageFirst += PageMaxRows;
            ++PageNumber;
        }
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
        LogFmt(QStringLiteral("thvp.PrintGrid %s"), {LastError});
        // The exception may have come in the middle of a segment, so the limit is cleared here as
        // well, before the document is closed.
        m_colLimit = 0;
        EndDocument();
        return false;
    }
    m_colLimit = 0;
    return EndDocument();
}
