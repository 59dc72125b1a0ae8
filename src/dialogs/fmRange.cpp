// The range dialog.
#include "fmRange.h"

#include "DialogService.h"
#include "Fmt.h"
#include "TarqDates.h"
#include "hvhu.h"
#include "uData.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace {

// Lets the user choose a first and last drawing, either to set the active range or to pick
// drawings for deletion. InitRange fills the fields from the history object and must run before
// the dialog is shown. Each end has a number field and a date picker that are kept in step:
// leaving a number calls showDate, and a finished date goes through dtpCloseUp back to the number.
// Choosing a structure row or a fixed count rewrites the fields too. Keys pass through eventFilter
// first, and acOKExecute finally applies and stores the result.
constexpr int kRangeHelpContext = 10020;

QString dateFormat() {
    return QLocale().dateFormat(QLocale::ShortFormat);
}

} // namespace

// Types a digit over the one at the caret and moves on: "120" with the caret at 0 and a typed 5
// becomes "520" with the caret at 1. A selection replaces the whole text by the digit. The caret
// is clamped first, so a position outside the text is accepted.
void OverwriteDigit(QString& text, int& caret, bool hasSelection, QChar digit) {
    if (hasSelection) {
        text = QString(digit);
        caret = 1;
        return;
    }
    caret = std::clamp(caret, 0, int(text.size()));
    if (caret >= text.size() - 1)
        text.append(digit);
    else
        text[caret] = digit;
    ++caret;
}

