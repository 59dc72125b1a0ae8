// Dunmere's download window: the bar's step rule, Pause with Resume or Cancel, and the two-step close.
#include "fmProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ProgressForm, SetupAndTheBarsStepRule) {
    TProgressForm form;
    form.Setup("Pellfetch", "https://site/exes/pf setup.bin", 5000);
    EXPECT_EQ(form.windowTitle(), "Halvern Software Downloader");
    EXPECT_EQ(form.findChild<QLabel*>("lbVersion")->text(), "Version 1.0.0.1");
    EXPECT_EQ(form.findChild<QLabel*>("lbInstalling")->text(), "Downloading");
    auto* name = form.findChild<QLabel*>("lbDownloading");
    EXPECT_EQ(name->text(), "Pellfetch");
    EXPECT_EQ(name->x(), (form.width() - name->width()) / 2);
    EXPECT_EQ(form.findChild<QLabel*>("lbFilename")->text(), "https://site/exes/pf setup.bin");
    EXPECT_EQ(form.Step(), 100);
    auto* bar = form.findChild<QProgressBar*>("pbar");
    EXPECT_EQ(bar->maximum(), 5000);

    // The bar moves by at least a step (total / 50), and always to 0 and to the total.
    const QList<std::pair<qint64, qint64>> moves = {
        {50, 0}, {99, 0}, {100, 100}, {199, 100}, {250, 250}, {4999, 4999}, {5000, 5000}, {0, 0}, {1, 0},
    };
    for (const auto& [n, shown] : moves) {
        form.SetBytesDone(n);
        EXPECT_EQ(form.BytesDone(), n);
        EXPECT_EQ(bar->value(), shown) << n;
    }
    // Below 50 bytes the step is 0 and the bar follows every value.
    form.Setup("p", "a", 30);
    EXPECT_EQ(form.Step(), 0);
    form.SetBytesDone(1);
    EXPECT_EQ(bar->value(), 1);
}

// At the next progress report Pause is clicked; inside the pause `thenDo` runs.
void pauseDuringReport(TProgressForm& form, const std::function<void(QPushButton& pause)>& thenDo) {
    auto* pause = form.findChild<QPushButton*>("btnPause");
    QTimer::singleShot(0, &form, [pause] { pause->click(); });
    bool ranInPause = false;
    QTimer::singleShot(5, &form, [&] {
        ranInPause = form.Paused();
        EXPECT_EQ(pause->text(), "Pause");
        thenDo(*pause);
    });
    form.SetBytesDone(10);
    EXPECT_TRUE(ranInPause);
    EXPECT_FALSE(form.Paused());
}

TEST(ProgressForm, PauseHoldsTheReportUntilResumeOrCancel) {
    TProgressForm form;
    form.Setup("p", "a", 100);
    form.show();
    pauseDuringReport(form, [](QPushButton& pause) { pause.click(); });
    EXPECT_FALSE(form.Cancelled());
    // The same button pauses again after a resume.
    pauseDuringReport(form, [&form](QPushButton&) { form.findChild<QPushButton*>("btnCancel")->click(); });
    EXPECT_TRUE(form.Cancelled());
}

TEST(ProgressForm, TheFirstCloseCancelsTheSecondCloses) {
    TProgressForm form;
    form.Setup("p", "a", 100);
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.Cancelled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

} // namespace
