// The main window's drawing commands driven through its actions, the grid and the number editor's keys;
// what they change is checked in the history file written and read back.
#include "../core/HistoryFixture.h"
#include "ProgramTree.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "fmEditNumbers.h"
#include "fmMain.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Numbers = std::vector<int>;
struct Drawing {
    QDate date;
    Numbers numbers;
    bool operator==(const Drawing&) const = default;
};

void PrintTo(const Drawing& d, std::ostream* os) {
    *os << d.date.toString(Qt::ISODate).toStdString() << " [";
    for (int n : d.numbers)
        *os << n << ' ';
    *os << ']';
}

std::vector<Drawing> drawingsOf(const tHvh& h) {
    std::vector<Drawing> out;
    for (int d = 1; d <= h.DrawingCount(); ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d);
        out.push_back(
            {h.DrawingDate(d), Numbers(rec + hvhrec::Numbers, rec + hvhrec::Numbers + h.NumbersPlusBonus())});
    }
    return out;
}

// The drawings of the file as it is on disk.
std::vector<Drawing> drawingsOnDisk(const QString& path) {
    tHvh h;
    EXPECT_TRUE(h.LoadFromFile(path));
    return drawingsOf(h);
}

// A program that ran before, with its histories in root/hist/: game1 (four weekly drawings from 2 March
// 2024), game2 (two of them, with other numbers) and empty (no drawing yet).
class MainEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(tmp.isValid());
        const QString root = tmp.path() + QLatin1Char('/');
        histDir = root + QStringLiteral("hist/");
        MakeProgramTree(root);
        QFile ini(ProgramIniPath(QStringLiteral("evzelt")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[rookvale]\nShowSplash=0\n");
        ini.close();
        QFile(ini.fileName().chopped(4) + QStringLiteral(".log")).open(QIODevice::WriteOnly);
        const QDate d(2024, 3, 2);
        makeHistory(QStringLiteral("game1.hvh"), {{d, {1, 2, 3, 4, 5, 6}},
                                                  {d.addDays(7), {7, 8, 9, 10, 11, 12}},
                                                  {d.addDays(14), {13, 14, 15, 16, 17, 18}},
                                                  {d.addDays(21), {19, 20, 21, 22, 23, 24}}});
        makeHistory(QStringLiteral("game2.hvh"),
                    {{d.addDays(7), {31, 32, 33, 34, 35, 36}}, {d.addDays(14), {41, 42, 43, 44, 45, 46}}});
        makeHistory(QStringLiteral("empty.hvh"), {});
        tHvcommon shared(false);
        shared.SetHvhDir(histDir);
        shared.SetLastHistory(path(QStringLiteral("game1.hvh")));
        TEditNumbers::OnBeep = [] {};
        form =
            std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), QStringLiteral("/ns")});
        form->show();
    }
    void TearDown() override {
        if (form) form->Hvh()->SetModified(false); // no save question at the end
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
        QLocale::setDefault(savedLocale);
    }

    QString path(const QString& name) const { return histDir + name; }
    void makeHistory(const QString& name, const std::vector<fixture::Draw>& draws, int bonus = 0,
                     int ballsets = 0) {
        QDir().mkpath(histDir);
        tHvh h;
        fixture::build(h, path(name), {6, bonus, 49, 0}, draws);
        h.SetBetSize(6);
        h.SetDrawTagKind(ballsets);
        ASSERT_TRUE(h.SaveToFile());
    }

    tHvh& hvh() { return *form->Hvh(); }
    HistoryGrid* grid() { return form->findChild<HistoryGrid*>(QStringLiteral("HistGrid")); }
    void trigger(const char* action) {
        QAction* a = form->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    void select(int col, int row) {
        grid()->SetRowSelect(false);
        grid()->SetCursor(col, row);
    }
    // The next number editor gets these keys: digits, "<" Backspace, "!" Escape, "=" Enter.
    void expectEditor(const QString& keys) {
        testsupport::dialogs().expectForm(QStringLiteral("Edit Numbers"), [keys](QDialog& dialog) {
            dialog.show();
            auto* ed = dialog.findChild<QLineEdit*>(QStringLiteral("edNumbers"));
            ed->setFocus();
            ed->setCursorPosition(0);
            for (QChar k : keys) {
                if (!dialog.isVisible()) break;
                if (k == QLatin1Char('<'))
                    QTest::keyClick(ed, Qt::Key_Backspace);
                else if (k == QLatin1Char('!'))
                    QTest::keyClick(ed, Qt::Key_Escape);
                else if (k == QLatin1Char('='))
                    QTest::keyClick(ed, Qt::Key_Return);
                else if (k == QLatin1Char('v'))
                    QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
                else if (k == QLatin1Char('c'))
                    dialog.findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
                else
                    QTest::keyClick(ed, k.toLatin1());
            }
        });
    }
    // The next date picker gets this date and OK, or Cancel.
    void expectDate(const QDate& date, bool ok) {
        testsupport::dialogs().expectForm(QStringLiteral("Date"), [date, ok](QDialog& dialog) {
            dialog.findChild<QDateEdit*>(QStringLiteral("dtDate"))->setDate(date);
            dialog.findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        });
    }
    // The next input dialog with this title gets the text and OK.
    void expectInputForm(const QString& title, const QString& text) {
        testsupport::dialogs().expectForm(title, [text](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
    void saveAndCheck(const std::vector<Drawing>& expected) {
        EXPECT_EQ(drawingsOf(hvh()), expected);
        ASSERT_TRUE(form->acSaveHistoryExecute());
        EXPECT_EQ(drawingsOnDisk(hvh().FileName()), expected);
    }

    QLocale savedLocale;
    QTemporaryDir tmp;
    QString histDir;
    std::unique_ptr<TEvzeltMainForm> form;
};

} // namespace

// A history without drawings opens into the add wizard: three drawings are entered, one of them after a
// step back from the numbers to the date, and Escape ends the wizard without leaving an empty drawing.
TEST_F(MainEditTest, EmptyHistoryOpensIntoTheAddWizard) {
    expectEditor(QStringLiteral("010203040506"));
    expectEditor(QStringLiteral("<")); // back to the date of the second drawing
    expectDate(QDate(2020, 1, 10), true);
    expectEditor(QStringLiteral("070809101112")); // and on to its numbers again
    expectEditor(QStringLiteral("444342414039"));
    expectEditor(QStringLiteral("!"));
    ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("empty.hvh")), true));
    testsupport::dialogs().verifyAndClear();
    const QDate first(2020, 1, 1); // the game's first structure starts here
    saveAndCheck({{first, {1, 2, 3, 4, 5, 6}},
                  {QDate(2020, 1, 10), {7, 8, 9, 10, 11, 12}},
                  {QDate(2020, 1, 11), {44, 43, 42, 41, 40, 39}}});
    EXPECT_EQ(grid()->RowCount(), 4);
}

