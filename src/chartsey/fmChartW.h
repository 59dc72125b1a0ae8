// Chart W, Qindle Picks: the user's best n numbers from the scoreboard by one of four methods, how many
// drawings of the range held k of them, printing, and the numbers handed to the wheeling program.
#pragma once

#include "fmChart.h"
#include "uChartW.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TChartW : public TChartForm {
    Q_OBJECT
public:
    TChartW();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override {}
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override {}
    bool FormKeyPress(QChar key) override;

    tChartWStats& Stats() { return fStats; }
    int Method() const;
    bool NonGridHints() const { return fNonGridHints; }

    // ---- Handlers ----
    void edCountChange(int value);
    // A click on the count when picks exist: the number pad.
    void edCountClick();
    void cbMethodChange(int index);
    // A default-method menu item: its tag becomes the default and the selected method.
    void DefaultMethodClick(int tag);
    void acClearExecute();
    void acWheelExecute();
    void acNonGridHintsExecute();
    void GridClickCell(int col, int row);
    QString GridGetDisplText(int col, int row) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;

    QWidget* pnLeft = nullptr;
    QLabel* lbMethod = nullptr;
    QComboBox* cbMethod = nullptr;
    QLabel* lbCount = nullptr;
    QSpinBox* edCount = nullptr;
    QLabel* lbBounds = nullptr;
    QLabel* lbCaption = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnWheel = nullptr;
    QAction* acClear = nullptr;
    QAction* acWheel = nullptr;
    QAction* acNonGridHints = nullptr;
    QAction* acCopy = nullptr;
    QMenu* pmMethod = nullptr;
    QActionGroup* agMethod = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Bounds();
    void Choosing();
    void Choosing(int count);
    void ApplyNonGridHints();
    void SelectMethod(int method);
    void LayoutGrid();
    void setMinimumWidths();

    tChartWStats fStats;
    bool fGridBuilt = false;
    bool fNonGridHints = true;
    int fStartCount = 18;
};

// The open chart W, nullptr when none is open.
extern TChartW* ChartWForm;
