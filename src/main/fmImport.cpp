// The import dialog.
#include "fmImport.h"

#include "DialogService.h"
#include "TarqNumbers.h"
#include "fmViewMemo.h"
#include "hvhu.h"
#include "uData.h"
#include "uDrawList.h"
#include "uLogging.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kImportHelpContext = 10080;
const QString kCaption = QStringLiteral("Import History");

QLineEdit* paramEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

} // namespace

// Only builds the widgets and wires them; Init must run before the dialog is shown, because it
// reads the ballset kind and the saved choices. The current history is dereferenced here, so the
// caller must have checked that there is one, as ExecuteImportForm does. The configuration must
// outlive the dialog, since the destructor still uses it.
TImportForm::TImportForm(QWidget* owner, tConfigData& cfg)
    : QDialog(owner), fCfg(cfg), fHvh(*cfg.CurrentHistory()) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(kCaption);
    setProperty("helpContext", kImportHelpContext);

    // Widgets.
    auto* lbFile = new QLabel(QStringLiteral("Source File:"), this);
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true); // a click chooses the file
    edFileName->setPlaceholderText(QStringLiteral("Enter Source CSV filename"));
    edFileName->setMinimumWidth(320);
    // A line edit has no clicked signal; eventFilter catches the mouse release instead and opens
    // the file dialog.
    edFileName->installEventFilter(this);
    BtnSelectHvh = new QToolButton(this);
    BtnSelectHvh->setObjectName(QStringLiteral("BtnSelectHvh"));
    BtnSelectHvh->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BtnSelectHvh->setToolTip(QStringLiteral("Select a source file"));
    auto* lbDate = new QLabel(QStringLiteral("Date order:"), this);
    cbDateType = new QComboBox(this);
    cbDateType->setObjectName(QStringLiteral("cbDateType"));
    // The position of an entry is the value btnImportClick hands to the import: 0 for month first,
    // 1 for day first, 2 for year first. Reordering the entries changes the value the import
    // receives.
    cbDateType->addItems({QStringLiteral("Month / day / year"), QStringLiteral("Day /  month / year"),
                          QStringLiteral("Year / month / day")});

    gpBoxHvhInfo = new QGroupBox(this);
    gpBoxHvhInfo->setObjectName(QStringLiteral("gpBoxHvhInfo"));
    memoHvhInfo = new QPlainTextEdit(gpBoxHvhInfo);
    memoHvhInfo->setObjectName(QStringLiteral("memoHvhInfo"));
    memoHvhInfo->setReadOnly(true);
    // Room for eight lines of text: Init writes seven, one of them blank, which leaves one over
    // should the long last line wrap.
    memoHvhInfo->setFixedHeight(QFontMetrics(font()).lineSpacing() * 8 + 12);

    gpBallset = new QGroupBox(QStringLiteral("Ballset/Rotation"), this);
    gpBallset->setObjectName(QStringLiteral("gpBallset"));
    auto radio = [this](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, gpBallset);
        r->setObjectName(QString::fromLatin1(name));
        r->setAutoExclusive(false); // a button is also cleared again; exclusivity is kept here
        return r;
    };
    rbEmbedded = radio("rbEmbedded", QStringLiteral("Embedded last on line"));
    rbRotation = radio("rbRotation", QStringLiteral("Rotations Numbers:"));
    rbAutoNumbers = radio("rbAutoNumbers", QStringLiteral("Same Day One-Up"));
    rbAutoAlpha = radio("rbAutoAlpha", QStringLiteral("Same Day Alpha List:"));
    rbSpecific = radio("rbSpecific", QStringLiteral("Same Ballset each draw:"));
    edRotation = paramEdit(gpBallset, "edRotation", 40);
    edFirst = paramEdit(gpBallset, "edFirst", 40);
    edAlphaList = paramEdit(gpBallset, "edAlphaList", 120);
    edSpecific = paramEdit(gpBallset, "edSpecific", 40);
    // All four parameter edits share one key filter, which eventFilter applies according to the
    // history's ballset kind.
    for (QLineEdit* e : {edRotation, edFirst, edAlphaList, edSpecific})
        e->installEventFilter(this);

    btnImport = new QPushButton(QStringLiteral("Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    // Layout.
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lbFile);
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(BtnSelectHvh);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(lbDate);
    dateRow->addWidget(cbDateType);
    dateRow->addStretch(1);
    auto* infoLayout = new QVBoxLayout(gpBoxHvhInfo);
    infoLayout->addWidget(memoHvhInfo);
    auto* ballsets = new QGridLayout(gpBallset);
    ballsets->addWidget(rbEmbedded, 0, 0);
    ballsets->addWidget(rbRotation, 1, 0);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(edRotation);
    rotation->addWidget(new QLabel(QStringLiteral("First:"), gpBallset));
    rotation->addWidget(edFirst);
    rotation->addStretch(1);
    ballsets->addLayout(rotation, 1, 1);
    ballsets->addWidget(rbAutoNumbers, 2, 0);
    ballsets->addWidget(rbAutoAlpha, 3, 0);
    ballsets->addWidget(edAlphaList, 3, 1, Qt::AlignLeft);
    ballsets->addWidget(rbSpecific, 4, 0);
    ballsets->addWidget(edSpecific, 4, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(fileRow);
    main->addLayout(dateRow);
    main->addWidget(gpBoxHvhInfo);
    main->addWidget(gpBallset);
    main->addLayout(buttons);

    // Connections.
    connect(BtnSelectHvh, &QToolButton::clicked, this, &TImportForm::GetSourceFilename);
    connect(btnImport, &QPushButton::clicked, this, &TImportForm::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from a click and not from setChecked, so CheckOnly can change the
    // buttons without running SelectMode again. With auto-exclusivity off, clicking a checked
    // button unchecks it first; SelectMode then checks it again and reloads its saved parameter.
    connect(rbEmbedded, &QRadioButton::clicked, this, [this] { SelectMode(imEmbedded); });
    connect(rbRotation, &QRadioButton::clicked, this, [this] { SelectMode(imRotation); });
    connect(rbAutoNumbers, &QRadioButton::clicked, this, [this] { SelectMode(imSameDayUp); });
    connect(rbAutoAlpha, &QRadioButton::clicked, this, [this] { SelectMode(imAlphaList); });
    connect(rbSpecific, &QRadioButton::clicked, this, [this] { SelectMode(imSpecific); });
    // textEdited is used rather than textChanged because SelectMode clears and fills these edits
    // itself. With textChanged, clearing a filled edit would run the handler on an empty text and
    // uncheck the button that was just selected.
    connect(edAlphaList, &QLineEdit::textEdited, this, &TImportForm::edAlphaListChange);
    connect(edSpecific, &QLineEdit::textEdited, this, &TImportForm::edSpecificChange);
}

// Runs however the dialog was closed, after Cancel as well as after an import.
TImportForm::~TImportForm() {
    fCfg.UpdateFile();
}

// Lower-casing makes the section name independent of how the history's file name is capitalised.
QString TImportForm::Section() const {
    return fCfg.CurrentHistoryBaseName().toLower();
}

QString TImportForm::SavedParam() const {
    return fCfg.GetString(Section(), QStringLiteral("ImportParam"), QString());
}

// A missing, zero or negative saved value reads as 1, since rotations count from 1.
int TImportForm::SavedFirst() const {
    return std::max(1, fCfg.GetInteger(Section(), QStringLiteral("ImportP1st"), 1));
}

QString TImportForm::SourceFile() const {
    return edFileName->text();
}

// Call once the dialog is constructed and before it is shown. The ballset kind has to be read
// first, because the default mode, the visible controls and the checks in SelectMode depend on it.
void TImportForm::Init() {
    fTagKind = fHvh.DrawTagKind();
    // Without a saved source file: the history's name as a CSV file in the export folder.
    QString source = fCfg.GetString(Section(), QStringLiteral("importfile"), QString());
    if (source.isEmpty()) source = fCfg.GetExportDir() + fHvh.BareFileName() + QStringLiteral(".csv");
    // A remembered file that is gone leaves the field empty, so Validate asks for a file instead
    // of the import failing on an old path.
    edFileName->setText(QFileInfo(source).isFile() ? source : QString());
    // Without a saved mode, letter ballsets start with the alpha list and other kinds with
    // same-day numbering; the checks below then correct a mode that does not fit.
    fMode =
        fCfg.GetInteger(Section(), QStringLiteral("ImportOpt"), fTagKind == 2 ? imAlphaList : imSameDayUp);

    gpBoxHvhInfo->setTitle(QStringLiteral("Settings from %1 HVH File").arg(fHvh.BareFileName().toUpper()));
    static const char* const kinds[] = {"None", "Numeric", "Alpha"};
    memoHvhInfo->setPlainText(
        QStringLiteral("Poolsize = %1\nDraw Size = %2\nBonus Numbers = %3\nAutoSort Drawings = %4\n"
                       "Ballset type = %5\n\n"
                       "PLEASE CHECK THESE SETTINGS. To Change, click hammer icon in main window.")
            .arg(fHvh.CurrentHighestNumber())
            .arg(fHvh.NumbersPerDrawing())
            .arg(fHvh.BonusPerDrawing())
            .arg(fHvh.AutosortDrawings() ? QStringLiteral("True") : QStringLiteral("False"))
            .arg(QString::fromLatin1(kinds[std::clamp(fTagKind, 0, 2)])));
    // Without ballsets there is nothing to choose, so the whole group is hidden and the mode
    // becomes imNone below.
    gpBallset->setVisible(fTagKind == 1 || fTagKind == 2);
    if (fTagKind == 1) {
        rbSpecific->setToolTip(
            QStringLiteral("Use this to import data for a specific ballset number. Ex: if a "
                           "file has only the first of 4 drawings, enter 1, for example."));
        rbEmbedded->setToolTip(
            QStringLiteral("Program will expect a ballset number at the end of each drawing."));
    } else if (fTagKind == 2) {
        rbSpecific->setToolTip(
            QStringLiteral("Use this to import data for a specific ballset letter. Ex: if a file has only "
                           "the morning drawings "
                           "and you want to assign a letter to them, type M for example."));
        rbEmbedded->setToolTip(
            QStringLiteral("Program will expect a ballset letter at the end of each drawing."));
        edAlphaList->setToolTip(rbAutoAlpha->toolTip());
    }
    if (fTagKind == 0) fMode = imNone;
    // A mode kept from when the history had numeric ballsets.
    if ((fMode == imRotation || fMode == imSameDayUp) && fTagKind != 1) fMode = imAlphaList;
    // Guards against a damaged saved number. The test relies on imNone being the lowest and
    // imSpecific the highest mode constant.
    if (fMode < imNone || fMode > imSpecific) fMode = imNone;
    // The corrections above come first, so SelectMode cannot refuse the mode and open a message
    // box while the dialog is still loading.
    if (fMode != imNone) SelectMode(fMode);
    // On opening the rotation count shows at least 2; a click on the button shows what was saved.
    if (fMode == imRotation)
        edRotation->setText(QString::number(std::max(2, ParseLooseInteger(edRotation->text()))));
}

// Answers null for imNone and for unknown modes, so callers must be ready for no button.
QRadioButton* TImportForm::ButtonOf(int mode) const {
    switch (mode) {
    case imEmbedded:
        return rbEmbedded;
    case imRotation:
        return rbRotation;
    case imSameDayUp:
        return rbAutoNumbers;
    case imAlphaList:
        return rbAutoAlpha;
    case imSpecific:
        return rbSpecific;
    default:
        return nullptr;
    }
}

// Does the work of an exclusive group by hand: checks the given button and unchecks the other
// four. A null button clears all five.
void TImportForm::CheckOnly(QRadioButton* button) {
    for (QRadioButton* r : {rbEmbedded, rbRotation, rbAutoNumbers, rbAutoAlpha, rbSpecific})
        r->setChecked(r == button);
}

void TImportForm::SelectMode(int mode) {
    QRadioButton* button = ButtonOf(mode);
    // Rotations and one-up numbering count, so they need numeric ballsets. The refusal comes
    // before fMode is touched, so the earlier mode stays in force; only the button that the click
    // has just checked is cleared again.
    if ((mode == imRotation || mode == imSameDayUp) && fTagKind != 1) {
        if (button) button->setChecked(false);
        ui::dialogs().information(kCaption,
                                  mode == imRotation
                                      ? QStringLiteral("Rotations require Numeric ballsets.")
                                      : QStringLiteral("Same day one-up ballsets require numeric ballsets."),
                                  this);
        return;
    }
    fMode = mode;
    CheckOnly(button);
    // Every parameter edit is emptied, so that only the chosen mode's edit carries a value.
    for (QLineEdit* e : {edRotation, edFirst, edAlphaList, edSpecific})
        e->clear();
    // One saved parameter serves all three modes that take one. After an import with 4 rotations,
    // clicking the rotation button shows 4 again, and clicking the specific ballset button offers
    // the same 4.
    const QString param = SavedParam();
    if (mode == imRotation) {
        edRotation->setText(param);
        edFirst->setText(QString::number(SavedFirst()));
    } else if (mode == imAlphaList) {
        edAlphaList->setText(param);
    } else if (mode == imSpecific) {
        edSpecific->setText(param);
    }
}

bool TImportForm::IsValidBallsetText(int tagKind, const QString& text) {
    if (text.isEmpty()) return false;
    if (tagKind == 1) {
        // Testing each character first refuses signs and blanks that toInt would accept, such as
        // "+5". "007" passes as 7, "101" fails the range, and a number too long for an int fails
        // through ok.
        for (QChar c : text)
            if (!c.isDigit()) return false;
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok && v >= 0 && v <= 100;
    }
    // Only the first character is tested here; a caller that needs a single letter checks the
    // length itself, as edSpecificChange does.
    return text.at(0) >= u'A' && text.at(0) <= u'Z';
}

// Typing a usable list selects its button, and the import then uses it; an unusable one clears the button.
void TImportForm::edAlphaListChange() {
    if (IsValidBallsetText(fTagKind, edAlphaList->text())) {
        fMode = imAlphaList;
        CheckOnly(rbAutoAlpha);
    } else {
        rbAutoAlpha->setChecked(false);
    }
}

void TImportForm::edSpecificChange() {
    const QString text = edSpecific->text();
    // One ballset may take several digits but just one letter: with numeric ballsets "12" is a
    // single value, while with letters "M" is accepted and "MD" is not.
    const bool one = fTagKind == 1 ? IsValidBallsetText(fTagKind, text) : text.size() == 1;
    if (one && IsValidBallsetText(fTagKind, text)) {
        fMode = imSpecific;
        CheckOnly(rbSpecific);
    } else {
        rbSpecific->setChecked(false);
    }
}

// Returning true swallows the key; returning false lets the edit handle it as usual.
bool TImportForm::edAlphaListKeyPress(QLineEdit* edit, QKeyEvent* event) {
    const QString text = event->text();
    // Keys without printable text must pass, or Backspace, the arrows, Enter, Escape and the
    // clipboard shortcuts would stop working in these edits.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
    const QChar c = text.at(0);
    if (fTagKind == 1) return !c.isDigit(); // swallow all but digits
    if (fTagKind == 2) {
        // A lower-case letter is replaced by its capital: typing "m" inserts "M" and the original
        // key is swallowed. Capitals go through unchanged, and digits and punctuation are dropped.
        const QChar upper = c.toUpper();
        if (upper >= u'A' && upper <= u'Z') {
            if (upper != c) {
                edit->insert(QString(upper));
                emit edit->textEdited(edit->text());
                return true;
            }
            return false;
        }
        return true;
    }
    return false;
}

// Sees the events of the watched edits before the edits do; a true answer means the edit does not
// receive the event.
bool TImportForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edFileName && event->type() == QEvent::MouseButtonRelease) {
        GetSourceFilename();
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        for (QLineEdit* e : {edRotation, edFirst, edAlphaList, edSpecific})
            if (watched == e) return edAlphaListKeyPress(e, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// Both keys go through the buttons' click, so they take the same path as the mouse, including the
// checks in btnImportClick.
void TImportForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnImport->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Starts in the folder of the file already chosen, or in the export folder when none is chosen or
// the file no longer exists.
void TImportForm::GetSourceFilename() {
    const QString current = edFileName->text();
    const QString folder = !current.isEmpty() && QFileInfo(current).isFile()
                               ? QFileInfo(current).absolutePath()
                               : fCfg.GetExportDir();
    const QString chosen = ui::dialogs().openFileName(
        QStringLiteral("Select a source file"), folder,
        QStringLiteral("Comma Separated Files (*.csv);;Text Files (*.txt);;Any File (*)"), this);
    // An empty answer means the user cancelled, and the earlier choice is kept.
    if (!chosen.isEmpty()) edFileName->setText(chosen);
}

// Changes nothing and shows nothing; btnImportClick displays the returned message. The embedded
// and same-day modes take no parameter, so for them only the file is checked.
QString TImportForm::Validate() const {
    if (!QFileInfo(edFileName->text()).isFile())
        return QStringLiteral("Source file Not Found. Please Locate an existing file.");
    if (fMode == imRotation) {
        // An empty or non-numeric text converts to 0 and is refused together with 1. With 4
        // rotations, a first rotation of 4 is accepted and 5 is refused; an empty first rotation
        // passes and is raised to 1 later.
        const int count = edRotation->text().toInt();
        if (count <= 1) return QStringLiteral("Number of rotations is not defined.");
        if (edFirst->text().toInt() > count)
            return QStringLiteral("First rotation is bigger than number of rotations.");
    } else if (fMode == imAlphaList) {
        // A list needs at least two letters to alternate between: "MD" passes and "M" is refused.
        if (edAlphaList->text().size() < 2) return QStringLiteral("List of Alpha values is not defined.");
    } else if (fMode == imSpecific) {
        if (edSpecific->text().isEmpty()) return QStringLiteral("Specific ballset value is not specified.");
    }
    return {};
}

// Expects choices that Validate has passed. Modes without a parameter store an empty text and a
// first rotation of 1, which replaces whatever an earlier mode had saved.
void TImportForm::StoreSettings() {
    QString param;
    int first = 1;
    if (fMode == imRotation) {
        param = edRotation->text();
        first = std::max(1, edFirst->text().toInt());
    } else if (fMode == imAlphaList) {
        param = edAlphaList->text();
    } else if (fMode == imSpecific) {
        param = edSpecific->text();
    }
    const QString section = Section();
    // The file name is kept twice: here for the program as a whole, and below in the history's own
    // section, where Init looks for it.
    fCfg.WriteString(QStringLiteral("Import"), QStringLiteral("LastImportFN"), edFileName->text());
    fCfg.SetInteger(section, QStringLiteral("ImportOpt"), fMode, 0);
    fCfg.SetString(section, QStringLiteral("ImportParam"), param, QString());
    fCfg.SetInteger(section, QStringLiteral("ImportP1st"), first, 1);
    fCfg.SetString(section, QStringLiteral("importfile"), edFileName->text(), QString());
}

void TImportForm::btnImportClick() {
    const QString problem = Validate();
    if (!problem.isEmpty()) {
        ui::dialogs().information(kCaption, problem, this);
        return;
    }
    // Stored before the import runs, so the choices are kept even when the file turns out to have
    // errors.
    StoreSettings();
    // For rotations the count and the first number travel as one text: 4 rotations with an empty
    // first field become "4,1". The other modes pass their field as typed, or nothing.
    QString param =
        fMode == imRotation
            ? QStringLiteral("%1,%2").arg(edRotation->text()).arg(std::max(1, edFirst->text().toInt()))
        : fMode == imAlphaList ? edAlphaList->text()
        : fMode == imSpecific  ? edSpecific->text()
                               : QString();
    const QString file = edFileName->text();
    LogFmt(QStringLiteral("Import from %s"), {file});
    const tImportOutcome out = ImportDrawingsFromFile(fHvh, file, param, fMode, cbDateType->currentIndex());
    switch (out.result) {
    case irErrors:
        ExecuteViewMemo(this, QStringLiteral("Import Errors"), 1, out.text);
        break;
    case irUnreadable:
        ui::dialogs().error(kCaption, out.text, this);
        break;
    case irReplaced:
    case irMerged:
        ui::dialogs().information(kCaption, out.text, this);
        break;
    }
    // The dialog closes after every outcome, also after errors; only a failed check above keeps it
    // open for correction.
    accept();
}

// The form is a local object, so its destructor runs before this function returns and the caller
// shows the history again.
bool ExecuteImportForm(QWidget* owner) {
    tConfigData* cfg = ConfigData();
    // The form takes references to both objects, so their existence has to be settled before it is
    // constructed.
    if (!cfg || !cfg->CurrentHistory()) return true;
    TImportForm form(owner, *cfg);
    form.Init();
    ui::dialogs().execDialog(form);
    return true;
}
