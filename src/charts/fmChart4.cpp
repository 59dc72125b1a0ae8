// Chart 4's form: its tabs, the grid of drawings since each number's hits, the patterns and picks, the
// painted views, their settings, keys, export and printing.
#include "fmChart4.h"

#include "DialogService.h"
#include "Fmt.h"
#include "FontRecord.h"
#include "HintWindow.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmChart4View.h"
#include "fmExport.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uChart4Print.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

using namespace chart4;

namespace {

const tChartRegistration registration(4, [] { return new TChart4; });

const QString kSection = QStringLiteral("chart4");
const QStringList kTabCaptions{QStringLiteral("4. Orrumel Chart ®"),
                               QStringLiteral("4a. - Abbreviated Chart"),
                               QStringLiteral("4b. - Numeric Chart")};

} // namespace

TChart4::TChart4(QWidget* parent) : TChartForm(parent), fStats(nullptr) {
    struct Row {
        QAction** action;
        const char* name;
        const char* caption;
        const char* category;
        bool visible;
    };
    const Row rows[] = {
        {&acScalePatterns, "acScalePatterns", "Scale Stock Market Patterns", "Options", false},
        {&acShowHits, "acShowHits", "Show Hits vs Over/Under", "Options", false},
        {&acHide4aGuide, "acHide4aGuide", "Hide 4a Vertical Guide", "Layout", false},
        {&acHilightHits, "acHilightHits", "Hilight Hits ('##')", "Options", true},
    };
    for (const Row& r : rows) {
        auto* a = new QAction(QString::fromUtf8(r.caption), this);
        a->setObjectName(QLatin1String(r.name));
        a->setProperty("category", QString::fromLatin1(r.category));
        a->setCheckable(true);
        a->setVisible(r.visible);
        addAction(a);
        PopupMenu1->addAction(a);
        *r.action = a;
    }

    View = new TChart4View(pnMain);
    View->hide();
    pnMain->layout()->addWidget(View);
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    View->OnRightClick = [this](bool heading) { SetHeadingClicked(heading); };
    connect(View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(View->mapToGlobal(pos)); });

    connect(acScalePatterns, &QAction::triggered, this, &TChart4::acScalePatternsExecute);
    connect(acShowHits, &QAction::triggered, this, &TChart4::acShowHitsExecute);
    connect(acHilightHits, &QAction::triggered, this, &TChart4::acHilightHitsExecute);
    connect(acHide4aGuide, &QAction::triggered, this, &TChart4::acHide4aGuideExecute);
    connect(acGridHints, &QAction::triggered, this, [this](bool on) { View->SetShowHints(on); });
    // Bands on tab 0 are the chart's own column bands; export of tabs 1 and 2 takes the views' texts.
    disconnect(acShowBands, &QAction::triggered, this, nullptr);
    connect(acShowBands, &QAction::triggered, this, &TChart4::acShowBandsExecute);
    disconnect(acExport, &QAction::triggered, this, nullptr);
    connect(acExport, &QAction::triggered, this, &TChart4::acExportExecute4);

    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText4(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint4(col, row); };
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) { gridCellColor(col, row, look); };
    Grid->OnGetAlignment = [this](int col, int row) { return gridAlignment(col, row); };
    Grid->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown(e); };
}

TChart4::~TChart4() {
    // This chart's own teardown runs while it is still a TChart4; the views read the texts, so they go first.
    Teardown();
    delete View;
    View = nullptr;
}

int TChart4::currentTab() const {
    return tabset1->currentIndex();
}

void TChart4::FormCreate() {
    fGridReady = false;
    HookTabChange(false);
    SetTabsetTag(4);
    TChartForm::FormCreate();
    fStats = tSkipStats(History());
    fStats.Build();
    fTexts = std::make_unique<tViewTexts>(*History(), fStats, [this](int n) { return NumberText(n); });
    fTexts->Patterns = &fPatterns;
    View->SetSource(fTexts.get());
    for (const QString& caption : kTabCaptions)
        tabset1->addTab(caption);
    tabset1->setCurrentIndex(0);
    HookTabChange(true);
    tConfigData* cfg = ConfigData();
    acScalePatterns->setChecked(cfg ? cfg->ScaleChart4 : true);
    fShowHits = cfg ? cfg->GetBool(kSection, QStringLiteral("showhits"), false) : false;
    fHilightHits = cfg ? cfg->GetBool(kSection, QStringLiteral("hilighthits"), true) : true;
    acShowHits->setChecked(fShowHits);
    acHilightHits->setChecked(fHilightHits);
    fTexts->ShowHits = fShowHits;
    SetHideGuide(cfg ? cfg->GetBool(kSection, QStringLiteral("hide4aguide"), false) : false);
    Recalc();
    SetShownTab(-1);
}

