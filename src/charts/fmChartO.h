// The run-time filters dialog: twelve filter views with their drawing counts, the running Selected count,
// Apply, Clear Filters and the range, over the current history held in memory.
#pragma once

#include "uRuntimeFilters.h"

#include <QDialog>
#include <QSpinBox>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class tConfigData;

namespace ui {
class StringGrid;
}

// A spin edit whose arrows (and arrow keys) may be taken over: OnStep answers true when it stepped itself.
class TFilterSpinEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<bool(int steps)> OnStep;
    void stepBy(int steps) override {
        if (!OnStep || !OnStep(steps)) QSpinBox::stepBy(steps);
    }
};

class TChartO : public QDialog {
    Q_OBJECT
public:
    // Works on the settings object's current history; refreshOwner runs after the range changed here.
    TChartO(tConfigData& cfg, QWidget* owner, std::function<void()> refreshOwner = {});
    ~TChartO() override;

    // True when the drawings in memory changed.
    bool Result() const { return fResult; }
    int CurrentFilter() const { return fFilter; }
    int Selected() const { return fSelected; }
    const rtf::tRuntimeFilters& Filters() const { return *fFilters; }

    // Shows a filter's view (-1: none); indexes above 11 are ignored.
    void ShowFilter(int filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Box {
        int value = 0;
        int count = 0;
    };

    void buildWidgets();
    void placeEdits(bool lowFirst);
    void connectControls();
    // Esc, Enter and the single-key commands; true when the key was taken.
    bool FormKeyPress(QKeyEvent* event);
    bool Editing() const;
    void btn_FilterClick(int filter);
    void btnCheckAllClick();
    void btnUncheckAllClick();
    void btnApplyClick();
    void btnClearClick();
    void lbRangeClick();
    void gridCheckBoxClick(int col, int row, bool checked);
    void edSumChange();
    bool sumStep(TFilterSpinEdit* edit, int steps);
    QString gridHint(int col, int row) const;

    void Tally();
    void UpdateLabels();
    void UpdateInMemory();
    void SetSelected(int count);
    void FitGrid(bool scroll);
    void PlaceRangeButton();
    // The views.
    void addBox(int col, int row, int value, int count, bool checked = false);
    // values laid out in pairs of rows: each value with its box, under it its count.
    void showCountRows(int values, const std::function<int(int)>& valueOf,
                       const std::function<int(int)>& countOf, const std::function<QString(int)>& textOf,
                       int columns);
    void showSums();
    void showSumRange();
    void showNumbers();
    void showLowOdd(bool odd);
    void showDrawRange();
    void showBallsets();
    void showGroups(bool keepTicks);
    void setSumCell(int col, int row, bool bold);
    rtf::tFilterChoice currentChoice() const;
    tNumberSet128 tickedValues() const;
    int colWidthFor(const QString& text) const;

    tConfigData& fCfg;
    tHvh& fHvh;
    std::function<void()> fRefreshOwner;
    std::unique_ptr<rtf::tRuntimeFilters> fFilters;
    int fFileCount = 0;
    int fOpenCount = 0;
    bool fResult = false;
    int fFilter = rtf::fNone;
    int fSelected = 0;
    int fGroupSize = 1;
    bool fValueRowsStyled = false;
    std::map<std::pair<int, int>, Box> fBoxes;

    QPushButton* fButtons[rtf::kFilterCount] = {};
    QLabel* fLabels[rtf::kFilterCount] = {};
    QFrame* pnTop = nullptr;
    QLabel* lbRecordCount = nullptr;
    QLabel* lbInMemory = nullptr;
    QFrame* pnRight = nullptr;
    QLabel* lbFilterName = nullptr;
    ui::StringGrid* grid = nullptr;
    QLabel* lbHighSum = nullptr;
    TFilterSpinEdit* edHighSum = nullptr;
    QLabel* lbLowSum = nullptr;
    TFilterSpinEdit* edLowSum = nullptr;
    QGridLayout* fEdits = nullptr;
    QLabel* lbSkips = nullptr;
    TFilterSpinEdit* edSkips = nullptr;
    QLabel* lbSelected = nullptr;
    QPushButton* btnUncheckAll = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QCheckBox* cbAutoSelect = nullptr;
    QFrame* pnStatus = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnRange = nullptr;
    QLabel* lbRange = nullptr;
    QPushButton* BtnDone = nullptr;
};

// Runs the dialog over the current history; true when the drawings in memory changed. refreshOwner runs
// whenever the dialog changed the active range.
bool ExecuteChartO(QWidget* owner, std::function<void()> refreshOwner = {});
