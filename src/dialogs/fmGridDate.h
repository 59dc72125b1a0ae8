// A date picked at a screen position.
#pragma once

#include <QDialog>

class QDateEdit;
class QPoint;
class QPushButton;

// day is a day number (see TarqDates); true when OK, with day the picked whole day.
bool ExecuteDateForm(int& day, const QPoint& at);

// A small borderless box: a date picker with OK and Cancel.
class TDateForm : public QDialog {
    Q_OBJECT
public:
    TDateForm();
    void Init(int day, const QPoint& at);
    int Day() const;

private:
    QDateEdit* dtDate = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
