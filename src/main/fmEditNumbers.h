// The number editor: a small borderless form laid over one grid cell to type, paste, drop or pick on a pad
// the main numbers of a drawing or one of its bonus numbers, written straight into the history's record.
#pragma once

#include <QDialog>
#include <QPoint>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QFrame;
class tHvh;

// Result codes of the editor.
enum : std::uint8_t { nerCancel = 0, nerOK = 1, nerBack = 2, nerEmpty = 3 };

// Edits drawing `drawing` (from 1) of the history: b = 0 its main numbers, b = k its k-th bonus number.
// limit: the bottom-right corner of the main window's client area; cellOrigin: the cell's top-left corner
// (both on the screen). Cancel leaves the record as it was when the editor opened.
std::uint8_t ExecuteNumberEditor(tHvh& hvh, int drawing, const QPoint& limit, const QPoint& cellOrigin,
                                 int cellWidth, int b);

class TNumberPad;

class TEditNumbers : public QDialog {
    Q_OBJECT
public:
    explicit TEditNumbers(QWidget* parent = nullptr);

    void Init(tHvh& hvh, int drawing, const QPoint& limit, const QPoint& cellOrigin, int cellWidth, int b);
    void WriteBack();
    std::uint8_t ResultCode() const { return fResult; }

    // The numbers entered, in the order shown.
    std::vector<int> Chosen() const;
    bool PadDown() const { return fPadDown; }
    void AddNumber(int n);
    void RemoveNumber(int n);
    void PasteNumbers();

    // How the editor beeps at a refused digit; tests count the beeps.
    static std::function<void()> OnBeep;
    // Ctrl+1..3: the main window opens the history's web link 1..3; not set: nothing opens.
    static std::function<void(int)> OnOpenWebLink;

    // Pad geometry: the cell of a number, and the number at a point of the pad (-1 for none).
    static QRect PadCellRect(int n);
    static int PadCellAt(const QPoint& p);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TNumberPad;
    void close(std::uint8_t code);
    void edNumbersChange();
    bool edNumbersKeyDown(QKeyEvent* event);
    bool edNumbersKeyPress(QKeyEvent* event);
    // typed: the count follows the user's typing, so a complete entry closes the editor.
    void SetCount(int count, bool typed = false);
    void ShowText();
    void BtnOKClick();
    void BtnClearClick();
    void BtnDownClick();
    void BuildPad();
    void layoutButtons();
    bool chosen(int n) const { return n >= 0 && n < 104 && fChosenSet[std::size_t(n)]; }
    bool allowed(int n) const { return n >= 0 && n < 104 && fAllowed[std::size_t(n)]; }
    void sortIfAuto();
    // The caret stands behind a lone digit that a second digit could still make a number of the game.
    bool lastGroupOpen() const;

    QFrame* Panel1 = nullptr;
    QLineEdit* edNumbers = nullptr;
    QToolButton* BtnDown = nullptr;
    TNumberPad* BoxPad = nullptr;
    QLabel* lbTotal = nullptr;
    QPushButton* BtnClear = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

    tHvh* fHvh = nullptr;
    int fDrawing = 0;
    int fBonus = 0;
    int fToFill = 0;
    int fFirstPos = 1;
    int fHighest = 0;
    int fLowest = 1;
    int fMaxLen = 0;
    std::bitset<104> fAllowed;
    std::bitset<104> fChosenSet;
    std::vector<int> fChosen;          // entry order, or ascending with autosort
    std::vector<std::uint8_t> fOpened; // the record as read when the editor opened
    bool fSettingText = false;
    bool fInserting = false;
    bool fPadDown = false;
    std::uint8_t fResult = nerCancel;
    int fCollapsedHeight = 0, fExpandedHeight = 0, fCollapsedWidth = 0, fCollapsedTop = 0;
    QPoint fLimit;
};
