// Chart G: the group grid, the analysis grid with its In-Last dialog, the tracker and the last-digits grid,
// their colours, hints and clicks, and printing.
#include "fmChartG.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqFiles.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "cnfigini.h"
#include "fmColorPicker.h"
#include "fmHitWith.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"
#include "uTurnedHeadings.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

namespace {

// A namespace-scope constant, so the registration happens during static initialization, before any
// chart can be opened. The lambda builds a new form per call. The number 16 is also passed to
// SetTabsetTag in FormCreate, so the two must be changed together.
const tChartRegistration registration(16, [] { return new TChartG; });

const QString kSection = QStringLiteral("chartg");
// Indexed by tab number, as are kCaptions and kViewDefaults, so the order of the entries must stay
// the same in the three arrays. Entry 0 equals kSection, which means tab 0 shares its section with
// the chart-wide settings such as the colours and the draw count.
const QString kSections[4] = {QStringLiteral("chartg"), QStringLiteral("chartg1"), QStringLiteral("chartg2"),
                              QStringLiteral("chartg3")};
// The order fixes the tab indexes on which the switches in this chart depend. PrintChart also
// inserts the game name by character position, after "G." or after "G1:", so a changed prefix
// length would put the name in the wrong place.
const QString kCaptions[4] = {QStringLiteral("G. Last Digit Group Count"), QStringLiteral("G1: Fintavel\u2122"),
                              QStringLiteral("G2: Fintavel\u00AE"), QStringLiteral("G3: Last Digits")};
// The lines a tab shows until its user changes them: the group grid has no vertical lines.
const tViewStates kViewDefaults[4] = {{true, false, true}, {true, true, true}, {true, true, true},
                                      {true, true, true}};
// Used in two sections: under kSection it holds the default for all lotteries, under
// HistoryBaseName() the size chosen for the current game.
const QString kInLastKey = QStringLiteral("G_InLast");
const QString kDrawsKey = QStringLiteral("g_drawsUsed");
constexpr int kMaxInLast = 1 << 20;

QString centred(const QString& text) {
    return QStringLiteral("<p align=\"center\">") + text + QStringLiteral("</p>");
}

// The separator stands only between numbers, so an empty vector gives an empty string and a single
// number has no trailing separator.
QString joinTwoDigits(const std::vector<int>& numbers, const QString& sep) {
    QStringList parts;
    for (int n : numbers) parts << TwoDigitText(n);
    return parts.join(sep);
}

int textWidth(const QFont& font, const QString& sample) {
    return QFontMetrics(font).horizontalAdvance(sample);
}

int textHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

QFont bold(QFont f) {
    f.setBold(true);
    return f;
}

} // namespace

// Builds the menus and connects the grid's callbacks, which ask for text, colours and hints
// whenever a cell needs them. Tabs 0, 2 and 3 compute their text on demand in this way, while tab
// 1 stores finished text in its cells. The callbacks that depend on the layout check fGridReady,
// so a half-built grid is not read.
TChartG::TChartG() {
    pmDraws = new QMenu(this);
    for (int k = 1; k <= 25; ++k) {
        // Separators before 11 and 21 split the list into 1 to 10, 11 to 20 and 21 to 25. The
        // upper end matches the clamp in SetDrawsUsed and the range of the spin box.
        if (k == 11 || k == 21) pmDraws->addSeparator();
        const QString text = k == 1 ? QStringLiteral("1 Draw")
                             : k == 3 ? QStringLiteral("3 draws")
                                      : QStringLiteral("%1 Draws").arg(k);
        QAction* a = pmDraws->addAction(text);
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, k] { SetDrawsUsed(k); });
    }
    pmColors = PopupMenu1->addMenu(QStringLiteral("Change Bias Colors"));
    const char* colorItems[] = {"Empty Cell Color", "Low Bias Color", "Zero Bias Color", "High Bias Color",
                                "Set To Defaults"};
    // The loop index is the tag ChangeBiasColor receives: 0 empty, 1 low, 2 zero, 3 high, 4
    // defaults. Reordering the captions without changing that method would make the items set the
    // wrong colours.
    for (int t = 0; t < 5; ++t) {
        QAction* a = pmColors->addAction(QString::fromLatin1(colorItems[t]));
        connect(a, &QAction::triggered, this, [this, t] { ChangeBiasColor(t); });
    }
    // The number button here opens the draws menu and the up-down sets the group size.
    disconnect(acPickNumber, &QAction::triggered, this, nullptr);
    // Passing a null slot removes whatever this form already had connected to the signal. Without
    // it an earlier handler would run besides the one connected below.
    disconnect(udNumber, &QSpinBox::valueChanged, this, nullptr);
    acPickNumber->setShortcut(QKeySequence());
    connect(acPickNumber, &QAction::triggered, this, [this] { pmDraws->popup(QCursor::pos()); });
    connect(udNumber, &QSpinBox::valueChanged, this, [this](int v) {
        // The tab test leaves the other tabs unaffected by the spin box, and the comparison avoids
        // a full recomputation when the value is the one already in use.
        if (tabset1->currentIndex() == 0 && v != fDrawsUsed) SetDrawsUsed(v);
    });

    // Tab 1 falls to the default case and keeps the text FillAnalysis stored in the cell. While
    // fGridReady is false the text is left alone, because rows and columns may still belong to the
    // previous tab.
    Grid->OnGetDisplText = [this](int col, int row, QString& text) {
        if (!fGridReady) return;
        switch (tabset1->currentIndex()) {
        case 0: text = GroupText(col, row); break;
        case 2: text = TrackerText(col, row); break;
        case 3: text = LastDigitsText(col, row); break;
        default: break;
        }
    };
    Grid->OnGetAlignment = [this](int col, int row) -> Qt::Alignment {
        const int t = tabset1->currentIndex();
        if (t == 0 || (t == 2 && col == 0)) return Qt::AlignCenter;
        (void)row;
        return Qt::AlignLeft | Qt::AlignVCenter;
    };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if (!fGridReady) return;
        const int t = tabset1->currentIndex();
        if (t == 0 && row > 0 && col > 0) {
            const int d = row - 1;
            // The count is read back from the displayed text, so the colour follows exactly what
            // the cell shows.
            const int q = ParseLooseInteger(Grid->DisplayText(col, row));
            look.background = q != 0 ? QColor(Qt::white) : ui::ColorFromTColor(EmptyColor0);
            // The expected count per drawing is scaled to the group size, and a count at least
            // half a number above it is coloured high. With 0.6 expected per drawing and 5 draws
            // the limit is 3.0 + 0.5 = 3.5, so 4 is high and 3 is low. This tab has no neutral
            // colour.
            look.textColor = ui::ColorFromTColor(
                q >= fStats.ExpectedPerDrawing(d) * fDrawsUsed + 0.5 ? HiBiasColor0 : LowBiasColor0);
        } else if (t == 3 && row > 0 && col >= 2) {
            // Derives the count from the text length: two-digit numbers joined by dashes take 3n -
            // 1 characters, so "07-17-27" has 8 and (8 + 1) / 3 = 3, while an empty cell gives 1 /
            // 3 = 0. This depends on the format LastDigitsText produces.
            const int k = (int(Grid->DisplayText(col, row).length()) + 1) / 3;
            const double x = k - fStats.ExpectedPerDrawing(col - 2);
            look.background = k > 0 ? QColor(Qt::white) : ui::ColorFromTColor(EmptyColor3);
            // Less than half a number off the expected count is treated as no bias. With 0.6
            // expected, one number is 0.4 over and gets the zero colour, two are 1.4 over and get
            // the high colour.
            look.textColor = ui::ColorFromTColor(std::abs(x) < 0.5 ? ZeroBias3 : x > 0.5 ? HiColor3 : LowColor3);
        }
    };
    Grid->OnDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row) {
        // The special painting applies to the drawing columns of tab 0 on screen. While printing
        // it is skipped, because GroupText then supplies the headings as text instead.
        if (!fGridReady || fPrinting || tabset1->currentIndex() != 0 || col < 1) return;
        PaintDrawingColumnCell(painter, rect, row, drawingOfColumn(col), Grid->FixedFont(),
                               Grid->palette().color(QPalette::WindowText));
    };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

