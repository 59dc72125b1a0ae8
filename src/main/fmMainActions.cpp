// The main window's action table and the menus built from it: the main menu, the grid's pop-up menu in two
// columns, the web button's menu with the browser choices, the tool panel; the web links of the current
// history, the hint settings, and the document, help and about commands.
#include "fmMain.h"

#include "DialogService.h"
#include "Fmt.h"
#include "RichEditURL.h"
#include "TarqFiles.h"
#include "fmAbout.h"
#include "fmContact.h"
#include "fmEditLinks.h"
#include "fmInput.h"
#include "fmViewAlert.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The maker's home page; the help menu's "Go to Halvern Web Site" opens it.
constexpr char kMakerHomePage[] = "https://www.halvern.com/?src=evzelt";

// Tells buildActionTable what to do with a row once its action exists. The menus and tool buttons
// built later read the action's visible and enabled state, so the choice made here also decides
// what they show.
enum class Wiring {
    Connected, // runs its handler
    Disabled,  // shown, greyed: there is no such command
    Waiting,   // hidden until its command is built
};

// One command of the table. The name serves as the action's object name, and so as the key by
// which findAction, buildMenus and the pop-up captions reach it; renaming a row means renaming
// each of those uses too.
struct ActionRow {
    const char* name;
    const char* caption;
    // Replaces whatever shortcuts the action had, so an empty list clears them. Qt treats the
    // first sequence as the primary one, the one a menu shows beside the caption.
    QList<QKeySequence> keys;
    Wiring wiring;
    // Left empty in two cases: the action is taken over from a group that connected it already, or
    // it is a chart row that runs through its tag. Connecting adds to earlier connections, so a
    // handler here for an action its group has connected would make one click run both.
    std::function<void(TEvzeltMainForm&)> handler = {};
    // Stored as the action's data; 0 means no tag and leaves the data alone. Chart tags count the
    // digits as themselves and go on with A as 10, so B is 11, N is 23 and Y is 34.
    int tag = 0;
    // Null leaves the tooltip to Qt, which then derives it from the caption. The batch rows need a
    // text here because their captions are empty.
    const char* hint = nullptr;
};

QKeySequence key(int k) {
    return QKeySequence(k);
}

// Indexed by link number. The article is part of the text because both sentences in AskWebLink put
// the role in directly: index 1 gives "Add an Alternate Website Link" and "You have not set an
// Alternate link".
const QString kRoles[] = {QStringLiteral("a Primary"), QStringLiteral("an Alternate"),
                          QStringLiteral("a 2nd Alternate")};