void TChart4::FormDestroy() {
    SaveViewSettings();
    if (View) View->Hints()->HideHint();
    TChartForm::FormDestroy();
}

// ---- Computation -----------------------------------------------------------------------------------------

void TChart4::Recalc() {
    fGridReady = false;
    tHvh* h = History();
    fStats.Build();
    fPatterns = ComputePatterns(fStats, *h, acScalePatterns->isChecked());
    InitQindlePicks(fPicks, h->RangeFirst(), h->RangeLast());
    for (int n = 1; n < int(fPicks.flags.size()) && n <= 100; ++n)
        fPicks.flags[std::size_t(n)] = fPatterns.Picked[std::size_t(n)];
    fPicks.PickCount = fPatterns.PickCount;
    fPicks.CorrectCount = fPatterns.CorrectCount;
    StoreQindlePicks('4', fPicks);
    ShowPicksCount(fPicks);
    FillGrid();
}

QString TChart4::NumberText(int n) const {
    return NumberCellText(n, fPicks);
}

// ---- Tabs and filling ----------------------------------------------------------------------------------

void TChart4::FillGrid() {
    SaveViewSettings();
    const int tab = currentTab();
    SetSection(tab == 1 ? QStringLiteral("chart4a") : tab == 2 ? QStringLiteral("chart4b") : kSection);
    setProperty("helpContext", tab == 1 ? 10402 : tab == 2 ? 10403 : 10401);
    TChartForm::FillGrid();
    const bool view = tab == 1 || tab == 2;
    View->setVisible(view);
    Grid->setVisible(!view);
    if (view)
        SetupView(tab);
    else
        FillGrid0();
}

void TChart4::tabset1Changed() {
    const int tab = currentTab();
    SetGraphTitle(tabset1->tabText(tab));
    fGridReady = false;
    fExportMode = false;
    acHilightHits->setVisible(tab == 0);
    acHide4aGuide->setVisible(tab == 1);
    acScalePatterns->setVisible(tab == 1);
    acShowHits->setVisible(tab == 1 || tab == 2);
    FillGrid();
}

