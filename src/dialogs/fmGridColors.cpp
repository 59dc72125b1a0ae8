// The grid colours dialog.
#include "fmGridColors.h"

#include "Colors.h"
#include "DialogService.h"
#include "StringGrid.h"
#include "uData.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lets the user edit the grid colours and shows the result at once on a small sample grid. A table
// of selectors drives it: each entry has a tab page, a label, a settings key, a default and the
// current value, and the constructor gives each entry a button. A changed value goes into the
// table first, then onto its button and through applyToSample to the grid. The settings are read
// by LoadColors and written by btnSaveClick, so cancelling leaves them alone.
const QString kSection = QStringLiteral("gridsettings");
constexpr int kSampleRows = 6;
constexpr int kSampleCols = 6;

// Positions in fSelectors, in the order the constructor lists them. The colours are looked up by
// these numbers, so an entry added to the table needs its enumerator at the same place.
enum : int { SelFrom, SelTo, SelText, Band1, Band2, OutOfRange, Fixed, FixedTo };

// Read from the application palette when the dialog is built, so this default follows the desktop
// theme and needs a running QApplication.
std::uint32_t systemLight() {
    return ui::TColorFromColor(QApplication::palette().color(QPalette::Light));
}

void showColor(QToolButton* button, std::uint32_t value) {
    const QColor c = ui::ColorFromTColor(value);
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    button->setToolTip(c.name());
}

} // namespace

