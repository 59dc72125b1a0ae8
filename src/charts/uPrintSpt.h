// The grid print engine: one print job lays a string grid out on printer pages (page heading, repeated
// column headings, blocks side by side, column segments, markup and merged cells) and prints it. The job
// knows nothing of the print dialog: the dialog fills its options, the job measures and draws on a paint
// device.
#pragma once

#include "cnfigini.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;
class tHvh;

namespace ui {
class StringGrid;
}

// Kinds 5, 6 and 7 page the grid by columns and otherwise behave as 1, 2 and 3.
enum tReportKind : quint8 {
    rkPages = 1,
    rkLastPage = 2,
    rkEntire = 3,
    rkRows = 4,
    rkPagesByCols = 5,
    rkLastPageByCols = 6,
    rkEntireByCols = 7,
};

enum tPrintSelection : quint8 {
    psLastPage = 0,
    psEntire = 1,
    psSelection = 2,
    psPages = 3,
    psRows = 4,
};

// The report keys a section keeps (the "Printer" section and each chart's own), with their defaults.
struct tReportDefaults {
    bool Portrait = true;
    int HorzLines = 5;
    bool VertLines = true;
    bool LinesAround = true;
    bool HdgLines = true;
    bool Bands = true;
    quint32 ColHdgBack = 0xFFFFFF;
    tFontSetting ColHdgFont{QStringLiteral("Segoe Ui"), 7, 0, 0};
    tFontSetting MainFont{QStringLiteral("Segoe Ui"), 8, 0, 0};
};

// What the print dialog edits: printer, margins, colour, orientation, lines and fonts.
struct tPrintOptions {
    QString PrinterId;
    // Where the "PDF File" printer writes; asked for by the dialog before printing.
    QString PdfFile;
    bool Inches = true;
    std::array<double, 4> Margins{0.5, 0.5, 0.5, 0.5}; // left, right, top, bottom, in the unit of Inches
    bool ForceBW = false;
    bool Portrait = true;
    bool LinesAround = true;
    bool VertLines = true;
    int HorzLines = 5; // a rule every n rows; 0 none
    bool Bands = true;
    bool HdgLines = true;
    tFontSetting TitleFont{QStringLiteral("Segoe Ui"), 14, fsBold, 0};
    tFontSetting MainFont{QStringLiteral("Segoe Ui"), 9, 0, 0};
    tFontSetting ColHdgFont{QStringLiteral("Segoe Ui"), 7, 0, 0};
    tFontSetting HdgFont{QStringLiteral("Segoe Ui"), 8, 0, 0};
    quint32 ColHdgBack = 0xFFFFFF; // $00BBGGRR
};

// Margin texts "l|r|t|b" with three decimals, and the unit conversions.
bool MarginsAllEqual(const std::array<double, 4>& margins);
QString FormatMargins(const std::array<double, 4>& margins);
// Every margin starts at 0; each "|"-separated part that reads as a number sets the next one.
std::array<double, 4> ParseMargins(const QString& text);
std::array<double, 4> MarginsToCm(const std::array<double, 4>& inches);
std::array<double, 4> MarginsToInches(const std::array<double, 4>& cm);
inline constexpr double kCmToInches = 0.393696;

// A surface to lay out on and print to other than the job's own printer (a test device, an image).
struct tPrintDevice {
    QPaintDevice* device = nullptr;
    QSize physical;                // the whole sheet in device pixels
    QPoint offset;                 // the unprintable border left and above, in device pixels
    std::function<bool()> newPage; // starts the next sheet; false when refused (none: sheets overlap)
};

class thvp {
public:
    // title: the report title, a CR separating a subtitle. history: the history whose drawings the grid's
    // rows are (null for other grids). Reads the "Printer" section of the settings object when there is one.
    thvp(const QString& title, ui::StringGrid* grid, tReportKind kind, const QString& reportId,
         tHvh* history = nullptr);
    virtual ~thvp();
    thvp(const thvp&) = delete;
    thvp& operator=(const thvp&) = delete;

    void SetKind(int kind);
    void SetSelection(int selection);
    void SetStartPage(int page) { StartPage = page; }
    void SetVerticalHeadings(bool on) { VerticalHeadings = on; }
    // Margins 0.5 inch (in centimetres unless inches), lines and fonts back to their defaults.
    void SetDefaults(bool inches);
    void LoadReportSettings(const QString& section, const tReportDefaults& defaults);

    // Items are the data rows numbered from 1 (the columns past the fixed ones for kinds 5 to 7).
    int FirstItem() const { return 1; }
    int LastItem() const;
    // The last item of the "Last Full Page" choice.
    int LastFullTo() const;
    // The first and last item of page n (from 1); consecutive pages never share an item.
    void PageRows(int n, int& first, int& last) const;

    // The layout: printer set-up, resolution, margins, column widths, blocks, segments and page count.
    // False when the printer gives no device to measure on (the job keeps its earlier layout).
    bool CalcPages();
    int PageWidth() const { return PageRect.width(); }
    int PageHeadingHeight() const { return DpiY * 5 / 8; }
    int BodyHeight() const { return PageRect.height() - PageHeadingHeight(); }
    // Print width of column i: text width, cell margins and a line.
    int PrintColWidth(int i) const;
    void SetPrintColWidth(int i, int width);

    // Prints every page as laid out (it does not lay out again, so Gutter, Blocks, Notes and HorzLines
    // set after the dialog hold). False, with LastError, when the printer refused the job or drawing
    // failed; the document is ended in every case.
    virtual bool PrintGrid();

