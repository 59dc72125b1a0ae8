// The print settings dialog and its entry point.
#include "fmPrintReady.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "FontRecord.h"
#include "Printers.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "TarqText.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"
#include "uPrintSpt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The standard and extended colours the heading background offers, by name.
const char* const kColorNames[] = {"Black", "Maroon", "Green",      "Olive",   "Navy",   "Purple", "Teal",
                                   "Gray",  "Silver", "Red",        "Lime",    "Yellow", "Blue",   "Fuchsia",
                                   "Aqua",  "White",  "MoneyGreen", "SkyBlue", "Cream",  "MedGray"};

// Margins go through the edit fields as text with three decimals, so 1 is shown as 1.000 and a
// finer value is rounded once it is read back.
QString marginText(double v) {
    return Fmt(QStringLiteral("%.3f"), {v});
}

int intOf(const QLineEdit* ed) {
    return ParseLooseInteger(ed->text());
}

} // namespace

// ---- Font labels -----------------------------------------------------------------------------------------

TFontLabel::TFontLabel(const QString& caption, QWidget* parent) : QLabel(parent), m_caption(caption) {
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: #C00000; padding: 2px; }"
                                 "QLabel:hover { background: maroon; }"));
}

// The label draws itself between 6 and 16 points so that the dialog keeps its shape, while
// m_record keeps the real size. A 24 point title font is drawn at 16 but is still stored as 24.
void TFontLabel::SetRecord(const tFontSetting& record) {
    m_record = record;
    QFont f = ui::FontFromRecord(record);
    f.setPointSize(std::clamp(record.Size, 6, 16));
    setFont(f);
    setText(FontRecordText(record));
}

// Cancelling the font dialog leaves the record untouched. Once a font is accepted, the record is
// rebuilt from the font and colour together, and SetRecord refreshes the label's look and text.
bool TFontLabel::Choose() {
    QColor color;
    QFont f = ui::FontFromRecord(m_record, &color);
    if (!ui::dialogs().chooseFont(m_caption, f, this)) return false;
    ui::dialogs().chooseColor(m_caption, color, this);
    SetRecord(ui::RecordFromFont(f, color));
    return true;
}

void TFontLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt delivers the release to the label that was pressed even when the pointer has left it, so
    // the rect test lets the user drag off the label to back out.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Choose();
}

// ---- Entry points --------------------------------------------------------------------------------------

bool AskPdfFile(thvp& job, QWidget* parent) {
    // Any other printer needs no file, so the answer is yes without a question.
    if (!ui::IsPdfPrinter(job.Options.PrinterId)) return true;
    // A file chosen earlier is offered again. Otherwise the suggestion is a name in the documents
    // folder built from the report id, with any # taken out.
    QString path = job.Options.PdfFile;
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' +
               Fmt(QStringLiteral("Evenor Zelt %s.pdf"), {job.ReportId}).remove(u'#');
    const QString file = ui::dialogs().saveFileName(QStringLiteral("Print to PDF File"), path,
                                                    QStringLiteral("PDF Files (*.pdf)"), parent);
    // Cancelling returns before the job is touched, so an earlier file name survives.
    if (file.isEmpty()) return false;
    // The test ignores case: "chart" becomes "chart.pdf", while "chart.PDF" stays as typed.
    job.Options.PdfFile =
        file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".pdf");
    return true;
}

bool ShowPrintDialog(thvp& job, bool show) {
    TPrintReady form(job);
    // Init runs even when no window is to be shown, because it also settles the printer and
    // calculates the pages. It fails when no printer is found, and then there is nothing to print
    // on.
    if (!form.Init()) return false;
    // Printing at once on the PDF file printer still needs the file.
    if (!show) return !job.Options.PdfFile.isEmpty() || AskPdfFile(job, nullptr);
    ui::dialogs().execDialog(form);
    return form.Printed();
}

// ---- The form --------------------------------------------------------------------------------------------

TPrintReady::TPrintReady(thvp& job, QWidget* parent) : QDialog(parent), m_job(job) {
    // Its own window (and taskbar button), not a child of whichever window asked to print.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("PrintReady"));
    buildWidgets();
    // Connecting comes after building, so the setChecked and setValue calls in buildWidgets start
    // none of the handlers.
    connectControls();
}

TPrintReady::~TPrintReady() = default;

