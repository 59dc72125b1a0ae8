// The export dialog: the user picks rows, columns, separator, headings and replacements for one grid; the
// rules are kept per grid and the file is written through the export rules.
#include "fmExport.h"

#include "DialogService.h"
#include "StringGrid.h"
#include "TarqFiles.h"
#include "uData.h"
#include "uLogging.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kExportHelpContext = 10070;

// The first number typed into an edit (row numbers run past any list's limit); 0 when there is none.
int editNumber(const QLineEdit* edit) {
    // Takes the first run of digits: "12,5" gives 12 and "row 7" gives 7. The limit of nine digits
    // keeps the value within an int, and no match gives an empty text, which converts to 0.
    static const QRegularExpression digits(QStringLiteral("\\d{1,9}"));
    return digits.match(edit->text()).captured().toInt();
}

QLineEdit* makeEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(width);
    return e;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// Returns a reference to the one stored function, so a caller can replace it for the whole
// program. BtnExportClick also copes with an empty one.
std::function<bool(const QString& file)>& ExportFileOpener() {
    // Through the desktop's handler for the file's type, never by running the file itself, which a name
    // the user typed could make a program.
    static std::function<bool(const QString&)> opener = [](const QString& file) {
        // The path is made absolute first, because a relative one would give a URL without a full
        // location.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    };
    return opener;
}

// The form keeps a pointer to the grid and reads its cells when Export is clicked, so the grid
// must outlive the dialog.
void ExecuteExportForm(const QString& name, ui::StringGrid& grid, const tExportCellBytes& bytes,
                       const tExportCellBytesMaker& workerBytes) {
    TExportForm form;
    form.Init(name, grid);
    form.SetCellBytes(bytes, workerBytes);
    ui::dialogs().execDialog(form);
}

// The widgets must exist before connectControls, which uses their pointers.
TExportForm::TExportForm(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export Grid"));
    buildWidgets();
    connectControls();
}

void TExportForm::buildWidgets() {
    auto* column = new QVBoxLayout(this);

    cbColHdgs = named(new QCheckBox(QStringLiteral("Include column headings"), this), "cbColHdgs");
    cbColHdgs->setChecked(true);
    column->addWidget(cbColHdgs);

    auto* sepBox = new QGroupBox(QStringLiteral(" Separate cell values with "), this);
    auto* sepRow = new QHBoxLayout(sepBox);
    // Radio buttons with the same parent exclude one another. The separator, row and column
    // choices stay independent because each set has its own group box as parent.
    rbComma = named(new QRadioButton(QStringLiteral("Comma"), sepBox), "rbComma");
    rbSpace = named(new QRadioButton(QStringLiteral("Space"), sepBox), "rbSpace");
    rbDash = named(new QRadioButton(QStringLiteral("Dash"), sepBox), "rbDash");
    rbTab = named(new QRadioButton(QStringLiteral("Tab"), sepBox), "rbTab");
    for (QRadioButton* r : {rbComma, rbSpace, rbDash, rbTab})
        sepRow->addWidget(r);
    rbComma->setChecked(true);
    column->addWidget(sepBox);

    auto* rowBox = new QGroupBox(this);
    auto* rowGrid = new QGridLayout(rowBox);
    rbAllRows = named(new QRadioButton(QStringLiteral("Include ALL Rows"), rowBox), "rbAllRows");
    rbOnlyRows = named(new QRadioButton(QStringLiteral("ONLY Rows"), rowBox), "rbOnlyRows");
    rbOnlyLastRows = named(new QRadioButton(QStringLiteral("Only Last:"), rowBox), "rbOnlyLastRows");
    rbRowList = named(new QRadioButton(QStringLiteral("Rows:"), rowBox), "rbRowList");
    edRowFirst = makeEdit(rowBox, "edRowFirst", 60);
    edRowLast = makeEdit(rowBox, "edRowLast", 60);
    edOnlyLast = makeEdit(rowBox, "edOnlyLast", 60);
    edRowList = makeEdit(rowBox, "edRowList", 400);
    // These are placeholders until Init writes the grid's real limits.
    edRowFirst->setText(QStringLiteral("1"));
    edRowLast->setText(QStringLiteral("0"));
    rowGrid->addWidget(rbAllRows, 0, 0, 1, 5);
    rowGrid->addWidget(rbOnlyRows, 1, 0);
    rowGrid->addWidget(new QLabel(QStringLiteral("First:"), rowBox), 1, 1);
    rowGrid->addWidget(edRowFirst, 1, 2);
    rowGrid->addWidget(new QLabel(QStringLiteral("Last:"), rowBox), 1, 3);
    rowGrid->addWidget(edRowLast, 1, 4);
    rowGrid->addWidget(rbOnlyLastRows, 2, 0);
    rowGrid->addWidget(edOnlyLast, 2, 2);
    rowGrid->addWidget(rbRowList, 3, 0);
    rowGrid->addWidget(edRowList, 3, 1, 1, 4);
    rbAllRows->setChecked(true);
    column->addWidget(rowBox);

    auto* colBox = new QGroupBox(this);
    auto* colGrid = new QGridLayout(colBox);
    rbAllCols = named(new QRadioButton(QStringLiteral("Include ALL Columns"), colBox), "rbAllCols");
    rbOnlyCols = named(new QRadioButton(QStringLiteral("ONLY Columns"), colBox), "rbOnlyCols");
    rbColList = named(new QRadioButton(QStringLiteral("Columns:"), colBox), "rbColList");
    rbExcept = named(new QRadioButton(QStringLiteral("All Except:"), colBox), "rbExcept");
    edColFirst = makeEdit(colBox, "edColFirst", 60);
    edColLast = makeEdit(colBox, "edColLast", 60);
    edColList = makeEdit(colBox, "edColList", 400);
    edExceptCols = makeEdit(colBox, "edExceptCols", 400);
    colGrid->addWidget(rbAllCols, 0, 0, 1, 5);
    colGrid->addWidget(rbOnlyCols, 1, 0);
    colGrid->addWidget(new QLabel(QStringLiteral("First:"), colBox), 1, 1);
    colGrid->addWidget(edColFirst, 1, 2);
    colGrid->addWidget(new QLabel(QStringLiteral("Last:"), colBox), 1, 3);
    colGrid->addWidget(edColLast, 1, 4);
    colGrid->addWidget(rbColList, 2, 0);
    colGrid->addWidget(edColList, 2, 1, 1, 4);
    colGrid->addWidget(rbExcept, 3, 0);
    colGrid->addWidget(edExceptCols, 3, 1, 1, 4);
    rbAllCols->setChecked(true);
    column->addWidget(colBox);

    auto* replaceRow = new QHBoxLayout;
    cbReplace = named(new QCheckBox(QStringLiteral("Replace Chars:"), this), "cbReplace");
    edReplaceChars = makeEdit(this, "edReplaceChars", 400);
    replaceRow->addWidget(cbReplace);
    replaceRow->addWidget(edReplaceChars);
    column->addLayout(replaceRow);

    cbGoNotepad = named(new QCheckBox(QStringLiteral("Open file in notepad"), this), "cbGoNotepad");
    cbGoNotepad->setChecked(true);
    column->addWidget(cbGoNotepad);

    auto* buttons = new QHBoxLayout;
    BtnDefault = named(new QPushButton(QStringLiteral("Default"), this), "BtnDefault");
    BtnExport = named(new QPushButton(QStringLiteral("Export"), this), "BtnExport");
    BtnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "BtnCancel");
    // Keeps Enter on Export: an auto-default button would take over as the default when it has the
    // focus.
    BtnDefault->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    BtnExport->setDefault(true);
    buttons->addWidget(BtnDefault);
    buttons->addStretch();
    buttons->addWidget(BtnExport);
    buttons->addWidget(BtnCancel);
    column->addLayout(buttons);

    // Just the three list edits are filtered. The single-number edits take any text, from which
    // editNumber picks the number.
    for (QLineEdit* e : {edRowList, edColList, edExceptCols})
        e->installEventFilter(this);
}

