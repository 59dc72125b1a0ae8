// A read-only text window for a file (mode 0), a text (mode 1) or a shipped resource (mode 2).
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QWidget;

void ExecuteViewMemo(QWidget* owner, const QString& caption, int mode, const QString& name);

// The text window: white on navy, with Find and Find Next.
class TViewMemoForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewMemoForm(QWidget* owner);
    // Mode 0: the file called name (empty when it cannot be read); 1: name itself; 2: the resource ":/name".
    void Init(const QString& caption, int mode, const QString& name);
    QPlainTextEdit* Memo() const { return Memo1; }
    // Selects the next occurrence of the text after the cursor (wrapping once to the top); false when none.
    bool FindText(const QString& text);

private:
    void acFindExecute();
    void acFindNextExecute();

    QWidget* fOwner = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QString fFindText;
};
