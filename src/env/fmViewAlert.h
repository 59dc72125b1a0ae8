// The viewer of the maker's saved messages: saves a downloaded message as a rich-text file in the alerts
// folder and pages through the saved ones, oldest to newest, with clickable links and a delete button.
#pragma once

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TRichEditURL;

class TViewAlertForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewAlertForm(QWidget* parent = nullptr);

    struct tSavedMessage {
        QString Name; // lower-case file name
        int Day = 0;  // file date as a day number
    };

    // Makes the alerts folder; saves the message as name.rtf when a text is given (false when the name is
    // not a plain file name); lists the saved messages and shows the named one, or the newest.
    bool LoadMessages(const QString& name, const QString& text);
    // Shows message i of the list; any other index shows that there are none.
    void ShowMessage(int i);

    void btnPrevClick();
    void BtnNextClick();
    void btnDeleteClick();
    void rtfEditURLClick(QObject* sender, const QString& url);

    const QList<tSavedMessage>& Messages() const { return Files; }
    int Index() const { return FIndex; }
    QString Newest() const { return Files.isEmpty() ? QString() : Files.last().Name; }

    QString AlertsFolder;
    TRichEditURL* rtfEdit = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* BtnNext = nullptr;
    QToolButton* btnDelete = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* lbHyperLink = nullptr;
    QFrame* Panel2 = nullptr;

private:
    void listFiles();
    QString pathOf(int i) const;

    QList<tSavedMessage> Files;
    int FIndex = -1;
    QString SavedPath;
};

// The alerts folder below the shared folder, with "/".
QString AlertsFolder();
// Saves the message when a text is given, shows the viewer modally; newest receives the name of the newest
// saved message ('' when there is none). extra is not used.
void ExecuteViewAlertForm(const QString& name, const QString& text, const QString& extra, QString& newest);
