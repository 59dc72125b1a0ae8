// Chart Y, the odds calculator: six spin edits describe a game (filled from the current history) and the
// grid lists the odds of every way of matching a bet.
#pragma once

#include "fmChart.h"
#include "uChartY.h"

class QLabel;
class QSpinBox;

class TChartY : public TChartForm {
    Q_OBJECT
public:
    TChartY();
    ~TChartY() override;

    void FormCreate() override;
    void FillGrid() override;
    void RefreshView() override;
    // A range or bonus mode does not concern the odds.
    void Recalc() override {}
    void PrintChart(std::uint8_t showDialog) override;

    // Reads the six edits and refills the table.
    void CalcOdds();
    // The number pad for a clicked edit; its choice becomes the edit's value.
    void edEditclick(QSpinBox* edit);
    QString GridGridHint(int col, int row) const;

    // The game the edits describe.
    tOddsGame Game() const;
    const tChartYStats& Statistics() const { return fStats; }

    QAction* acCalcOdds = nullptr;
    QSpinBox* edBetsize = nullptr;
    QSpinBox* edPoolSize = nullptr;
    QSpinBox* edDrawSize = nullptr;
    QSpinBox* edBonusNrs = nullptr;
    QSpinBox* edPowerBalls = nullptr;
    QSpinBox* edPBPoolSize = nullptr;
    // The one-line message of a game whose odds pass the 64-bit range.
    QLabel* lbMessage = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid as wide as half the form, its columns sharing it one third to two.
    void sizeColumns();
    QSpinBox* addEdit(const char* name, const QString& label, int low, int high, const QString& hint);

    tChartYStats fStats;
    QWidget* fEditPanel = nullptr;
};
