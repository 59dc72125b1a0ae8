// The web links dialog: up to three links of one history and the browsers that open them, with the browser
// for all web sites. It changes the link store in memory; the settings object saves it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THvhInfo;

// Shows the dialog for the history file (a path or a bare name).
void ExecuteEditLinks(const QString& fileName);

class TEditLinksForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditLinksForm(QWidget* parent = nullptr);

    void InitLinks(const QString& fileName);
    void btnSaveClick();
    // A browser name as the store keeps it: without its first "&".
    static QString BrowserKey(const QString& name);

private:
    void cbMainBrowserChange();
    void cbHvhBrowserChange();
    void cbLinkBrowserChange(int k);
    // The list position of a stored browser name, -1 when it is not listed.
    int browserIndex(const QString& name) const;
    QString browserAt(int index) const;

    THvhInfo* fStore = nullptr;
    QString fBase;
    QStringList fBrowsers; // "System Default Browser" first
    QString fLoaded[3];

    QComboBox* cbMainBrowser = nullptr;
    QComboBox* cbHvhBrowser = nullptr;
    QLabel* lbHistoryBrowser = nullptr;
    QLineEdit* edLink[3] = {};
    QComboBox* cbLinkBrowser[3] = {};
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};