// Caption without the mnemonic "&".
QString plainCaption(QString caption) {
    // Works on its own copy, since remove changes the string in place. Each ampersand goes, not
    // just the first: "&Open History" becomes "Open History", and a doubled "&&" vanishes as well.
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Entry 0 is the heading the closed box shows, so the 28 charts start at 1. A new chart needs
// three changes that agree: the array size here and in the class, a text at its place, and its
// character at the same place in ClassicOrder.
const char* const TEvzeltMainForm::kPickChartTexts[29] = {
    "    Pick Chart",
    "1. Select History",
    "2. Modify History",
    "3. Tallisk",
    "4. Orrumel",
    "5. Cavrell",
    "6. Belzane",
    "7. Tormaly",
    "8. Quessary",
    "9. Fendrow",
    "A. Lummoch",
    "B. Parvance",
    "C. Sellidor",
    "D. Wendrake",
    "E. Nollaby",
    "F. Ossmere ",
    "G. Fintavel",
    "H. Gorrin",
    "I. Pessaly",
    "J. Kettiwar",
    "K. Lorrindel",
    "L. Gap Distribution",
    "N. Starvane",
    "O. History View Filters",
    "P. Position Hit Chart",
    "V. Scoreboard",
    "W. Qindle Picks",
    "X. Nemtrial",
    "Y. Brisonel",
};

// The position, counted from 1, matches the index in kPickChartTexts, but it is not the chart tag
// of the action table. M has no place here, so the two part after L: N is character 22 and picker
// entry 22, while acChartN carries tag 23.
QString TEvzeltMainForm::ClassicOrder() {
    return QStringLiteral("123456789ABCDEFGHIJKLNOPVWXY");
}

QAction* TEvzeltMainForm::findAction(const char* name) const {
    // Searches the window's direct children, so an action parented to a menu is not found even
    // when its name matches. The result is null for an unknown name, and buildMenus hands most
    // results on untested, so a misspelt name there shows up at run time and not when compiling.
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Every command of the window in one table. A row whose action another command group made already (print,
// export, the grid commands, ...) takes that action over, so no shortcut is ever held twice.
void TEvzeltMainForm::buildActionTable() {
    using F = TEvzeltMainForm;
    // Held as plain ints so that modifiers and a key combine with "|" into the one int that key()
    // takes, also when the keypad modifier is part of it.
    const int ctrl = Qt::CTRL, shift = Qt::SHIFT, alt = Qt::ALT;
    // The handlers receive the window as a parameter and capture nothing, so the table can be a
    // local array. What outlives this function is the copy of the handler that each connection
    // below keeps.
    const ActionRow rows[] = {
        // File
        {"acOpenNew", "&New History", {}, Wiring::Connected, [](F& f) { f.acOpenNewExecute(); }},
        {"acOpenFile", "&Open History", {}, Wiring::Connected, [](F& f) { f.acOpenHistoryExecute(); }},
        {"acSaveHistory",
         "Save History",
         {key(ctrl | Qt::Key_S)},
         Wiring::Connected,
         [](F& f) { f.acSaveHistoryExecute(); }},
        {"acSaveAs", "Save History as ...", {}, Wiring::Connected, [](F& f) { f.acSaveAsExecute(); }},
        {"acConvert", "Convert to .EZH", {}, Wiring::Connected, [](F& f) { f.acConvertExecute(); }},
        {"acReloadFile", "Reload File", {}, Wiring::Connected, [](F& f) { f.acReloadFileExecute(); }},
        {"acShowUnfiltered",
         "Show File Unfiltered",
         {},
         Wiring::Connected,
         [](F& f) { f.acShowUnfilteredExecute(); }},
        {"acRecent",
         "Open Recent Files",
         {},
         Wiring::Connected,
         [](F& f) { f.acRecentExecute(f.findAction("acRecent")->data().toInt()); }},
        {"acFileProperties",
         "File Properties",
         {},
         Wiring::Connected,
         [](F& f) { f.acFilePropertiesExecute(); }},
        {"acPreferences",
         "Preferences",
         {key(Qt::Key_F9)},
         Wiring::Connected,
         [](F& f) { f.acPreferencesExecute(); }},
        {"acPrint", "Print", {key(ctrl | Qt::Key_P), key(Qt::Key_F2)}, Wiring::Connected},
        {"acPrintNow", "Print with no wait", {key(ctrl | Qt::Key_F2)}, Wiring::Connected},
        {"acPrintSetup", "Print Setup", {}, Wiring::Disabled},
        {"acExport", "Export Grid to Text", {key(ctrl | shift | Qt::Key_E)}, Wiring::Connected},
        {"acHvrAzazada", "Run Pellfetch", {}, Wiring::Connected, [](F& f) { f.acHvrAzazadaExecute(); }},
        {"acBatchStart",
         "Start batch updates.",
         {key(ctrl | Qt::Key_U)},
         Wiring::Connected,
         [](F& f) { f.acBatchStartExecute(); }},
        {"acBatchNext",
         "",
         {key(ctrl | Qt::Key_Return), key(ctrl | Qt::Key_Enter)},
         Wiring::Connected,
         [](F& f) { f.acBatchNextExecute(); },
         0,
         "Update next file in list of histories."},
        {"acBatchPrev",
         "",
         {key(ctrl | Qt::Key_Backspace)},
         Wiring::Connected,
         [](F& f) { f.acBatchPrevExecute(); },
         0,
         "Update previous file in batch list."},
        {"acBatchFinish",
         "",
         {key(ctrl | Qt::Key_X)},
         Wiring::Connected,
         [](F& f) { f.acBatchFinishExecute(); },
         0,
         "Terminate Batch Mode"},
        {"acFindMissing", "&1 Find Missing Drawings", {}, Wiring::Connected},
        {"acKillDupes", "&2 Kill Duplicate Drawings", {}, Wiring::Connected, [](F& f) { f.acKillDupesExecute(); }},
        {"acRecalcBallsets", "&3 Recompute Ballset values", {}, Wiring::Connected},
        {"acClearColSizing", "Reset Resized Cols", {}, Wiring::Disabled},
        {"acExit",
         "E&xit",
         {key(alt | Qt::Key_X)},
         Wiring::Connected,
         [](F& f) { f.close(); },
         0,
         "Close the program (ALT-X)."},
        // Edit
        {"acAddDraw", "Add New Drawing    Enter", {}, Wiring::Connected},
        {"acEditDate", "Edit Date", {}, Wiring::Connected},
        {"acEditNumbers", "Edit Numbers", {}, Wiring::Connected},
        {"acEditBallset", "Edit Ballset", {}, Wiring::Connected},
        {"acInsertDrawing", "Insert Entire Drawing", {key(Qt::Key_Insert)}, Wiring::Connected},
        {"acInsertDate", "Insert Only Date", {}, Wiring::Connected},
        {"acInsertDrawOnly", "Insert Only Numbers", {}, Wiring::Connected},
        {"acDeleteDrawing", "Delete Entire Drawing", {key(ctrl | Qt::Key_Y)}, Wiring::Connected},
        {"acDeleteDateOnly", "Delete Date Only", {}, Wiring::Connected},
        {"acDeleteNumbers", "Delete Numbers Only", {}, Wiring::Connected},
        {"acDeleteRange", "Delete Range ...", {}, Wiring::Connected},
        {"acCopyDraw", "Copy Drawing", {key(ctrl | Qt::Key_C)}, Wiring::Connected},
        {"acPasteSpecial", "Paste Drawing(s)", {key(ctrl | Qt::Key_V)}, Wiring::Connected},
        {"acImport",
         "Import Drawings",
         {key(ctrl | shift | Qt::Key_I)},
         Wiring::Connected,
         [](F& f) { f.acImportExecute(); }},
        {"acGotoDrawNr", "Goto Draw Number", {key(ctrl | Qt::Key_G)}, Wiring::Connected},
        {"acGoToDate", "Goto Draw Date", {key(ctrl | Qt::Key_D)}, Wiring::Connected},
        {"acFindFirst", "FIND Lotto Numbers", {key(ctrl | Qt::Key_F)}, Wiring::Connected},
        {"acRange",
         "Change Active Range",
         {key(ctrl | Qt::Key_R), key(Qt::Key_F3)},
         Wiring::Connected,
         [](F& f) { f.acRangeExecute(); }},
        {"acL5Draws", "Change In Last 5", {}, Wiring::Connected},
        {"acL10Draws", "Change In L10 Draws", {}, Wiring::Connected},
        {"acFontPlus",
         "Increase Grid Font Size ( Ctrl +)",
         {key(ctrl | Qt::KeypadModifier | Qt::Key_Plus), key(ctrl | Qt::Key_Equal)},
         Wiring::Connected,
         [](F& f) { f.HistGrid->ChangeFontSize(+1); }},
        {"acFontMinus",
         "Decrease Gird Font Size {Ctrl -)",
         {key(ctrl | Qt::KeypadModifier | Qt::Key_Minus), key(ctrl | Qt::Key_Minus)},
         Wiring::Connected,
         [](F& f) { f.HistGrid->ChangeFontSize(-1); }},
        {"acGridFont", "Change Grid Font", {}, Wiring::Connected},
        {"acGridBands", "Show Grid Bands", {}, Wiring::Connected, [](F& f) { f.HistGrid->ToggleBands(); }},
        {"acCustomGridColors", "Customize Grid Colors (advanced)", {}, Wiring::Connected},
        {"acMainFormSize",
         "Set as default Mainform size.",
         {},
         Wiring::Connected,
         [](F& f) { f.acMainFormSizeExecute(); }},
        {"acSortDrawings", "Sort Drawings", {}, Wiring::Disabled},
        // History
        {"acShowSorted",
         "Show drawings sorted",
         {},
         Wiring::Connected,
         [](F& f) { f.acShowSortedExecute(); },
         0,
         "Sorts numbers in each drawing low to high."},
        {"acShowHints",
         "Show Tooltip Hints",
         {key(ctrl | Qt::Key_I)},
         Wiring::Connected,
         [](F& f) { f.SetShowHints(f.acShowHints->isChecked()); }},
        {"acHintsLonger",
         "Show Hints LONGER (+ 5 secs)",
         {},
         Wiring::Connected,
         [](F& f) { f.HintTiming(0, +5000); }},
        {"acHintsShorter",
         "Show Hints for a SHORTER time (- 5 secs)",
         {},
         Wiring::Connected,
         [](F& f) { f.HintTiming(0, -5000); }},
        {"acHintDelayLonger",
         "Wait LONGER before showing hints (+ 1/4 sec)",
         {},
         Wiring::Connected,
         [](F& f) { f.HintTiming(+250, 0); }},
        {"acHintDelayShorter",
         "Wait LESS TIME before showing hints ( - 1/4 sec)",
         {},
         Wiring::Connected,
         [](F& f) { f.HintTiming(-250, 0); }},
        // web
        {"acHvhWebSite",
         "Go to Lottery Web site",
         {key(alt | Qt::Key_QuoteLeft)},
         Wiring::Connected,
         [](F& f) { f.OpenWebLink(false, 0); }},
        {"acClickWebLink",
         "Go to web site (CTRL+1)",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenWebLink(false, 0); }},
        {"acOpenAltLink",
         "Open 2nd Site (CTRL+2)",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenWebLink(true, 1); }},
        {"acOpen2ndAlt",
         "Open 3rd Site (CTRL+3)",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenWebLink(true, 2); }},
        {"acEditLinks",
         "Change Website Links",
         {},
         Wiring::Connected,
         [](F& f) {
             // The link editor works on a file name, so the command does nothing without a history
             // or with one that has no name yet. The hint is refreshed after the dialog returns
             // because the links it describes may have changed.
             if (f.fHvh && !f.fHvh->FileName().isEmpty()) {
                 ExecuteEditLinks(f.fHvh->FileName());
                 f.UpdateWebSiteHint();
             }
         }},
        {"acEditLink", "Add/change Website Link", {}, Wiring::Disabled},
        // Help
        {"acHelpContents", "&Help Contents", {}, Wiring::Connected, [](F& f) { f.OpenHelpTopic(10210); }},
        {"acWhatsNew", "See What's New", {}, Wiring::Connected},
        {"acManual",
         "Evenor Zelt Manual (pdf)",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenDocument(ConfigData()->ManualPath()); }},
        {"acQuickStart",
         "View Quick Start Guide PDF",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenDocument(ConfigData()->QuickStartGuidePath()); }},
        {"acPatternGuide",
         "View Stock Market Pattern Guide",
         {},
         Wiring::Connected,
         [](F& f) { f.OpenDocument(ConfigData()->PatternGuidePath()); }},
        {"acUpgradeCheck", "Check for Software Update", {}, Wiring::Connected},
        {"acCheckMessage", "Check for Message from Halvern", {}, Wiring::Connected},
        {"acBrowseMessages",
         "Browse Past Messages",
         {},
         Wiring::Connected,
         [](F&) {
             QString newest;
             ExecuteViewAlertForm(QString(), QString(), ConfigData()->GetIniFolder(), newest);
         }},
        {"acHalvern", "Go to Halvern Web Site", {}, Wiring::Connected, [](F& f) { f.acHalvernExecute(); }},
        {"acContactUs", "Contacting Halvern", {}, Wiring::Connected, [](F&) { ShowContactInfo(); }},
        {"acRemote", "Get Teamviewer Help", {}, Wiring::Connected},
        {"acAbout",
         "About Evenor Zelt",
         {},
         Wiring::Connected,
         [](F&) { ShowAboutForm(ConfigData()->GetIniFolder(), false); }},
        // Charts
        {"acChart1", "1:  Manage History Files", {}, Wiring::Connected, [](F& f) { f.acChart1Execute(); }},
        {"acChart2", "2:  Edit History File", {}, Wiring::Connected, [](F& f) { f.acChart2Execute(); }},
        {"acChartORun", "O: History View Filters", {}, Wiring::Connected},
        {"acChart3", "3: Tallisk™", {}, Wiring::Connected, {}, 3},
        {"acChart4", "4: Orrumel", {}, Wiring::Connected, {}, 4},
        {"acChart5", "5: Cavrell", {}, Wiring::Connected, {}, 5},
        {"acChart6", "6: Belzane", {}, Wiring::Connected, {}, 6},
        {"acChart7", "7: Tormaly", {}, Wiring::Connected, {}, 7},
        {"acChart8", "8: Quessary", {}, Wiring::Connected, {}, 8},
        {"acChart9", "9: Fendrow, Triads, etc.", {}, Wiring::Connected, {}, 9},
        {"acChartA", "A: Lummoch, Triads, etc", {}, Wiring::Connected, {}, 10},
        {"acChartB", "B: Parvance of History", {}, Wiring::Connected, {}, 11},
        {"acChartC", "C: Sellidor", {}, Wiring::Connected, {}, 12},
        {"acChartD", "D: Wendrake", {}, Wiring::Connected, {}, 13},
        {"acChartE", "E: Nollaby", {}, Wiring::Connected, {}, 14},
        {"acChartF", "F:  Ossmere", {}, Wiring::Connected, {}, 15},
        {"acChartG", "G: Fintavel", {}, Wiring::Connected, {}, 16},
        {"acChartH", "H: Gorrin", {}, Wiring::Connected, {}, 17},
        {"acChartI", "I: Pessaly", {}, Wiring::Connected, {}, 18},
        {"acChartJ", "J: Kettiwar", {}, Wiring::Connected, {}, 19},
        {"acChartK", "K: Lorrindel", {}, Wiring::Connected, {}, 20},
        {"acChartL", "L: Gap Distribution", {}, Wiring::Connected, {}, 21},
        {"acChartM", "M: Ball Sets/Rotation", {}, Wiring::Connected, {}, 22},
        {"acChartN", "N: Starvane", {}, Wiring::Connected, {}, 23},
        {"acChartO", "O: History View Filters", {}, Wiring::Connected, {}, 24},
        {"acChartS", "S: Standard Deviation", {}, Wiring::Connected, {}, 28},
        {"acChartV", "V: Lottery Evenor Scoreboard", {}, Wiring::Connected, {}, 31},
        {"acChartW", "W: Qindle Picks", {}, Wiring::Connected, {}, 32},
        {"acChartX", "X: Nemtrial", {}, Wiring::Connected, {}, 33},
        {"acChartY", "Y: Brisonel", {}, Wiring::Connected, {}, 34},
        // Wheels
        {"acWheel4",
         "Wheel &4 Zelt",
         {key(Qt::Key_F4)},
         Wiring::Connected,
         [](F& f) { f.WheelZeltClick(4); },
         4},
        {"acWheel5",
         "Wheel &5 Zelt",
         {key(Qt::Key_F5)},
         Wiring::Connected,
         [](F& f) { f.WheelZeltClick(5); },
         5},
        {"acWheel6",
         "Wheel &6 Zelt",
         {key(Qt::Key_F6)},
         Wiring::Connected,
         [](F& f) { f.WheelZeltClick(6); },
         6},
        {"acWheel10",
         "Wheel &10 Zelt",
         {key(Qt::Key_F8)},
         Wiring::Connected,
         [](F& f) { f.WheelZeltClick(10); },
         10},
        {"acWheelRnvk",
         "Filtering &Sollant",
         {key(Qt::Key_F7)},
         Wiring::Connected,
         [](F& f) { f.WheelZeltClick(1); },
         1},
    };

    // Actions other groups made under another name than the table's.
    if (acWebSite) acWebSite->setObjectName(QStringLiteral("acHvhWebSite"));
    // The renaming has to come before the loop, which looks actions up by object name. Under its
    // old name the action would be missed, and the row would create a second one beside it.
    if (acSeeWhatsNew) acSeeWhatsNew->setObjectName(QStringLiteral("acWhatsNew"));
    if (acCheckUpdate) acCheckUpdate->setObjectName(QStringLiteral("acUpgradeCheck"));

    // Each row is handled in the same order: find the action or create it, overwrite its caption
    // and shortcuts, hang it on the window, then connect it. An action made by another group keeps
    // its own connections throughout, which is why those groups must have run before this
    // function.
    for (const ActionRow& row : rows) {
        QAction* action = findAction(row.name);
        // The "Delete Range" entries are the generated entries of the drawing commands' submenu.
        if (!action && pmDeleteRange && qstrcmp(row.name, "acDeleteRange") == 0) {
            // No acDeleteRange action exists after this, and findAction returns null for that
            // name. buildMenus relies on the same condition: it hangs the submenu in when
            // pmDeleteRange is set and asks for the action when it is not.
            continue;
        }
        // Taken before the creation below, because afterwards the pointer is set in both cases and
        // a missing handler could no longer be told from one the action's group connected.
        const bool adopted = action != nullptr;
        if (!action) {
            action = new QAction(this);
            // The name makes the new action reachable for findAction, here and in buildMenus.
            action->setObjectName(QString::fromLatin1(row.name));
        }
        action->setText(QString::fromUtf8(row.caption));
        // Also applied to an adopted action, so a key its group gave it is lost unless the row
        // repeats it.
        action->setShortcuts(row.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (row.hint) action->setToolTip(QString::fromUtf8(row.hint));
        if (row.tag) action->setData(row.tag);
        // A shortcut works when its action belongs to a widget, and some commands stand in no
        // menu. Without this line Ctrl+Enter, for instance, would not reach acBatchNext, which
        // buildMenus places nowhere.
        addAction(action);
        switch (row.wiring) {
        case Wiring::Connected:
            // The order of the tests matters. acChart1 has a handler and uses it; acChartB has
            // none but has tag 11, so it calls acChartExecute(11); acPrint has neither and counts
            // on the connection its group made. A row that fits none of the three leaves a warning
            // with its name, and its command does nothing.
            if (row.handler)
                connect(action, &QAction::triggered, this, [this, h = row.handler] { h(*this); });
            else if (row.tag && QByteArray(row.name).startsWith("acChart"))
                connect(action, &QAction::triggered, this, [this, n = row.tag] { acChartExecute(n); });
            else if (!adopted)
                qWarning("Action %s has no handler", row.name);
            break;
        case Wiring::Disabled:
            action->setEnabled(false);
            break;
        case Wiring::Waiting:
            if (row.handler)
                connect(action, &QAction::triggered, this, [this, h = row.handler] { h(*this); });
            action->setEnabled(false);
            action->setVisible(false);
            break;
        }
    }
    // These fields can be filled only after the loop, when the actions surely exist. The row's
    // handler reads acShowHints through the field at the time of the click, not while the table is
    // built.
    acShowHints = findAction("acShowHints");
    // Qt flips a checkable action before it emits triggered, so the handler's isChecked() already
    // gives the state the user asked for.
    acShowHints->setCheckable(true);
    // Setting the mark from code does not emit triggered, so the handler does not run here and
    // nothing is written to the settings.
    acShowHints->setChecked(true);
    acMainFormSize = findAction("acMainFormSize");
    acMainFormSize->setCheckable(true);
    // This field is not looked up here, unlike the two above. It must have been set before this
    // function runs, or the line would go through a null pointer.
    acGridBands->setCheckable(true);
}

