// The main window's Find, Find Missing and Re-compute Ballsets commands: one window each, the Find
// window's bonus setting kept per history, and the edit guard before a ballset change.
#include "../core/HistoryFixture.h"
#include "ScriptedDialogs.h"
#include "fmFind.h"
#include "fmFindMissing.h"
#include "fmMain.h"
#include "fmResetBallsets.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the Find, Find Missing and ballset windows through the main window's own command methods,
// against a 30-drawing history saved in a temporary program tree. SetUp writes the tree, the ini,
// the log and the shared settings before it builds the window, because the window finds its
// history through them. The tests reach the secondary windows through free functions such as
// FindForm(), which give null once a window is gone. Dialog answers are queued before the click
// that needs them. TearDown closes the secondary windows before it destroys the main one.
class MainFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        const QString root = tmp.path() + QLatin1Char('/');
        QDir().mkpath(root + "bin");
        QDir().mkpath(root + "hist");
        QFile(root + "bin/rookvale").open(QIODevice::WriteOnly);
        const env::tProgramPlace place{root + "bin/rookvale", root + "prefix/", root + "data/"};
        env::SetProgramPlace(&place);
        QFile ini(ProgramIniPath("evzelt"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[rookvale]\nShowSplash=0\n");
        ini.close();
        // Replaces ".ini" with ".log" and leaves an empty file there. A start without a log counts
        // as a first run, which asks for the menu style, a question that no test here has
        // scripted.
        QFile(ini.fileName().chopped(4) + ".log").open(QIODevice::WriteOnly);
        tHvh h;
        std::vector<fixture::Draw> draws = fixture::series({5, 1, 39, 0}, 30, QDate(2024, 3, 2), 7);
        // Ballsets run 1, 2, 3, 1 and so on: index 0 gets 1 and index 29 gets 1 + 29 % 3 = 3. The
        // ballset test relies on drawing 1 starting in ballset 1.
        for (std::size_t i = 0; i < draws.size(); ++i)
            draws[i].ballset = 1 + int(i % 3);
        fixture::build(h, root + "hist/game.hvh", {5, 1, 39, 0}, draws);
        h.SetDrawTagKind(1);
        ASSERT_TRUE(h.SaveToFile());
        tHvcommon shared(false);
        shared.SetHvhDir(root + "hist/");
        shared.SetLastHistory(root + "hist/game.hvh");
        form = std::make_unique<TEvzeltMainForm>(QStringList{"rookvale", "/ns"});
        form->show();
        ASSERT_TRUE(form->Hvh()->IsLoaded());
    }
    void TearDown() override {
        CloseFindForm();
        CloseFindMissing();
        CloseResetBallsets();
        // No event loop runs here, so deletions put off with deleteLater() have to be delivered by
        // hand while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The form may be gone already: EachCommandKeepsOneWindow destroys it itself.
        if (form) form->Hvh()->SetModified(false);
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }

    QTemporaryDir tmp;
    std::unique_ptr<TEvzeltMainForm> form;
};

} // namespace

TEST_F(MainFindTest, EachCommandKeepsOneWindow) {
    form->acFindFirstExecute();
    TFindForm* find = FindForm();
    ASSERT_NE(find, nullptr);
    form->acFindFirstExecute();
    EXPECT_EQ(FindForm(), find);
    EXPECT_EQ(find->cbIncludeBonus->text(), "Include " + form->Hvh()->BonusCaption() + " numbers in search.");

    // The bonus box is kept for the history.
    find->cbIncludeBonus->setChecked(true);
    const QString section = ConfigData()->CurrentHistoryBaseName();
    // The fallback is false, so a setting that was not stored fails the check.
    EXPECT_TRUE(ConfigData()->GetBool(section, "findwithbonus", false));
    find->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindForm(), nullptr);
    form->acFindFirstExecute();
    EXPECT_TRUE(FindForm()->cbIncludeBonus->isChecked());

    form->acFindMissingExecute();
    TFindMissingForm* missing = FindMissingForm();
    ASSERT_NE(missing, nullptr);
    form->acFindMissingExecute();
    EXPECT_EQ(FindMissingForm(), missing);

    form->acRecalcBallsetsExecute();
    TResetBsForm* bs = ResetBallsetsForm();
    ASSERT_NE(bs, nullptr);
    form->acRecalcBallsetsExecute();
    EXPECT_EQ(ResetBallsetsForm(), bs);
    EXPECT_EQ(bs->Mode(), 2);

    // None of them outlives the main window.
    form->Hvh()->SetModified(false);
    form.reset();
    EXPECT_EQ(FindForm(), nullptr);
    EXPECT_EQ(FindMissingForm(), nullptr);
    EXPECT_EQ(ResetBallsetsForm(), nullptr);
}

