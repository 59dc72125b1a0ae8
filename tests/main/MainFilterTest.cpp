// The main window's run-time filters: the command around the filters dialog, and the stored ballset filter
// applied when a history is opened.
#include "../core/HistoryFixture.h"
#include "ProgramTree.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "fmChartO.h"
#include "fmMain.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Twelve drawings of a 5/39 game with ballsets 1..4 in turn, opened in the main window.
class MainFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        MakeProgramTree(root);
        history = root + QStringLiteral("hist/fivelot.hvh");
        const fixture::Game game{5, 0, 39, 0};
        std::vector<fixture::Draw> draws = fixture::series(game, 12, QDate(2024, 1, 1), 1);
        for (std::size_t i = 0; i < draws.size(); ++i)
            draws[i].ballset = int(i % 4) + 1;
        tHvh h;
        fixture::build(h, history, game, draws);
        h.SetGameName(QStringLiteral("Fivelot"));
        h.SetDrawTagKind(1);
        ASSERT_TRUE(h.SaveToFile());
        onDisk = testsupport::readAll(history);
        tHvcommon shared(false);
        shared.SetHvhDir(root + QStringLiteral("hist/"));
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), history});
        ASSERT_TRUE(form->Hvh()->IsLoaded());
    }
    void TearDown() override {
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }
    void runFilters() { form->findChild<QAction*>(QStringLiteral("acChartORun"))->trigger(); }
    QString recordLabel() const { return form->findChild<QLabel*>(QStringLiteral("lbRecordCount"))->text(); }

    QTemporaryDir tmp;
    QString root, history;
    QByteArray onDisk;
    std::unique_ptr<TEvzeltMainForm> form;
};

} // namespace

TEST_F(MainFilterTest, OffersToSaveEditsThenShowsTheFilteredCopyThatIsNeverSaved) {
    tHvh& h = *form->Hvh();
    h.DrawingRecord(1)[hvhrec::Numbers] = 38;
    ASSERT_TRUE(h.IsModified());

    // Cancel keeps the dialog closed and the edit in memory.
    testsupport::dialogs().expectMessage(QStringLiteral("Save changes to fivelot.hvh?"), ui::Answer::Cancel);
    runFilters();
    testsupport::dialogs().verifyAndClear();
    EXPECT_TRUE(h.IsModified());

    // Yes saves first; the dialog then keeps ballsets 2 and 4 and stores them for the next opening.
    testsupport::dialogs()
        .expectMessage(QStringLiteral("Save changes to fivelot.hvh?"), ui::Answer::Yes)
        .expectForm(QStringLiteral("Chart O - Runtime Filters for Fivelot"), [](QDialog& d) {
            key(&d, Qt::Key_B, QStringLiteral("b"));
            auto* g = d.findChild<ui::StringGrid*>(QStringLiteral("grid"));
            g->ToggleCheckBox(1, 0);
            g->ToggleCheckBox(3, 0);
            d.findChild<QCheckBox*>(QStringLiteral("cbAutoSelect"))->setChecked(true);
            key(&d, Qt::Key_Return);
        });
    runFilters();
    testsupport::dialogs().verifyAndClear();
    const QByteArray saved = testsupport::readAll(history);
    EXPECT_NE(saved, onDisk);
    ASSERT_EQ(h.DrawingCount(), 6);
    EXPECT_TRUE(h.IsTemporary());
    EXPECT_EQ(recordLabel(), QStringLiteral("FIVELOT.hvh  Records: 6*"));
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("acShowUnfiltered"))->isVisible());
    auto* grid = form->findChild<ui::StringGrid*>(QStringLiteral("HistGrid"));
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(ConfigData()->GetAutoFilter(), QStringLiteral("2,4"));

    // Edit commands refuse the filtered copy.
    testsupport::dialogs().expectMessage(QStringLiteral("currently filtered"), ui::Answer::Cancel);
    form->findChild<QAction*>(QStringLiteral("acDeleteDrawing"))->trigger();
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(h.DrawingCount(), 6);

    // The filtered copy is never written over its file, by the command (which offers Save As, cancelled
    // here) or on closing.
    testsupport::dialogs().expectSaveFile(QString());
    EXPECT_FALSE(form->acSaveHistoryExecute());
    EXPECT_FALSE(form->AskSaveChanges(true));
    EXPECT_EQ(testsupport::readAll(history), saved);

    // Opened again, the stored filter keeps its ballsets; opened without it, every drawing is there.
    ASSERT_TRUE(form->ShowHistory(history, true));
    EXPECT_EQ(h.DrawingCount(), 6);
    EXPECT_TRUE(h.IsTemporary());
    ASSERT_TRUE(form->ShowHistory(history, false));
    EXPECT_EQ(h.DrawingCount(), 12);
    EXPECT_FALSE(h.IsTemporary());
}

// A stored ballset filter that matches no drawing leaves the history whole, and says so, also in the log.
TEST_F(MainFilterTest, AnAutomaticFilterMatchingNothingIsReported) {
    ConfigData()->SetAutoFilter(QStringLiteral("9"));
    testsupport::dialogs().expectMessage(QStringLiteral("Automatic filter 9 matches no drawing of fivelot"));
    ASSERT_TRUE(form->ShowHistory(history, true));
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(form->Hvh()->DrawingCount(), 12);
    EXPECT_FALSE(form->Hvh()->IsTemporary());
    EXPECT_TRUE(QString::fromUtf8(testsupport::readAll(LogFileName()))
                    .contains(QStringLiteral("Automatic filter 9 matches no drawing")));
}

TEST_F(MainFilterTest, ClearFiltersInTheDialogRemovesTheStoredFilter) {
    ConfigData()->SetAutoFilter(QStringLiteral("1"));
    ASSERT_TRUE(form->ShowHistory(history, true));
    ASSERT_EQ(form->Hvh()->DrawingCount(), 3);
    testsupport::dialogs().expectForm(QStringLiteral("Runtime Filters"), [](QDialog& d) {
        key(&d, Qt::Key_X, QStringLiteral("x"));
        d.accept();
    });
    runFilters();
    EXPECT_EQ(form->Hvh()->DrawingCount(), 12);
    EXPECT_FALSE(form->Hvh()->IsTemporary());
    EXPECT_EQ(recordLabel(), QStringLiteral("FIVELOT.hvh  Records: 12"));
    EXPECT_TRUE(ConfigData()->GetAutoFilter().isEmpty());
    ASSERT_TRUE(form->ShowHistory(history, true));
    EXPECT_EQ(form->Hvh()->DrawingCount(), 12);
}
