// Chart L's window: the drawings tab with its sort, the gap and gap-total summaries, and printing.
#include "fmChartL.h"

#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"

#include <QLocale>
#include <QTabBar>

namespace {

const tChartRegistration registration(21, [] { return new TChartL; });

const char* const kSelected[] = {"L. Gaps Distribution", "L1. Gaps Summary", "L2. Gaps Graph", "L3. Gap Totals",
                                 "L4. Gaps Totals Graph"};
const char* const kShort[] = {"L. Gaps Chart", "L1. Summary", "L2. Gaps Graph", "L3. Totals", "L4. Totals Graph"};
const char* const kSections[] = {"chartL", "chartL1", "chartL2", "chartL3", "chartL4"};
const int kHelp[] = {12101, 12102, 12103, 12104, 12105};

tChartSet* chartSet() {
    tConfigData* cfg = ConfigData();
    return cfg ? static_cast<tChartSet*>(cfg->Charts.get()) : nullptr;
}

} // namespace

void TChartL::FormCreate() {
    HookTabChange(false);
    SetTabsetTag(21);
    TChartForm::FormCreate();
    tHvh* h = History();
    if (h && h->BonusPerDrawing() == 1) {
        SetToolbarButtons(ToolbarMask() & ~0x1Cu);
        // Main numbers only while the chart is open; the set gives the user's mode back, the history's
        // saved state untouched.
        if (tChartSet* set = chartSet()) {
            set->ForceBonusMode(this, 0);
            fForced = true;
        }
    }
    for (int i = 0; i < 5; ++i) {
        tabset1->addTab(QString());
        SetTabCaption(i, QString::fromLatin1(i == 0 ? kSelected[0] : kShort[i]));
    }
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    SetReady(true);
    if (h && h->BonusPerDrawing() > 0) SetToolbarButtons(ToolbarMask() & ~0x10u);
    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) -> Qt::Alignment {
        const int tab = tabset1->currentIndex();
        if (row == 0 || (tab == 0 && col == 2)) return Qt::AlignHCenter | Qt::AlignBottom;
        if (tab == 0 && col == 3) return Qt::AlignLeft | Qt::AlignBottom;
        return Qt::AlignRight | Qt::AlignBottom;
    };
    Recalc();
}

void TChartL::FormDestroy() {
    if (fForced)
        if (tChartSet* set = chartSet()) set->ReleaseBonusMode(this);
    TChartForm::FormDestroy();
}

void TChartL::tabset1Changed() {
    SetTabCaption(fShownTab, QString::fromLatin1(kShort[fShownTab]));
    fShownTab = tabset1->currentIndex();
    SetTabCaption(fShownTab, QString::fromLatin1(kSelected[fShownTab]));
    FillGrid();
}

void TChartL::Recalc() {
    const tHvh* h = History();
    if (!Ready() || !h) return;
    fStats.Recalc(*h);
    FillGrid();
}

void TChartL::RefreshView() {
    TChartForm::RefreshView();
    FillGrid();
}

void TChartL::FillGrid() {
    fFilled = false;
    const int tab = std::clamp(tabset1->currentIndex(), 0, 4);
    SetSection(QString::fromLatin1(kSections[tab]));
    TChartForm::FillGrid();
    setProperty("helpContext", kHelp[tab]);
    const tHvh* h = History();
    const bool graph = tab == 2 || tab == 4;
    peGraph1->setVisible(graph);
    Grid->setVisible(!graph);
    if (!h || graph) return;
    const int H = h->RangeHighestNumber(), P = fStats.P();
    ui::StringGrid& g = *Grid;
    g.BeginUpdate();
    g.SplitAllCells();
    if (tab == 0) {
        g.SetColCount(7);
        g.SetRowCount(int(fStats.RowOrder().size()) + 2);
        g.SetFixedCols(1);
        g.SetFooterRows(1);
    } else {
        g.SetColCount(tab == 1 ? 4 : 5);
        g.SetRowCount(std::max(H - P, 0) + 2);
        g.SetFixedCols(1);
        g.SetFooterRows(0);
    }
    g.SetFixedRows(1);
    g.EndUpdate();
    LoadColWidths();
    fFilled = true;
    g.Invalidate();
}

