// The painted views of chart 4: 4a, a one-letter mark per number and drawing, and 4b, the skips of each
// number back in time; each with fixed columns at the right edge, scroll bars and per-cell hints. Only
// the cells on screen are computed, however long the range.
#pragma once

#include "uChart4Calc.h"

#include <functional>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

class QScrollBar;

namespace ui {
class HintWindow;
}

// Fonts and colours the views take from the chart's grid.
struct tChart4Look {
    QFont CellFont;
    QFont HeadingFont;
    QColor Heading = Qt::white;
    QColor HeadingTo = QColor(0x80, 0xB0, 0xFF);
    QColor Band1 = QColor(0xFF, 0xFB, 0xF0);
    QColor Band2 = QColor(0xE3, 0xE3, 0xE3);
    QColor Text = Qt::black;
    bool HideGridBands = false; // the main setting: one band colour only
};

class TChart4View : public QWidget {
    Q_OBJECT
public:
    enum Mode { View4a = 1, View4b = 2 };

    explicit TChart4View(QWidget* parent = nullptr);
    ~TChart4View() override;

    // What the views show; the texts (and the stats and history they read) outlive the view's use of them.
    void SetSource(const chart4::tViewTexts* texts);
    void SetLook(const tChart4Look& look);
    // The view's lines and bands (its section's horzlines, vertlines and gridbands).
    void SetLines(bool horz, bool vert, bool bands);
    bool HorzLines() const { return m_horzLines; }
    bool VertLines() const { return m_vertLines; }
    bool Bands() const { return m_bands; }

    // Measures the fixed columns and cells, puts 4a at the latest drawings and 4b at skip 0, and paints.
    void Setup4a();
    void Setup4b();
    Mode ViewMode() const { return m_mode; }
    // Lays the view out for its size and scroll positions, then repaints.
    void Relayout();

    // 4a's yellow guide column (0 = the first drawing column), kept at its screen column while scrolling.
    void SetGuide(int column);
    int Guide() const { return m_guide; }
    void SetHideGuide(bool hide);
    bool HideGuide() const { return m_hideGuide; }

    // Page Up/Down, Up/Down, Left/Right, Home and End; true when the key was the view's.
    bool HandleKey(int key);
    // A wheel turn of `steps` notches (positive: up), with Shift (10 a notch) or Ctrl (to an end).
    void Wheel(int steps, Qt::KeyboardModifiers mods);

    // Paints the visible cells of the view onto any painter (the view's own, an image).
    void Paint(QPainter& p, const QSize& size) const;

    const chart4::tViewMetrics& Metrics() const { return m_metrics; }
    const chart4::tViewLayout& Layout() const { return m_layout; }
    // The cell's text and hint as the view shows them.
    chart4::tCell CellAt(const QPoint& pos) const;
    QString CellText(int col, int row) const;
    QString CellHint(int col, int row) const;
    // The hint shown for a point of the paint box (also what the pause after a mouse move shows).
    QString HintAt(const QPoint& pos) const;
    bool HeadingClicked() const { return m_headingClicked; }
    // Told at every right click whether it was on the heading row or a fixed column: the chart's font
    // commands then change the heading font.
    std::function<void(bool heading)> OnRightClick;

    QWidget* pbox1 = nullptr;
    QScrollBar* sbVert = nullptr;
    QScrollBar* sbHorz = nullptr;
    ui::HintWindow* Hints() const { return m_hint.get(); }
    void SetShowHints(bool on) { m_showHints = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The view's keys; the others go on to the chart's key preview.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint4a(QPainter& p, const QSize& size) const;
    void paint4b(QPainter& p, const QSize& size) const;
    void applyScrollBars();
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void showHintNow();

    const chart4::tViewTexts* m_texts = nullptr;
    tChart4Look m_look;
    Mode m_mode = View4a;
    chart4::tViewMetrics m_metrics;
    chart4::tViewLayout m_layout;
    bool m_horzLines = true, m_vertLines = true, m_bands = true;
    int m_guide = 0;
    bool m_hideGuide = false;
    bool m_ready = false;
    bool m_painting = false;
    bool m_headingClicked = false;
    bool m_showHints = true;
    QPoint m_hintPoint; // where the pending hint was asked for; null when none
    QTimer m_hintTimer;
    std::unique_ptr<ui::HintWindow> m_hint;
};
