// The main window's grid commands: the In-Last counts, the grid's font and colours, its hint colour, and the
// recent files.
#include "Colors.h"
#include "DialogService.h"
#include "HintWindow.h"
#include "MainHistoryCalls.h"
#include "fmGridColors.h"
#include "fmMain.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>

namespace {

constexpr int kDefaultInLast5 = 5;
constexpr int kDefaultInLast10 = 10;

} // namespace

void TEvzeltMainForm::buildGridCommands() {
    acL5Draws = MakeCommand("acL5Draws", "Change In Last 5", &TEvzeltMainForm::acL5DrawsExecute);
    acL10Draws = MakeCommand("acL10Draws", "Change In L10 Draws", &TEvzeltMainForm::acL10DrawsExecute);
    acGridFont = MakeCommand("acGridFont", "Change Grid Font", &TEvzeltMainForm::acGridFontExecute);
    acCustomGridColors = MakeCommand("acCustomGridColors", "Customize Grid Colors (advanced)",
                                     &TEvzeltMainForm::acCustomGridColorsExecute);

    // The grid's pop-up menu; the window's menus fill it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    HistGrid->SetPopupMenu(PopupMenu1);
}

// ---- In-Last counts ---------------------------------------------------------------------------------------

void TEvzeltMainForm::SetInLast5(int n) {
    HistGrid->SetInLast5(n);
    acL5Draws->setText(QStringLiteral("Change In Last ") + QString::number(n));
}

void TEvzeltMainForm::SetInLast10(int n) {
    HistGrid->SetInLast10(n);
    acL10Draws->setText(QStringLiteral("Change In Last ") + QString::number(n));
}

void TEvzeltMainForm::acL5DrawsExecute() {
    const int n = HistGrid->AskInLast(HistGrid->InLast5(), kDefaultInLast5);
    if (n == 0) return;
    SetInLast5(n);
    InitGrid();
}

void TEvzeltMainForm::acL10DrawsExecute() {
    const int n = HistGrid->AskInLast(HistGrid->InLast10(), kDefaultInLast10);
    if (n == 0) return;
    SetInLast10(n);
    InitGrid();
}

// ---- Font and colours -------------------------------------------------------------------------------------

// The heading's font after a right click on the header row, else the cells' font.
void TEvzeltMainForm::acGridFontExecute() {
    const bool heading = HistGrid->HeadingClicked();
    QFont font = heading ? HistGrid->FixedFont() : HistGrid->CellFont();
    if (ui::dialogs().chooseFont(acGridFont->text(), font, this)) {
        if (heading)
            HistGrid->SetFixedFont(font);
        else
            HistGrid->SetCellFont(font);
        StoreGridLook();
    }
    InitGrid();
}

void TEvzeltMainForm::acCustomGridColorsExecute() {
    if (ExecuteGridColors()) InitGrid();
}

void TEvzeltMainForm::ApplyGridHintColor() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    ui::HintSettings hint = HistGrid->Hints()->Settings();
    hint.background = ui::ColorFromTColor(cfg->HintColor());
    HistGrid->Hints()->SetSettings(hint);
}

// ---- Recent files -----------------------------------------------------------------------------------------

void TEvzeltMainForm::AttachRecentFiles() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // Opening a history rebuilds the menu whose entry was clicked: the opening waits until the click is over.
    cfg->MruList()->AttachMenu(
        RecentFiles1,
        [this](int tag) {
            QMetaObject::invokeMethod(
                this, [this, tag] { acRecentExecute(tag); }, Qt::QueuedConnection);
        },
        this);
}

void TEvzeltMainForm::acRecentExecute(int tag) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    const QString item = cfg->MruList()->GetItem(tag);
    if (item.isEmpty()) return;
    const QString name = item.contains(QLatin1Char('/')) ? item : mainhist::HistoryPathFor(*cfg, item);
    LogFmt(QStringLiteral("Recent file %s"), {name});
    // A recent file that is gone leaves the open history open.
    if (!QFileInfo(name).isFile()) {
        reportLoadFailure(name, QStringLiteral("The file does not exist."));
        return;
    }
    // Unsaved edits are asked about first, as for every command that replaces the history.
    if (AskSaveChanges(false)) return;
    cfg->CloseAllCharts();
    ShowHistory(name, true);
}
