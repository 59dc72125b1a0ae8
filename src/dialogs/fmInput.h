// One line of text with a prompt and an optional check box, as a plain dialog and as a task dialog.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// 0 cancelled (or closed), 1 OK, -1 OK with the check box ticked; on OK value is the trimmed text. A verify
// text starting with "~" shows the box ticked; an empty one hides it.
int ExecuteInputForm(QWidget* owner, const QString& caption, const QString& prompt, QString& value,
                     const QString& verify);
// The same on a task dialog: 0 when not OK, else 1, or -1 with a verification text whose box is ticked.
int InputQueryTask(const QString& title, const QString& instruction, const QString& verification,
                   QString& text);

// The input dialog: a prompt over an edit, an optional check box, OK and Cancel.
class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget* owner = nullptr);

    // taskStyle: the verification text is shown as given (no "~") and the value is taken untrimmed.
    void Init(const QString& caption, const QString& prompt, const QString& value, const QString& verify,
              bool taskStyle = false);
    // 0, 1 or -1 as ExecuteInputForm answers.
    int Answer() const { return fAnswer; }
    QString Value() const { return fValue; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void btnOKClick();
    void btnCancelClick();
    void layoutControls();

    QWidget* fOwner = nullptr;
    QLabel* lbPrompt = nullptr;
    QLineEdit* edValue = nullptr;
    QCheckBox* cbVerify = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    int fAnswer = 0;
    QString fValue;
    bool fTaskStyle = false;
};