// The four lambdas create named controls as children of the dialog. The layouts or explicit
// setParent calls then move them into their group boxes, and for the radio buttons that parent
// decides which ones exclude each other.
void TPrintReady::buildWidgets() {
    auto radio = [this](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(70);
        return e;
    };
    auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        // Right-to-left layout puts the box after its caption, in the manner of a label followed
        // by a field.
        c->setLayoutDirection(Qt::RightToLeft);
        return c;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, an auto-default button takes over the Enter key when it has the focus.
        // Turning this off keeps Enter with Print, which is made the default further down.
        b->setAutoDefault(false);
        return b;
    };

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setStyleSheet(QStringLiteral("QTabBar::tab { color: #C00000; }"));

    // General page.
    auto* general = new QWidget(pages);
    auto* gl = new QVBoxLayout(general);
    auto* grpPrinter = new QGroupBox(QStringLiteral(" Selected Printer "), general);
    auto* pl = new QHBoxLayout(grpPrinter);
    cbxPrinters = new QComboBox(grpPrinter);
    cbxPrinters->setObjectName(QStringLiteral("cbxPrinters"));
    // This entry is a placeholder until Init clears the list and fills in the installed printers.
    cbxPrinters->addItem(QStringLiteral("Default  Printer"));
    BtnSetup = button("BtnSetup", QStringLiteral("Setup"));
    pl->addWidget(cbxPrinters, 1);
    pl->addWidget(BtnSetup);
    gl->addWidget(grpPrinter);

    auto* grpMargins = new QGroupBox(QStringLiteral(" Margins "), general);
    auto* ml = new QGridLayout(grpMargins);
    edLeft = edit("edLeft");
    edRight = edit("edRight");
    edTop = edit("edTop");
    edbottom = edit("edbottom");
    ml->addWidget(new QLabel(QStringLiteral("Left"), grpMargins), 0, 0);
    ml->addWidget(edLeft, 0, 1);
    ml->addWidget(new QLabel(QStringLiteral("Right"), grpMargins), 0, 2);
    ml->addWidget(edRight, 0, 3);
    ml->addWidget(new QLabel(QStringLiteral("Top"), grpMargins), 1, 0);
    ml->addWidget(edTop, 1, 1);
    ml->addWidget(new QLabel(QStringLiteral("Bottom"), grpMargins), 1, 2);
    ml->addWidget(edbottom, 1, 3);
    ckBxAllEqual = new QCheckBox(QStringLiteral("All Margins Equal"), grpMargins);
    ckBxAllEqual->setObjectName(QStringLiteral("ckBxAllEqual"));
    ml->addWidget(ckBxAllEqual, 2, 0, 1, 2);
    auto* units = new QWidget(grpMargins);
    auto* ul = new QHBoxLayout(units);
    ul->setContentsMargins(0, 0, 0, 0);
    rbInches = radio("rbInches", QStringLiteral("Inches"));
    rbCentimeters = radio("rbCentimeters", QStringLiteral("Centimeters"));
    // Radio buttons with the same parent switch each other off. The unit pair gets its own
    // container, so choosing a unit cannot clear a choice in another group.
    rbInches->setParent(units);
    rbCentimeters->setParent(units);
    rbInches->setChecked(true);
    ul->addWidget(rbInches);
    ul->addWidget(rbCentimeters);
    ml->addWidget(units, 2, 2, 1, 2);
    gl->addWidget(grpMargins);

    auto* grpWhat = new QGroupBox(QStringLiteral(" What to Print "), general);
    auto* wl = new QGridLayout(grpWhat);
    rbFullDoc = radio("rbFullDoc", QStringLiteral("Entire Chart"));
    rbPages = radio("rbPages", QStringLiteral("Pages:"));
    edStart = edit("edStart");
    edStop = edit("edStop");
    rbLastPage = radio("rbLastPage", QStringLiteral("Last Full Page"));
    rbDrawRange = radio("rbDrawRange", QStringLiteral("Rows:"));
    edDrawFrom = edit("edDrawFrom");
    edDrawTo = edit("edDrawTo");
    rbSelection = radio("rbSelection", QStringLiteral("Selection"));
    // The five choices must share grpWhat as parent before one is checked, so that they form one
    // exclusive group, apart from the units, colour and orientation pairs.
    for (QRadioButton* r : {rbFullDoc, rbPages, rbLastPage, rbDrawRange, rbSelection})
        r->setParent(grpWhat);
    rbLastPage->setChecked(true);
    wl->addWidget(rbFullDoc, 0, 0, 1, 4);
    wl->addWidget(rbPages, 1, 0);
    wl->addWidget(edStart, 1, 1);
    wl->addWidget(new QLabel(QStringLiteral("to"), grpWhat), 1, 2);
    wl->addWidget(edStop, 1, 3);
    wl->addWidget(rbLastPage, 2, 0, 1, 4);
    wl->addWidget(rbDrawRange, 3, 0);
    wl->addWidget(edDrawFrom, 3, 1);
    auto* drawTo = new QLabel(QStringLiteral("to"), grpWhat);
    // Init looks this label up by its object name and uses the result without a null test, so the
    // name must be the same in both places.
    drawTo->setObjectName(QStringLiteral("lbDrawTo"));
    wl->addWidget(drawTo, 3, 2);
    wl->addWidget(edDrawTo, 3, 3);
    wl->addWidget(rbSelection, 4, 0, 1, 4);
    gl->addWidget(grpWhat);

    auto* row = new QHBoxLayout;
    rgColor = new QGroupBox(QStringLiteral(" Color "), general);
    rgColor->setObjectName(QStringLiteral("rgColor"));
    auto* cl = new QVBoxLayout(rgColor);
    rbColor = radio("rbColor", QStringLiteral("Color"));
    // Qt reads a single ampersand in a button text as a shortcut mark; the doubled one is shown as
    // one plain "&".
    rbBlackWhite = radio("rbBlackWhite", QStringLiteral("Black && White"));
    rbColor->setParent(rgColor);
    rbBlackWhite->setParent(rgColor);
    rbColor->setChecked(true);
    cl->addWidget(rbColor);
    cl->addWidget(rbBlackWhite);
    rgOrientation = new QGroupBox(QStringLiteral(" Orientation "), general);
    rgOrientation->setObjectName(QStringLiteral("rgOrientation"));
    auto* ol = new QVBoxLayout(rgOrientation);
    rbPortrait = radio("rbPortrait", QStringLiteral("Portrait"));
    rbLandscape = radio("rbLandscape", QStringLiteral("Landscape"));
    rbPortrait->setParent(rgOrientation);
    rbLandscape->setParent(rgOrientation);
    rbPortrait->setChecked(true);
    ol->addWidget(rbPortrait);
    ol->addWidget(rbLandscape);
    row->addWidget(rgColor);
    row->addWidget(rgOrientation);
    gl->addLayout(row);
    pages->addTab(general, QStringLiteral(" General "));

    // Advanced page.
    auto* advanced = new QWidget(pages);
    auto* al = new QVBoxLayout(advanced);
    auto* grpFonts = new QGroupBox(QStringLiteral(" Fonts (click to change) "), advanced);
    auto* fl = new QGridLayout(grpFonts);
    // Puts a caption and a clickable font label on one grid row. The last argument becomes the
    // title of the font and colour dialogs that the label opens.
    auto fontRow = [&](int r, const char* name, const QString& label, const QString& caption) {
        auto* l = new TFontLabel(caption, grpFonts);
        l->setObjectName(QString::fromLatin1(name));
        fl->addWidget(new QLabel(label, grpFonts), r, 0);
        fl->addWidget(l, r, 1);
        return l;
    };
    lbMainFont = fontRow(0, "lbMainFont", QStringLiteral("Print Font:"), QStringLiteral("Print Font"));
    lbColHdg =
        fontRow(1, "lbColHdg", QStringLiteral("Column Headings:"), QStringLiteral("Column Headings Font"));
    lbTitleFont =
        fontRow(2, "lbTitleFont", QStringLiteral("Title Font:"), QStringLiteral("Report Title Font"));
    lbPageHdgFont =
        fontRow(3, "lbPageHdgFont", QStringLiteral("Page Headings:"), QStringLiteral("Page Headings Font"));
    cbxColHdg = new QComboBox(grpFonts);
    cbxColHdg->setObjectName(QStringLiteral("cbxColHdg"));
    for (const char* name : kColorNames) {
        const TColor c = ColorFromName(QString::fromLatin1(name));
        QPixmap swatch(14, 14);
        swatch.fill(ui::ColorFromTColor(c));
        // The colour itself travels as item data, stored as uint. ShowSettings searches for it
        // with the same type and GatherSettings reads it back, so neither depends on the displayed
        // name.
        cbxColHdg->addItem(QIcon(swatch), QString::fromLatin1(name), QVariant::fromValue<uint>(c));
    }
    fl->addWidget(new QLabel(QStringLiteral("Heading Background:"), grpFonts), 4, 0);
    fl->addWidget(cbxColHdg, 4, 1);
    al->addWidget(grpFonts);

    auto* grpLines = new QGroupBox(QStringLiteral(" Lines "), advanced);
    auto* ll = new QGridLayout(grpLines);
    cbLinesVert = check("cbLinesVert", QStringLiteral("Vertical Gridlines:"));
    cbLinesHorz = check("cbLinesHorz", QStringLiteral("Horizontal Gridlines:"));
    edLinesHorz = new QSpinBox(grpLines);
    edLinesHorz->setObjectName(QStringLiteral("edLinesHorz"));
    // Zero is part of the range because it means no horizontal lines, as in the job's HorzLines.
    edLinesHorz->setRange(0, 25);
    edLinesHorz->setValue(5);
    cbLineHdg = check("cbLineHdg", QStringLiteral("Heading Gridlines:"));
    cbLinesAround = check("cbLinesAround", QStringLiteral("Lines Around Page:"));
    cbHorzBands = check("cbHorzBands", QStringLiteral("Horizontal Bands:"));
    for (QCheckBox* c : {cbLinesVert, cbLinesHorz, cbLineHdg, cbLinesAround, cbHorzBands})
        c->setParent(grpLines);
    ll->addWidget(cbLinesVert, 0, 0);
    ll->addWidget(cbLinesHorz, 1, 0);
    ll->addWidget(new QLabel(QStringLiteral("One Every"), grpLines), 1, 1);
    ll->addWidget(edLinesHorz, 1, 2);
    ll->addWidget(new QLabel(QStringLiteral("Lines"), grpLines), 1, 3);
    ll->addWidget(cbLineHdg, 2, 0);
    ll->addWidget(cbLinesAround, 3, 0);
    ll->addWidget(cbHorzBands, 4, 0);
    al->addWidget(grpLines);
    al->addStretch();
    pages->addTab(advanced, QStringLiteral(" Advanced "));

    auto* buttons = new QHBoxLayout;
    BtnPrint = button("BtnPrint", QStringLiteral("Print"));
    BtnPrint->setDefault(true);
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    btnDefault = button("btnDefault", QStringLiteral("Default"));
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnCancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(pages);
    main->addLayout(buttons);
}

