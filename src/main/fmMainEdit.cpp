// The main window's drawing commands: the add and insert wizards, editing dates, numbers and ballsets,
// deleting drawings and ranges, copy, paste and drop of drawing text, and going to a drawing.
#include "fmMain.h"

#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"
#include "TarqUtils.h"
#include "fmEditNumbers.h"
#include "fmGridDate.h"
#include "fmInput.h"
#include "fmRange.h"
#include "hvhu.h"
#include "uData.h"
#include "uDrawText.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString title() {
    return QString::fromUtf8(kApplicationTitle);
}

void scrollToRow(ui::StringGrid* grid, int row) {
    // Grid rows count the fixed heading rows, model rows do not. With one fixed row, grid row 5 is
    // model row 4.
    if (grid->model()) grid->scrollTo(grid->model()->index(row - grid->FixedRows(), 0));
}

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// The grid's cell editor of a ballset: two digits for numeric ballsets, one upper-case letter otherwise.
class TBallsetEditor : public QDialog {
public:
    TBallsetEditor(const QString& text, bool numeric, const QPoint& at) {
        setObjectName(QStringLiteral("BallsetEditor"));
        setWindowTitle(QStringLiteral("Edit Ballset"));
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        edit = new QLineEdit(text, this);
        edit->setObjectName(QStringLiteral("edBallset"));
        edit->setMaxLength(numeric ? 2 : 1);
        if (numeric)
            edit->setValidator(new QIntValidator(0, 99, edit));
        else
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), edit));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit);
        // Qt sends returnPressed only for input the validator accepts. An empty numeric box
        // therefore stays open on Enter, while the letter pattern also accepts an empty text,
        // which lets a ballset be cleared.
        connect(edit, &QLineEdit::returnPressed, this, &QDialog::accept);
        move(at);
    }
    // The validator lets lower-case letters through, so they are raised here on the way out.
    QString Text() const { return edit->text().toUpper(); }
    QLineEdit* edit;
};

} // namespace

// ---- Commands, menus and the grid's hooks ----

void TEvzeltMainForm::BuildEditCommands() {
    struct Command {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (TEvzeltMainForm::*handler)();
    };
    const Command commands[] = {
        {"acAddDraw", "Add New Drawing    Enter", {}, &TEvzeltMainForm::acAddDrawExecute},
        {"acEditDate", "Edit Date", {}, &TEvzeltMainForm::acEditDateExecute},
        {"acEditNumbers", "Edit Numbers", {}, &TEvzeltMainForm::acEditNumbersExecute},
        {"acEditBallset", "Edit Ballset", {}, &TEvzeltMainForm::acEditBallsetExecute},
        {"acInsertDrawing", "Insert Entire Drawing", QKeySequence(Qt::Key_Insert),
         &TEvzeltMainForm::acInsertDrawingExecute},
        {"acInsertDate", "Insert Only Date", {}, &TEvzeltMainForm::acInsertDateExecute},
        {"acInsertDrawOnly", "Insert Only Numbers", {}, &TEvzeltMainForm::acInsertDrawOnlyExecute},
        {"acDeleteDrawing", "Delete Entire Drawing", QKeySequence(Qt::CTRL | Qt::Key_Y),
         &TEvzeltMainForm::acDeleteDrawingExecute},
        {"acDeleteDateOnly", "Delete Date Only", {}, &TEvzeltMainForm::acDeleteDateOnlyExecute},
        {"acDeleteNumbers", "Delete Numbers Only", {}, &TEvzeltMainForm::acDeleteNumbersExecute},
        {"acCopyDraw", "Copy Drawing", QKeySequence(Qt::CTRL | Qt::Key_C),
         &TEvzeltMainForm::acCopyDrawExecute},
        {"acPasteSpecial", "Paste Drawing(s)", QKeySequence(Qt::CTRL | Qt::Key_V),
         &TEvzeltMainForm::acPasteSpecialExecute},
        {"acGotoDrawNr", "Goto Draw Number", QKeySequence(Qt::CTRL | Qt::Key_G),
         &TEvzeltMainForm::acGotoDrawNrExecute},
        {"acGoToDate", "Goto Draw Date", QKeySequence(Qt::CTRL | Qt::Key_D),
         &TEvzeltMainForm::acGoToDateExecute},
    };
    QHash<QString, QAction*> actions;
    for (const Command& c : commands) {
        auto* action = new QAction(QString::fromLatin1(c.caption), this);
        action->setObjectName(QString::fromLatin1(c.name));
        if (!c.key.isEmpty()) action->setShortcut(c.key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, c.handler);
        // Adding the action to the window keeps its shortcut working whether or not a menu holding
        // it has been opened.
        addAction(action);
        // The menus below look the actions up by these names, so a name used there must be in the
        // table above; a missing one would yield a null action.
        actions.insert(action->objectName(), action);
    }
    // The entries of "Delete Range ..." are built per history: one per structure and one that asks.
    pmDeleteRange = new QMenu(QStringLiteral("Delete Range"), this);
    pmDeleteRange->setObjectName(QStringLiteral("pmDeleteRange"));
    pmDeleteRange->menuAction()->setObjectName(QStringLiteral("acDeleteRange"));
    // Filling the menu just before it opens keeps its drawing numbers and dates in step with the
    // edits made since the last time.
    connect(pmDeleteRange, &QMenu::aboutToShow, this, &TEvzeltMainForm::BuildDeleteRangeMenu);

    // The drawing commands head the grid's pop-up menu; the grid's own commands follow them.
    pmDrawings = HistGrid->PopupMenu();
    if (!pmDrawings) {
        pmDrawings = new QMenu(this);
        HistGrid->SetPopupMenu(pmDrawings);
    }
    // The grid's first own command serves as the insertion point, so everything inserted before it
    // keeps the order of the calls. If the menu is empty the pointer is null, and Qt then appends
    // instead.
    QAction* gridCommands = pmDrawings->actions().isEmpty() ? nullptr : pmDrawings->actions().first();
    auto subMenu = [this, gridCommands](const QString& title) {
        auto* menu = new QMenu(title, this);
        pmDrawings->insertMenu(gridCommands, menu);
        return menu;
    };
    pmDrawings->insertAction(gridCommands, actions[QStringLiteral("acAddDraw")]);
    QMenu* edit = subMenu(QStringLiteral("Edit"));
    for (const char* name : {"acEditDate", "acEditNumbers", "acEditBallset"})
        edit->addAction(actions[QString::fromLatin1(name)]);
    QMenu* insert = subMenu(QStringLiteral("Insert"));
    for (const char* name : {"acInsertDrawing", "acInsertDate", "acInsertDrawOnly"})
        insert->addAction(actions[QString::fromLatin1(name)]);
    QMenu* del = subMenu(QStringLiteral("Delete"));
    for (const char* name : {"acDeleteDrawing", "acDeleteDateOnly", "acDeleteNumbers"})
        del->addAction(actions[QString::fromLatin1(name)]);
    del->addMenu(pmDeleteRange);
    for (const char* name : {"acCopyDraw", "acPasteSpecial"})
        pmDrawings->insertAction(gridCommands, actions[QString::fromLatin1(name)]);
    pmDrawings->insertSeparator(gridCommands);
    for (const char* name : {"acGotoDrawNr", "acGoToDate"})
        pmDrawings->insertAction(gridCommands, actions[QString::fromLatin1(name)]);
    if (gridCommands) pmDrawings->insertSeparator(gridCommands);

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->addAction(actions[QStringLiteral("acAddDraw")]);
    editMenu->addSeparator();
    editMenu->addAction(actions[QStringLiteral("acGotoDrawNr")]);
    editMenu->addAction(actions[QStringLiteral("acGoToDate")]);

    HistGrid->OnAddDrawing = [this] { acAddDrawExecute(); };
    // RefuseEdit can do more than answer: it may ask the user and reload the history, so the grid
    // has to ask before it begins a change.
    HistGrid->OnCanEdit = [this] { return !RefuseEdit(); };
    HistGrid->OnDrawingChanged = [this] { RefreshHistory(fHvh->IsModified()); };
    HistGrid->OnDblClickCell = [this](int col, int row) { HistGridDblClickCell(col, row); };
    HistGrid->installEventFilter(this);
}