// Enter on the last drawing adds the next one, dated a week later.
TEST_F(MainEditTest, EnterOnTheLastDrawingAddsOne) {
    expectEditor(QStringLiteral("252627282930"));
    expectEditor(QStringLiteral("="));
    select(1, 4);
    QTest::keyClick(grid(), Qt::Key_Return);
    testsupport::dialogs().verifyAndClear();
    ASSERT_EQ(hvh().DrawingCount(), 5);
    EXPECT_EQ(hvh().DrawingDate(5), QDate(2024, 3, 30));
}

// Insert, edit the numbers of a drawing, and an insert cancelled with an empty entry.
TEST_F(MainEditTest, InsertAndEditNumbers) {
    const QDate d(2024, 3, 2);
    select(1, 2);
    expectEditor(QStringLiteral("454647484940"));
    trigger("acInsertDrawing");
    select(1, 1);
    expectEditor(QStringLiteral("="));
    trigger("acInsertDrawing"); // empty entry: the inserted drawing goes again
    select(form->NumbersColumn(), 4);
    expectEditor(QStringLiteral("c313233343536"));
    trigger("acEditNumbers");
    testsupport::dialogs().verifyAndClear();
    saveAndCheck({{d, {1, 2, 3, 4, 5, 6}},
                  {d.addDays(7), {45, 46, 47, 48, 49, 40}},
                  {d.addDays(7), {7, 8, 9, 10, 11, 12}},
                  {d.addDays(14), {31, 32, 33, 34, 35, 36}},
                  {d.addDays(21), {19, 20, 21, 22, 23, 24}}});
}

