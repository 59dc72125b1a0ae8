// The Find Missing window.
#include "fmFindMissing.h"

#include "Clock.h"
#include "Fmt.h"
#include "HistoryGrid.h"
#include "hvhu.h"
#include "uData.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Shows a window that walks a history drawing by drawing against a drawings-per-weekday pattern
// and logs where the two disagree. The walking is done by m_walk: the buttons drive it through
// BtnNextClick, and it answers through the callbacks set in the constructor, which write to Memo1,
// move the main grid and look up a missed date in the twin file for Memo2. Init must run once
// after construction, since it resets the walk and fills the pattern row. g_form holds the one
// open window and turns null by itself when Qt deletes it.
QPointer<TFindMissingForm> g_form;

} // namespace

// The grid must already hold a history, because m_h and m_walk take it here by reference;
// ShowFindMissing checks this first. The history must then outlive the window.
TFindMissingForm::TFindMissingForm(HistoryGrid& grid)
    : QWidget(nullptr, Qt::Window), m_grid(&grid), m_h(*grid.History()), m_walk(*grid.History()) {
    setObjectName(QStringLiteral("TFindMissingForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Fmt(QStringLiteral("Find Missing Drawwings - %s (%s)"),
                       {m_h.GameName(), u'.' + QFileInfo(m_h.FileName()).suffix()}));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    Memo2->setFont(mono);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("AdvPanel1"));
    auto* perDay = new QLabel(QStringLiteral("Drawings Per Day"), panel);
    dgrid = new QTableWidget(2, 7, panel);
    dgrid->setObjectName(QStringLiteral("dgrid"));
    dgrid->horizontalHeader()->hide();
    dgrid->verticalHeader()->hide();
    dgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int d = 0; d < 7; ++d) {
        auto* head = new QTableWidgetItem(WeekdayAbbrev(d));
        head->setFlags(Qt::ItemIsEnabled);
        head->setTextAlignment(Qt::AlignCenter);
        head->setBackground(palette().button());
        dgrid->setItem(0, d, head);
        auto* cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        dgrid->setItem(1, d, cell);
    }
    // Columns as wide as a weekday followed by "##" in the main grid's font.
    const int colWidth = QFontMetrics(m_grid->CellFont()).horizontalAdvance(QStringLiteral("Wed##")) + 8;
    for (int d = 0; d < 7; ++d)
        dgrid->setColumnWidth(d, colWidth);
    dgrid->setFixedSize(7 * colWidth + 4, 2 * dgrid->rowHeight(0) + 4);

    auto* recLabel = new QLabel(QStringLiteral("Record#:"), panel);
    lbRecno = new QLabel(panel);
    lbRecno->setObjectName(QStringLiteral("lbRecno"));
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbIgnoreChristmas = new QCheckBox(QStringLiteral("Ignore Christmas"), panel);
    cbIgnoreChristmas->setObjectName(QStringLiteral("cbIgnoreChristmas"));
    // Set before the toggled signal is connected, so m_walk hears nothing of it here;
    // BtnResetClick passes the box's state on later.
    cbIgnoreChristmas->setChecked(true);
    auto button = [panel](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BtnNext = button("BtnNext", "Start");
    BtnSkip = button("BtnSkip", "Skip");
    BtnList = button("BtnList", "List");
    btnIgnore = button("btnIgnore", "Ignore");
    BtnReset = button("BtnReset", "Reset");
    btnCancel = button("btnCancel", "Close");

    auto* memos = new QHBoxLayout;
    memos->addWidget(Memo1, 3);
    memos->addWidget(Memo2, 2);
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(perDay, 0, Qt::AlignHCenter);
    gridColumn->addWidget(dgrid, 0, Qt::AlignHCenter);
    auto* rec = new QHBoxLayout;
    rec->addWidget(recLabel);
    rec->addWidget(lbRecno);
    rec->addWidget(Label2);
    rec->addStretch(1);
    rec->addWidget(cbIgnoreChristmas);
    gridColumn->addLayout(rec);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnNext, BtnSkip, BtnList, btnIgnore, BtnReset, btnCancel})
        buttons->addWidget(b);
    gridColumn->addLayout(buttons);
    panel->setLayout(gridColumn);
    auto* column = new QVBoxLayout(this);
    column->addLayout(memos, 1);
    column->addWidget(panel);
    resize(720, 520);

    connect(BtnNext, &QPushButton::clicked, this, &TFindMissingForm::BtnNextClick);
    connect(BtnSkip, &QPushButton::clicked, this, &TFindMissingForm::BtnSkipClick);
    connect(btnIgnore, &QPushButton::clicked, this, &TFindMissingForm::btnIgnoreClick);
    connect(BtnList, &QPushButton::clicked, this, &TFindMissingForm::BtnListClick);
    connect(BtnReset, &QPushButton::clicked, this, &TFindMissingForm::BtnResetClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cbIgnoreChristmas, &QCheckBox::toggled, this, [this](bool on) { m_walk.SetIgnoreChristmas(on); });

    // The callbacks capture this without a guard, because m_walk is a member and can't outlive the
    // form.
    m_walk.OnClear = [this] { Memo1->clear(); };
    m_walk.OnReport = [this](const QString& line, int row) {
        appendLine(line);
        if (row > 0 && m_grid) m_grid->GoToDrawing(row);
    };
    m_walk.OnPattern = [this](const tDayPattern& p) { ShowPattern(p); };
    m_walk.OnMissed = [this](int row, const QDate& date) { showMissedInTwin(row, date); };

    Label2->setText(Fmt(QStringLiteral("of %d"), {m_h.DrawingCount()}));
    // An .ezh history looks for its .hvh path and the other way round. Without a configuration no
    // twin is loaded, and showMissedInTwin then does nothing.
    if (tConfigData* cfg = ConfigData())
        LoadTwin(m_h.IsEzhKind() ? cfg->HvhPathOf(m_h.FileName()) : cfg->EzhPathOf(m_h.FileName()));
}