TChartG::~TChartG() = default;

// ---- Creation and teardown ----------------------------------------------------------------------------

void TChartG::FormCreate() {
    setProperty("helpContext", 11601);
    fGridReady = false;
    SetReady(false);
    // Unhooked while the tabs are added and selected, since both can change the current index and
    // would otherwise run tabset1Changed before the settings are loaded.
    HookTabChange(false);
    SetSection(kSection);
    SetTabsetTag(16);
    TChartForm::FormCreate();
    for (const QString& caption : kCaptions) tabset1->addTab(caption);
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    Grid->show();
    peGraph1->hide();
    // Without a configuration the members keep the values they already have, and the chart still
    // opens.
    if (tConfigData* cfg = ConfigData()) {
        // The dialog takes sizes from 1 up; a range holds at most about a million drawings.
        fInLastDefault = cfg->GetIntegerIn(kSection, kInLastKey, 5, 1, kMaxInLast);
        // The default read just above is the fallback here, so the order matters. A game with no
        // entry of its own opens with the default for all lotteries, for example 12 if that was
        // saved, and 5 if neither was.
        fInLast = cfg->GetIntegerIn(HistoryBaseName(), kInLastKey, fInLastDefault, 1, kMaxInLast);
        // A stored value outside 1 to 25 is pulled to the nearest limit, the same limits
        // SetDrawsUsed applies.
        fDrawsUsed = std::clamp(cfg->GetInteger(kSection, kDrawsKey, 1), 1, 25);
        // The colours are kept as TColor numbers, both here and in the configuration, and are
        // converted by ui::ColorFromTColor when a cell is coloured. Tabs 0 and 3 have separate
        // sets, and the fallback numbers are repeated in ChangeBiasColor for "Set To Defaults".
        LowBiasColor0 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("lowbiascolor0"), 0xFF0000));
        HiBiasColor0 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("hibiascolor0"), 255));
        EmptyColor0 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("emptycolor0"), 15128749));
        LowColor3 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("lowcolor3"), 0xFF0000));
        HiColor3 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("hicolor3"), 255));
        ZeroBias3 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("zerobias3"), 139));
        EmptyColor3 = std::uint32_t(cfg->GetInteger(kSection, QStringLiteral("emptycolor3"), 15128749));
    }
    // The tracker opens with the numbers ending in 0 in bold. The value -1 stands for no selected
    // digit.
    fSelectedDigit = 0;
    SetReady(true);
    Grid->setFocus();
    // Comes last because the statistics need fInLast and the group grid needs fDrawsUsed, both
    // read above.
    Recalc();
}

void TChartG::FormDestroy() {
    const int t = tabset1->currentIndex();
    // FillGrid saves a tab's lines and bands only when the user moves to another tab, so the tab
    // still showing has to be saved here. The test also covers an index of -1, which a tab bar
    // without a current tab returns.
    if (t >= 0 && t < 4) SaveViewStates(kSections[t], kViewDefaults[t]);
    if (tConfigData* cfg = ConfigData()) {
        // The size goes to the game's own section. The default for all lotteries is not written
        // here, because ChangeInLast stores it at the moment it is changed.
        cfg->SetInteger(HistoryBaseName(), kInLastKey, fInLast, fInLastDefault);
        cfg->SetInteger(kSection, kDrawsKey, fDrawsUsed, 0);
        cfg->SetInteger(kSection, QStringLiteral("lowbiascolor0"), int(LowBiasColor0), 0);
        cfg->SetInteger(kSection, QStringLiteral("hibiascolor0"), int(HiBiasColor0), 0);
        cfg->SetInteger(kSection, QStringLiteral("emptycolor0"), int(EmptyColor0), 0);
        cfg->SetInteger(kSection, QStringLiteral("lowcolor3"), int(LowColor3), 0);
        cfg->SetInteger(kSection, QStringLiteral("hicolor3"), int(HiColor3), 0);
        cfg->SetInteger(kSection, QStringLiteral("zerobias3"), int(ZeroBias3), 0);
        cfg->SetInteger(kSection, QStringLiteral("emptycolor3"), int(EmptyColor3), 0);
    }
    TChartForm::FormDestroy();
}

