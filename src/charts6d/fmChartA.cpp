// Chart A's form: one tab per run length, the grid drawn from the store on demand, heading sorts, hints,
// the click into the hit-with chart, the sub-run option, the bonus guard for one-bonus games and printing.
#include "fmChartA.h"

#include "Fmt.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>

#include <algorithm>

TChartA* ChartAForm = nullptr;

namespace {

const tChartRegistration registration(10, [] { return new TChartA; });

const QString kSection = QStringLiteral("chartA");
const QString kNoSubCombos = QStringLiteral("no-sub-combos");

const QColor kSortFrom(0xFF, 0xFF, 0x00); // yellow
const QColor kSortTo(0x91, 0x91, 0xFF);

// The grid's sum column sorts by the store's sum column; the store's column 2 is games out, which chart A
// leaves 0.
constexpr int kStoreColumn[3] = {0, 1, 7};
int gridColumnOf(int storeColumn) {
    return storeColumn == 7 ? 2 : storeColumn;
}

int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

TChartA::TChartA() {
    acNoSubCombos = new QAction(QStringLiteral("Exclude Subcombinations"), this);
    acNoSubCombos->setObjectName(QStringLiteral("acNoSubCombos"));
    acNoSubCombos->setProperty("category", QStringLiteral("Misc"));
    acNoSubCombos->setCheckable(true);
    connect(acNoSubCombos, &QAction::triggered, this, [this] { acNoSubCombosExecute(); });
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addAction(acNoSubCombos);
    NoSubcombos1 = acNoSubCombos;

    Grid->OnGetDisplText = [this](int col, int row, QString& text) { GridGetDisplText(col, row, text); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellGradient(col, row, look); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

TChartA::~TChartA() {
    Teardown();
    if (ChartAForm == this) ChartAForm = nullptr;
}

// ---- Creation and teardown -----------------------------------------------------------------------------

QString TChartA::TabCaption(int i) {
    if (i == 0) return QStringLiteral("A: Lummoch");
    return Fmt(QStringLiteral("%s: %s"), {QString(QChar(48 + i)), tConfigData::ComboSizeName(i + 2)});
}

void TChartA::FormCreate() {
    setProperty("helpContext", 11001);
    fFilled = false;
    HookTabChange(false);
    SetTabsetTag(10);
    ChartAForm = this;
    TChartForm::FormCreate();
    tHvh* h = History();
    if (!h) return;

    // One bonus number per drawing: runs of main numbers only while the chart is open, whatever the mode.
    GuardOneBonusGame(true);

    for (int i = 0; i <= h->NumbersAnalysed() - 2; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, TabCaption(i));
    }
    tabset1->setCurrentIndex(0);
    fShownTab = 0;
    HookTabChange(true);

    tConfigData* cfg = ConfigData();
    fExclude = cfg && cfg->GetBool(kSection, kNoSubCombos, false);
    acNoSubCombos->setChecked(fExclude);
    fExcludeAtOpen = fExclude;
    Recalc();
}

void TChartA::FormDestroy() {
    if (tConfigData* cfg = ConfigData()) {
        cfg->SetBool(kSection, kNoSubCombos, fExclude, false);
        if (fExclude != fExcludeAtOpen) cfg->SetModified(true);
    }
    fFilled = false;
    if (ChartAForm == this) ChartAForm = nullptr;
    TChartForm::FormDestroy();
    if (tChartSet* set = ChartSet()) set->ReleaseBonusMode(this);
}

// ---- Recomputation and filling -------------------------------------------------------------------------

int TChartA::runLength() const {
    return std::max(0, tabset1->currentIndex()) + 2;
}

void TChartA::Recalc() {
    tHvh* h = History();
    if (!h || tabset1->currentIndex() < 0) return;
    fFilled = false;
    fStats.Recalc(*h, runLength(), HighestNumber(), fExclude);
    FillGrid();
}

void TChartA::FillGrid() {
    SetSection(kSection);
    fShownTab = std::max(0, tabset1->currentIndex());
    TChartForm::FillGrid();
    const int count = fStats.Store().Count();
    const int k = runLength();
    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetColCount(3);
    Grid->SetRowCount(count > 0 ? count + 1 : 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const QFont cellFont = Grid->CellFont();
    const QFont hdgFont = Grid->FixedFont();
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(hdgFont).height(), QFontMetrics(cellFont).height()) * 7 / 6);
    Grid->SetRowHeight(0, QFontMetrics(hdgFont).height() * 4 / 3);
    auto widest = [&](const QString& text) { return std::max(textWidth(hdgFont, text), textWidth(cellFont, text)); };
    QString h1;
    GridGetDisplText(1, 0, h1);
    Grid->SetColWidth(0, widest(QStringLiteral("HITSx")));
    Grid->SetColWidth(1, std::max(widest(h1 + QStringLiteral("##")),
                                  widest(QStringLiteral("###") + QStringLiteral("-99").repeated(k - 1))));
    Grid->SetColWidth(2, widest(QStringLiteral("SUM #")));
    Grid->SetRowSelect(true);
    Grid->EndUpdate();
    if (tConfigData* cfg = ConfigData()) Grid->SetShowHints(cfg->ShowHints());
    LoadColWidths();
    fFilled = true;
    Grid->SetCursor(std::clamp(Grid->Col(), 1, 2), SavedRow());
    Grid->show();
    Grid->Invalidate();
}

void TChartA::tabset1Changed() {
    const int tab = tabset1->currentIndex();
    if (fShownTab >= 0 && fShownTab < tabset1->count() && fShownTab != tab)
        SetTabCaption(fShownTab, fShownTab == 0 ? QStringLiteral("A: Pairs") : TabCaption(fShownTab));
    if (tab >= 0) {
        QString caption = TabCaption(tab);
        if (tab != 0) caption.insert(3, QStringLiteral("Neighboring "));
        SetTabCaption(tab, caption);
    }
    Recalc();
}

void TChartA::acNoSubCombosExecute() {
    fExclude = acNoSubCombos->isChecked();
    Recalc();
}

// ---- Grid ------------------------------------------------------------------------------------------------

void TChartA::GridGetDisplText(int col, int row, QString& text) const {
    const tDataStorage& store = fStats.Store();
    if (row == 0) {
        const int k = runLength();
        if (col == 0)
            text = QStringLiteral("Hits");
        else if (col == 1)
            text = Fmt(QStringLiteral(" %d-number Neighbors (%s)"),
                       {k, store.Count() > 0 ? FormatInteger(store.Count()) + QLatin1Char(' ') +
                                                   tConfigData::ComboSizeName(k)
                                             : QStringLiteral("None")});
        else if (col == 2)
            text = QStringLiteral("SUM ");
        return;
    }
    if (!fFilled) return;
    const tComboRecord r = store.ShownAt(row);
    if (!r) return;
    switch (col) {
    case 0:
        text = r.Hits() > 0 ? FormatInteger(r.Hits()) : QString();
        break;
    case 1:
        text = QLatin1Char(' ') +
               NumbersToDashText(std::span<const std::uint8_t>(r.Key(), std::size_t(r.Width()))) +
               QStringLiteral("  ");
        break;
    case 2:
        text = QString::number(r.KeySum()) + QLatin1Char(' ');
        break;
    default:
        break;
    }
}

void TChartA::GridGetCellGradient(int col, int row, ui::CellLook& look) const {
    if (row != 0 || col != gridColumnOf(fStats.Store().SortColumn())) return;
    const bool down = fStats.Store().Direction() == 1;
    look.background = down ? kSortFrom : kSortTo;
    look.gradientTo = down ? kSortTo : kSortFrom;
}

Qt::Alignment TChartA::GridGetAlignment(int col, int) const {
    return (col == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QString TChartA::rowNumbers(int row) const {
    return TextBefore(Grid->DisplayText(1, row), QLatin1Char('(')).trimmed();
}

QString TChartA::GridGridHint(int col, int row) const {
    const tHvh* h = History();
    if (!fFilled || !h) return {};
    const int k = runLength();
    if (row == 0) {
        switch (col) {
        case 0: {
            const int n = h->RangeCount();
            return QStringLiteral("This column shows how many times the neighbors in the next column were found in "
                                  "the currently selected range of history.\r\r") +
                   Fmt(QStringLiteral("%d Neighboring %s were found = %.1n%% of drawings."),
                       {int(fStats.Total()), tConfigData::ComboSizeName(k),
                        n > 0 ? double(fStats.Total()) * 100.0 / n : 0.0});
        }
        case 1:
            return QStringLiteral("This column shows which neighbors were found.");
        case 2:
            return QStringLiteral("This shows the sum of the numbers in the neighbor.");
        default:
            return {};
        }
    }
    if (col == 1 && ParseLooseInteger(Grid->DisplayText(0, row)) > 0) {
        QString hint = Fmt(QStringLiteral("Click to see hits with %s."), {rowNumbers(row)});
        if (fExclude)
            hint += QStringLiteral(" Neighboring hits that are part of a larger ") +
                    QStringLiteral("neighbor are not included. Right-click and uncheck ") + QLatin1Char('"') +
                    QStringLiteral("Exclude sub-") + QStringLiteral("combinations") + QLatin1Char('"') +
                    QStringLiteral(" to show them as well.");
        return hint;
    }
    if (col == 2 && !rowNumbers(row).isEmpty())
        return Fmt(QStringLiteral("%s = %s."), {ReplaceChar(rowNumbers(row), QLatin1Char('-'), QLatin1Char('+')),
                                                Grid->DisplayText(2, row).trimmed()});
    return {};
}

void TChartA::GridClickCell(int col, int row) {
    if (!fFilled) return;
    tDataStorage& store = fStats.Store();
    if (row == 0) {
        if (col < 0 || col > 2) return;
        if (col == gridColumnOf(store.SortColumn())) {
            store.SetSortDirection(-store.Direction());
        } else {
            store.SortBy(kStoreColumn[col]);
            if (col == 1) store.SetSortDirection(-1);
        }
        Grid->Invalidate();
        return;
    }
    tHvh* h = History();
    const int hits = ParseLooseInteger(Grid->DisplayText(0, row));
    if (col != 1 || hits <= 0 || !h) return;
    const QString numbers = rowNumbers(row);
    const std::vector<int> draws = fStats.DrawingsWithRun(*h, numbers, fExclude);
    ShowHitWithGroup(draws, numbers,
                     Fmt(QStringLiteral("%d Hits with Neighbors %s%s"),
                         {hits, numbers, fExclude ? QStringLiteral(" (no subs)") : QString()}));
    raise();
    activateWindow();
}

// ---- Printing --------------------------------------------------------------------------------------------

QString TChartA::PrintTitle() const {
    const tHvh* h = History();
    const int tab = std::max(0, tabset1->currentIndex());
    return Fmt(QStringLiteral("A%s. %d Neighboring %s\r%s (%s)"),
               {tab == 0 ? QString() : QString::number(tab), fStats.Store().Count(),
                tConfigData::ComboSizeName(runLength()), h ? h->GameName() : QString(),
                h ? h->BareFileName() : QString()});
}

void TChartA::PrintChart(std::uint8_t showDialog) {
    if (!History()) return;
    PrintGridTab(PrintTitle(), QStringLiteral("A"), true, showDialog != 0);
}
