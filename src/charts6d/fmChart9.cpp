// Chart 9's form: one tab per combination size, the search (or its cache) behind each tab, the grid drawn
// from the store on demand, its hints, heading sorts and the click into the hit-with chart, the best-count
// option, the bonus guard for one-bonus games and printing.
#include "fmChart9.h"

#include "Fmt.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmInput.h"
#include "fmProgress.h"
#include "hvhu.h"
#include "uBitsRay.h"
#include "uChartSet.h"
#include "uData.h"
#include "uLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>
#include <climits>

TChart9* Chart9Form = nullptr;

namespace {

const tChartRegistration registration(9, [] { return new TChart9; });

const QString kSection = QStringLiteral("chart9");
const QString kProgressWait = QStringLiteral("ProgressWait");
const QString kBestCount = QStringLiteral("bestcount");

// The heading texts of the eight columns; column 1 gets its count when the results are shown.
const char* const kHeadings[] = {"Hits",     " %d-number matches (%.0n)", "Out ",     "Average ",
                                 "Median ",  "Longest ",                  "Out/Med ", "Sum "};

const QColor kSortFrom(0xFF, 0xFF, 0x00); // yellow
const QColor kSortTo(0x91, 0x91, 0xFF);

int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

std::function<std::unique_ptr<tSearchProgress>()>& TChart9::ProgressFactory() {
    static std::function<std::unique_ptr<tSearchProgress>()> factory;
    return factory;
}

TChart9::TChart9() {
    acChangeBest = new QAction(QStringLiteral("Change Best Size"), this);
    acChangeBest->setObjectName(QStringLiteral("acChangeBest"));
    acChangeBest->setProperty("category", QStringLiteral("Misc"));
    connect(acChangeBest, &QAction::triggered, this, [this] { acChangeBestExecute(); });
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addAction(acChangeBest);
    ChangeBestSize1 = acChangeBest;
    // After the base form's own pop-up step.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });

    tabset1->setMouseTracking(true);
    tabset1->installEventFilter(this);

    Grid->OnGetDisplText = [this](int col, int row, QString& text) { GridGetDisplText(col, row, text); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { GridGetCellGradient(col, row, look); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
}

TChart9::~TChart9() {
    // The chart's own teardown, when nothing ran it before (the base destructor can only run its own).
    Teardown();
    if (Chart9Form == this) Chart9Form = nullptr;
}

// ---- Creation and teardown -----------------------------------------------------------------------------

void TChart9::FormCreate() {
    setProperty("helpContext", 10901);
    fFilled = false;
    HookTabChange(false);
    SetTabsetTag(9);
    Chart9Form = this;
    TChartForm::FormCreate();
    tHvh* h = History();
    if (!h) return;

    // One bonus number per drawing: no bonus-only view; a history in that mode shows bonus numbers off
    // while the chart is open (the registry gives the mode back when the last forcing chart closes).
    if (h->BonusPerDrawing() == 1) {
        SetToolbarButtons(ToolbarMask() & ~(1u << 4));
        tChartSet* set = ChartSet();
        const int userMode = set ? set->UserBonusMode(*h) : int(h->BonusMode());
        if (userMode == bmBonusOnly) {
            if (set)
                set->ForceBonusMode(this, bmLeftOut);
            else
                h->SetBonusMode(bmLeftOut);
        }
        SetBonusMode(h->BonusMode());
    }

    for (int i = 0; i <= h->NumbersAnalysed() - 2; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, TabCaption(i));
    }
    tabset1->setCurrentIndex(0);
    SetShownTab(-1);
    HookTabChange(true);

    tConfigData* cfg = ConfigData();
    const QString folder = cfg ? cfg->GetIniFolder() : QDir::tempPath();
    fSearch = std::make_unique<tCompanionSearch>(*h, folder, [this]() -> std::unique_ptr<tSearchProgress> {
        if (ProgressFactory()) return ProgressFactory()();
        return std::make_unique<TProgressForm>(this);
    });
    // A damaged 0 or negative count would size the store to nothing: read as at least 11.
    fBestCount = cfg ? cfg->GetIntegerIn(kSection, kBestCount, DefaultBestCount, 11, INT_MAX - 1)
                     : DefaultBestCount;
    fSearch->SetBestCount(fBestCount);
    fSearch->SetPauseWhenDone(cfg && cfg->GetBool(kSection, kProgressWait, false));
    fSearch->BeforeSearch = [this] {
        // The empty grid under the progress window: its heading tells what is searched.
        Grid->SetRowCount(2);
        Grid->SetRowSelect(false);
        Grid->SetColCount(8);
        for (int c = 0; c < 8; ++c)
            Grid->SetCell(c, 0, headingText(c));
        Grid->SetCell(1, 0, Fmt(QStringLiteral("%d-number matches"), {comboSize()}));
        Grid->viewport()->repaint();
    };
    // The first search runs when the window is first shown: by then the registry holds the chart, so
    // closing every chart during that search reaches it too.
}

void TChart9::showEvent(QShowEvent* event) {
    TChartForm::showEvent(event);
    if (fFirstShown || !fSearch) return;
    fFirstShown = true;
    FillGrid();
}

void TChart9::FormDestroy() {
    const bool busy = fSearch && fSearch->Searching();
    if (tChartSet* set = ChartSet()) set->ReleaseBonusMode(this);
    tConfigData* cfg = ConfigData();
    if (cfg && fSearch) {
        cfg->SetBool(kSection, kProgressWait, fSearch->PauseWhenDone(), false);
        // Written with the default 0, so the key stays in the file once written.
        cfg->SetInteger(kSection, kBestCount, fBestCount, 0);
    }
    if (busy) {
        // Closing every chart while the search runs: the search stops at its next step, and the form, its
        // store and its cache stay until the search has returned; then the form deletes itself.
        fSearch->CancelSearch();
        fDeleteWhenIdle = true;
    } else {
        fSearch.reset();
        if (tHvh* h = History()) tMapArray().swap(h->NumberSets());
    }
    fFilled = false;
    if (Chart9Form == this) Chart9Form = nullptr;
    TChartForm::FormDestroy();
}

bool TChart9::FormCloseQuery() {
    if (fSearch && fSearch->Searching()) {
        // The search runs further down the stack and uses the form: it stops at its next step, and the
        // close is done once it has returned.
        fSearch->CancelSearch();
        fCloseWhenIdle = true;
        return false;
    }
    return true;
}

bool TChart9::TabChangeAllowed(int) {
    return !(fSearch && fSearch->Searching());
}

bool TChart9::FormKeyPress(QChar key) {
    const QChar upper = key.toUpper();
    if (upper >= QLatin1Char('A') && upper <= QLatin1Char('P')) {
        const int tab = upper.unicode() - 'A' + 1;
        if (tab < tabset1->count()) {
            if (tab != tabset1->currentIndex() && TabChangeAllowed(tab)) tabset1->setCurrentIndex(tab);
            return true;
        }
    }
    return TChartForm::FormKeyPress(key);
}

// ---- Tabs ------------------------------------------------------------------------------------------------

QString TChart9::TabCaption(int i) {
    if (i == 0) return QStringLiteral("9: Pairs");
    return Fmt(QStringLiteral("%s: %s"), {QString(QChar(64 + i)), tConfigData::ComboSizeName(i + 2)});
}

QString TChart9::TabHint(int i) const {
    const tHvh* h = History();
    if (!h) return {};
    const int k = i + 2;
    const int H = HighestNumber();
    const int N = h->NumbersAnalysed();
    const std::int64_t all = CombinationsRounded(H, k);
    return Fmt(QStringLiteral("This tab shows all companion %d's repeated at least once. The %d numbers used in "
                              "this lottery could make as many as %s (%.0n) unique companion %d's.\r\r"),
               {k, H, LargeCountText(all), double(all), k}) +
           Fmt(QStringLiteral("This includes all %d-number combinations. Each %d number combination could "
                              "decompose into as many as %.0n %d-number sub combinations, and each of those "
                              "must be checked in each of the %s drawings. This could take a lot of time."),
               {k, N, double(CombinationsRounded(N, k)), k, FormatInteger(h->RangeCount())});
}

void TChart9::tabset1Changed() {
    if (!fFilled) return;
    fFilled = false;
    if (ShownTab() >= 0 && ShownTab() < tabset1->count()) SetTabCaption(ShownTab(), TabCaption(ShownTab()));
    SetTabCaption(tabset1->currentIndex(), TabCaption(tabset1->currentIndex()));
    FillGrid();
}

void TChart9::tabset1MouseMove(const QPoint& pos) {
    const int tab = tabset1->tabAt(pos);
    const QString hint = tab >= 0 ? TabHint(tab) : QString();
    if (hint == tabset1->toolTip()) return;
    tabset1->setToolTip(hint);
    // The hint of the tab left behind must not stay up for the new one.
    QToolTip::hideText();
}

bool TChart9::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabset1 && event->type() == QEvent::MouseMove)
        tabset1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return TChartForm::eventFilter(watched, event);
}