// ---- Recomputation and options ------------------------------------------------------------------------

void TChartG::Recalc() {
    tHvh* h = History();
    if (!h) return;
    // The in-last size is part of the statistics, but fDrawsUsed is not passed: the group grid
    // counts its windows cell by cell through WindowCount. FillGrid must follow, as tab 1 holds
    // finished text that would otherwise stay out of date.
    fStats.Recalc(*h, HighestNumber(), fInLast);
    FillGrid();
}

// Shared by the draws menu and the spin box. The clamp comes first so that the button, the column
// widths and the window counts work with a value from 1 to 25.
void TChartG::SetDrawsUsed(int n) {
    fDrawsUsed = std::clamp(n, 1, 25);
    showDrawsButton(tabset1->currentIndex() == 0);
    Recalc();
}

void TChartG::showDrawsButton(bool on) {
    ShowNumberControls(on);
    if (!on) return;
    // Both setRange and setValue can emit valueChanged. Unblocked, a value left over from another
    // use, say 40, would be cut to 25 by setRange and then taken as the user's choice, starting
    // another recomputation.
    const QSignalBlocker block(udNumber);
    udNumber->setRange(1, 25);
    udNumber->setValue(fDrawsUsed);
    const QString caption = QStringLiteral("Draws: %1").arg(fDrawsUsed);
    acPickNumber->setText(caption);
    acPickNumber->setIconText(caption);
    btnNumber->adjustSize();
}

void TChartG::ChangeBiasColor(int tag) {
    const int t = tabset1->currentIndex();
    // Tabs 1 and 2 have no bias colours, so the menu does nothing there.
    if (t != 0 && t != 3) return;
    if (tag == 4) {
        if (t == 0) {
            EmptyColor0 = 15128749;
            LowBiasColor0 = 0xFF0000;
            HiBiasColor0 = 255;
        } else {
            EmptyColor3 = 15128749;
            LowColor3 = 0xFF0000;
            HiColor3 = 255;
            ZeroBias3 = 139;
        }
    } else {
        // Tab 0 has no zero-bias colour, so tag 2 leaves the pointer null on that tab and the
        // method returns without opening the picker.
        std::uint32_t* target = nullptr;
        if (t == 0)
            target = tag == 0 ? &EmptyColor0 : tag == 1 ? &LowBiasColor0 : tag == 3 ? &HiBiasColor0 : nullptr;
        else
            target = tag == 0 ? &EmptyColor3 : tag == 1 ? &LowColor3 : tag == 2 ? &ZeroBias3 : &HiColor3;
        if (!target) return;
        // The picker works on a copy, and the member is assigned only after it returns true, so a
        // cancelled choice leaves the colour unchanged.
        std::uint32_t color = *target;
        if (!PickChartColor(this, MainForm(), color)) return;
        *target = color;
    }
    // A repaint is enough because OnGetCellColor reads the colours again for the cells it is asked
    // about. They reach the configuration in FormDestroy.
    Grid->Invalidate();
}

// Returns true only when the size in use has changed, which tells GridClickCell to recompute.
// Without a history there is no range to check the entry against, so the dialog is not opened.
bool TChartG::ChangeInLast() {
    tHvh* h = History();
    tConfigData* cfg = ConfigData();
    if (!h) return false;
    const bool isDefault = !cfg || cfg->GetInteger(kSection, kInLastKey, 5) == fInLastDefault;
    QString value = FormatInteger(fInLast);
    const QString box = QStringLiteral("Check to make this the default for all lotteries.");
    const int result = ExecuteInputForm(
        this, QStringLiteral("Change Draw-Group Size"),
        Fmt(QStringLiteral("Enter the number of drawings to include (default is %d Drawings)"), {fInLastDefault}),
        value, isDefault ? QStringLiteral("~") + box : box,
        DrawingCountCheck(windowTitle(), QStringLiteral("draw-group size"),
                          QStringLiteral("Group value is larger than the current range setting."), h->RangeCount()));
    // A result of 0 leaves both the size and the default untouched. Other results accept the
    // entered size, and -1 also makes it the default for all lotteries.
    if (result == 0) return false;
    // The check let through only sizes from 1 to the range's drawings.
    const int n = ParseLooseInteger(value);
    // Compared before fInLast is overwritten. Choosing the current size again and ticking the box
    // therefore stores a new default but returns false, since no statistics change.
    const bool changed = n != fInLast;
    fInLast = n;
    if (result == -1) {
        fInLastDefault = n;
        if (cfg) cfg->SetInteger(kSection, kInLastKey, n, 5);
    }
    return changed;
}

// ---- Tabs -----------------------------------------------------------------------------------------------

void TChartG::tabset1Changed() {
    // Cleared before anything else because the tab index has already changed while the grid still
    // has the old tab's rows and columns. A callback in between would mix the two.
    fGridReady = false;
    FillGrid();
}

