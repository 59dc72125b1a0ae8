// The history-file properties dialog.
#include "fmHvhProp.h"

#include "Clock.h"
#include "DialogService.h"
#include "TarqFiles.h"
#include "TarqText.h"
#include "fmInput.h"
#include "hvhu.h"
#include "uData.h"
#include "uHvhList2.h"
#include "uLogging.h"
#include "uStateAbbrev.h"

#include <QAction>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kPropHelpContext = 10040;
// The grid keeps this fixed number of rows for its whole life. A row is in use when it holds a
// valid start date, and used rows run from the top without a gap. The message in StructuresFull
// spells out the number 10 in its own text, so the two have to change together.
constexpr int kRows = 10;
// CopyRow and ClearRow loop from colNumbers to colDrawings, so these three text columns must stay
// next to each other and in this order. colStarted is left out of those loops because its cell
// also carries a date. The header labels and both widthTexts arrays follow the same order.
enum { colStarted = 0, colNumbers = 1, colPool = 2, colDrawings = 3 };
const QString kInvalidCaption = QStringLiteral("Incomplete or Invalid Information");
// The handlers recognise this entry by its index 0 and not by its text, so it has to be the first
// one added to cbxStates.
const QString kNewLocation = QStringLiteral("~ New Location");

// Message texts keep their Windows line breaks in the code; a message box here wants "\n".
QString shown(QString text) {
    // The pairs are replaced first. If the lone "\r" were handled before them, each "\r\n" would
    // turn into two line breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// As the start-date picker shows dates.
QString shortDateText(const QDate& date) {
    // The format goes through the same function as the display format of dtStarted, so a date
    // looks alike in the grid and in the edit field.
    return QLocale().toString(date, NormaliseShortDateFormat(QLocale().dateFormat(QLocale::ShortFormat)));
}

// The code between the parentheses of "Name (CODE)".
QString codeOf(const QString& entry) {
    // Searching from the end picks the last pair of parentheses, so a name may hold some of its
    // own: "Georgia (USA) (GA)" gives "GA". Without a pair in the right order the result is a null
    // string.
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
    return open >= 0 && close > open ? entry.mid(open + 1, close - open - 1) : QString();
}

// Adds the code to a comma-terminated list, or takes it out of the opposite one when it is there, so a
// code added and removed again (or the reverse) leaves no change behind.
void noteCode(QString& list, QString& opposite, const QString& code) {
    // Codes are kept in lower case with a comma after each one, as in "fl,ga,". If fRemoved is
    // "fl," and FL is added again, the code is struck from fRemoved, which becomes empty, and
    // fAdded stays as it was. PropertiesChanged relies on both lists being empty when nothing has
    // changed in the end.
    const QString item = code.toLower() + QLatin1Char(',');
    QStringList other = opposite.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (other.removeAll(code.toLower()) > 0) {
        opposite = other.isEmpty() ? QString() : other.join(QLatin1Char(',')) + QLatin1Char(',');
        return;
    }
    list += item;
}

// Puts the entry in its sorted place below "~ New Location", which stays first.
int insertSorted(QComboBox* box, const QString& entry) {
    // The search starts at 1 because index 0 belongs to kNewLocation, which must already be in the
    // box. The returned index is where the entry landed, so the caller can select it. Among
    // entries that compare equal, the new one goes first.
    int at = 1;
    while (at < box->count() && box->itemText(at).compare(entry, Qt::CaseInsensitive) < 0)
        ++at;
    box->insertItem(at, entry);
    return at;
}

// Accepts plain A to Z in either case, so accented letters fail. An empty text passes, which is
// why both callers test the length as well.
bool allLetters(const QString& text) {
    for (QChar c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

// QSpinBox clamps a value outside the range instead of refusing it. With the range 0 to 1 of
// edLowest, setting 5 leaves 1, so code that fills a box cannot assume that it holds the value it
// was given.
QSpinBox* spin(QWidget* parent, const char* name, int low, int high) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    return s;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

// Writes the cell text for a number range: FormatRange(true, 49) gives "0-49" and
// FormatRange(false, 53) gives "53". RangeHigh and RangeFromZero read the text back, so the three
// have to agree on this form.
QString FormatRange(bool fromZero, int n) {
    return (fromZero ? QStringLiteral("0-") : QString()) + QString::number(n);
}

// Takes the part after the first dash, or the whole text when there is none: "0-49" gives 49 and
// "53" gives 53. An empty or unreadable cell gives 0, since toInt returns 0 on failure.
int RangeHigh(const QString& text) {
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return (dash >= 0 ? text.mid(dash + 1) : text).trimmed().toInt();
}

// The dash alone marks a range from zero; the digit before it is not looked at. A range from one
// must therefore be written without a dash, as FormatRange does.
bool RangeFromZero(const QString& text) {
    return text.contains(QLatin1Char('-'));
}

// Builds and connects the widgets but loads no data. fAbbrev is set in InitProperties, which has
// to run before the dialog is shown, because the sharing and validation code uses it without a
// check.
THvhPropForm::THvhPropForm(tHvh& history, tConfigData& cfg) : QDialog(nullptr), fHvh(history), fCfg(cfg) {
    setObjectName(QStringLiteral("HvhPropForm"));
    setWindowTitle(QStringLiteral("History file Properties"));
    setProperty("helpContext", kPropHelpContext);

    // Actions of the structure grid.
    AddStructure1 = new QAction(QStringLiteral("Add Structure"), this);
    AddStructure1->setObjectName(QStringLiteral("AddStructure1"));
    AddStructure1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    InsertBefore1 = new QAction(QStringLiteral("Insert Before"), this);
    InsertBefore1->setObjectName(QStringLiteral("InsertBefore1"));
    InsertBefore1->setShortcut(QKeySequence(Qt::Key_Insert));
    DeleteSelected1 = new QAction(QStringLiteral("Delete Selected"), this);
    DeleteSelected1->setObjectName(QStringLiteral("DeleteSelected1"));
    DeleteSelected1->setShortcut(QKeySequence(Qt::Key_Delete));

    // Widgets: the description.
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edLocation = new QLineEdit(this);
    edLocation->setObjectName(QStringLiteral("edLocation"));
    edLottoName = new QLineEdit(this);
    edLottoName->setObjectName(QStringLiteral("edLottoName"));
    edLottoName->setToolTip(QStringLiteral("Full name of lottery, ex: Florida Lotto 6/53"));
    memoNotes = new QPlainTextEdit(this);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    memoNotes->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 10);
    memoNotes->setToolTip(
        QStringLiteral("These comments have no effect on anything else. It is only for information."));
    dtStarted = new QDateEdit(this);
    dtStarted->setObjectName(QStringLiteral("dtStarted"));
    dtStarted->setCalendarPopup(true);
    dtStarted->setDisplayFormat(NormaliseShortDateFormat(QLocale().dateFormat(QLocale::ShortFormat)));
    edDrawSize = spin(this, "edDrawSize", 1, 25);
    edBetSize = spin(this, "edBetSize", 1, 10);
    // The lowest number is either 0 or 1, which is why a grid cell can express it by the presence
    // of a dash.
    edLowest = spin(this, "edLowest", 0, 1);
    edLowest->setToolTip(QStringLiteral("Most lotteries use numbers that start with the number one. Very few "
                                        "lotteries use numbers that start with "
                                        "zero but most of those did not last long. Be sure this is right if "
                                        "you change this to zero. It affects "
                                        "every number in the history."));
    edHighest = spin(this, "edHighest", 1, 99);
    edHighest->setToolTip(QStringLiteral("This is the highest number that can be picked by the lottery "
                                         "starting on the date of this structure."));
    cbAutosort = check(this, "cbAutosort", QStringLiteral("Autosort Drawings"));
    cbAutosort->setToolTip(
        QStringLiteral("When checked, numbers are sorted from low to high when entered. This "
                       "does not affect numbers already in the file."));

    // Bonus numbers.
    gpBonus = new QGroupBox(QStringLiteral(" Additional Numbers "), this);
    gpBonus->setObjectName(QStringLiteral("gpBonus"));
    edBonusNrs = spin(gpBonus, "edBonusNrs", 0, 4);
    cbHideBonus = check(gpBonus, "cbHideBonus", QStringLiteral("Hide Bonus Numbers"));
    cbHideBonus->setToolTip(QStringLiteral("Check this to make all charts ignore bonus numbers in the "
                                           "calculations. When checked Chart 2 will still "
                                           "show the bonus numbers but the B-, B+ and B* buttons will not be "
                                           "available in any of the other charts. "
                                           "This setting does NOT cause bonus numbers to be lost from the "
                                           "file like setting the bonus numbers to "
                                           "zero. "));
    cbAutosortBonus = check(gpBonus, "cbAutosortBonus", QStringLiteral("Autosort Bonus Numbers"));
    lbPbName = new QLabel(QStringLiteral("Bonus or Powerball Name:"), gpBonus);
    lbPbName->setObjectName(QStringLiteral("lbPbName"));
    edPBName = new QLineEdit(gpBonus);
    edPBName->setObjectName(QStringLiteral("edPBName"));
    edPBName->setToolTip(QStringLiteral(
        "This is the name of the bonus number or powerball number. Common names are \"Bonus\", "
        "\"Complimentary "
        "Number\", 'Extra\", and \"Powerball and Mega Ball\" for the most common multistate games."));
    cbIsPowerball = check(gpBonus, "cbIsPowerball", QStringLiteral("Powerball type game"));
    edpbLow = spin(gpBonus, "edpbLow", 0, 1);
    edPbHigh = spin(gpBonus, "edPbHigh", 1, 99);

    // Ballsets and flags.
    auto* gpBallsets = new QGroupBox(QStringLiteral(" Ballsets/Rotations "), this);
    rbNoBallsets = new QRadioButton(QStringLiteral("No Ballsets "), gpBallsets);
    rbNoBallsets->setObjectName(QStringLiteral("rbNoBallsets"));
    rbNoBallsets->setToolTip(QStringLiteral(
        "When checked, Ballsets are not used. Caution: Selecting this when numeric or alpha ballsets are in "
        "the "
        "file will remove all ballset values. Of course you can download the file again to get them back."));
    rbAlphaBallsets = new QRadioButton(QStringLiteral("Use Alphabetic Ballsets"), gpBallsets);
    rbAlphaBallsets->setObjectName(QStringLiteral("rbAlphaBallsets"));
    rbAlphaBallsets->setToolTip(
        QStringLiteral("Ballset values are interpreted as letters A .. Z when checked."));
    rbNumericBallsets = new QRadioButton(QStringLiteral("Use Numeric Ballsets"), gpBallsets);
    rbNumericBallsets->setObjectName(QStringLiteral("rbNumericBallsets"));
    rbNumericBallsets->setToolTip(
        QStringLiteral("Ballsets (or rotation) values are interpreted as numbers ( 1 to 99)  when checked."));
    cbBallsetsRandom = check(gpBallsets, "cbBallsetsRandom", QStringLiteral("Ballsets are Random"));
    cbBallsetsRandom->setToolTip(QStringLiteral(
        "When CHECKED ballset/rotation values are presumed to be non-patterned and therefore not "
        "predictable.\r\n\r\n"
        "When UNCHECKED program tries to guess the ballset/rotation value based on what last followed the "
        "preceeding ballset value."));
    cbDead = check(this, "cbDead", QStringLiteral("Dead"));
    cbDead->setToolTip(QStringLiteral("Check to indicate the file is no longer active. Most likely the "
                                      "lottery has changed the structure and "
                                      "we've started a new file with a different file name. This informaiton "
                                      "is used by Halvern in updating our "
                                      "lottery files."));
    cbFarEast = check(this, "cbFarEast", QStringLiteral("Far East"));

    // The structure grid.
    auto* lbStructures = new QLabel(QStringLiteral("Structure Changes"), this);
    sgrid = new QTableWidget(kRows, 4, this);
    sgrid->setObjectName(QStringLiteral("sgrid"));
    sgrid->setHorizontalHeaderLabels({QStringLiteral("Started"), QStringLiteral("Numbers"),
                                      QStringLiteral("PB Nrs"), QStringLiteral("Drawings")});
    sgrid->verticalHeader()->hide();
    sgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place. The fields on the left write into the current row, so the
    // date held beside the text cannot drift away from it.
    sgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgrid->setToolTip(
        QStringLiteral("Right click to add or insert a new structure. Click on a structure then use "
                       "the edit fields on the left to change the starting dates or structure "
                       "details."));
    // Column widths come from sample texts measured in the grid's own font, with 8 pixels added,
    // so they follow the font size. AfterStructureChange repeats the same measurement with its own
    // copy of the texts.
    const QFontMetrics fm(sgrid->font());
    const char* const widthTexts[] = {"01/01/1999%", "Numbers###", "PB ####", "#######"};
    for (int c = 0; c < 4; ++c)
        sgrid->setColumnWidth(c, fm.horizontalAdvance(QString::fromLatin1(widthTexts[c])) + 8);
    sgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    sgridMenu = new QMenu(sgrid);
    sgridMenu->addActions({AddStructure1, InsertBefore1, DeleteSelected1});
    for (QAction* a : {AddStructure1, InsertBefore1, DeleteSelected1}) {
        // With the widget context the shortcuts work while the grid itself has the focus. Delete,
        // Insert and Ctrl+A keep their usual editing meaning in the text fields of the dialog.
        a->setShortcutContext(Qt::WidgetShortcut);
        sgrid->addAction(a);
    }
    // Mouse enter and leave arrive at the viewport and not at the table itself, so the filter that
    // recolours the selection is installed there.
    sgrid->viewport()->installEventFilter(this);
    // The width is the sum of the columns plus the frame on both sides and 20 pixels to spare. It
    // depends on the column widths set above, so it has to be computed after them.
    sgrid->setFixedWidth(sgrid->horizontalHeader()->length() + 2 * sgrid->frameWidth() + 20);

    // Sharing.
    lbSharedby = new QLabel(QStringLiteral("Shared By"), this);
    lbSharedby->setObjectName(QStringLiteral("lbSharedby"));
    lbSharedby->setAlignment(Qt::AlignCenter);
    lbxSharedBy = new QListWidget(this);
    lbxSharedBy->setObjectName(QStringLiteral("lbxSharedBy"));
    // The list sorts itself, so BtnShareAddClick can simply append an entry. Positions may shift
    // when one is added, hence rows are looked up through the item.
    lbxSharedBy->setSortingEnabled(true);
    lbxSharedBy->setToolTip(QStringLiteral("Click on a location then click on the minus button '-' to "
                                           "eliminate a location from the list of shared locations."));
    cbxStates = new QComboBox(this);
    cbxStates->setObjectName(QStringLiteral("cbxStates"));
    cbxStates->setToolTip(
        QStringLiteral("Click the dropdown, select a state and click ADD to designate a location as sharing "
                       "this file. Click "
                       "\"New Entry\" to add a new location to the list of available choices."));
    // The filter lets the Delete key remove the selected location; see cbxStatesDelete.
    cbxStates->installEventFilter(this);
    BtnShareDel = new QPushButton(QStringLiteral("-"), this);
    BtnShareDel->setObjectName(QStringLiteral("BtnShareDel"));
    BtnShareDel->setToolTip(
        QStringLiteral("Click on a shared name, then click here to remove it from the list."));
    BtnShareAdd = new QPushButton(QStringLiteral("+"), this);
    BtnShareAdd->setObjectName(QStringLiteral("BtnShareAdd"));
    BtnShareAdd->setToolTip(QStringLiteral(
        "Select a location from the dropdown list, then click here to add it to the shared list."));
    for (QPushButton* b : {BtnShareDel, BtnShareAdd})
        b->setFixedWidth(28);

    BtnReset = new QPushButton(QStringLiteral("Reset"), this);
    BtnReset->setObjectName(QStringLiteral("BtnReset"));
    BtnReset->setToolTip(QStringLiteral("Undo any changes."));
    BtnSave = new QPushButton(QStringLiteral("Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setToolTip(QStringLiteral("Save and apply changes."));
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setToolTip(QStringLiteral("Discount any changes."));

    // Layout.
    auto* desc = new QGridLayout;
    int r = 0;
    // Each call uses up one grid row. A span of 3 stretches the field over the remaining columns,
    // while a span of 1 keeps it in the first field column.
    auto row = [&](const QString& label, QWidget* w, int span = 3) {
        desc->addWidget(new QLabel(label, this), r, 0);
        desc->addWidget(w, r++, 1, 1, span);
    };
    row(QStringLiteral("File Name:"), edFileName);
    row(QStringLiteral("Location:"), edLocation);
    row(QStringLiteral("Lotto Name:"), edLottoName);
    row(QStringLiteral("Notes:"), memoNotes);
    row(QStringLiteral("Starting:"), dtStarted, 1);
    // Two fields share a row here: r stays put for the first three widgets and moves on with the
    // fourth.
    desc->addWidget(new QLabel(QStringLiteral("Draw Size:"), this), r, 0);
    desc->addWidget(edDrawSize, r, 1);
    desc->addWidget(new QLabel(QStringLiteral("Bet Size:"), this), r, 2);
    desc->addWidget(edBetSize, r++, 3);
    desc->addWidget(new QLabel(QStringLiteral("Lowest:"), this), r, 0);
    desc->addWidget(edLowest, r, 1);
    desc->addWidget(new QLabel(QStringLiteral("Highest:"), this), r, 2);
    desc->addWidget(edHighest, r++, 3);
    desc->addWidget(cbAutosort, r++, 1, 1, 3);

    auto* bonus = new QGridLayout(gpBonus);
    bonus->addWidget(new QLabel(QStringLiteral("Bonus Numbers:"), gpBonus), 0, 0);
    bonus->addWidget(edBonusNrs, 0, 1);
    bonus->addWidget(cbHideBonus, 0, 2, 1, 2);
    bonus->addWidget(cbAutosortBonus, 1, 2, 1, 2);
    bonus->addWidget(lbPbName, 2, 0, 1, 2);
    bonus->addWidget(edPBName, 2, 2, 1, 2);
    bonus->addWidget(cbIsPowerball, 3, 0, 1, 4);
    bonus->addWidget(new QLabel(QStringLiteral("Low Powerball:"), gpBonus), 4, 0);
    bonus->addWidget(edpbLow, 4, 1);
    bonus->addWidget(new QLabel(QStringLiteral("High Powerball:"), gpBonus), 4, 2);
    bonus->addWidget(edPbHigh, 4, 3);
    auto* ballsets = new QVBoxLayout(gpBallsets);
    for (QWidget* w :
         std::initializer_list<QWidget*>{rbNoBallsets, rbAlphaBallsets, rbNumericBallsets, cbBallsetsRandom})
        ballsets->addWidget(w);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbDead);
    flags->addWidget(cbFarEast);
    flags->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(desc);
    left->addWidget(gpBonus);
    left->addWidget(gpBallsets);
    left->addLayout(flags);

    auto* shareButtons = new QHBoxLayout;
    shareButtons->addWidget(cbxStates, 1);
    shareButtons->addWidget(BtnShareAdd);
    shareButtons->addWidget(BtnShareDel);
    auto* right = new QVBoxLayout;
    right->addWidget(lbStructures);
    right->addWidget(sgrid, 2);
    right->addWidget(lbSharedby);
    right->addWidget(lbxSharedBy, 1);
    right->addLayout(shareButtons);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnReset);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);

    // Connections.
    connect(BtnReset, &QPushButton::clicked, this, &THvhPropForm::BtnResetClick);
    connect(BtnSave, &QPushButton::clicked, this, &THvhPropForm::BtnSaveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &THvhPropForm::BtnCancelClick);
    // Setting the value from code emits valueChanged too. BtnResetClick fills the box while
    // fSuppress is set and calls edBonusNrsChange itself at the end, once the other fields are
    // loaded.
    connect(edBonusNrs, &QSpinBox::valueChanged, this, [this] {
        if (!fSuppress) edBonusNrsChange();
    });
    // The clicked signal comes from the user and not from setChecked, so loading a history does
    // not pass through here.
    connect(cbIsPowerball, &QCheckBox::clicked, this, [this] {
        if (!fSuppress) ShowBonusPool(CurrentRow());
    });
    // textEdited is emitted for typing and not for setText. Loading the file name in BtnResetClick
    // therefore does not trigger a new guess at the location.
    connect(edFileName, &QLineEdit::textEdited, this, &THvhPropForm::edFileNameChange);
    connect(edLowest, &QSpinBox::valueChanged, this, &THvhPropForm::NumbersEdited);
    connect(edHighest, &QSpinBox::valueChanged, this, &THvhPropForm::NumbersEdited);
    // editingFinished also fires when the user leaves the box or presses Enter without changing
    // the value, in which case valueChanged stays silent. The number on show is then still written
    // to the row.
    connect(edLowest, &QSpinBox::editingFinished, this, &THvhPropForm::NumbersEdited);
    connect(edHighest, &QSpinBox::editingFinished, this, &THvhPropForm::NumbersEdited);
    connect(edpbLow, &QSpinBox::valueChanged, this, &THvhPropForm::PoolEdited);
    connect(edPbHigh, &QSpinBox::valueChanged, this, &THvhPropForm::PoolEdited);
    connect(edpbLow, &QSpinBox::editingFinished, this, &THvhPropForm::PoolEdited);
    connect(edPbHigh, &QSpinBox::editingFinished, this, &THvhPropForm::PoolEdited);
    connect(dtStarted, &QDateEdit::dateChanged, this, &THvhPropForm::dtStartedChange);
    // Moving to a dated row loads it into the edit fields. Landing on an empty row sends the
    // selection back to the row it came from, or to the last filled row if that one has no date
    // either. SetCurrentRow holds fSuppress during the move, so this handler does not run again
    // for it.
    connect(sgrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (fSuppress) return;
        if (row >= 0 && !RowDate(row).isValid()) {
            // Only rows with a start date can be chosen.
            SetCurrentRow(previous >= 0 && RowDate(previous).isValid() ? previous
                                                                       : std::max(0, FilledRows() - 1));
            return;
        }
        sgridSelectCell(row);
    });
    connect(sgrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { sgridMenu->popup(sgrid->viewport()->mapToGlobal(at)); });
    connect(AddStructure1, &QAction::triggered, this, &THvhPropForm::AddStructure1Click);
    connect(InsertBefore1, &QAction::triggered, this, &THvhPropForm::InsertBefore1Click);
    connect(DeleteSelected1, &QAction::triggered, this, &THvhPropForm::DeleteSelected1Click);
    connect(lbxSharedBy, &QListWidget::itemSelectionChanged, this, &THvhPropForm::lbxSharedByClick);
    connect(BtnShareAdd, &QPushButton::clicked, this, &THvhPropForm::BtnShareAddClick);
    connect(BtnShareDel, &QPushButton::clicked, this, &THvhPropForm::BtnShareDelClick);
    // activated reports a choice made by the user. The many setCurrentIndex calls in the sharing
    // code do not emit it, so they cannot open the new-location prompt.
    connect(cbxStates, &QComboBox::activated, this, &THvhPropForm::cbxStatesSelect);
    // Randomness has no meaning without ballsets, so choosing none clears it. Because clicked is
    // used, selecting the button from code in BtnResetClick leaves the stored flag alone.
    connect(rbNoBallsets, &QRadioButton::clicked, this, [this] { cbBallsetsRandom->setChecked(false); });
}

