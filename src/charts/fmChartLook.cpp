// The chart base form's grid look, column widths, font commands and picks hand-over.
#include "DialogService.h"
#include "StringGrid.h"
#include "fmChart.h"
#include "hvhPicks.h"
#include "hvhu.h"
#include "uChartLook.h"
#include "uData.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

tGridSettings TChartForm::defaultLook() const {
    if (const ui::StringGrid* main = MainGrid()) return GridLookOf(*main);
    tConfigData* cfg = ConfigData();
    return cfg ? cfg->LoadGridSettings(QStringLiteral("gridsettings")) : GridLookOf(*Grid);
}

tGridSettings TChartForm::currentLook() const {
    tGridSettings look = GridLookOf(*Grid);
    look.Bands = acShowBands->isChecked();
    return look;
}

void TChartForm::LoadGridLook() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // A ready chart keeps the bands and lines its user chose; a new one starts with bands on and its lines
    // as its creation left them.
    std::uint8_t bands = fReady ? fBandsMode : 1;
    const bool horz = Grid->HorzLines();
    const bool vert = Grid->VertLines();
    Grid->BeginUpdate();
    Grid->SetFooterRows(0);
    SetBandsMode(1);
    const tGridSettings look = ReadChartLook(*cfg, fSection, defaultLook());
    ApplyGridLook(*Grid, look);
    if (!look.Bands) bands = 0;
    acShowBands->setChecked(look.Bands);
    SetBandsMode(bands);
    Grid->SetGridLines(horz, vert);
    acShowBands->setChecked(fBandsMode != 0);
    acHorzLines->setChecked(Grid->HorzLines());
    acVertLines->setChecked(Grid->VertLines());
    Grid->EndUpdate();
}

void TChartForm::SaveGridLook() {
    if (tConfigData* cfg = ConfigData()) WriteChartLook(*cfg, fSection, currentLook(), defaultLook());
}

QString TChartForm::ColWidthsKey() const {
    return QStringLiteral("colwidths%1").arg(Grid->ColCount());
}

bool TChartForm::LoadColWidths() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return false;
    const QString text = cfg->GetString(fSection, ColWidthsKey(), QString());
    if (text.isEmpty()) return false;
    const QList<int> widths = ParseColWidths(text, Grid->ColCount());
    Grid->BeginUpdate();
    for (int c = 0; c < widths.size(); ++c)
        if (widths[c] >= 0) Grid->SetColWidth(c, widths[c]);
    Grid->EndUpdate();
    Grid->Invalidate();
    return true;
}

void TChartForm::SaveColWidths() {
    tConfigData* cfg = ConfigData();
    if (cfg && fColWidthsChanged && Grid->ColCount() < 103) {
        QList<int> widths;
        for (int c = 0; c < Grid->ColCount(); ++c)
            widths << Grid->ColWidth(c);
        cfg->SetString(fSection, ColWidthsKey(), ColWidthsText(widths), QString());
    }
    fColWidthsChanged = false;
}

void TChartForm::ResetColWidths() {
    fColWidthsChanged = false;
    if (Grid->isHidden()) return;
    if (tConfigData* cfg = ConfigData()) cfg->DeleteKey(fSection, ColWidthsKey());
    FillGrid();
}

void TChartForm::FitGridWidth() {
    tConfigData* cfg = ConfigData();
    const int sum = Grid->TotalWidth();
    const int gridFrame = Grid->width() - Grid->viewport()->width();
    if (!cfg || !cfg->FormFitsGrid() || Grid->viewport()->width() >= sum) return;
    WidenTo(sum + gridFrame + (width() - Grid->width()));
}

void TChartForm::WidenTo(int clientWidth) {
    // Before the first show the layout has not measured the controls yet; that show sizes the window.
    if (!isVisible()) return;
    const int bound = ScreenClientWidth();
    const int wanted = std::min(bound, clientWidth);
    if (wanted <= width()) return;
    resize(wanted, height());
    // A window as wide as the screen starts at its left edge; a narrower one moves in when it reaches past.
    const QRect wa = WorkArea();
    const QMargins m = FrameMargins();
    if (wanted == bound)
        move(wa.left(), y());
    else if (x() + m.left() + wanted + m.right() - 1 > wa.right())
        move(wa.right() + 1 - (m.left() + wanted + m.right()), y());
}