// Typing 38 12 13 14 16 41 into the editor, for a drawing added and for one edited, with autosort on and
// off, stores exactly those numbers: the 4 of 41 neither completes the drawing nor lets the 1 reach the
// window that comes next (the next drawing's editor, or the main window).
TEST_F(MainEditTest, TheLastNumberTypedIsStoredAsTyped) {
    const QDate d(2024, 3, 2);
    for (const bool autosort : {false, true}) {
        SCOPED_TRACE(autosort ? "autosort" : "as typed");
        {
            tHvh h;
            fixture::build(h, path(QStringLiteral("sorted.hvh")), {6, 0, 49, 0}, {{d, {1, 2, 3, 4, 5, 6}}});
            h.SetAutosortDrawings(autosort);
            ASSERT_TRUE(h.SaveToFile());
        }
        ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("sorted.hvh")), true));
        int leftOver = 0;
        auto type = [&leftOver](const QString& keys) {
            testsupport::dialogs().expectForm(QStringLiteral("Edit Numbers"), [keys, &leftOver](QDialog& dialog) {
                dialog.show();
                auto* ed = dialog.findChild<QLineEdit*>(QStringLiteral("edNumbers"));
                ed->setFocus();
                for (QChar k : keys) {
                    if (!dialog.isVisible())
                        ++leftOver;
                    else if (k == QLatin1Char('!'))
                        QTest::keyClick(ed, Qt::Key_Escape);
                    else if (k == QLatin1Char('c'))
                        dialog.findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
                    else
                        QTest::keyClick(ed, k.toLatin1());
                }
            });
        };
        type(QStringLiteral("381213141641")); // the added drawing
        type(QStringLiteral("!"));            // the next one the add wizard offers
        select(1, 1);
        QTest::keyClick(grid(), Qt::Key_Return);
        select(form->NumbersColumn(), 1);
        type(QStringLiteral("c381213141641")); // the first drawing edited
        trigger("acEditNumbers");
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(leftOver, 0);
        const Numbers typed = autosort ? Numbers{12, 13, 14, 16, 38, 41} : Numbers{38, 12, 13, 14, 16, 41};
        saveAndCheck({{d, typed}, {hvh().DrawingDate(2), typed}});
    }
}

// Ctrl+1 in the number editor goes to the history's first web link (here: asks for it, as none is set).
TEST_F(MainEditTest, CtrlOneInTheEditorOpensTheWebLink) {
    select(form->NumbersColumn(), 2);
    testsupport::dialogs().expectForm(QStringLiteral("Edit Numbers"), [](QDialog& dialog) {
        dialog.show();
        testsupport::dialogs().expectForm(QStringLiteral("Website Link"), [](QDialog& ask) { ask.reject(); });
        auto* ed = dialog.findChild<QLineEdit*>(QStringLiteral("edNumbers"));
        QTest::keyClick(ed, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(ed, Qt::Key_Escape);
    });
    trigger("acEditNumbers");
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(form->LastEditorResult(), nerCancel);
}

// The Delete Range menu offers each structure's drawings; the verified range goes.
TEST_F(MainEditTest, DeleteRangeOfAStructure) {
    AddStructure(hvh().Header(), QDate(2024, 3, 16), 59);
    ASSERT_TRUE(form->acSaveHistoryExecute());
    ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("game1.hvh")), true));
    const QStringList entries = form->DeleteRangeEntries();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Drawings 1 to 2 (3/2/24 to 3/15/24) 49 Numbers."),
                                    QStringLiteral("Drawings 3 to 4 (3/16/24 to 3/23/24) 59 Numbers."),
                                    QStringLiteral("Delete a specific range of drawings.")}));
    testsupport::dialogs().expectMessage(QStringLiteral("Verify: Delete drawings 1 to 2 (3/2/24 to 3/9/24)?"),
                                         ui::Answer::No);
    form->acDeleteRangeExecute(0);
    EXPECT_EQ(hvh().DrawingCount(), 4);
    testsupport::dialogs().expectMessage(QStringLiteral("Verify: Delete drawings 1 to 2"), ui::Answer::Yes);
    // Through the menu the window built.
    QMenu* menu = form->DeleteRangeMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions().at(0)->trigger();
    testsupport::dialogs().verifyAndClear();
    saveAndCheck(
        {{QDate(2024, 3, 16), {13, 14, 15, 16, 17, 18}}, {QDate(2024, 3, 23), {19, 20, 21, 22, 23, 24}}});
    EXPECT_EQ(form->DeleteRangeEntries().size(), 2);
}