// ---- Menus and the tool panel ----------------------------------------------------------------------------

namespace {

// A column of the grid's pop-up menu: a menu laid into the pop-up as a plain widget. A triggered entry
// closes the whole pop-up, and the column stays in place for the next opening.
QMenu* addPopupColumn(QMenu* popup, QWidget* row) {
    // The row must have its layout already, since the column is added to it below; buildMenus
    // therefore creates the layout before it asks for the first column.
    auto* column = new QMenu(row);
    // A QMenu is normally a pop-up window of its own. With the plain widget flag it takes part in
    // the row's layout and is drawn inside the surrounding pop-up.
    column->setWindowFlags(Qt::Widget);
    row->layout()->addWidget(column);
    // A menu hides itself once an entry was chosen. Showing the column again after closing the
    // pop-up undoes that, or its half of the pop-up would be empty at the next opening.
    QObject::connect(column, &QMenu::triggered, popup, [popup, column] {
        popup->close();
        column->show();
    });
    // Covers the times the column is hidden without an entry being triggered, such as by Escape.
    QObject::connect(column, &QMenu::aboutToHide, column, [column] { column->show(); });
    return column;
}

} // namespace

// Needs a finished action table, because entries are fetched by name, and the widgets and menus it
// fills: the history box in its row, the chart picker, RecentFiles1 and PopupMenu1. One action may
// stand in several menus and on a button; they share its state, so enabling or renaming it once
// changes each place that holds the action itself.
void TEvzeltMainForm::buildMenus() {
    auto a = [this](const char* name) { return findAction(name); };
    QMenuBar* bar = menuBar();
    bar->clear();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(a("acOpenNew"));
    file->addAction(a("acOpenFile"));
    // This menu is not created here. It gets its title and its place in the File menu, and its
    // entries are left as they are.
    RecentFiles1->setTitle(QStringLiteral("&Recent Files"));
    file->addMenu(RecentFiles1);
    file->addAction(a("acConvert"));
    file->addAction(a("acSaveHistory"));
    file->addAction(a("acSaveAs"));
    file->addSeparator();
    // The properties entry of the File menu has a caption of its own.
    auto* hvhProps = file->addAction(QStringLiteral("Hvh File Properties"));
    hvhProps->setObjectName(QStringLiteral("HvhFileProperties1"));
    // The entry is a separate action because a shared one would carry the caption "File
    // Properties". Its click is passed on to the real command, and trigger does nothing while that
    // command is disabled.
    connect(hvhProps, &QAction::triggered, a("acFileProperties"), &QAction::trigger);
    // Keeps an entry with its own caption in step with the command behind it. The copying goes one
    // way, from source to entry; changing the entry emits the entry's own signal and not the
    // source's, so no loop arises.
    auto mirror = [](QAction* entry, QAction* source) {
        auto sync = [entry, source] {
            entry->setVisible(source->isVisible());
            entry->setEnabled(source->isEnabled());
        };
        // The signal reports later changes only, so the state at this moment has to be copied once
        // by hand.
        sync();
        QObject::connect(source, &QAction::changed, entry, sync);
    };
    mirror(hvhProps, a("acFileProperties"));
    file->addAction(a("acPrint"));
    file->addAction(a("acPreferences"));
    file->addAction(a("acHvhWebSite"));
    file->addSeparator();
    file->addAction(a("acBatchStart"));
    QMenu* tools = file->addMenu(QStringLiteral("Technical Tools"));
    tools->setObjectName(QStringLiteral("TechnicalTools1"));
    for (const char* name : {"acFindMissing", "acKillDupes", "acRecalcBallsets"})
        tools->addAction(a(name));
    // The submenu's heading follows one of its entries, so that no heading is left over a command
    // that is not there. The state is read once, while the menu is built.
    tools->menuAction()->setVisible(a("acFindMissing")->isVisible());
    file->addSeparator();
    file->addAction(a("acExit"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addAction(a("acAddDraw"));
    edit->addSeparator();
    for (const char* name : {"acGotoDrawNr", "acGoToDate", "acFindFirst"})
        edit->addAction(a(name));
    edit->addSeparator();
    edit->addAction(a("acRange"));
    edit->addSeparator();
    edit->addAction(a("acFileProperties"));

    QMenu* charts = bar->addMenu(QStringLiteral("&Charts"));
    charts->setObjectName(QStringLiteral("Charts1"));
    // Builds a submenu from a string of chart characters: each one is appended to "acChart" to
    // give an action name, so "4" adds acChart4 alone. A character without a row in the action
    // table would look up a null action.
    auto chartGroup = [&](const QString& title, const char* letters) {
        QMenu* group = charts->addMenu(title);
        for (const char* c = letters; *c; ++c)
            group->addAction(a(QByteArray("acChart").append(*c).constData()));
        return group;
    };
    chartGroup(QStringLiteral("Short Term Charts"), "BEFGHI");
    chartGroup(QStringLiteral("Medium Term Charts"), "4");
    chartGroup(QStringLiteral("Long Term Charts"), "35689ACDN");
    // Charts 3, 5, 6, 7 and N appear here, and all but 7 also in the long-term group. Both places
    // hold the same action, so they are enabled and disabled together.
    QMenu* tormaly = chartGroup(QStringLiteral("Tormaly"), "3567N");
    QAction* position = tormaly->addAction(QStringLiteral("P: Position Hit Chart"));
    position->setObjectName(QStringLiteral("PositionHitChart1"));
    // The table has no row for P, so this entry calls the chart itself. The number follows the
    // same count as the tags: A is 10, and P, fifteen letters later, is 25.
    connect(position, &QAction::triggered, this, [this] { acChartExecute(25); });
    charts->addAction(a("acChartORun"));
    for (const char* name : {"acChartX", "acChartV", "acChartW"})
        charts->addAction(a(name));

    Wheels1 = bar->addMenu(QStringLiteral("Wheels"));
    Wheels1->setObjectName(QStringLiteral("Wheels1"));
    for (const char* name : {"acWheel4", "acWheel5", "acWheel6", "acWheel10", "acWheelRnvk"})
        Wheels1->addAction(a(name));
    // Runs before the menu is drawn, so the state of the wheel entries can still be changed for
    // this very opening.
    connect(Wheels1, &QMenu::aboutToShow, this, &TEvzeltMainForm::Wheels1Click);

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    for (const char* name : {"acHelpContents", "acManual", "acQuickStart", "acPatternGuide", "acWhatsNew"})
        help->addAction(a(name));
    help->addSeparator();
    for (const char* name : {"acHvrAzazada", "acUpgradeCheck", "acCheckMessage", "acBrowseMessages"})
        help->addAction(a(name));
    help->addSeparator();
    for (const char* name : {"acHalvern", "acContactUs", "acRemote", "acAbout"})
        help->addAction(a(name));

    // The grid's pop-up menu: two columns side by side.
    PopupMenu1->clear();
    auto* columns = new QWidget(PopupMenu1);
    columns->setObjectName(QStringLiteral("PopupColumns"));
    // Installed before the columns are made, because addPopupColumn adds each of them to the
    // layout of this widget.
    auto* columnRow = new QHBoxLayout(columns);
    columnRow->setContentsMargins(0, 0, 0, 0);
    columnRow->setSpacing(0);
    QMenu* left = addPopupColumn(PopupMenu1, columns);
    left->setObjectName(QStringLiteral("PopupColumn1"));
    QMenu* right = addPopupColumn(PopupMenu1, columns);
    right->setObjectName(QStringLiteral("PopupColumn2"));
    auto* holder = new QWidgetAction(PopupMenu1);
    // The action takes ownership of the widget. To the pop-up, both columns together are this one
    // entry, so what is added later must go to the left or right column, not to PopupMenu1 itself.
    holder->setDefaultWidget(columns);
    PopupMenu1->addAction(holder);

    left->addAction(a("acAddDraw"));
    // Returns the new submenu so that the caller can go on with it: the Edit and Insert groups
    // hide their heading when their first command is hidden, and Delete gets one more entry.
    auto sub = [&](QMenu* parent, const QString& title, std::initializer_list<const char*> names) {
        QMenu* m = parent->addMenu(title);
        for (const char* name : names)
            m->addAction(a(name));
        return m;
    };
    sub(left, QStringLiteral("Edit"), {"acEditDate", "acEditNumbers", "acEditBallset"})
        ->menuAction()
        ->setVisible(a("acEditDate")->isVisible());
    sub(left, QStringLiteral("Insert"), {"acInsertDrawing", "acInsertDate", "acInsertDrawOnly"})
        ->menuAction()
        ->setVisible(a("acInsertDrawing")->isVisible());
    QMenu* del =
        sub(left, QStringLiteral("Delete"), {"acDeleteDrawing", "acDeleteDateOnly", "acDeleteNumbers"});
    del->menuAction()->setVisible(a("acDeleteDrawing")->isVisible());
    // Mirrors the skipped row in buildActionTable: when the generated submenu exists, there may be
    // no action of that name to add.
    if (pmDeleteRange)
        del->addMenu(pmDeleteRange);
    else
        del->addAction(a("acDeleteRange"));
    left->addAction(a("acCopyDraw"));
    left->addAction(a("acPasteSpecial"));
    left->addSeparator();
    for (const char* name : {"acGotoDrawNr", "acGoToDate", "acFindFirst"})
        left->addAction(a(name));
    left->addSeparator();
    sub(left, QStringLiteral("Font"), {"acFontPlus", "acFontMinus", "acGridFont", "acCustomGridColors"});
    sub(left, QStringLiteral("Tooltip Hints"),
        {"acShowHints", "acHintsLonger", "acHintsShorter", "acHintDelayLonger", "acHintDelayShorter"});
    left->addAction(a("acGridBands"));
    for (const char* name : {"acL5Draws", "acL10Draws", "acShowSorted", "acRange"})
        right->addAction(a(name));
    right->addSeparator();
    for (const char* name : {"acFileProperties", "acMainFormSize", "acExport", "acImport"})
        right->addAction(a(name));
    right->addSeparator();
    for (const char* name :
         {"acClearColSizing", "acShowUnfiltered", "acReloadFile", "acSaveHistory", "acSaveAs"})
        right->addAction(a(name));
    // The pair rests the grid's hints while the pop-up is open and brings them back when it
    // closes. The return reads the check mark and not a remembered value, so hints the user has
    // switched off stay off.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TEvzeltMainForm::PopupMenu1Popup);
    connect(PopupMenu1, &QMenu::aboutToHide, this,
            [this] { HistGrid->SetShowHints(acShowHints->isChecked()); });

    // The web button's menu.
    pmWeb = new QMenu(this);
    pmWeb->setObjectName(QStringLiteral("pmWeb"));
    for (const char* name : {"acOpenAltLink", "acOpen2ndAlt", "acEditLinks"})
        pmWeb->addAction(a(name));
    // The marks show which links are stored and are not a choice of the user's. A click flips the
    // mark like that of any checkable action, and pmWebPopup sets it anew before the next opening.
    a("acOpenAltLink")->setCheckable(true);
    a("acOpen2ndAlt")->setCheckable(true);
    // Both browser menus stay empty here; BuildBrowserMenus fills them and does nothing until
    // SetBrowser1 exists.
    UseBrowser1 = pmWeb->addMenu(QStringLiteral("UseBrowser"));
    UseBrowser1->setObjectName(QStringLiteral("UseBrowser1"));
    SetBrowser1 = pmWeb->addMenu(QStringLiteral("Set Browser"));
    SetBrowser1->setObjectName(QStringLiteral("SetBrowser1"));
    connect(pmWeb, &QMenu::aboutToShow, this, &TEvzeltMainForm::pmWebPopup);

    // The tool panel: command buttons before the chart picker, the file button after the history box.
    auto* toolRow = qobject_cast<QHBoxLayout*>(edSelectedHvh->parentWidget()->layout());
    // Set before the first button is made, since the helper below uses it as the parent.
    pnTools = edSelectedHvh->parentWidget();
    // With an action, the button triggers it and follows its visible and enabled state. With null
    // it is a bare button whose tooltip and click the caller supplies, as for the hint and web
    // buttons.
    auto button = [this](const char* name, const QString& text, QAction* action) {
        auto* b = new QToolButton(pnTools);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        if (action) {
            // Copied once and without the mnemonic sign, which a tooltip would show as a plain
            // character. A later change of the action's caption does not reach the button.
            b->setToolTip(plainCaption(action->text()));
            connect(b, &QToolButton::clicked, action, &QAction::trigger);
            auto sync = [b, action] {
                b->setVisible(action->isVisible());
                b->setEnabled(action->isEnabled());
            };
            sync();
            connect(action, &QAction::changed, b, sync);
        }
        return b;
    };
    // Counts the places from the left. Each insertion pushes the older widgets one place on, so
    // the seven buttons take 0 to 6 and what stood first ends up at 7.
    int at = 0;
    toolRow->insertWidget(at++, button("btnPrint", QStringLiteral("Print"), a("acPrint")));
    BtnHints = button("BtnHints", QStringLiteral("i"), nullptr);
    BtnHints->setToolTip(QStringLiteral("Show Tooltip Hints"));
    // The button has no state of its own: the action's check mark is the one that counts, and
    // SetShowHints changes mark and button text together.
    connect(BtnHints, &QToolButton::clicked, this, [this] { SetShowHints(!acShowHints->isChecked()); });
    toolRow->insertWidget(at++, BtnHints);
    toolRow->insertWidget(at++, button("btnSave", QStringLiteral("Save"), a("acSaveHistory")));
    toolRow->insertWidget(at++, button("btnProperties", QStringLiteral("Props"), a("acFileProperties")));
    toolRow->insertWidget(at++, button("btnRange", QStringLiteral("Range"), a("acRange")));
    btnWebSite = button("btnWebSite", QStringLiteral("Web"), nullptr);
    // Passing true tells OpenWebLink that the user asked, so the page opens again in batch mode
    // even when it was the last one opened.
    connect(btnWebSite, &QToolButton::clicked, this, [this] { OpenWebLink(true, 0); });
    btnWebSite->setMenu(pmWeb);
    // Splits the button: its face opens the first link, and the arrow beside it opens pmWeb.
    btnWebSite->setPopupMode(QToolButton::MenuButtonPopup);
    // The button's hint is the web-site action's, which follows the history.
    connect(a("acHvhWebSite"), &QAction::changed, btnWebSite,
            [this] { btnWebSite->setToolTip(findAction("acHvhWebSite")->toolTip()); });
    toolRow->insertWidget(at++, btnWebSite);
    toolRow->insertWidget(at++, button("btnUpdater", QStringLiteral("Pellfetch"), a("acHvrAzazada")));
    // The picker stands next; the history box opens the history browser, as the file button does.
    edSelectedHvh->setToolTip(QStringLiteral("Click to change to a different history file"));
    QToolButton* fileButton = button("btnFile", QStringLiteral("..."), a("acChart1"));
    // The place is looked up now, because the buttons inserted before have moved the history box
    // along.
    toolRow->insertWidget(toolRow->indexOf(edSelectedHvh) + 1, fileButton);

    // Emptied first so that the index of an item equals its index in kPickChartTexts, which is
    // what cbPickChartChange receives.
    cbPickChart->clear();
    for (const char* text : kPickChartTexts)
        cbPickChart->addItem(QString::fromUtf8(text));
    // One more than the 29 entries, so the list drops down at full length without a scroll bar.
    cbPickChart->setMaxVisibleItems(30);
    // The activated signal comes from a choice by the user and not from setting the index in code,
    // so the box can be put back to its heading without starting a chart.
    connect(cbPickChart, &QComboBox::activated, this, &TEvzeltMainForm::cbPickChartChange);
}

// ---- Pop-up captions -------------------------------------------------------------------------------------

void TEvzeltMainForm::PopupMenu1Popup() {
    // A cell's hint would stand over the open menu: hints rest while it is open.
    HistGrid->SetShowHints(false);
    // The word goes into the middle of three captions, so a click on a heading gives "Change
    // Heading Font" and one on a cell gives "Change Font". It is worked out at each opening, since
    // the captions keep their last text.
    const QString word = HistGrid->HeadingClicked() ? QStringLiteral("Heading ") : QString();
    findAction("acFontPlus")
        ->setText(QStringLiteral("Increase ") + word + QStringLiteral("Font Size (Ctrl +)"));
    findAction("acFontMinus")
        ->setText(QStringLiteral("Decrease ") + word + QStringLiteral("Font Size (Ctrl -)"));
    acGridFont->setText(QStringLiteral("Change ") + word + QStringLiteral("Font"));
    tConfigData* cfg = ConfigData();
    // Without settings the font captions above are still right, and the four hint captions keep
    // the text they had.
    if (!cfg) return;
    // The settings hold milliseconds and the captions show seconds. The divisor is a
    // floating-point number so that the fraction survives: 2500 gives 2.5, where a division of
    // integers would give 2.
    const double pause = cfg->HintPause() / 1000.0, duration = cfg->HintDuration() / 1000.0;
    findAction("acHintDelayLonger")
        ->setText(Fmt(QStringLiteral("Wait LONGER before showing hints (%.1f + 1/4 sec)"), {pause}));
    findAction("acHintDelayShorter")
        ->setText(Fmt(QStringLiteral("Wait LESS TIME before showing hints (%.1f - 1/4 sec)"), {pause}));
    findAction("acHintsLonger")
        ->setText(Fmt(QStringLiteral("Show Hints LONGER (%.1f + 5 secs)"), {duration}));
    findAction("acHintsShorter")
        ->setText(Fmt(QStringLiteral("Show Hints for a SHORTER time (%.1f - 5 secs)"), {duration}));
}

// ---- Hints -----------------------------------------------------------------------------------------------

void TEvzeltMainForm::SetShowHints(bool on) {
    // All ways of switching hints meet here, so that the setting, the button, the grid, the timing
    // commands and the check mark cannot drift apart. Without settings the switch still works for
    // the window but is not stored.
    if (tConfigData* cfg = ConfigData()) cfg->SetShowHints(on);
    if (BtnHints) BtnHints->setText(on ? QStringLiteral("i") : QStringLiteral("x"));
    HistGrid->SetShowHints(on);
    // Changing how long hints wait or stay makes no sense while none are shown, so the four timing
    // commands are greyed with them.
    for (const char* name : {"acHintsLonger", "acHintsShorter", "acHintDelayLonger", "acHintDelayShorter"})
        if (QAction* action = findAction(name)) action->setEnabled(on);
    // Needed when the tool button asked for the change; when the menu entry did, the mark is right
    // already. No triggered signal follows, so the method does not call itself again.
    if (acShowHints) acShowHints->setChecked(on);
}

// Both deltas are in milliseconds, and 0 leaves that value untouched; each menu command changes
// one of the two.
void TEvzeltMainForm::HintTiming(int pauseDelta, int durationDelta) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // The display time never falls below 5 seconds: 8000 with a delta of -5000 would be 3000 and
    // is stored as 5000. There is no upper limit.
    if (durationDelta) cfg->SetHintDuration(std::max(5000, cfg->HintDuration() + durationDelta));
    // Lengthening needs no floor, so it is kept apart from shortening. There, 400 less 250 would
    // be 150 and is stored as 200, while a pause that already stands below 200 is not raised by a
    // command meant to shorten it.
    if (pauseDelta > 0) cfg->SetHintPause(cfg->HintPause() + pauseDelta);
    // A pause already at its floor stays as it is.
    if (pauseDelta < 0 && cfg->HintPause() > 200)
        cfg->SetHintPause(std::max(200, cfg->HintPause() + pauseDelta));
}

// ---- Web links and browsers ------------------------------------------------------------------------------

QString TEvzeltMainForm::AskWebLink(const QString& fileName, int index) {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return QString();
    // The limit protects the lookup of the wording. The link itself is stored further down under
    // the index as it was passed in.
    const QString& role = kRoles[std::clamp(index, 0, 2)];
    QString link;
    if (InputQueryTask(
            Fmt(QStringLiteral("Add %s Website Link"), {role}),
            Fmt(QStringLiteral("You have not set %s link for this website\nEnter new link for %s."),
                {role, fHvh->GameName()}),
            QString(), link) == 0)
        return QString();
    // Spaces around a pasted address are dropped before the test, so an entry of blanks counts as
    // empty and stores nothing.
    link = link.trimmed();
    if (link.isEmpty()) return QString();
    cfg->SetHistoryLink(fileName, index, link);
    return link;
}

// Works in a fixed order: find the link or ask for it, choose the browser, apply the batch guard,
// check the address, then start a program. Each step may end the call quietly, and just the
// address check leaves a line in the log.
void TEvzeltMainForm::OpenWebLink(bool fromWebButton, int index) {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh || !fHvh->IsLoaded()) return;
    // The lower-case bare name is the key for the links. AskWebLink receives this same text and
    // pmWebPopup builds it the same way, so all three speak of one entry whatever the case of the
    // file name.
    const QString file = fHvh->BareFileName().toLower();
    const int count = cfg->HistoryLinkCount(file);
    // The index is held to the number of stored links: with one link stored, a request for index 2
    // reads slot 1. An empty answer leads to the question, which uses the index that was asked
    // for.
    QString link = cfg->GetHistoryLink(file, std::min(index, count));
    if (link.isEmpty()) link = AskWebLink(file, index);
    if (link.isEmpty()) return;
    QString browser = cfg->GetProgramBrowser();
    // The link's own browser is the rule. The program-wide one read above stays in force just
    // while UseBrowser1Click has set the override for a single opening.
    if (!fBrowserOverride) browser = cfg->GetLinkBrowser(file, index);
    // Files of a batch often share a site, and stepping through them would open the same page
    // again each time. Just the last link is compared: A, A, B opens two pages, but A, B, A opens
    // three.
    if (!fromWebButton && fBatchMode && link.compare(fLastLink, Qt::CaseInsensitive) == 0) return;
    fLastLink = link;
    // Only web addresses open, and a browser gets the address as its one argument, never through a shell.
    const QUrl url = CheckedWebUrl(link);
    if (url.isEmpty()) {
        LogFmt(QStringLiteral("OpenWebLink: %s is not a web address"), {link});
        return;
    }
    const QString command = cfg->BrowserCommand(browser);
    // The search gives an empty result when the program cannot be found, so a browser that is
    // configured but not installed ends in the same branch as no browser at all, and the link goes
    // to ui::openWebLink.
    const QString program = command.isEmpty() ? QString() : QStandardPaths::findExecutable(command);
    if (!program.isEmpty())
        ShellExecuteFile(program, {url.toString()});
    else
        ui::openWebLink(url.toString());
}