int TChartForm::gridNeed() const {
    // The grid: its columns, and its frame, row header and vertical scroll bar (counted while hidden too, as
    // more rows or a smaller window may bring it).
    const QScrollBar* bar = Grid->verticalScrollBar();
    const bool barHidden = !bar || !bar->isVisible();
    const int scrollBar = barHidden && Grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                              : 0;
    // The fixed columns stand in the row header, outside the viewport.
    int scrolling = Grid->TotalWidth();
    for (int c = 0; c < Grid->FixedCols() && c < Grid->ColCount(); ++c)
        scrolling -= Grid->ColWidth(c);
    return scrolling + (Grid->width() - Grid->viewport()->width()) + scrollBar;
}

int TChartForm::GridFitWidth() const {
    // What stands beside the grid; a grid held to its columns' width leaves room in its panel that is not
    // needed.
    const int beside = Grid->maximumWidth() < QWIDGETSIZE_MAX ? width() - pnMain->width() : width() - Grid->width();
    return gridNeed() + beside;
}

int TChartForm::FurnitureWidth() const {
    // The tool bar: its rightmost shown control, and the bonus message right of it.
    int toolbar = 0;
    for (const QWidget* w : ToolbarControls)
        if (w && !w->isHidden()) toolbar = std::max(toolbar, w->geometry().right() + 1);
    if (!lbBonusMsg->isHidden()) toolbar += 14 + lbBonusMsg->sizeHint().width();
    // The status panel: file label, range button and caption, picks and the three range buttons.
    int status = 5 + lbFile->sizeHint().width() + 5 + btnRange->width() + 3 + lbRange->sizeHint().width() + 10 +
                 btnRangeDown->width() + 2 + btnRangeUp->width() + 2 + btnRangeAll->width() + 5;
    if (!lbPicks->isHidden()) status += lbPicks->sizeHint().width() + 5;
    const int tabs = tabset1->sizeHint().width();
    return std::max({toolbar, status, tabs, minimumSizeHint().width()});
}

bool TChartForm::GridFillsWidth() const {
    // Held to its columns' width, or as wide as its panel: nothing else shares the window's width with it.
    const int held = Grid->maximumWidth();
    const int need = gridNeed();
    if (held < QWIDGETSIZE_MAX) return held >= need - 8 && held <= need + 8;
    return Grid->width() >= pnMain->contentsRect().width() - 4;
}

void TChartForm::SizeToGrid() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !cfg->FormFitsGrid() || Grid->isHidden() || isMaximized() || isFullScreen()) return;
    // A grid beside other content (a graph, a panel of options) leaves the width to the chart's layout.
    if (!GridFillsWidth()) return;
    // A default size the user stored stands.
    const QPoint def = cfg->GetDefaultChartSize();
    if (def.x() != 0 && def.y() != 0) return;
    const int w = std::min(std::max(GridFitWidth(), FurnitureWidth()), ScreenClientWidth());
    if (w < width())
        resize(w, height());
    else
        WidenTo(w);
}

namespace {

// The font one point larger or smaller, never below 1 point.
QFont sized(QFont f, int delta) {
    f.setPointSize(std::max(1, f.pointSize() + delta));
    return f;
}

} // namespace

void TChartForm::acFontLargerExecute() {
    Grid->SetFixedFont(sized(Grid->FixedFont(), 1));
    if (!fHeadingClicked) Grid->SetCellFont(sized(Grid->CellFont(), 1));
    SaveGridLook();
    ResetColWidths();
    FillGrid();
}