void TChartG::FillGrid() {
    // The current index can be -1, which is treated as tab 0 so that the arrays below are not
    // indexed with a negative number.
    const int t = std::max(0, tabset1->currentIndex());
    // The lines and bands of the tab left behind stay with that tab.
    const int left = ShownTab();
    // Must run before SetShownTab and SetSection switch to the new tab. Going from tab 0 to tab 2
    // writes to "chartg" first and selects "chartg2" afterwards. A refill of the same tab saves
    // nothing here.
    if (left >= 0 && left < 4 && left != t) SaveViewStates(kSections[left], kViewDefaults[left]);
    SetShownTab(t);
    SetSection(kSections[t]);
    // Stays false until the tab's fill method has finished its layout and sets it. If the method
    // returns early for want of a history or statistics, the callbacks stay silent.
    fGridReady = false;
    TChartForm::FillGrid();
    if (!History() || !fStats.Computed()) return;
    showDrawsButton(t == 0);
    Grid->show();
    peGraph1->hide();
    Grid->BeginUpdate();
    Grid->ClearCells();
    // Another tab's merges and row heights do not carry over.
    Grid->SplitAllCells();
    // Reduces the grid to one row before the new layout, and the fill method then sets the rows,
    // columns and fixed cells it needs.
    Grid->SetRowCount(1);
    switch (t) {
    case 1: FillAnalysis(); break;
    case 2: FillTracker(); break;
    case 3: FillLastDigits(); break;
    default: FillGroupGrid(); break;
    }
    Grid->EndUpdate();
    LoadViewStates(kSections[t], kViewDefaults[t]);
    // These two grids colour their cells themselves: no bands.
    if (t == 0 || t == 3) ShowBands(false);
    // Tab 0 takes its widths from the group size in FillGroupGrid, so saved widths are loaded for
    // the other tabs only. This has to follow the fill, which sets the widths again.
    if (t > 0) LoadColWidths();
    // The time line opens on the newest drawings.
    if (t == 0) Grid->horizontalScrollBar()->setValue(Grid->horizontalScrollBar()->maximum());
    if (t == 2) {
        // The first showing places the newest drawings at the bottom of the window. With 102 rows
        // and 20 visible, the top row is 82. The minimum of 2 keeps a short list below the two
        // heading rows. Later fills use the stored row instead.
        if (!fTrackerShown) fTrackerTopRow = std::max(2, Grid->RowCount() - Grid->VisibleRowCount());
        fTrackerShown = true;
        Grid->SetTopRow(fTrackerTopRow);
    } else if (t == 3) {
        // Works as for the tracker, but with a minimum of 1 because this tab has a single heading
        // row.
        if (!fDigitsShown) fDigitsTopRow = std::max(1, Grid->RowCount() - Grid->VisibleRowCount());
        fDigitsShown = true;
        Grid->SetTopRow(fDigitsTopRow);
    }
    Grid->Invalidate();
}

int TChartG::drawingOfColumn(int col) const {
    // Column 0 holds the digits, so column 1 is the first drawing of the range. With a range
    // starting at 501, column 3 is drawing 503. Without a history the result is 0.
    return History() ? History()->RangeFirst() + col - 1 : 0;
}

bool TChartG::peekAheadDigit(int d) const {
    const tHvh* h = History();
    // Looks one drawing past the range, so it needs the peek-ahead option and a history that
    // continues beyond RangeLast. It uses the same window count as the cells, taken at that next
    // drawing. GroupText shows a hit as a "+" before the digit.
    tConfigData* cfg = ConfigData();
    return h && cfg && cfg->ShowPeekAhead() && h->RangeLast() < h->DrawingCount() &&
           tChartGStats::WindowCount(*h, h->RangeLast() + 1, d, fDrawsUsed) > 0;
}

// ---- Tab 0: the group grid ------------------------------------------------------------------------------

void TChartG::FillGroupGrid() {
    tHvh* h = History();
    const QFont cell = Grid->CellFont(), heading = Grid->FixedFont();
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    Grid->SetColCount(h->RangeCount() + 1);
    // One heading row and ten rows for the digits 0 to 9, which is why the digit is row - 1
    // throughout this tab.
    Grid->SetRowCount(11);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // Sized for the largest count possible, when all numbers of the group end in the same digit,
    // plus one character of space. With 25 draws of 6 numbers that is 150, so the sample has four
    // characters.
    QString sample = QString(FormatInteger(fDrawsUsed * fStats.Analysed()).length() + 1, QLatin1Char('#'));
    if (sample.length() < 2) sample = QStringLiteral("##");
    const int w = std::max(textWidth(cell, sample), textWidth(heading, sample)) + 4;
    Grid->SetColWidths(1, Grid->ColCount() - 1, w);
    Grid->SetColWidth(0, textWidth(heading, QStringLiteral("DIGIT#")));
    Grid->SetDefaultRowHeight(std::max(textHeight(cell), textHeight(heading)) * 7 / 5);
    // The headings are turned on their side, so the row must be as high as the text is long. The
    // highest drawing number of the history is used as the measure.
    Grid->SetRowHeight(0, TurnedHeadingHeight(heading, h->DrawingCount()));
    // Set last, because from here on the callbacks answer for this layout.
    fGridReady = true;
}

QString TChartG::GroupText(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row == 0) {
        if (col == 0) return QStringLiteral("<p align=\"center\">Last<br>Digits</p>");
        // On screen the heading stays empty because OnDrawCell paints it. In print the same cell
        // returns its text.
        return fPrinting ? DrawingHeadingText(drawingOfColumn(col)) : QString();
    }
    const int d = row - 1;
    // A space takes the place of the "+" when there is no peek-ahead hit, so the text has two
    // characters either way.
    if (col == 0) return (peekAheadDigit(d) ? QStringLiteral("+") : QStringLiteral(" ")) + FormatInteger(d);
    return FormatIntegerEx(tChartGStats::WindowCount(*h, drawingOfColumn(col), d, fDrawsUsed), fiZeroAsDash);
}

// ---- Tab 1: the analysis grid ---------------------------------------------------------------------------

void TChartG::FillAnalysis() {
    const int H = HighestNumber();
    // The most numbers that can share a last digit, which is the highest number divided by ten and
    // rounded up. For 49 this gives 58 / 10 = 5, as with 9, 19, 29, 39 and 49.
    const int counts = (H + 9) / 10;
    const QFont bh = bold(Grid->FixedFont()), bc = bold(Grid->CellFont());
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    // Eight statistics columns, the "None" column and one column per possible count. With a
    // highest number of 49 that makes 14.
    Grid->SetColCount(counts + 9);
    Grid->SetRowCount(12);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    const int rh = std::max(textHeight(bh), textHeight(bc)) * 7 / 6;
    Grid->SetDefaultRowHeight(rh);
    const char* samples[] = {"######", "GAMES#", "######", "Last 999", "BIASX", "99999##", "999.9%##", "9999#",
                             "########"};
    for (int c = 0; c < 9; ++c) {
        const QString s = QString::fromLatin1(samples[c]);
        Grid->SetColWidth(c, std::max(textWidth(bh, s), textWidth(bc, s)));
    }
    // The columns after "None" copy its width, as the number of them depends on the game and the
    // samples cover just the first nine.
    for (int c = 9; c < Grid->ColCount(); ++c) Grid->SetColWidth(c, Grid->ColWidth(8));
    for (int c = 0; c < 8; ++c) Grid->MergeCells(c, 0, 1, 2);
    // The heading "Times in Same Drawing" spans the "None" column and the count columns, hence
    // counts + 1. The row beneath is left unmerged for "None", "1x", "2x" and so on.
    Grid->MergeCells(8, 0, counts + 1, 1);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCell(c, r, AnalysisText(c, r));
    fGridReady = true;
}

