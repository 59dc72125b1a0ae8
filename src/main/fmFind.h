// The Find window: the user picks numbers on a pad or types them, steps the main grid through the drawings
// of the active range that hold them, and the grid shows them in bold while the window is open.
#pragma once

#include <QPointer>
#include <QWidget>
#include <bitset>
#include <functional>

class HistoryGrid;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TFindPad;
class tHvh;

class TFindForm : public QWidget {
    Q_OBJECT
public:
    TFindForm();
    ~TFindForm() override;

    void Init(tHvh& h, HistoryGrid& grid);
    // Chosen numbers and their count.
    const std::bitset<104>& Chosen() const { return fChosen; }
    int Count() const { return fCount; }
    bool IsChosen(int n) const { return n >= 0 && n < 104 && fChosen[std::size_t(n)]; }
    bool Allowed(int n) const { return n >= fLowest && n <= fHighest && n < 104; }
    int Lowest() const { return fLowest; }
    int Highest() const { return fHighest; }
    // The current and previous match (drawing numbers, 0 = none).
    int CurrentMatch() const { return fCurrent; }
    int PreviousMatch() const { return fPrevious; }
    bool IncludeBonus() const;

    // Toggles number n (pad click): removes it when chosen, else adds it.
    void ToggleNumber(int n);
    void ShowChosen();
    void SetCount(int count);
    void ParseText();
    void BtnNextClick();
    void BtnLastClick();
    void btnHitWithClick();

    // How the window beeps at a refused digit; tests count the beeps.
    static std::function<void()> OnBeep;
    // Shows the hit-with window (modal) for the numbers text and the "at least" count; not set: the button
    // stays disabled.
    static std::function<void(QWidget* parent, const QString& numbers, int atLeast)> OnHitWith;

    TFindPad* BoxPad = nullptr;
    QPushButton* btnClear = nullptr;
    QLabel* lbPrompt = nullptr;
    QLineEdit* edNumbers = nullptr;
    QRadioButton* rbMatchAll = nullptr;
    QRadioButton* rbAtLeast = nullptr;
    QSpinBox* edAtLeast = nullptr;
    QCheckBox* cbIncludeBonus = nullptr;
    QPushButton* BtnLast = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* btnHitWith = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* lbStatus = nullptr;
    QAction* acSelectAll = nullptr;
    QAction* acClear = nullptr;
    QAction* acToggle = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool edNumbersKey(QKeyEvent* event);
    void UpdateButtons();
    void cbIncludeBonusClick();
    void acSelectAllExecute();
    void acClearExecute();
    void acToggleExecute();
    void publishFound();
    // The drawing the grid shows as current; the search goes on from there when the user moved it.
    void adoptGridRow();
    int requiredCount() const;
    bool search(int from, int to, int step);
    void parkAtRangeStart();
    void setText(const QString& text);

    tHvh* fHvh = nullptr;
    QPointer<HistoryGrid> fGrid;
    int fOpeningRow = 0;
    int fLowest = 1;
    int fHighest = 49;
    std::bitset<104> fChosen;
    int fCount = 0;
    int fCurrent = 0;
    int fPrevious = 0;
    // The drawing the window itself moved the grid to, while no match is current.
    int fParked = 0;
    bool fEverFound = false;
    bool fReady = false;
};

// Brings the open window to the front, or opens one for the history and grid at the left position.
void ShowFindForm(tHvh& h, HistoryGrid& grid, int left);
// The open window, or nullptr.
TFindForm* FindForm();
void CloseFindForm();
