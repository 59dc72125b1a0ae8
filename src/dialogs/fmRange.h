// The range dialog: the span of drawings for the active range ("Set") or for a deletion ("Delete").
#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class tHvh;

// Shows the dialog over the history; true when OK was pressed, with first (negative: the last N drawings)
// and last set from it.
bool ExecuteRangeForm(tHvh& hvh, int& first, bool deleteMode, int& last);

// Typing over a number field: with a selection the text becomes the digit; otherwise the digit replaces the
// character after the caret, or is appended when the caret stands before the last character or at the end.
// The caret moves one place on.
void OverwriteDigit(QString& text, int& caret, bool hasSelection, QChar digit);

class TRangeForm : public QDialog {
    Q_OBJECT
public:
    TRangeForm(tHvh& hvh, bool deleteMode);

    void InitRange(int first, int last);
    bool Result() const { return fResult; }
    int First() const { return fFirst; }
    int Last() const { return fLast; }

    // The structure each row of the list stands for.
    int RowStructure(int row) const;

    void acOKExecute();
    void acCancelExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLayout();
    void lvLayoutSelectItem(int row);
    void SetStartFromFixed();
    void cbFixedRangeClick();
    void edFixedRangeChange();
    void edStartExit();
    void edStopExit();
    void dtpCloseUp(QDateEdit* picker);
    bool FormKeyDown(QKeyEvent* event);

    int fieldNumber(const QLineEdit* edit) const;
    // The first drawing dated as drawing d (d kept within 1..count).
    int firstOfDate(int d) const;
    // The drawing at or after the date, moved back to the first of its date, within 1..count.
    int drawingFrom(const QDate& date) const;
    void showDate(QDateEdit* picker, int drawing);
    // The last drawing of structure k (whose first drawing is from): the one before the next structure's
    // first drawing, or the last drawing.
    int structureEnd(int k, int from) const;

    tHvh& fHvh;
    bool fDelete = false;
    bool fResult = false;
    int fFirst = 0;
    int fLast = 0;
    int fStep = 1;
    bool fSettingDate = false;

    QTreeWidget* lvLayout = nullptr;
    QLabel* lbStructure = nullptr;
    QLabel* lbDescription = nullptr;
    QLabel* lbStepSize = nullptr;
    QSpinBox* edStepSize = nullptr;
    QCheckBox* cbFixedRange = nullptr;
    QSpinBox* edFixedRange = nullptr;
    QLabel* lbFixedRange = nullptr;
    QLineEdit* edStart = nullptr;
    QDateEdit* dtStart = nullptr;
    QLineEdit* edStop = nullptr;
    QDateEdit* dtStop = nullptr;
    QCheckBox* cbSaveRange = nullptr;
    QAction* acOK = nullptr;
    QAction* acCancel = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnClose = nullptr;
};
