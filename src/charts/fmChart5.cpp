// Chart 5's form: the run grid of every number, the repeat summary, the projection table with its strip of
// the latest repeat counts, their hints, sorting, the run-cell click into the hit-with chart, and printing.
#include "fmChart5.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "FontRecord.h"
#include "HintWindow.h"
#include "StringGrid.h"
#include "TarqDates.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uLogging.h"
#include "uPrintSpt.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// Builds a three-tab chart over one statistics object, fStats. Recalc fills fStats from the
// history and then calls FillGrid, which saves the tab being left, loads the state of the new one
// and hands over to the fill method for that tab. The fill methods fix where each value sits in
// the grid, and the hint, click, sort and colour callbacks turn a column and row back into a
// number or repeat count by the same offsets, so a change to one side needs the other. On the
// third tab the grid leaves its layout and is placed by hand above a painted strip. Painting the
// strip records the positions that its mouse hints look up later, and printing reuses the same
// drawing routine.
TChart5* Chart5Form = nullptr;

void ShowChart5Drawings(const std::vector<int>& drawings, const QString& number, const QString& caption) {
    ShowHitWithGroup(drawings, number, caption);
}

namespace {

// Registers a factory for chart number 5, run during static initialisation, so the form is only
// created when the factory is called.
const tChartRegistration registration(5, [] { return new TChart5; });

// A paint box: its painting and mouse moves go to the chart.
class tPaintBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onPaint;
    std::function<void(const QPoint&)> onMouseMove;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent*) override {
        if (onPaint) onPaint();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (onMouseMove) onMouseMove(e->position().toPoint());
    }
    void leaveEvent(QEvent*) override {
        if (onLeave) onLeave();
    }
};

QString two(int n) {
    return TwoDigitText(n);
}

// "NO", "ONE", ... for the hints; a count past ten keeps its digits.
QString upperWord(int n) {
    // An empty word means NumberWord has none for this count, and the digits are used instead, so
    // a hint is not left with a gap.
    const QString w = NumberWord(n).toUpper();
    return w.isEmpty() ? QString::number(n) : w;
}

int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Stands in for n characters when a column is measured: the width is taken from a run of # signs
// rather than from the real text. A negative n gives an empty string.
QString hashes(int n) {
    return QString(std::max(0, n), QLatin1Char('#'));
}

// The wording of a run column of tab 5a, as its heading hint and its cell hints read.
QString summaryColumnWords(int col) {
    if (col == 1) return QString();
    if (col == 2) return QStringLiteral("TWICE in a row ");
    if (col == 8) return QStringLiteral("EIGHT or more times in a row ");
    return Fmt(QStringLiteral("%s in a row "), {upperWord(col) + QStringLiteral(" times ")});
}

// Pixels added to each measured column width, so that text does not touch the cell edges.
constexpr int kPad = 8;

// The grid has one height for all its rows: the data rows' height, unless the heading row needs more.
int rowHeight(int dataRow, int headingRow) {
    return std::max(dataRow, headingRow);
}

} // namespace

TChart5::TChart5() {
    lbTop = new QLabel(pnMain);
    lbTop->setObjectName(QStringLiteral("lbTop"));
    lbTop->setTextFormat(Qt::RichText);
    lbTop->setWordWrap(true);
    lbTop->setAlignment(Qt::AlignCenter);
    lbTableHeader = new QLabel(QStringLiteral("How Many Repeat Numbers Follow"), pnMain);
    lbTableHeader->setObjectName(QStringLiteral("lbTableHeader"));
    QFont bold = lbTableHeader->font();
    bold.setBold(true);
    lbTableHeader->setFont(bold);
    cbPercentages = new QCheckBox(QStringLiteral("%"), pnMain);
    cbPercentages->setObjectName(QStringLiteral("cbPercentages"));
    cbPercentages->setToolTip(QStringLiteral("Check to see percentages instead of numbers."));
    // Kept in a local of the concrete type while its handlers are set; pbRepeats gets the same
    // pointer afterwards for the geometry and repaint calls.
    auto* box = new tPaintBox(pnMain);
    box->setObjectName(QStringLiteral("pbRepeats"));
    // Without tracking, Qt sends move events only while a button is held, and the strip's hints
    // would not follow the pointer.
    box->setMouseTracking(true);
    box->onPaint = [this] { pbRepeatsPaint(); };
    box->onMouseMove = [this](const QPoint& p) { pbRepeatsMouseMove(p); };
    box->onLeave = [this] {
        // Forgets the drawing last hinted as well as hiding the window, so that coming back to the
        // strip starts from a neutral state.
        fStripHit = 0;
        if (fStripHint) fStripHint->HideHint();
    };
    pbRepeats = box;
    // These four belong to tab 5b alone. They start hidden, and FillGrid shows or hides them
    // together on each fill.
    for (QWidget* w : {static_cast<QWidget*>(lbTop), static_cast<QWidget*>(lbTableHeader),
                       static_cast<QWidget*>(cbPercentages), pbRepeats})
        w->hide();
    // Uses clicked rather than toggled: setChecked does not emit clicked, so FormCreate can set
    // the box from the saved setting without starting a refill or writing the setting back.
    connect(cbPercentages, &QCheckBox::clicked, this, [this] { cbPercentagesClick(); });

    // The grid calls back for anything that depends on the tab. Each handler looks at the current
    // tab index itself, so the callbacks are set once here and need no change when the tab does.
    Grid->OnCanSort = [this](int col, int& direction) { return GridCanSort(col, direction); };
    Grid->OnRawCompare = [this](int col, int a, int b) { return GridRawCompare(col, a, b); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        GridGetCellGradient(col, row, look);
    };
    Grid->OnGetHint = [this](int col, int row) {
        switch (tabset1->currentIndex()) {
        case 0:
            return GridHint5(col, row);
        case 1:
            return GridHint5a(col, row);
        default:
            return GridHint5b(col, row);
        }
    };
}

TChart5::~TChart5() {
    // Clears the global only if it still points at this form; another instance may have put itself
    // there in the meantime, and its pointer must survive.
    if (Chart5Form == this) Chart5Form = nullptr;
}

// ---- Creation and teardown -----------------------------------------------------------------------------

void TChart5::FormCreate() {
    setProperty("helpContext", 10501);
    Chart5Form = this;
    // Tab changes stay unhooked while the tabs are added and the first is selected. Those steps
    // change the current index, and a change handler would fill the grid before Recalc has
    // computed anything.
    HookTabChange(false);
    SetTabsetTag(5);
    TChartForm::FormCreate();
    tabset1->addTab(QStringLiteral("5. Cavrell Chart®"));
    tabset1->addTab(QStringLiteral("5a. - Vellagor"));
    tabset1->addTab(QStringLiteral("5b. - Tressen"));
    // The first sort of the main tab is by games out. FillMainTab applies this pair after each
    // fill, and FillGrid overwrites it with whatever sort the user has chosen since.
    fSortCol = 1;
    fSortDir = -1;
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    if (tConfigData* cfg = ConfigData())
        fShowPct = cfg->GetBool(QStringLiteral("chart5b"), QStringLiteral("showpct"), false);
    // Set before Recalc, whose fill of tab 5b reads fShowPct.
    cbPercentages->setChecked(fShowPct);
    Recalc();
    // From here on cbPercentagesClick takes effect; until then it returns at once, as there are no
    // statistics to show.
    fComputed = true;
}

void TChart5::FormDestroy() {
    // The view state is saved under the section of the tab on display, and this must come before
    // the base class tears the form down. A negative index means no tab is selected and there is
    // nothing to save.
    if (tabset1->currentIndex() >= 0) SaveViewStates(TabSection(tabset1->currentIndex()));
    fStripEdges.clear();
    if (fStripHint) fStripHint->HideHint();
    if (Chart5Form == this) Chart5Form = nullptr;
    TChartForm::FormDestroy();
}

QString TChart5::TabSection(int tab) {
    static const char* const names[] = {"chart5", "chart5a", "chart5b"};
    // The index is clamped, so -1 gives "chart5" and anything above 2 gives "chart5b". The names
    // are the configuration sections that view states and settings are kept under; renaming one
    // would lose what users have saved there.
    return QString::fromLatin1(names[std::clamp(tab, 0, 2)]);
}

