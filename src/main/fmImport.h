// The import dialog: chooses the source file, the order of the date's parts and how each drawing's
// ballset is found, keeps those choices per history and imports into the current history.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class tConfigData;
class tHvh;

// Shows the dialog over the current history; answers true. The caller then shows the history again.
bool ExecuteImportForm(QWidget* owner);

class TImportForm : public QDialog {
    Q_OBJECT
public:
    TImportForm(QWidget* owner, tConfigData& cfg);
    ~TImportForm() override;

    // Loads the history's saved choices.
    void Init();
    // The first failing check's message; empty when the choices can be imported.
    QString Validate() const;
    void StoreSettings();
    int Mode() const { return fMode; }
    QString SourceFile() const;

    // Numeric ballsets (kind 1): digits with a value 0..100; otherwise a first letter "A".."Z".
    static bool IsValidBallsetText(int tagKind, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnImportClick();
    void GetSourceFilename();
    // A ballset button clicked: its mode and its parameter from the saved settings.
    void SelectMode(int mode);
    void CheckOnly(QRadioButton* button);
    QRadioButton* ButtonOf(int mode) const;
    void edAlphaListChange();
    void edSpecificChange();
    // The parameter edits' key filter; true when the key was handled here.
    bool edAlphaListKeyPress(QLineEdit* edit, QKeyEvent* event);
    QString Section() const;
    QString SavedParam() const;
    int SavedFirst() const;

    tConfigData& fCfg;
    tHvh& fHvh;
    int fTagKind = 0;
    int fMode = 0;

    QLineEdit* edFileName = nullptr;
    QToolButton* BtnSelectHvh = nullptr;
    QComboBox* cbDateType = nullptr;
    QGroupBox* gpBoxHvhInfo = nullptr;
    QPlainTextEdit* memoHvhInfo = nullptr;
    QGroupBox* gpBallset = nullptr;
    QRadioButton* rbEmbedded = nullptr;
    QRadioButton* rbRotation = nullptr;
    QRadioButton* rbAutoNumbers = nullptr;
    QRadioButton* rbAutoAlpha = nullptr;
    QRadioButton* rbSpecific = nullptr;
    QLineEdit* edRotation = nullptr;
    QLineEdit* edFirst = nullptr;
    QLineEdit* edAlphaList = nullptr;
    QLineEdit* edSpecific = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;
};