void TEvzeltMainForm::RebuildDeleteRangeMenu() {
    BuildDeleteRangeMenu();
}

// A history without drawings starts with the add wizard.
void TEvzeltMainForm::StartFirstDrawing() {
    acAddDrawExecute();
}

int TEvzeltMainForm::NumbersColumn() const {
    const int col = HistGrid->ColumnOf(ctNumbers);
    // If the grid reports no numbers column, column 2 is assumed.
    return col > 0 ? col : 2;
}

int TEvzeltMainForm::BallsetColumn() const {
    // The bonus columns follow the numbers and the ballset comes after them: with numbers in
    // column 2 and two bonus numbers it is column 5.
    return NumbersColumn() + fHvh->BonusPerDrawing() + 1;
}

void TEvzeltMainForm::SelectCell(int col, int row) {
    // Row 0 is the heading. A row outside the grid leaves the cursor where it is, so set the row
    // count before selecting a newly added drawing.
    if (row < 1 || row >= HistGrid->RowCount()) return;
    HistGrid->SetRowSelect(false);
    HistGrid->SetCursor(col, row);
    scrollToRow(HistGrid, row);
}

QPoint TEvzeltMainForm::CellScreenOrigin(int col, int row) const {
    // The view's position functions count without fixed rows and columns, hence the subtraction.
    // The result is in screen coordinates because the editors open as separate windows.
    return HistGrid->viewport()->mapToGlobal(
        QPoint(HistGrid->columnViewportPosition(col - HistGrid->FixedCols()),
               HistGrid->rowViewportPosition(row - HistGrid->FixedRows())));
}

// ---- The edit guard ----

bool TEvzeltMainForm::RefuseEdit() {
    // True means the edit must not go on. A sorted or filtered view can be cured by reloading; the
    // read-only test comes afterwards, so it judges the history as reloaded. Commands that call
    // one another each ask again, and once the full history is back the first part is passed
    // without a question.
    if (!fHvh) return true;
    if (fHvh->IsLoaded() && (fShowingSorted || fHvh->IsTemporary())) {
        const QString text =
            fShowingSorted
                ? QStringLiteral(
                      "History file individual drawings are being sorted from low to high. To make "
                      "changes, on Evenor Zelt main window, click OK to reload the history or click "
                      "CANCEL, then right-click on the grid and uncheck \"Show drawings sorted.\"")
                : QStringLiteral(
                      "History file is currently filtered. To make changes, click OK to reload the "
                      "unfiltered history, or click CANCEL, then use Chart O and clear the filters.");
        if (ui::dialogs().message(title(), text, ui::Icon::Warning, ui::Buttons::OkCancel, this) !=
            ui::Answer::Ok)
            return true;
        ShowHistory(fHvh->FileName(), false);
        // The reload may have failed or still show a filtered history; editing stays refused in
        // both cases.
        if (!fHvh->IsLoaded() || fHvh->IsTemporary()) return true;
    }
    if (fHvh->IsReadOnly()) {
        ui::dialogs().message(
            title(),
            QStringLiteral("History file is currently marked as readonly. This could be the "
                           "actual file on the disk or a permissions issue. No changes can be "
                           "made until this is fixed."),
            ui::Icon::Warning, ui::Buttons::Ok, this);
        return true;
    }
    return false;
}

// ---- The add wizard ----