TEST_F(MainFindTest, HitWithListsTheDrawingsHoldingAtLeastTheCount) {
    form->acFindFirstExecute();
    TFindForm* find = FindForm();
    ASSERT_NE(find, nullptr);
    const tHvh& h = *form->Hvh();
    // Two numbers of the first drawing; drawings holding at least one of them.
    const std::uint8_t* rec = h.DrawingRecord(1);
    const int a = rec[hvhrec::Numbers], b = rec[hvhrec::Numbers + 1];
    find->edNumbers->setFocus();
    // Types the digits without separators, smaller number first. Numbers 12 and 7 are typed as
    // 0712, and the box then reads 07-12-, as the last check of this test expects.
    for (QChar k : QString::asprintf("%02d%02d", std::min(a, b), std::max(a, b)))
        QTest::keyClick(find->edNumbers, k.toLatin1());
    find->edAtLeast->setValue(1);
    int holding = 0;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d)
        // The hit-with window reads the positions the bonus mode uses.
        for (int p = h.FirstPositionInUse() - 1; p < h.LastPositionInUse(); ++p)
            if (h.DrawingRecord(d)[hvhrec::Numbers + p] == a ||
                h.DrawingRecord(d)[hvhrec::Numbers + p] == b) {
                ++holding;
                // A drawing that holds both numbers counts once.
                break;
            }
    QString title;
    // The title is copied out while the dialog is open, for comparison with the count after the
    // click returns.
    testsupport::dialogs().expectForm("HITS-WITH", [&title](QDialog& d) {
        title = d.windowTitle();
        d.reject();
    });
    ASSERT_TRUE(find->btnHitWith->isEnabled());
    find->btnHitWith->click();
    EXPECT_TRUE(title.startsWith(QString::number(holding) + " HITS-WITH")) << title.toStdString();
    EXPECT_EQ(find->edNumbers->text(), QString::asprintf("%02d-%02d-", std::min(a, b), std::max(a, b)));
}

TEST_F(MainFindTest, ABallsetChangeAsksTheEditGuardAndMarksTheHistory) {
    form->acRecalcBallsetsExecute();
    TResetBsForm* bs = ResetBallsetsForm();
    ASSERT_NE(bs, nullptr);
    bs->edUseValues->setText("2");
    bs->edStartWith->setText("2");

    form->Hvh()->SetReadOnly(true);
    // The confirmation comes before the read-only refusal, so even a Yes must leave ballset 1 on
    // drawing 1 and the history unmodified.
    testsupport::dialogs().expectMessage("Verify: Change same-day", ui::Answer::Yes);
    testsupport::dialogs().expectMessage("marked as readonly");
    bs->btnApply->click();
    EXPECT_EQ(form->Hvh()->DrawingBallsetText(1), "1");
    EXPECT_FALSE(form->Hvh()->IsModified());

    form->Hvh()->SetReadOnly(false);
    testsupport::dialogs().expectMessage("Verify: Change same-day", ui::Answer::Yes);
    bs->btnApply->click();
    for (int d = 1; d <= form->Hvh()->DrawingCount(); ++d)
        ASSERT_EQ(form->Hvh()->DrawingBallsetText(d), "2");
    EXPECT_TRUE(form->Hvh()->IsModified());
}
