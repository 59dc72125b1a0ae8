// Export of any grid to a .csv or .txt file.
#pragma once

#include "fmExportRules.h"

#include <QDialog>
#include <QString>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class StringGrid;
}

// name: the export name ("Chart_2", "Chart_3-b", "Hit_With_Chart"); the rules are kept per name. bytes, when
// given, writes the grid's cells without a QString each (see tExportCellBytes); workerBytes, when given,
// lets a long export write its rows on several threads (see tExportCellBytesMaker).
void ExecuteExportForm(const QString& name, ui::StringGrid& grid, const tExportCellBytes& bytes = {},
                       const tExportCellBytesMaker& workerBytes = {});

// Shows an exported file with the desktop's default handler for it; false when nothing could be started.
// Tests replace it.
std::function<bool(const QString& file)>& ExportFileOpener();

class TExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportForm(QWidget* parent = nullptr);

    // Loads the stored rules of the export name into the controls.
    void Init(const QString& exportName, ui::StringGrid& grid);
    void SetCellBytes(const tExportCellBytes& bytes, const tExportCellBytesMaker& workerBytes = {}) {
        fCellBytes = bytes;
        fWorkerBytes = workerBytes;
    }
    // The rules as the controls show them.
    tExportSettings Gather() const;
    // Stores the rules, writes the file the user names and closes.
    void BtnExportClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void connectControls();
    void edOnlyLastChange();
    void rbAllRowsClick();

    QString fExportName;
    QString fSection;
    ui::StringGrid* fGrid = nullptr;
    tExportCellBytes fCellBytes;
    tExportCellBytesMaker fWorkerBytes;
    bool fReady = false;
    int fRowCount = 0;
    int fColCount = 0;
    tExportSettings fSettings;

    QCheckBox* cbColHdgs = nullptr;
    QRadioButton* rbComma = nullptr;
    QRadioButton* rbSpace = nullptr;
    QRadioButton* rbDash = nullptr;
    QRadioButton* rbTab = nullptr;
    QRadioButton* rbAllRows = nullptr;
    QRadioButton* rbOnlyRows = nullptr;
    QRadioButton* rbOnlyLastRows = nullptr;
    QRadioButton* rbRowList = nullptr;
    QLineEdit* edRowFirst = nullptr;
    QLineEdit* edRowLast = nullptr;
    QLineEdit* edOnlyLast = nullptr;
    QLineEdit* edRowList = nullptr;
    QRadioButton* rbAllCols = nullptr;
    QRadioButton* rbOnlyCols = nullptr;
    QRadioButton* rbColList = nullptr;
    QRadioButton* rbExcept = nullptr;
    QLineEdit* edColFirst = nullptr;
    QLineEdit* edColLast = nullptr;
    QLineEdit* edColList = nullptr;
    QLineEdit* edExceptCols = nullptr;
    QCheckBox* cbReplace = nullptr;
    QLineEdit* edReplaceChars = nullptr;
    QCheckBox* cbGoNotepad = nullptr;
    QPushButton* BtnDefault = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnCancel = nullptr;
};
