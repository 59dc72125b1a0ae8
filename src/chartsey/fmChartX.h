// Chart X, Nemtrial: a group of numbers picked on a number pad or typed, how many drawings of the range
// held exactly k of them, the number to add for the most or fewest wins, printing and the wheel hand-over.
#pragma once

#include "fmChart.h"
#include "uChartX.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TChartX : public TChartForm {
    Q_OBJECT
public:
    TChartX();

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void RefreshView() override { TChartForm::RefreshView(); }
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override {}

    const tChartXGroup& Group() const { return fGroup; }
    int Lowest() const { return fLowest; }
    int Highest() const { return fHighest; }
    int HotNumber() const { return fHot; }

    // Reads the group for the history's bonus mode and lays the chart out.
    void Reset();
    void AddNumber(int x);
    void RemoveNumber(int x);
    // A click on the pad: a member leaves the group, another number joins it.
    void PadClick(int n);
    // The pad number under a point of the pad (-1 none): column (x - 4) div 29, row (y - 4) div 25.
    int PadNumberAt(const QPoint& p) const;
    void PadHover(int n);
    // One key typed into the numbers box, as the box takes it; true when it was handled here.
    bool EditKey(QChar key);
    void ReadBackEdit();
    void StoreGroup();

    void acClearExecute();
    void acSelectAllExecute();
    void acSortExecute();
    void acWheelExecute();
    void acAddBestExecute() { AddPicked(true); }
    void acAddWorstExecute() { AddPicked(false); }
    void GridClickCell(int col, int row);
    QString GridGetDisplText(int col, int row) const;
    QString GridHint(int col, int row) const;

    QWidget* pnLeft = nullptr;
    QWidget* imPad = nullptr;
    QLabel* lbPrompt = nullptr;
    QLineEdit* edNumbers = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSort = nullptr;
    QPushButton* btnWheel = nullptr;
    QAction* acWheel = nullptr;
    QAction* acSelectAll = nullptr;
    QAction* acAddBest = nullptr;
    QAction* acAddWorst = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddPicked(bool best);
    void WriteEditText();
    void GroupChanged();
    void LayoutChart();
    void paintPad(QPainter& p);

    tChartXGroup fGroup;
    int fLowest = 1;
    int fHighest = 49;
    int fPadColumns = 5;
    int fHot = -1;
    int fLastClicked = -1;
    bool fGridBuilt = false;
};