// Copy a drawing from one history and paste it into another, after its last drawing.
TEST_F(MainEditTest, CopyAndPasteBetweenTwoHistories) {
    select(1, 4);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3/23/24 19-20-21-22-23-24\r\n"));
    ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("game2.hvh")), true));
    select(1, 2);
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    // Pasting the same text again adds nothing; text dated before the current drawing neither.
    trigger("acPasteSpecial");
    QApplication::clipboard()->setText(QStringLiteral("3/2/24 1 2 3 4 5 6\r\n"));
    trigger("acPasteSpecial");
    saveAndCheck({{QDate(2024, 3, 9), {31, 32, 33, 34, 35, 36}},
                  {QDate(2024, 3, 16), {41, 42, 43, 44, 45, 46}},
                  {QDate(2024, 3, 23), {19, 20, 21, 22, 23, 24}}});
    EXPECT_EQ(hvh().RangeLast(), 3);
}

// Text dropped on a numbers cell becomes a drawing before that row; repeated numbers are skipped.
TEST_F(MainEditTest, DroppedTextInsertsADrawing) {
    grid()->resize(800, 400);
    QMimeData mime;
    mime.setText(QStringLiteral("12 5 12 33 7 40 19"));
    const int col = form->NumbersColumn() - grid()->FixedCols(), row = 2 - grid()->FixedRows();
    const QPoint at(grid()->columnViewportPosition(col) + 3, grid()->rowViewportPosition(row) + 3);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid()->viewport(), &drop);
    // Numbers outside the game are refused as a whole.
    testsupport::dialogs().expectMessage(QStringLiteral("outside 1 to 49; nothing was inserted"));
    EXPECT_FALSE(form->DropDrawingText(QStringLiteral("1 2 3 4 5 77"), 2));
    testsupport::dialogs().verifyAndClear();
    const QDate d(2024, 3, 2);
    saveAndCheck({{d, {1, 2, 3, 4, 5, 6}},
                  {d.addDays(7), {12, 5, 33, 7, 40, 19}},
                  {d.addDays(7), {7, 8, 9, 10, 11, 12}},
                  {d.addDays(14), {13, 14, 15, 16, 17, 18}},
                  {d.addDays(21), {19, 20, 21, 22, 23, 24}}});
}

TEST_F(MainEditTest, GoToANumberAndADate) {
    expectInputForm(QStringLiteral("Go to Record Number"), QStringLiteral("3"));
    QApplication::setActiveWindow(form.get());
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(grid()->Row(), 3);
    expectInputForm(QStringLiteral("Go to Draw Date"), QStringLiteral("3/9/24"));
    trigger("acGoToDate");
    EXPECT_EQ(grid()->Row(), 2);
    testsupport::dialogs().verifyAndClear();
}

// A read-only history refuses every edit with its message and stays as it is; a filtered one is refused
// when the user does not reload it.
TEST_F(MainEditTest, GuardRefusesEveryEdit) {
    const std::vector<Drawing> before = drawingsOf(hvh());
    QApplication::clipboard()->setText(QStringLiteral("3/30/24 1 2 3 4 5 6\r\n"));
    const char* actions[] = {"acAddDraw",       "acInsertDrawing", "acInsertDate",    "acInsertDrawOnly",
                             "acEditDate",      "acEditNumbers",   "acDeleteDrawing", "acDeleteDateOnly",
                             "acDeleteNumbers", "acPasteSpecial",  "acFileProperties"};
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "filtered");
        hvh().SetReadOnly(readOnly);
        hvh().SetTemporary(!readOnly);
        auto expectRefusal = [&] {
            if (readOnly)
                testsupport::dialogs().expectMessage(QStringLiteral("marked as readonly"));
            else
                testsupport::dialogs().expectMessage(QStringLiteral("currently filtered"),
                                                     ui::Answer::Cancel);
        };
        select(form->NumbersColumn(), 2);
        for (const char* action : actions) {
            SCOPED_TRACE(action);
            expectRefusal();
            trigger(action);
            testsupport::dialogs().verifyAndClear();
        }
        expectRefusal();
        form->acDeleteRangeExecute(0);
        expectRefusal();
        EXPECT_FALSE(form->DropDrawingText(QStringLiteral("1 2 3 4 5 6"), 2));
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(drawingsOf(hvh()), before);
    }
    // OK reloads the file unfiltered, and the edit goes on there.
    hvh().SetReadOnly(false);
    hvh().SetTemporary(true);
    select(1, 4);
    testsupport::dialogs().expectMessage(QStringLiteral("currently filtered"), ui::Answer::Ok);
    trigger("acDeleteDrawing");
    testsupport::dialogs().verifyAndClear();
    EXPECT_FALSE(hvh().IsTemporary());
    EXPECT_EQ(hvh().DrawingCount(), 3);
}

