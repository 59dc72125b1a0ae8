// The Re-compute Ballsets window.
#include "fmResetBallsets.h"

#include "DialogService.h"
#include "Fmt.h"
#include "StringGrid.h"
#include "fmClearBs.h"
#include "hvhu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Shows how a history uses its ballsets and rewrites them over a range of drawings. Refresh stores
// one analysis in m_analysis, and its mode then decides the grid's layout and colours, the fields
// of the apply panel and the rule that Apply runs. Apply checks the input, asks the user, asks the
// owner's edit guard, writes to the history, and then has everything analysed again. One window
// exists at a time: g_form tracks it and turns null by itself when Qt deletes the window.
QPointer<TResetBsForm> g_form;

// Upper-cases what is typed.
class UpperValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // The text comes in by reference, so the line edit takes over the changed string.
        // Acceptable for every input means no character is refused.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// Builds the widgets but fills in no history data, so Refresh must run before the window is shown.
// The window keeps a reference to the history and has no parent to delete it, so whoever opens it
// must see that it goes before the history does.
TResetBsForm::TResetBsForm(tHvh& h) : QWidget(nullptr, Qt::Window), m_h(h) {
    setObjectName(QStringLiteral("TResetBsForm"));
    // Closing deletes the object, so a pointer kept from ShowResetBallsets is not valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Re-compute Ballsets/rotations"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Consolas"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    auto* usedLabel = new QLabel(QStringLiteral("Current Ballsets Used"), this);
    BSVgrid = new ui::StringGrid(this);
    BSVgrid->setObjectName(QStringLiteral("BSVgrid"));
    BSVgrid->SetFixedRows(0);
    BSVgrid->SetFixedCols(0);
    BSVgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BSVgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BSVgrid->OnGetAlignment = [](int, int) { return Qt::AlignCenter; };
    BSVgrid->OnSelectCell = [](int, int) { return false; };
    // Value rows in the fixed colours, with a gradient; count rows plain.
    BSVgrid->OnGetCellColor = [this](int, int row, ui::CellLook& look) {
        look.selected = false;
        // Rows come in pairs, values on even rows and their counts on the odd row below. Mode 0
        // has a single message cell on row 0, which would otherwise be coloured as a value. The
        // mode is read at each call, so the colours follow the latest analysis.
        if (m_analysis.mode == 0 || row % 2 != 0) return;
        look.background = BSVgrid->Colors().fixed;
        look.gradientTo = BSVgrid->Colors().fixedTo;
        look.textColor = BSVgrid->Colors().fixedText;
    };

    gbSettings = new QGroupBox(QStringLiteral(" Ballset Settings "), this);
    gbSettings->setObjectName(QStringLiteral("gbSettings"));
    // The filter sees clicks on the box's free area. A click on one of the buttons goes to that
    // button and is undone by showKind.
    gbSettings->installEventFilter(this);
    rb_BsNone = new QRadioButton(QStringLiteral("Off"), gbSettings);
    rb_BsNone->setObjectName(QStringLiteral("rb_BsNone"));
    rb_BsNumber = new QRadioButton(QStringLiteral("Numeric"), gbSettings);
    rb_BsNumber->setObjectName(QStringLiteral("rb_BsNumber"));
    rb_BsAlpha = new QRadioButton(QStringLiteral("Alphabetic"), gbSettings);
    rb_BsAlpha->setObjectName(QStringLiteral("rb_BsAlpha"));
    cb_BsRandom = new QCheckBox(QStringLiteral("Random"), gbSettings);
    cb_BsRandom->setObjectName(QStringLiteral("cb_BsRandom"));
    auto* kinds = new QHBoxLayout(gbSettings);
    for (QWidget* w : std::initializer_list<QWidget*>{rb_BsNone, rb_BsNumber, rb_BsAlpha, cb_BsRandom})
        kinds->addWidget(w);

    auto* apply = new QFrame(this);
    apply->setObjectName(QStringLiteral("pnApply"));
    apply->setFrameShape(QFrame::StyledPanel);
    lbApplyCaption = new QLabel(apply);
    lbApplyCaption->setObjectName(QStringLiteral("lbApplyCaption"));
    QFont bold = lbApplyCaption->font();
    bold.setBold(true);
    lbApplyCaption->setFont(bold);
    auto edit = [apply](const char* name) {
        auto* e = new QLineEdit(apply);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edFirstDnr = edit("edFirstDnr");
    // The limits fit a 32-bit int, so the later toInt cannot overflow. An emptied field reads as 0
    // there.
    edFirstDnr->setValidator(new QIntValidator(-1000000000, 1000000000, edFirstDnr));
    edLastDnr = edit("edLastDnr");
    edLastDnr->setValidator(new QIntValidator(-1000000000, 1000000000, edLastDnr));
    edStartWith = edit("edStartWith");
    edUseValues = edit("edUseValues");
    lbUseValues = new QLabel(apply);
    lbUseValues->setObjectName(QStringLiteral("lbUseValues"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Starting Draw#: "), edFirstDnr);
    fields->addRow(QStringLiteral("Ending Draw#: "), edLastDnr);
    fields->addRow(QStringLiteral("Start with: "), edStartWith);
    fields->addRow(lbUseValues, edUseValues);
    auto* applyColumn = new QVBoxLayout(apply);
    applyColumn->addWidget(lbApplyCaption, 0, Qt::AlignHCenter);
    applyColumn->addLayout(fields);
    applyColumn->addWidget(new QLabel(QStringLiteral("(Use - for blank)"), apply), 0, Qt::AlignRight);

    btnClearBs = new QPushButton(QStringLiteral("Clear BS"), this);
    btnClearBs->setObjectName(QStringLiteral("acClearBallsets"));
    btnApply = new QPushButton(QStringLiteral("Apply"), this);
    btnApply->setObjectName(QStringLiteral("acApply"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("acClose"));

    auto* right = new QVBoxLayout;
    right->addWidget(usedLabel, 0, Qt::AlignHCenter);
    right->addWidget(BSVgrid, 0, Qt::AlignHCenter);
    right->addWidget(gbSettings);
    right->addWidget(apply);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnClearBs);
    buttons->addStretch(1);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addWidget(Memo1, 3);
    row->addLayout(right, 2);
    resize(980, 460);

    connect(btnApply, &QPushButton::clicked, this, &TResetBsForm::acApplyExecute);
    connect(btnClearBs, &QPushButton::clicked, this, &TResetBsForm::acClearBallsetsExecute);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The kind and the random option belong to the history's properties: a click restores them.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{rb_BsNone, rb_BsNumber, rb_BsAlpha, cb_BsRandom})
        connect(b, &QAbstractButton::clicked, this, &TResetBsForm::showKind);
}

// Puts the buttons back to what the history says. setChecked does not emit clicked, so this does
// not call itself again. A checked radio button ignores setChecked(false) and goes off only when a
// sibling is checked: with kind 2 and a click on Numeric, the Numeric line has no effect and the
// Alphabetic line clears it.
void TResetBsForm::showKind() {
    const int kind = m_h.DrawTagKind();
    rb_BsNone->setChecked(kind == 0);
    rb_BsNumber->setChecked(kind == 1);
    rb_BsAlpha->setChecked(kind == 2);
    cb_BsRandom->setChecked(m_h.BallsetsRandom());
}

bool TResetBsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gbSettings && event->type() == QEvent::MouseButtonRelease) {
        ui::dialogs().information(
            windowTitle(), QStringLiteral("These can only be changed in File: Hvh File Properties."), this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The analysis must come first, because the grid, the memo and the apply panel are all built from
// it. The entry fields return to their defaults, so typed values are lost.
void TResetBsForm::Refresh() {
    m_analysis = AnalyseBallsets(m_h);
    ShowUsedBallsets();
    showKind();
    Memo1->setPlainText(AnalysisLines(m_h, m_analysis).join(u'\n'));
    SetupApplyPanel();
}

void TResetBsForm::ShowUsedBallsets() {
    BSVgrid->BeginUpdate();
    BSVgrid->ClearCells();
    const QFontMetrics fm(BSVgrid->CellFont());
    if (m_analysis.mode == 0) {
        BSVgrid->SetColCount(1);
        BSVgrid->SetRowCount(1);
        const QString text = QStringLiteral("NO Ballsets/rotations found");
        BSVgrid->SetCell(0, 0, QStringLiteral("<P align=\"center\">") + text + QStringLiteral("</P>"));
        // The width is measured on the bare text, without the markup in the cell, plus 16 pixels
        // of room.
        BSVgrid->SetColWidth(0, fm.horizontalAdvance(text) + 16);
    } else {
        const int n = int(m_analysis.used.size());
        // Up to ten values stand side by side, and each block of ten takes two rows. With 23
        // values there are 10 columns and 2 * ((23 + 9) / 10) = 6 rows. The lower limits keep one
        // column and one pair of rows for an empty list.
        BSVgrid->SetColCount(std::min(10, std::max(1, n)));
        BSVgrid->SetRowCount(2 * std::max(1, (n + 9) / 10));
        for (int k = 0; k < n; ++k) {
            // The list is walked by position, but uses is indexed by the ballset value itself.
            // Position 12 lands in column 2, with its value on row 2 and its count on row 3.
            const int v = m_analysis.used[std::size_t(k)];
            BSVgrid->SetCell(k % 10, 2 * (k / 10), v == 0 ? QStringLiteral("none") : m_h.BallsetText(v));
            BSVgrid->SetCell(k % 10, 2 * (k / 10) + 1, QString::number(m_analysis.uses[std::size_t(v)]));
        }
        BSVgrid->AutoSizeCols(12);
        BSVgrid->SetColWidth(0,
                             std::max(BSVgrid->ColWidth(0), fm.horizontalAdvance(QStringLiteral("NONE##"))));
    }
    BSVgrid->EndUpdate();
    // The scroll bars are off, so the grid is sized to show all its cells. The height counts on
    // each row having the default height.
    BSVgrid->setFixedSize(BSVgrid->TotalWidth() + 2 * BSVgrid->frameWidth(),
                          BSVgrid->RowCount() * BSVgrid->DefaultRowHeight() + 2 * BSVgrid->frameWidth());
    // Callers hide the grid before a refresh, and this brings it back at its new size.
    BSVgrid->show();
}

void TResetBsForm::SetupApplyPanel() {
    const int mode = m_analysis.mode;
    edFirstDnr->setText(QStringLiteral("1"));
    // The range starts as 1 up to the number of drawings, for example 1 to 250 with 250 drawings.
    edLastDnr->setText(QString::number(m_h.DrawingCount()));
    const bool on = mode != 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{edFirstDnr, edLastDnr, edStartWith, edUseValues, btnApply})
        w->setEnabled(on);
    // The mode can differ from the last refresh, and the default case sets no validators, so those
    // of the earlier mode are taken off first.
    edStartWith->setValidator(nullptr);
    edUseValues->setValidator(nullptr);
    switch (mode) {
    case 2:
        lbApplyCaption->setText(QStringLiteral("CHANGE SAME DAY BALLSET NUMBERS"));
        edStartWith->setValidator(new QIntValidator(0, 255, edStartWith));
        edStartWith->setText(QStringLiteral("1"));
        lbUseValues->setText(QStringLiteral("Numbers: "));
        edUseValues->setToolTip(
            QStringLiteral("Enter +1 or a list of specific numbers separated by a space. or a - "
                           "for a blank field. Ex: +1 or 3 5 7 9"));
        edUseValues->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\- ]*")), edUseValues));
        edUseValues->setText(QStringLiteral("1"));
        break;
    case 3:
        lbApplyCaption->setText(QStringLiteral("CHANGE SEQUENTIAL DRAWING ROTATIONS"));
        edStartWith->setValidator(new QIntValidator(0, 255, edStartWith));
        edStartWith->setText(QStringLiteral("1"));
        lbUseValues->setText(QStringLiteral("Rotations: "));
        edUseValues->setToolTip(QStringLiteral("Enter a list of rotation numbers to use. Ex: 123456"));
        edUseValues->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edUseValues));
        edUseValues->setText(QStringLiteral("123456"));
        break;
    case 4:
        lbApplyCaption->setText(QStringLiteral("CHANGE SAME DAY BALLSET LETTERS"));
        edStartWith->setValidator(new UpperValidator(edStartWith));
        edStartWith->clear();
        lbUseValues->setText(QStringLiteral("Letters: "));
        edUseValues->setToolTip(QStringLiteral("Enter a list of characters to use for same day drawings."));
        edUseValues->setValidator(new UpperValidator(edUseValues));
        edUseValues->clear();
        break;
    default:
        lbApplyCaption->setText(QStringLiteral("NO BALLSETS USED"));
        lbUseValues->setText(QString());
        edStartWith->clear();
        edUseValues->clear();
        break;
    }
}

