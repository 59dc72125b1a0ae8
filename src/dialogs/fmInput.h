// One line of text with a prompt and an optional check box, as a plain dialog and as a task dialog.
#pragma once

#include "DialogService.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Why an entered value cannot be taken: the message's caption, text and icon. An empty text takes the value.
struct tInputRefusal {
    QString caption;
    QString text;
    ui::Icon icon = ui::Icon::Warning;
};
// Looks at the value OK would return; a refusal keeps the dialog open after its message.
using tInputCheck = std::function<tInputRefusal(const QString& value)>;

// Whether an entered text holds a number at all (loose integer reading skips anything else, so "abc" would
// read as 0).
bool InputHasNumber(const QString& value);

// The check of a count of drawings reaching back from the range's last drawing: a text without a number, or
// below 1, is refused as "The <what> is a number of drawings, from 1 to <range count>.", and a count longer
// than the range with tooLarge; both under the given caption.
tInputCheck DrawingCountCheck(const QString& caption, const QString& what, const QString& tooLarge, int rangeCount);

// 0 cancelled (or closed), 1 OK, -1 OK with the check box ticked; on OK value is the trimmed text. A verify
// text starting with "~" shows the box ticked; an empty one hides it. With a check, OK takes only a value
// the check accepts: any other is refused with its message, and the dialog stays open on the text.
int ExecuteInputForm(QWidget* owner, const QString& caption, const QString& prompt, QString& value,
                     const QString& verify, const tInputCheck& check = {});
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
    // What OK accepts; none takes any value.
    void SetCheck(const tInputCheck& check) { fCheck = check; }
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
    tInputCheck fCheck;
};