void TPrintReady::connectControls() {
    connect(BtnPrint, &QPushButton::clicked, this, &TPrintReady::printClicked);
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        m_print = false;
        reject();
    });
    connect(btnDefault, &QPushButton::clicked, this, &TPrintReady::defaultClicked);
    connect(BtnSetup, &QPushButton::clicked, this, &TPrintReady::setupClicked);
    // The activated signal comes from a user's choice and not from setCurrentIndex. Init and
    // setupClicked can therefore set the entry without starting this handler, and Init calls
    // printerChanged itself.
    connect(cbxPrinters, &QComboBox::activated, this, [this] { printerChanged(); });
    // textChanged also fires when code sets the text. With equal margins, a new left value
    // therefore reaches the other three fields whether it was typed or written by unitClicked.
    connect(edLeft, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!ckBxAllEqual->isChecked()) return;
        for (QLineEdit* e : {edRight, edTop, edbottom})
            e->setText(text);
    });
    connect(ckBxAllEqual, &QCheckBox::clicked, this, &TPrintReady::allEqualClicked);
    // Only a change of unit converts: clicking the unit already chosen leaves the margins alone.
    connect(rbCentimeters, &QRadioButton::toggled, this, [this](bool on) {
        if (on) unitClicked(true);
    });
    connect(rbInches, &QRadioButton::toggled, this, [this](bool on) {
        if (on) unitClicked(false);
    });
    // The clicked signal comes from the user, so the setChecked calls in ShowSettings do not reset
    // the page and row fields through wholeClicked.
    connect(rbLastPage, &QRadioButton::clicked, this, &TPrintReady::wholeClicked);
    connect(rbFullDoc, &QRadioButton::clicked, this, &TPrintReady::wholeClicked);
    // textEdited ignores setText, so filling these fields from code does not switch the choice to
    // pages or rows.
    connect(edStart, &QLineEdit::textEdited, this, &TPrintReady::pagesEdited);
    connect(edStop, &QLineEdit::textEdited, this, &TPrintReady::pagesEdited);
    connect(edDrawFrom, &QLineEdit::textEdited, this, &TPrintReady::rowsEdited);
    connect(edDrawTo, &QLineEdit::textEdited, this, &TPrintReady::rowsEdited);
    connect(rbPortrait, &QRadioButton::clicked, this, &TPrintReady::orientationClicked);
    connect(rbLandscape, &QRadioButton::clicked, this, &TPrintReady::orientationClicked);
    connect(pages, &QTabWidget::currentChanged, this, &TPrintReady::tabChanged);
    // Keeps the box and the count in step: ticking it with a count of 0 brings back 5, and
    // clearing it sets the count to 0.
    connect(cbLinesHorz, &QCheckBox::clicked, this, [this](bool on) {
        if (on && edLinesHorz->value() == 0) edLinesHorz->setValue(5);
        if (!on) edLinesHorz->setValue(0);
    });
}