// In a game with a bonus number the wizard asks for it after the main numbers, unless a paste into the main
// numbers filled it already.
TEST_F(MainEditTest, AddWizardAsksForTheBonusNumber) {
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        makeHistory(QStringLiteral("bonus.hvh"), {{QDate(2024, 3, 2), {1, 2, 3, 4, 5, 6, 9}}}, 1);
        ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("bonus.hvh")), true));
        QApplication::clipboard()->setText(QStringLiteral("11 12 13 14 15 16 17"));
        expectEditor(pasted ? QStringLiteral("v") : QStringLiteral("111213141516"));
        if (!pasted) expectEditor(QStringLiteral("17"));
        expectEditor(QStringLiteral("!"));
        trigger("acAddDraw");
        testsupport::dialogs().verifyAndClear();
        saveAndCheck(
            {{QDate(2024, 3, 2), {1, 2, 3, 4, 5, 6, 9}}, {QDate(2024, 3, 9), {11, 12, 13, 14, 15, 16, 17}}});
    }
}

// The wizard's ballset step takes the ballset that followed the previous one before, or asks for it.
TEST_F(MainEditTest, AddWizardProposesOrAsksForTheBallset) {
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random ballsets: asked" : "proposed");
        std::vector<fixture::Draw> draws;
        for (int i = 0; i < 8; ++i)
            draws.push_back({QDate(2024, 1, 6).addDays(7 * i), {1, 2, 3, 4, 5, 6 + i}, 1 + i % 3});
        makeHistory(QStringLiteral("balls.hvh"), draws, 0, 1);
        ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("balls.hvh")), true));
        hvh().SetBallsetsRandom(random);
        EXPECT_EQ(form->ProposeBallset(8), random ? 0 : 2); // after 1, 2, 3, 1, 2, 3, 1 comes 2
        expectEditor(QStringLiteral("212223242526"));
        if (random)
            testsupport::dialogs().expectForm(QStringLiteral("Edit Ballset"), [](QDialog& dialog) {
                auto* ed = dialog.findChild<QLineEdit*>(QStringLiteral("edBallset"));
                ed->clear();
                QTest::keyClicks(ed, QStringLiteral("7x"));
                dialog.accept();
            });
        expectEditor(QStringLiteral("!"));
        trigger("acAddDraw");
        testsupport::dialogs().verifyAndClear();
        ASSERT_EQ(hvh().DrawingCount(), 9);
        EXPECT_EQ(hvh().DrawingRecord(9)[hvhrec::Ballset], random ? 7 : 3);
    }
}

// A drawing that has its ballset already opens the editor on it, whatever could be proposed.
TEST_F(MainEditTest, AFilledBallsetIsEditedInTheEditor) {
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back({QDate(2024, 1, 6).addDays(7 * i), {1, 2, 3, 4, 5, 6 + i}, 1 + i % 3});
    makeHistory(QStringLiteral("balls.hvh"), draws, 0, 1);
    ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("balls.hvh")), true));
    select(form->BallsetColumn(), 8);
    testsupport::dialogs().expectForm(QStringLiteral("Edit Ballset"), [](QDialog& dialog) {
        auto* ed = dialog.findChild<QLineEdit*>(QStringLiteral("edBallset"));
        EXPECT_EQ(ed->text(), QStringLiteral("2"));
        ed->clear();
        QTest::keyClicks(ed, QStringLiteral("5"));
        dialog.accept();
    });
    trigger("acEditBallset");
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(hvh().DrawingRecord(8)[hvhrec::Ballset], 5);
}