void TChart5::tabset1Changed() {
    FillGrid();
}

// ---- Recalculation ---------------------------------------------------------------------------------------

void TChart5::Recalc() {
    tHvh* h = History();
    if (!h) return;
    fStats.Compute(*h);
    ShowPicksCount(fStats.picks);
    StoreQindlePicks('5', fStats.picks);
    FillGrid();
}

// The range test on n comes first because it guards the index into lastHit. Last > 0 rules out an
// empty history, where a lastHit of 0 would otherwise equal Last and make every number look like a
// hit.
bool TChart5::HitInLast(int n) const {
    return n >= 0 && n <= tRepeatStats::MaxNumber && fStats.Last > 0 &&
           fStats.lastHit[std::size_t(n)] == fStats.Last;
}

QString TChart5::NumberCellText(int n) const {
    return TChartForm::NumberCellText(n, fStats.picks);
}

// Undoes the row layout of FillMainTab, where number lowest + i is written to row i + 1. DataRow
// is needed because sorting moves the rows: if a shown row holds filled row 5 and the lowest
// number is 1, the result is 5 - 1 + 1 = 5; with a lowest number of 0 it is 4.
int TChart5::RowNumber(int row) const {
    const tHvh* h = History();
    return Grid->DataRow(row) - Grid->FixedRows() + (h ? h->LowestNumber() : 1);
}

// ---- Filling ---------------------------------------------------------------------------------------------

void TChart5::FillGrid() {
    const int tab = tabset1->currentIndex();
    const bool projection = tab == 2;
    for (QWidget* w : {static_cast<QWidget*>(lbTop), static_cast<QWidget*>(lbTableHeader),
                       static_cast<QWidget*>(cbPercentages), pbRepeats})
        w->setVisible(projection);
    if (fStripHint) fStripHint->HideHint();
    // The shown tab differs from the selected one right after a tab change. The state of the tab
    // being left must be saved now, under its own section and while the grid still holds its
    // contents; SetShownTab then makes the new tab the current one.
    if (ShownTab() != tab) {
        // Only the main tab can be sorted, so the grid's sort is remembered only when that tab is
        // being left. A negative column means there is no sort, and the remembered pair then
        // stays.
        if (Grid->SortColumn() >= 0 && ShownTab() == 0) {
            fSortCol = Grid->SortColumn();
            fSortDir = Grid->SortDirection();
        }
        if (ShownTab() >= 0) SaveViewStates(TabSection(ShownTab()));
        SetShownTab(tab);
    } else if (tab == 0 && Grid->SortColumn() >= 0) {
        // A refill of the same tab, after a recalculation for instance, also has to keep the
        // user's sort, because ClearSort below drops it from the grid.
        fSortCol = Grid->SortColumn();
        fSortDir = Grid->SortDirection();
    }
    // The section is switched after the old tab was saved and before LoadViewStates and
    // LoadColWidths, so that what follows reads the new tab's settings.
    SetSection(TabSection(tab));
    // Puts the grid back into the normal layout before the other tabs are filled. For tab 5b the
    // call comes at the end of FillProjectionTab instead, because there the layout is derived from
    // the finished grid size.
    if (!projection) LayoutProjection();
    Grid->ClearSort();
    TChartForm::FillGrid();
    // The line and band actions write the tab's keys as they toggle.
    LoadViewStates(Section());
    Grid->show();
    if (tConfigData* cfg = ConfigData()) Grid->SetShowHints(cfg->ShowHints());
    switch (tab) {
    case 0:
        FillMainTab();
        break;
    case 1:
        FillSummaryTab();
        break;
    default:
        FillProjectionTab();
        break;
    }
}