// Defined here rather than in the header, which only forward-declares tHvh: deleting m_twin needs
// the complete class.
TFindMissingForm::~TFindMissingForm() = default;

// The old twin goes first, so a failed load leaves none. The new one is read into a local and
// moved in after success, so m_twin doesn't end up holding a half-read file.
bool TFindMissingForm::LoadTwin(const QString& path) {
    m_twin.reset();
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    auto twin = std::make_unique<tHvh>();
    if (!twin->LoadFromFile(path)) return false;
    m_twin = std::move(twin);
    return true;
}

void TFindMissingForm::Init(int left) {
    // Remembered for closeEvent. A second Init would read back the selection that the first had
    // turned on, and closing would then leave it on.
    m_rowSelectBefore = m_grid->RowSelect();
    m_grid->SetRowSelect(true);
    const QWidget* main = m_grid->window();
    move(left, main->y() + (main->height() - height()) / 2);
    BtnResetClick();
}

// Counts are clamped to 0..255: a cell with 300 gives 255, one with -1 gives 0, and text that is
// no number gives 0 because toInt returns 0 on failure.
tDayPattern TFindMissingForm::GridPattern() const {
    tDayPattern p{};
    for (int d = 0; d < 7; ++d) {
        const QTableWidgetItem* cell = dgrid->item(1, d);
        p[std::size_t(d)] = cell ? std::clamp(cell->text().trimmed().toInt(), 0, 255) : 0;
    }
    return p;
}

void TFindMissingForm::ShowPattern(const tDayPattern& p) {
    for (int d = 0; d < 7; ++d)
        dgrid->item(1, d)->setText(QString::number(p[std::size_t(d)]));
}

void TFindMissingForm::appendLine(const QString& line) {
    Memo1->appendPlainText(line);
}

void TFindMissingForm::BtnResetClick() {
    // Reset comes before the prompt is written, since an OnClear from the walk would empty Memo1
    // again.
    m_walk.Reset(cbIgnoreChristmas->isChecked());
    Memo1->setPlainText(QStringLiteral("Verify Drawing Dates then click START button to begin"));
    ShowPattern(m_walk.Pattern());
    BtnNext->setText(QStringLiteral("Start"));
    BtnNext->setEnabled(true);
    BtnList->setEnabled(true);
    BtnSkip->setEnabled(false);
    btnIgnore->setEnabled(false);
    Memo2->clear();
}

// The pattern is read from the cells on each step, so counts the user edits midway apply from the
// next click. Skip, Ignore and List also advance through here.
void TFindMissingForm::BtnNextClick() {
    BtnNext->setText(QStringLiteral("Next"));
    Label2->setText(Fmt(QStringLiteral("of %d"), {m_h.DrawingCount()}));
    const bool stopped = m_walk.Step(GridPattern());
    // The cursor can stand past the last drawing: 101 over 100 drawings is shown as 100.
    lbRecno->setText(QString::number(std::min(m_walk.Cursor(), m_h.DrawingCount())));
    if (stopped && !m_walk.Listing()) {
        BtnSkip->setEnabled(true);
        btnIgnore->setEnabled(true);
    }
    if (m_walk.AtEnd()) finish();
}