QString TChartL::GridGetDisplText(int col, int row) const {
    const tHvh* h = History();
    if (!fFilled || !h) return {};
    const int tab = tabset1->currentIndex();
    const int rangeCount = int(fStats.RowOrder().size());
    if (tab == 0) {
        static const char* const heads[] = {"DRAW", "DATE", "DAY", " DRAWING", "AVG", "MAX", "TOT"};
        if (row == 0) return QString::fromLatin1(heads[col]);
        if (row == rangeCount + 1) {
            if (rangeCount == 0) return {};
            switch (col) {
            case 3: return QStringLiteral("COLUMN AVERAGES  ");
            case 4: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfAverages() / rangeCount});
            case 5: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfLargest() / rangeCount});
            case 6: return Fmt(QStringLiteral("%.1n   "), {fStats.SumOfTotals() / rangeCount});
            default: return {};
            }
        }
        const int d = h->RangeFirst() + fStats.RowOrder()[std::size_t(row - 1)];
        const auto gaps = tChartLStats::GapsOf(*h, d, fStats.P());
        switch (col) {
        case 0: return QString::number(d) + QStringLiteral("  ");
        case 1: return h->DrawingDateText(d) + QStringLiteral("  ");
        case 2: return QLocale().dayName(h->DrawingDate(d).dayOfWeek(), QLocale::ShortFormat);
        case 3: {
            const int size = Grid->CellFont().pointSize() * 4 / 5;
            QString text;
            std::size_t gi = 0;
            const auto& nrs = gaps.numbers;
            for (std::size_t i = 0; i < nrs.size(); ++i) {
                if (nrs[i] == 0) continue;
                text += QString::asprintf("%.2d", nrs[i]);
                if (i + 1 < nrs.size() && nrs[i + 1] != 0 && gi < gaps.gaps.size())
                    text += QStringLiteral("<font color=\"clnavy\" size=\"%1\"><sup>-%2-</sup></font>")
                                .arg(size)
                                .arg(QString::asprintf("%.2d", gaps.gaps[gi++]));
            }
            return text;
        }
        case 4:
            return Fmt(QStringLiteral("%.1n  "),
                       {gaps.gaps.empty() ? 0.0 : double(gaps.total) / double(gaps.gaps.size())});
        case 5: return QString::number(gaps.largest) + QStringLiteral("  ");
        default: return QString::number(gaps.total) + QStringLiteral("  ");
        }
    }
    if (tab == 1) {
        static const char* const heads[] = {"GAPS", "TIMES", "- % -", "Cumulative"};
        if (row == 0) return QString::fromLatin1(heads[col]);
        const int g = row - 1;
        if (g > fStats.LargestGap()) return col == 0 ? QStringLiteral("%1  ").arg(g) : QStringLiteral("--  ");
        switch (col) {
        case 0: return QString::asprintf("%.2d  ", g);
        case 1: return QStringLiteral("%1  ").arg(fStats.GapFrequency(g));
        default:
            if (fStats.GapCount() == 0) return {};
            return Fmt(QStringLiteral("%.2n%%  "),
                       {(col == 2 ? fStats.GapFrequency(g) : fStats.GapCumulative(g)) * 100.0 / fStats.GapCount()});
        }
    }
    static const char* const heads[] = {"TOTAL", "TIMES", "- % -", "Cumulative", "Reverse"};
    if (row == 0) return QString::fromLatin1(heads[col]);
    const int t = row - 1;
    if (t < fStats.SmallestTotal() || t > fStats.LargestTotal())
        return col == 0 ? QStringLiteral("%1  ").arg(t) : QStringLiteral("--  ");
    switch (col) {
    case 0: return QStringLiteral("%1  ").arg(t);
    case 1: return QStringLiteral("%1  ").arg(fStats.TotalHistogram(t));
    default: {
        if (rangeCount == 0) return {};
        const int v = col == 2 ? fStats.TotalHistogram(t) : col == 3 ? fStats.TotalCumulative(t) : fStats.TotalReverse(t);
        return Fmt(QStringLiteral("%.2n%%  "), {v * 100.0 / rangeCount});
    }
    }
}

void TChartL::GridClickCell(int col, int row) {
    const tHvh* h = History();
    if (!fFilled || !h) return;
    const int tab = tabset1->currentIndex();
    if (tab == 0 && row == 0) {
        const int direction = col == fStats.SortColumn() ? -fStats.SortDirection() : 1;
        fStats.SortRows(*h, col, direction);
        Grid->Invalidate();
        return;
    }
    if (tab == 3 && col == 1 && row >= 1) {
        const int t = row - 1;
        const std::vector<int> draws = fStats.DrawingsWithTotal(*h, t);
        if (draws.empty()) return;
        ShowHitWithList(draws, QStringLiteral("%1 Drawings with Gap Total of %2").arg(draws.size()).arg(t));
        raise();
        activateWindow();
    }
}

void TChartL::PrintChart(std::uint8_t showDialog) {
    const int tab = tabset1->currentIndex();
    if (tab == 2 || tab == 4) {
        PrintGraphTab();
        return;
    }
    const QString code = tab == 0 ? QStringLiteral("L") : QStringLiteral("L%1").arg(tab);
    PrintGridTab(TabCaption(tab), code, true, showDialog != 0, {}, tab == 0 ? 2 : 3,
                 tab == 0 ? History() : nullptr);
}