void TEvzeltMainForm::acAddDrawExecute() {
    // fAdding keeps a second start out while the wizard's dialogs are open, since they go on
    // processing events.
    if (!fHvh->IsLoaded() || fAdding || RefuseEdit()) return;
    Log(QStringLiteral("acAddDrawingExecute"));
    // With the sort index gone, row and drawing number are the same, which the steps below rely on
    // when they select row "entering".
    HistGrid->ClearSortIndex();
    HistGrid->SetRowSelect(false);
    fCancelled = false;
    fLastResult = nerEmpty;
    fStepDir = 1;
    fAdding = true;
    HistGrid->SetAdding(true);
    const int b = fHvh->BonusPerDrawing();
    const bool ballsets = fHvh->DrawTagKind() != 0;
    // Step 0 appends a drawing, 1 is the date, 2 the main numbers, then one step for each bonus
    // number, and last the ballset if the game has one. Two bonus numbers with ballsets give bonus
    // steps 3 and 4 and ballset step 5; without ballsets the last step is 4.
    const int lastBonusStep = b + 2;
    const int lastStep = lastBonusStep + (ballsets ? 1 : 0);
    int step = 0, entering = 0;
    bool ballsetRan = false, bonusChanged = false;
    try {
        while (true) {
            int next = step;
            if (step == 0) {
                const int before = fHvh->DrawingCount();
                // Whether the history is full is read before appending, because a full one need
                // not grow by exactly one drawing. In the other case any different count is an
                // error and ends the wizard through the handler below.
                const bool full = fHvh->TooManyDrawings();
                fHvh->AddDrawing();
                entering = fHvh->DrawingCount();
                if (!full && entering != before + 1) throw std::runtime_error("hvh.count wrong after append");
                // One row more than there are drawings, for the heading. SelectCell would ignore
                // the new row without this.
                HistGrid->SetRowCount(entering + 1);
                SelectCell(1, entering);
                if (HistGrid->Row() != entering)
                    LogFmt(QStringLiteral(
                               "Afield=0 failed after SelectRows(arow) for %s\r\nRowcount = %d, Row=%d, "
                               "hvh.count=%d"),
                           {fHvh->BareFileName(), HistGrid->RowCount(), HistGrid->Row(), entering});
                HistGrid->ShowRowAtBottom(entering);
                next = 1;
            } else if (step == 1) {
                if (!ballsetRan) {
                    SelectCell(1, entering);
                    if (fHvh->DrawingPackedDate(entering) == 0 || fLastResult == nerBack) acEditDateExecute();
                }
                ballsetRan = false;
                next = 2;
            } else if (step == 2) {
                SelectCell(NumbersColumn(), entering);
                // The first bonus number lies right behind the main numbers in the record.
                // Comparing it before and after shows whether the main editor filled it too, in
                // which case the next step does not ask for it again.
                const int pos = hvhrec::Numbers + fHvh->NumbersPerDrawing();
                const int firstBonus = b > 0 ? fHvh->DrawingRecord(entering)[pos] : 0;
                acEditNumbersExecute();
                bonusChanged = b > 0 && fHvh->DrawingRecord(entering)[pos] != firstBonus;
                // Back makes the direction -1 and leads to the date in step 1; otherwise step 3
                // follows. Without bonus numbers and ballsets nothing is left to ask, so the
                // wizard returns to step 0 for another drawing.
                next = 2 + fStepDir;
                if (next > 2 && b == 0 && !ballsets) next = 0;
            } else if (step <= lastBonusStep) {
                const int k = step - 2;
                SelectCell(NumbersColumn() + k, entering);
                if (k == 1 && bonusChanged && !fEditMode) {
                    fLastResult = nerOK; // filled by the paste into the main numbers
                    fStepDir = 1;
                } else {
                    acEditNumbersExecute();
                }
                bonusChanged = false;
                next = step + fStepDir;
                if (next > lastStep && !ballsets) next = 0;
            } else {
                SelectCell(BallsetColumn(), entering);
                acEditBallsetExecute();
                ballsetRan = true;
                next = step + 1;
                if (next > lastStep) next = 0;
            }
            // Cancelling takes back only the drawing being entered; those finished in earlier
            // rounds stay. The range test guards against a cancel with no such drawing.
            if (fCancelled && entering >= 1 && entering <= fHvh->DrawingCount())
                fHvh->DeleteDrawing(entering);
            if (fCancelled || next == 0 || next > lastBonusStep) RefreshHistory(fHvh->IsModified());
            if (!fBatchMode && next > lastStep) next = 0;
            if (fCancelled || (fBatchMode && next > lastStep)) break;
            step = next;
        }
    } catch (const std::exception& e) {
        ui::dialogs().information(
            title(), QStringLiteral("acAddDrawExecute - ") + QString::fromLocal8Bit(e.what()), this);
    }
    // These resets also run after an exception. If fAdding stayed set, the add command would
    // refuse to start again.
    fAdding = false;
    HistGrid->SetAdding(false);
    RefreshHistory(fHvh->IsModified());
}

// ---- Inserting ----

// Edits each bonus number of drawing d in turn, until one is cancelled.
void TEvzeltMainForm::EditBonusFields(int d) {
    // The flag is tested before each field, so a cancel leaves the later fields alone and stays
    // set for the caller, which then deletes the new drawing.
    for (int k = 1; k <= fHvh->BonusPerDrawing() && !fCancelled; ++k) {
        SelectCell(NumbersColumn() + k, d);
        acEditNumbersExecute();
    }
}