// The single-drawing commands on the second drawing of game1.
TEST_F(MainEditTest, CommandsOnOneDrawing) {
    const QDate d(2024, 3, 2);
    const Numbers n1{1, 2, 3, 4, 5, 6}, n2{7, 8, 9, 10, 11, 12}, n3{13, 14, 15, 16, 17, 18},
        n4{19, 20, 21, 22, 23, 24};
    struct Case {
        const char* action;
        QString editor; // keys for a number editor the command opens; empty: none opens
        std::vector<Drawing> after;
    };
    const Case cases[] = {
        {"acDeleteDrawing", {}, {{d, n1}, {d.addDays(14), n3}, {d.addDays(21), n4}}},
        {"acDeleteDateOnly", {}, {{d, n1}, {d.addDays(14), n2}, {d.addDays(21), n3}, {d.addDays(28), n4}}},
        {"acDeleteNumbers", {}, {{d, n1}, {d.addDays(7), n3}, {d.addDays(14), n4}}},
        {"acInsertDate", {}, {{d, n1}, {d.addDays(7), n2}, {d.addDays(7), n3}, {d.addDays(14), n4}}},
        {"acInsertDrawOnly",
         QStringLiteral("404142434445"),
         {{d, n1},
          {d.addDays(7), {40, 41, 42, 43, 44, 45}},
          {d.addDays(7), n2},
          {d.addDays(14), n3},
          {d.addDays(21), n4}}},
        {"acInsertDrawOnly",
         QStringLiteral("="),
         {{d, n1}, {d.addDays(7), n2}, {d.addDays(14), n3}, {d.addDays(21), n4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("game1.hvh")), true));
        select(1, 2);
        if (!c.editor.isEmpty()) expectEditor(c.editor);
        trigger(c.action);
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(drawingsOf(hvh()), c.after);
        hvh().SetModified(false);
    }
}

// A date is edited through the date picker, from the command or a double-click on the date; a date before
// the previous drawing's is kept only when the user says so.
TEST_F(MainEditTest, EditDate) {
    struct Case {
        const char* name;
        QDate picked;
        bool ok;
        ui::Answer keepEarlier; // Cancel: no question expected
        bool doubleClick;
        QDate after;
    };
    const Case cases[] = {
        {"a later date", QDate(2024, 3, 17), true, ui::Answer::Cancel, false, QDate(2024, 3, 17)},
        {"by a double-click", QDate(2024, 3, 18), true, ui::Answer::Cancel, true, QDate(2024, 3, 18)},
        {"picker cancelled", QDate(2024, 3, 17), false, ui::Answer::Cancel, false, QDate(2024, 3, 16)},
        {"earlier, kept", QDate(2024, 3, 5), true, ui::Answer::Yes, false, QDate(2024, 3, 5)},
        {"earlier, not kept", QDate(2024, 3, 5), true, ui::Answer::No, false, QDate(2024, 3, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(form->ShowHistory(path(QStringLiteral("game1.hvh")), true));
        const int dateCol = grid()->ColumnOf(ctDate);
        select(dateCol, 3);
        expectDate(c.picked, c.ok);
        if (c.keepEarlier != ui::Answer::Cancel)
            testsupport::dialogs().expectMessage(
                QStringLiteral("is less than the date of the previous drawing"), c.keepEarlier);
        if (c.doubleClick) {
            const QPoint at(grid()->columnViewportPosition(dateCol - grid()->FixedCols()) + 3,
                            grid()->rowViewportPosition(3 - grid()->FixedRows()) + 3);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        } else {
            trigger("acEditDate");
        }
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(hvh().DrawingDate(3), c.after);
        EXPECT_FALSE(form->EditMode());
        hvh().SetModified(false);
    }
}

// The last entry of the Delete Range menu asks for the drawings in the range dialog.
TEST_F(MainEditTest, DeleteASpecificRange) {
    testsupport::dialogs().expectForm(QStringLiteral("Delete Range"), [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edStart"))->setText(QStringLiteral("2"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edStop"))->setText(QStringLiteral("3"));
        dialog.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    testsupport::dialogs().expectMessage(
        QStringLiteral("Verify: Delete drawings 2 to 3 (3/9/24 to 3/16/24)?"), ui::Answer::Yes);
    QMenu* menu = form->DeleteRangeMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    menu->actions().last()->trigger();
    testsupport::dialogs().verifyAndClear();
    saveAndCheck({{QDate(2024, 3, 2), {1, 2, 3, 4, 5, 6}}, {QDate(2024, 3, 23), {19, 20, 21, 22, 23, 24}}});
}
