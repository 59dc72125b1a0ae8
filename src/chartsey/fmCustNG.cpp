// The custom number groups dialog.
#include "fmCustNG.h"

#include "DialogService.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "hvhu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kHelpContext = 11402;

QFont tahoma(int pixels) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    return f;
}

} // namespace

TCustNGForm::TCustNGForm(const tHvh& h) : QDialog(nullptr, Qt::Dialog), m_history(h) {
    setObjectName(QStringLiteral("CustNGForm"));
    setWindowTitle(QStringLiteral("Custom Number Groups"));
    setProperty("helpContext", kHelpContext);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::red);
    colours.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(tahoma(13));

    lbLottoName = new QLabel(this);
    lbLottoName->setObjectName(QStringLiteral("lbLottoName"));
    lbLottoName->setAlignment(Qt::AlignHCenter);
    lbGroupCount = new QLabel(QStringLiteral("Number of Groups:"), this);
    spnGroupCount = new QSpinBox(this);
    spnGroupCount->setObjectName(QStringLiteral("spnGroupCount"));
    spnGroupCount->findChild<QLineEdit*>()->setReadOnly(true); // the arrows only
    spnGroupCount->setAlignment(Qt::AlignRight);
    spnGroupCount->setFont(tahoma(16));
    QPalette black = spnGroupCount->palette();
    black.setColor(QPalette::Text, Qt::black);
    spnGroupCount->setPalette(black);
    cb0to9 = new QCheckBox(QStringLiteral("x0 to X9"), this);
    cb0to9->setObjectName(QStringLiteral("cb0to9"));

    aGrid = new ui::StringGrid(this);
    aGrid->setObjectName(QStringLiteral("aGrid"));
    aGrid->SetCellFont(tahoma(16));
    aGrid->SetFixedFont(tahoma(16));
    aGrid->SetDefaultRowHeight(24);
    aGrid->SetColCount(4);
    aGrid->SetFixedRows(1);
    aGrid->SetFixedCols(1);
    aGrid->SetDefaultEditor({ui::CellEditorKind::Spin, 1, 1, false, false});
    aGrid->SetEditing(true);
    aGrid->SetAlwaysEdit(true);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("btnOK", QStringLiteral("OK"));
    btnUndefine = button("btnUndefine", QStringLiteral("Un-Define"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    btnCancel->setShortcut(Qt::Key_Escape);

    auto* count = new QHBoxLayout;
    count->addStretch();
    count->addWidget(lbGroupCount);
    count->addWidget(spnGroupCount);
    count->addSpacing(12);
    count->addWidget(cb0to9);
    count->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnUndefine);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 8);
    column->addWidget(lbLottoName);
    column->addLayout(count);
    column->addWidget(aGrid, 1);
    column->addLayout(buttons);
    resize(381, 344);

    aGrid->OnGetDisplText = [this](int col, int row, QString& text) { aGridGetDisplText(col, row, text); };
    aGrid->OnGetAlignment = [](int, int) -> Qt::Alignment { return Qt::AlignRight | Qt::AlignVCenter; };
    aGrid->OnSelectCell = [this](int col, int row) { return endEditable(col, row); };
    aGrid->OnGetEditorType = [this](int col, int row, ui::CellEditor& editor) {
        if (!endEditable(col, row)) {
            editor.kind = ui::CellEditorKind::None;
            return;
        }
        editor.min = row == 1 ? 1 : Ends[std::size_t(row - 2)] + 1;
        editor.max = Ends[std::size_t(row)] - 1;
    };
    aGrid->OnSpinClick = [this](int col, int row, int value) { aGridSpinClick(col, row, value); };

    // clicked, not toggled: only the user's click builds groups, not the dialog setting the tick.
    connect(cb0to9, &QCheckBox::clicked, this, &TCustNGForm::cb0to9Click);
    connect(spnGroupCount, &QSpinBox::valueChanged, this, &TCustNGForm::spnGroupCountChange);
    connect(btnOK, &QPushButton::clicked, this, &TCustNGForm::btnOKClick);
    connect(btnUndefine, &QPushButton::clicked, this, &TCustNGForm::btnUndefineClick);
    connect(btnCancel, &QPushButton::clicked, this, &TCustNGForm::btnCancelClick);
}

int TCustNGForm::highest() const {
    return m_history.RangeHighestNumber();
}

