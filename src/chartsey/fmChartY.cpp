// Chart Y: the six game edits with their hints and number pad, the odds table, its hints and printing.
#include "fmChartY.h"

#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "fmNumber.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

namespace {

// Stores the factory under 34, the number FormCreate also gives to SetTabsetTag; the window is
// made when the lambda is called.
const tChartRegistration registration(34, [] { return new TChartY; });

const QString kTitle = QStringLiteral("Y: Brisonel\u2122");
const QString kSection = QStringLiteral("charty");
const QString kPadHint =
    QStringLiteral("\n\nClick the up/down arrows to change the settings or click the number "
                   "itself to choose from a numeric onscreen keypad.");

} // namespace

// Builds the six edits, the message label and the grid's callbacks. From then on a change in any
// edit runs CalcOdds, which rewrites the whole table.
TChartY::TChartY() {
    acCalcOdds = new QAction(QStringLiteral("Calc Odds"), this);
    acCalcOdds->setObjectName(QStringLiteral("acCalcOdds"));
    addAction(acCalcOdds);
    connect(acCalcOdds, &QAction::triggered, this, &TChartY::CalcOdds);

    // The edits stand left of the grid, which takes the right half of the form.
    fEditPanel = new QWidget(pnMain);
    fEditPanel->setObjectName(QStringLiteral("pnEdits"));
    fEditPanel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(fEditPanel);
    // Column 2 and row 7 hold no widgets and take the spare room, which keeps the captions and
    // edits together at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    auto* row = new QWidget(pnMain);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(fEditPanel, 1);
    h->addWidget(Grid);
    // The grid left pnMain's own layout when h took it, so the row that now holds it is added in
    // its stead.
    pnMain->layout()->addWidget(row);
    lbMessage = new QLabel(fEditPanel);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    lbMessage->hide();
    // The label must enter the layout before any edit, because addEdit works out its row from the
    // number of items already there. Row 6 is the first one below the six edits.
    grid->addWidget(lbMessage, 6, 0, 1, 3);

    // The order of these calls is the order on screen, as each edit takes the next free row.
    edBetsize =
        addEdit("edBetsize", QStringLiteral("Bet Size:"), 1, 100,
                QStringLiteral("This is the number of numbers you mark for a single chance to win. It "
                               "does NOT include powerballs or bonus numbers.") +
                    kPadHint);
    edPoolSize = addEdit("edPoolSize", QStringLiteral("Pool Size:"), 0, 100,
                         QStringLiteral("This is the pool of numbers from which the winning numbers are "
                                        "selected.") +
                             kPadHint);
    edDrawSize =
        addEdit("edDrawSize", QStringLiteral("Draw Size:"), 1, 100,
                QStringLiteral("This is the number of winning numbers selected by the lottery.") + kPadHint);
    edBonusNrs =
        addEdit("edBonusNrs", QStringLiteral("Bonus Numbers:"), 0, 10,
                QStringLiteral(
                    "This is the number of bonus numbers chosen from the same number pool. Matching some of "
                    "these numbers along with some of the main numbers offer additional ways to win "
                    "secondary prizes. Our programs only allow up to 4 bonus numbers though you can enter "
                    "more here.") +
                    kPadHint);
    edPowerBalls =
        addEdit("edPowerBalls", QStringLiteral("Powerball Numbers:"), 0, 10,
                QStringLiteral(
                    "This is the number of powerballs (also known as bonus balls, mega balls, star numbers "
                    "or extra numbers) chosen in a drawing. They come from a different set of numbers, so a "
                    "powerball number can duplicate one of the main numbers. Our programs only allow up to "
                    "4 powerball numbers though you can enter more here.") +
                    kPadHint);
    edPBPoolSize =
        addEdit("edPBPoolSize", QStringLiteral("Powerball Pool Size:"), 0, 100,
                QStringLiteral("This is pool of numbers from which the winning powerball is selected. "
                               "This is usually smaller than the main poolsize but could be the same "
                               "or larger.") +
                    kPadHint);
    Grid->OnGetAlignment = [](int col, int row) -> Qt::Alignment {
        if (row == 0) return Qt::AlignCenter;
        return col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    // The heading row runs from teal to black. Below it odd rows are light and even rows take the
    // palette's Midlight, read at each call so that it follows a change of palette.
    Grid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        (void)col;
        if (row == 0) {
            look.background = ui::ColorFromTColor(0x808000);
            look.gradientTo = Qt::black;
            return;
        }
        look.background = row % 2 == 1 ? ui::ColorFromTColor(0xF0FBFF) : palette().color(QPalette::Midlight);
    };
    Grid->OnGetHint = [this](int col, int row) { return GridGridHint(col, row); };
}

TChartY::~TChartY() = default;

