// The "Summary of files" window of the history browser: the folder's histories counted by group, pick
// size, bonus numbers and highest number.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class THvhList2;

// The summary's lines for the catalogue's listed entries (own entries only, dead files left out).
QStringList SummaryOfFiles(const THvhList2& catalogue);

class TSummaryForm : public QDialog {
    Q_OBJECT
public:
    TSummaryForm(QWidget* owner, const THvhList2& catalogue);
    QPlainTextEdit* Memo() const { return Memo1; }

private:
    QPlainTextEdit* Memo1 = nullptr;
};

// Shows the summary modally.
void ExecuteSummaryForm(QWidget* owner, const THvhList2& catalogue);