void TEvzeltMainForm::acInsertDrawingExecute() {
    if (!fHvh->IsLoaded() || fHvh->DrawingCount() == 0 || RefuseEdit()) return;
    HistGrid->ClearSortIndex();
    HistGrid->SetRowSelect(false);
    const int p = std::clamp(HistGrid->RowToDrawing(HistGrid->Row()), 1, fHvh->DrawingCount());
    tPackedDate date = 0;
    // Before the first drawing there is no earlier date to continue from, so the pattern is taken
    // from a week later. If the first is on the 5th and drawing 3 is found for the 12th, drawing 2
    // on the 8th gives the 1st. Failing that, the date is 7 days earlier for a bet size of 6,
    // otherwise one day.
    if (p == 1) {
        const QDate first = fHvh->DrawingDate(1);
        const int j = fHvh->FindDrawingByDate(DateToPacked(first.addDays(7)));
        if (j > 1)
            date = DateToPacked(fHvh->DrawingDate(j - 1).addDays(-7));
        else
            date = DateToPacked(first.addDays(fHvh->BetSize() == 6 ? -7 : -1));
    } else {
        date = fHvh->NextDrawingDate(p - 1);
    }
    // The record starts as all zeros, so numbers and ballset count as not yet entered; only the
    // date is filled in.
    std::vector<std::uint8_t> record(std::size_t(fHvh->RecordSize()), 0);
    hvhrec::setDate(record.data(), date);
    fHvh->InsertDrawing(p, record.data());
    HistGrid->SetRowCount(fHvh->DrawingCount() + 1);
    fCancelled = false;
    fLastResult = nerOK;
    do {
        SelectCell(1, p);
        if (fHvh->DrawingPackedDate(p) == 0 || fLastResult == nerBack) acEditDateExecute();
        if (!fCancelled) {
            SelectCell(NumbersColumn(), p);
            acEditNumbersExecute();
            // In a do-while loop, continue jumps to the condition at the end. That sees nerBack
            // and starts another round, which then opens the date dialog.
            if (fLastResult == nerBack) continue;
        }
        if (!fCancelled) EditBonusFields(p);
        if (!fCancelled && fHvh->DrawTagKind() != 0) {
            SelectCell(BallsetColumn(), p);
            acEditBallsetExecute();
        }
        if (fCancelled) {
            // The drawing was inserted before its first dialog so that the grid could show it; a
            // cancel must therefore remove it again.
            fHvh->DeleteDrawing(p);
            break;
        }
        fHvh->SetRangeEnd(fHvh->DrawingCount());
    } while (fLastResult == nerBack);
    RefreshHistory(fHvh->IsModified());
}

void TEvzeltMainForm::acInsertDateExecute() {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    HistGrid->ClearSortIndex();
    const int row = HistGrid->Row();
    // The row is used directly as the drawing number, which holds because the sort index was
    // cleared just before.
    if (row >= 1 && row <= fHvh->DrawingCount()) {
        fHvh->InsertDate(row, 0);
        SelectCell(1, row);
    }
    RefreshHistory(fHvh->IsModified());
}

void TEvzeltMainForm::acInsertDrawOnlyExecute() {
    if (!fHvh->IsLoaded() || fHvh->DrawingCount() == 0 || RefuseEdit()) return;
    HistGrid->ClearSortIndex();
    HistGrid->SetRowSelect(false);
    const int p = std::clamp(HistGrid->RowToDrawing(HistGrid->Row()), 1, fHvh->DrawingCount());
    std::vector<std::uint8_t> record(std::size_t(fHvh->RecordSize()), 0);
    // The new drawing takes the date of the selected one and is put in front of it, so both then
    // carry the same date.
    hvhrec::setDate(record.data(), fHvh->DrawingPackedDate(p));
    fHvh->InsertDrawing(p, record.data());
    HistGrid->SetRowCount(fHvh->DrawingCount() + 1);
    SelectCell(NumbersColumn(), p);
    acEditNumbersExecute();
    if (!fCancelled) EditBonusFields(p);
    // The cursor is only moved to the ballset cell; this command does not open its editor.
    if (!fCancelled && fHvh->DrawTagKind() != 0) SelectCell(BallsetColumn(), p);
    if (fCancelled)
        fHvh->DeleteDrawing(p);
    else
        fHvh->SetRangeEnd(fHvh->DrawingCount());
    RefreshHistory(fHvh->IsModified());
}

// ---- Editing a drawing ----

void TEvzeltMainForm::acEditDateExecute() {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    // Set first, so that leaving early because no valid drawing is selected reads as a cancel to
    // the wizards. The real answer is worked out at the end.
    fCancelled = true;
    const int row = HistGrid->Row();
    const int d = HistGrid->RowToDrawing(row);
    if (d < 1 || d > fHvh->DrawingCount()) return;
    SetEditMode(true);
    const int dateCol = std::max(1, HistGrid->ColumnOf(ctDate));
    // The dialog opens just under the date cell: the cell's top left corner plus the height of its
    // row.
    const QPoint at =
        CellScreenOrigin(dateCol, row) + QPoint(0, HistGrid->rowHeight(row - HistGrid->FixedRows()));
    int day = DateToDayNumber(fHvh->DrawingDate(d));
    if (ExecuteDateForm(day, at)) {
        const QDate chosen = DayNumberToDate(day);
        bool keep = true;
        // Only the previous drawing is compared. An earlier date is stored only if the user
        // agrees, because the drawing then changes its place in the order; a refusal leaves the
        // old date as it was.
        if (d > 1 && chosen < fHvh->DrawingDate(d - 1))
            keep = ui::dialogs().askYesNo(
                title(),
                Fmt(QStringLiteral(
                        "The new date, %s is less than the date of the previous drawing.\r\nIf you keep "
                        "this date, this drawing will move into it's sorted order.\r\n\r\nDo you want to "
                        "keep this date?"),
                    {shortDate(chosen)}),
                ui::Icon::Warning, this);
        if (keep) {
            fHvh->SetDrawingDate(d, chosen);
            HistGrid->Invalidate();
            UpdateCaption();
        }
    }
    // Closing the dialog is not a cancel in itself. It counts as one only if the drawing still has
    // no date and the header holds no first date either; a drawing that already has a date lets
    // the wizard go on to the numbers.
    fCancelled = fHvh->DrawingPackedDate(d) == 0 && fHvh->Header().word(hvhoff::FirstDate) == 0;
    SetEditMode(false);
}