THvhPropForm::~THvhPropForm() = default;

// Chooses the wording for a history that already holds data or for a new one. The hints for an
// existing file explain what a change does to its drawings, while those for a new file say what to
// enter. Other tooltips are set once in the constructor or in InitProperties.
void THvhPropForm::SetHints(bool existing) {
    if (existing) {
        edFileName->setToolTip(QStringLiteral(
            "This is the 2 or 3 letter abbreviation for the location of this lotto followed by it's draw "
            "size and "
            "pool size (ex: fl0653). Keno games use the word \"Keno\" after the abbreviation."));
        edLocation->setToolTip(QStringLiteral("The state that matches the two or three letter abbreviation "
                                              "used in the filename field (ex: FL0653 = "
                                              "Florida and ENG0649 = England)."));
        dtStarted->setToolTip(QStringLiteral("The date of the first drawing with this structure. Note: this "
                                             "date determines how certain statics are "
                                             "calculated for numbers in a particular drawing."));
        edDrawSize->setToolTip(QStringLiteral("Draw size is one of the primary structure elements. "
                                              "Increasing this number will add a column of zeros "
                                              "to every drawing. Decreasing this number will delete the last "
                                              "column of every drawing which is usually "
                                              "the highest number. The resulting data is not likely to be "
                                              "very useful in either case. When draw size "
                                              "changes we recommend a new file."));
        edBetSize->setToolTip(QStringLiteral("The number of numbers marked on a play slip to get one chance "
                                             "to win. This usually does NOT include "
                                             "powerball type numbers from a different number pool."));
        edBonusNrs->setToolTip(
            QStringLiteral("Bonus numbers are structure elements. They determine the total width of each "
                           "drawing. Adding bonus "
                           "numbers to a file will add a column of zeros to every drawing. Removing a bonus "
                           "number will delete the "
                           "last bonus number from each drawing. In either case the results may not be what "
                           "is desired and might "
                           "not be useful, so please be sure this is what you want to do."));
    } else {
        edFileName->setToolTip(
            QStringLiteral("Enter the 2 or 3 letter abbreviation for the location of this lotto followed by "
                           "its draw size and pool "
                           "size (ex: fl0653). Keno games use the word \"Keno\" after the abbreviation."));
        edLocation->setToolTip(QStringLiteral("Enter the state that matches the two or three letter "
                                              "abbreviation used in the filename field (ex: "
                                              "Florida and England)."));
        dtStarted->setToolTip(
            QStringLiteral("This is the date of the first drawing. It is not important for a new file as "
                           "this will automatically "
                           "be replaced by the date of the first drawing that is entered in the file."));
        edDrawSize->setToolTip(QStringLiteral("The number of lotto numbers picked in each drawing not "
                                              "counting bonus or powerball type numbers."));
        edBonusNrs->setToolTip(QStringLiteral(
            "The number of extra numbers in each drawing. This would include any powerball numbers."));
    }
}