// The modified flag is set before OnChanged, because the main window's callback reads it to
// refresh its own display. Refresh comes last and analyses the rewritten ballsets.
void TResetBsForm::changed() {
    m_h.SetModified(true);
    if (OnChanged) OnChanged();
    BSVgrid->hide();
    Refresh();
}

void TResetBsForm::acApplyExecute() {
    const int mode = m_analysis.mode;
    // The mode is the one found by the last Refresh. A history without ballsets, or one whose
    // ballsets are random, is left alone.
    if (mode == 0 || m_h.BallsetsRandom()) return;
    const int first = edFirstDnr->text().toInt(), last = edLastDnr->text().toInt();
    if (mode == 3) {
        const int start = edStartWith->text().toInt();
        const QString list = edUseValues->text();
        // An empty answer means the input is usable. Any other text is shown to the user and ends
        // the command with the history unchanged.
        const QString problem = CheckRotations(start, list);
        if (!problem.isEmpty()) {
            ui::dialogs().information(windowTitle(), problem, this);
            return;
        }
        if (!ui::dialogs().askYesNo(
                windowTitle(),
                Fmt(QStringLiteral("Verify: Change rotations to %s starting with rotation %d in "
                                   "drawings %d through %d."),
                    {list, start, first, last}),
                ui::Icon::Question, this))
            return;
        // The guard is asked after the user's Yes and directly before the write, so a refusal
        // leaves the drawings as they were.
        if (OnRefuseEdit && OnRefuseEdit()) return;
        ApplyRotations(m_h, first, last, start, list);
    } else {
        QString list = edUseValues->text().trimmed(), start = edStartWith->text().trimmed();
        // An empty field becomes a visible word, so the question to the user has no gap. The same
        // word goes to the check and to the rewrite, which therefore must both understand it.
        if (list.isEmpty()) list = QStringLiteral("{None}");
        if (start.isEmpty()) start = QStringLiteral("{None}");
        const QString problem = CheckSameDay(m_h, first, last, start, list);
        if (!problem.isEmpty()) {
            ui::dialogs().information(windowTitle(), problem, this);
            return;
        }
        if (!ui::dialogs().askYesNo(
                windowTitle(),
                Fmt(QStringLiteral("Verify: Change same-day ballset values to %s starting with %s "
                                   "in drawings %d through %d"),
                    {list, start, first, last}),
                ui::Icon::Question, this))
            return;
        if (OnRefuseEdit && OnRefuseEdit()) return;
        ApplySameDay(m_h, first, last, start, list);
    }
    // Each refusal above returns early, so this runs only after one of the two rewrites was
    // called.
    changed();
}

void TResetBsForm::acClearBallsetsExecute() {
    // The guard comes first here, unlike in Apply, because the dialog that follows is handed the
    // history itself.
    if (OnRefuseEdit && OnRefuseEdit()) return;
    if (ExecuteClearBs(m_h, this)) {
        if (OnChanged) OnChanged();
    }
    // The refresh runs even when the dialog reports no change, which also resets the apply fields.
    BSVgrid->hide();
    Refresh();
}

// With a window already open, the history passed in is not used and nothing is analysed again: the
// window is only brought forward. The caller does not own the result, which lasts until the window
// closes.
TResetBsForm* ShowResetBallsets(tHvh& h) {
    if (g_form) {
        g_form->raise();
        g_form->activateWindow();
        return g_form;
    }
    g_form = new TResetBsForm(h);
    g_form->Refresh();
    g_form->show();
    return g_form;
}

// Null when no window is open. The main window asks this before ShowResetBallsets, so that it ties
// a new window to its own lifetime just once.
TResetBsForm* ResetBallsetsForm() {
    return g_form.data();
}

void CloseResetBallsets() {
    if (g_form) g_form->close();
}