// Tells whether a bonus field may be passed over: the previous drawing is within the range, has
// the same date, and both hold 0 in this position. The position counts from 1 across all numbers,
// so with five main numbers the first bonus is 6 and lies at Numbers + 5.
bool TEvzeltMainForm::SkipSameDayBonus(int d, int position) const {
    if (d <= 1 || d > fHvh->DrawingCount() || d - 1 < fHvh->RangeFirst()) return false;
    if (fHvh->DrawingPackedDate(d) != fHvh->DrawingPackedDate(d - 1)) return false;
    const int at = hvhrec::Numbers + position - 1;
    return fHvh->DrawingRecord(d)[at] == 0 && fHvh->DrawingRecord(d - 1)[at] == 0;
}

void TEvzeltMainForm::acEditNumbersExecute() {
    // The results start out as a cancel, so each early return below stops a wizard that is waiting
    // for this field.
    fCancelled = true;
    fStepDir = 1;
    fLastResult = nerCancel;
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    const int row = HistGrid->Row(), col = HistGrid->Col();
    const tColType kind = HistGrid->KindOf(col);
    const int d = HistGrid->RowToDrawing(row);
    if (row < 1 || d < 1 || d > fHvh->DrawingCount() || kind < ctNumbers || kind > ctBonus4) return;
    SetEditMode(true);
    // The column kinds from ctNumbers to ctBonus4 are consecutive, so the difference is the field:
    // 0 for the main numbers, 1 for the first bonus.
    const int k = kind == ctNumbers ? 0 : int(kind - ctNumbers);
    // A field the user double-clicked is always opened, even where the same-day rule would skip
    // it.
    if (k > 0 && !fFieldClicked && SkipSameDayBonus(d, fHvh->NumbersPerDrawing() + k)) {
        fLastResult = nerOK;
    } else {
        const QPoint limit = mapToGlobal(rect().bottomRight());
        // Ctrl+1..3 in the editor open the history's web links 1..3.
        TEditNumbers::OnOpenWebLink = [this](int link) { OpenWebLink(false, link - 1); };
        fLastResult =
            ExecuteNumberEditor(*fHvh, d, limit, CellScreenOrigin(col, row), HistGrid->ColWidth(col), k);
        // The hook belongs to the editor class, not to one editor, and captures this window. It is
        // removed once the editor has closed.
        TEditNumbers::OnOpenWebLink = nullptr;
        fFieldClicked = false;
    }
    // An empty entry ends the input just as a cancel does. Back is neither: it only turns the
    // direction round, and the wizards go one step back.
    fCancelled = fLastResult == nerCancel || fLastResult == nerEmpty;
    if (fLastResult == nerOK) HistGrid->Invalidate();
    fStepDir = fLastResult == nerBack ? -1 : 1;
    SetEditMode(false);
}

bool TEvzeltMainForm::NoRecentBallsets(int row) const {
    const int d = HistGrid->RowToDrawing(row);
    // Looks at this drawing and up to five before it, not going below the range's start: for
    // drawing 100 that is 100 down to 95. If none has a ballset, acEditBallsetExecute does not ask
    // for one unless the cell was clicked.
    for (int i = d; i > d - 6 && i >= std::max(1, fHvh->RangeFirst()); --i) {
        if (i <= fHvh->DrawingCount() && fHvh->DrawingRecord(i)[hvhrec::Ballset] != 0) return false;
    }
    return true;
}

int TEvzeltMainForm::ProposeBallset(int row) const {
    const int first = fHvh->RangeFirst();
    if (fHvh->BallsetsRandom() || row <= first) return 0;
    auto ballsetOf = [this](int r) {
        return int(fHvh->DrawingRecord(HistGrid->RowToDrawing(r))[hvhrec::Ballset]);
    };
    // Looks for what followed the previous row's ballset last time. If rows 1 to 7 hold 1, 2, 3,
    // 1, 2, 3, 1 and row 8 is new, v is 1, its last earlier row is 4, and row 5 proposes 2.
    const int v = ballsetOf(row - 1);
    int i = 0;
    for (int r = row - 2; r >= std::max(first, row - 20); --r) {
        if (ballsetOf(r) == v) {
            i = r;
            break;
        }
    }
    if (i == 0) return 0;
    const int proposal = ballsetOf(i + 1);
    // An occurrence further back must agree. In the example row 1 also holds 1 and row 2 holds 2,
    // so 2 stands; had row 2 held 3, the result would be 0, no proposal. If no such row is found
    // within 20, the first finding is enough.
    for (int r = i - 1; r >= std::max(first, i - 20); --r) {
        if (ballsetOf(r) == v) return ballsetOf(r + 1) == proposal ? proposal : 0;
    }
    return proposal;
}

bool TEvzeltMainForm::EditBallsetCell(int d) {
    const int row = HistGrid->Row();
    TBallsetEditor editor(fHvh->DrawingBallsetText(d), fHvh->DrawTagKind() == 1,
                          CellScreenOrigin(BallsetColumn(), row));
    if (ui::dialogs().execDialog(editor) != QDialog::Accepted) return false;
    fHvh->SetBallsetText(d, editor.Text());
    return true;
}

