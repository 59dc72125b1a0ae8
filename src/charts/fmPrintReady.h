// The "Print" dialog: edits a print job (printer, margins and unit, what to print, colour, orientation,
// fonts, heading background, lines) before it prints. ShowPrintDialog is every print's one way in.
#pragma once

#include "cnfigini.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class thvp;

namespace ui {
class StringGrid;
}

// false when no printer is installed (after saying so) or the user cancelled; with show false the dialog
// is not shown and the job prints as it stands (a PDF file printer still asks for its file).
bool ShowPrintDialog(thvp& job, bool show);
// For the PDF file printer: asks where the file goes (true, the job's PdfFile set) or was cancelled (false);
// true at once for other printers.
bool AskPdfFile(thvp& job, QWidget* parent);

// A label that shows a font as "name size pt[ Bold][ Italic] colour" and opens the font dialog (then the
// colour dialog) when clicked; caption titles both dialogs.
class TFontLabel : public QLabel {
    Q_OBJECT
public:
    TFontLabel(const QString& caption, QWidget* parent);
    void SetRecord(const tFontSetting& record);
    const tFontSetting& Record() const { return m_record; }
    // The font and colour dialogs; true when the font was changed.
    bool Choose();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    tFontSetting m_record;
};

class TPrintReady : public QDialog {
    Q_OBJECT
public:
    explicit TPrintReady(thvp& job, QWidget* parent = nullptr);
    ~TPrintReady() override;

    // Binds the job and fills the form; false when no printer is installed.
    bool Init();
    bool Printed() const { return m_print; }

    void ShowSettings();
    void GatherSettings();
    bool SettingsChanged() const;

    // Controls, named as the settings and tests know them.
    QTabWidget* pages = nullptr;
    QComboBox* cbxPrinters = nullptr;
    QPushButton* BtnSetup = nullptr;
    QLineEdit* edLeft = nullptr;
    QLineEdit* edRight = nullptr;
    QLineEdit* edTop = nullptr;
    QLineEdit* edbottom = nullptr;
    QCheckBox* ckBxAllEqual = nullptr;
    QRadioButton* rbInches = nullptr;
    QRadioButton* rbCentimeters = nullptr;
    QRadioButton* rbFullDoc = nullptr;
    QRadioButton* rbPages = nullptr;
    QLineEdit* edStart = nullptr;
    QLineEdit* edStop = nullptr;
    QRadioButton* rbLastPage = nullptr;
    QRadioButton* rbDrawRange = nullptr;
    QLineEdit* edDrawFrom = nullptr;
    QLineEdit* edDrawTo = nullptr;
    QRadioButton* rbSelection = nullptr;
    QGroupBox* rgColor = nullptr;
    QRadioButton* rbColor = nullptr;
    QRadioButton* rbBlackWhite = nullptr;
    QGroupBox* rgOrientation = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    TFontLabel* lbMainFont = nullptr;
    TFontLabel* lbColHdg = nullptr;
    TFontLabel* lbTitleFont = nullptr;
    TFontLabel* lbPageHdgFont = nullptr;
    QComboBox* cbxColHdg = nullptr;
    QCheckBox* cbLinesVert = nullptr;
    QCheckBox* cbLinesHorz = nullptr;
    QSpinBox* edLinesHorz = nullptr;
    QCheckBox* cbLineHdg = nullptr;
    QCheckBox* cbLinesAround = nullptr;
    QCheckBox* cbHorzBands = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* btnDefault = nullptr;

private:
    void buildWidgets();
    void connectControls();
    void printerChanged();
    void printClicked();
    void defaultClicked();
    void setupClicked();
    void unitClicked(bool toCm);
    void allEqualClicked();
    void wholeClicked();
    void pagesEdited();
    void rowsEdited();
    void orientationClicked();
    void tabChanged(int index);
    bool CheckMargins();
    std::array<double, 4> typedMargins() const;
    int shownItem(int item) const;

    thvp& m_job;
    ui::StringGrid* m_grid = nullptr;
    bool m_print = false;
    bool m_ready = false;
    bool m_printerColor = true;
    int m_lastTab = 0;
    QString m_printer;
};