// Has to run once before the dialog is shown. It fetches the abbreviation table, gives a new
// history its defaults and then lets BtnResetClick copy the history into the fields. The table
// must come first because BtnResetClick and the completers read it.
void THvhPropForm::InitProperties() {
    cbFarEast->setToolTip(QStringLiteral("Check to indicate drawings are one day ahead of USA drawings. "
                                         "Uncheck to set the same as USA. This will "
                                         "allow batches to look ahead one day for Asian lotteries.\r\rThis "
                                         "setting is ignored by all other Halvern "
                                         "programs and is only used for batch processing."));
    fAdded.clear();
    fRemoved.clear();
    fAbbrev = fCfg.StateAbbreviations();
    // Changes to the abbreviations are batched from here on. done() ends the batch on both of its
    // paths and drops the pending changes if nothing was saved.
    fAbbrev->SetUpdating(true);
    cbDead->setChecked(fHvh.IsDead());
    QString folder = HistoryFolder();
    // The slash at the end is cut off for the window title.
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    if (fHvh.IsLoaded()) {
        setWindowTitle(QStringLiteral("%1 (in %2)").arg(fHvh.GameName(), folder));
        SetHints(true);
    } else {
        // The defaults go into the history itself and not into the fields. They must be in place
        // before BtnResetClick, which fills the fields and the grid from the history.
        NewFileDefaults();
        setWindowTitle(QStringLiteral("New File (in %1)").arg(folder));
        SetHints(false);
    }
    // The table hands over its codes and names as one text with a "\r\n" between entries. The
    // completers belong to the dialog and not to the line edits; done() detaches them when the
    // dialog closes.
    auto completer = [this](const QString& text) {
        auto* c = new QCompleter(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), this);
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setMaxVisibleItems(10);
        return c;
    };
    edFileName->setCompleter(completer(fAbbrev->CodesText()));
    edLocation->setCompleter(completer(fAbbrev->NamesText()));

    cbFarEast->setChecked(fHvh.IsFarEast());
    BtnResetClick();
    // BtnResetClick unchecks this box, so the setting has to be applied after that call. The box
    // means the opposite of the setting: a bonus default of true leaves it unchecked.
    cbHideBonus->setChecked(!fCfg.BonusDefault());
    cbAutosort->setChecked(fHvh.AutosortDrawings());
    // With fewer than two drawings there is nothing to divide among structures. Removing the
    // actions from the grid is needed besides switching off the menu, since their shortcuts would
    // otherwise still work.
    if (fHvh.DrawingCount() < 2) {
        sgrid->setContextMenuPolicy(Qt::NoContextMenu);
        for (QAction* a : {AddStructure1, InsertBefore1, DeleteSelected1})
            sgrid->removeAction(a);
    }
    cbBallsetsRandom->setChecked(fHvh.BallsetsRandom());
}