QString TChartG::AnalysisText(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row < 2) {
        switch (col) {
        case 0: return QStringLiteral("<p align=\"center\">Last<br>Digit</p>");
        case 1: return QStringLiteral("<p align=\"center\">Games<br>OUT</p>");
        case 2: return QStringLiteral("<p align=\"center\">Last<br>Draw</p>");
        case 3: return Fmt(QStringLiteral("<p align=\"center\">In<br>Last %d</p>"), {fInLast});
        case 4: return Fmt(QStringLiteral("<p align=\"center\">Last %d<br>Bias</p>"), {fInLast});
        case 5: return QStringLiteral("<p align=\"center\">Total<br>Draws</p>");
        case 6: return QStringLiteral("<p align=\"center\">% of<br>Normal</p>");
        case 7: return QStringLiteral("<p align=\"center\">Total<br>Bias</p>");
        default:
            if (row == 0) return QStringLiteral("<p align=\"center\">Times in Same Drawing</p>");
            return centred(col == 8 ? QStringLiteral("None") : FormatInteger(col - 8) + QLatin1Char('x'));
        }
    }
    // Two heading rows come first, so row 2 is digit 0.
    const int d = row - 2;
    const int rangeCount = h->RangeCount();
    switch (col) {
    case 0: {
        const QString digit = QString::number(d);
        return centred(fStats.LastDigitCounts(d) > 0 ? QStringLiteral("<b>") + digit + QStringLiteral("</b>") : digit);
    }
    // The distance from the last drawing of the range to the latest one with this digit, which is
    // 0 when the digit was in the last drawing.
    case 1: return centred(QString::number(h->RangeLast() - fStats.DigitLastDrawing(d)));
    case 2: return centred(QLatin1Char(' ') + FormatIntegerEx(fStats.LastDigitCounts(d), fiZeroAsDash));
    case 3: return centred(QString::number(fStats.InLastCount(d)));
    case 4:
        return QStringLiteral("<p align=\"right\">") + SignedIntText(fStats.InLastBias(d)) +
               QStringLiteral("   </p>");
    case 5:
        return QStringLiteral("<p align=\"right\">") + FormatIntegerEx(fStats.DigitTotal(d), fiZeroAsDash) +
               QStringLiteral(" </p>");
    case 6: {
        // A digit no number of the game ends in has no normal to compare with.
        if (!fStats.PercentKnown(d)) return QStringLiteral("<p align=\"right\">-</p>");
        // The "+" goes inside the paragraph: in front of it, it left the cell unaligned with the others.
        const double p = fStats.PercentOfNormal(d, rangeCount);
        // The sign is decided on the value rounded to one decimal, as it will be shown. A value of
        // 0.04 prints as 0.0 without a plus, while 0.06 prints as +0.1. Negative values bring
        // their own sign.
        const QString sign = std::round(p * 10) > 0 ? QStringLiteral("+") : QString();
        return QStringLiteral("<p align=\"right\">") + sign + QLocale().toString(p, 'f', 1) +
               QStringLiteral("%</p>");
    }
    case 7:
        return QStringLiteral("<p align=\"right\">") + SignedIntText(fStats.TotalBias(d, rangeCount)) +
               QStringLiteral(" </p>");
    default: {
        // Column 8 is count 0 ("None"), column 9 is exactly one number, and so on.
        const int c = col - 8;
        const int v = fStats.DigitTally(d, c);
        // Separates a count that has not occurred from one that cannot. If DigitPossible is 4, an
        // empty 4x cell shows 0 and the 5x cell shows a dash. AnalysisHint makes the same
        // distinction in words.
        const QString t = v > 0 ? FormatInteger(v)
                          : c <= fStats.DigitPossible(d) ? QStringLiteral("0")
                                                         : QStringLiteral("-");
        return QStringLiteral("<p align=\"right\">") + t + QStringLiteral("  </p>");
    }
    }
}