void TChart5::FillMainTab() {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    const int lowest = h->LowestNumber();
    // Capped at MaxNumber, the highest number HitInLast accepts as an index into the per-number
    // statistics. If the highest ends up below the lowest, numberRows is 0 and only the heading
    // and footer remain.
    const int highest = std::min(HighestNumber(), tRepeatStats::MaxNumber);
    const int numberRows = std::max(0, highest - lowest + 1);
    // Four fixed-purpose columns, then one per run length: number 0, games out 1, ratio 2, all
    // hits 3, and a run of k at column k + 3. With maxRun 8 that makes 12 columns, the last for k
    // = 8. The sort, click and hint methods rely on these positions.
    const int cols = s.maxRun + 4;
    const QFont cellFont = Grid->CellFont();
    const QFont hdgFont = Grid->FixedFont();

    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetColCount(cols);
    // One row per number plus the heading and the averages footer: numbers 1 to 49 give 51 rows.
    Grid->SetRowCount(numberRows + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    Grid->SetCell(0, 0, QStringLiteral("<p align=\"Center\">##</p>"));
    Grid->SetCell(1, 0, QStringLiteral("<p align=\"center\">Games<BR>Out</p>"));
    Grid->SetCell(2, 0, QStringLiteral("<p align=\"center\">Ambrevy</p>"));
    Grid->SetCell(3, 0, QStringLiteral("<p align=\"center\">All<BR>Hits</p>"));
    for (int k = 1; k <= s.maxRun; ++k)
        Grid->SetCell(k + 3, 0,
                      Fmt(QStringLiteral("<p align=\"center\">Hit %d<BR>Time%s</p>"),
                          {k, k == 1 ? QString() : QStringLiteral("s")}));
    for (int i = 0; i < numberRows; ++i) {
        const int n = lowest + i;
        const int row = i + 1;
        // Keeps the conversion to an unsigned index from wrapping if n were negative.
        const std::size_t un = std::size_t(std::max(0, n));
        QString number = NumberCellText(n);
        // The markup marks a number that hit in the last drawing of the range. The hint for column
        // 0 explains this bold text and uses the same HitInLast test, so both have to change
        // together.
        if (HitInLast(n))
            number = QStringLiteral("<FONT color=\"clnavy\"><B>") + number + QStringLiteral("</B></FONT>");
        Grid->SetCell(0, row, number);
        Grid->SetCell(1, row, QString::number(s.Last - s.lastHit[un]));
        // The ratios are kept as tenths in whole numbers, so 37 is shown as 3.7. The overall ratio
        // in the footer and the hints divides by 10.0 in the same way.
        Grid->SetCell(2, row, Fmt(QStringLiteral("%4.1f "), {s.ratio[un] / 10.0}));
        Grid->SetCell(3, row, QString::number(s.hits[un]) + QLatin1Char(' '));
        for (int k = 1; k <= s.maxRun; ++k)
            Grid->SetCell(k + 3, row, IntOrDash(s.runs[un][std::size_t(k)]) + QLatin1Char(' '));
    }
    const int footer = numberRows + 1;
    // At least 1, so that the averages below do not divide by zero when there are no number rows.
    // Being a double, it also keeps the fractions: 130 hits over 49 numbers show as 2.7.
    const double rows = std::max(1, numberRows);
    Grid->SetCell(0, footer, QStringLiteral("AVG"));
    // The footer has no value for column 1, and GridHint5 accordingly returns no hint for that
    // cell.
    Grid->SetCell(2, footer, Fmt(QStringLiteral("%4.1f  "), {s.overallRatio / 10.0}));
    Grid->SetCell(3, footer, Fmt(QStringLiteral("%4.1f "), {s.total / rows}));
    for (int k = 1; k <= s.maxRun; ++k)
        Grid->SetCell(k + 3, footer, Fmt(QStringLiteral("%4.1f  "), {s.runCount[std::size_t(k)] / rows}));

    // Widths: the heading samples, then the longest text of the column and its footer.
    const int runMin =
        std::max(textWidth(hdgFont, QStringLiteral("TIMES#")), textWidth(hdgFont, QStringLiteral("HIT ##")));
    for (int c = 0; c < cols; ++c) {
        int w = c == 0   ? textWidth(hdgFont, QStringLiteral("+99#!"))
                : c == 1 ? textWidth(hdgFont, QStringLiteral("#Games"))
                : c == 2 ? textWidth(hdgFont, QStringLiteral("Ambrevy"))
                : c == 3 ? textWidth(hdgFont, QStringLiteral("HITS#"))
                         : runMin;
        int longest = 0;
        // Counts characters of the plain text, without markup, and measures that many # signs: a
        // longest cell of 4 characters needs the width of "####". The footer is measured by its
        // real text, as its averages can be longer than the data.
        for (int r = 1; r <= numberRows; ++r)
            longest = std::max<int>(longest, Grid->PlainText(c, r).size());
        w = std::max(w, textWidth(cellFont, hashes(longest)));
        w = std::max(w, textWidth(cellFont, Grid->PlainText(c, footer)));
        Grid->SetColWidth(c, w + kPad);
    }
    const int textHeight = QFontMetrics(cellFont).height();
    Grid->SetDefaultRowHeight(rowHeight(textHeight * 7 / 6, QFontMetrics(hdgFont).height() * 14 / 6));
    Grid->SetRowSelect(true);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->EndUpdate();
    // Saved widths come after the computed ones so that they can replace them, and FitGridWidth
    // comes last so that it sees the final widths.
    LoadColWidths();
    Grid->SortByColumn(fSortCol, fSortDir);
    // The guard matters because std::clamp is undefined when its upper bound is below the lower
    // one, as it would be with no number rows. A saved row beyond the present range falls back to
    // the last number.
    if (numberRows > 0) Grid->SetCursor(1, std::clamp(SavedRow(), 1, numberRows));
    FitGridWidth();
}

void TChart5::FillSummaryTab() {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    // The highest repeat count that gets a row, held within the size of the statistics tables.
    // Rows run from 0 to this value, so 6 gives seven data rows and, with the heading, the
    // analysed + 2 = 8 set below.
    const int analysed = std::min(h->NumbersAnalysed(), tRepeatStats::MaxRepeat);
    // The number of drawings in the range, counting both ends: 101 to 200 is 100. An empty or
    // reversed range gives 0, which the percentage column tests before dividing.
    const int rangeCount = s.Last >= s.First && s.Last > 0 ? s.Last - s.First + 1 : 0;
    const QFont cellFont = Grid->CellFont();
    const QFont hdgFont = Grid->FixedFont();

    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetColCount(11);
    Grid->SetRowCount(analysed + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(0);
    Grid->SetCell(0, 0, QStringLiteral("<p align=\"Center\">NUMBERS<BR>REPEATED</p>"));
    Grid->SetCell(1, 0, QStringLiteral("<p align=\"Center\">1 TIME<BR>ONLY</p>"));
    // Columns 2 to 8 share one heading pattern. Column 8 has a plus sign because it takes in all
    // runs of eight or more; see EqualRunsFrom8 below.
    for (int k = 2; k <= 8; ++k)
        Grid->SetCell(k, 0,
                      QStringLiteral("<p align=\"center\">") + QString::number(k) +
                          (k == 8 ? QStringLiteral("+") : QString()) +
                          QStringLiteral(" TIMES<br>IN A ROW</p>"));
    Grid->SetCell(9, 0, QStringLiteral("<p align=\"center\"><br>Total</p>"));
    Grid->SetCell(10, 0, QStringLiteral("<p align=\"center\"><br>- % -</p>"));
    for (int g = 0; g <= analysed; ++g) {
        // Repeat count g is always at row g + 1, and GridHint5a gets it back as row - 1. This tab
        // cannot be sorted, so no row mapping is involved.
        const int row = g + 1;
        const std::size_t ug = std::size_t(g);
        QString label = g == 0 ? QStringLiteral("None") : QString::number(g);
        // The plus marks the row matching nextRepeats, and bold marks the repeat count of the last
        // drawing. The plus is added first, so a row that is both carries it inside the bold text.
        if (g == s.nextRepeats) label = QStringLiteral("+") + label + QStringLiteral("  ");
        if (g == s.lastRepeats) label = Fmt(QStringLiteral("<p align=\"center\"><b>%s</b></p>"), {label});
        Grid->SetCell(0, row, label);
        for (int k = 1; k <= 7; ++k)
            Grid->SetCell(k, row, IntOrDash(s.equalRuns[ug][std::size_t(k)]) + QLatin1Char(' '));
        Grid->SetCell(8, row, IntOrDash(s.EqualRunsFrom8(g)) + QLatin1Char(' '));
        Grid->SetCell(9, row, IntOrDash(s.drawingsWith[ug]) + QLatin1Char(' '));
        // The share of the range's drawings that had g repeats; 25 of 100 is a quarter. A plain
        // "-" stands for none, and GridHint5a compares the cell with exactly that text to choose
        // its wording, so the two must stay the same.
        Grid->SetCell(10, row,
                      rangeCount > 0 && s.drawingsWith[ug] > 0
                          ? PercentText(rangeCount, ftPercentSign, 1, s.drawingsWith[ug])
                          : QStringLiteral("-"));
    }
    const int runWidth = std::max(textWidth(hdgFont, QStringLiteral("8+TIMES")),
                                  textWidth(hdgFont, QStringLiteral("IN A ROW#")));
    Grid->SetColWidth(0, textWidth(hdgFont, QStringLiteral("REPEATED%")) + kPad);
    for (int k = 1; k <= 8; ++k)
        Grid->SetColWidth(k, runWidth + kPad);
    // Allows for the full drawing count with one more digit, which leaves room for the trailing
    // blank of the cells.
    Grid->SetColWidth(9,
                      std::max(textWidth(hdgFont, QStringLiteral("TOTAL  ")),
                               textWidth(cellFont, QString::number(h->DrawingCount()) + QLatin1Char('0'))) +
                          kPad);
    Grid->SetColWidth(10, std::max(textWidth(cellFont, QStringLiteral("100.0%")),
                                   textWidth(cellFont, QStringLiteral("#100.0%"))) +
                              kPad);
    Grid->SetDefaultRowHeight(
        rowHeight(QFontMetrics(cellFont).height() * 14 / 10, QFontMetrics(hdgFont).height() * 8 / 3));
    Grid->SetRowSelect(false);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->EndUpdate();
    LoadColWidths();
    FitGridWidth();
}

// The length of the word tells the two callers apart: column headings pass "NO" and row labels
// pass "NONE". Only headings, with two letters, are made bold and put between dashes for the last
// drawing's repeat count. With a last count of 0 the heading reads -NO- while the row stays NONE;
// changing either word's length would change this.
QString TChart5::RowLabelText(int n, const QString& word) const {
    QString text = n == 0 ? word : QString::number(n);
    if (word.size() == 2 && n == fStats.lastRepeats)
        text = QStringLiteral("<b> -") + text + QStringLiteral("- </b>");
    return text;
}

// K is the repeat count of the earlier drawing and r that of the one after it; K = -1 asks for the
// total column, over all earlier counts. Indexes beyond the tables give an empty text.
QString TChart5::TransitionCellText(int K, int r) const {
    const tRepeatStats& s = fStats;
    if (r < 0 || r > tRepeatStats::MaxRepeat || K > tRepeatStats::MaxRepeat) return QString();
    const int value = K >= 0 ? s.trans[std::size_t(K)][std::size_t(r)] : s.colTotal[std::size_t(r)];
    // A percentage is relative to the column: with 40 drawings after a count of 2, of which 10 had
    // one repeat, K = 2 and r = 1 give 25 percent. The total column is relative to the grand total
    // instead.
    QString text =
        fShowPct ? PercentOf(value, K >= 0 ? s.rowTotal[std::size_t(K)] : s.grand) : IntOrDash(value);
    if (K == s.lastRepeats) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    return text;
}

QString TChart5::InfoText() const {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    const int last = s.lastRepeats;
    // The rowTotal entry counts drawings that followed one with this many repeats. The last
    // drawing has no follower yet and so is not in it, which is what lets the text say
    // "previously".
    const int before = s.rowTotal[std::size_t(std::clamp(last, 0, tRepeatStats::MaxRepeat))];
    // At least 1, because the average of repeats per drawing is divided by it.
    const int rangeCount = std::max(1, s.Last - s.First + 1);
    const QString date = s.Last > 0 ? LongDateText(UnpackDate(h->DrawingPackedDate(s.Last))) : QString();
    // The arguments must stay in the order of the placeholders; the plural endings are arguments
    // of their own. With 30 earlier cases out of a grand total of 120 the percentage is 25.0, and
    // a grand total of 0 shows 0 rather than dividing by it.
    return Fmt(
        QStringLiteral("Game %d, %s, had <b>%s</b> repeat number%s. This previously happened %d time%s "
                       "(%.1n%% of the time.) This lottery has an average of %.1n repeat numbers per "
                       "drawing."),
        {s.Last, date, last == 0 ? QStringLiteral("NO") : QString::number(last), PluralS(last), before,
         PluralS(before), s.grand == 0 ? 0.0 : before * 100.0 / s.grand, double(s.sumRepeats) / rangeCount});
}

void TChart5::FillProjectionTab() {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    // The last repeat count that gets a row and a column of its own. Everything on this tab is
    // sized from L.
    const int L = s.LastFollowedCount(h->NumbersAnalysed());
    const QFont cellFont = Grid->CellFont();
    const QFont hdgFont = Grid->FixedFont();
    lbTop->setText(InfoText());
    QFont labelFont = lbTop->font();
    // pointSize is -1 for a font set in pixels; the label then keeps the size it has.
    labelFont.setPointSize(cellFont.pointSize() > 0 ? cellFont.pointSize() : labelFont.pointSize());
    lbTop->setFont(labelFont);

    // The table is square. Its columns are the label, the total and counts 0 to L; its rows are
    // the heading, counts 0 to L and the totals. With L = 4 both are 7.
    const int size = L + 3;
    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetColCount(size);
    Grid->SetRowCount(size);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(1);
    Grid->SetCell(0, 0, QStringLiteral("<P ALIGN=\"CENTER\"><BR>Repeated<BR>Numbers</P>"));
    Grid->SetCell(1, 0, QStringLiteral("<P align=\"CENTER\"><BR>Total<BR>Times</p>"));
    for (int K = 0; K <= L; ++K)
        Grid->SetCell(K + 2, 0,
                      Fmt(QStringLiteral("<p align=\"CENTER\">After<BR>%s<BR>Repeat%s<p>"),
                          {RowLabelText(K, QStringLiteral("NO")), PluralS(K)}));
    for (int r = 0; r <= L; ++r) {
        Grid->SetCell(
            0, r + 1,
            Fmt(QStringLiteral("<p align=\"center\">%s</p>"), {RowLabelText(r, QStringLiteral("NONE"))}));
        // Starts at -1 so that the total column is filled by the same call: K = -1 goes to column
        // 1 and K = 0 to column 2. GridHint5b reverses this with col - 2.
        for (int K = -1; K <= L; ++K)
            Grid->SetCell(K + 2, r + 1,
                          Fmt(QStringLiteral("<p align=\"right\">%s  </p>"), {TransitionCellText(K, r)}));
    }
    const int totals = L + 2;
    Grid->SetCell(0, totals, QStringLiteral("<p align=\"Center\">Totals</p>"));
    for (int K = -1; K <= L; ++K) {
        // The totals row is relative to the grand total, unlike the cells above it, which are
        // relative to their own column. In percentage mode it therefore shows how common each
        // earlier count is, and the total column is the whole.
        const int value = K < 0 ? s.grand : s.rowTotal[std::size_t(K)];
        QString text = fShowPct ? PercentOf(value, s.grand) : IntOrDash(value) + QLatin1Char(' ');
        if (K == s.lastRepeats) text = QStringLiteral("<b>") + text + QStringLiteral(" </b>");
        Grid->SetCell(K + 2, totals, Fmt(QStringLiteral("<p align=\"Right\">%s </p>"), {text}));
    }
    // Cell texts are not measured here; a fixed sample wide enough for the chosen display, counts
    // or percentages, sets the least width instead.
    const int least = textWidth(cellFont, fShowPct ? QStringLiteral("###.##%") : QStringLiteral("#####"));
    for (int c = 0; c < size; ++c) {
        const QString sample = c == 0   ? QStringLiteral("REPEATED#")
                               : c == 1 ? QStringLiteral("Times##")
                                        : QStringLiteral("Repeats##");
        Grid->SetColWidth(c, std::max(textWidth(hdgFont, sample), least) + kPad);
    }
    const int textHeight = QFontMetrics(cellFont).height();
    // The heading has three lines, so it decides the height of every row: a font height of 18
    // gives 18 * 3 * 7 / 6 = 63, against 21 for a data row.
    Grid->SetDefaultRowHeight(rowHeight(textHeight * 7 / 6, QFontMetrics(hdgFont).height() * 3 * 7 / 6));
    Grid->SetRowSelect(false);
    // No scroll bars are wanted, as LayoutProjection gives the grid the full size of its contents.
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->EndUpdate();
    LoadColWidths();
    Grid->SetCursor(1, 1);
    // Has to come after the cells, row height and saved column widths are in place, because the
    // grid's size and the positions below it are computed from them.
    LayoutProjection();
}

// ---- Layout of tab 5b ------------------------------------------------------------------------------------

void TChart5::resizeEvent(QResizeEvent* event) {
    TChartForm::resizeEvent(event);
    // Tests tabset1 for null before using it. The other two tabs leave the work to the base class,
    // as their grid is inside the layout.
    if (tabset1 && tabset1->currentIndex() == 2) LayoutProjection();
}

// Switches the grid between two arrangements. On the other tabs it is an ordinary member of the
// panel's layout; on tab 5b it is taken out and placed by coordinates together with the labels and
// the strip. The index in the layout tells which arrangement is in force, so repeated calls do not
// remove or insert it twice.
void TChart5::LayoutProjection() {
    auto* layout = static_cast<QVBoxLayout*>(pnMain->layout());
    const bool projection = tabset1->currentIndex() == 2;
    const int at = layout->indexOf(Grid);
    // On tab 5b the grid is placed by hand; a blank filler keeps the tab set at the top meanwhile.
    if (!fFiller) {
        fFiller = new QWidget(pnMain);
        fFiller->hide();
        layout->addWidget(fFiller, 1);
    }
    if (projection && at >= 0) {
        // Removing a widget from a layout neither hides it nor changes its parent, so the grid
        // stays a visible child of the panel and can be moved freely.
        layout->removeWidget(Grid);
        fFiller->show();
    } else if (!projection) {
        if (at < 0) {
            fFiller->hide();
            // Undoes the setFixedSize of tab 5b. Without it the grid would keep the projection
            // table's size as its limits and could not stretch with the form.
            Grid->setMinimumSize(0, 0);
            Grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            layout->insertWidget(1, Grid, 1);
        }
        // Drops the least height that tab 5b asked for, so the form can be made smaller again on
        // the other tabs.
        setMinimumHeight(0);
        return;
    }
    // Makes the layout apply its pending changes now. The tab set's geometry is read just below as
    // the starting point for everything placed by hand and would otherwise be out of date.
    layout->activate();
    const int cw = pnMain->width();
    const int line = QFontMetrics(Grid->CellFont()).height();
    int y = tabset1->geometry().bottom() + 10;
    // The text wraps, so its height depends on the width it gets; heightForWidth is asked with the
    // same width that is set, and one text line is the least.
    lbTop->setGeometry(10, y, std::max(10, cw - 20),
                       std::max(line, lbTop->heightForWidth(std::max(10, cw - 20))));
    y = lbTop->geometry().bottom() + 6;
    lbTableHeader->adjustSize();
    cbPercentages->adjustSize();
    const int headerWidth = lbTableHeader->width() + 4 + cbPercentages->width();
    // Centres the title and the check box as one group with a gap of 4: widths 200 and 40 make
    // 244, which in a panel of 500 starts at 128. The max keeps it from starting left of the
    // panel.
    const int hx = std::max(0, (cw - headerWidth) / 2);
    const int hh = std::max(lbTableHeader->height(), cbPercentages->height());
    lbTableHeader->move(hx, y + (hh - lbTableHeader->height()) / 2);
    cbPercentages->move(hx + lbTableHeader->width() + 4, y + (hh - cbPercentages->height()) / 2);
    y += hh + 4;
    const int frame = Grid->frameWidth() * 2;
    // The full size of the contents plus the frame on both sides. The height relies on all rows
    // sharing the default row height.
    const int gw = Grid->TotalWidth() + frame;
    const int gh = Grid->RowCount() * Grid->DefaultRowHeight() + frame;
    Grid->setFixedSize(gw, gh);
    Grid->move(std::max(0, (cw - gw) / 2), y);
    // Widens the form by what the table lacks, if the user's setting allows it: a form 500 wide
    // with a panel of 480 and a table of 620 becomes 640, but no more than the available screen
    // width. A resize can bring a resizeEvent, which calls this method again while tab 5b is
    // selected.
    if (tConfigData* cfg = ConfigData(); cfg && cfg->FormFitsGrid() && gw > cw) {
        const QScreen* sc = screen();
        const int screenWidth = sc ? sc->availableGeometry().width() : 1280;
        resize(std::min(screenWidth, width() + gw - cw), height());
    }
    QFont stripFont = Grid->FixedFont();
    stripFont.setBold(true);
    const int stripHeight = StripHeight(QFontMetrics(stripFont).height(), 4);
    const int stripTop = y + gh + line;
    pbRepeats->setGeometry(5, stripTop, std::max(10, cw - 10), stripHeight);
    // The panel height that shows everything down to the strip. Adding what the form has around
    // the panel gives the form's least height: form 600, panel 560 and needed 640 make 680, and as
    // extra is then 80, the form grows to exactly that.
    const int needed = stripTop + stripHeight + 4;
    const int extra = needed - pnMain->height();
    setMinimumHeight(std::max(0, height() - pnMain->height() + needed));
    if (extra > 0) resize(width(), height() + extra);
    pbRepeats->update();
}

void TChart5::cbPercentagesClick() {
    // A click before the first calculation is ignored. Afterwards the choice is stored, and the
    // whole tab is filled again, because cell texts, column widths and layout all depend on it.
    if (!fComputed) return;
    fShowPct = cbPercentages->isChecked();
    if (tConfigData* cfg = ConfigData())
        cfg->SetBool(QStringLiteral("chart5b"), QStringLiteral("showpct"), fShowPct, false);
    Grid->setFocus();
    FillGrid();
}

// ---- Sorting, clicks and cell looks ----------------------------------------------------------------------

bool TChart5::GridCanSort(int col, int& direction) const {
    if (tabset1->currentIndex() != 0) return false;
    direction = col <= 1 ? 1 : -1;
    return true;
}

// Compares two rows by the sorted column and breaks ties with others. The minus signs reverse a
// tie-break relative to the main comparison: for two numbers both 5 games out with ratios 3.2 and
// 4.1, cmp(2) is negative, r becomes positive and the 4.1 row ranks lower. These are raw results;
// the chosen direction is not considered here.
int TChart5::GridRawCompare(int col, int rowA, int rowB) const {
    auto cmp = [&](int c) { return CompareCellTexts(Grid->Cell(c, rowA), Grid->Cell(c, rowB)); };
    int r = cmp(col);
    if (r == 0) {
        if (col == 1) {
            r = -cmp(2);
        } else if (col == 2) {
            r = cmp(3);
            if (r == 0) r = -cmp(1);
        } else if (col != 0) {
            r = cmp(1);
        }
    }
    // The last resort is the number itself, reversed. As each row has its own number, this settles
    // ties that the other columns leave.
    if (r == 0) r = -cmp(0);
    return r;
}

// Only run and hit cells on data rows of the main tab react; the heading, the footer and the first
// three columns do nothing.
void TChart5::GridClickCell(int col, int row) {
    if (tabset1->currentIndex() != 0 || col < 3 || row < Grid->FirstDataRow() || row > Grid->LastDataRow())
        return;
    // A cell whose text reads as 0 has no drawings to list, so the history is not searched for it.
    if (ParseLooseInteger(Grid->Cell(col, row)) == 0) return;
    const int n = RowNumber(row);
    // Column 3 becomes K = 0, which asks for all hits of the number; a higher K is the run length,
    // so column 5 asks for hits in runs of 2. The caption is chosen by the same value.
    const int K = col - 3;
    const std::vector<int> drawings = tRepeatStats::RunDrawings(*History(), n, K);
    const int count = int(drawings.size());
    const QString number = two(n);
    QString caption;
    if (K == 0)
        caption = Fmt(QStringLiteral("Chart 5 - All %d Hits of %s."), {count, number});
    else if (K == 1)
        caption = Fmt(QStringLiteral("Chart 5 - %d Non-Repeating hits of %s."), {count, number});
    else
        caption = Fmt(QStringLiteral("Chart 5 - %d Hits where %s repeated %d times."), {count, number, K});
    // The cell's figure counts runs while the list holds drawings, so it is the list itself that
    // decides whether there is anything to show.
    if (count > 0) ShowChart5Drawings(drawings, number, caption);
}

Qt::Alignment TChart5::GridGetAlignment(int col, int row) const {
    switch (tabset1->currentIndex()) {
    case 0:
        return Qt::AlignCenter;
    case 1:
        return col == 0 || row == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    default:
        return col == 0 || row == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    }
}

void TChart5::GridGetCellGradient(int col, int row, ui::CellLook& look) const {
    // Leaves the number column, the heading, the footer and selected cells with the look they came
    // with. The row limits also have to be tested before RowNumber, whose result has a meaning for
    // data rows only.
    if (tabset1->currentIndex() != 0 || col == 0 || look.selected || row < Grid->FirstDataRow() ||
        row > Grid->LastDataRow())
        return;
    tConfigData* cfg = ConfigData();
    if (!cfg || !HitInLast(RowNumber(row))) return;
    look.background = ui::ColorFromTColor(cfg->PickRowColor);
    look.gradientTo = ui::ColorFromTColor(cfg->PickRowColor2);
}

// ---- Hints -----------------------------------------------------------------------------------------------

QString TChart5::GridHint5(int col, int row) const {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    if (!h || !Grid->IsCell(col, row)) return QString();
    if (row == 0) {
        switch (col) {
        case 0:
            return QStringLiteral("Lottery Number");
        case 1:
            return QStringLiteral(
                "This column shows how many drawings have been skipped since the number last hit");
        case 2:
            return QStringLiteral("AMBREVY® - the ratio of single hits to multiple hits.");
        case 3:
            return QStringLiteral("This column shows TOTAL HITS for each lottery number.");
        default: {
            // The words "or more" appear only when the table has its full 12 columns and this is
            // the last one, column 11 for k = 8.
            const int k = col - 3;
            return QStringLiteral("Number of drawings in which each number hit ") + QString::number(k) +
                   (col == 11 && Grid->ColCount() == 12 ? QStringLiteral(" or more") : QString()) +
                   QStringLiteral(" time") + (k == 1 ? QString() : QStringLiteral("s")) +
                   (k == 1 ? QString() : QStringLiteral(" in a row")) +
                   QStringLiteral(" and then skipped the next drawing. ") +
                   QStringLiteral("A number is not counted until it misses a drawing.");
        }
        }
    }
    if (row > Grid->LastDataRow()) {
        const int k = col - 3;
        switch (col) {
        case 0:
            return QStringLiteral("This rows shows each column's average.");
        case 1:
            return QString();
        case 2:
            return Fmt(
                QStringLiteral("This is the Average AMBREVY® of all the numbers.\n\nTip: Best bet for repeat "
                               "hits are numbers with Ambrevys LOWER than the %.1f average."),
                {s.overallRatio / 10.0});
        case 3:
            return Fmt(QStringLiteral("The average hits of each lotto number here is %s"),
                       {Grid->PlainText(col, row).trimmed()});
        default:
            return Fmt(QStringLiteral("The average times number of times that numbers have hit %d time%s "),
                       {k, PluralS(k)}) +
                   QStringLiteral("in a row ") + QStringLiteral("before skipping a drawing.");
        }
    }
    const int n = RowNumber(row);
    // Clamped only to keep the table lookups in range; the text uses n itself.
    const std::size_t un = std::size_t(std::clamp(n, 0, tRepeatStats::MaxNumber));
    const QString number = two(n);
    QString hint;
    switch (col) {
    case 0:
        hint = Fmt(QStringLiteral("This row shows the hits for Lotto Number %s."), {number});
        if (HitInLast(n))
            hint += Fmt(
                QStringLiteral("\n\n#%s is bold here to show it hit in the last drawing of the current range "
                               "(Drawing #%d of %s). These are the only numbers this chart can choose as "
                               "Qindle Picks."),
                {number, s.Last, h->DrawingDateText(s.Last)});
        // The star is looked for in the cell's text and not in the list of picks, so this hint
        // depends on how the number cell was written.
        if (Grid->Cell(0, row).contains(QLatin1Char('*')))
            hint += QStringLiteral("\n\nThe * indicates #") + number +
                    QStringLiteral(" is a Qindle Pick for Chart 5.");
        return hint;
    case 1:
        return Fmt(QStringLiteral("%s is currently out %d drawings."), {number, s.Last - s.lastHit[un]});
    case 2:
        return Fmt(QStringLiteral(
                       "The Ambrevy for #%s is %.1f. This means that number %s has about %.1f single hits "
                       "for each double (or more) hit sequence."),
                   {number, s.ratio[un] / 10.0, number, s.ratio[un] / 10.0});
    case 3:
        hint = Fmt(QStringLiteral("Lotto Number %s has hit a total of %d times."), {number, s.hits[un]});
        // Columns 0 to 2 have returned by now. Column 3 and the run columns leave the switch and
        // get the closing line about clicking, which matches GridClickCell accepting columns from
        // 3 on.
        break;
    default: {
        const int k = col - 3;
        // Run lengths above the table's limit are taken as having no runs, which avoids reading
        // past the end of the row.
        const int runs = k <= tRepeatStats::MaxRun ? s.runs[un][std::size_t(k)] : 0;
        if (runs > 0) {
            const int end = s.runEnd[un][std::size_t(k)];
            const QString times = k == 1 ? QStringLiteral("once")
                                         : QString::number(k) + QStringLiteral(" time") + PluralS(k) +
                                               QStringLiteral(" in a row");
            hint =
                Fmt(QStringLiteral(
                        "On %d occasion%s, #%s hit %s and then skipped the next drawing. The last time "
                        "this happened was %d games back in Drawing %d on %s."),
                    {runs, PluralS(runs), number, times, s.Last - end, end - 1, h->DrawingDateText(end - 1)});
        } else {
            hint = Fmt(QStringLiteral("#%s has never hit %s time%s in a row."),
                       {number, QString::number(k), PluralS(k)});
        }
        break;
    }
    }
    return hint + QStringLiteral("\r\rClick to see the combinations.");
}

QString TChart5::GridHint5a(int col, int row) const {
    const tRepeatStats& s = fStats;
    if (!Grid->IsCell(col, row)) return QString();
    const int rangeCount = std::max(0, s.Last - s.First + 1);
    const QString range = FormatIntegerEx(rangeCount, fiThousands);
    if (row == 0) {
        if (col == 0)
            return QStringLiteral(
                "This column shows HOW MANY NUMBERS REPEATED from the previous drawing and it "
                "applies to each entry on that row.");
        // One sentence serves all the run columns, with summaryColumnWords filling in what differs
        // between them.
        if (col <= 8)
            return Fmt(
                QStringLiteral("This column shows how many times the repeat pattern on each row happened %s. "
                               "Hold the mouse over any number in the table to see the specific meaning of "
                               "each entry."),
                {summaryColumnWords(col)});
        if (col == 9)
            return QStringLiteral(
                "This column shows the total number of DRAWINGS represented by the entries in "
                "this row. The number in the 2-Times column is doubled since each count represents "
                "two drawings, the 3-times column entry (representing three drawings each) is "
                "trippled, etc.");
        return QStringLiteral(
            "This shows the percentage of All drawings represented by the numbers in this row.");
    }
    // Data row 1 stands for no repeats, so row 4 explains a count of 3.
    const int g = row - 1;
    const std::size_t ug = std::size_t(std::clamp(g, 0, tRepeatStats::MaxRepeat));
    const QString G = upperWord(g);
    const QString repeated = Fmt(QStringLiteral("%s repeated number%s"), {G, PluralS(g)});
    if (col == 0)
        return Fmt(QStringLiteral(
                       "This row shows the results of drawings with %s repeated number%s and shows how many "
                       "times this pattern happened 1 to 8 or more times, the total number of drawings "
                       "having %s repeated number%s and the percentage this represents of the drawings "
                       "in the current range."),
                   {G, PluralS(g), G, PluralS(g)});
    if (col == 9) {
        const int v = s.drawingsWith[ug];
        return Fmt(
            QStringLiteral("%s drawings had %s."),
            {v == 0 ? QStringLiteral("NO") : FormatIntegerEx(v, fiThousands) + QStringLiteral(" of ") + range,
             repeated});
    }
    if (col == 10) {
        // Takes the percentage from the cell as shown, so the hint cannot differ from it in
        // rounding.
        const QString cell = Grid->PlainText(col, row).trimmed();
        if (cell == QLatin1String("-")) return Fmt(QStringLiteral("NO drawings had %s."), {repeated});
        return Fmt(QStringLiteral("%s of the %s drawings had %s."), {cell, range, repeated});
    }
    // Column 8 needs the sum over eight and more, as in the cell; columns 1 to 7 are direct
    // indexes into the table.
    const int v = col == 8 ? s.EqualRunsFrom8(g) : s.equalRuns[ug][std::size_t(col)];
    if (v != 0)
        return Fmt(QStringLiteral("On %s occasion%s, %s %s."),
                   {FormatIntegerEx(v, fiThousands), PluralS(v),
                    Fmt(QStringLiteral("%s number%s repeated"), {G, PluralS(g)}), summaryColumnWords(col)});
    return Fmt(QStringLiteral("%s has never happened in the %s drawings."), {repeated, range});
}

// Reverses the layout of FillProjectionTab: row - 1 is the count r that followed, col - 2 the
// count K before it. The cases run from heading to label column to totals row to ordinary cells;
// columns 0 and 1 return early, since K is negative there.
QString TChart5::GridHint5b(int col, int row) const {
    const tRepeatStats& s = fStats;
    if (!Grid->IsCell(col, row)) return QString();
    const bool pct = fShowPct;
    const int totals = Grid->RowCount() - 1;
    const int r = row - 1;
    const int K = col - 2;
    // Formats a count for the start of a sentence, using the option that writes zero as a word.
    auto no = [](int v) { return FormatIntegerEx(v, fiZeroAsNo); };
    QString hint;
    if (row == 0) {
        if (col == 0)
            return QStringLiteral(
                "This column shows the number of repeat numbers for information in that row.");
        if (col == 1)
            return Fmt(
                QStringLiteral(
                    "This column shows the %s of drawings having the number of repeat numbers shown in "
                    "the first column."),
                {pct ? QStringLiteral("percentage") : QStringLiteral("number")});
        hint =
            Fmt(QStringLiteral(
                    "This column shows the %s of drawings which followed a drawing with %s repeat%s."),
                {pct ? QStringLiteral("percentage") : QStringLiteral("number"), upperWord(K), PluralS(K)}) +
            QStringLiteral("\n\n") + QStringLiteral("Mouse over the individual numbers for a specific ") +
            QStringLiteral("explanation of each.");
    } else if (col == 0) {
        if (row == totals) return QStringLiteral("This row shows the totals of each column.");
        return Fmt(QStringLiteral("This row shows what happened with drawings having %s repeated number%s."),
                   {upperWord(r), PluralS(r)});
    } else if (row == totals) {
        const QString cell = Grid->PlainText(col, row).trimmed();
        if (col == 1)
            return pct ? QStringLiteral("All of the drawings except the first are shown in this table.")
                       : Fmt(QStringLiteral(
                                 "The total number of drawings represented by this table is %.0n, which is "
                                 "one less than the drawings in the selected range since the first drawing "
                                 "cannot follow anything."),
                             {double(s.grand)});
        const int v = s.rowTotal[std::size_t(std::clamp(K, 0, tRepeatStats::MaxRepeat))];
        hint =
            pct ? Fmt(QStringLiteral("%s of drawings followed drawings with %s repeated numbers."),
                      {cell, upperWord(K)})
                : Fmt(QStringLiteral("A total of %s drawing%s followed drawings with %s repeated numbers."),
                      {no(v), PluralS(v), upperWord(K)});
    } else {
        const QString cell = Grid->PlainText(col, row).trimmed();
        const std::size_t ur = std::size_t(std::clamp(r, 0, tRepeatStats::MaxRepeat));
        if (col == 1) {
            const int v = s.colTotal[ur];
            return Fmt(QStringLiteral("%s had %s repeat number%s."),
                       {pct ? Fmt(QStringLiteral("%s of drawings"), {cell})
                            : Fmt(QStringLiteral("%s drawing%s"), {no(v), PluralS(v)}),
                        upperWord(r), PluralS(r)});
        }
        const int v = s.trans[std::size_t(std::clamp(K, 0, tRepeatStats::MaxRepeat))][ur];
        const QString what = pct ? (cell == QLatin1String("-")
                                        ? QStringLiteral("NO drawings")
                                        : Fmt(QStringLiteral("%s drawings"), {cell + QStringLiteral(" of")}))
                                 : Fmt(QStringLiteral("%s drawing%s"), {no(v), PluralS(v)});
        hint = Fmt(QStringLiteral("%s with %s repeat number%s followed drawings with %s repeat number%s."),
                   {what, upperWord(r), PluralS(r), upperWord(K), PluralS(K)});
    }
    // Added for all cells of the bold column, from heading to totals, as the earlier cases leave
    // their text in hint instead of returning.
    if (K >= 0 && K == s.lastRepeats)
        hint += QStringLiteral("\n\n") + QStringLiteral("This column is shown bold because it ") +
                QStringLiteral(
                    "shows what followed in the past after the number of repeats in the last drawing.");
    return hint;
}

// ---- The repeats strip -----------------------------------------------------------------------------------

void TChart5::DrawRepeatsStrip(QPainter& painter, const QRect& rect, bool printing) {
    const tHvh* h = History();
    const tRepeatStats& s = fStats;
    QFont normal = painter.font();
    normal.setBold(false);
    QFont bold = normal;
    bold.setBold(true);
    const QFontMetrics fmN(normal, painter.device());
    const QFontMetrics fmB(bold, painter.device());
    const int line = fmB.height();
    const int thin = printing ? std::max(1, line / 64) : 1;
    // The printed lines scale with the text height, since a fixed number of pixels would be
    // hairline thin at printer resolution; on screen the widths are fixed.
    const int frame = printing ? std::max(2, line / 64) : 4;

    painter.save();
    painter.setPen(QPen(Qt::black, frame));
    painter.setBrush(Qt::NoBrush);
    // Qt centres a thick pen on the rectangle's edge. Moving each side in by half the width, 2 for
    // a frame of 4, keeps the whole line inside.
    painter.drawRect(rect.adjusted(frame / 2, frame / 2, -(frame + 1) / 2, -(frame + 1) / 2));
    painter.setFont(bold);
    const QString title = QStringLiteral("REPEATS in Most Recent Drawings (Newest -> Oldest)");
    painter.drawText(QRect(rect.left(), rect.top() + frame + line / 4, rect.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, title);

    // From the bottom up: a margin, the numbers, a tick half a line high, the drawing numbers, the title.
    const int baseline = rect.bottom() - frame - line * 3 / 4 - fmB.descent();
    const int numberTop = baseline - fmB.ascent();
    const int tickTop = numberTop - line / 2;
    const int drawTop = tickTop - line / 2;
    const int margin = fmN.horizontalAdvance(QLatin1Char('#'));
    const int right = rect.right() - margin;
    if (!printing) {
        // Emptied at each paint, as the entries belong to this width, font and range. Everything
        // recorded is relative to the rectangle's corner, so it can be compared with mouse
        // positions in the box.
        fStripEdges.clear();
        fNumberTop = numberTop - rect.top();
        fDrawNumberTop = drawTop - rect.top();
        fStripMargin = margin;
    }
    painter.setPen(QPen(Qt::black, thin));
    int x = rect.left() + margin;
    int i = 0;
    int numberRight = rect.left(); // right edge of the last drawing number written
    // Goes from the newest drawing to the oldest until the range or the width ends. Entry i of
    // fStripEdges thus belongs to drawing Last - i, the relation StripHitTest relies on.
    for (int d = s.Last; d >= s.First && d >= 1; --d, ++i) {
        const QString count = QString::number(tRepeatStats::RepeatsFromPrevious(*h, d));
        const int w = fmB.horizontalAdvance(count) + fmN.horizontalAdvance(QLatin1Char('-'));
        // Stops before an entry that would not fit whole, and before its edge is recorded, so each
        // recorded edge has a drawn number.
        if (x + w > right) break;
        if (!printing) fStripEdges.push_back(x - rect.left());
        painter.setFont(bold);
        painter.drawText(QPoint(x, baseline), count);
        painter.setFont(normal);
        painter.drawText(QPoint(x + fmB.horizontalAdvance(count), baseline), QStringLiteral("-"));
        // The newest drawing and each fifth one after it get a tick: with Last = 1200 these are
        // 1200, 1195, 1190 and so on.
        if (i % 5 == 0) {
            const int mid = x + fmB.horizontalAdvance(count) / 2;
            const int tickRight = mid + fmN.horizontalAdvance(QLatin1Char('0'));
            painter.drawLine(mid, numberTop, mid, tickTop);
            painter.drawLine(mid, tickTop, tickRight, tickTop);
            const QString number = QString::number(d);
            const int nx = tickRight + 1;
            // The tick is drawn in any case, but its drawing number is left out if it would run
            // into the previous one or over the frame. Single-digit counts are narrow, so five of
            // them may take less room than one drawing number.
            if (nx > numberRight && nx + fmN.horizontalAdvance(number) <= rect.right() - frame) {
                painter.drawText(QPoint(nx, tickTop + fmN.ascent() / 2 - 1), number);
                numberRight = nx + fmN.horizontalAdvance(number) + fmN.horizontalAdvance(QLatin1Char(' '));
            }
        }
        x += w;
    }
    painter.restore();
    // Lets pbRepeatsMouseMove react; before the first painting there are no positions to look up.
    if (!printing && s.Last >= s.First) fStripHints = true;
}

int TChart5::StripHeight(int line, int frame) {
    // With a line of 16 and a frame of 4 this gives 16 * 19 / 4 + 8 = 84. It has to be kept in
    // step with the vertical positions in DrawRepeatsStrip.
    return line * 19 / 4 + 2 * frame;
}

void TChart5::pbRepeatsPaint() {
    QPainter painter(pbRepeats);
    painter.fillRect(pbRepeats->rect(), Qt::white);
    // The heading font in bold, the same one LayoutProjection measures for the strip's height.
    QFont f = Grid->FixedFont();
    f.setBold(true);
    painter.setFont(f);
    DrawRepeatsStrip(painter, pbRepeats->rect(), false);
}

// Returns a drawing number, -1 for the row of drawing numbers or 0 for no drawing. The two codes
// cannot be mistaken for a drawing, as the strip draws none below 1.
int TChart5::StripHitTest(const QPoint& p) const {
    if (p.y() < fNumberTop) return p.y() >= fDrawNumberTop ? -1 : 0;
    if (fStripEdges.empty() || p.x() < fStripEdges.front() || p.x() > pbRepeats->width() - fStripMargin)
        return 0;
    // Finds the last edge not beyond the pointer, which needs the edges in ascending order, as
    // they are drawn. With edges 10, 30, 50 and x = 35, upper_bound stops at 50, i is 1 and the
    // result is Last - 1; x = 30 gives the same, since an edge belongs to the entry it starts.
    const auto it = std::upper_bound(fStripEdges.begin(), fStripEdges.end(), p.x());
    const int i = int(it - fStripEdges.begin()) - 1;
    return fStats.Last - i;
}

QString TChart5::StripHint(int hit) const {
    const tHvh* h = History();
    if (hit == -1) return QStringLiteral("This row shows the drawing numbers of every fifth drawing.");
    if (hit <= 0 || !h)
        return QStringLiteral(
            "The repeat numbers of the most recent drawings, the newest at the left. Hold the "
            "mouse over a number to see its drawing and the numbers it repeated.");
    const QString drawing =
        Fmt(QStringLiteral("Drawing %d (%s)"), {hit, LongDateText(UnpackDate(h->DrawingPackedDate(hit)))});
    // The first drawing has nothing before it inside the range, so it gets its own sentence
    // instead of a repeat count.
    if (hit == fStats.First)
        return Fmt(QStringLiteral("%s is the first drawing in the range and so no repeats are possible."),
                   {drawing});
    const std::vector<int> numbers = tRepeatStats::RepeatedNumbers(*h, hit);
    if (numbers.empty()) return Fmt(QStringLiteral("%s repeated NO Numbers."), {drawing});
    QStringList list;
    for (int n : numbers)
        list << two(n);
    return Fmt(QStringLiteral("%s repeated %d Number%s (%s)."),
               {drawing, int(numbers.size()), PluralS(int(numbers.size())), list.join(QStringLiteral(", "))});
}

void TChart5::pbRepeatsMouseMove(const QPoint& point) {
    if (!fStripHints) return;
    const int hit = StripHitTest(point);
    // While the pointer stays on the same drawing and its hint is visible, nothing is done; hiding
    // and showing the window at each move would make it flicker.
    if (hit == fStripHit && fStripHint && fStripHint->isVisible()) return;
    fStripHit = hit;
    if (!fStripHint) fStripHint = std::make_unique<ui::HintWindow>();
    fStripHint->HideHint();
    // The offset puts the window below and to the right of the pointer, clear of it.
    fStripHint->ShowHint(StripHint(hit), pbRepeats->mapToGlobal(point) + QPoint(12, 16));
}

// ---- Printing --------------------------------------------------------------------------------------------

void TChart5::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    const int tab = tabset1->currentIndex();
    static const char* const titles[] = {"5. Cavrell Chart/Ambrevy®\r", "5a. Vellagor™\r", "5b. Tressen™\r"};
    static const char* const codes[] = {"5", "5a", "5b"};
    // The titles hold trademark signs, which take several bytes, so they are read as UTF-8; the
    // plain codes need only Latin-1.
    const QString title =
        QString::fromUtf8(titles[tab]) + Fmt(QStringLiteral("%s (%s)"), {h->GameName(), h->BareFileName()});
    // The first two tabs are ordinary tables and go through the shared grid printing. Tab 5b has
    // text above and a strip below its table, so it runs a print job of its own.
    if (tab < 2) {
        PrintGridTab(title, QString::fromLatin1(codes[tab]), true, showDialog != 0);
        return;
    }
    tConfigData* cfg = ConfigData();
    thvp job(title, Grid, rkEntire, QStringLiteral("RPT #5b"), nullptr);
    job.Options.Portrait = cfg ? cfg->GetBool(Section(), QStringLiteral("Portrait"), true) : true;
    // The page is composed by PrintProjectionPage rather than split by grid rows, so the count is
    // fixed at one.
    job.OnCalcPages = [](thvp& j) { j.PageCount = 1; };
    if (!ShowPrintDialog(job, showDialog != 0)) return;
    // The orientation is saved only after the dialog was accepted; leaving it by cancelling
    // returns above and keeps the old setting.
    if (cfg) cfg->SetBool(Section(), QStringLiteral("Portrait"), job.Options.Portrait, true);
    PrintProjectionPage(job);
    SavePrinterSettings(job);
}

void TChart5::PrintProjectionPage(thvp& job) {
    // The pages are calculated before the document is begun, and a failure of either ends the job
    // with a message before the painter is used.
    if (!job.CalcPages() || !job.BeginDocument()) {
        ui::dialogs().error(
            QStringLiteral("Print"),
            job.LastError.isEmpty() ? QStringLiteral("The printer is not available.") : job.LastError, this);
        return;
    }
    QPainter& p = *job.Painter();
    job.PrintPageHeading();
    const QRect page = job.PageRect;
    int y = page.top() + job.PageHeadingHeight() + job.PrintNotes();
    const QFont font = ui::FontFromRecord(job.Options.MainFont);
    QFont bold = font;
    bold.setBold(true);
    // Measured for the print device; screen metrics would give sizes far too small for the page.
    const QFontMetrics fm(font, p.device());
    const int line = fm.height();

    // The information text, wrapped over the page width.
    const ui::MarkupLayout info =
        ui::LayoutMarkup(lbTop->text(), font, Qt::black, Qt::AlignLeft, job.DpiX, p.device());
    // Rounds up to whole lines: a text 2500 wide on a page of 1000 gives (2500 + 999) / 1000 = 3.
    // Both max calls keep the values at 1 or more, so an empty text still takes a line and the
    // division is never by zero.
    const int infoLines = std::max(1, (info.width + page.width() - 1) / std::max(1, page.width()));
    ui::DrawMarkup(p, lbTop->text(), QRect(page.left(), y, page.width(), infoLines * line + line / 2),
                   Qt::AlignLeft | Qt::AlignTop, font, Qt::black, 0, true);
    y += infoLines * line + line * 3 / 2;
    job.TextCentred(y, lbTableHeader->text() + (fShowPct ? QStringLiteral(" (%)") : QString()), bold,
                    Qt::black);
    y += line * 2;

    // The table: each column as wide as its widest text, centred on the page, one text line a row.
    const int cols = Grid->ColCount(), rows = Grid->RowCount();
    std::vector<int> widths(static_cast<std::size_t>(cols), 0);
    std::vector<QString> headings(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        // Collapses the line breaks of the screen heading into single blanks, because the printed
        // heading has just one line.
        headings[std::size_t(c)] = Grid->PlainText(c, 0).simplified();
        widths[std::size_t(c)] = QFontMetrics(bold, p.device()).horizontalAdvance(headings[std::size_t(c)]);
        for (int r = 1; r < rows; ++r)
            widths[std::size_t(c)] =
                std::max(widths[std::size_t(c)], job.MeasureCellHtml(Grid->Cell(c, r), bold).width());
        widths[std::size_t(c)] += 2 * job.CellMargin;
    }
    int tableWidth = 0;
    for (int w : widths)
        tableWidth += w;
    // Centres the table; one wider than the page starts at the left edge instead of at a negative
    // offset.
    const int x0 = page.left() + std::max(0, (page.width() - tableWidth) / 2);
    int x = x0;
    for (int c = 0; c < cols; ++c) {
        ui::DrawMarkup(p, QStringLiteral("<b>") + headings[std::size_t(c)] + QStringLiteral("</b>"),
                       QRect(x, y, widths[std::size_t(c)], line), Qt::AlignCenter, font, Qt::black,
                       job.CellMargin);
        x += widths[std::size_t(c)];
    }
    y += line;
    // Starts at 1 because the heading row was drawn above from its flattened texts. The cells keep
    // their markup, so the bold column looks the same on paper.
    for (int r = 1; r < rows; ++r) {
        x = x0;
        for (int c = 0; c < cols; ++c) {
            ui::DrawMarkup(p, Grid->Cell(c, r), QRect(x, y, widths[std::size_t(c)], line),
                           c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter, font, Qt::black,
                           job.CellMargin);
            x += widths[std::size_t(c)];
        }
        y += line;
    }

    // The strip in its box.
    y += line;
    const QRect box(page.left(), y, page.width(),
                    StripHeight(QFontMetrics(bold, p.device()).height(), std::max(2, line / 64)));
    p.save();
    // DrawRepeatsStrip takes its font from the painter, so the print font has to be set before the
    // call; save and restore keep that change local.
    p.setFont(font);
    DrawRepeatsStrip(p, box, true);
    p.restore();
    // The end of the document can fail as well, and the user is told why.
    if (!job.EndDocument()) ui::dialogs().error(QStringLiteral("Print"), job.LastError, this);
}
