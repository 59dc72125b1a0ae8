// The notice of a new message from the maker: its subject and priority, and whether to see it now, later
// or never again.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class Tmessageform : public QDialog {
    Q_OBJECT
public:
    explicit Tmessageform(QWidget* parent = nullptr);

    // Caption, subject and priority (0 routine, 1 important, 2 and above urgent).
    void Setup(const QString& caption, const QString& subject, int priority);

    void BtnOKClick();
    void btnCancelClick();
    void cbDNSClick();

    // Closing the window any other way than "Show Now" counts as "Show Later".
    bool Later = true;
    bool DoNotShowAgain = false;

    QLabel* lbSubject = nullptr;
    QLabel* lbPriority = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* cbDNS = nullptr;
};

// Shows the notice modally; true when the user chose "Show Now". doNotShowAgain receives the check box.
bool ExecuteMessageForm(const QString& caption, const QString& subject, int priority, bool& doNotShowAgain);
