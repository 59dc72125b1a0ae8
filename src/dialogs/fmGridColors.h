// The colours of every grid ("gridsettings").
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QToolButton;
namespace ui {
class StringGrid;
}

// True when the colours were saved.
bool ExecuteGridColors();

// The eight colours with a sample grid that shows them at once.
class TCustomGridColors : public QDialog {
    Q_OBJECT
public:
    TCustomGridColors();

    struct Selector {
        const char* page;
        const char* label;
        const char* key;
        std::uint32_t def; // Windows colour value
        QToolButton* button;
        std::uint32_t value;
    };
    // The selectors in table order; each button's objectName is its key.
    const std::vector<Selector>& Selectors() const { return fSelectors; }
    void SetColor(int index, std::uint32_t value);
    ui::StringGrid* SampleGrid() const { return fGrid; }
    bool Saved() const { return fSaved; }

    void LoadColors();
    void btnDefaultClick();
    void btnSaveClick();

private:
    void applyToSample();
    void pickColor(int index);

    std::vector<Selector> fSelectors;
    ui::StringGrid* fGrid = nullptr;
    bool fSaved = false;
};
