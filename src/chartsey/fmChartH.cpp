// Charts H and I: the bias tracker, the summary with its projection, the In-Last graph, their hints,
// the In-Last dialog and printing.
#include "fmChartH.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QFontMetrics>
#include <QTabBar>
#include <algorithm>

// Points at the open chart H form: FormCreate sets it when isH() holds, and FormDestroy clears it
// again. It is null before the form is created and after it is torn down, so users have to test
// it.
TChartH* ChartHForm = nullptr;

namespace {

// Runs during static initialisation, before main, and hands over a factory under 17, the number
// kLowHigh also carries and FormCreate passes on as the tabset tag. Change them together.
const tChartRegistration registration(17, [] { return new TChartH; });

// Filled by position, so a reordered or inserted member shifts the strings after it without an
// error, most of them having the same type. The captions have a fixed shape: the third carries the
// %d that SetInLast fills with the group size, and PrintChart inserts the game name at character 2
// of the first or 3 of the second, so the prefixes "H." and "H1." must keep their length.
const tBiasChartWords kLowHigh = {tBiasStats::bkLowHigh,
                                  17,
                                  'H',
                                  {"chart_h", "chart_h1", "chart_h2"},
                                  {"H. Gorrin\u2122", "H1. Low/High Summary/Projection", "H2. %d-Draw Bias History"},
                                  "h_InLast",
                                  "LH_Pattern",
                                  "\"l /h\"",
                                  "LOW",
                                  "HIGH",
                                  "low",
                                  "high",
                                  "Low",
                                  "High",
                                  "L",
                                  "H",
                                  "%.2d",
                                  "%d/%d",
                                  "99/99/9999#",
                                  "LOW/HIGH"};

const QString kBlueBold = QStringLiteral("<font color=\"clblue\"><b>%1</b></font>");

// The tables hold narrow strings and the first caption contains a non-ASCII character, so the
// conversion names UTF-8 instead of relying on a Latin-1 one.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Strips the markup from a displayed cell so that BiasCellHint can read the number back out of it.
QString plain(const QString& text) {
    return ui::MarkupToPlain(text).trimmed();
}

// The markup with a line break instead of the blank before each word that would carry a line past
// `width` pixels as measured by fm; tags stay whole and their own BR tags start new lines. Grid cells
// draw their lines as given, so a long text in a tall merged cell is broken here.
QString BreakMarkupLines(const QString& text, const QFontMetrics& fm, int width) {
    // x is the pixel width used since the last line start; blank records a space that has been
    // read but not yet written. Holding the space back lets the next word decide whether it
    // becomes a space or a break. Runs of spaces therefore shrink to one.
    QString out;
    int x = 0;
    bool blank = false;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u' ') {
            blank = true;
            ++i;
            continue;
        }
        // A '<' without a closing '>' gives -1 here and falls through to the word branch, where it
        // is measured and copied as plain text.
        const qsizetype close = text[i] == u'<' ? text.indexOf(u'>', i) : -1;
        if (close > i) {
            const QString tag = text.mid(i, close + 1 - i);
            // Tags take no width. A pending blank stays pending across them, so "a <b>b" comes out
            // as "a<b> b", with the space behind the tag.
            if (tag.mid(1).trimmed().startsWith(QStringLiteral("BR"), Qt::CaseInsensitive)) x = 0;
            out += tag;
            i = close + 1;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != u' ' && text[end] != u'<')
            ++end;
        const QString word = text.mid(i, end - i);
        const int advance = fm.horizontalAdvance(word), gap = blank ? fm.horizontalAdvance(u' ') : 0;
        // With a width of 100, a word of 60, a gap of 5 and a next word of 50 make 115, so the
        // break replaces the space and the line restarts at 50. The test x > 0 keeps a word wider
        // than the line from causing an empty line before it; such a word simply overhangs.
        // Without a blank there is no break, so a word divided by a tag stays together.
        if (blank && x > 0 && x + gap + advance > width) {
            out += QStringLiteral("<BR>");
            x = 0;
        } else if (blank) {
            out += u' ';
            x += gap;
        }
        out += word;
        x += advance;
        blank = false;
        i = end;
    }
    if (blank) out += u' ';
    return out;
}

} // namespace

TChartH::TChartH() : TBiasChart(kLowHigh) {}

// The grid holds no text of its own here: it asks these callbacks for what to show, and they read
// fStats and the current flags at that moment. A changed flag therefore needs a repaint, not a
// refill. Any tab other than 1 is answered by the tab 0 functions.
TBiasChart::TBiasChart(const tBiasChartWords& words) : W(words), fStats(words.kind) {
    Grid->OnGetDisplText = [this](int col, int row, QString& text) {
        text = tab() == 1 ? SummaryCellText(col, row) : BiasCellText(col, row);
    };
    Grid->OnGetHint = [this](int col, int row) {
        return tab() == 1 ? SummaryCellHint(col, row) : BiasCellHint(col, row);
    };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    // Chart I keeps the common look: only chart H colours, borders and aligns its cells.
    if (isH()) {
        // A double click goes to the same handler as a click, so on chart H it also flips the
        // emphasis or opens the In-Last dialog.
        Grid->OnDblClickCell = [this](int col, int row) { GridClickCell(col, row); };
        Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
        Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellColor(col, row, look); };
        Grid->OnGetCellBorder = [this](int col, int row, ui::CellBorder& b) { GridGetCellBorder(col, row, b); };
    }
}