void TExportForm::connectControls() {
    // Typing into an edit ticks the radio button it belongs to, so the user need not choose it
    // first. textEdited does not fire on setText, and fReady also holds the ticking back while
    // Init fills the form.
    auto tickOnEdit = [this](QLineEdit* edit, QRadioButton* radio) {
        connect(edit, &QLineEdit::textEdited, this, [this, radio] {
            if (fReady) radio->setChecked(true);
        });
    };
    tickOnEdit(edRowFirst, rbOnlyRows);
    tickOnEdit(edRowLast, rbOnlyRows);
    tickOnEdit(edRowList, rbRowList);
    tickOnEdit(edColFirst, rbOnlyCols);
    tickOnEdit(edColLast, rbOnlyCols);
    tickOnEdit(edColList, rbColList);
    tickOnEdit(edExceptCols, rbExcept);
    connect(edOnlyLast, &QLineEdit::textEdited, this, &TExportForm::edOnlyLastChange);
    // clicked fires for the user's click, not for setChecked. When edOnlyLastChange ticks this
    // button itself, the row edits are therefore not reset while the user is still typing.
    connect(rbAllRows, &QRadioButton::clicked, this, &TExportForm::rbAllRowsClick);
    connect(rbExcept, &QRadioButton::clicked, edColList, &QLineEdit::clear);
    connect(rbOnlyCols, &QRadioButton::clicked, edColList, &QLineEdit::clear);
    // The tick follows the text: it goes on as soon as the text holds at least one valid pair and
    // off again when it holds none.
    connect(edReplaceChars, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (fReady) cbReplace->setChecked(!ParseReplacePairs(text).isEmpty());
    });
    connect(BtnExport, &QPushButton::clicked, this, &TExportForm::BtnExportClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDefault, &QPushButton::clicked, this, [this] {
        if (fGrid) Init(QStringLiteral("Chart 2"), *fGrid);
    });
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
    // The list edits take digits and commas; a "." is typed as ",". Keys without text (moves, Backspace,
    // Delete) pass.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Control characters, such as the one Ctrl+V produces, are not printable and pass on to
        // the edit.
        if (text.size() == 1 && text[0].isPrint()) {
            const QChar c = text[0];
            if (c == u'.') {
                // The cast holds because the filter is installed on line edits alone. insert puts
                // the comma at the cursor and replaces a selection, as typing would.
                static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
                // insert does not send textEdited, so it is sent by hand; without it a typed "."
                // would not tick the radio button.
                emit static_cast<QLineEdit*>(watched)->textEdited(static_cast<QLineEdit*>(watched)->text());
                return true;
            }
            if (!c.isDigit() && c != u',') return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Loads the rules saved for this grid and shows them in the controls. It can run again on an open
// form, so it also empties edits that the new rules do not fill.
void TExportForm::Init(const QString& exportName, ui::StringGrid& grid) {
    setProperty("helpContext", kExportHelpContext);
    fReady = false;
    fGrid = &grid;
    fExportName = exportName;
    fSection = ExportSection(exportName);
    // The underscores become spaces in a copy for the title; fExportName keeps them for the file
    // name.
    setWindowTitle(QStringLiteral("Export %1 Grid to text").arg(QString(exportName).replace(u'_', u' ')));
    Log(windowTitle());
    // The size is read once here and used again by Gather and the export, so the grid should keep
    // its size while the form is open.
    fRowCount = grid.RowCount();
    fColCount = grid.ColCount();
    tConfigData* cfg = ConfigData();
    fSettings = ParseExportSettings(cfg ? cfg->GetExportRules(fSection) : QString());

    cbColHdgs->setChecked(fSettings.Headings);
    QRadioButton* const seps[] = {rbComma, rbSpace, rbDash, rbTab};
    // The separator is an index into this array: 0 comma, 1 space, 2 dash, 3 tab. Gather writes
    // the same numbers, so the two orders must stay alike.
    seps[fSettings.Separator]->setChecked(true);

    edOnlyLast->clear();
    edRowList->clear();
    const tExportSelection rows = ParseSelection(fSettings.Rows);
    if (rows.All) {
        rbAllRows->setChecked(true);
        // Row numbers count from 0 and include the fixed rows. A grid of 50 rows with one fixed
        // row shows 1 and 49.
        edRowFirst->setText(QString::number(grid.FixedRows()));
        edRowLast->setText(QString::number(fRowCount - 1));
    } else if (rows.IsRange() && rows.To == fRowCount - 1 && rows.From > 0) {
        // A range that ends on the last row is shown as a count: in a grid of 50 rows, "40..49"
        // appears as the last 10. A range starting at row 0 covers the whole grid and is shown as
        // a plain range instead.
        rbOnlyLastRows->setChecked(true);
        edRowFirst->setText(QString::number(rows.From));
        edRowLast->setText(QString::number(rows.To));
        edOnlyLast->setText(QString::number(rows.To - rows.From + 1));
    } else if (rows.IsRange()) {
        rbOnlyRows->setChecked(true);
        edRowFirst->setText(QString::number(rows.From));
        edRowLast->setText(QString::number(rows.To));
    } else {
        rbRowList->setChecked(true);
        edRowList->setText(SelectionToText(rows));
    }

    edColFirst->setText(QStringLiteral("0"));
    edColLast->setText(QString::number(fColCount - 1));
    edColList->clear();
    edExceptCols->clear();
    // The column limits set above stay visible for all columns or a list; just a saved range
    // replaces them.
    const tExportSelection cols = ParseSelection(fSettings.Columns);
    if (cols.All) {
        rbAllCols->setChecked(true);
    } else if (cols.IsRange()) {
        rbOnlyCols->setChecked(true);
        edColFirst->setText(QString::number(cols.From));
        edColLast->setText(QString::number(cols.To));
    } else {
        rbColList->setChecked(true);
        edColList->setText(SelectionToText(cols));
    }
    const tExportSelection except = ParseSelection(fSettings.ExceptColumns);
    // Comes after the column choice because it overrides it: Gather saves exceptions as the list
    // of columns that remain, so a saved list may stand for exceptions. Ticking this button
    // unticks the one set before.
    if (!cols.All && except.IsList()) {
        rbExcept->setChecked(true);
        edExceptCols->setText(SelectionToText(except));
    }

    // A saved text without a valid pair is dropped, so the tick and the edit agree.
    const bool pairs = !ParseReplacePairs(fSettings.Replace).isEmpty();
    cbReplace->setChecked(pairs);
    edReplaceChars->setText(pairs ? fSettings.Replace : QString());
    edRowList->setFocus();
    // Set last, when all controls hold their values; from here on typing may tick buttons.
    fReady = true;
}

void TExportForm::edOnlyLastChange() {
    const int n = editNumber(edOnlyLast);
    // An empty edit or a zero means no limit, so the choice goes back to all rows.
    if (n <= 0) {
        rbAllRows->setChecked(true);
        return;
    }
    // Counts back from the Last edit, both ends included: with 49 there and 10 typed, the first
    // row is 49 - 10 + 1 = 40. Gather then reads the two edits as an ordinary range.
    edRowFirst->setText(QString::number(editNumber(edRowLast) - n + 1));
    rbOnlyLastRows->setChecked(true);
}

// Puts the edits back to the full range below the fixed rows and empties the two that belong to
// other choices.
void TExportForm::rbAllRowsClick() {
    edRowFirst->setText(QString::number(fGrid ? fGrid->FixedRows() : 1));
    edRowLast->setText(QString::number(fRowCount - 1));
    edRowList->clear();
    edOnlyLast->clear();
}

// Turns the controls into settings without saving them. When all rows or all columns are ticked,
// the matching field keeps its initial value.
tExportSettings TExportForm::Gather() const {
    tExportSettings s;
    s.Headings = cbColHdgs->isChecked();
    // The reverse of the array in Init; comma is the fallback.
    s.Separator = rbSpace->isChecked() ? 1 : rbDash->isChecked() ? 2 : rbTab->isChecked() ? 3 : 0;
    const QString range = QStringLiteral("%1..%2");
    // "Only Last" needs no form of its own, since edOnlyLastChange has already turned the count
    // into a first row. Both choices give a text such as "40..49", and an edit without digits
    // gives 0.
    if (rbOnlyRows->isChecked() || rbOnlyLastRows->isChecked())
        s.Rows = range.arg(editNumber(edRowFirst)).arg(editNumber(edRowLast));
    else if (rbRowList->isChecked())
        s.Rows = SelectionToText(ParseSelection(edRowList->text()));
    if (rbOnlyCols->isChecked()) {
        s.Columns = range.arg(editNumber(edColFirst)).arg(editNumber(edColLast));
    } else if (rbColList->isChecked()) {
        // Parsing and writing the list back stores it in the standard form rather than as typed.
        s.Columns = SelectionToText(ParseSelection(edColList->text()));
    } else if (rbExcept->isChecked()) {
        const tExportSelection except = ParseSelection(edExceptCols->text());
        QStringList kept;
        // Exceptions are turned into the columns that stay: with five columns, excepting 1 and 3
        // gives "0,2,4". The result depends on the current column count.
        for (int c = 0; c < fColCount; ++c)
            if (!except.Contains(c)) kept << QString::number(c);
        s.Columns = kept.join(QLatin1Char(','));
    }
    s.ExceptColumns = fSettings.ExceptColumns;
    // An unticked box means no replacing, whatever the edit still holds.
    if (cbReplace->isChecked() && !ParseReplacePairs(edReplaceChars->text()).isEmpty())
        s.Replace = edReplaceChars->text();
    return s;
}

// Saves the rules, builds the text, then asks for a file and writes it. The dialog closes at the
// end in all cases, also when the user cancels the file choice or the write fails.
void TExportForm::BtnExportClick() {
    const tExportSettings s = Gather();
    tConfigData* cfg = ConfigData();
    // The rules are saved before the file is chosen, so they are remembered even if no file is
    // written.
    if (cfg) cfg->SetExportRules(fSection, FormatExportSettings(s));
    // The whole text is built before asking for a name. Without a grid, or when nothing results,
    // the user is not asked at all.
    const QByteArray text =
        fGrid
            ? BuildExportUtf8(
                  s, fColCount, fRowCount, [this](int col, int row) { return fGrid->DisplayText(col, row); },
                  fCellBytes, fWorkerBytes, tExportWorkers{.threads = ExportWorkerThreads()})
            : QByteArray();
    if (!text.isEmpty()) {
        const QString ext = ExportExtension(s.Separator);
        QString folder = cfg ? cfg->GetExportDir() : tConfigData::DefaultExportDir();
        // Creates the folder so that the file dialog can start in it.
        QDir().mkpath(folder);
        folder = FolderWithBackslash(folder);
        const QString history = cfg ? cfg->CurrentHistoryBaseName() : QString();
        // All three values go in with one call, so a "%1" inside a history name is not taken for a
        // placeholder.
        const QString name = QStringLiteral("%1_%2%3").arg(history, fExportName, ext);
        const QString csv = QStringLiteral("Comma Delimited Files (*.csv)");
        const QString txt = QStringLiteral("Text Files (*.txt)");
        // The file type matching the separator comes first: csv for a comma, txt for the others.
        const QString filter =
            (s.Separator == 0 ? csv + QStringLiteral(";;") + txt : txt + QStringLiteral(";;") + csv) +
            QStringLiteral(";;Any File Type (*)");
        QString file = ui::dialogs().saveFileName(windowTitle(), folder + name, filter, this);
        if (!file.isEmpty()) {
            // The folder is remembered before writing, so it becomes the next starting point even
            // if the write fails.
            if (cfg) cfg->SetExportDir(FolderWithBackslash(QFileInfo(file).absolutePath()));
            // The extension is added just when the name has no dot: "out" gets it, "out.dat"
            // stays. Looking at the file name alone keeps a dot in a folder's name from counting.
            if (!QFileInfo(file).fileName().contains(u'.')) file += ext;
            LogFmt(QStringLiteral("Export to %s"), {PathForDisplay(file)});
            // The writer reports a failed write itself, but not a file it could not create: that is told
            // here, with the system's reason.
            QString cannotCreate;
            // mkpath also succeeds when the folder already exists, so this branch means it could
            // not be made.
            if (!QDir().mkpath(QFileInfo(file).absolutePath()))
                ui::dialogs().error(windowTitle(), QStringLiteral("Unable to create the file %1").arg(file),
                                    this);
            else if (Savestring(file, text, &cannotCreate)) {
                // The opener is tested before the call because calling an empty std::function
                // throws. A failure here is a warning, not an error, as the file is already
                // written.
                if (cbGoNotepad->isChecked() && !(ExportFileOpener() && ExportFileOpener()(file))) {
                    Log(QStringLiteral("No program started to show %1").arg(PathForDisplay(file)));
                    ui::dialogs().warning(windowTitle(),
                                          QStringLiteral("The file %1 was written, but no program could be "
                                                         "started to show it.\n\nOpen it from its folder "
                                                         "with a text editor.")
                                              .arg(file),
                                          this);
                }
            } else if (!cannotCreate.isEmpty()) {
                ui::dialogs().error(
                    windowTitle(),
                    QStringLiteral("Unable to create the file %1\n\n%2").arg(file, cannotCreate), this);
            }
        }
    }
    accept();
}