QString TChartG::AnalysisHint(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row < 2) {
        switch (col) {
        case 0:
            return QStringLiteral("This column identifies the digit for each row. The bold digits are digits that "
                                  "were present in the last drawing. Mouse over the row in the first column to "
                                  "see which numbers were used.");
        case 1: return QStringLiteral("This column shows how many drawings since each digit was in a drawing.");
        case 2: return QStringLiteral("This column shows how many times each digit was in the last drawing.");
        case 3:
            return Fmt(QStringLiteral("This column shows how many times each digit was in the most recent %d "
                                      "drawings.\n\nClick here to change the number of drawings in this group."),
                       {fInLast});
        case 4:
            return Fmt(QStringLiteral("This column shows the bias of each digit in the most recent %d drawings."),
                       {fInLast});
        case 5:
            return QStringLiteral("This column shows the total number of drawings in the currently selected range "
                                  "which contained one or more numbers ending with each digit.");
        case 6:
            return QStringLiteral(
                "This column shows the percentage of \"normal\" for each digit. 100% means the digit shows no "
                "bias.\n\nNote that in nearly every lottery some ending digits are used in fewer numbers than "
                "others and therefore have different \"normal\" values. Using percentages normalizes those "
                "differences so they can be easily compared.");
        case 7:
            return QStringLiteral(
                "This column shows how many drawings were above or below the \"normal\" count for that digit.");
        default:
            if (row == 0)
                return QStringLiteral("This section shows how many times each digit was in the same drawing.");
            if (col == 8) return QStringLiteral("This column shows how many drawings did NOT contain the ending digit.");
            {
                QString s = Fmt(QStringLiteral("This column shows how many drawings contained exactly %d numbers "
                                               "with that ending digit."),
                                {col - 8});
                if (col == Grid->ColCount() - 1)
                    s += QStringLiteral(" A dash in the column means that count ") +
                         QStringLiteral("is not possible. A zero means it was possible but never happened.");
                return s;
            }
        }
    }
    const int d = row - 2;
    // Taken from the stored cell with its markup removed, so the hint quotes the number on screen.
    // This relies on FillAnalysis having written the cells. The percentage column computes its
    // value again below, because an integer would lose the decimals.
    const int v = ParseLooseInteger(StripTags(Grid->Cell(col, row)));
    const int last = h->RangeLast();
    const QString no = FormatIntegerEx(v, fiZeroAsNo).trimmed();
    switch (col) {
    case 0: {
        const int k = fStats.LastDigitCounts(d);
        QString s = Fmt(QStringLiteral("This row shows the results for numbers that ended with %d. The last drawing "
                                       "had %s number%s with this ending digit."),
                        {d, FormatIntegerEx(k, fiZeroAsNo).trimmed(), PluralS(k)});
        if (k > 0) {
            s += Fmt(QStringLiteral("\n\nDrawing %d of %s contained: "), {last, h->DrawingDateText(last)});
            QStringList parts;
            for (int n : tChartGStats::DigitNumbers(*h, last, d)) parts << QStringLiteral("#") + TwoDigitText(n);
            s += parts.join(QStringLiteral(","));
        }
        return s;
    }
    case 1: return Fmt(QStringLiteral("Digit %d has skipped the last %d drawing%s"), {d, v, PluralS(v)});
    case 2:
        return Fmt(QStringLiteral("The last drawing on %s had %s number%s ending in %d: %s."),
                   {h->DrawingDateText(last), no, PluralS(v), d,
                    joinTwoDigits(tChartGStats::DigitNumbers(*h, last, d), QStringLiteral(", "))});
    case 3:
        return Fmt(QStringLiteral("Numbers ending with %d were in %s of the most recent %d drawings."),
                   {d, v == 0 ? QStringLiteral("NONE") : FormatInteger(v), fInLast});
    case 4: {
        const QString x = v != 0 ? Fmt(QStringLiteral("had %d number%s %s than expected."),
                                       {std::abs(v), PluralS(std::abs(v)),
                                        v < 0 ? QStringLiteral("FEWER") : QStringLiteral("MORE")})
                                 : QStringLiteral("showed NO BIAS.");
        return Fmt(QStringLiteral("In the most recent %d draws, numbers ending with %d %s"), {fInLast, d, x});
    }
    case 5:
        return Fmt(QStringLiteral("%d draws had numbers ending with digit %d in the currently selected draw range. "
                                  "(Digits %s)"),
                   {v, d, tChartGStats::NumbersEndingIn(d, HighestNumber(), QStringLiteral(","))});
    case 6: {
        if (!fStats.PercentKnown(d)) return QStringLiteral("-");
        const double p = fStats.PercentOfNormal(d, h->RangeCount());
        QString s = Fmt(QStringLiteral("Numbers ending with the digit %d hit "), {d});
        // Less than half a percent either way counts as no bias, and less than one percent is
        // called slight. So 0.3 reads as expected, -0.7 as slightly LESS and 2 as MORE.
        if (std::abs(p) < 0.5) return s + QStringLiteral("exactly as expected.");
        QString w = p >= 0 ? QStringLiteral("MORE") : QStringLiteral("LESS");
        if (std::abs(p) < 1) w = QStringLiteral("slightly ") + w;
        return s + Fmt(QStringLiteral("%s than expected."), {w});
    }
    case 7: {
        const int b = fStats.TotalBias(d, h->RangeCount());
        const QString x = b != 0 ? Fmt(QStringLiteral("had %d number%s %s than expected"),
                                       {std::abs(b), PluralS(std::abs(b)),
                                        b < 0 ? QStringLiteral("FEWER") : QStringLiteral("MORE")})
                                 : QStringLiteral("showed NO BIAS");
        return Fmt(QStringLiteral("Numbers ending with %d %s in the current range of history."), {d, x});
    }
    default: {
        const int c = col - 8;
        // The four texts run from general to special: count 0 first, then a count that occurred,
        // then one that is not possible, and last one that is possible but did not happen. The
        // last relies on the tests before it.
        if (c == 0)
            return Fmt(QStringLiteral("%s drawing%s had no numbers with last digit %d.\rClick to see the drawings."),
                       {no, PluralS(v), d});
        if (v > 0)
            return Fmt(QStringLiteral("%s drawing%s had exactly %d number%s ending in %d.\rClick to see the "
                                      "drawings."),
                       {no, PluralS(v), c, PluralS(c), d});
        if (fStats.DigitPossible(d) < c)
            return Fmt(QStringLiteral("It is NOT POSSIBLE for %d number%s ending in %d to be in a drawing."),
                       {c, PluralS(c), d});
        return Fmt(QStringLiteral("It IS POSSIBLE for %d number%s ending with %d to be in a drawing but it has not "
                                  "happened in the current range of drawings."),
                   {c, PluralS(c), d});
    }
    }
}

// ---- Tab 2: the tracker ---------------------------------------------------------------------------------

void TChartG::FillTracker() {
    tHvh* h = History();
    const QFont heading = Grid->FixedFont(), cell = Grid->CellFont();
    const QFont bh = bold(heading), bc = bold(cell);
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    Grid->SetColCount(13);
    // One row per drawing of the range below two heading rows, with the oldest drawing at row 2.
    Grid->SetRowCount(h->RangeCount() + 2);
    Grid->SetFixedRows(2);
    Grid->SetFixedCols(1);
    Grid->SetDefaultRowHeight(std::max(textHeight(bh), textHeight(cell)) + 2);
    // Stands for the longest list in column 2, one "-99" for each analysed number. It is measured
    // in bold further down because the numbers ending in the selected digit are drawn bold and
    // need more room.
    QString numbers = QStringLiteral("#");
    for (int p = 0; p < fStats.Analysed(); ++p) numbers += QStringLiteral("-99");
    Grid->SetColWidth(0, std::max(textWidth(heading, QStringLiteral("Number ")), textWidth(cell, QStringLiteral("Number "))));
    Grid->SetColWidth(1, std::max(textWidth(heading, QStringLiteral("99/99/9999##")),
                                  textWidth(cell, QStringLiteral("99/99/9999##"))));
    Grid->SetColWidth(2, std::max(textWidth(bh, numbers), textWidth(bc, numbers)));
    for (int c = 3; c < 13; ++c)
        Grid->SetColWidth(c, std::max(textWidth(bh, QStringLiteral("W#")), textWidth(bc, QStringLiteral("W#"))));
    for (int c = 0; c < 3; ++c) Grid->MergeCells(c, 0, 1, 2);
    Grid->MergeCells(3, 0, 10, 1);
    fGridReady = true;
}

