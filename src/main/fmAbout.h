// The about box: version, release date, the program's, data and history folders, and the maker's site.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm();
    ~TAboutForm() override;
    // dataFolder: the ini folder; automatic: the box fades out by itself 5 s after it shows.
    void Init(const QString& dataFolder, bool automatic);
    bool Fading() const { return fFading; }
    int AlphaBlendValue() const { return fAlpha; }
    bool AlphaBlend() const { return fAlphaBlend; }
    QTimer& Timer() { return fTimer; }
    // One tick of the fade timer.
    void TimerTick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stops the fade: the box stays fully visible.
    void Keep();
    void SetAlpha(int alpha);
    void LabelClick(QLabel* label);

    QString fProgramFolder;
    QString fDataFolder;
    QString fHistoryFolder;
    bool fFading = false;
    bool fAlphaBlend = false;
    int fAlpha = 255;
    QTimer fTimer;
    QLabel* lbVersion = nullptr;
    QLabel* lbReleased = nullptr;
    QLabel* lbProgram = nullptr;
    QLabel* lbData = nullptr;
    QLabel* lbHistory = nullptr;
    QLabel* lbLink = nullptr;
};

// Shows the about box without blocking; automatic: it fades out by itself after a while.
void ShowAboutForm(const QString& dataFolder, bool automatic);
// The about box now showing, nullptr when none.
TAboutForm* AboutForm();
