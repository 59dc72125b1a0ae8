// The Find Missing window: walks the history against its weekday pattern, stops at each missed, extra,
// all-zero or repeated drawing, and shows the twin file's drawings around a missed date.
#pragma once

#include "uFindMissing.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class HistoryGrid;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class tHvh;

class TFindMissingForm : public QWidget {
    Q_OBJECT
public:
    explicit TFindMissingForm(HistoryGrid& grid);
    ~TFindMissingForm() override;

    // Keeps the grid, turns its whole-row selection on, places the window and resets it.
    void Init(int left);
    // Loads the twin history from path when that file exists; true when loaded.
    bool LoadTwin(const QString& path);
    bool TwinLoaded() const { return m_twin != nullptr; }
    tFindMissing& Engine() { return m_walk; }

    void BtnNextClick();
    void BtnSkipClick();
    void btnIgnoreClick();
    void BtnListClick();
    void BtnResetClick();

    // The pattern as the grid's second row holds it (a cell that is no number counts 0).
    tDayPattern GridPattern() const;
    void ShowPattern(const tDayPattern& p);

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QTableWidget* dgrid = nullptr;
    QLabel* lbRecno = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* cbIgnoreChristmas = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnSkip = nullptr;
    QPushButton* BtnList = nullptr;
    QPushButton* btnIgnore = nullptr;
    QPushButton* BtnReset = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMissedInTwin(int row, const QDate& date);
    void finish();
    void appendLine(const QString& line);

    QPointer<HistoryGrid> m_grid;
    tHvh& m_h;
    std::unique_ptr<tHvh> m_twin;
    tFindMissing m_walk;
    bool m_rowSelectBefore = false;
};

// Brings the open window to the front, or opens one for the grid's history at the left position.
void ShowFindMissing(HistoryGrid& grid, int left);
// The open window, or nullptr.
TFindMissingForm* FindMissingForm();
// Closes the open window (before the history in memory is replaced).
void CloseFindMissing();