// Makes one caption and spin box pair and connects it. The panel must already have its grid
// layout, since the cast is unchecked.
QSpinBox* TChartY::addEdit(const char* name, const QString& label, int low, int high, const QString& hint) {
    auto* grid = static_cast<QGridLayout*>(fEditPanel->layout());
    auto* edit = new QSpinBox(fEditPanel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(low, high);
    edit->setToolTip(hint);
    // Room for five digits, with 30 pixels more for the arrows and frame.
    edit->setMinimumWidth(QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("00000")) + 30);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, ui::ColorFromTColor(0xD5FFFF));
    edit->setPalette(pal);
    auto* caption = new QLabel(label, fEditPanel);
    caption->setBuddy(edit);
    // With only the label present, (1 - 1) / 2 gives row 0. Each edit adds two items, so the
    // second sees 3 and gets row 1, and the sixth sees 11 and gets row 5.
    const int at = (grid->count() - 1) / 2; // the message label comes first
    grid->addWidget(caption, at, 0, Qt::AlignRight);
    grid->addWidget(edit, at, 1);
    // Connected after setRange, so a value moved by the range does not start a count.
    connect(edit, &QSpinBox::valueChanged, this, &TChartY::CalcOdds);
    // Clicks on the number land in the spin box's inner line edit and not in the spin box, so the
    // filter has to sit there.
    edit->findChild<QLineEdit*>()->installEventFilter(this);
    return edit;
}

// ---- Creation -------------------------------------------------------------------------------------------

void TChartY::FormCreate() {
    setProperty("helpContext", 13401);
    HookTabChange(false);
    SetTabsetTag(34);
    TChartForm::FormCreate();
    SetSection(kSection);
    tabset1->addTab(kTitle);
    tabset1->setCurrentIndex(0);
    // Clears bits 2, 3 and 4 of the mask and leaves the other buttons as they were.
    SetToolbarButtons(ToolbarMask() & ~((1u << 2) | (1u << 3) | (1u << 4)));
    // The odds come from the six edits alone, not from a range of drawings, so the range controls
    // have no use here.
    btnRange->hide();
    btnRangeDown->hide();
    btnRangeUp->hide();
    btnRangeAll->hide();
    lbRange->hide();

    // The starting values are set without a recount for each; one fill and one count follow.
    const tHvh* h = History();
    // True only when a history exists, so the powerball entries below may use h without testing it
    // again.
    const bool separate = h && h->HasSeparateBonusPool();
    // The history's bonus count goes either to the bonus numbers or to the powerballs, never to
    // both. One bonus from a separate pool of 26 gives 0 bonus numbers, 1 powerball and a pool of
    // 26. Without a history the game is 6 of 49.
    const int values[6] = {h ? h->BetSize() : 6,
                           h ? h->CurrentHighestNumber() : 49,
                           h ? h->NumbersPerDrawing() : 6,
                           h && !separate ? h->BonusPerDrawing() : 0,
                           separate ? h->BonusPerDrawing() : 0,
                           separate ? h->BonusHighestAt(0) : 0};
    // Must keep the same order as values, since the two arrays are paired by index.
    QSpinBox* const edits[6] = {edBetsize, edPoolSize, edDrawSize, edBonusNrs, edPowerBalls, edPBPoolSize};
    for (int i = 0; i < 6; ++i) {
        // Without the blocker each setValue could run CalcOdds on a game that is half old and half
        // new. setValue also holds the value within the edit's range, so a bet size of 0 becomes
        // 1.
        const QSignalBlocker block(edits[i]);
        edits[i]->setValue(values[i]);
    }
    // FillGrid sets up the columns and the heading; CalcOdds then sets the row count and fills the
    // rows.
    FillGrid();
    CalcOdds();
}

void TChartY::resizeEvent(QResizeEvent* event) {
    TChartForm::resizeEvent(event);
    lbBonusMsg->hide();
    sizeColumns();
}

void TChartY::sizeColumns() {
    // Half the form; a third of it for the match texts.
    const int width = std::max(100, this->width() / 2);
    Grid->setFixedWidth(width);
    const int client = width - 2 * Grid->frameWidth();
    Grid->SetColWidth(0, client / 3);
    Grid->SetColWidth(1, client - client / 3);
}

// Turns a click on an edit's number into the number pad. The arrows lie outside the inner line
// edit, so they keep working as usual.
bool TChartY::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QSpinBox* e : {edBetsize, edPoolSize, edDrawSize, edBonusNrs, edPowerBalls, edPBPoolSize})
            if (e && watched == e->findChild<QLineEdit*>()) {
                // The release is used up here and does not reach the line edit.
                edEditclick(e);
                return true;
            }
    }
    return TChartForm::eventFilter(watched, event);
}