void TCustNGForm::Open(QWidget* chart) {
    if (chart)
        move(chart->x() + (chart->width() - width()) / 2, chart->y() + (chart->height() - height()) / 2);
    lbLottoName->setText(m_history.GameName());
    Ready = false;
    spnGroupCount->setRange(1, std::max(1, (highest() + 1) / 2));
    spnGroupCount->setValue(static_cast<int>(Ends.size()));
    GroupCount = static_cast<int>(Ends.size());
    setTick(IsByTens());
    RefreshGrid();
}

void TCustNGForm::RefreshGrid() {
    Ready = false;
    aGrid->BeginUpdate();
    aGrid->SetRowCount(spnGroupCount->maximum() + 1);
    aGrid->SetColCount(4);
    aGrid->SetFixedRows(1);
    aGrid->SetFixedCols(1);
    aGrid->EndUpdate();
    Ready = true;
    aGrid->Invalidate();
}

void TCustNGForm::BuildGroups(int count) {
    const int h = highest();
    count = std::clamp(count, 1, std::max(h, 1));
    GroupCount = count;
    Ends.assign(std::size_t(count), 0);
    if (count != decadeCount()) setTick(false);
    if (cb0to9->isChecked()) {
        for (int i = 0; i < count; ++i)
            Ends[std::size_t(i)] = std::min(9 + 10 * i, h);
    } else {
        // Every number lands in a group: the last h mod count groups take one number more.
        const int size = h / count, longer = h % count;
        int end = 0;
        for (int i = 0; i < count; ++i) {
            end += size + (i >= count - longer ? 1 : 0);
            Ends[std::size_t(i)] = end;
        }
        setTick(IsByTens());
    }
    RefreshGrid();
}

bool TCustNGForm::IsByTens() const {
    const int n = static_cast<int>(Ends.size());
    if (n < 2 || n != decadeCount()) return false;
    return std::all_of(Ends.begin(), Ends.end() - 1, [](int e) { return e % 10 == 9; });
}

void TCustNGForm::setTick(bool on) {
    cb0to9->setChecked(on); // setChecked does not emit clicked
}

bool TCustNGForm::endEditable(int col, int row) const {
    return col == 2 && row >= 1 && row <= GroupCount - 1 && row < static_cast<int>(Ends.size());
}

void TCustNGForm::aGridGetDisplText(int col, int row, QString& text) {
    text.clear();
    if (!Ready) return;
    if (row == 0) {
        static const char* const headings[] = {"Group", "Start", "End", "Size"};
        text = QString::fromLatin1(headings[std::clamp(col, 0, 3)]);
        return;
    }
    if (row > GroupCount || row > static_cast<int>(Ends.size())) return;
    const int end = Ends[std::size_t(row - 1)];
    const int start = row == 1 ? 1 : Ends[std::size_t(row - 2)] + 1;
    switch (col) {
    case 0: text = QString::number(row); break;
    case 1: text = TwoDigitText(start); break;
    case 2: text = TwoDigitText(end); break;
    case 3: text = QString::number(end - start + 1); break;
    default: break;
    }
}

void TCustNGForm::aGridSpinClick(int, int row, int value) {
    if (!Ready || row < 1 || row > static_cast<int>(Ends.size())) return;
    Ends[std::size_t(row - 1)] = value;
    setTick(IsByTens());
    aGrid->Invalidate();
}

void TCustNGForm::cb0to9Click() {
    const int count = decadeCount();
    if (spnGroupCount->value() == count)
        BuildGroups(count);
    else
        spnGroupCount->setValue(count);
}

void TCustNGForm::spnGroupCountChange(int value) {
    if (Ready) BuildGroups(value);
}

void TCustNGForm::btnOKClick() {
    aGrid->EndEdit(true);
    DialogResult = 1;
    accept();
}

void TCustNGForm::btnUndefineClick() {
    aGrid->EndEdit(false);
    DialogResult = 1;
    Ends.clear();
    accept();
}

void TCustNGForm::btnCancelClick() {
    aGrid->EndEdit(false);
    DialogResult = 2;
    reject();
}

void TCustNGForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RefreshGrid();
    fitColumns();
}

void TCustNGForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

void TCustNGForm::fitColumns() {
    // The four columns share the grid's width, less the vertical scroll bar's.
    const int room = aGrid->width() - 2 * aGrid->frameWidth() - aGrid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 4; ++c)
        aGrid->SetColWidth(c, std::max(40, room / 4));
}

bool ExecuteCustomGroups(QWidget* chart, const tHvh& h, tIntArray& ends) {
    TCustNGForm form(h);
    form.Ends = ends;
    form.Open(chart);
    ui::dialogs().execDialog(form);
    if (form.DialogResult != 1) return false;
    ends = form.Ends;
    return true;
}