void TEvzeltMainForm::acEditBallsetExecute() {
    if (!fHvh->IsLoaded() || fHvh->DrawTagKind() == 0 || RefuseEdit()) return;
    const int row = HistGrid->Row();
    const int d = HistGrid->RowToDrawing(row);
    if (d < 1 || d > fHvh->DrawingCount()) return;
    // Skipping leaves fCancelled and fLastResult untouched, so a wizard carries on as if the
    // ballset had been dealt with.
    if (d < fHvh->RangeFirst() || (NoRecentBallsets(row) && !fFieldClicked)) return;
    SetEditMode(true);
    SelectCell(BallsetColumn(), row);
    // An empty cell takes the proposal; a filled one, or one without a proposal, opens the editor.
    int proposal = 0;
    if (fHvh->DrawingRecord(d)[hvhrec::Ballset] == 0) {
        proposal = ProposeBallset(row);
        // A proposal is stored without asking. It is turned into text first because the history
        // takes ballsets as text.
        if (proposal) fHvh->SetBallsetText(d, fHvh->BallsetText(proposal));
    }
    if (!proposal) {
        EditBallsetCell(d);
        fFieldClicked = false;
    }
    SetEditMode(false);
    HistGrid->Invalidate();
    UpdateCaption();
}

void TEvzeltMainForm::HistGridDblClickCell(int col, int row) {
    if (!fHvh->IsLoaded() || row < 1) return;
    const tColType kind = HistGrid->KindOf(col);
    // The flag makes the editors open a clicked bonus or ballset cell that they would skip during
    // a wizard. It is cleared again at the end, since an editor that returns early leaves it set.
    fFieldClicked = IsBonusColumn(kind) || kind == ctBallSet;
    if (kind == ctDate) {
        acEditDateExecute();
    } else if (kind == ctNumbers || IsBonusColumn(kind)) {
        acEditNumbersExecute();
        // Back from the numbers opens the date and then the main numbers again, until the number
        // editor ends with something other than Back. The cursor is moved each time because the
        // editors work on the current cell.
        while (fLastResult == nerBack) {
            SelectCell(std::max(1, HistGrid->ColumnOf(ctDate)), row);
            acEditDateExecute();
            SelectCell(NumbersColumn(), row);
            acEditNumbersExecute();
        }
    } else if (kind == ctBallSet) {
        acEditBallsetExecute();
    }
    fFieldClicked = false;
    RefreshHistory(fHvh->IsModified());
}

// ---- Deleting ----

void TEvzeltMainForm::acDeleteDrawingExecute() {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    // The drawing is looked up after RefuseEdit, which may have reloaded the history and changed
    // which drawing a row shows. The other delete commands keep the same order.
    const int d = HistGrid->RowToDrawing(HistGrid->Row());
    if (d < 1 || d > fHvh->DrawingCount()) return;
    fHvh->DeleteDrawing(d);
    RefreshHistory(fHvh->IsModified());
}

void TEvzeltMainForm::acDeleteDateOnlyExecute() {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    const int d = HistGrid->RowToDrawing(HistGrid->Row());
    if (d < 1 || d > fHvh->DrawingCount()) return;
    fHvh->DeleteDateOnly(d);
    RefreshHistory(fHvh->IsModified());
}

void TEvzeltMainForm::acDeleteNumbersExecute() {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    const int d = HistGrid->RowToDrawing(HistGrid->Row());
    if (d < 1 || d > fHvh->DrawingCount()) return;
    fHvh->DeleteNumbersOnly(d);
    BuildDeleteRangeMenu();
    RefreshHistory(fHvh->IsModified());
}

namespace {

// Drawing numbers count from 1 and include both ends. The end date is the day before the next
// structure starts, or the last drawing's date for the final structure.
struct tStructureSpan {
    int first = 0, last = 0;
    QDate start, end;
    int highest = 0;
};

// The drawings of each structure of the history.
std::vector<tStructureSpan> structureSpans(tHvh& h) {
    std::vector<tStructureSpan> spans;
    const tHvhHeader& header = h.Header();
    const int count = StructureCount(header), drawings = h.DrawingCount();
    auto firstOf = [&](int k) {
        const tPackedDate start = StructurePackedStart(header, k);
        // The clamp keeps the start within the drawings. Stepping back over equal dates then puts
        // all drawings of the starting day into the new structure, not just the one the search
        // found.
        int d = std::clamp(h.FindDrawingByDate(start), 1, std::max(1, drawings));
        while (d > 1 && h.DrawingPackedDate(d - 1) == h.DrawingPackedDate(d))
            --d;
        return d;
    };
    for (int k = 0; k < count; ++k) {
        tStructureSpan s;
        s.first = firstOf(k);
        s.start = StructureStartDate(header, k);
        s.highest = StructureHighest(header, k);
        if (k + 1 < count) {
            // Each span ends right before the next one: if the second structure starts at drawing
            // 301, the first ends at 300. Two structures starting at the same drawing give a last
            // below the first; acDeleteRangeExecute ignores such a span.
            s.last = firstOf(k + 1) - 1;
            s.end = StructureStartDate(header, k + 1).addDays(-1);
        } else {
            s.last = drawings;
            s.end = h.DrawingDate(drawings);
        }
        spans.push_back(s);
    }
    return spans;
}

} // namespace

QStringList TEvzeltMainForm::DeleteRangeEntries() const {
    QStringList entries;
    if (fHvh->IsLoaded()) {
        for (const tStructureSpan& s : structureSpans(*fHvh))
            entries << Fmt(QStringLiteral("Drawings %d to %d (%s to %s) %d Numbers."),
                           {s.first, s.last, shortDate(s.start), shortDate(s.end), s.highest});
    }
    // This entry comes last, so its index equals the number of structures. That is how
    // acDeleteRangeExecute knows to ask for a range.
    entries << QStringLiteral("Delete a specific range of drawings.");
    return entries;
}