void TEvzeltMainForm::pmWebPopup() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    // The first link has no mark of its own, so the marks begin with the second: a count of 2
    // checks acOpenAltLink and leaves acOpen2ndAlt unchecked.
    const int count = cfg->HistoryLinkCount(fHvh->BareFileName().toLower());
    findAction("acOpenAltLink")->setChecked(count > 1);
    findAction("acOpen2ndAlt")->setChecked(count > 2);
}

void TEvzeltMainForm::BuildBrowserMenus() {
    tConfigData* cfg = ConfigData();
    // SetBrowser1 stands for both menus, since buildMenus creates them together. The entries are
    // rebuilt from nothing on each call, so the method can be called again after the list of
    // browsers has changed.
    if (!cfg || !SetBrowser1) return;
    SetBrowser1->clear();
    UseBrowser1->clear();
    const QString programBrowser = cfg->GetProgramBrowser();
    auto* group = new QActionGroup(SetBrowser1);
    // Makes one entry of the lasting choice. The tag identifies it in SelectBrowser1Click, and the
    // group lets a click leave just one entry checked.
    auto addSet = [&](const QString& name, int tag, bool checked) {
        QAction* entry = SetBrowser1->addAction(name);
        entry->setData(tag);
        entry->setCheckable(true);
        entry->setChecked(checked);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, entry] { SelectBrowser1Click(entry); });
    };
    // Tag 0 is kept for the default browser, which is stored as an empty name; it is therefore the
    // checked entry when no name is set.
    addSet(QStringLiteral("Default Browser"), 0, programBrowser.isEmpty());
    int tag = 0;
    // Items are separated by semicolons, and the name is the part before the first "=". From
    // "A=x;;=y;B=z" come A with tag 1 and B with tag 2: the empty item is dropped by the split,
    // and the one without a name is skipped before the tag is counted up.
    for (const QString& item : cfg->Browsers.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        if (name.isEmpty()) continue;
        ++tag;
        // Compared without regard to case. When the stored name is not in the list, no entry is
        // checked.
        addSet(name, tag, name.compare(programBrowser, Qt::CaseInsensitive) == 0);
        // The entries for a single use carry no check mark, because choosing one changes nothing
        // that lasts.
        QAction* use = UseBrowser1->addAction(name);
        use->setData(tag);
        connect(use, &QAction::triggered, this, [this, use] { UseBrowser1Click(use); });
    }
}

