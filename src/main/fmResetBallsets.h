// The Re-compute Ballsets window: shows which ballset values the history uses and how they follow each
// other through weeks and days, and rewrites the ballsets of a range of drawings by a rule.
#pragma once

#include "uResetBallsets.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class tHvh;
namespace ui {
class StringGrid;
}

class TResetBsForm : public QWidget {
    Q_OBJECT
public:
    explicit TResetBsForm(tHvh& h);

    // Rebuilds the analysis, the used values and the apply panel from the history.
    void Refresh();
    void acApplyExecute();
    void acClearBallsetsExecute();
    int Mode() const { return m_analysis.mode; }
    const tBallsetAnalysis& Analysis() const { return m_analysis; }

    // Asked before a change; true refuses it (the main window's edit guard).
    std::function<bool()> OnRefuseEdit;
    // After a change: the main window refreshes.
    std::function<void()> OnChanged;

    QPlainTextEdit* Memo1 = nullptr;
    ui::StringGrid* BSVgrid = nullptr;
    QGroupBox* gbSettings = nullptr;
    QRadioButton* rb_BsNone = nullptr;
    QRadioButton* rb_BsNumber = nullptr;
    QRadioButton* rb_BsAlpha = nullptr;
    QCheckBox* cb_BsRandom = nullptr;
    QLabel* lbApplyCaption = nullptr;
    QLineEdit* edFirstDnr = nullptr;
    QLineEdit* edLastDnr = nullptr;
    QLineEdit* edStartWith = nullptr;
    QLineEdit* edUseValues = nullptr;
    QLabel* lbUseValues = nullptr;
    QPushButton* btnClearBs = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowUsedBallsets();
    void SetupApplyPanel();
    void showKind();
    void changed();

    tHvh& m_h;
    tBallsetAnalysis m_analysis;
};

// Brings the open window to the front, or opens one for the history.
TResetBsForm* ShowResetBallsets(tHvh& h);
TResetBsForm* ResetBallsetsForm();
// Frees the open window (before the history properties change the ballset kind).
void CloseResetBallsets();