bool TPrintReady::Init() {
    m_print = false;
    m_grid = m_job.Grid;
    setWindowTitle(m_job.Title);
    pages->setCurrentIndex(0);
    // Choosing by rows makes sense only for a job with a draw history, so the button, both fields
    // and the label between them appear or vanish together.
    const bool drawings = m_job.History != nullptr;
    rbDrawRange->setVisible(drawings);
    edDrawFrom->setVisible(drawings);
    edDrawTo->setVisible(drawings);
    findChild<QLabel*>(QStringLiteral("lbDrawTo"))->setVisible(drawings);

    // With configuration data the saved printer is used. Without it, the currently selected
    // printer is taken, or the first installed one if none is selected.
    if (tConfigData* cfg = ConfigData()) {
        m_printer = cfg->SelectSavedPrinter();
    } else {
        const QStringList all = ui::InstalledPrinters();
        m_printer =
            ui::SelectedPrinterName().isEmpty() && !all.isEmpty() ? all.first() : ui::SelectedPrinterName();
    }
    if (m_printer.isEmpty()) {
        ui::dialogs().message(QStringLiteral("No Printers Installed"),
                              QStringLiteral("Error: Apparently no printers are installed. Please  install a "
                                             "printer and then try this option again."),
                              ui::Icon::Error, ui::Buttons::Ok);
        return false;
    }
    cbxPrinters->clear();
    const QStringList printers = ui::InstalledPrinters();
    cbxPrinters->addItems(printers);
    // A job may name a printer that is not installed here; it then falls back to the printer found
    // above.
    if (!printers.contains(m_job.Options.PrinterId)) m_job.Options.PrinterId = m_printer;
    cbxPrinters->setCurrentIndex(int(printers.indexOf(m_job.Options.PrinterId)));

    // printerChanged ends in GatherSettings, which sets the job's selection from the radio
    // buttons. The requested kind is therefore remembered before the call and put back after it.
    const int kind = m_job.Kind;
    printerChanged();
    m_job.SetKind(kind);
    // The pages must be calculated before ShowSettings, which writes the page count and the last
    // full page into the texts.
    m_job.CalcPages();
    if (m_job.Transposed) rbDrawRange->setText(QStringLiteral("Columns:"));
    ShowSettings();
    // From here on the handlers guarded by m_ready respond. Until now they would have mistaken the
    // filling of the controls for changes by the user.
    m_ready = true;
    return true;
}

