// Chart 9: the k-number combinations drawn together at least twice in the active range, one tab per size
// from pairs to a whole drawing, with their hits and skip statistics, sortable by every column. The search
// and its cache are tCompanionSearch's; the form shows the store's records on demand, so the grid costs the
// same whatever the number of stored combinations.
#pragma once

#include "fmChart.h"
#include "uCompanionSearch.h"

#include <functional>
#include <memory>

class QAction;
class QPoint;
class tSearchProgress;

namespace ui {
struct CellLook;
} // namespace ui

class TChart9 : public TChartForm {
public:
    static constexpr int DefaultBestCount = 1000;

    TChart9();
    ~TChart9() override;

    void FormCreate() override;
    void FormDestroy() override;
    void FillGrid() override;
    void Recalc() override;
    void PrintChart(std::uint8_t showDialog) override;
    void tabset1Changed() override;
    // While a search runs: cancels it and closes the chart once the search has returned.
    bool FormCloseQuery() override;
    // No tab change while a search runs.
    bool TabChangeAllowed(int tab) override;
    // A to P select tabs 1 to 16 when they exist; every other key is the base form's.
    bool FormKeyPress(QChar key) override;

    // "9: Pairs", "A: Triads", ...
    static QString TabCaption(int i);
    QString TabHint(int i) const;
    void ShowResults();
    // Keeps at most count combinations from the next search on; refused (false) while a search runs, since
    // the running search fills the store at its old size.
    bool SetBestCount(int count);
    int BestCount() const { return fBestCount; }
    bool PauseWhenDone() const;

    // Grid handlers (rows as shown).
    void GridGetDisplText(int col, int row, QString& text) const;
    void GridGetCellGradient(int col, int row, ui::CellLook& look) const;
    Qt::Alignment GridGetAlignment(int col, int row) const;
    QString GridGridHint(int col, int row) const;
    void GridClickCell(int col, int row);
    void tabset1MouseMove(const QPoint& pos);
    void PopupMenu1Popup();
    void acChangeBestExecute();

    bool Filled() const { return fFilled; }
    tCompanionSearch* Search() const { return fSearch.get(); }
    // The progress window of each search; tests replace it (nullptr: the search dialog).
    static std::function<std::unique_ptr<tSearchProgress>()>& ProgressFactory();

    QAction* acChangeBest = nullptr;
    QAction* N3 = nullptr;
    QAction* ChangeBestSize1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The numbers of a data row as shown, "03-17-29", or empty.
    QString rowNumbers(int row) const;
    int comboSize() const;
    // The heading of a column as the results show it.
    QString headingText(int col) const;
    void setColumnWidths(int k);

    std::unique_ptr<tCompanionSearch> fSearch;
    QString fHeading1;
    bool fFilled = false;
    bool fFirstShown = false;
    int fBestCount = DefaultBestCount;
    // Torn down while its search ran: the form deletes itself once the search has returned.
    bool fDeleteWhenIdle = false;
    // Closed while its search ran: the form closes once the search has returned.
    bool fCloseWhenIdle = false;
    int fSearchDepth = 0;
};

// The open chart 9, nullptr when none is open.
extern TChart9* Chart9Form;