// Runs when a step has brought the walk to its end. Next then stays disabled until BtnResetClick
// starts over.
void TFindMissingForm::finish() {
    appendLine(QString());
    for (const QString& line : m_walk.Summary())
        appendLine(line);
    lbRecno->setText(QString::number(m_h.DrawingCount()));
    BtnNext->setEnabled(false);
    BtnSkip->setEnabled(false);
    btnIgnore->setEnabled(false);
    if (m_grid) m_grid->GoToDrawing(m_h.DrawingCount());
}

void TFindMissingForm::BtnSkipClick() {
    m_walk.Skip();
    if (!m_walk.AtEnd()) BtnNextClick();
}

// Tells the walk to ignore the stop, adds a note to its line in Memo1 and goes on. The note must
// be written before BtnNextClick, which may append further lines.
void TFindMissingForm::btnIgnoreClick() {
    m_walk.Ignore();
    QTextCursor c(Memo1->document()->lastBlock());
    // The summary's empty line is not the report's last line.
    while (c.block().text().isEmpty() && c.block().previous().isValid())
        c = QTextCursor(c.block().previous());
    // A cursor made from a block stands at its start, so without this move the note would come
    // before the report.
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral(" - ignored"));
    if (!m_walk.AtEnd()) BtnNextClick();
}

// Runs the walk to its end in one go, relying on BtnNextClick to bring it nearer each time. Follow
// is off during the run and back on afterwards.
void TFindMissingForm::BtnListClick() {
    m_walk.SetFollow(false);
    m_walk.SetListing(true);
    while (!m_walk.AtEnd())
        BtnNextClick();
    BtnList->setEnabled(false);
    m_walk.SetFollow(true);
}

void TFindMissingForm::showMissedInTwin(int row, const QDate& date) {
    Q_UNUSED(row);
    if (!m_twin) return;
    tHvh& twin = *m_twin;
    const tPackedDate packed = tHvh::PackDate(date);
    // The twin's first drawing on the date that the history lacks (else the first on the date).
    int first = 0, missing = 0;
    // Stops at the first drawing on the date that the history lacks. If the history has them all,
    // first is used instead; if the twin has none on that date, both stay 0.
    for (int k = 1; k <= twin.DrawingCount(); ++k) {
        if (twin.DrawingPackedDate(k) != packed) continue;
        if (first == 0) first = k;
        if (!m_h.HasDuplicateOf(twin.DrawingRecord(k), std::max(1, std::min(row, m_h.DrawingCount())))) {
            missing = k;
            break;
        }
    }
    if (missing == 0) missing = first;
    const QString dateText = QLocale().toString(date, platform::LocaleInfo::shortDateFormat());
    if (missing == 0) {
        Memo2->appendPlainText(QString());
        Memo2->appendPlainText(QStringLiteral("Drawing not found for ") + dateText);
        QApplication::clipboard()->clear();
        return;
    }
    Memo2->appendPlainText(QStringLiteral(" "));
    // Lists one neighbour on either side, held within the twin: a hit at 1 lists 1 and 2, a hit at
    // the last of 50 lists 49 and 50.
    for (int k = std::max(1, missing - 1); k <= std::min(twin.DrawingCount(), missing + 1); ++k) {
        QString line = Fmt(QStringLiteral("%5d %s %s %s"),
                           {k, twin.DrawingDateText(k),
                            QLocale().dayName(twin.DrawingDate(k).dayOfWeek(), QLocale::ShortFormat),
                            twin.DrawingNumbersText(k)});
        const QString bonus = twin.DrawingBonusText(k);
        if (!bonus.isEmpty()) line += u' ' + bonus;
        Memo2->appendPlainText(line);
    }
    // The bonus numbers join the main ones with a dash, so the pasted text reads as separate numbers.
    const QString bonus = twin.DrawingBonusText(missing);
    QApplication::clipboard()->setText(twin.DrawingNumbersText(missing) +
                                       (bonus.isEmpty() ? QString() : u'-' + bonus));
}

void TFindMissingForm::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget window doesn't close on Escape by itself as a QDialog does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFindMissingForm::closeEvent(QCloseEvent* event) {
    // The whole-row selection is turned off again only if it was off before Init. The grid may
    // already be gone by now.
    if (m_grid && !m_rowSelectBefore) m_grid->SetRowSelect(false);
    QWidget::closeEvent(event);
}

void ShowFindMissing(HistoryGrid& grid, int left) {
    if (g_form) {
        g_form->raise();
        g_form->activateWindow();
        return;
    }
    if (!grid.History()) return;
    g_form = new TFindMissingForm(grid);
    // The window lives no longer than the main window's grid.
    QObject::connect(&grid, &QObject::destroyed, g_form, [] { delete g_form.data(); });
    g_form->Init(left);
    g_form->show();
}

TFindMissingForm* FindMissingForm() {
    return g_form.data();
}

void CloseFindMissing() {
    if (g_form) g_form->close();
}