// QTabBar reports -1 while it has no tabs, which is the state early in FormCreate; the clamp turns
// that into 0 so the result can index W.sections.
int TBiasChart::tab() const {
    return std::clamp(tabset1->currentIndex(), 0, 2);
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TBiasChart::FormCreate() {
    setProperty("helpContext", isH() ? 11701 : 11801);
    // Adding the first tab to a QTabBar changes its current index. With the change hook off and
    // the form not ready, that cannot start a fill before the settings are read and the statistics
    // computed.
    fGridReady = false;
    SetReady(false);
    HookTabChange(false);
    SetTabsetTag(W.number);
    TChartForm::FormCreate();
    // The cast is unchecked, so isH() may be true only for an object that really is a TChartH.
    if (isH()) ChartHForm = static_cast<TChartH*>(this);
    tConfigData* cfg = ConfigData();
    const QString section0 = S(W.sections[0]);
    // The group size is looked up in two steps: this reads the default shared by all histories, 10
    // when none is stored, and the later read under HistoryBaseName() uses it as its own fallback.
    fInLastDefault = cfg ? cfg->GetIntegerIn(section0, S(W.inLastKey), 10, 0, 1 << 20) : 10;
    // The pattern text is split into the marker for numbers on the chart's side and the marker for
    // the others. Without a configuration the built-in pattern goes through the same parser.
    std::tie(fSideMarker, fOtherMarker) =
        tBiasStats::ParseMarkers(cfg ? cfg->GetString(section0, S(W.patternKey), S(W.patternDefault))
                                     : S(W.patternDefault));
    for (int i = 0; i < 3; ++i) {
        tabset1->addTab(QString());
        // The 5 merely fills the placeholder for the moment; the SetInLast call after the loop
        // writes the real size. That call has to follow the loop because it captions tab 2, which
        // must exist by then.
        SetTabCaption(i, i == 2 ? Fmt(S(W.captions[2]), {5}) : S(W.captions[i]));
    }
    SetInLast(cfg ? cfg->GetIntegerIn(HistoryBaseName(), S(W.inLastKey), fInLastDefault, 0, 1 << 20)
                  : fInLastDefault);
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    fSideEmphasis = true;
    fBiasTopRow = 0;
    fLastTab = 0;
    // Recalc returns at once while the form is not ready, so this has to come before it or the
    // form would open empty.
    SetReady(true);
    Recalc();
}

void TBiasChart::FormDestroy() {
    fGridReady = false;
    if (tConfigData* cfg = ConfigData()) {
        // Stored under the history's own name, where FormCreate looks before falling back to the
        // default.
        cfg->SetInteger(HistoryBaseName(), S(W.inLastKey), fInLast, fInLastDefault);
        // Written once so that the user finds the key to edit.
        if (!cfg->KeyExists(S(W.sections[0]), S(W.patternKey)))
            cfg->SetString(S(W.sections[0]), S(W.patternKey), S(W.patternDefault), QString());
    }
    // The comparison keeps a form that is not the registered one from clearing another form's
    // pointer.
    if (ChartHForm == this) ChartHForm = nullptr;
    TChartForm::FormDestroy();
}

// Keeps the size at zero or above and the caption of tab 2 in step with it. It does not recompute:
// the caller must run Recalc, as FormCreate and GridClickCell do.
void TBiasChart::SetInLast(int size) {
    fInLast = std::max(0, size);
    SetTabCaption(2, Fmt(S(W.captions[2]), {fInLast}));
}

// Returns true only when the group size differs from before, which tells the caller to recompute.
// Confirming the same size with the box ticked still stores the new default but returns false.
bool TBiasChart::AskInLast() {
    tHvh* h = History();
    if (!h) return false;
    QString text = FormatInteger(fInLast);
    const int answer = ExecuteInputForm(
        this, QStringLiteral("Change InLast drawings"),
        Fmt(QStringLiteral("Enter the number of drawings to include (default is %d Drawings)"), {fInLastDefault}),
        text, QStringLiteral("Check to make this the default for all lotteries."),
        DrawingCountCheck(windowTitle(), QStringLiteral("InLast group"),
                          QStringLiteral("InLast is larger than the current range setting."), h->RangeCount()));
    // The answer has three meanings: 0 leaves everything as it was, a positive value applies the
    // size to this chart, and a negative one also makes it the default.
    if (answer == 0) return false;
    // The check let through only sizes from 1 to the range's drawings.
    const int b = ParseLooseInteger(text);
    // Compared before SetInLast overwrites fInLast; afterwards the two would be equal.
    const bool changed = b != fInLast;
    if (changed) SetInLast(b);
    if (answer < 0) {
        fInLastDefault = b;
        if (tConfigData* cfg = ConfigData()) cfg->SetInteger(S(W.sections[0]), S(W.inLastKey), b, 10);
    }
    return changed;
}

// ---- Recomputation and filling ----------------------------------------------------------------------------

void TBiasChart::Recalc() {
    tHvh* h = History();
    if (!Ready() || !h) return;
    if (isH())
        SetSavedRow(Grid->Row());
    else
        fGridReady = false;
    fStats.Recalc(*h, fInLast);
    FillGrid();
}

// Changing tabs lays out the view again without recomputing: fStats already holds the figures for
// all three tabs and depends on the range and fInLast, not on the tab.
void TBiasChart::tabset1Changed() {
    FillGrid();
}

void TBiasChart::FillGrid() {
    // Leaving tab 0 remembers where it was scrolled to.
    if (fLastTab == 0 && tab() != 0 && Grid->isVisible()) fBiasTopRow = Grid->TopRow();
    // Updated after the test above, which needs the tab being left. A refill on tab 0 itself
    // therefore does not touch the remembered scroll position.
    fLastTab = tab();
    SetSection(S(W.sections[tab()]));
    TChartForm::FillGrid();
    // While this is false, hints, clicks, cell colours and borders do nothing. The cell text
    // functions do not test it, and must not: FillSummaryTab calls SummaryCellText to measure the
    // projection during the fill.
    fGridReady = false;
    Grid->setVisible(tab() != 2);
    ShowGraphControls(false); // hides the graph too: show it after
    peGraph1->setVisible(tab() == 2);
    if (tab() == 0)
        FillBiasTab();
    else if (tab() == 1)
        FillSummaryTab();
    else
        FillBiasGraph();
    // Runs after the fill, which sets measured widths and would otherwise overwrite the loaded
    // ones.
    if (tab() != 2) LoadColWidths();
    fGridReady = true;
    // Repaints once the flag is up, since colours and borders asked for during the fill were left
    // at their defaults.
    if (tab() != 2) Grid->Invalidate();
}

// ---- Tab 0 ------------------------------------------------------------------------------------------------

void TBiasChart::FillBiasTab() {
    const tHvh* h = History();
    const int before = Grid->RowCount();
    Grid->BeginUpdate();
    // Tabs 0 and 1 share one grid, so the merged cells of the summary have to be undone before
    // this layout is set.
    Grid->SplitAllCells();
    Grid->SetColCount(7);
    Grid->SetRowCount(fStats.Count() + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetFooterRows(0);
    QFont boldFixed = Grid->FixedFont(), boldCell = Grid->CellFont();
    boldFixed.setBold(true);
    boldCell.setBold(true);
    const QFontMetrics fixed(Grid->FixedFont()), cell(Grid->CellFont()), bf(boldFixed), bc(boldCell);
    Grid->SetDefaultRowHeight(std::max(bf.height() * 8 / 6, bc.height() * 8 / 6));
    Grid->SetRowHeight(0, bf.height() * 7 / 6);
    // Builds a sample text for measuring the numbers column: the position numbers stand in for
    // drawn numbers. Positions 1 to 6 give "#01-02-03-04-05-06", one character longer than a real
    // row.
    QString positions = QStringLiteral("#");
    if (h) {
        const auto [p1, p2] = h->AnalysedPositions();
        QStringList parts;
        for (int p = p1; p <= p2; ++p)
            parts << TwoDigitText(p);
        positions += parts.join(QLatin1Char('-'));
    }
    const int N = h ? h->NumbersPerDrawing() : 0;
    // The two markers may differ in length, so the longer one is repeated for the width of the
    // pattern column, with two extra as a margin.
    const QString marker = fSideMarker.size() >= fOtherMarker.size() ? fSideMarker : fOtherMarker;
    const QString probes[7] = {QStringLiteral("DRAW#"), S(W.dateProbe), positions, marker.repeated(N + 2),
                               S(W.countProbe), QStringLiteral("IN LAST 99"), QStringLiteral("L99 BIAS")};
    // Each column gets the wider of its sample in the heading font and in the cell font, plus 6
    // pixels. Columns 2 to 4 are measured in bold because they show emphasised parts in bold.
    for (int c = 0; c < 7; ++c) {
        const bool bold = c >= 2 && c <= 4;
        Grid->SetColWidth(c, std::max((bold ? bf : fixed).horizontalAdvance(probes[c]),
                                      (bold ? bc : cell).horizontalAdvance(probes[c])) + 6);
    }
    Grid->EndUpdate();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int rows = Grid->RowCount(), visible = std::max(1, Grid->VisibleRowCount());
    // The top row that puts the newest drawing at the bottom: 101 rows with 20 visible give 81,
    // which leaves rows 81 to 100. When everything fits, the minimum of 1 keeps the top at the
    // first drawing below the heading.
    const int end = std::max(1, rows - visible);
    if (isH()) {
        // Zero means that no position has been remembered, since drawings start at row 1; the grid
        // then opens at the newest ones.
        if (fBiasTopRow == 0)
            Grid->SetTopRow(end);
        else {
            // A position remembered from a longer range could lie past the end. With 101 rows and
            // 20 visible, a remembered 90 reaches 110 and is pulled back to 81.
            if (fBiasTopRow + visible >= rows) fBiasTopRow = end;
            Grid->SetTopRow(fBiasTopRow);
        }
    } else {
        // A recalculation returns to the end; coming back from another tab keeps the place.
        if (rows > 1) Grid->SetCursor(0, 1);
        // After the summary the grid holds few rows, 9 for six analysed numbers, so a range of 100
        // drawings counts as growth and the remembered place is kept. Refilling tab 0 over its own
        // unchanged layout finds equal counts and goes to the end.
        if (fBiasTopRow == 0 || rows <= before) {
            fBiasTopRow = end;
            Grid->SetTopRow(end);
        } else {
            Grid->SetTopRow(fBiasTopRow);
        }
    }
    fRowsBefore = rows;
}

QString TBiasChart::count(int v, bool emphasised) const {
    const QString text = Fmt(S(W.countFormat), {v});
    return emphasised ? kBlueBold.arg(text) : text;
}

QString TBiasChart::BiasCellText(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    const int Wn = fInLast;
    if (row == 0) {
        switch (col) {
        case 0: return QStringLiteral("DRAW ");
        case 1: return QStringLiteral("DATE");
        case 2: return QStringLiteral("Numbers Drawn");
        case 3: return QStringLiteral(" Pattern");
        case 4:
            // The bold half of the heading names the emphasised side, so it flips together with
            // the blue numbers below it.
            return fSideEmphasis
                       ? Fmt(QStringLiteral("<p align=\"center\"><b>%s</b>/%s</p>"), {S(W.sideTitle), S(W.otherTitle)})
                       : Fmt(QStringLiteral("<p align=\"center\">%s/<b>%s</b></p>"), {S(W.sideTitle), S(W.otherTitle)});
        case 5: return Fmt(QStringLiteral("In Last %d"), {Wn});
        case 6: return Fmt(QStringLiteral("L-%d Bias"), {Wn});
        default: return {};
        }
    }
    // Row 1 is the first drawing of the range: with First() at 501, row 3 shows drawing 503. Rows
    // past the last drawing stay empty.
    const int d = fStats.First() + row - 1;
    if (d > fStats.Last()) return {};
    // A template with two places, side count first. Both are filled in one arg call, so percent
    // signs inside the inserted text are not taken for places.
    const QString sub = QStringLiteral("%1<sub>") + S(W.sideSub) + QStringLiteral("</sub>  %2<sub>") +
                        S(W.otherSub) + QStringLiteral("</sub>");
    switch (col) {
    case 0: return FormatInteger(d);
    case 1: return h->DrawingDateText(d);
    case 2:
    case 3: {
        const auto [p1, p2] = h->AnalysedPositions();
        const std::uint8_t* rec = h->DrawingRecord(d) + hvhrec::Numbers;
        QStringList parts;
        for (int p = p1; p <= p2; ++p) {
            // Positions count from 1 and the record from 0. A zero entry is skipped, so it adds
            // neither a number nor a marker and the two columns stay in step.
            const int n = rec[p - 1];
            if (n == 0) continue;
            const bool onSide = tBiasStats::OnSide(W.kind, n, fStats.Split());
            // True for side numbers while the side is emphasised and for the other numbers while
            // it is not, so one flag serves both views.
            const bool emphasised = onSide == fSideEmphasis;
            if (col == 2) {
                const QString t = TwoDigitText(n);
                parts << (emphasised ? kBlueBold.arg(t) : t);
            } else {
                const QString m = onSide ? fSideMarker : fOtherMarker;
                parts << (emphasised ? QStringLiteral("<font color=\"clBlue\"><b>%1</b></font>").arg(m) : m);
            }
        }
        return col == 2 ? parts.join(QLatin1Char('-')) : QStringLiteral(" ") + parts.join(QString());
    }
    case 4: {
        const auto [s, o] = fStats.Counts(d, 1);
        return QStringLiteral("<p align=\"center\">") + sub.arg(count(s, fSideEmphasis), count(o, !fSideEmphasis)) +
               QStringLiteral("</p>");
    }
    case 5:
    case 6: {
        // A group needs Wn drawings from within the range. With a size of 10, row 10 is the first
        // with a full group, rows 1 to 10; earlier rows show dashes.
        if (row < Wn) return QStringLiteral("---");
        const auto [s, o] = fStats.Counts(d, Wn);
        if (col == 5) return sub.arg(count(s, fSideEmphasis), count(o, !fSideEmphasis));
        // The sign carries the direction: above zero is an excess on the side, below zero on the
        // other. The cell shows the size without its sign and tells the two apart by the
        // subscript, so 2 and -2 become 2 L and 2 H on chart H.
        const int bias = fStats.Bias(s, o);
        QString text;
        if (bias == 0)
            text = QStringLiteral("None");
        else if (bias > 0)
            text = count(bias, fSideEmphasis) + QStringLiteral("<sub>") + S(W.sideSub) + QStringLiteral("</sub>");
        else
            text = count(-bias, !fSideEmphasis) + QStringLiteral("<sub>") + S(W.otherSub) + QStringLiteral("</sub>");
        return QStringLiteral("<p align=\"center\">%1</p>").arg(text);
    }
    default: return {};
    }
}

QString TBiasChart::BiasCellHint(int col, int row) const {
    const tHvh* h = History();
    if (!fGridReady || !h || tab() != 0 || !Grid->IsCell(col, row)) return {};
    // X names the numbers now in bold, Y those that a click would bring out instead.
    const QString X = S(fSideEmphasis ? W.side : W.other), Y = S(fSideEmphasis ? W.other : W.side);
    const QString side = S(W.side), other = S(W.other);
    const int Wn = fInLast, n = fStats.Count();
    if (row == 0) {
        switch (col) {
        case 0: return QStringLiteral("This column shows the drawing record numbers.");
        case 1: return QStringLiteral("This column shows the date of each drawing.");
        case 2:
            return QStringLiteral("This column shows the numbers drawn. ") +
                   Fmt(QStringLiteral("%s numbers are shown bold. To see the %s numbers in bold, click on the "
                                      "\"%s\" column heading."),
                       {X, Y, isH() ? QStringLiteral("LOW/HIGH") : QStringLiteral("Odd/Even")});
        case 3:
            if (!isH()) return {};
            return QStringLiteral(
                "This column shows a letter or symbol for each Low number and another for each high number. "
                "The symbol used can be changed by editing the \"pattern\" field in the ini file under the "
                "ChartH section.");
        case 4:
            if (isH())
                return QStringLiteral("This shows the LOW and HIGH numbers count for each drawing. ") +
                       Fmt(QStringLiteral("%s counts are shown bold.\n\nClick to see the %s counts in bold."), {X, Y}) +
                       Fmt(QStringLiteral("\n\n%d Low numbers (1 to %d) have been drawn and\n%d high numers (%d to %d)."),
                           {qint64(fStats.TotalSide()), fStats.Split(), qint64(fStats.TotalOther()), fStats.Split() + 1,
                            fStats.Highest()});
            return QStringLiteral("This shows the ODD and EVEN numbers count for each drawing. ") +
                   Fmt(QStringLiteral("%s counts are shown bold.\n\nClick to see the %s counts in bold.\n\nThere "
                                      "have been %d odd numbers and %d even numbers drawn in the currently "
                                      "selected range of %d drawings."),
                       {X, Y, qint64(fStats.TotalSide()), qint64(fStats.TotalOther()), n});
        case 5:
            return Fmt(QStringLiteral("This shows the number of %s and %s numbers in the drawing on that line and "
                                      "the %d drawings immediately preceeding that draw."),
                       {side, other, Wn - 1}) +
                   QStringLiteral("\n\nClick here to change the number of drawings in the bias group.");
        case 6:
            if (isH())
                return Fmt(QStringLiteral("This shows the %d-drawing bias, if any. When more LOW numbers than "
                                          "\"normal\" are in the bias group it shows the bias as 2 L (for "
                                          "example). Too many HIGH numbers would be shown 2 H."),
                           {Wn});
            return Fmt(QStringLiteral("This shows the %d-drawing bias, if any. When more ODD numbers than "
                                      "\"normal\" are in the bias group it shows the bias as 2o (for example)."),
                       {Wn});
        default: return {};
        }
    }
    const int d = fStats.First() + row - 1;
    if (d > fStats.Last()) return {};
    const QString date = h->DrawingDateText(d);
    const QString sep = isH() ? QStringLiteral("%d/%d") : QStringLiteral("%do %de");
    switch (col) {
    case 3:
        if (!isH()) return {};
        return Fmt(QStringLiteral("This field shows '%s' for each Low number and '%s' for each High Number. The "
                                  "selected numbers (Low or High) are shown in blue. Click in this column to "
                                  "switch the selection."),
                   {fSideMarker, fOtherMarker});
    case 4: {
        const auto [s, o] = fStats.Counts(d, 1);
        // The tally is looked up by the side count alone. Multiplying by 100.0 first keeps the
        // share in floating point: 25 of 200 drawings give 12.5.
        const int t = fStats.CountTally(s);
        return Fmt(QStringLiteral("Draw %d of %s had %d %s and %d %s numbers.\n\n") + sep +
                       QStringLiteral(" happened %d time%s = %.1n%% of drawings"),
                   {d, date, s, side, o, other, s, o, t, PluralS(t), SafeDivide(t * 100.0, n)});
    }
    case 5: {
        if (row < Wn) return {};
        const auto [s, o] = fStats.Counts(d, Wn);
        const int t = fStats.WindowTally(s);
        // With no group counted (a range of In-Last drawings or fewer) the share is 0, not a division by 0.
        return Fmt(QStringLiteral("The %d draws up to draw %d of %s had %d %s and %d %s numbers.\n\n") + sep +
                       QStringLiteral(" in %d draws happened %d time%s = %.1n%% of draws."),
                   {Wn, d, date, s, side, o, isH() ? QStringLiteral("high") : other, s, o, Wn, t, PluralS(t),
                    SafeDivide(t * 100.0, fStats.Groups())});
    }
    case 6: {
        if (row < Wn) return {};
        // The hint reads the bias back from the displayed cell instead of computing it again, so a
        // change to the wording in BiasCellText has to keep the number readable here.
        const QString cellText = Grid->DisplayText(col, row);
        const int v = std::abs(ParseLooseInteger(plain(cellText).toUpper()));
        if (v == 0)
            return Fmt(QStringLiteral("The %d draws ending at draw #%d had NO %s Bias."),
                       {Wn, d, isH() ? QStringLiteral("Low/High") : QStringLiteral("ODD/EVEN")});
        // The cell has lost the sign, so the direction comes from finding the side's subscript
        // between its tags. This test depends on the exact markup BiasCellText writes.
        const bool sideExcess = cellText.contains(QStringLiteral(">") + S(W.sideSub) + QStringLiteral("<"));
        return Fmt(QStringLiteral("The %d draws ending at draw #%d had %d more %s number%s than normal."),
                   {Wn, d, v, sideExcess ? side : other, PluralS(v)});
    }
    default: return {};
    }
}

// ---- Tab 1 ------------------------------------------------------------------------------------------------

void TBiasChart::FillSummaryTab() {
    const int A = fStats.Analysed();
    // Two heading rows plus one row for each side count from 0 to A: six numbers give 9 rows. The
    // minimum of 7 leaves the projection some height in smaller games; with A at 3, row 6 shows no
    // counts.
    const int rows = std::max(A, 4) + 3;
    Grid->BeginUpdate();
    Grid->SplitAllCells();
    Grid->SetColCount(15);
    Grid->SetRowCount(rows);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(0);
    Grid->SetFooterRows(0);
    QFont boldFixed = Grid->FixedFont();
    boldFixed.setBold(true);
    boldFixed.setPointSizeF(std::max(Grid->FixedFont().pointSizeF(), Grid->CellFont().pointSizeF()));
    QFont boldCell = Grid->CellFont();
    boldCell.setBold(true);
    const QFontMetrics bf(boldFixed), bc(boldCell);
    const int parens = bf.boundingRect(QStringLiteral("()")).height();
    Grid->SetDefaultRowHeight(std::max(parens * 7 / 6, bc.height()));
    Grid->SetRowHeight(0, std::max(parens, bf.height()));
    Grid->SetRowHeight(1, std::max(parens, bf.height()));
    // Arguments are column, row, columns, rows. The headings span columns 0 to 10 and 11 to 14,
    // and column 11 becomes one tall cell below them to hold the projection paragraph.
    Grid->MergeCells(0, 0, 11, 1);
    Grid->MergeCells(11, 0, 4, 1);
    Grid->MergeCells(11, 2, 1, rows - 2);
    const QString mixProbe = isH() ? QStringLiteral("Low/High ") : QStringLiteral("Odd/EvenXx");
    for (int c = 0; c < 15; ++c) {
        QString probe;
        if (c == 0) probe = mixProbe;
        else if (c <= 8) probe = Fmt(QStringLiteral(" %d#"), {fStats.RunColumnMax(c)});
        else if (c == 9) probe = QStringLiteral("TOTAL");
        else if (c == 10 || c == 14) probe = QStringLiteral("#- % -#");
        else if (c == 11) probe = QStringLiteral("Drawing 3109 on 10/20/2014");
        else if (c == 12) probe = isH() ? QStringLiteral("Low/High") : mixProbe;
        else probe = QStringLiteral("Times");
        int w = bf.horizontalAdvance(probe);
        if (c != 0 && c != 12) w = std::max(w, bc.horizontalAdvance(probe));
        Grid->SetColWidth(c, w + 6);
    }
    Grid->EndUpdate();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has to precede the measuring below, because the projection text is broken to the current
    // width of column 11.
    FitGridWidth();
    // The projection's lines need more height than its rows give in a game of few numbers.
    const int spanned = rows - 2;
    const int needed = ui::LayoutMarkup(SummaryCellText(11, 2), Grid->CellFont(), Qt::black, Qt::AlignLeft,
                                        Grid->logicalDpiX()).height;
    // Divides rounding up, so the rows together are never too low: 150 pixels over 7 rows give 22
    // each, 154 in all, where plain division would give 21 and only 147.
    if (needed > spanned * Grid->DefaultRowHeight())
        for (int r = 2; r < rows; ++r)
            Grid->SetRowHeight(r, (needed + spanned - 1) / spanned);
    if (isH()) Grid->SetTopRow(0);
}

// Names the mix with c numbers on the side and the rest on the other. The plural follows the
// second count because that one stands next to the word "number".
QString TBiasChart::mix(int c) const {
    const int A = fStats.Analysed();
    return Fmt(QStringLiteral("%s %s and %s %s number%s"),
               {FormatIntegerEx(c, 0x10000), S(W.sideLower), FormatIntegerEx(A - c, 0x10000), S(W.otherLower),
                PluralS(A - c)});
}

// The sentence ends in an arrow on purpose: columns 12 to 14 to its right list what followed, one
// mix per row.
QString TBiasChart::ProjectionText() const {
    const int A = fStats.Analysed(), L = fStats.LastSide(), t = fStats.LastPatternTimes();
    return Fmt(QStringLiteral("<p width=\"1.5\"><BR>Game %d had <font color=\"clblue\"><b>%d %s</b></font> and "
                              "<font color=\"clblue\"><b>%d %s</b></font> number%s. That happened %d time%s in "
                              "the past and was followed by <b>==></b></p>"),
               {fStats.Last(), L, S(W.side), A - L, S(W.other), PluralS(A - L), t, PluralS(t)});
}

QString TBiasChart::SummaryCellText(int col, int row) const {
    const int A = fStats.Analysed(), n = fStats.Count();
    const QString mixTitle =
        Fmt(QStringLiteral("<p align=\"center\">%s/%s</p>"), {S(W.sideTitle), S(W.otherTitle)});
    if (row == 0) {
        if (col == 0) return QStringLiteral("<p align=\"center\">Drawings in a Row</p>");
        if (col == 11) return QStringLiteral("<p align=\"center\">Projection</p>");
        return {};
    }
    if (row == 1) {
        if (col == 0 || col == 12) return mixTitle;
        // Column 8 gathers runs of eight or more, hence the plus sign; columns 1 to 7 stand for
        // exact run lengths.
        if (col >= 1 && col <= 8)
            return Fmt(QStringLiteral("<p align=\"right\">%d%s</p>"),
                       {col, col == 8 ? QStringLiteral("+") : QStringLiteral("x")});
        if (col == 9) return QStringLiteral("<p align=\"right\">Total</p>");
        if (col == 10 || col == 14) return QStringLiteral("<p align=\"right\">- % -</p>");
        if (col == 13) return QStringLiteral("<p align=\"right\">Times</p>");
        return {};
    }
    if (col == 11) {
        // Broken to the paragraph's own width or the column's when narrower, measured bold as the widest
        // words are drawn; the printed page then gets the same lines.
        QFont bold = Grid->CellFont();
        bold.setBold(true);
        const QString text = ProjectionText();
        const int paragraph = ui::LayoutMarkup(text, bold, Qt::black, Qt::AlignLeft, Grid->logicalDpiX()).width;
        return BreakMarkupLines(text, QFontMetrics(bold), std::min(paragraph, Grid->ColWidth(11) - 8));
    }
    // The first row below the two headings is a side count of 0. Counts above A cannot occur, so
    // the padding rows of a small game stay blank.
    const int c = row - 2;
    if (c > A) return {};
    switch (col) {
    case 0: {
        // Marks the mix of the latest drawing, the starting point of the projection, in blue.
        const bool last = c == fStats.LastSide();
        const QString pre = last ? QStringLiteral("<font color=\"clBlue\"><b>") : QString();
        const QString post = last ? QStringLiteral("</b></font>") : QString();
        return QStringLiteral("<p align=\"center\">") + pre + Fmt(S(W.mixFormat), {c, A - c}) +
               post + QStringLiteral("</p>");
    }
    case 9:
        // Index 0 of the run table holds the number of drawings with this mix; indexes 1 to 8 hold
        // its runs by length.
        return QStringLiteral("<p align=\"right\">%1</p>").arg(FormatIntegerEx(fStats.RunTable(c, 0), 0x20000));
    case 10:
        return Fmt(QStringLiteral("<p align=\"right\">%.1n%%</p>"), {SafeDivide(fStats.RunTable(c, 0) * 100.0, n)});
    case 12:
        return Fmt(QStringLiteral("<p align=\"center\">") + S(W.mixFormat) + QStringLiteral("</p>"), {c, A - c});
    case 13:
        return QStringLiteral("<p align=\"right\">%1</p>").arg(FormatIntegerEx(fStats.FollowedBy(c), 0x20000));
    case 14:
        if (!isH() && fStats.LastPatternTimes() < 1) return {};
        return Fmt(QStringLiteral("<p align=\"right\">%.1n%%</p>"),
                   {fStats.FollowedBy(c) * 100.0 / std::max(fStats.LastPatternTimes(), 1)});
    default:
        if (col >= 1 && col <= 8)
            return QStringLiteral("<p align=\"right\">%1</p>").arg(FormatIntegerEx(fStats.RunTable(c, col), 0x20000));
        return {};
    }
}

QString TBiasChart::SummaryCellHint(int col, int row) const {
    if (!fGridReady || tab() != 1 || row < 2 || !Grid->IsCell(col, row)) return {};
    const int A = fStats.Analysed(), n = fStats.Count(), c = row - 2;
    if (c > A) return {};
    const QString M = mix(c);
    if (col == 0) {
        QString hint = Fmt(QStringLiteral("This row shows how many times %s were in drawings and how many times "
                                          "that was repeated before a different number of %s and %s numbers "
                                          "happened. On the far right it shows what %s followed what happened in "
                                          "the last drawing."),
                           {M, S(W.sideLower), S(W.otherLower),
                            isH() ? QStringLiteral("low/high") : QStringLiteral("odd/even mix")});
        if (c == fStats.LastSide())
            hint += QStringLiteral("\n\n") +
                    Fmt(QStringLiteral("This is shown in blue because the last drawing had %s %s and %s %s number%s."),
                        {FormatIntegerEx(c, 0x10000), S(W.sideLower), FormatInteger(A - c), S(W.otherLower),
                         PluralS(A - c)});
        return hint;
    }
    if (col >= 1 && col <= 8) {
        // Run length and column number are the same here, so col goes straight into the sentence,
        // with "or more" added for the last column.
        const int v = fStats.RunTable(c, col);
        const QString more = col == 8 ? QStringLiteral("or more ") : QString();
        if (v > 0)
            return Fmt(QStringLiteral("%d time%s, %s repeated %d %stime%s %sbefore something different happened."),
                       {v, PluralS(v), M, col, more, PluralS(col), col > 1 ? QStringLiteral("in a row ") : QString()});
        return Fmt(QStringLiteral("%s has never repeated %d %stime%s in a row."), {M, col, more, PluralS(col)});
    }
    if (col == 9) return Fmt(QStringLiteral("%d drawings had %s."), {fStats.RunTable(c, 0), M});
    if (col == 10)
        return Fmt(QStringLiteral("%.1n percent of all drawings had %s."), {SafeDivide(fStats.RunTable(c, 0) * 100.0, n), M});
    if (col == 13) {
        const int v = fStats.FollowedBy(c);
        // Reads from the latest mix to this row's mix, the same direction as the projection.
        return Fmt(QStringLiteral("%d time%s, %s was followed by %s."), {v, PluralS(v), mix(fStats.LastSide()), M});
    }
    return {};
}

// ---- Tab 2 ------------------------------------------------------------------------------------------------

QStringList TBiasChart::GraphLabels() const {
    const int E = fStats.Expected(), lo = fStats.WindowMin(), hi = fStats.WindowMax();
    QStringList labels;
    for (int k = 0; k <= hi - lo; ++k) {
        // Chart H runs from the highest group count down, chart I from the lowest up.
        const int s = isH() ? hi - k : lo + k;
        if (s == E)
            labels << QStringLiteral("None");
        else if (isH())
            labels << (s > E ? Fmt(QStringLiteral("%d L"), {s - E}) : Fmt(QStringLiteral("%d H"), {E - s}));
        else
            labels << (s > E ? Fmt(QStringLiteral("%do"), {s - E}) : Fmt(QStringLiteral("%de"), {E - s}));
    }
    return labels;
}

void TBiasChart::FillBiasGraph() {
    const tHvh* h = History();
    ui::GraphModel& m = peGraph1->Model();
    // The model outlives each fill, so the series and annotations of the previous one are dropped
    // first.
    m.Clear();
    m.SetTitle(QString());
    m.SetSubtitles({});
    m.SetAxis(0, ui::GraphAxis{QStringLiteral("Number of Times"), false, 0, 0, 1});
    m.SetPointAxisTitle(
        Fmt(QStringLiteral("%d-Draw Bias Counts for %s"), {fInLast, h ? h->GameName() : QString()}));
    m.SetPlotMethod(ui::PlotMethod::Bar);
    const int lo = fStats.WindowMin(), hi = fStats.WindowMax();
    ui::GraphSeries series{QString(), {}, ui::ColorFromTColor(0xFF0000), std::nullopt, 0};
    for (int k = 0; k <= hi - lo; ++k) {
        const int s = isH() ? hi - k : lo + k;
        const int v = fStats.WindowTally(s);
        series.values << v;
        // Writes the count at the top of its bar: the point index k across, the value v up.
        m.AddAnnotation(ui::GraphAnnotation{0, double(k), double(v), QString::number(v)});
    }
    m.AddSeries(series);
    m.SetPointLabels(GraphLabels());
    m.SetTableRows(0);
    if (isH()) {
        const int H = fStats.Highest(), split = fStats.Split();
        m.SetTableRows(2);
        m.SetTableText(0, 0, QStringLiteral("Low:  "));
        m.SetTableText(0, 1, Fmt(QStringLiteral("%.2d to %.2d"), {1, split}));
        m.SetTableText(1, 0, QStringLiteral("High:  "));
        m.SetTableText(1, 1, Fmt(QStringLiteral("%.2d to %.2d"), {split + 1, H}));
    }
    peGraph1->Redraw();
    peGraph1->setFocus();
}

// ---- Clicks, look and printing ----------------------------------------------------------------------------

void TBiasChart::GridClickCell(int col, int row) {
    if (!fGridReady || tab() != 0) return;
    // Any row counts, the heading included. Flipping the flag and repainting is enough, because
    // the cell texts read it when drawn; the statistics do not depend on it.
    if (col >= 2 && col <= 4) {
        fSideEmphasis = !fSideEmphasis;
        Grid->Invalidate();
    } else if (col == 5 && row == 0) {
        // Recomputing waits for a real change, so a cancelled dialog leaves the grid and its
        // scroll position alone.
        if (AskInLast()) Recalc();
    }
}

// The row is ignored, so headings are aligned like the cells below them.
Qt::Alignment TBiasChart::GridGetAlignment(int col, int) const {
    if (tab() == 0 && col == 0) return Qt::AlignRight | Qt::AlignVCenter;
    if (tab() == 0 && col == 3) return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

void TBiasChart::GridGetCellColor(int col, int row, ui::CellLook& look) const {
    // Besides waiting for the fill to finish, this limits the special look to the summary; tab 0
    // keeps the grid's own colours.
    if (!fGridReady || tab() != 1) return;
    if (row == 0) {
        look.background = Qt::black;
        look.gradientTo = ui::ColorFromTColor(0x800000);
        look.textColor = Qt::white;
    } else if (row >= 2 && (col == 0 || col == 12)) {
        look.background = Grid->Colors().fixed;
        look.gradientTo = Grid->Colors().fixedTo;
    }
}

void TBiasChart::GridGetCellBorder(int col, int row, ui::CellBorder& border) const {
    // Column 10 is the last one of the run table, so its right edge is the line that divides it
    // from the projection.
    if (!fGridReady || tab() != 1 || col != 10) return;
    border.color = Qt::black;
    border.right = row == 0 ? 1 : 3;
}

void TBiasChart::PrintChart(std::uint8_t showDialog) {
    const int t = tab();
    // The graph is printed by its own routine; what follows applies to the two grid tabs.
    if (t == 2) {
        PrintGraphTab();
        return;
    }
    // The game name goes into the caption after its letter and dot ("H. Pick 6 Gorrin").
    QString title = TabCaption(t);
    // Inserts a placeholder, not the name itself, for ReportTitle. The second caption becomes "H1.
    // %s Low/High Summary/Projection"; the index is 3 there because its prefix is one character
    // longer.
    title.insert(t == 0 ? 2 : 3, QStringLiteral(" %s"));
    const QString code = QString(QLatin1Char(W.letter)) + (t == 0 ? QString() : QStringLiteral("1"));
    PrintGridTab(ReportTitle(title), code, true, showDialog != 0, {}, t == 0 ? 2 : 3, t == 0 ? History() : nullptr);
}
