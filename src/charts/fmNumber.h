// The number pad: a small modal window from which a chart lets the user click one lottery number.
#pragma once

#include <QDialog>
#include <QPoint>

class QAction;
class QPushButton;

class TPickForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickForm(QWidget* owner = nullptr);

    // Keeps the numbers, sizes the pad for them and places the window below the mouse pointer.
    void Init(int lowest, int highest, int current);
    int Current() const { return fCurrent; }
    int Hover() const { return fHover; }
    int Columns() const { return fColumns; }
    // The cell of number n in pad coordinates.
    static QRect CellRect(int n);
    // The number whose cell column and row contain the pad point, or -1.
    static int NumberAt(const QPoint& p);
    // 0 ordinary, 1 the current number, 2 the current number under the mouse, 3 another one under it.
    int StateOf(int n) const;

    QWidget* boxPad = nullptr;
    QPushButton* btCancel = nullptr;
    QAction* acClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintPad(QPainter& p);

    int fLowest = 1;
    int fHighest = 49;
    int fCurrent = 1;
    int fHover = -1;
    int fColumns = 1;
    QPoint fOpenedAt;
};

// Shows the pad for lowest..highest and answers the number clicked, or current when closed without one.
int PickNumber(QWidget* chartForm, int lowest, int highest, int current);