// Called for a cell when its text is needed, with nothing stored in the grid. A change of
// fSelectedDigit therefore shows after a plain repaint.
QString TChartG::TrackerText(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    const auto boldIf = [](bool on, const QString& s) {
        return on ? QStringLiteral("<b>") + s + QStringLiteral("</b>") : s;
    };
    if (row < 2) {
        switch (col) {
        case 0: return QStringLiteral("<p align=\"center\">Draw<sup> </sup></p>");
        case 1: return QStringLiteral("<p align=\"center\">Date<sup> </sup></p>");
        case 2: return QStringLiteral("Numbers Drawn<sup> </sup>");
        default:
            return row == 0 ? QStringLiteral("<p align=\"center\">Ending Digit</p>")
                            : boldIf(col - 3 == fSelectedDigit, FormatInteger(col - 3));
        }
    }
    const int d = h->RangeFirst() + row - 2;
    switch (col) {
    case 0: return FormatInteger(d);
    case 1: return QLocale().toString(h->DrawingDate(d), QLocale::ShortFormat);
    case 2: {
        QString s;
        // The positions count from 1 and include both ends, while the record's bytes count from 0,
        // hence rec[p - 1].
        const auto [p1, p2] = h->AnalysedPositions();
        const std::uint8_t* rec = h->DrawingRecord(d) + hvhrec::Numbers;
        for (int p = p1; p <= p2; ++p) {
            const int n = rec[p - 1];
            // A zero marks a position without a number. It is left out before the last-digit test,
            // which would otherwise take it for a number ending in 0.
            if (n == 0) continue;
            // The dash is put after the closing tag, so the last character is a dash whether or
            // not the number is bold. The chop after the loop removes just that dash and does
            // nothing to an empty string.
            s += n % 10 == fSelectedDigit ? QStringLiteral("<b>") + TwoDigitText(n) + QStringLiteral("</b>-")
                                          : TwoDigitText(n) + QLatin1Char('-');
        }
        s.chop(1);
        return s;
    }
    default: {
        const int g = col - 3;
        return boldIf(g == fSelectedDigit, FormatIntegerEx(tChartGStats::DigitCounts(*h, d)[std::size_t(g)],
                                                          fiZeroAsDash));
    }
    }
}

// ---- Tab 3: the last digits ----------------------------------------------------------------------------

void TChartG::BuildDigitHeadings() {
    const tHvh* h = History();
    // Kept in an array so that LastDigitsText need not build a heading each time the grid asks for
    // one. FillLastDigits rebuilds them on every fill, so they follow the number range of the
    // current history.
    for (int i = 0; i < 10; ++i)
        fDigitHeadings[std::size_t(i)] =
            tChartGStats::DigitHeading(i, HighestNumber(), h ? h->LowestNumber() : 1);
}