// Turns a job item into the number the user sees. With a range starting at 101, item 5 is shown as
// 105; GatherSettings does the reverse for typed rows.
int TPrintReady::shownItem(int item) const {
    // A grid that holds only the active range numbers its items from the range start.
    if (m_job.History && !m_job.WholeHistory) return item + m_job.History->RangeFirst() - 1;
    return item;
}

// Copies the job into the controls, the opposite of GatherSettings. Anything typed but not yet
// gathered is overwritten, so callers that want to keep such edits gather first.
void TPrintReady::ShowSettings() {
    const bool ready = m_ready;
    // Setting the unit button below fires its toggled signal. With m_ready off, unitClicked
    // returns at once and does not convert margins that are already in the right unit. The old
    // value is put back at the end, so a call during Init does not switch the handlers on early.
    m_ready = false;
    const tPrintOptions& o = m_job.Options;
    (o.Inches ? rbInches : rbCentimeters)->setChecked(true);
    const bool equal = MarginsAllEqual(o.Margins);
    ckBxAllEqual->setChecked(equal);
    // The left field goes first, because its handler copies the text to the other three while the
    // box is ticked. Their own values are written afterwards and stand.
    edLeft->setText(marginText(o.Margins[0]));
    edRight->setText(marginText(o.Margins[1]));
    edTop->setText(marginText(o.Margins[2]));
    edbottom->setText(marginText(o.Margins[3]));
    for (QLineEdit* e : {edRight, edTop, edbottom})
        e->setEnabled(!equal);

    lbTitleFont->SetRecord(o.TitleFont);
    lbPageHdgFont->SetRecord(o.HdgFont);
    lbMainFont->SetRecord(o.MainFont);
    lbColHdg->SetRecord(o.ColHdgFont);
    int colorIndex = cbxColHdg->findData(QVariant::fromValue<uint>(o.ColHdgBack));
    // A heading colour outside the offered names gets an entry of its own. Without it, currentData
    // could not return the job's colour and the next GatherSettings would lose it.
    if (colorIndex < 0) {
        cbxColHdg->addItem(ColorToName(o.ColHdgBack), QVariant::fromValue<uint>(o.ColHdgBack));
        colorIndex = cbxColHdg->count() - 1;
    }
    cbxColHdg->setCurrentIndex(colorIndex);
    cbLineHdg->setChecked(o.HdgLines);
    cbLinesVert->setChecked(o.VertLines);
    cbLinesAround->setChecked(o.LinesAround);
    cbLinesHorz->setChecked(o.HorzLines > 0);
    edLinesHorz->setValue(o.HorzLines);
    cbHorzBands->setChecked(o.Bands);
    (o.Portrait ? rbPortrait : rbLandscape)->setChecked(true);
    // A job without ForceBW leaves the buttons alone here, so the black and white choice that
    // printerChanged makes for a printer without colour is not undone.
    if (o.ForceBW) rbBlackWhite->setChecked(true);

    const QRect sel = m_grid ? m_grid->Selection() : QRect();
    // A selection counts from two rows up. A single row is just where the grid's cursor stands, so
    // it does not bring up the Selection choice.
    if (m_grid && !sel.isNull() && sel.height() > 1) {
        rbSelection->setVisible(true);
        rbSelection->setChecked(true);
        rbSelection->setText(Fmt(QStringLiteral("Selection (Rows %d to %d)"), {sel.top(), sel.bottom()}));
    } else {
        // Hidden explicitly, which is also what GatherSettings tests before it accepts this
        // choice.
        rbSelection->setVisible(false);
        if (m_job.Kind == rkLastPage) {
            rbLastPage->setChecked(true);
            // The last full page needs its item limits in the job straight away. A transposed job
            // takes the end from LastFullTo, the others run to the final data row.
            m_job.FromItem = m_job.LastFullFrom;
            m_job.ToItem = m_job.Transposed ? m_job.LastFullTo() : m_job.DataRows;
        } else if (m_job.Kind == rkEntire || m_job.Kind == rkEntireByCols) {
            rbFullDoc->setChecked(true);
        } else if (m_job.Kind == rkRows) {
            rbDrawRange->setChecked(true);
        } else {
            rbPages->setChecked(true);
        }
    }
    // The limits pass through shownItem, so the text gives the numbers of the active range and not
    // positions within the grid.
    rbLastPage->setText(Fmt(QStringLiteral("Last Full Page (%d to %d)"),
                            {shownItem(m_job.LastFullFrom), shownItem(m_job.LastFullTo())}));
    edStart->setText(QStringLiteral("1"));
    edStop->setText(QString::number(m_job.PageCount));
    if (m_job.PageCount >= 1)
        rbFullDoc->setText(Fmt(QStringLiteral("Entire Chart (%d page%s)"),
                               {m_job.SheetCount(), m_job.SheetCount() == 1 ? QString() : QStringLiteral("s")}));
    if (m_job.History) {
        edDrawFrom->setText(QString::number(m_job.History->RangeFirst()));
        edDrawTo->setText(QString::number(m_job.History->RangeLast()));
    }
    m_ready = ready;
}