    // Pieces of a page, for print loops of their own (a custom page calculation's owner).
    bool BeginDocument();
    bool NewSheet();
    // Ends the document; a PDF file, written beside its name, then takes the name. False, with
    // LastError, when the file could not be written whole (nothing is left under its name then).
    bool EndDocument();
    QPainter* Painter() const { return m_painter.get(); }
    void PrintPageHeading();
    int PrintNotes();
    int PrintColHeadings(int x, int y, int firstCol, int firstRow);
    int PrintRows(int row, int firstCol, int k, int y, int x);
    void PrintVerticalHeading(int col, int row, const QRect& rect);
    // Width and height of a cell text in markup, and each line's width, measured on the device.
    QSize MeasureCellHtml(const QString& text, const QFont& font,
                          std::vector<int>* lineWidths = nullptr) const;

    // The job's printer; the device the layout uses unless SetDevice gave another.
    QPrinter& Printer();
    void SetDevice(const tPrintDevice& device);
    QPaintDevice* Device() const;

    // --- The job ---
    tPrintOptions Options;
    QString Title;
    QString ReportId;
    QString Subtitle;
    QString BonusText;
    QString RangeText;
    QString Notes;
    QString NoticeLine; // printed under each block, from the settings object
    bool Transposed = false;
    bool WholeHistory = false;
    bool VerticalHeadings = false;
    int Selection = psLastPage;
    int Kind = rkLastPage;
    ui::StringGrid* Grid = nullptr;
    tHvh* History = nullptr;
    int RangeOffset = 0;
    // Replaces the page calculation after the printer set-up (a grid-less job's owner lays its pages out).
    std::function<void(thvp&)> OnCalcPages;
    // Replaces the column headings; answers the columns printed.
    std::function<int(thvp&, int x, int y, int firstCol, int firstRow)> OnPrintHeadings;

    // --- The layout, in printer pixels ---
    QDateTime PrintTime;
    QImage Logo;
    int DpiX = 150, DpiY = 150;
    QRect PageRect;
    int TextHeight = 0, TextWidth = 0;
    int CellMargin = 0;
    int RuleWidth = 1;
    int LineWidth = 0;
    int FixedWidth = 0;
    int HeadingHeight = 0;
    int FooterHeight = 0;
    int GridWidth = 0;
    std::vector<int> ColWidths;
    int MeasuredRowHeight = 0;
    int RowHeight = 0;
    int SegmentCount = 1;
    std::vector<int> SegmentWidths;
    std::vector<int> SegmentFirstCols;
    int RowsPerBlock = 0;
    int PageMaxRows = 0;
    int Blocks = 1;
    int Gutter = 0;
    int StartPage = 1;
    int LastFullFrom = 1;
    int DataRows = 0;
    int PageCount = 0;
    // Columns (kinds 5 to 7) that run oldest first: the last full page holds the newest, not the first.
    bool NewestLast = false;
    int FromItem = 0, ToItem = 0;
    // The sheets the entire chart takes: each page is printed once per column segment of a grid wider
    // than the paper.
    int SheetCount() const { return PageCount * (SegmentCount > 1 ? SegmentCount : 1); }

    // --- Printing ---
    int PageNumber = 0;
    int Segment = 0;
    int BlockIndex = 0;
    int SheetsPrinted = 0;
    QString LastError;

    // Text routines: each leaves the text's width and height in TextWidth and TextHeight.
    void TextLeft(int x, int y, const QString& text, const QFont& font, const QColor& color);
    void TextRight(int x, int y, const QString& text, const QFont& font, const QColor& color);
    void TextCentred(int y, const QString& text, const QFont& font, const QColor& color);

private:
    bool Apply();
    void calcPagesByRows();
    void calcPagesByCols();
    int measureRow(int row, int& tallestHeading);
    // The font a body or footer cell prints in: base, or the font the grid's colour handler gives the cell.
    QFont printedFont(int col, int row, const QFont& base) const;
    // Widens the columns under a merged cell whose text is wider than they are together.
    void widenForSpans();
    // The grid's line width on paper; `failure` is logged when the grid reports no pixels per inch.
    int gridLineWidth(const char* failure) const;
    QFont font(const tFontSetting& record, QColor* color = nullptr) const;
    void printBlockNotice(int right, int y);
    void printedColumns(int x, int firstCol, std::vector<int>& cols, std::vector<int>& edges) const;
    // What the cell at cols[i] in row prints of its merge between firstRow and lastRow: nothing when an
    // earlier cell of the block printed it, else a rectangle of cols × rows cells.
    struct tPiece {
        QRect merge;
        bool merged = false;
        bool first = false;
        int cols = 1, rows = 1;
    };
    tPiece mergedPiece(const std::vector<int>& cols, std::size_t i, int row, int firstRow, int lastRow) const;

    std::unique_ptr<QPrinter> m_printer;
    tPrintDevice m_device; // set: lay out and print there instead of the printer
    std::unique_ptr<QPainter> m_painter;
    QString m_pdfPart; // the PDF being written, beside Options.PdfFile
    int m_colLimit = 0; // one past the last column the rows and headings may print
    // Merged cells measured for the layout: first column, columns spanned, text width.
    struct tSpanNeed {
        int col, cols, width;
    };
    std::vector<tSpanNeed> m_spanNeeds;
};

// The column-heading font printed grids take, as the printer settings hold it.
tFontSetting StoredColHdgFont();

// The "Printer" section: printer, unit, margins, colour, title and page-heading fonts, then the report keys.
void SavePrinterSettings(const thvp& job);
void SaveReportSettings(const thvp& job, const QString& section, const tReportDefaults& defaults);
