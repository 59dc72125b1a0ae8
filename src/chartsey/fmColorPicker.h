// The "Color Picker" dialog of the charts' bias colours: the standard and extended colours and 144 named
// ones, a preview as a filled panel and as coloured text on white or black, and the colour it opened with.
// Colours are Windows colour values ($00BBGGRR), as the charts keep them.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// Shows the picker over owner on colour; true when the user left with OK, colour then holding the choice
// (the colour handed in when nothing else was chosen). Cancel and the close button leave colour as it was.
bool ExecuteColorPicker(QWidget* owner, std::uint32_t& color);

// How a chart opens the picker on one of its colours: the main window (may be null) is minimised meanwhile
// and put back into its state afterwards, and the chart is brought to the front. True when a colour was
// chosen; the chart then stores and applies it.
bool PickChartColor(QWidget* chart, QWidget* mainWindow, std::uint32_t& color);

struct tNamedColor {
    const char* name;
    std::uint32_t color; // $00BBGGRR
};

class tColorPicker : public QDialog {
    Q_OBJECT
public:
    // The 144 named colours after the standard ones: the four extended colours again, then the 140 web
    // colours from light to dark (WebBlack last).
    static const std::vector<tNamedColor>& NamedColors();

    explicit tColorPicker(QWidget* owner);

    void SetCurrentColor(std::uint32_t color);
    void Preview(std::uint32_t color);

    int StandardCount = 0;
    bool Accepted = false;
    std::uint32_t CurrentColor = 0;
    std::uint32_t SelectedColor = 0;

    void clListboxClick();
    void tcolClick(int index);
    void ckbBlackenClick();
    void btnToClipClick();
    void btnCloselClick();

protected:
    // The form sees keys before its controls: a space clicks ckbBlacken wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The custom-colour entry of the list or the combo: the user picks any colour; false when cancelled.
    bool chooseCustom(std::uint32_t& color);

    QListWidget* clListbox = nullptr;
    QComboBox* colorbox = nullptr;
    QFrame* pnColor = nullptr;
    QFrame* pxTextSample = nullptr;
    QLabel* lbTextSample = nullptr;
    QCheckBox* ckbBlacken = nullptr;
    QLabel* lbCurrent = nullptr;
    QFrame* pnCurrent = nullptr;
    QPushButton* btnToClip = nullptr;
    QPushButton* btnClose = nullptr;
};