// The order is left, right, top, bottom, the same as in the job's Margins; CheckMargins relies on
// the first two being the horizontal ones. The values are in the unit currently chosen and are not
// converted.
std::array<double, 4> TPrintReady::typedMargins() const {
    return {ParseLooseFloat(edLeft->text()), ParseLooseFloat(edRight->text()), ParseLooseFloat(edTop->text()),
            ParseLooseFloat(edbottom->text())};
}

// Copies the controls into the job, then turns the chosen "What to Print" button into a selection
// with item limits. Both printing and refreshing the dialog after an edit rely on it.
void TPrintReady::GatherSettings() {
    tPrintOptions& o = m_job.Options;
    const int index = cbxPrinters->currentIndex();
    o.PrinterId = cbxPrinters->currentText();
    LogFmt(QStringLiteral("PrintReady.GatherSettings printerid = %d, \"%s\""), {index, o.PrinterId});
    o.Inches = rbInches->isChecked();
    o.ForceBW = rbBlackWhite->isChecked();
    o.Margins = typedMargins();
    // The log lists left, top, right, bottom, which is why the indices run 0, 2, 1, 3.
    LogFmt(QStringLiteral("PrintRedy.GatherSettings margins=(%.2n,%.2n,%.2n,%.2n)"),
           {o.Margins[0], o.Margins[2], o.Margins[1], o.Margins[3]});
    o.TitleFont = lbTitleFont->Record();
    o.HdgFont = lbPageHdgFont->Record();
    o.MainFont = lbMainFont->Record();
    o.ColHdgFont = lbColHdg->Record();
    o.ColHdgBack = cbxColHdg->currentData().toUInt();
    o.HdgLines = cbLineHdg->isChecked();
    o.VertLines = cbLinesVert->isChecked();
    o.LinesAround = cbLinesAround->isChecked();
    o.Bands = cbHorzBands->isChecked();
    // An unticked box is stored as 0 whatever the spin box shows; ShowSettings reads that 0 as
    // unticked again.
    o.HorzLines = cbLinesHorz->isChecked() ? edLinesHorz->value() : 0;
    o.Portrait = rbPortrait->isChecked();
    // Printing starts at page 1 unless the page choice below sets another start.
    m_job.StartPage = 1;

    if (rbLastPage->isChecked()) {
        m_job.SetSelection(psLastPage);
        m_job.PageCount = 1;
    } else if (rbFullDoc->isChecked()) {
        m_job.SetSelection(psEntire);
        m_job.FromItem = 1;
        m_job.ToItem = m_job.LastItem();
    } else if (rbSelection->isChecked() && !rbSelection->isHidden()) {
        // isHidden reports just an explicit hide. isVisible would also be false while the Advanced
        // tab covers this page or before the dialog is shown, and the selection would be missed.
        m_job.SetSelection(psSelection);
    } else if (rbPages->isChecked()) {
        m_job.SetSelection(psPages);
        // A start below 1 is raised to 1. Pages 3 to 5 give a count of 3, and a reversed 5 to 3
        // gives -1, which is raised to one page, the start page.
        const int start = std::max(1, intOf(edStart));
        const int stop = intOf(edStop);
        m_job.StartPage = start;
        m_job.PageCount = std::max(1, stop - start + 1);
        int first = 0, last = 0, unused = 0;
        if (m_job.Transposed) {
            // A transposed job has DataRows items to the page. With 40 of them, pages 2 to 3
            // become items 41 to 120, cut off at the last item.
            const int perPage = std::max(1, m_job.DataRows);
            m_job.FromItem = (start - 1) * perPage + 1;
            m_job.ToItem = std::min(m_job.LastItem(), std::max(start, stop) * perPage);
        } else {
            // PageRows answers the first and last row of one page. The first row is taken from the
            // start page and the last row from the end page, and the unneeded halves go into
            // unused.
            m_job.PageRows(start, first, unused);
            m_job.PageRows(std::max(start, stop), unused, last);
            m_job.FromItem = std::max(1, first);
            m_job.ToItem = last;
        }
    } else if (rbDrawRange->isChecked()) {
        int from = intOf(edDrawFrom);
        int to = intOf(edDrawTo);
        // Typed numbers belong to the whole history, but this grid counts from the start of the
        // range. With a range from 101, rows 105 to 110 become items 5 to 10.
        if (m_job.History && !m_job.WholeHistory) {
            from = from - m_job.History->RangeFirst() + 1;
            to = to - m_job.History->RangeFirst() + 1;
        }
        // A start before the first item is raised to 1, and an end before the start is raised to
        // it, so at least one row is chosen.
        m_job.FromItem = std::max(1, from);
        m_job.ToItem = std::max(m_job.FromItem, to);
        m_job.SetSelection(psRows);
    }
}