TRangeForm::TRangeForm(tHvh& hvh, bool deleteMode) : QDialog(nullptr), fHvh(hvh), fDelete(deleteMode) {
    setObjectName(QStringLiteral("RangeForm"));
    setWindowTitle(QStringLiteral("Change Range of Drawings"));
    setProperty("helpContext", kRangeHelpContext);

    // Actions.
    acOK = new QAction(QStringLiteral("OK"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    acCancel = new QAction(QStringLiteral("Cancel"), this);
    acCancel->setObjectName(QStringLiteral("acCancel"));

    // Widgets.
    lbStructure = new QLabel(QStringLiteral("Structure &Changes"), this);
    lbStructure->setObjectName(QStringLiteral("lbStructure"));
    lvLayout = new QTreeWidget(this);
    lvLayout->setObjectName(QStringLiteral("lvLayout"));
    lvLayout->setRootIsDecorated(false);
    lvLayout->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLayout->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLayout->setHeaderLabels(
        {QStringLiteral("Draw Range"), QStringLiteral("Date Range"), QStringLiteral("Numbers Used")});
    lvLayout->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lvLayout->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvLayout->setToolTip(QStringLiteral("Click on a range to select it."));
    lvLayout->setMinimumHeight(90);
    lbStructure->setBuddy(lvLayout);

    lbDescription = new QLabel(this);
    lbDescription->setObjectName(QStringLiteral("lbDescription"));
    lbDescription->setWordWrap(true);

    lbStepSize = new QLabel(QStringLiteral("Step size (&drawings):"), this);
    edStepSize = new QSpinBox(this);
    edStepSize->setObjectName(QStringLiteral("edStepSize"));
    edStepSize->setRange(1, 500);
    edStepSize->setToolTip(QStringLiteral(
        "This is how many drawings are skipped forward or backwards when the +/- rollback keys are pressed "
        "or "
        "the blue left/right arrow buttons at the bottom right of charts are clicked (Normal setting is 1 "
        "drawing)."));
    lbStepSize->setBuddy(edStepSize);

    cbFixedRange = new QCheckBox(QStringLiteral("Use FI&XED range of "), this);
    cbFixedRange->setObjectName(QStringLiteral("cbFixedRange"));
    cbFixedRange->setToolTip(QStringLiteral(
        "Check to select a specific number of games, ex: 50. If set, each time + or - is pressed, "
        "the Last AND First drawing are adjusted to keep the range set to this number of games. "));
    edFixedRange = new QSpinBox(this);
    edFixedRange->setObjectName(QStringLiteral("edFixedRange"));
    edFixedRange->setRange(1, 10000);
    edFixedRange->setSingleStep(50);
    edFixedRange->setToolTip(
        QStringLiteral("Enter the number of active drawings to keep.  When selected, each time + or - is "
                       "pressed, the Last AND "
                       "First drawing are adjusted to keep the range set to this number of games."));
    lbFixedRange = new QLabel(QStringLiteral("drawings"), this);
    lbFixedRange->setObjectName(QStringLiteral("lbFixedRange"));

    auto* lbStart = new QLabel(QStringLiteral("&Starting Draw:"), this);
    edStart = new QLineEdit(this);
    edStart->setObjectName(QStringLiteral("edStart"));
    edStart->setValidator(new QIntValidator(-9999999, 9999999, edStart));
    edStart->setToolTip(
        QStringLiteral("Enter the starting draw (record) number. Use a negative number to indicate a fixed "
                       "range from the last "
                       "drawing. Ex: -500 indicates to use only the most recent 500 drawings."));
    lbStart->setBuddy(edStart);
    dtStart = new QDateEdit(this);
    dtStart->setObjectName(QStringLiteral("dtStart"));
    dtStart->setCalendarPopup(true);
    dtStart->setDisplayFormat(dateFormat());

    auto* lbStop = new QLabel(QStringLiteral("&Ending Draw:"), this);
    edStop = new QLineEdit(this);
    edStop->setObjectName(QStringLiteral("edStop"));
    edStop->setValidator(new QIntValidator(0, 9999999, edStop));
    lbStop->setBuddy(edStop);
    dtStop = new QDateEdit(this);
    dtStop->setObjectName(QStringLiteral("dtStop"));
    dtStop->setCalendarPopup(true);
    dtStop->setDisplayFormat(dateFormat());

    cbSaveRange = new QCheckBox(QStringLiteral("Sa&ve Starting Draw in file"), this);
    cbSaveRange->setObjectName(QStringLiteral("cbSaveRange"));
    cbSaveRange->setToolTip(QStringLiteral(
        "Check this to \"lock in\" this starting draw as the default when this file is next opened. If Fixed "
        "range is set, that will become the default."));

    BtnOK = new QPushButton(acOK->text(), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnClose = new QPushButton(acCancel->text(), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));

    auto* fields = new QGridLayout;
    fields->addWidget(lbStepSize, 0, 0);
    fields->addWidget(edStepSize, 0, 1);
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(cbFixedRange);
    fixedRow->addWidget(edFixedRange);
    fixedRow->addWidget(lbFixedRange);
    fixedRow->addStretch();
    fields->addLayout(fixedRow, 1, 0, 1, 3);
    fields->addWidget(lbStart, 2, 0);
    fields->addWidget(edStart, 2, 1);
    fields->addWidget(dtStart, 2, 2);
    fields->addWidget(lbStop, 3, 0);
    fields->addWidget(edStop, 3, 1);
    fields->addWidget(dtStop, 3, 2);
    fields->addWidget(cbSaveRange, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lbStructure);
    column->addWidget(lvLayout, 1);
    column->addWidget(lbDescription);
    column->addLayout(fields);
    column->addLayout(buttons);

    // Connections.
    connect(acOK, &QAction::triggered, this, &TRangeForm::acOKExecute);
    connect(acCancel, &QAction::triggered, this, &TRangeForm::acCancelExecute);
    // The buttons go through the actions, as Enter and Escape do in FormKeyDown, so there is one
    // path for each answer.
    connect(BtnOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(BtnClose, &QPushButton::clicked, acCancel, &QAction::trigger);
    // Connected to clicked, which setChecked and toggle do not emit. Code that changes the box
    // must therefore call cbFixedRangeClick or SetStartFromFixed itself.
    connect(cbFixedRange, &QCheckBox::clicked, this, &TRangeForm::cbFixedRangeClick);
    connect(edFixedRange, &QSpinBox::valueChanged, this, &TRangeForm::edFixedRangeChange);
    connect(edStart, &QLineEdit::editingFinished, this, &TRangeForm::edStartExit);
    connect(edStop, &QLineEdit::editingFinished, this, &TRangeForm::edStopExit);
    // A date is taken when it is complete: picked in the calendar, or typed and left (or OK pressed). Taking
    // each typed digit would jump to a drawing on the first digit of the day and lose the second.
    for (QDateEdit* picker : {dtStart, dtStop}) {
        // Marks changes made by the user; those made under fSettingDate come from the form and
        // must not count as an entered date.
        connect(picker, &QDateEdit::dateChanged, this, [this, picker] {
            if (!fSettingDate) picker->setProperty("datePending", true);
        });
        connect(picker, &QDateEdit::editingFinished, this, [this, picker] { dtpCloseUp(picker); });
        QCalendarWidget* calendar = picker->calendarWidget();
        // Both signals may arrive for one pick. The first call of dtpCloseUp clears the pending
        // mark, so a further call for the same pick just settles on the same drawing.
        for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(calendar, signal, this, [this, picker](QDate date) {
                if (!date.isValid()) return;
                fSettingDate = true;
                picker->setDate(date);
                fSettingDate = false;
                // Set by hand, because picking the day already shown emits no dateChanged yet
                // still has to be taken. fSettingDate must be off again by now, or dtpCloseUp
                // would return at once.
                picker->setProperty("datePending", true);
                dtpCloseUp(picker);
            });
    }
    // A row chosen by the mouse or by the keyboard (the C key selects the last one) takes its structure.
    connect(lvLayout, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> rows = lvLayout->selectedItems();
        if (!rows.isEmpty()) lvLayoutSelectItem(lvLayout->indexOfTopLevelItem(rows.first()));
    });
    // Clicking the row that is already selected changes no selection, so this connection lets it
    // restore its range after the fields were edited.
    connect(lvLayout, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvLayoutSelectItem(lvLayout->indexOfTopLevelItem(item)); });

    // The form sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    edFixedRange->findChild<QLineEdit*>()->installEventFilter(this);
}

int TRangeForm::fieldNumber(const QLineEdit* edit) const {
    // An empty or unreadable field gives 0, which callers raise to a valid drawing where they need
    // one.
    return edit->text().trimmed().toInt();
}

// Several drawings can share a date; this walks back to the earliest of them. If drawings 450 and
// 451 have the same date, 451 gives 450. Out-of-range numbers are clamped first, and the answer is
// 0 when there are no drawings.
int TRangeForm::firstOfDate(int d) const {
    const int count = fHvh.DrawingCount();
    if (count <= 0) return 0;
    d = std::clamp(d, 1, count);
    const tPackedDate date = fHvh.DrawingPackedDate(d);
    while (d > 1 && fHvh.DrawingPackedDate(d - 1) == date)
        --d;
    return d;
}

int TRangeForm::drawingFrom(const QDate& date) const {
    return firstOfDate(fHvh.FindDrawingByDate(DateToPacked(date)));
}

void TRangeForm::showDate(QDateEdit* picker, int drawing) {
    if (fHvh.DrawingCount() <= 0) return;
    // Keeps the dateChanged handler from marking this as a user's entry, which would later write
    // the number field back.
    fSettingDate = true;
    picker->setDate(fHvh.DrawingDate(std::clamp(drawing, 1, fHvh.DrawingCount())));
    fSettingDate = false;
}

// The last drawing of structure k, which is the one before the next structure's first: if that
// begins at 301, this one ends at 300. The last structure runs to the final drawing. The result is
// at least from, even when two structures lead to the same drawing.
int TRangeForm::structureEnd(int k, int from) const {
    const tHvhHeader& header = fHvh.Header();
    const int count = fHvh.DrawingCount();
    if (k + 1 >= StructureCount(header)) return count;
    // A next structure beginning after every drawing leaves this one to the end.
    const int next = fHvh.FindDrawingByDate(StructurePackedStart(header, k + 1));
    return next > count ? count : std::max(from, firstOfDate(next) - 1);
}

// FillLayout can skip structures, so a row's position is not its structure number; that number is
// kept in the item's user data. A row that does not exist gives -1.
int TRangeForm::RowStructure(int row) const {
    const QTreeWidgetItem* item = lvLayout->topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TRangeForm::InitRange(int first, int last) {
    const int count = fHvh.DrawingCount();
    // Starts as not accepted, so closing the window without OK counts as a cancel.
    fResult = false;
    fFirst = first;
    fLast = std::min(last, count);

    const QString verb = fDelete ? QStringLiteral("Delete") : QStringLiteral("Set");
    if (fDelete) {
        lbDescription->setText(QStringLiteral("Select a range of drawings to delete."));
        lbDescription->setAlignment(Qt::AlignCenter);
        for (QWidget* w : std::initializer_list<QWidget*>{cbFixedRange, edFixedRange, lbFixedRange,
                                                          cbSaveRange, edStepSize, lbStepSize})
            w->hide();
    } else {
        lbDescription->setText(QStringLiteral(
            "RANGE affects only the grid hints in the main form. The selected range will be used "
            "by all other charts and Halvern wheeling Programs."));
        lbDescription->setMinimumHeight(4 * lbDescription->fontMetrics().height());
        // fStep remembers the loaded step so that acOKExecute can tell whether it was changed.
        if (tConfigData* cfg = ConfigData()) fStep = cfg->GetRangeStep();
        edStepSize->setValue(fStep);
    }
    setWindowTitle(Fmt(QStringLiteral("%s Range - %s"), {verb, fHvh.GameName()}));

    // Deleting always works with plain drawing numbers, so an active last-N range is not taken
    // over there.
    const bool lastN = fHvh.RangeIsLastN() && !fDelete;
    cbFixedRange->setChecked(lastN);
    edStart->setEnabled(!lastN);
    dtStart->setEnabled(!lastN);

    if (count > 0) {
        // Setting the limits can push the shown date into the new range and so emit dateChanged;
        // the flag keeps that from counting as an entry.
        fSettingDate = true;
        for (QDateEdit* picker : {dtStart, dtStop})
            picker->setDateRange(fHvh.DrawingDate(1), fHvh.DrawingDate(count));
        fSettingDate = false;
    }
    // Blocked so that filling in the count cannot tick the fixed range box or recompute the start
    // through edFixedRangeChange.
    edFixedRange->blockSignals(true);
    // At least 1, the spin box's minimum, even when there are no drawings.
    edFixedRange->setMaximum(std::max(1, count));
    if (lastN) {
        edFixedRange->setValue(fHvh.RangeCount());
        // The first drawing of a last-N range: with last drawing 1000 and a count of 50 this is
        // 951.
        edStart->setText(QString::number(fLast - fHvh.RangeCount() + 1));
    } else {
        // Offers 500 as the count, or the number of drawings when there are fewer, such as 320.
        edFixedRange->setValue(std::min(count, 500));
        edStart->setText(QString::number(std::abs(first)));
    }
    edFixedRange->blockSignals(false);
    showDate(dtStart, fieldNumber(edStart));

    edStop->setText(QString::number(fLast));
    showDate(dtStop, fLast);
    FillLayout();

    // A window of its own, centred on the main window.
    adjustSize();
    if (tConfigData* cfg = ConfigData(); cfg && cfg->MainForm)
        move(cfg->MainForm->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TRangeForm::FillLayout() {
    lvLayout->clear();
    const int count = fHvh.DrawingCount();
    const tHvhHeader& header = fHvh.Header();
    const int structures = StructureCount(header);
    if (count <= 0 || structures <= 0) return;
    const QDate lastStart = StructureStartDate(header, structures - 1);
    // Structures starting before this date are left out of the list. Taking the earlier of the two
    // dates keeps the last structure listed even when it began before the first drawing.
    const QDate from = std::min(fHvh.DrawingDate(1), lastStart);
    const int n = fHvh.NumbersPerDrawing(), b = fHvh.BonusPerDrawing();
    for (int k = 0; k < structures; ++k) {
        if (StructureStartDate(header, k) < from) continue;
        const int a = drawingFrom(StructureStartDate(header, k));
        const int to = structureEnd(k, a);
        // Builds texts such as "6/49", then the bonus: " + pb 1/26" when it has its own pool, " +
        // b" for a single bonus number from the shared pool, and " + 2b" for two.
        QString used = Fmt(QStringLiteral("%d/%d"), {n, StructureHighest(header, k)});
        if (b > 0) {
            if (fHvh.HasSeparateBonusPool())
                used += Fmt(QStringLiteral(" + pb %d/%d"), {b, fHvh.StructureBonusHighest(k)});
            else if (b == 1)
                used += QStringLiteral(" + b");
            else
                used += Fmt(QStringLiteral(" + %db"), {b});
        }
        auto* item = new QTreeWidgetItem(
            lvLayout, {Fmt(QStringLiteral("%d to %d"), {a, to}),
                       fHvh.DrawingDateText(a) + QStringLiteral(" - ") + fHvh.DrawingDateText(to), used});
        // Read back by RowStructure when the row is chosen.
        item->setData(0, Qt::UserRole, k);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
    for (int c = 0; c < 3; ++c)
        lvLayout->resizeColumnToContents(c);
}

void TRangeForm::lvLayoutSelectItem(int row) {
    const int k = RowStructure(row);
    const tHvhHeader& header = fHvh.Header();
    const int structures = StructureCount(header);
    const int count = fHvh.DrawingCount();
    if (k < 0 || k >= structures || count <= 0) return;
    cbFixedRange->setChecked(false);
    // Called to enable the start fields again. The start it writes is replaced just below by the
    // chosen structure's own.
    SetStartFromFixed();
    const int a = drawingFrom(StructureStartDate(header, k));
    const int z = structureEnd(k, a);
    edStart->setText(QString::number(a));
    edStop->setText(QString::number(z));
    showDate(dtStart, a);
    showDate(dtStop, z);
}

// Recomputes the start for the state of the fixed range box and locks the start fields while it is
// ticked. Unticked, the start becomes the first drawing of the latest structure, or 1 when there
// are no structures.
void TRangeForm::SetStartFromFixed() {
    const bool fixed = cbFixedRange->isChecked();
    int n = 1;
    if (fixed) {
        // Counts back from the ending draw: ending 1000 with a count of 50 gives 951. A count
        // longer than the drawings before it stops at 1.
        n = std::max(1, fieldNumber(edStop) - edFixedRange->value() + 1);
    } else {
        const tHvhHeader& header = fHvh.Header();
        const int structures = StructureCount(header);
        n = structures > 0 ? fHvh.FindDrawingByDate(StructurePackedStart(header, structures - 1)) : 1;
    }
    // Moves back to the first drawing of that date, so the start shown can lie slightly before the
    // exact count. The lower limit covers firstOfDate answering 0 without drawings.
    n = std::max(1, firstOfDate(n));
    edStart->setText(QString::number(n));
    showDate(dtStart, n);
    edStart->setEnabled(!fixed);
    dtStart->setEnabled(!fixed);
}

void TRangeForm::cbFixedRangeClick() {
    SetStartFromFixed();
}

void TRangeForm::edFixedRangeChange() {
    // Reacts when the user is in the field, which may put the focus on the spin box or on its
    // inner edit. Changes made from elsewhere must not switch the fixed range on.
    if (!edFixedRange->hasFocus() && !edFixedRange->findChild<QLineEdit*>()->hasFocus()) return;
    cbFixedRange->setChecked(true);
    SetStartFromFixed();
}

void TRangeForm::edStartExit() {
    int a = std::max(1, fieldNumber(edStart));
    const int stop = fieldNumber(edStop);
    // A start beyond the ending draw is pulled to just before it: start 600 with ending 500
    // becomes 499. Equal numbers are left, giving a range of one drawing.
    if (stop < a) {
        a = std::max(1, stop - 1);
        edStart->setText(QString::number(a));
    }
    showDate(dtStart, a);
}

void TRangeForm::edStopExit() {
    const int count = fHvh.DrawingCount();
    const int stop = fieldNumber(edStop);
    // The ending draw must lie beyond the start, or beyond the fixed count when that is ticked:
    // start 100 with ending 50 becomes 101, and a count of 50 with ending 20 becomes 51. The limit
    // to the last drawing is applied afterwards and so wins.
    int a = cbFixedRange->isChecked() ? std::max(stop, edFixedRange->value() + 1)
                                      : std::max(stop, fieldNumber(edStart) + 1);
    a = std::min(a, count);
    if (a != stop) edStop->setText(QString::number(a));
    showDate(dtStop, a);
}

void TRangeForm::dtpCloseUp(QDateEdit* picker) {
    // editingFinished also fires when a picker is merely left. Without a pending date nothing is
    // taken, so a number typed by hand is not overwritten.
    if (fSettingDate || !picker->property("datePending").toBool()) return;
    picker->setProperty("datePending", false);
    if (fHvh.DrawingCount() <= 0) return;
    const QDate picked = picker->date();
    // The search can answer past the end for a date after the last drawing, so it is held to the
    // count.
    int d = std::min(fHvh.FindDrawingByDate(DateToPacked(picked)), fHvh.DrawingCount());
    // A start takes every drawing of its date.
    if (picker == dtStart) d = firstOfDate(d);
    // When no drawing has the picked date, the picker moves to the date of the drawing actually
    // taken.
    if (fHvh.DrawingDate(d) != picked) showDate(picker, d);
    (picker == dtStart ? edStart : edStop)->setText(QString::number(d));
}

bool TRangeForm::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    // Shift and the keypad flag are ignored, so a letter works in either case. Enter and Escape
    // are handled before the modifiers are tested and therefore act with any of them.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        acOK->trigger();
        return true;
    }
    if (key == Qt::Key_Escape) {
        acCancel->trigger();
        return true;
    }
    // Letters act alone or with Alt. Other combinations, such as Ctrl+C, go on to the focused
    // control.
    if (mods != Qt::NoModifier && mods != Qt::AltModifier) return false;
    switch (key) {
    case Qt::Key_C:
        lvLayout->setFocus();
        // Making the last row current also selects it, and the selection handler then writes that
        // structure's range into the fields.
        if (lvLayout->topLevelItemCount() > 0)
            lvLayout->setCurrentItem(lvLayout->topLevelItem(lvLayout->topLevelItemCount() - 1));
        return true;
    case Qt::Key_D:
        // Hidden in delete mode; the key is still consumed there, without moving the focus.
        if (!edStepSize->isHidden()) edStepSize->setFocus();
        return true;
    case Qt::Key_E:
        edStop->setFocus();
        return true;
    case Qt::Key_S:
        // The start cannot take the focus while the fixed range keeps it disabled, so the fixed
        // range goes off first.
        if (cbFixedRange->isChecked()) {
            cbFixedRange->setChecked(false);
            SetStartFromFixed();
        }
        edStart->setFocus();
        return true;
    case Qt::Key_V:
        cbSaveRange->toggle();
        return true;
    case Qt::Key_X:
        if (!cbFixedRange->isHidden()) {
            cbFixedRange->toggle();
            // toggle does not emit clicked, so the handler is called by hand.
            cbFixedRangeClick();
            edFixedRange->setFocus();
        }
        return true;
    default:
        return false;
    }
}

bool TRangeForm::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* fixedEdit = edFixedRange->findChild<QLineEdit*>();
    if (event->type() == QEvent::ShortcutOverride) {
        // The form's letter keys win over the labels' mnemonics, so Alt+S also switches the fixed range off.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        static const int letters[] = {Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_S, Qt::Key_V, Qt::Key_X};
        if (mods == Qt::AltModifier &&
            std::find(std::begin(letters), std::end(letters), key->key()) != std::end(letters)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches FormKeyDown below.
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys the form uses end here; what follows sees the remaining ones, mainly digits and
        // arrows.
        if (FormKeyDown(key)) return true;
        // The count moves by 50 for each step, or by 1 while Ctrl is held. The key release branch
        // below sets it back once Ctrl is let go.
        if (watched == edFixedRange || watched == fixedEdit)
            edFixedRange->setSingleStep(key->modifiers() & Qt::ControlModifier ? 1 : 50);
        // Digits type over the number in the ending draw and the fixed count.
        QLineEdit* edit = watched == edStop                                   ? edStop
                          : (watched == fixedEdit || watched == edFixedRange) ? fixedEdit
                                                                              : nullptr;
        const QString text = key->text();
        // Just single digits are handled here; editing and cursor keys fall through to the control
        // itself.
        if (edit && text.size() == 1 && text[0].isDigit()) {
            QString value = edit->text();
            int caret = edit->cursorPosition();
            OverwriteDigit(value, caret, edit->hasSelectedText(), text[0]);
            if (edit == fixedEdit) {
                // A typed 0 leaves the count as it was.
                if (value.toInt() != 0)
                    edFixedRange->setValue(std::min(value.toInt(), edFixedRange->maximum()));
            } else {
                edit->setText(value);
            }
            // The text can end up shorter than the typed one after the limit or a dropped leading
            // zero, so the caret is kept inside it.
            edit->setCursorPosition(std::min(caret, int(edit->text().size())));
            edit->deselect();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && (watched == edFixedRange || watched == fixedEdit)) {
        edFixedRange->setSingleStep(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier ? 1
                                                                                                      : 50);
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == edFixedRange || watched == fixedEdit)) {
        // Clicking into the count switches the fixed range on. The event is then passed on, so the
        // click still has its usual effect in the field.
        if (!cbFixedRange->isChecked()) {
            fixedEdit->setCursorPosition(0);
            cbFixedRange->setChecked(true);
            cbFixedRangeClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRangeForm::acOKExecute() {
    // A date typed and not yet left counts as entered.
    dtpCloseUp(dtStart);
    dtpCloseUp(dtStop);
    // Taken before the range is changed below, to tell at the end whether the first drawing has
    // moved.
    const int oldStart = fHvh.RangeFirst();
    fResult = true;
    const int count = fHvh.DrawingCount();
    if (!fDelete && cbFixedRange->isChecked()) {
        // A fixed count travels as a negative first drawing: 50 becomes -50, and that is also what
        // the caller receives as first.
        fFirst = -edFixedRange->value();
        fHvh.SetLastN(fFirst);
    } else {
        // Choosing drawings to delete leaves the active range alone.
        if (!fDelete) fHvh.SetLastN(0);
        fFirst = fieldNumber(edStart);
    }
    fLast = fieldNumber(edStop);
    // An ending draw before the start falls back to the last drawing: 600 to 500 in a file of 1000
    // becomes 600 to 1000. A fixed range has a negative first and does not come here with a normal
    // ending.
    if (fLast < fFirst) {
        fLast = count;
        edStop->setText(QString::number(fLast));
    }
    // Deleting skips this whole block, so the active range, the step and the stored settings stay
    // as they are and the caller gets just the two numbers.
    if (!fDelete) {
        fHvh.SetRangeEnd(fLast);
        tConfigData* cfg = ConfigData();
        if (cfg && edStepSize->value() != fStep) cfg->SetRangeStep(edStepSize->value());
        const int start = fHvh.RangeIsLastN() ? -std::abs(fHvh.LastN()) : fHvh.RangeFirst();
        // A ticked box stores the start in the file's header. Otherwise it goes to the history
        // settings under the file name, and just when the first active drawing has changed.
        if (cbSaveRange->isChecked()) {
            fHvh.SetRangeStart(fHvh.RangeIsLastN() ? start : fFirst);
            fHvh.StoreRangeInHeader();
            if (cfg) cfg->SaveHvh();
        } else if (fHvh.RangeFirst() != oldStart && cfg) {
            cfg->SaveHistoryRange(fHvh.FileName(), start, cfg->BonusDefault());
        }
    }
    accept();
}

void TRangeForm::acCancelExecute() {
    fResult = false;
    reject();
}

// Runs the dialog on hvh and hands back the chosen ends. On cancel first and last keep their
// values. After a fixed range first is the negative count, so callers must be ready for a number
// below zero.
bool ExecuteRangeForm(tHvh& hvh, int& first, bool deleteMode, int& last) {
    TRangeForm form(hvh, deleteMode);
    form.InitRange(first, last);
    ui::dialogs().execDialog(form);
    if (!form.Result()) return false;
    first = form.First();
    last = form.Last();
    return true;
}