void TChartG::FillLastDigits() {
    tHvh* h = History();
    BuildDigitHeadings();
    const QFont heading = Grid->FixedFont(), cell = Grid->CellFont();
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    Grid->SetColCount(12);
    Grid->SetRowCount(h->RangeCount() + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    Grid->SetDefaultRowHeight(std::max(textHeight(heading), textHeight(cell)) + 2);
    const auto wide = [&](const QString& s) { return std::max(textWidth(heading, s), textWidth(cell, s)); };
    Grid->SetColWidth(0, wide(QStringLiteral("Number ")));
    Grid->SetColWidth(1, wide(QStringLiteral("99/99/9999##")));
    // Leaves room for three numbers in a cell, or five when the bet has more than six numbers.
    // FillGrid loads any saved widths afterwards.
    const QString sample = QStringLiteral("##-##-##-") + (h->BetSize() > 6 ? QStringLiteral("##-##") : QString());
    for (int c = 2; c < 12; ++c) Grid->SetColWidth(c, wide(sample));
    FitGridWidth();
    fGridReady = true;
}

QString TChartG::LastDigitsText(int col, int row) const {
    const tHvh* h = History();
    if (!h) return {};
    if (row == 0) {
        if (col == 0) return QStringLiteral("<p align=\"center\">Draw</p>");
        if (col == 1) return QStringLiteral("<p align=\"center\">Date</p>");
        // The clamp keeps the index within the ten headings whatever column is asked for.
        return centred(fDigitHeadings[std::size_t(std::clamp(col - 2, 0, 9))]);
    }
    const int d = h->RangeFirst() + row - 1;
    if (col == 0) return FormatInteger(d);
    if (col == 1) return QLocale().toString(h->DrawingDate(d), QLocale::ShortFormat);
    // OnGetCellColor works out the count from the length of this text, so the two-digit form and
    // the one-character separator cannot change without changing the calculation there.
    return joinTwoDigits(tChartGStats::DigitNumbers(*h, d, col - 2), QStringLiteral("-"));
}

// ---- Hints and clicks ----------------------------------------------------------------------------------

QString TChartG::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    // Hints are also held back until the layout is ready, since the rows could otherwise be read
    // with the wrong tab's meaning.
    if (!fGridReady || !h || col < 0 || row < 0) return {};
    switch (tabset1->currentIndex()) {
    case 0: {
        if (row == 0) {
            if (col == 0) return QStringLiteral("This column show your selected number groups.");
            const int j = drawingOfColumn(col);
            return Fmt(QStringLiteral("Draw %s %s %s %s"),
                       {FormatInteger(j), h->DrawingDateText(j),
                        QLocale().dayName(h->DrawingDate(j).dayOfWeek(), QLocale::ShortFormat),
                        h->DrawingNumbersText(j)});
        }
        const int d = row - 1;
        if (col == 0)
            return Fmt(QStringLiteral("This row shows the numbers that end with digit %d.\r%s"),
                       {d, tChartGStats::NumbersEndingIn(d, HighestNumber(), QStringLiteral(","))});
        // Lists the numbers behind the count in the cell, using the same drawing, digit and group
        // size that GroupText passes to WindowCount.
        const std::vector<int> numbers = tChartGStats::WindowNumbers(*h, drawingOfColumn(col), d, fDrawsUsed);
        return numbers.empty() ? QStringLiteral("No number in group") : joinTwoDigits(numbers, QStringLiteral(", "));
    }
    case 1: return AnalysisHint(col, row);
    case 2: {
        if (row < 2) {
            if (col == 0)
                return QStringLiteral("This shows the lotto drawing numbers. Each row shows the actual drawing "
                                      "information followed by the ending digits.");
            if (col == 1) return QStringLiteral("This shows the drawing dates of each drawing.");
            if (col == 2)
                return QStringLiteral("This shows the numbers in each drawing. Bold numbers are the numbers whick "
                                      "end in the digit selected in the next columns to the right.");
            if (row == 0) return QStringLiteral("These columns show how many times each ending digit was in the drawings.");
            const int g = col - 3;
            return Fmt(QStringLiteral("This column shows how many numbers ending in %d were in the drawings.\n\n"), {g}) +
                   (g == fSelectedDigit
                        ? QStringLiteral("Click in this column to trun off the bold numbers.")
                        : Fmt(QStringLiteral("Click in this column to show all numbers ending in %d as bold."), {g}));
        }
        if (col < 3) return {};
        const int g = col - 3;
        const int d = h->RangeFirst() + row - 2;
        const int k = tChartGStats::DigitCounts(*h, d)[std::size_t(g)];
        // The date comes from the tracker's own column 1, so the hint shows it in the same format
        // as the grid.
        QString s = Fmt(QStringLiteral("The drawing on %s had %s number%s %swith last digit %d."),
                        {TrackerText(1, row), FormatIntegerEx(k, fiZeroAsNo).trimmed(), PluralS(k),
                         k > 0 && g == fSelectedDigit ? QStringLiteral("(shown in bold) ") : QString(), g});
        if (k == 0 && d > h->RangeFirst()) {
            // Said only when an earlier drawing of the range held the digit.
            for (int i = 1; d - i >= h->RangeFirst(); ++i)
                if (tChartGStats::DigitCounts(*h, d - i)[std::size_t(g)] > 0) {
                    s += Fmt(QStringLiteral(" The last draw that contained numbers ending in %d was %d drawing%s back."),
                             {g, i, PluralS(i)});
                    break;
                }
        }
        return s;
    }
    case 3:
        if (row == 0 && col >= 2)
            return tChartGStats::NumbersEndingIn(col - 2, HighestNumber(), QStringLiteral(", "));
        return {};
    default: return {};
    }
}

void TChartG::GridClickCell(int col, int row) {
    tHvh* h = History();
    if (!fGridReady || !h || col < 0 || row < 0) return;
    const int t = tabset1->currentIndex();
    if (t == 1) {
        if (col == 3 && row < 2) {
            // Recomputes only for a new size. Cancelling, or entering the size already in use,
            // leaves the grid as it is.
            if (ChangeInLast()) Recalc();
            return;
        }
        if (col >= 8 && row >= 2) {
            const int d = row - 2, c = col - 8;
            // A dash and a zero both count as nothing to show, so impossible and merely absent
            // counts give the same message.
            if (ParseLooseInteger(StripTags(Grid->Cell(col, row))) == 0) {
                ui::dialogs().information(windowTitle(), QStringLiteral("There are no matching drawings to show."), this);
                return;
            }
            QStringList numbers;
            // Steps through the numbers ending in the digit. For digit 0 the loop starts at 0,
            // which the test below drops, so with a highest number of 49 the list becomes
            // "10-20-30-40".
            for (int n = d; n <= HighestNumber(); n += 10)
                if (n >= 1) numbers << FormatInteger(n);
            ShowHitWithCell(numbers.join(QLatin1Char('-')), c, c != 0);
            raise();
            activateWindow();
        }
    } else if (t == 2 && col >= 3 && row > 0) {
        const int g = col - 3;
        // A second click on the same digit clears the selection to -1. TrackerText reads the value
        // when the cells are drawn, so a repaint is enough.
        fSelectedDigit = fSelectedDigit == g ? -1 : g;
        Grid->Invalidate();
    }
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartG::PrintChart(std::uint8_t showDialog) {
    tHvh* h = History();
    if (!h) return;
    const int t = std::max(0, tabset1->currentIndex());
    QString title = kCaptions[t];
    // Position 2 is just after "G." and position 3 just after "G1:". The name is inserted with a
    // leading space, and the caption's own space follows it, giving "G. Name Last Digit Group
    // Count".
    title.insert(t == 0 ? 2 : 3, QLatin1Char(' ') + h->GameName());
    const int kind = t == 0 ? 6 : t == 3 ? 2 : 3;
    // The turned headings print as texts.
    fPrinting = true;
    // Remembers where the user had scrolled to, because FillGrid goes back to this stored row when
    // the tab is filled again.
    if (t == 2) fTrackerTopRow = Grid->TopRow();
    if (t == 3) fDigitsTopRow = Grid->TopRow();
    PrintGridTab(
        title, t == 0 ? QStringLiteral("G") : QStringLiteral("G%1").arg(t), t != 0, showDialog != 0,
        [t](thvp& job) {
            // The turned headings exist on tab 0 alone, so the other tabs print with their options
            // unchanged.
            if (t == 0) {
                job.SetVerticalHeadings(true);
                job.Options.HorzLines = 2;
            }
        },
        kind, t == 0 ? nullptr : h, t == 0); // tab 0's drawings run oldest first
    // Until this is cleared, OnDrawCell paints no headings and GroupText returns them as text, so
    // the screen needs it reset once the job is done.
    fPrinting = false;
}