// ---- Searching and filling ---------------------------------------------------------------------------------

int TChart9::comboSize() const {
    return std::max(0, tabset1->currentIndex()) + 2;
}

void TChart9::Recalc() {
    FillGrid();
}

void TChart9::FillGrid() {
    if (!fSearch) return;
    const int tab = tabset1->currentIndex();
    if (fSearch->Searching()) {
        // A range or bonus change while the search runs: the search serves it once it ends.
        fSearch->SearchCompanions(tab);
        return;
    }
    fFilled = false;
    SetSection(kSection);
    TChartForm::FillGrid();

    ++fSearchDepth;
    fSearch->SearchCompanions(tab);
    --fSearchDepth;
    if (fDeleteWhenIdle) {
        // Torn down while the search ran; nothing of the form is used after this.
        if (fSearchDepth == 0) deleteLater();
        return;
    }
    if (fCloseWhenIdle) {
        // Closed while the search ran: closed now that nothing of the search is on the stack.
        if (fSearchDepth == 0) {
            fCloseWhenIdle = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
        return;
    }
    // A request that came in during a search the user cancelled: served now.
    if (fSearch->LastSearchCancelled() && fSearch->RecomputePending()) {
        FillGrid();
        return;
    }
    ShowResults();
}

void TChart9::setColumnWidths(int k) {
    const QFont cellFont = Grid->CellFont();
    const QFont hdgFont = Grid->FixedFont();
    auto widest = [&](const QString& text) { return std::max(textWidth(hdgFont, text), textWidth(cellFont, text)); };
    for (int c = 0; c < 8; ++c) {
        const QString heading = headingText(c);
        int w = widest(heading.toUpper());
        if (c == 1) {
            w = std::max(w, widest(heading + QStringLiteral("##")));
            w = std::max(w, widest(QStringLiteral("###") + QStringLiteral("-99").repeated(k - 1)));
        } else if (c == 2) {
            w = std::max(w, widest(QStringLiteral("#####x")));
        }
        Grid->SetColWidth(c, w);
    }
    Grid->SetDefaultRowHeight(std::max(QFontMetrics(hdgFont).height(), QFontMetrics(cellFont).height()));
}

void TChart9::ShowResults() {
    if (!fSearch) return;
    fFilled = false;
    const tDataStorage& store = fSearch->Store();
    const int k = comboSize();
    const int count = store.Count();
    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetColCount(8);
    Grid->SetRowCount(count > 0 ? count + 1 : 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // The headings come from the display-text handler like every other cell: a stored text would make
    // the grid keep a text slot for every row of its column.
    fHeading1 = Fmt(QString::fromLatin1(kHeadings[1]), {k, double(count)});
    setColumnWidths(k);
    Grid->SetRowSelect(true);
    Grid->EndUpdate();
    if (tConfigData* cfg = ConfigData()) Grid->SetShowHints(cfg->ShowHints());
    SetShownTab(tabset1->currentIndex());
    LoadColWidths();
    fFilled = true;
    Grid->SetCursor(std::clamp(Grid->Col(), 1, 7), SavedRow());
    Grid->show();
    Grid->Invalidate();
}

// ---- Grid ------------------------------------------------------------------------------------------------

QString TChart9::headingText(int col) const {
    if (col == 1 && !fHeading1.isEmpty()) return fHeading1;
    return col >= 0 && col < 8 ? QString::fromLatin1(kHeadings[col]) : QString();
}

void TChart9::GridGetDisplText(int col, int row, QString& text) const {
    if (!fFilled || !fSearch) return;
    if (row == 0) {
        text = headingText(col);
        return;
    }
    const tComboRecord r = fSearch->Store().ShownAt(row);
    if (!r) return;
    switch (col) {
    case 0:
        text = r.Hits() > 0 ? FormatInteger(r.Hits()) : QString();
        break;
    case 1:
        text = NumbersToDashText(std::span<const std::uint8_t>(r.Key(), std::size_t(r.Width()))) +
               QStringLiteral("  ");
        break;
    case 2:
        text = FormatInteger(r.GamesOut());
        break;
    case 3:
        text = Fmt(QStringLiteral("%.2f"), {r.AverageSkip100() / 100.0});
        break;
    case 4:
        text = Fmt(QStringLiteral("%.1f"), {r.MedianSkip100() / 100.0});
        break;
    case 5:
        text = FormatInteger(r.LongestSkip());
        break;
    case 6:
        text = r.MedianSkip100() == 0
                   ? QStringLiteral("0.00")
                   : Fmt(QStringLiteral("%.2f"), {r.GamesOut() / (r.MedianSkip100() / 100.0)});
        break;
    case 7:
        text = QString::number(r.KeySum()) + QLatin1Char(' ');
        break;
    default:
        break;
    }
}

void TChart9::GridGetCellGradient(int col, int row, ui::CellLook& look) const {
    if (row != 0 || !fSearch || col != fSearch->Store().SortColumn()) return;
    const bool down = fSearch->Store().Direction() == 1;
    look.background = down ? kSortFrom : kSortTo;
    look.gradientTo = down ? kSortTo : kSortFrom;
}

Qt::Alignment TChart9::GridGetAlignment(int col, int) const {
    return (col == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

QString TChart9::rowNumbers(int row) const {
    return Grid->DisplayText(1, row).trimmed();
}

QString TChart9::GridGridHint(int col, int row) const {
    if (!fFilled || !fSearch) return {};
    if (row == 0) {
        const int k = comboSize();
        QString hint;
        switch (col) {
        case 0:
            hint = QStringLiteral("This column shows how many times the companions in the next column were found "
                                  "in the currently selected range of history.");
            break;
        case 1: {
            const int H = HighestNumber();
            const std::int64_t all = CombinationsRounded(H, k);
            hint = Fmt(QStringLiteral("This column shows which companion %d's repeated at least once. The %d "
                                      "numbers used in this lottery could make as many as %s (%.0n) unique "
                                      "companion %d's."),
                       {k, H, LargeCountText(all), double(all), k});
            break;
        }
        case 2:
            hint = QStringLiteral(
                "This column shows how many drawings were skipped since the last hit of this row's combination.");
            break;
        case 3:
            hint = QStringLiteral("This is the average skips between hits for this row's combination.");
            break;
        case 4:
            hint = QStringLiteral("Half the hits for this combination had skips less then this value and half more.");
            break;
        case 5:
            hint = QStringLiteral("This is the longest this row's combination went without hitting.");
            break;
        case 7:
            hint = QStringLiteral("This is the sum of the numbers in this row's combination.");
            break;
        default:
            break;
        }
        return hint + (col == fSearch->Store().SortColumn()
                           ? QStringLiteral("\r\rClick to reverse the sort by this column.")
                           : QStringLiteral("\r\rClick to sort by this column."));
    }
    if (col == 1 && ParseLooseInteger(Grid->DisplayText(0, row)) > 0)
        return Fmt(QStringLiteral("Click to see hits with %s."), {rowNumbers(row)});
    return {};
}

void TChart9::GridClickCell(int col, int row) {
    // While a search fills the store, neither sorting nor reading it is safe.
    if (!fFilled || !fSearch || fSearch->Searching()) return;
    tDataStorage& store = fSearch->Store();
    if (row == 0) {
        if (col < 0 || col > 7) return;
        if (col == store.SortColumn()) {
            store.SetSortDirection(-store.Direction());
        } else {
            store.SortBy(col);
            // Numbers: the smallest combination first.
            if (col == 1) store.SetSortDirection(-1);
        }
        Grid->Invalidate();
        return;
    }
    if (col == 1 && ParseLooseInteger(Grid->DisplayText(0, row)) > 0) {
        ShowHitWithCell(rowNumbers(row), comboSize(), false);
        raise();
        activateWindow();
    }
}

// ---- Best count ------------------------------------------------------------------------------------------

bool TChart9::PauseWhenDone() const {
    return fSearch && fSearch->PauseWhenDone();
}

void TChart9::PopupMenu1Popup() {
    ChangeBestSize1->setText(Fmt(QStringLiteral("Change Best Size (Cur = %d)"), {fBestCount}));
}

void TChart9::acChangeBestExecute() {
    QString value = QString::number(fBestCount);
    if (ExecuteInputForm(Chart9Form ? Chart9Form : this, QStringLiteral("Change How Size of Best n"),
                         Fmt(QStringLiteral("Enter New Value for how many combinations to show (Default = %d)"),
                             {DefaultBestCount}),
                         value, QString(), [this](const QString& typed) -> tInputRefusal {
                             const int v = ParseLooseInteger(typed);
                             if (InputHasNumber(typed) && v > 10 && v < INT_MAX) return {};
                             return {windowTitle(),
                                     Fmt(QStringLiteral("The number of combinations to show is from 11 to %d."),
                                         {INT_MAX - 1}),
                                     ui::Icon::Information};
                         }) == 0)
        return;
    // The check let through only counts above 10.
    SetBestCount(ParseLooseInteger(value));
}

bool TChart9::SetBestCount(int count) {
    if (!fSearch || fSearch->Searching()) return false;
    fBestCount = count;
    // Also invalidates the cache: the next search rebuilds the number sets and starts an empty cache.
    fSearch->SetBestCount(count);
    if (tConfigData* cfg = ConfigData()) {
        cfg->SetInteger(kSection, kBestCount, count, 0);
        cfg->SetModified(true);
    }
    FillGrid();
    return true;
}

// ---- Printing --------------------------------------------------------------------------------------------

void TChart9::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    if (!h) return;
    const int tab = tabset1->currentIndex();
    const QString title = Fmt(QStringLiteral("9%s. Companion %s\r%s (%s)"),
                              {tab <= 0 ? QString() : QString(QChar(64 + tab)),
                               tConfigData::ComboSizeName(tab + 2), h->GameName(), h->BareFileName()});
    PrintGridTab(title, QStringLiteral("9"), true, showDialog != 0);
}
