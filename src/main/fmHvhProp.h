// The history-file properties dialog: the game's description, flags, bonus numbers and ballsets, the
// locations that share the game and the table of structure changes; Save writes them into the history.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class tConfigData;
class tHvh;
class tStateAbbrev;

// Shows the dialog over the history (a history that is not loaded is set up as a new one); true when the
// user saved.
bool ExecuteHvhPropForm(tHvh& history);

// "0-" for a range from zero, then n.
QString FormatRange(bool fromZero, int n);
// The integer after the first "-", or the whole text's integer.
int RangeHigh(const QString& text);
bool RangeFromZero(const QString& text);

class THvhPropForm : public QDialog {
    Q_OBJECT
public:
    THvhPropForm(tHvh& history, tConfigData& cfg);
    ~THvhPropForm() override;

    void InitProperties();
    bool Saved() const { return fSaved; }
    // The first failing check's message, shown; false when the properties cannot be saved.
    bool ValidateProperties();
    bool PropertiesChanged();
    bool StructuresChanged();
    // 0 no ballsets, 1 numeric, 2 letters.
    int BallsetKind() const;
    // Rows of the structure grid that hold a start date.
    int FilledRows() const;

    void BtnResetClick();
    void BtnSaveClick();
    void BtnCancelClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NewFileDefaults();
    void FillSharing(const QString& key);
    void UpdateSharedHeading();
    void lbxSharedByClick();
    void BtnShareAddClick();
    void BtnShareDelClick();
    void cbxStatesSelect(int index);
    void cbxStatesDelete();
    void edBonusNrsChange();
    void ShowBonusPool(int row);
    void edFileNameChange();
    void NumbersEdited();
    void PoolEdited();
    void dtStartedChange();
    void sgridSelectCell(int row);
    void AddStructure1Click();
    void InsertBefore1Click();
    void DeleteSelected1Click();
    bool ConfirmStructureChange(bool deleting);
    bool StructuresFull();
    void AfterStructureChange();
    // false when the autosort question was cancelled.
    bool ApplyProperties();
    // The folder the history is saved in, and the path a file name typed in the dialog gets there.
    QString HistoryFolder() const;
    QString FilePath(const QString& name) const;
    void SetHints(bool existing);

    // Grid cells.
    QDate RowDate(int row) const;
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    void SetRowDate(int row, const QDate& date);
    void CopyRow(int from, int to);
    void ClearRow(int row);
    int CurrentRow() const;
    void SetCurrentRow(int row);
    int DrawingsFrom(int row, const QDate& start);
    int RowDrawings(int row) const;

    tHvh& fHvh;
    tConfigData& fCfg;
    tStateAbbrev* fAbbrev = nullptr;
    QString fLocationKey;
    QString fAdded;
    QString fRemoved;
    bool fSuppress = false;
    bool fSaved = false;

    QLineEdit* edFileName = nullptr;
    QLineEdit* edLocation = nullptr;
    QLineEdit* edLottoName = nullptr;
    QPlainTextEdit* memoNotes = nullptr;
    QDateEdit* dtStarted = nullptr;
    QSpinBox* edDrawSize = nullptr;
    QSpinBox* edBetSize = nullptr;
    QSpinBox* edLowest = nullptr;
    QSpinBox* edHighest = nullptr;
    QCheckBox* cbAutosort = nullptr;
    QGroupBox* gpBonus = nullptr;
    QSpinBox* edBonusNrs = nullptr;
    QCheckBox* cbHideBonus = nullptr;
    QCheckBox* cbAutosortBonus = nullptr;
    QLabel* lbPbName = nullptr;
    QLineEdit* edPBName = nullptr;
    QCheckBox* cbIsPowerball = nullptr;
    QSpinBox* edpbLow = nullptr;
    QSpinBox* edPbHigh = nullptr;
    QRadioButton* rbNoBallsets = nullptr;
    QRadioButton* rbAlphaBallsets = nullptr;
    QRadioButton* rbNumericBallsets = nullptr;
    QCheckBox* cbBallsetsRandom = nullptr;
    QCheckBox* cbDead = nullptr;
    QCheckBox* cbFarEast = nullptr;
    QTableWidget* sgrid = nullptr;
    QMenu* sgridMenu = nullptr;
    QAction* AddStructure1 = nullptr;
    QAction* InsertBefore1 = nullptr;
    QAction* DeleteSelected1 = nullptr;
    QLabel* lbSharedby = nullptr;
    QListWidget* lbxSharedBy = nullptr;
    QComboBox* cbxStates = nullptr;
    QPushButton* BtnShareDel = nullptr;
    QPushButton* BtnShareAdd = nullptr;
    QPushButton* BtnReset = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;
};