bool TPrintReady::SettingsChanged() const {
    const tPrintOptions& o = m_job.Options;
    // Two fonts count as equal when size, style and name agree, with the case of the name ignored.
    auto fontDiffers = [](const tFontSetting& a, const tFontSetting& b) {
        return a.Size != b.Size || a.Style != b.Style || a.Name.compare(b.Name, Qt::CaseInsensitive) != 0;
    };
    // Margins are compared as typed. Switching the unit rewrites the fields, so it normally shows
    // up here as a change even though the unit itself is not compared.
    return typedMargins() != o.Margins || cbLineHdg->isChecked() != o.HdgLines ||
           cbLinesVert->isChecked() != o.VertLines || cbLinesAround->isChecked() != o.LinesAround ||
           (cbLinesHorz->isChecked() ? edLinesHorz->value() : 0) != o.HorzLines ||
           rbPortrait->isChecked() != o.Portrait || fontDiffers(lbTitleFont->Record(), o.TitleFont) ||
           fontDiffers(lbPageHdgFont->Record(), o.HdgFont) || fontDiffers(lbMainFont->Record(), o.MainFont) ||
           fontDiffers(lbColHdg->Record(), o.ColHdgFont);
}

// Makes the printer named in the list the selected one and records it in the job. Init uses it for
// the first filling of the controls, and the list uses it after a user's choice.
void TPrintReady::printerChanged() {
    const QString name = cbxPrinters->currentText();
    ui::SelectPrinter(name);
    m_printerColor = ui::PrinterIsColor(name);
    // A printer without colour forces black and white. GatherSettings then stores this button as
    // ForceBW, so the job follows the printer.
    if (m_job.Options.ForceBW || !m_printerColor) rbBlackWhite->setChecked(true);
    m_job.Options.PrinterId = name;
    // The order matters: during Init the controls still hold their building defaults and empty
    // margins. Showing the job first fills them, so gathering does not overwrite the job with
    // blanks.
    ShowSettings();
    GatherSettings();
}

// Compares the left and right margins with the page width in printer dots. At 600 dots an inch,
// two margins of 1 inch make 1200 dots, and the page must be wider than that. Centimetres are
// converted first, since DpiX counts per inch.
bool TPrintReady::CheckMargins() {
    std::array<double, 4> m = typedMargins();
    if (rbCentimeters->isChecked()) m = MarginsToInches(m);
    return m_job.PageWidth() > qRound((m[0] + m[1]) * m_job.DpiX);
}

void TPrintReady::printClicked() {
    if (!CheckMargins()) {
        ui::dialogs().message(windowTitle(),
                              QStringLiteral("Margins are set wider than the physical page. Please adjust"),
                              ui::Icon::Warning, ui::Buttons::Ok, this);
        // Margins that do not fit are replaced by the defaults, and the dialog stays open for
        // another try.
        defaultClicked();
        return;
    }
    GatherSettings();
    // Cancelling the file question returns to the open dialog. The settings are already in the job
    // by then, but m_print stays false.
    if (!AskPdfFile(m_job, this)) return;
    hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The page layout is calculated again, because the margins, fonts or orientation just gathered
    // may differ from those of the last calculation.
    m_job.CalcPages();
    m_print = true;
    QApplication::restoreOverrideCursor();
    accept();
}