void TEvzeltMainForm::SelectBrowser1Click(QAction* entry) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    const int tag = entry->data().toInt();
    // The default entry is stored as an empty name and not by its caption. The other names lose
    // any mnemonic sign, so that they match the list they came from.
    const QString name = tag == 0 ? QString() : plainCaption(entry->text());
    for (QAction* other : SetBrowser1->actions())
        other->setChecked(other->data().toInt() == tag);
    cfg->SetProgramBrowser(name);
    fLastLink.clear();
    OpenWebLink(true, 0);
}

// Borrows the program-wide setting for one opening: the chosen name is put in, OpenWebLink reads
// it at once, and the old name goes back afterwards.
void TEvzeltMainForm::UseBrowser1Click(QAction* entry) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    const QString remembered = cfg->GetProgramBrowser();
    cfg->SetProgramBrowser(plainCaption(entry->text()));
    fLastLink.clear();
    // Without the flag OpenWebLink would replace the borrowed name by the link's own browser. It
    // must be cleared right after the call, or later links would ignore their own browsers as
    // well.
    fBrowserOverride = true;
    OpenWebLink(true, 0);
    fBrowserOverride = false;
    cfg->SetProgramBrowser(remembered);
}

// ---- Documents and the maker's site ----------------------------------------------------------------------