void TEvzeltMainForm::BuildDeleteRangeMenu() {
    if (!pmDeleteRange) return;
    pmDeleteRange->clear();
    const QStringList entries = DeleteRangeEntries();
    for (int i = 0; i < entries.size(); ++i) {
        QAction* entry = pmDeleteRange->addAction(entries[i]);
        // The index is captured by value, so each entry keeps its own. It must match the order of
        // structureSpans, which the command computes afresh when it runs.
        connect(entry, &QAction::triggered, this, [this, i] { acDeleteRangeExecute(i); });
    }
}

void TEvzeltMainForm::acDeleteRangeExecute(int entry) {
    if (!fHvh->IsLoaded() || RefuseEdit()) return;
    const std::vector<tStructureSpan> spans = structureSpans(*fHvh);
    int first = 0, last = 0;
    if (entry >= 0 && entry < int(spans.size())) {
        first = spans[std::size_t(entry)].first;
        last = spans[std::size_t(entry)].last;
    } else {
        // The form starts with the range now in use and writes the user's choice back into first
        // and last.
        first = fHvh->RangeFirst();
        last = fHvh->RangeLast();
        if (!ExecuteRangeForm(*fHvh, first, true, last)) return;
    }
    // Limits beyond the history are pulled in. With 500 drawings, 490 to 900 becomes 490 to 500; a
    // limit of 0 or a reversed range ends the command before the question is asked.
    first = std::clamp(first, 0, fHvh->DrawingCount());
    last = std::clamp(last, 0, fHvh->DrawingCount());
    if (first == 0 || last == 0 || first > last) return;
    const ui::Answer answer =
        ui::dialogs().message(QStringLiteral("Verify deletion"),
                              Fmt(QStringLiteral("Verify: Delete drawings %d to %d (%s to %s)?"),
                                  {first, last, fHvh->DrawingDateText(first), fHvh->DrawingDateText(last)}),
                              ui::Icon::Warning, ui::Buttons::YesNo, this);
    if (answer != ui::Answer::Yes) return;
    fHvh->DeleteRange(first, last);
    RefreshHistory(fHvh->IsModified());
    BuildDeleteRangeMenu();
}

// ---- Copy, paste and drop ----

void TEvzeltMainForm::acCopyDrawExecute() {
    // Copying changes nothing, so RefuseEdit is not asked, and drawings of read-only and filtered
    // histories can be copied as well. Drawings outside the current range are left out.
    if (!fHvh->IsLoaded()) return;
    const int d = HistGrid->RowToDrawing(HistGrid->Row());
    if (d < fHvh->RangeFirst() || d > fHvh->RangeLast() || d < 1) return;
    QApplication::clipboard()->setText(fHvh->DrawingDateText(d) + QLatin1Char(' ') +
                                       fHvh->DrawingNumbersText(d) + QStringLiteral("\r\n"));
}

void TEvzeltMainForm::acPasteSpecialExecute() {
    if (!fHvh->IsLoaded() || fHvh->DrawingCount() == 0 || RefuseEdit()) return;
    const QString text = QApplication::clipboard()->text();
    // The length is tested before parsing, so an oversized clipboard text costs no work and
    // changes nothing.
    if (text.size() > kMaxPastedText) {
        ui::dialogs().warning(title(), QStringLiteral("The pasted text is too long; nothing was pasted."),
                              this);
        return;
    }
    HistGrid->ClearSortIndex();
    const int highest = fHvh->MainHighestAt(fHvh->RangeLast());
    int p = std::clamp(HistGrid->RowToDrawing(HistGrid->Row()), 1, fHvh->DrawingCount());
    // The parser is given the selected drawing's date as the earliest and ten days from today as
    // the latest.
    const int earliest = DateToDayNumber(fHvh->DrawingDate(p));
    const int latest = DateToDayNumber(platform::clock().today().addDays(10));
    QString refused;
    const std::vector<tPastedDrawing> drawings =
        ParsePastedDrawings(text, *fHvh, highest, earliest, latest, &refused);
    // A warning here does not end the command; the drawings the parser did return are still
    // pasted.
    if (!refused.isEmpty()) ui::dialogs().warning(title(), refused, this);
    // Every drawing fits, or none is pasted.
    const int max = fHvh->MaxDrawings();
    // A maximum of 0 means there is no limit to test. With room for 5000 and 4990 present, 11 new
    // drawings make 5001, and none of them is pasted. Ones that turn out to be present already are
    // counted too.
    if (max > 0 && fHvh->DrawingCount() + int(drawings.size()) > max) {
        ui::dialogs().warning(
            title(),
            Fmt(QStringLiteral("The history file cannot hold %d more drawings; nothing was pasted."),
                {int(drawings.size())}),
            this);
        return;
    }
    for (const tPastedDrawing& drawing : drawings) {
        const std::uint8_t* rec = drawing.record.data();
        if (drawing.undated) {
            // An undated drawing goes right behind the one handled before it, or behind the
            // selected drawing if it comes first. One past the last drawing is the furthest
            // position, which appends.
            p = std::min(p + 1, fHvh->DrawingCount() + 1);
            fHvh->InsertDrawing(p, rec);
            continue;
        }
        bool found = false;
        // A dated drawing finds its own place. It is inserted only if it was not found and has no
        // duplicate near that place, but p moves there either way, so undated ones after it follow
        // on.
        p = fHvh->LocateDrawing(rec, found);
        if (!found && !fHvh->HasDuplicateOf(rec, std::min(p, fHvh->DrawingCount())))
            fHvh->InsertDrawing(p, rec);
    }
    HistGrid->SetRowCount(fHvh->DrawingCount() + 1);
    fHvh->SetRangeEnd(fHvh->DrawingCount());
    RefreshHistory(fHvh->IsModified());
    SelectCell(1, std::clamp(p, 1, fHvh->DrawingCount()));
}