void TPrintReady::defaultClicked() {
    // The chosen unit is passed along so that the defaults suit it. They replace the job's
    // options, and ShowSettings then brings them into the controls.
    m_job.SetDefaults(rbInches->isChecked());
    ShowSettings();
}

void TPrintReady::setupClicked() {
    // This is the job's own printer, not a copy, so what the user sets in the system dialog
    // applies to the job's printer directly.
    QPrinter& printer = m_job.Printer();
    ui::ConfigurePrinter(printer, m_job.Options.PrinterId, m_job.Options.PdfFile);
    // The orientation comes from the buttons, so the system dialog opens with what the user sees
    // in this one.
    printer.setPageOrientation(rbPortrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // On cancel the job's options and the controls stay as they are.
    if (ui::dialogs().execDialog(dialog) != QDialog::Accepted) return;
    // PDF output is listed under a fixed name of its own, so that name is used in place of the
    // printer's to find the entry in the list.
    QString chosen = printer.outputFormat() == QPrinter::PdfFormat ? QString::fromLatin1(ui::kPdfPrinterName)
                                                                   : printer.printerName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        m_job.Options.PdfFile = printer.outputFileName();
    const int index = cbxPrinters->findText(chosen);
    // A printer missing from the list changes neither the entry nor the job's printer id.
    if (index >= 0) {
        cbxPrinters->setCurrentIndex(index);
        m_job.Options.PrinterId = chosen;
        ui::SelectPrinter(chosen);
    }
    // The system dialog may have turned the page. setChecked does not fire clicked, so
    // orientationClicked stays out of it, and the recalculation and refresh follow here.
    m_job.Options.Portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    (m_job.Options.Portrait ? rbPortrait : rbLandscape)->setChecked(true);
    m_job.CalcPages();
    ShowSettings();
    update();
}

// Rewrites the margin fields in the new unit: 1.000 inch becomes 2.540 centimetres. The job itself
// keeps its old unit and margins until the next GatherSettings.
void TPrintReady::unitClicked(bool toCm) {
    if (!m_ready) return;
    const double factor = toCm ? 2.54 : kCmToInches;
    const bool equal = ckBxAllEqual->isChecked();
    edLeft->setText(marginText(ParseLooseFloat(edLeft->text()) * factor));
    // With equal margins, writing the left field has already copied the new text to the others.
    // Converting them again would multiply them twice: 1 inch would end up as 6.452.
    if (!equal)
        for (QLineEdit* e : {edRight, edTop, edbottom})
            e->setText(marginText(ParseLooseFloat(e->text()) * factor));
}

// Ticking the box copies the left margin to the other three and locks them. Clearing it unlocks
// them with the copied values still in place.
void TPrintReady::allEqualClicked() {
    const bool on = ckBxAllEqual->isChecked();
    if (on)
        for (QLineEdit* e : {edRight, edTop, edbottom})
            e->setText(edLeft->text());
    for (QLineEdit* e : {edRight, edTop, edbottom})
        e->setEnabled(!on);
}

// Choosing the last page or the entire chart puts the page and row fields back to their full
// extent, so they do not show limits that no longer apply.
void TPrintReady::wholeClicked() {
    if (!m_ready) return;
    if (!rbLastPage->isChecked() && !rbFullDoc->isChecked()) return;
    edDrawFrom->setText(QStringLiteral("1"));
    if (m_job.History) edDrawTo->setText(QString::number(m_job.History->RangeLast()));
    edStart->setText(QStringLiteral("1"));
    edStop->setText(QString::number(m_job.PageCount));
}

void TPrintReady::pagesEdited() {
    if (!m_ready) return;
    // A page range narrower than the whole job selects Pages by itself. With 5 pages, typing 3 as
    // the end switches to it, while 1 to 5 leaves the present choice alone.
    if (intOf(edStart) > 1 || intOf(edStop) < m_job.PageCount) rbPages->setChecked(true);
}

void TPrintReady::rowsEdited() {
    if (!m_ready) return;
    const int end = m_job.History ? m_job.History->RangeLast() : 0;
    // The same idea for rows: with a range that ends at 500, typing 400 as the end selects the row
    // choice.
    if (intOf(edDrawFrom) > 1 || intOf(edDrawTo) < end) rbDrawRange->setChecked(true);
}

// Gathering first saves the other edits along with the new orientation; the refresh that follows
// would otherwise put the job's old values back.
void TPrintReady::orientationClicked() {
    GatherSettings();
    ShowSettings();
}

void TPrintReady::tabChanged(int index) {
    // Tab 1 is Advanced and tab 0 is General. Edits made on Advanced are stored on the way back,
    // so the page texts on General are refreshed from the updated job. Without a difference
    // nothing is rewritten.
    if (m_lastTab == 1 && index == 0 && SettingsChanged()) {
        GatherSettings();
        ShowSettings();
    }
    // The signal gives just the new tab, so it is remembered here as the one being left next time.
    m_lastTab = index;
}