// Sets up a 6/49 game without bonus numbers, starting today.
void THvhPropForm::NewFileDefaults() {
    fHvh.ClearForNew();
    fHvh.SetNumbersPerDrawing(6);
    fHvh.SetBetSize(6);
    fHvh.SetBonusPerDrawing(0);
    fHvh.SetAutosortDrawings(true);
    // The grid needs at least one dated row. Without it NumbersEdited, PoolEdited and
    // dtStartedChange would return without writing anything. The date comes from the platform
    // clock object and not straight from QDate.
    AddStructure(fHvh.Header(), platform::clock().today(), 49);
    ShowBonusPool(0);
}

// ---- Grid cells --------------------------------------------------------------------------------------

QDate THvhPropForm::RowDate(int row) const {
    const QTableWidgetItem* item = row >= 0 && row < kRows ? sgrid->item(row, colStarted) : nullptr;
    return item ? item->data(Qt::UserRole).toDate() : QDate();
}

// A missing item or a row outside the grid reads as an empty string, which RangeHigh and
// RowDrawings turn into 0.
QString THvhPropForm::Cell(int row, int col) const {
    const QTableWidgetItem* item = row >= 0 && row < kRows ? sgrid->item(row, col) : nullptr;
    return item ? item->text() : QString();
}

void THvhPropForm::SetCell(int row, int col, const QString& text) {
    // Writes outside the grid are ignored. The item is created on first use and then belongs to
    // the table; its alignment is set once, at that point.
    if (row < 0 || row >= kRows) return;
    auto* item = sgrid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(col == colDrawings ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                  : Qt::Alignment(Qt::AlignCenter));
        sgrid->setItem(row, col, item);
    }
    item->setText(text);
}

// The date is kept whole beside its short text, so no two-digit year is ever read back.
void THvhPropForm::SetRowDate(int row, const QDate& date) {
    // The row must lie within the grid: SetCell creates the item that the next line uses directly,
    // and outside the grid it would create none. An invalid date empties the text and marks the
    // row as unused.
    SetCell(row, colStarted, date.isValid() ? shortDateText(date) : QString());
    sgrid->item(row, colStarted)->setData(Qt::UserRole, date);
}

// Goes through SetRowDate so that the stored date moves along with its text. Copying the text
// alone would leave the old date behind, and RowDate reads the stored one.
void THvhPropForm::CopyRow(int from, int to) {
    SetRowDate(to, RowDate(from));
    for (int c = colNumbers; c <= colDrawings; ++c)
        SetCell(to, c, Cell(from, c));
}

// Clearing the date is what frees the row, since FilledRows looks at nothing else. The texts are
// emptied so that no old numbers stay visible.
void THvhPropForm::ClearRow(int row) {
    SetRowDate(row, QDate());
    for (int c = colNumbers; c <= colDrawings; ++c)
        SetCell(row, c, QString());
}

int THvhPropForm::CurrentRow() const {
    return sgrid->currentRow();
}

// Moves the selection without loading the row into the edit fields. The earlier state of fSuppress
// is put back instead of false, so a call from inside a suppressed section, as in BtnResetClick,
// does not switch the handlers on too early. Callers that want the fields loaded call
// sgridSelectCell afterwards.
void THvhPropForm::SetCurrentRow(int row) {
    const bool was = fSuppress;
    fSuppress = true;
    sgrid->setCurrentCell(row, 0);
    fSuppress = was;
}

// Counts from the top and stops at the first row without a date, so the result is also the index
// of the next free row. A gap would hide the rows below it, which is why inserting and deleting
// shift the rows.
int THvhPropForm::FilledRows() const {
    int n = 0;
    while (n < kRows && RowDate(n).isValid())
        ++n;
    return n;
}

// The trim takes off the blank that is put after most counts to keep them away from the cell's
// right edge. An empty cell counts as 0.
int THvhPropForm::RowDrawings(int row) const {
    return Cell(row, colDrawings).trimmed().toInt();
}

// Drawings from the row's start to the drawing before the next row's start.
int THvhPropForm::DrawingsFrom(int row, const QDate& start) {
    // The first row begins at drawing 1 whatever its date says. If the row starts at drawing 401
    // and the next one at 601, the result is 600 - 401 + 1 = 200. Without a dated row below, the
    // count runs to the last drawing.
    const int first = row == 0 ? 1 : fHvh.FindDrawingByDate(tHvh::PackDate(start));
    const QDate next = RowDate(row + 1);
    const int last = next.isValid() ? fHvh.FindDrawingByDate(tHvh::PackDate(next)) - 1 : fHvh.DrawingCount();
    return last - first + 1;
}

