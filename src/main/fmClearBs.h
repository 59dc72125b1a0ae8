// The small modal dialog that sets the ballsets of a range of drawings to none.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class tHvh;

class TClearBsForm : public QDialog {
    Q_OBJECT
public:
    explicit TClearBsForm(tHvh& h, QWidget* parent = nullptr);

    void BtnClearBsClick();
    // Whether the last Clear Values changed the history.
    bool Cleared() const { return m_cleared; }

    QLineEdit* edFrom = nullptr;
    QLineEdit* edTo = nullptr;
    QPushButton* BtnClearBs = nullptr;

private:
    tHvh& m_h;
    bool m_cleared = false;
};

// Shows the dialog for the history; true when ballsets were cleared.
bool ExecuteClearBs(tHvh& h, QWidget* parent);
