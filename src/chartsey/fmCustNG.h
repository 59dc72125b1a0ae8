// The "Custom Number Groups" dialog: the user lays out chart E's number groups by hand, as a number of
// equal groups, as groups by tens (1-9, 10-19, ...) or by moving the end of any group but the last.
#pragma once

#include "TarqText.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class tHvh;
namespace ui {
class StringGrid;
}

// Shows the dialog over chart (centred on it; may be null) for the numbers 1..H of the history's range
// (the bonus pool's in bonus-only mode of a separate-pool game). True after OK, with the new ends, or
// after Un-Define, with ends emptied; false after Cancel or the close button, ends untouched.
bool ExecuteCustomGroups(QWidget* chart, const tHvh& h, tIntArray& ends);

class TCustNGForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustNGForm(const tHvh& h);

    void Open(QWidget* chart);
    void RefreshGrid();
    // count groups: by tens when the tick is set, else an equal split of 1..H whose remainder goes one
    // number each to the last groups.
    void BuildGroups(int count);
    // Exactly one group per ten up to H's (at least two), every end but the last ending in 9.
    bool IsByTens() const;

    tIntArray Ends;
    int DialogResult = 0; // 0 open or closed by the window, 1 OK or Un-Define, 2 Cancel
    int GroupCount = 0;
    bool Ready = false;

    void cb0to9Click();
    void spnGroupCountChange(int value);
    void btnOKClick();
    void btnUndefineClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int highest() const;
    int decadeCount() const { return highest() / 10 + 1; }
    // Sets the tick without running the user's click handler.
    void setTick(bool on);
    bool endEditable(int col, int row) const;
    void fitColumns();
    void aGridGetDisplText(int col, int row, QString& text);
    void aGridSpinClick(int col, int row, int value);

    const tHvh& m_history;
    QLabel* lbLottoName = nullptr;
    QLabel* lbGroupCount = nullptr;
    QSpinBox* spnGroupCount = nullptr;
    QCheckBox* cb0to9 = nullptr;
    ui::StringGrid* aGrid = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnUndefine = nullptr;
    QPushButton* btnCancel = nullptr;
};