// ---- Loading -----------------------------------------------------------------------------------------

void THvhPropForm::BtnResetClick() {
    // Loads the fields from the history, both when the dialog opens and when the user presses
    // Reset. fSuppress stays set until all fields and rows are in place; otherwise each setValue
    // and setDate would write its value into whichever grid row is current.
    fSuppress = true;
    const int structures = StructureCount(fHvh.Header());
    sgrid->setVerticalScrollBarPolicy(structures < 7 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fAdded.clear();
    fRemoved.clear();

    edFileName->setText(fHvh.BareFileName());
    // Reduces the file name to the location key, which is used to look up the location's name and
    // the list of places sharing the file.
    fLocationKey = FileLocationKey(fHvh.BareFileName());
    edLocation->setText(fAbbrev->NameOf(fLocationKey));
    edLottoName->setText(fHvh.GameName());
    memoNotes->setPlainText(fHvh.Notes());
    memoNotes->moveCursor(QTextCursor::Start);
    FillSharing(fLocationKey);

    edDrawSize->setValue(fHvh.NumbersPerDrawing());
    edBonusNrs->setValue(fHvh.BonusPerDrawing());
    // Sorting bonus numbers takes at least two of them, so the box stays clear below that even if
    // the history has the flag set. ApplyProperties uses the same limit.
    cbAutosortBonus->setChecked(fHvh.BonusPerDrawing() >= 2 && fHvh.AutosortBonus());
    cbHideBonus->setChecked(false);
    edBetSize->setValue(fHvh.BetSize());
    // Lowest, highest and start date are filled for the latest structure, because the last row is
    // selected below without its values being loaded again.
    edLowest->setValue(fHvh.LowestNumber());
    edHighest->setValue(fHvh.CurrentHighestNumber());
    dtStarted->setDate(StructureStartDate(fHvh.Header(), std::max(0, structures - 1)));
    cbAutosort->setChecked(fHvh.AutosortDrawings());
    const int kind = fHvh.DrawTagKind();
    (kind == 1 ? rbNumericBallsets : kind == 2 ? rbAlphaBallsets : rbNoBallsets)->setChecked(true);
    cbBallsetsRandom->setChecked(fHvh.BallsetsRandom());
    edpbLow->setValue(1);
    cbIsPowerball->setChecked(fHvh.HasSeparateBonusPool());
    edPBName->setText(fHvh.BonusCaption());

    // All rows are cleared first, so rows the user added since the last load disappear.
    for (int row = 0; row < kRows; ++row)
        ClearRow(row);
    const bool zero = fHvh.LowestNumber() == 0;
    for (int k = 0; k < structures; ++k) {
        const int highest = StructureHighest(fHvh.Header(), k);
        const int pool = fHvh.StructureBonusHighest(k);
        // A structure without a bonus pool of its own has 0 here, and the field then falls back to
        // the highest main number. The cell keeps the real value 0. After the loop both pool
        // fields hold the values of the last structure.
        edPbHigh->setValue(pool != 0 ? pool : highest);
        edpbLow->setValue(fHvh.StructureBonusFromZero(k) ? 0 : 1);
        SetRowDate(k, StructureStartDate(fHvh.Header(), k));
        SetCell(k, colNumbers, FormatRange(zero, highest));
        SetCell(k, colPool, FormatRange(fHvh.StructureBonusFromZero(k), pool));
        // Drawings under the structure: from its start to the drawing before the next one's start.
        const int first = k == 0 ? 1 : fHvh.FindDrawingByDate(StructurePackedStart(fHvh.Header(), k));
        // If the second of two structures starts at drawing 401 and there are 1000 drawings, the
        // first row shows 401 - 1 = 400 and the second 1000 - 401 + 1 = 600. Both max calls keep
        // the count shown from falling below 1.
        const int last =
            k + 1 < structures
                ? std::max(1, fHvh.FindDrawingByDate(StructurePackedStart(fHvh.Header(), k + 1)) - 1)
                : fHvh.DrawingCount();
        SetCell(k, colDrawings, QString::number(std::max(1, last - first + 1)) + QLatin1Char(' '));
    }
    SetCurrentRow(std::max(0, structures - 1));
    // The handlers are switched on again before edBonusNrsChange sets the enabled state of the
    // bonus fields, because its signal was held back while the value was loaded.
    fSuppress = false;
    edBonusNrsChange();
    sgrid->viewport()->update();
}

// Adjusts the bonus fields to the count: the name and the flags need at least one bonus number,
// sorting needs two. The name field is greyed by hand through its palette. The pool limits depend
// on the powerball box and not on the count.
void THvhPropForm::edBonusNrsChange() {
    const int b = edBonusNrs->value();
    for (QWidget* w : std::initializer_list<QWidget*>{cbHideBonus, edPBName, lbPbName, cbIsPowerball})
        w->setEnabled(b > 0);
    cbAutosortBonus->setEnabled(b > 1);
    QPalette pal = edPBName->palette();
    pal.setColor(QPalette::Base, b > 0 ? palette().color(QPalette::Base) : QColor(0xC0, 0xC0, 0xC0));
    edPBName->setPalette(pal);
    if (edPBName->text().isEmpty()) edPBName->setText(QStringLiteral("Bonus "));
    edpbLow->setEnabled(cbIsPowerball->isChecked());
    edPbHigh->setEnabled(cbIsPowerball->isChecked());
}

// Enables the pool fields and, for a powerball game, fills them from the given row's cell. The
// values are set under fSuppress, so PoolEdited does not write them straight back into the current
// row. The earlier state is restored because sgridSelectCell calls this with suppression already
// on.
void THvhPropForm::ShowBonusPool(int row) {
    const bool pb = cbIsPowerball->isChecked();
    edpbLow->setEnabled(pb);
    edPbHigh->setEnabled(pb);
    if (pb) {
        const bool was = fSuppress;
        fSuppress = true;
        const QString cell = Cell(row, colPool);
        edpbLow->setValue(RangeFromZero(cell) ? 0 : 1);
        edPbHigh->setValue(RangeHigh(cell));
        fSuppress = was;
    }
    if (edPBName->text() == QStringLiteral("Bonus ")) edPBName->setText(QStringLiteral("Powerball"));
}

// Takes the letters at the start of the name and looks them up on each keystroke: "fl0653" gives
// "fl". An unknown or too short code leaves the location as it is, so a location typed by hand is
// not wiped out.
void THvhPropForm::edFileNameChange() {
    QString letters;
    for (QChar c : edFileName->text()) {
        if (!c.isLetter()) break;
        letters += c.toLower();
    }
    if (letters.size() >= 2 && fAbbrev->HasEntry(letters)) edLocation->setText(fAbbrev->NameOf(letters));
}

// Writes the two fields into the current row's cell. The history is not touched until
// ApplyProperties reads the cells. The date check keeps numbers out of unused rows and also covers
// a current row of -1.
void THvhPropForm::NumbersEdited() {
    const int row = CurrentRow();
    if (fSuppress || !RowDate(row).isValid()) return;
    SetCell(row, colNumbers, FormatRange(edLowest->value() == 0, edHighest->value()));
}

void THvhPropForm::PoolEdited() {
    const int row = CurrentRow();
    if (fSuppress || !RowDate(row).isValid() || edPbHigh->value() == 0) return;
    SetCell(row, colPool, FormatRange(edpbLow->value() == 0, edPbHigh->value()));
}

// Besides the date, the row's drawing count is worked out anew, since a different start takes in
// more or fewer drawings.
void THvhPropForm::dtStartedChange() {
    const int row = CurrentRow();
    if (fSuppress || !RowDate(row).isValid()) return;
    const QDate picked = dtStarted->date();
    SetRowDate(row, picked);
    SetCell(row, colDrawings, QString::number(DrawingsFrom(row, picked)) + QLatin1Char(' '));
}

// Loads a row into the edit fields with the handlers held back, as they would otherwise write
// half-loaded values into the row. It ends by setting fSuppress to false outright, so it should
// not be called from inside a suppressed section.
void THvhPropForm::sgridSelectCell(int row) {
    if (!RowDate(row).isValid()) return;
    fSuppress = true;
    dtStarted->setDate(RowDate(row));
    edHighest->setValue(RangeHigh(Cell(row, colNumbers)));
    ShowBonusPool(row);
    fSuppress = false;
}

// ---- Structure rows ----------------------------------------------------------------------------------

bool THvhPropForm::StructuresFull() {
    // Rows are filled without gaps, so a date in the last row means that all of them are taken.
    // The function tells the user so itself, and callers just return on true.
    if (!RowDate(kRows - 1).isValid()) return false;
    ui::dialogs().information(
        windowTitle(),
        shown(QStringLiteral("The history file has room for only 10 structure changes.\r\n"
                             "Please delete one if you must add or insert another.")),
        this);
    return true;
}

// Asks before the structure rows are changed. The texts use a lone "\r" as line break, so they
// have to pass through shown() before they are displayed.
bool THvhPropForm::ConfirmStructureChange(bool deleting) {
    QString text =
        QStringLiteral("NOTE: %1 structure entries does NOT change the history --only the way it is "
                       "interpreted.")
            .arg(deleting ? QStringLiteral("Deleting") : QStringLiteral("Adding"));
    if (deleting)
        text += QStringLiteral("\r") +
                QStringLiteral("If you want to remove the drawings associated with a structure, ") +
                QStringLiteral("right click on a drawing in history and choose \"Delete Range\"");
    text += QStringLiteral("\r\r") + QStringLiteral("Are you sure you wish to do this?");
    return ui::dialogs().askYesNo(windowTitle(), shown(text), ui::Icon::Question, this);
}

// Brings the scroll bar and the column widths in line with the new number of rows. Below eight
// rows the bar is hidden, so the view is scrolled to the top first; otherwise the upper rows could
// remain out of reach.
void THvhPropForm::AfterStructureChange() {
    const int filled = FilledRows();
    sgrid->setVerticalScrollBarPolicy(filled >= 8 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (filled < 8) sgrid->scrollToTop();
    const QFontMetrics fm(sgrid->font());
    const char* const widthTexts[] = {"01/01/1999%", "Numbers###", "PB ####", "#######"};
    for (int c = 0; c < 4; ++c)
        sgrid->setColumnWidth(c, fm.horizontalAdvance(QString::fromLatin1(widthTexts[c])) + 8);
}

void THvhPropForm::AddStructure1Click() {
    if (StructuresFull() || !ConfirmStructureChange(false)) return;
    const int row = FilledRows();
    // The new structure starts the day after the last drawing, so no existing drawing falls under
    // it and its count is 0. Its number ranges are copied from the row above as a starting point.
    SetRowDate(row, fHvh.LastDate().addDays(1));
    SetCell(row, colNumbers, Cell(row - 1, colNumbers));
    SetCell(row, colPool, Cell(row - 1, colPool));
    SetCell(row, colDrawings, QStringLiteral("0"));
    SetCurrentRow(row);
    sgridSelectCell(row);
    AfterStructureChange();
}

void THvhPropForm::InsertBefore1Click() {
    if (StructuresFull()) return;
    const int current = CurrentRow();
    if (!RowDate(current).isValid()) return;
    // Copying runs from the bottom up, so each row is read before it is overwritten.
    // StructuresFull has made sure that the last row is free. With rows A and B and A selected,
    // the result is A, A, B.
    for (int row = kRows - 1; row > current; --row)
        CopyRow(row - 1, row);
    // The current row and the one below it are now alike. The lower copy gets a count of 0, so the
    // drawings are not shown twice, and the selection stays on the upper one for editing.
    SetCell(current + 1, colDrawings, QStringLiteral("0"));
    AfterStructureChange();
}

void THvhPropForm::DeleteSelected1Click() {
    const int current = CurrentRow();
    if (!RowDate(current).isValid() || !ConfirmStructureChange(true)) return;
    // The drawings of the deleted row pass to its neighbour: the row above, or the row below when
    // the first one goes. If no other row exists, the neighbour's empty cell adds 0.
    const int sum = RowDrawings(current) + RowDrawings(current == 0 ? 1 : current - 1);
    int next = current;
    if (current > 0) {
        // The row above keeps its start date but takes the ranges of the deleted row. Deleting the
        // second of "49" with 400 drawings and "53" with 600 leaves one row with the first start
        // date, "53" and 1000 drawings.
        SetCell(current - 1, colNumbers, Cell(current, colNumbers));
        SetCell(current - 1, colPool, Cell(current, colPool));
        SetCell(current - 1, colDrawings, QString::number(sum) + QLatin1Char(' '));
        next = current - 1;
    } else if (RowDate(1).isValid()) {
        // With the first row gone, the second keeps its own ranges and takes over the first start
        // date. It moves up to row 0 in the loop below, so this has to be done before the shift.
        SetRowDate(1, RowDate(0));
        SetCell(1, colDrawings, QString::number(sum) + QLatin1Char(' '));
    }
    // Here copying runs from the top down, since the rows move up. The last row has to be cleared
    // afterwards, because the loop leaves its content there as well as one row higher.
    for (int row = current; row < kRows - 1; ++row)
        CopyRow(row + 1, row);
    ClearRow(kRows - 1);
    // SetCurrentRow does not load the fields, so sgridSelectCell follows. If the only row was
    // deleted, no dated row is left and that call returns at once.
    SetCurrentRow(std::min(next, std::max(0, FilledRows() - 1)));
    sgridSelectCell(CurrentRow());
    AfterStructureChange();
}

// ---- Sharing -----------------------------------------------------------------------------------------

void THvhPropForm::FillSharing(const QString& key) {
    lbxSharedBy->clear();
    for (const QString& code : fAbbrev->SharedList(key).split(QLatin1Char(','), Qt::SkipEmptyParts))
        lbxSharedBy->addItem(QStringLiteral("%1 (%2)").arg(fAbbrev->NameOf(code), code.toUpper()));
    UpdateSharedHeading();
    cbxStates->clear();
    QStringList available =
        fAbbrev->AvailableStatesText(key).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    available.sort(Qt::CaseInsensitive);
    cbxStates->addItem(kNewLocation);
    cbxStates->addItems(available);
    // Adding entries to an empty combo box selects the first one, which is "~ New Location" here.
    // The selection is removed so that nothing appears chosen.
    cbxStates->setCurrentIndex(-1);
    BtnShareAdd->setEnabled(false);
    BtnShareDel->setEnabled(false);
}

void THvhPropForm::UpdateSharedHeading() {
    const int n = lbxSharedBy->count();
    lbSharedby->setText(n > 0 ? QStringLiteral("Shared by %1 locations").arg(n)
                              : QStringLiteral("Not Shared"));
}

void THvhPropForm::lbxSharedByClick() {
    const QListWidgetItem* item = lbxSharedBy->currentItem();
    // An item can stay current after the selection has been cleared, so currentItem alone does not
    // show that something is selected.
    const bool selected = item && item->isSelected();
    BtnShareDel->setEnabled(selected);
    if (selected) {
        lbxSharedBy->setToolTip(
            QStringLiteral("Click on the minus button '-' to remove %1 from the list.").arg(item->text()));
        BtnShareDel->setToolTip(QStringLiteral("Click here to remove %1 from the list.").arg(item->text()));
    } else {
        lbxSharedBy->setToolTip(QStringLiteral(
            "Click on a location, then click on the minus button '-' to remove it from the list."));
        BtnShareDel->setToolTip(
            QStringLiteral("Click on a location, then click here to remove it from the list."));
    }
}

void THvhPropForm::BtnShareAddClick() {
    const int index = cbxStates->currentIndex();
    // Index 0 is the new-location entry and -1 means no selection; neither can be shared.
    if (index <= 0) return;
    const QString entry = cbxStates->itemText(index);
    // The change is just noted here; ApplyProperties hands it to the abbreviation table. Moving
    // the entry out of the box keeps the same place from being added twice.
    noteCode(fAdded, fRemoved, codeOf(entry));
    cbxStates->removeItem(index);
    cbxStates->setCurrentIndex(-1);
    lbxSharedBy->addItem(entry);
    BtnShareAdd->setEnabled(false);
    UpdateSharedHeading();
}

void THvhPropForm::BtnShareDelClick() {
    QListWidgetItem* item = lbxSharedBy->currentItem();
    if (!item) return;
    // The text is copied because the item is deleted below. takeItem hands the item over to the
    // caller, so without the delete it would leak.
    const QString entry = item->text();
    noteCode(fRemoved, fAdded, codeOf(entry));
    delete lbxSharedBy->takeItem(lbxSharedBy->row(item));
    // Entries that begin with a dot are not offered again in the box.
    if (!entry.startsWith(QLatin1Char('.'))) insertSorted(cbxStates, entry);
    lbxSharedBy->clearSelection();
    BtnShareDel->setEnabled(false);
    UpdateSharedHeading();
    // Called directly to restore the general tooltips, which may still name the entry just
    // removed.
    lbxSharedByClick();
}

// Takes a location out of the abbreviation table itself, not just off this file's sharing list.
// The deletion is part of the batch started in InitProperties, so done() discards it when the
// dialog is not saved.
void THvhPropForm::cbxStatesDelete() {
    const int index = cbxStates->currentIndex();
    if (index <= 0) return;
    const QString entry = cbxStates->itemText(index);
    if (ui::dialogs().message(QStringLiteral("Verify Removal of Location"),
                              QStringLiteral("Remove %1 from the available list?").arg(entry),
                              ui::Icon::Warning, ui::Buttons::YesNo, this) != ui::Answer::Yes)
        return;
    cbxStates->removeItem(index);
    cbxStates->setCurrentIndex(-1);
    fAbbrev->DeleteEntry(codeOf(entry).toLower());
    BtnShareAdd->setEnabled(false);
}

// An ordinary entry merely enables the add button. Index 0 asks for a new place, checks the text,
// enters it in the table and selects it in the box, so that the user can then add it to the
// sharing list.
void THvhPropForm::cbxStatesSelect(int index) {
    if (index != 0) {
        BtnShareAdd->setEnabled(index > 0);
        return;
    }
    QString text;
    // The input form turns the CR LF pair into a blank and the lone CR into a line break.
    const QString prompt =
        QStringLiteral("Enter a new location with it's abbreviation in parentheses.\rUse TWO letters "
                       "for USA locations, THREE "
                       "letters for \r\nInternational locations. -- ex: Florida (FL), Spain (SPN).");
    if (ExecuteInputForm(this, QStringLiteral("New Location"), prompt, text, QString()) == 0) {
        cbxStates->setCurrentIndex(-1);
        BtnShareAdd->setEnabled(false);
        return;
    }
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    QString error;
    QString code;
    if (open < 0 || close < 0) {
        error = QStringLiteral(
            "You must provide a two or three letter abbreviation for this location surrounded by "
            "parentheses.");
    } else {
        code = text.mid(open + 1, close - open - 1).toLower();
        // The distance between the parentheses is the length of the code plus one. "Florida (FL)"
        // has them at 8 and 11, so 3 stands for two letters, and "Spain (SPN)" at 6 and 10 gives 4
        // for three letters. A closing parenthesis before the opening one gives a negative
        // distance and fails here too.
        if ((close - open != 3 && close - open != 4) || !allLetters(code))
            error =
                QStringLiteral("The abbreviation must be two letters for USA locations or three letters for "
                               "international locations.");
        else if (fAbbrev->HasEntry(code))
            error = QStringLiteral(
                        "(%1) is already being used for %2. Abbreviations must be unique 2 or 3 letter "
                        "groups.")
                        .arg(code.toUpper(), ProperCase(fAbbrev->NameOf(code)));
    }
    // open is -1 when there is no parenthesis; the limit of 0 then gives an empty name. That name
    // is not used, since an error has been set by then.
    const QString name = ProperCase(text.left(std::max<qsizetype>(open, 0)).trimmed());
    // The table can still refuse the entry. SetEntry is not called once an error has been found,
    // so bad input leaves the table unchanged.
    if (error.isEmpty() && !fAbbrev->SetEntry(code, name))
        error = QStringLiteral(
            "You must provide a two or three letter abbreviation for this location surrounded by "
            "parentheses.");
    if (!error.isEmpty()) {
        ui::dialogs().information(QStringLiteral("New Location"), error, this);
        cbxStates->setCurrentIndex(-1);
        BtnShareAdd->setEnabled(false);
        return;
    }
    cbxStates->setCurrentIndex(insertSorted(cbxStates, QStringLiteral("%1 (%2)").arg(name, code.toUpper())));
    BtnShareAdd->setEnabled(cbxStates->currentIndex() > 0);
}

// Delete on the location box is consumed, so the box does not handle the key as well. The mouse
// events of the grid just change its colours and go on to the base class.
bool THvhPropForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbxStates && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        cbxStatesDelete();
        return true;
    }
    if (watched == sgrid->viewport() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // The selection stands out while the mouse is over the grid.
        QPalette pal = sgrid->palette();
        const bool over = event->type() == QEvent::Enter;
        pal.setColor(QPalette::Highlight, over ? QColor(0xB6, 0xCA, 0xEA) : QColor(Qt::lightGray));
        pal.setColor(QPalette::HighlightedText, Qt::black);
        sgrid->setPalette(pal);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Validation and saving ---------------------------------------------------------------------------

int THvhPropForm::BallsetKind() const {
    // The numbers match what BtnResetClick expects from DrawTagKind: 1 for numeric, 2 for
    // alphabetic and 0 for none.
    return rbAlphaBallsets->isChecked() ? 2 : rbNumericBallsets->isChecked() ? 1 : 0;
}

// Checks the required fields and the form of the file name, then settles which location the
// abbreviation stands for. It returns false after an error message or a "No", and BtnSaveClick
// then leaves the dialog open. It does not change the history, but it may change the abbreviation
// table.
bool THvhPropForm::ValidateProperties() {
    auto fail = [this](const QString& text) {
        ui::dialogs().error(kInvalidCaption, text, this);
        return false;
    };
    const QString fileName = edFileName->text().trimmed();
    if (fileName.isEmpty()) return fail(QStringLiteral("FILENAME is required in order to save."));
    if (edLocation->text().trimmed().isEmpty())
        return fail(QStringLiteral("LOCATION is required in order to save."));
    if (edLottoName->text().trimmed().isEmpty())
        return fail(QStringLiteral("GAME NAME is required in order to save"));
    // The name is a bare name in the history folder; a folder in it would save the history elsewhere.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return fail(QStringLiteral("Invalid Filename: The name cannot hold a folder (\"/\" or \"\\\")."));
    const QString key = FileLocationKey(fileName);
    const QString location = ProperCase(edLocation->text().trimmed());
    if (key.size() < 2 || key.size() > 3 || !allLetters(key)) {
        // The rule is for naming a new game: a history that already has its name (the shipped demos, a
        // file named by hand) keeps it, and its name stands for no location to ask about.
        if (fHvh.IsLoaded() && fileName.compare(fHvh.BareFileName(), Qt::CaseInsensitive) == 0) return true;
        return fail(QStringLiteral(
            "Invalid Filename: Name must be two or three letters, followed by the word keno or "
            "at least one digit."));
    }
    QString question, caption;
    if (fAbbrev->HasEntry(key)) {
        const QString stored = fAbbrev->NameOf(key);
        // The comparison ignores case, so a different spelling in capitals alone raises no
        // question.
        if (stored.toLower() != location.toLower()) {
            question = QStringLiteral(
                           "The abbreviation, \"%1\", is currently set to loation \"%2\".\nDo you want to "
                           "change the location to \"%3\"?")
                           .arg(key, stored, location);
            caption = QStringLiteral("Change Location");
        }
    } else {
        question =
            QStringLiteral("The abbreviation, \"%1\", is not associated with a location.\nDo you want to add "
                           "\"%2\" as the location for this abbreviation?")
                .arg(key, location);
        caption = QStringLiteral("New Location");
    }
    if (!question.isEmpty()) {
        if (!ui::dialogs().askYesNo(caption, question, ui::Icon::Question, this)) return false;
        // Batching is switched off for this one entry and on again afterwards, so the dialog goes
        // on in the state that InitProperties set up.
        fAbbrev->SetUpdating(false);
        fAbbrev->SetEntry(key, location);
        fAbbrev->SetUpdating(true);
    }
    return true;
}

// Compares the grid with the structures stored in the history. With two structures stored, a third
// dated row ends the loop with true, while a single dated row leaves it at row 1 and the final
// test 1 < 2 reports the missing one.
bool THvhPropForm::StructuresChanged() {
    const tHvhHeader& header = fHvh.Header();
    const int structures = StructureCount(header);
    int row = 0;
    for (; row < kRows && RowDate(row).isValid(); ++row) {
        if (row >= structures) return true;
        const QString numbers = Cell(row, colNumbers), pool = Cell(row, colPool);
        if (RowDate(row) != StructureStartDate(header, row) ||
            RangeHigh(numbers) != StructureHighest(header, row) ||
            RangeFromZero(numbers) != (fHvh.LowestNumber() == 0) ||
            RangeHigh(pool) != fHvh.StructureBonusHighest(row) ||
            RangeFromZero(pool) != fHvh.StructureBonusFromZero(row))
            return true;
    }
    return row < structures;
}

bool THvhPropForm::PropertiesChanged() {
    // A new history counts as changed in any case, so saving it untouched still writes the file.
    if (!fHvh.IsLoaded()) return true;
    // The file name is compared without case because ApplyProperties lowers it anyway, and the
    // notes are trimmed because they are stored that way. The location field is missing here since
    // ValidateProperties has already dealt with it.
    return edFileName->text().trimmed().compare(fHvh.BareFileName(), Qt::CaseInsensitive) != 0 ||
           edLottoName->text() != fHvh.GameName() || memoNotes->toPlainText().trimmed() != fHvh.Notes() ||
           edDrawSize->value() != fHvh.NumbersPerDrawing() || edBonusNrs->value() != fHvh.BonusPerDrawing() ||
           cbAutosort->isChecked() != fHvh.AutosortDrawings() ||
           cbAutosortBonus->isChecked() != fHvh.AutosortBonus() || !fAdded.isEmpty() || !fRemoved.isEmpty() ||
           cbHideBonus->isChecked() != !fCfg.BonusDefault() || edBetSize->value() != fHvh.BetSize() ||
           edPBName->text().trimmed() != fHvh.BonusCaption() ||
           cbIsPowerball->isChecked() != fHvh.HasSeparateBonusPool() || BallsetKind() != fHvh.DrawTagKind() ||
           cbBallsetsRandom->isChecked() != fHvh.BallsetsRandom() ||
           cbFarEast->isChecked() != fHvh.IsFarEast() || cbDead->isChecked() != fHvh.IsDead() ||
           StructuresChanged();
}

QString THvhPropForm::HistoryFolder() const {
    // A history keeps the folder it was opened from or saved to; a new one goes to the history folder.
    if (!fHvh.FileName().isEmpty()) return FolderWithBackslash(QFileInfo(fHvh.FileName()).absolutePath());
    return fCfg.GetHistoryDir();
}

// A new history gets the path the configuration proposes for its name. An unchanged name returns
// the present path exactly, with its case and extension. A new name for an existing history keeps
// its folder and takes the base name and extension of the proposed path, so renaming does not move
// the file elsewhere.
QString THvhPropForm::FilePath(const QString& name) const {
    const QString kindPath = fCfg.HistoryPathFor(name);
    if (fHvh.FileName().isEmpty()) return kindPath;
    if (name.compare(fHvh.BareFileName(), Qt::CaseInsensitive) == 0) return fHvh.FileName();
    const QFileInfo kind(kindPath);
    return HistoryFolder() + kind.completeBaseName() + QLatin1Char('.') + kind.suffix();
}

// Carries the fields and the grid over into the history and saves it. BtnSaveClick calls it after
// validation has passed and a change was found.
bool THvhPropForm::ApplyProperties() {
    QString folder = HistoryFolder();
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    if (cbAutosort->isChecked() != fHvh.AutosortDrawings()) {
        fHvh.SetAutosortDrawings(cbAutosort->isChecked());
        if (cbAutosort->isChecked()) {
            const ui::Answer answer = ui::dialogs().askYesNoCancel(
                QString(),
                QStringLiteral(
                    "Immediately sort all drawings low to high (Yes/No/Cancel)?\n\nNOTE: This will change "
                    "the actual file to sorted data.\nThe only way to get back the unsorted drawn-order "
                    "file\nis to re-download it with Pellfetch.\nCANCEL = exit properties window without "
                    "saving.\nThis file is in folder %1")
                    .arg(folder),
                ui::Icon::Warning, this);
            if (answer == ui::Answer::Cancel) return false;
            if (answer == ui::Answer::Yes) fHvh.SortNumbers();
        }
    }
    fHvh.SetReadOnly(false);
    const QString path = FilePath(edFileName->text().trimmed().toLower());
    fHvh.SetFileName(path);
    fHvh.SetFileKind(HistoryKindOf(path));
    fHvh.SetGameName(edLottoName->text());
    fHvh.SetNotes(memoNotes->toPlainText().trimmed());

    const int b = edBonusNrs->value();
    fHvh.Restructure(edDrawSize->value(), b);
    // The same limit as in BtnResetClick: with fewer than two bonus numbers the flag is stored as
    // off.
    fHvh.SetAutosortBonus(cbAutosortBonus->isChecked() && b >= 2);
    if (!fAdded.isEmpty()) fAbbrev->AddShared(fLocationKey, fAdded);
    if (!fRemoved.isEmpty()) fAbbrev->RemoveShared(fLocationKey, fRemoved);

    fHvh.SetDrawTagKind(BallsetKind());
    fHvh.SetBallsetsRandom(cbBallsetsRandom->isChecked());
    fHvh.SetBetSize(edBetSize->value());
    fHvh.SetBonusCaption(edPBName->text().trimmed());
    fHvh.SetPowerballType(cbIsPowerball->isChecked());
    fHvh.SetFarEast(cbFarEast->isChecked());
    fHvh.SetDead(cbDead->isChecked());

    tHvhHeader& header = fHvh.Header();
    const int filled = FilledRows();
    // Surplus structures are removed from the end, so the indexes of the others do not shift. With
    // four stored and two rows filled, index 3 goes and then index 2. At least one structure is
    // kept even if the grid is empty. The bonus data is deleted alongside so that both stay
    // matched by index.
    while (StructureCount(header) > std::max(filled, 1)) {
        const int k = StructureCount(header) - 1;
        DeleteStructure(header, k);
        fHvh.DeleteStructureBonus(k);
    }
    for (int row = 0; row < filled; ++row) {
        const QString numbers = Cell(row, colNumbers), pool = Cell(row, colPool);
        const QDate start = RowDate(row);
        const int highest = RangeHigh(numbers);
        // Rows beyond the stored structures are appended, which raises the count for the next
        // pass; the others are updated in place. The bonus values are set after either branch,
        // when the structure with this index exists.
        if (row >= StructureCount(header)) {
            AddStructure(header, start, highest);
        } else {
            fHvh.SetZeroBased(RangeFromZero(numbers));
            SetStructureStartDate(header, row, start);
            SetStructureHighest(header, row, highest);
        }
        fHvh.SetStructureBonusHighest(row, RangeHigh(pool));
        fHvh.SetStructureBonusFromZero(row, RangeFromZero(pool));
    }
    // Runs after the loop, when all rows have their new highest numbers and pools.
    fHvh.RecomputeRangeLimits();

    fCfg.SaveHvh();
    fAbbrev->SetUpdating(false);
    fCfg.SetBonusDefault(!cbHideBonus->isChecked());
    return true;
}

void THvhPropForm::BtnSaveClick() {
    // fSaved must be set before accept(), because done() reads it to decide whether the
    // abbreviation changes are kept. A failed check resets it to false, so a later Cancel discards
    // them.
    fSaved = ValidateProperties();
    if (!fSaved) return;
    LogFmt(QStringLiteral("Properties of %s saved"), {edFileName->text()});
    if (PropertiesChanged()) ApplyProperties();
    accept();
}

void THvhPropForm::BtnCancelClick() {
    reject();
}

// QDialog passes through here on accept and reject alike, including Escape and the window's close
// button, so the batch of abbreviation changes is ended in one place. fAbbrev is empty if
// InitProperties has not run.
void THvhPropForm::done(int result) {
    if (fAbbrev) {
        if (fSaved) {
            fAbbrev->SetUpdating(false);
        } else {
            // Drops the pending batch of changes to the table.
            fAbbrev->Reload();
            fAbbrev->SetUpdating(false);
        }
    }
    // The completers are children of the dialog, so this detaches them from the fields, and they
    // are freed together with the dialog.
    edFileName->setCompleter(nullptr);
    edLocation->setCompleter(nullptr);
    QDialog::done(result);
}

// Shows the dialog modally and returns true when the user saved, even if nothing had changed.
// Without a configuration object it returns false, the same as for a cancelled dialog.
bool ExecuteHvhPropForm(tHvh& history) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return false;
    THvhPropForm form(history, *cfg);
    form.InitProperties();
    ui::dialogs().execDialog(form);
    return form.Saved();
}