bool TEvzeltMainForm::CanDropAt(int col, int row) const {
    // The row given here is a drawing number, already mapped by the caller. A read-only history is
    // not refused at this point; RefuseEdit does that, with its message, once the text is dropped.
    return fHvh->IsLoaded() && fHvh->DrawingCount() > 0 && !fHvh->IsTemporary() && !fEditMode && row >= 1 &&
           row <= fHvh->DrawingCount() && HistGrid->KindOf(col) == ctNumbers;
}

bool TEvzeltMainForm::DropDrawingText(const QString& text, int row) {
    if (!fHvh->IsLoaded() || RefuseEdit()) return false;
    if (text.size() > kMaxPastedText) {
        ui::dialogs().warning(title(), QStringLiteral("The dropped text is too long; nothing was inserted."),
                              this);
        return false;
    }
    const int n = fHvh->NumbersPerDrawing(), b = fHvh->BonusPerDrawing();
    const tDroppedNumbers numbers = ParseDroppedNumbers(text, n, b);
    if (numbers.main.empty()) return false;
    const int d = std::clamp(HistGrid->RowToDrawing(row), 1, fHvh->DrawingCount());
    const int highest = fHvh->MainHighestAt(d), lowest = fHvh->LowestNumber();
    // All main numbers are checked before anything is inserted, so one number out of range leaves
    // the history as it was.
    for (int v : numbers.main) {
        if (v < lowest || v > highest) {
            ui::dialogs().warning(
                title(),
                Fmt(QStringLiteral(
                        "The dropped text holds the number %d, outside %d to %d; nothing was inserted."),
                    {v, lowest, highest}),
                this);
            return false;
        }
    }
    std::vector<std::uint8_t> record(std::size_t(fHvh->RecordSize()), 0);
    // The drawing goes in front of the one it was dropped on and gets the date that follows the
    // drawing before it.
    hvhrec::setDate(record.data(), fHvh->NextDrawingDate(d - 1));
    for (std::size_t i = 0; i < numbers.main.size(); ++i)
        record[hvhrec::Numbers + i] = std::uint8_t(numbers.main[i]);
    // The bonus numbers start right behind the n main positions, even if the text held fewer main
    // numbers: with n = 5 the first is at Numbers + 5.
    for (std::size_t i = 0; i < numbers.bonus.size(); ++i)
        record[std::size_t(hvhrec::Numbers + n) + i] = std::uint8_t(numbers.bonus[i]);
    fHvh->InsertDrawing(d, record.data());
    fHvh->GuessBallset(d);
    fHvh->SetRangeEnd(fHvh->DrawingCount());
    HistGrid->SetRowCount(fHvh->DrawingCount() + 1);
    RefreshHistory(fHvh->IsModified());
    return true;
}

bool TEvzeltMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Drops on the cells reach the grid itself: its viewport does not take them.
    if (watched == HistGrid) {
        // Ctrl+C and Ctrl+V on the grid copy and paste drawings, not the view's cell texts.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool copy = key->matches(QKeySequence::Copy), paste = key->matches(QKeySequence::Paste);
            if (copy || paste) {
                // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press
                // instead of starting a shortcut. The command therefore runs on the KeyPress
                // alone, not once for each event.
                event->accept();
                if (event->type() == QEvent::KeyPress) {
                    if (copy)
                        acCopyDrawExecute();
                    else
                        acPasteSpecialExecute();
                }
                return true;
            }
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag-enter events derive from drag-move events in Qt, so one cast serves both.
            // Returning true in either case keeps the grid's own drag handling out.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            int col = 0, row = 0;
            const bool over = HistGrid->CellAt(drag->position().toPoint(), col, row);
            if (drag->mimeData()->hasText() && over && CanDropAt(col, HistGrid->RowToDrawing(row)))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            int col = 0, row = 0;
            if (drop->mimeData()->hasText() && HistGrid->CellAt(drop->position().toPoint(), col, row) &&
                CanDropAt(col, HistGrid->RowToDrawing(row))) {
                drop->acceptProposedAction();
                // The grid row is passed on, not the drawing number that CanDropAt was given,
                // because DropDrawingText does the mapping itself.
                DropDrawingText(drop->mimeData()->text(), row);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Going to a drawing ----

void TEvzeltMainForm::acGoToDateExecute() {
    if (!fHvh->IsLoaded() || fHvh->DrawingCount() == 0) return;
    const int current = std::clamp(HistGrid->RowToDrawing(HistGrid->Row()), 1, fHvh->DrawingCount());
    QString text = fHvh->DrawingDateText(current);
    if (InputQueryTask(QStringLiteral("Go to Draw Date"), QStringLiteral("Enter or select the drawing date:"),
                       QString(), text) == 0)
        return;
    const int day = ParseDateLoose(text);
    if (day == 0) return;
    int d = fHvh->FindDrawingByDate(DateToPacked(DayNumberToDate(day)));
    // A date after the last drawing may give a position behind the end, so it is brought back to
    // the last one. The cursor moves only if the drawing does not lie beyond the range shown.
    d = std::min(d, fHvh->DrawingCount());
    if (d >= 1 && d <= fHvh->RangeLast()) {
        HistGrid->GoToCell(2, d);
        scrollToRow(HistGrid, d);
    }
}

void TEvzeltMainForm::acGotoDrawNrExecute() {
    if (!fHvh->IsLoaded()) return;
    QString text;
    if (InputQueryTask(QStringLiteral("Go to Record Number"), QStringLiteral("Enter desired record number:"),
                       QString(), text) == 0)
        return;
    // A number above the count goes to the last drawing: 9999 in a history of 1200 selects 1200.
    // Results of 0 or less leave the cursor where it is.
    const int d = std::min(ParseLooseInteger(text), fHvh->DrawingCount());
    if (d > 0) {
        HistGrid->GoToCell(2, d);
        scrollToRow(HistGrid, d);
    }
}