void TEvzeltMainForm::OpenDocument(const QString& path) {
    if (!ShellExecuteFile(path))
        ui::dialogs().information(QString::fromUtf8(kApplicationTitle),
                                  Fmt(QStringLiteral("%s could not be opened."), {path}), this);
}

void TEvzeltMainForm::acHalvernExecute() {
    // Lets waiting events, such as the repaint after the menu closed, be handled before the
    // browser is started.
    QCoreApplication::processEvents();
    if (!ui::openWebLink(QString::fromLatin1(kMakerHomePage)))
        Log(QStringLiteral("ShellExecute to Halvern Web site failed"));
}

// ---- Default window bounds -------------------------------------------------------------------------------

void TEvzeltMainForm::ApplyDefaultBounds() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    const tMainBounds b = cfg->GetDefaultMainBounds();
    // A rectangle equal to a newly made tMainBounds means that no default is stored; the window
    // then keeps its present place and size.
    if (b == tMainBounds()) return;
    // The stored rectangle holds left, top, width and height, in the order the setting always had.
    setGeometry(b.Left, b.Top, b.Right, b.Bottom);
    // Shows in the menu that a default is in force. The mark is set from code, so
    // acMainFormSizeExecute does not run and write the bounds back.
    acMainFormSize->setChecked(true);
}

void TEvzeltMainForm::acMainFormSizeExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // The geometry leaves out the window frame, which is also what setGeometry expects, so storing
    // and restoring do not shift the window. At 100, 50 with a size of 800 by 600 it is stored as
    // 100, 50, 800, 600; removing the check mark stores the empty rectangle that
    // ApplyDefaultBounds skips.
    const QRect g = geometry();
    cfg->SetDefaultMainBounds(
        acMainFormSize->isChecked() ? tMainBounds{g.left(), g.top(), g.width(), g.height()} : tMainBounds());
}