void TChartForm::acFontSmallerExecute() {
    const QFont clicked = fHeadingClicked ? Grid->FixedFont() : Grid->CellFont();
    if (clicked.pointSize() > 4) {
        if (fHeadingClicked)
            Grid->SetFixedFont(sized(clicked, -1));
        else
            Grid->SetCellFont(sized(clicked, -1));
    }
    if (!fHeadingClicked) Grid->SetFixedFont(sized(Grid->FixedFont(), -1));
    SaveGridLook();
    ResetColWidths();
    FillGrid();
}

void TChartForm::acFontChangeExecute() {
    QFont font = fHeadingClicked ? Grid->FixedFont() : Grid->CellFont();
    if (ui::dialogs().chooseFont(QStringLiteral("Font"), font, this)) {
        if (fHeadingClicked)
            Grid->SetFixedFont(font);
        else
            Grid->SetCellFont(font);
        SaveGridLook();
        ResetColWidths();
    }
    FillGrid();
}

void TChartForm::StoreQindlePicks(char code, const tChartPicks& picks) {
    if (!fHistory) return;
    tPicksRecord record = fHistory->Picks();
    if (fHistory->RangeFirst() != picks.first || fHistory->RangeLast() != picks.last)
        ClearPicksRecord(record);
    picks::SetRecordLast(record, fHistory->RangeLast());
    tPickBytes bytes{};
    for (std::size_t n = 0; n < picks.flags.size(); ++n)
        bytes[n] = picks.flags[n];
    bytes[100] = picks.flagsByte;
    StoreChartPicks(record, code, bytes);
    fHistory->RankNumbers(record);
    if (tConfigData* cfg = ConfigData()) cfg->SavePicks();
}

void TChartForm::ShowPicksCount(const tChartPicks& picks) {
    const bool next = fHistory && fHistory->RangeLast() < fHistory->DrawingCount();
    lbPicks->setText(next ? QStringLiteral("%1/%2").arg(picks.CorrectCount).arg(picks.PickCount)
                          : QString::number(picks.PickCount));
    lbPicks->adjustSize();
    lbPicks->show();
    lbPicks->move(btnRangeDown->x() - lbPicks->width() - 4, (pnStatus->height() - lbPicks->height()) / 2 + 1);
}

bool TChartForm::PeekAheadHolds(int n) const {
    tConfigData* cfg = ConfigData();
    return fHistory && cfg && cfg->ShowPeekAhead() && fHistory->NextDrawingHasNumber(n);
}

QString TChartForm::NumberCellText(int n, const tChartPicks& picks) const {
    return PickNumberText(n, picks, PeekAheadHolds(n));
}

// ---- View states -------------------------------------------------------------------------------------------

void TChartForm::SaveViewStates(const QString& section, const tViewStates& defaults) {
    fViewSection = section;
    fViewDefaults = defaults;
    tConfigData* cfg = ConfigData();
    if (!cfg || section.isEmpty()) return;
    cfg->SetBool(section, QStringLiteral("horzlines"), Grid->HorzLines(), defaults.HorzLines);
    cfg->SetBool(section, QStringLiteral("vertlines"), Grid->VertLines(), defaults.VertLines);
    cfg->SetBool(section, QStringLiteral("gridbands"), BandsOn(), defaults.Bands);
}

void TChartForm::LoadViewStates(const QString& section, const tViewStates& defaults) {
    fViewSection = section;
    fViewDefaults = defaults;
    tConfigData* cfg = ConfigData();
    if (!cfg || section.isEmpty()) return;
    const bool horz = cfg->GetBool(section, QStringLiteral("horzlines"), defaults.HorzLines);
    const bool vert = cfg->GetBool(section, QStringLiteral("vertlines"), defaults.VertLines);
    const bool bands = cfg->GetBool(section, QStringLiteral("gridbands"), defaults.Bands);
    Grid->SetGridLines(horz, vert);
    SetBandsMode(bands ? 1 : 0);
    acHorzLines->setChecked(horz);
    acVertLines->setChecked(vert);
    acShowBands->setChecked(bands);
    Grid->Invalidate();
}

void TChartForm::keepViewStates() {
    // Kept at once: the next recomputation refills the tab from these keys.
    if (!fViewSection.isEmpty()) SaveViewStates(fViewSection, fViewDefaults);
}