void TChartY::edEditclick(QSpinBox* edit) {
    // The pad gets the edit's own limits and present value.
    const int n = PickNumber(this, edit->minimum(), edit->maximum(), edit->value());
    {
        // Blocked so that a new number does not count once through valueChanged and again through
        // the call below.
        const QSignalBlocker block(edit);
        edit->setValue(n);
    }
    CalcOdds();
}

// ---- The table ------------------------------------------------------------------------------------------

void TChartY::FillGrid() {
    // The base class goes first, and the settings below then replace its own for this two-column
    // table.
    TChartForm::FillGrid();
    Grid->BeginUpdate();
    Grid->setVisible(true);
    peGraph1->hide();
    Grid->SetColCount(2);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    QFont fixed = Grid->FixedFont();
    fixed.setBold(true);
    fixed.setPointSize(10);
    Grid->SetFixedFont(fixed);
    ui::GridColors colors = Grid->Colors();
    colors.background = ui::ColorFromTColor(0xF0FBFF);
    colors.fixed = ui::ColorFromTColor(0x808000);
    colors.fixedTo = Qt::black;
    colors.fixedText = Qt::white;
    // A selected cell gets the ordinary colours, so a click leaves no visible mark in the table.
    colors.selection = colors.background;
    colors.selectionTo = QColor();
    colors.selectionText = colors.cellText;
    Grid->SetColors(colors);
    Grid->SetCell(0, 0, QStringLiteral("MATCH"));
    Grid->SetCell(1, 0, QStringLiteral("ODDS (1 in ..)"));
    sizeColumns();
    // Brackets are measured because they reach above and below the letters; a sixth is added, so
    // 18 becomes 21.
    Grid->SetDefaultRowHeight(QFontMetrics(Grid->CellFont()).boundingRect(QStringLiteral("()")).height() * 7 /
                              6);
    Grid->SetRowHeight(0, QFontMetrics(fixed).boundingRect(QStringLiteral("()")).height() * 8 / 6);
    Grid->SetRowSelect(false);
    Grid->SetRangeSelect(false);
    Grid->EndUpdate();
    Grid->Invalidate();
    lbBonusMsg->hide();
}

void TChartY::RefreshView() {
    TChartForm::RefreshView();
    // The table depends on the edits and not on the view, so it is simply counted again after the
    // base class has refreshed.
    CalcOdds();
}

tOddsGame TChartY::Game() const {
    // The values are matched to tOddsGame's members by position, so the order here has to follow
    // its declaration.
    return {edBetsize->value(),  edPoolSize->value(),   edDrawSize->value(),
            edBonusNrs->value(), edPowerBalls->value(), edPBPoolSize->value()};
}

void TChartY::CalcOdds() {
    // The powerball pool edit is made last, so once it exists all six do, and Game can read them.
    // An earlier call returns without effect.
    if (!edPBPoolSize) return;
    fStats.CalcOdds(Game());
    const std::vector<tOddsRow>& rows = fStats.Rows();
    Grid->BeginUpdate();
    // One row more than the results, for the heading; result i therefore goes to row i + 1.
    Grid->SetRowCount(int(rows.size()) + 1);
    for (int i = 0; i < int(rows.size()); ++i) {
        Grid->SetCell(0, i + 1, rows[std::size_t(i)].Match);
        Grid->SetCell(1, i + 1, rows[std::size_t(i)].Odds);
    }
    Grid->EndUpdate();
    lbMessage->setText(fStats.Message());
    // The label takes up room only when there is something to say.
    lbMessage->setVisible(!fStats.Message().isEmpty());
    Grid->Invalidate();
    pnMain->update();
}

QString TChartY::GridGridHint(int col, int row) const {
    // Only the odds column below the heading has hints; they are made from the row's two displayed
    // texts.
    if (col != 1 || row < 1 || row >= Grid->RowCount()) return {};
    return tChartYStats::OddsHint(Grid->Cell(0, row), Grid->Cell(1, row));
}

// ---- Printing -------------------------------------------------------------------------------------------

void TChartY::PrintChart(std::uint8_t showDialog) {
    // The game is read once and captured by value, so the note describes the edits as they stood
    // when printing began.
    const tOddsGame game = Game();
    PrintGridTab(kTitle, QStringLiteral("Y"), true, showDialog != 0, [game](thvp& job) {
        // A rule after every row, the grid alone and centred on the page, the game named below it.
        job.Options.HorzLines = 1;
        job.Blocks = 1;
        // Half the width left over: a page of 2000 and a grid of 800 give 600. A grid wider than
        // the page gives 0 instead of a negative margin.
        job.Gutter = std::max(0, (job.PageWidth() - job.GridWidth) / 2);
        job.Notes = tChartYStats::PrintNote(game);
    });
}