void TChart4::FillGrid0() {
    tHvh* h = History();
    tConfigData* cfg = ConfigData();
    const int H = HighestNumber();
    Grid->BeginUpdate();
    Grid->ClearCells();
    Grid->SetRowCount(h->RangeCount() + 2);
    Grid->SetColCount(H + 2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(2);
    Grid->SetFooterRows(1);
    Grid->SetCellFont(Grid->FixedFont());
    const QFont head = Grid->FixedFont();
    QFont headBold = head;
    headBold.setBold(true);
    const QFontMetrics fm(headBold);
    Grid->SetColWidth(0, fm.horizontalAdvance(QStringLiteral("%DRAW")));
    Grid->SetColWidth(1, fm.horizontalAdvance(QStringLiteral("# ") + h->DrawingDateText(h->RangeLast())));
    Grid->SetDefaultRowHeight(fm.height() * 10 / 8);
    const int numberWidth = fm.horizontalAdvance(QStringLiteral("+####*"));
    for (int c = 2; c < H + 2; ++c)
        Grid->SetColWidth(c, numberWidth);
    Grid->SetRowSelect(true);
    const bool bands = cfg ? cfg->GetBool(kSection, QStringLiteral("gridbands"), true) : true;
    SetBandsWanted(bands);
    SetBandsMode(bands ? 2 : 0);
    acShowBands->setChecked(bands);
    LoadColWidths();
    const bool horz = cfg ? cfg->GetBool(kSection, QStringLiteral("horzlines"), false) : false;
    const bool vert = cfg ? cfg->GetBool(kSection, QStringLiteral("vertlines"), true) : true;
    Grid->SetGridLines(horz, vert);
    acHorzLines->setChecked(horz);
    acVertLines->setChecked(vert);
    Grid->EndUpdate();
    fGridReady = true;
    Grid->show();
    Grid->SetCursor(SavedCol(), Grid->LastDataRow());
    Grid->ShowRowAtBottom(Grid->LastDataRow());
    Grid->Invalidate();
    Grid->setFocus();
}

void TChart4::SetupView(int tab) {
    tConfigData* cfg = ConfigData();
    const QString section = tab == 1 ? QStringLiteral("chart4a") : QStringLiteral("chart4b");
    tChart4Look look;
    look.CellFont = Grid->CellFont();
    if (cfg) {
        const tFontSetting def = ui::RecordFromFont(Grid->CellFont(), Grid->Colors().cellText);
        QColor color;
        look.CellFont =
            ui::FontFromRecord(cfg->ReadFontRecordLoose(section, QStringLiteral("font"), def), &color);
        look.Text = color;
        look.HideGridBands = cfg->HideGridBands;
    }
    look.HeadingFont = Grid->FixedFont();
    const ui::GridColors& colors = Grid->Colors();
    look.Heading = colors.fixed;
    look.HeadingTo = colors.fixedTo;
    look.Band1 = colors.band1;
    look.Band2 = colors.band2;
    View->SetLook(look);
    auto key = [&](const char* name) {
        return cfg ? cfg->GetBool(section, QLatin1String(name), true) : true;
    };
    const bool horz = key("horzlines"), vert = key("vertlines"), bands = key("gridbands");
    acHorzLines->setChecked(horz);
    acVertLines->setChecked(vert);
    acShowBands->setChecked(bands);
    View->SetLines(horz, vert, bands);
    fTexts->ShowHits = fShowHits;
    View->SetShowHints(acGridHints->isChecked());
    if (tab == 1)
        View->Setup4a();
    else
        View->Setup4b();
    View->setFocus();
}

void TChart4::RefreshView() {
    if (!View || View->isHidden()) return;
    View->SetLines(acHorzLines->isChecked(), acVertLines->isChecked(), acShowBands->isChecked());
    View->Relayout();
}

void TChart4::SaveViewSettings() {
    tConfigData* cfg = ConfigData();
    if (ShownTab() >= 0 && cfg) {
        if (ShownTab() == 0) {
            cfg->SetBool(kSection, QStringLiteral("horzlines"), Grid->HorzLines(), false);
            cfg->SetBool(kSection, QStringLiteral("vertlines"), Grid->VertLines(), true);
            cfg->SetBool(kSection, QStringLiteral("gridbands"), BandsOn(), true);
        } else {
            const QString section = ShownTab() == 1 ? QStringLiteral("chart4a") : QStringLiteral("chart4b");
            cfg->SetBool(section, QStringLiteral("horzlines"), acHorzLines->isChecked(), true);
            cfg->SetBool(section, QStringLiteral("vertlines"), acVertLines->isChecked(), true);
            cfg->SetBool(section, QStringLiteral("gridbands"), acShowBands->isChecked(), true);
        }
    }
    SetShownTab(currentTab());
}

// ---- Tab 0's cells ---------------------------------------------------------------------------------------

QString TChart4::GridGetDisplText4(int col, int row) const {
    if (!fGridReady || !Grid->IsCell(col, row)) return {};
    const int tab = currentTab();
    if (tab != 0) {
        if (!fExportMode) return {};
        // The hidden grid mirrors the view from its current top row and first column.
        const tViewLayout& l = View->Layout();
        return tab == 1 ? fTexts->Cell4a(l, col, row) : fTexts->Cell4b(l, col, row);
    }
    const tHvh* h = History();
    const int last = Grid->RowCount() - 1;
    if (row == 0 || row == last) {
        if (col == 0) return QStringLiteral(" Draw#");
        if (col == 1) return QStringLiteral("Date");
        const QString text = NumberText(col - 1);
        return text.contains(u'*') || text.contains(u'+') ? QStringLiteral(" ") + text : text;
    }
    const int d = h->RangeFirst() + row - 1;
    if (d > h->RangeLast()) return {};
    if (col == 0) return QString::number(d);
    if (col == 1) return h->DrawingDateText(d);
    const int n = col - 1;
    const int count = h->DrawsBackToHit(n, d);
    if (count > 0) return FormatIntegerEx(count, 0);
    switch (h->HitKindAt(n, d)) {
    case 1:
        return QStringLiteral("<p align=\"center\"><b>##</b></p>");
    case 2:
        return h->HasSeparateBonusPool() ? QStringLiteral("<b>pb</b>") : QStringLiteral("<b>bn</b>");
    case 3:
        return QStringLiteral("<b>dn</b>");
    default:
        return FormatIntegerEx(count, 0);
    }
}

void TChart4::gridCellColor(int col, int row, ui::CellLook& look) const {
    if (BandsMode() == 2 && col >= Grid->FixedCols() && (col - Grid->FixedCols()) % 2 == 1 &&
        !Grid->IsFixedCell(col, row))
        look.background = QColor(0xE9, 0xE9, 0xE9);
    if (currentTab() == 0 && fHilightHits && row > 0 && row < Grid->RowCount() - 1 && col >= 2 &&
        GridGetDisplText4(col, row).contains(QStringLiteral("##")))
        look.background = Qt::yellow;
}

Qt::Alignment TChart4::gridAlignment(int col, int row) const {
    const int tab = currentTab();
    if (tab == 0 || !fExportMode) return Qt::AlignCenter;
    if (tab == 2) return row == 0 && col < 3 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    Qt::Alignment a = col < 3 ? Qt::AlignRight : Qt::AlignLeft;
    return a | (row == 0 ? Qt::AlignBottom : Qt::AlignVCenter);
}

QString TChart4::GridGridHint4(int col, int row) const {
    if (!fGridReady || currentTab() != 0 || !Grid->IsCell(col, row)) return {};
    const tHvh* h = History();
    const int last = Grid->RowCount() - 1;
    QString bonusName = h->BonusCaption();
    if (!bonusName.contains(QStringLiteral("number"), Qt::CaseInsensitive))
        bonusName += QStringLiteral(" number");
    if (row == 0 || row == last) {
        if (col == 0)
            return QStringLiteral(
                "Drawing numbers relative to this file.\r\rNote: this will not necessarily match the drawing "
                "numbers for some lotteries. This is only a record number or index of the drawings in this "
                "file. "
                "If a drawing were inserted or deleted all the drawing numbers below that in the file would "
                "change.");
        if (col == 1)
            return QStringLiteral("Date of Drawing.\r\rThe format of this information is controlled by your "
                                  "windows regional settings for the short date format.");
        const int n = col - 1;
        QString text =
            QStringLiteral("This column represents the running tally of games skipped for lotto # ") +
            TwoDigitText(n) +
            QStringLiteral(". The following identify the type of hits:\r\r  ## indicates a hit as a "
                           "main number,\r  bn indicates a hit as a bonus number\r  pb indicates a "
                           "hit as a powerball number.\r  dn indicates a double hit as a main number "
                           "and as the powerball\r  number.");
        const QString shown = GridGetDisplText4(col, row);
        if (shown.contains(u'*'))
            text += Fmt(
                QStringLiteral("\r\rThe * after this number indicates #%s is a Qindlepick for chart 4. (%s)"),
                {TwoDigitText(n), PatternName(fPatterns.Code[std::size_t(std::min(n, 100))])});
        if (shown.contains(u'+'))
            text += Fmt(QStringLiteral("\n\nThe plus indicates #%.2d hit in the next drawing, #%d."),
                        {n, h->RangeLast() + 1});
        return text;
    }
    const int d = h->RangeFirst() + row - 1;
    if (d > h->RangeLast()) return {};
    const QString date = QLocale().toString(h->DrawingDate(d), QStringLiteral("MMM d, yyyy"));
    if (col == 0)
        return Fmt(
            QStringLiteral("This row shows the drawings skipped (i.e. games out) of each lotto number for "
                           "drawing number %d on %s."),
            {d, date});
    if (col == 1) {
        QString text = Fmt(QStringLiteral("Drawing %d of %s was:\r%s"),
                           {d, h->DrawingDateText(d), h->DrawingNumbersText(d)});
        for (int k = 1; k <= h->BonusPerDrawing(); ++k)
            if (const int b = h->BonusNumberShown(d, k); b != 0)
                text += QStringLiteral(" ") + TwoDigitText(b);
        return text;
    }
    const int n = col - 1;
    const int count = h->DrawsBackToHit(n, d);
    if (count > 0)
        return Fmt(QStringLiteral("The number %d %s out %d games on %s."),
                   {n, d == h->RangeLast() ? QStringLiteral("is") : QStringLiteral("was"), count, date});
    QString kind;
    if (h->BonusPerDrawing() > 0) {
        switch (h->HitKindAt(n, d)) {
        case 1:
            kind = QStringLiteral(" as a main number");
            break;
        case 2:
            kind = Fmt(QStringLiteral(" as a %s"), {bonusName});
            break;
        case 3:
            kind = Fmt(QStringLiteral(" as a main number AND as a %s"), {bonusName});
            break;
        default:
            break;
        }
    }
    const int before = d > h->RangeFirst() ? h->DrawsBackToHit(n, d - 1) : 0;
    const QString after = d == h->RangeFirst() || before == 0
                              ? QStringLiteral("also hitting in the previous drawing")
                              : Fmt(QStringLiteral("being out %d drawings"), {before});
    return Fmt(QStringLiteral("The number %d hit%s in drawing %d after %s."), {n, kind, d, after});
}

// ---- Actions ---------------------------------------------------------------------------------------------

void TChart4::acScalePatternsExecute() {
    if (tConfigData* cfg = ConfigData()) cfg->SetScaleChart4(acScalePatterns->isChecked());
    Recalc();
}

void TChart4::acShowHitsExecute() {
    fShowHits = acShowHits->isChecked();
    if (tConfigData* cfg = ConfigData())
        cfg->SetBool(kSection, QStringLiteral("showhits"), fShowHits, !fShowHits);
    FillGrid();
}

void TChart4::acHilightHitsExecute() {
    fHilightHits = acHilightHits->isChecked();
    if (tConfigData* cfg = ConfigData())
        cfg->SetBool(kSection, QStringLiteral("hilighthits"), fHilightHits, true);
    Grid->Invalidate();
}

void TChart4::SetHideGuide(bool hide) {
    fHideGuide = hide;
    acHide4aGuide->setChecked(hide);
    View->SetHideGuide(hide);
}

void TChart4::acHide4aGuideExecute() {
    SetHideGuide(!fHideGuide);
    if (tConfigData* cfg = ConfigData())
        cfg->SetBool(kSection, QStringLiteral("hide4aguide"), fHideGuide, !fHideGuide);
}

void TChart4::acShowBandsExecute(bool on) {
    if (currentTab() != 0) {
        if (tConfigData* cfg = ConfigData()) cfg->SetGridBands(Section(), on);
        ShowBands(on);
        return;
    }
    tConfigData* cfg = ConfigData();
    SetBandsWanted(on && !(cfg && cfg->HideGridBands));
    SetBandsMode(BandsWanted() ? 2 : 0);
    Grid->Invalidate();
}

void TChart4::acExportExecute4() {
    const int tab = currentTab();
    if (tab == 0) {
        fGridReady = true;
        acExportExecute();
        return;
    }
    const int H = fStats.Highest();
    Grid->BeginUpdate();
    Grid->SetFooterRows(0);
    Grid->SetRowCount(H + 1);
    Grid->SetColCount(tab == 1 ? fStats.RangeCount() + 3 : fStats.MaxHits() + 3);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(3);
    Grid->EndUpdate();
    fExportMode = true;
    fGridReady = true;
    acExportExecute();
}

bool TChart4::FormKeyDown(int key) {
    const int tab = currentTab();
    if (tab != 1 && tab != 2) return false;
    return View->HandleKey(key);
}

// ---- Printing --------------------------------------------------------------------------------------------

void TChart4::PrintChart(std::uint8_t) {
    // The dialog always shows.
    switch (currentTab()) {
    case 0:
        PrintGrid(true);
        break;
    case 1:
    case 2:
        PrintChart4View(*fTexts, currentTab() == 2);
        break;
    default:
        break;
    }
}

void TChart4::PrintGrid(bool showDialog) {
    fGridReady = true;
    // The rows are the range's drawings: the dialog offers the last full page and a drawing range.
    PrintGridTab(QStringLiteral("4. Orrumel Chart®"), QStringLiteral("4"), true, showDialog, {}, rkLastPage,
                 History());
}