TCustomGridColors::TCustomGridColors() : QDialog(nullptr) {
    setObjectName(QStringLiteral("CustomGridColors"));
    setWindowTitle(QStringLiteral("Grid Custom Colors"));

    // Entries of one page must stay together, because the loop below opens a new tab whenever the
    // page name changes. The numbers are Windows colours with red in the lowest byte: 0xFF9191 is
    // red 0x91, green 0x91, blue 0xFF.
    fSelectors = {
        {"Selection Bar", "Gradient FROM:", "gridselectioncolor", 0xFFFFFF, nullptr, 0},
        {"Selection Bar", "Gradient TO:", "gridselectioncolorto", 0xFF9191, nullptr, 0},
        {"Selection Bar", "TEXT COLOR:", "gridselectiontextcolor", 0, nullptr, 0},
        {"Band Colors", "Band Color 1:", "gridBandsColor1", 0xF0FBFF, nullptr, 0},
        {"Band Colors", "Band Color 2:", "gridBandsColor2", systemLight(), nullptr, 0},
        {"Band Colors", "Out of Range:", "inactiveband1", 0xA6A6FF, nullptr, 0},
        {"Fixed Rows/Cols", "Fixed Color:", "gridfixedcolor", 0xFFFFFF, nullptr, 0},
        {"Fixed Rows/Cols", "Fixed Color To:", "gridfixedcolorto", 0xFFB080, nullptr, 0},
    };

    auto* heading = new QLabel(QStringLiteral("SAMPLE GRID"), this);
    heading->setAlignment(Qt::AlignCenter);
    fGrid = new ui::StringGrid(this);
    fGrid->setObjectName(QStringLiteral("Grid"));
    fGrid->SetColCount(kSampleCols);
    fGrid->SetRowCount(kSampleRows);
    fGrid->SetFixedRows(1);
    fGrid->SetFixedCols(1);
    fGrid->SetRowSelect(true);
    fGrid->SetBands(true);
    fGrid->SetShowHints(false);
    // Fresh numbers each time the dialog opens.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int c = 0; c < kSampleCols; ++c)
        fGrid->SetCell(c, 0, QStringLiteral("Col %1").arg(c));
    for (int r = 1; r < kSampleRows; ++r) {
        fGrid->SetCell(0, r, QStringLiteral("Row %1").arg(r));
        for (int c = 1; c < kSampleCols; ++c)
            fGrid->SetCell(c, r, QString::number(random.bounded(100)));
    }
    // Rows 1 and 2 stand for the out-of-range band. The colour is read from the table at the time
    // of the call, so a repaint is enough to show a new one.
    fGrid->OnGetCellColor = [this](int col, int row, ui::CellLook& look) {
        if ((row == 1 || row == 2) && col >= fGrid->FixedCols()) {
            look.background = ui::ColorFromTColor(fSelectors[OutOfRange].value);
            look.gradientTo = QColor();
        }
    };
    fGrid->setMinimumHeight(kSampleRows * fGrid->DefaultRowHeight() + 8);

    auto* note = new QLabel(
        QStringLiteral(
            "Change the colors you want and click SAVE or CANCEL; DEFAULT reverts to our settings."),
        this);
    note->setWordWrap(true);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcColors"));
    QGridLayout* pageGrid = nullptr;
    QString pageName;
    for (int i = 0; i < int(fSelectors.size()); ++i) {
        // A reference, because the button made here is stored in the table for showColor to use
        // later.
        Selector& s = fSelectors[std::size_t(i)];
        if (pageName != QLatin1String(s.page)) {
            pageName = QLatin1String(s.page);
            auto* page = new QWidget(pages);
            pageGrid = new QGridLayout(page);
            pages->addTab(page, pageName);
        }
        auto* label = new QLabel(QLatin1String(s.label));
        s.button = new QToolButton;
        s.button->setObjectName(QLatin1String(s.key));
        s.button->setMinimumWidth(80);
        // Read once before adding, as adding the label raises the count and the button would land
        // a row lower.
        const int row = pageGrid->rowCount();
        pageGrid->addWidget(label, row, 0);
        pageGrid->addWidget(s.button, row, 1);
        connect(s.button, &QToolButton::clicked, this, [this, i] { pickColor(i); });
    }

    auto* btnDefault = new QPushButton(QStringLiteral("Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    auto* btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(heading);
    column->addWidget(fGrid, 1);
    column->addWidget(note);
    column->addWidget(pages);
    column->addLayout(buttons);
    resize(460, 420);

    connect(btnDefault, &QPushButton::clicked, this, &TCustomGridColors::btnDefaultClick);
    connect(btnSave, &QPushButton::clicked, this, &TCustomGridColors::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    pages->setCurrentIndex(0);
    // Comes last because it paints the buttons and the sample, which must exist by now.
    LoadColors();
}

void TCustomGridColors::LoadColors() {
    tConfigData* cfg = ConfigData();
    for (Selector& s : fSelectors) {
        // Without settings data the defaults stand. The value passes through int both here and in
        // btnSaveClick, since the settings hold signed integers.
        s.value = cfg ? std::uint32_t(cfg->GetInteger(kSection, QLatin1String(s.key), int(s.def))) : s.def;
        showColor(s.button, s.value);
    }
    applyToSample();
}

void TCustomGridColors::SetColor(int index, std::uint32_t value) {
    // An index outside the table throws here, before anything has changed.
    Selector& s = fSelectors.at(std::size_t(index));
    s.value = value;
    showColor(s.button, value);
    applyToSample();
}

void TCustomGridColors::pickColor(int index) {
    // Starts the chooser on the current colour; c holds the picked one when the chooser answers
    // true.
    QColor c = ui::ColorFromTColor(fSelectors.at(std::size_t(index)).value);
    if (ui::dialogs().chooseColor(QLatin1String(fSelectors[std::size_t(index)].label), c, this))
        SetColor(index, ui::TColorFromColor(c));
}

void TCustomGridColors::applyToSample() {
    // Starts from the grid's present colours so that those without a selector keep their value.
    // OutOfRange is not copied, as the OnGetCellColor handler reads it itself.
    ui::GridColors colors = fGrid->Colors();
    auto color = [this](int i) { return ui::ColorFromTColor(fSelectors[std::size_t(i)].value); };
    colors.selection = color(SelFrom);
    colors.selectionTo = color(SelTo);
    colors.selectionText = color(SelText);
    colors.band1 = color(Band1);
    colors.band2 = color(Band2);
    colors.fixed = color(Fixed);
    colors.fixedTo = color(FixedTo);
    fGrid->SetColors(colors);
    fGrid->Invalidate();
}

// Changes just the dialog; the defaults reach the settings when Save is pressed.
void TCustomGridColors::btnDefaultClick() {
    for (Selector& s : fSelectors) {
        s.value = s.def;
        showColor(s.button, s.value);
    }
    applyToSample();
}

void TCustomGridColors::btnSaveClick() {
    if (tConfigData* cfg = ConfigData()) {
        for (const Selector& s : fSelectors)
            cfg->SetInteger(kSection, QLatin1String(s.key), int(s.value), int(s.def));
        // Called once after the loop, so the file is updated with the colours together.
        cfg->UpdateFile();
    }
    fSaved = true;
    accept();
}

bool ExecuteGridColors() {
    TCustomGridColors form;
    ui::dialogs().execDialog(form);
    return form.Saved();
}
