// Drawing-column headings: their texts and the heading row's room; and, run by hand with RV_SHOT_DIR set,
// pictures of the custom groups dialog, the colour picker and a grid painted with turned headings.
#include "../core/HistoryFixture.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "fmColorPicker.h"
#include "fmCustNG.h"
#include "uTurnedHeadings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Only multiples of five show their number: 1230 does, and 1231 gets the dashes.
TEST(TurnedHeadings, EveryFifthDrawingShowsItsNumber) {
    const std::pair<int, const char*> cases[] = {{5, "5"}, {1, "---"}, {4, "---"}, {1230, "1230"}, {1231, "---"}};
    for (const auto& [drawing, text] : cases)
        EXPECT_EQ(DrawingHeadingText(drawing), QString::fromLatin1(text)) << drawing;
}

TEST(TurnedHeadings, TheHeadingRowHoldsTheDrawingCountAndTwoMore) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    const QFontMetrics m(font);
    // Turned text runs along the row's height, so the height is a text width: the digits of the
    // count plus two # characters.
    EXPECT_EQ(TurnedHeadingHeight(font, 1234), m.horizontalAdvance(QStringLiteral("1234##")));
    EXPECT_GT(TurnedHeadingHeight(font, 99999), m.horizontalAdvance(QStringLiteral("1230")));
}

// Lets timers and paint events run for the given time, so that a picture taken afterwards shows
// the finished window.
void settle(int ms) {
    QTest::qWait(ms);
    QApplication::processEvents();
}

TEST(TurnedHeadings, DISABLED_ShowsTheDialogsAndThePainter) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    QTemporaryDir tmp;
    tHvh h;
    fixture::build(h, tmp.filePath(QStringLiteral("g.hvh")), fixture::Game{6, 0, 49, 0},
                   {{QDate(2024, 1, 1), {1, 2, 3, 4, 5, 6}}});
    h.SetRangeEnd(1);
    h.SetRangeStart(1);
    h.RecomputeRangeLimits();

    // The last end equals the game's highest number, 49.
    tIntArray ends{9, 17, 29, 39, 49};
    // The handler is registered before the call that opens the dialog, and it must close the
    // dialog itself. The button is found by its object name, so renaming btnCancel breaks this
    // step.
    testsupport::dialogs().expectForm(QStringLiteral("Custom Number Groups"), [&](QDialog& d) {
        d.show();
        settle(400);
        if (!dir.isEmpty()) d.grab().save(dir + QStringLiteral("/custng.png"));
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    ExecuteCustomGroups(nullptr, h, ends);

    std::uint32_t color = 0xC0DCC0;
    testsupport::dialogs().expectForm(QStringLiteral("Color Picker"), [&](QDialog& d) {
        d.show();
        settle(200);
        QTest::keyClick(&d, Qt::Key_Space);
        settle(200);
        if (!dir.isEmpty()) d.grab().save(dir + QStringLiteral("/colorpicker.png"));
        d.reject();
    });
    ExecuteColorPicker(nullptr, color);

    ui::StringGrid grid;
    grid.SetColCount(31);
    grid.SetRowCount(8);
    QFont heading = grid.FixedFont();
    heading.setBold(true);
    grid.SetFixedFont(heading);
    // The height is measured with the same bold font that the headings use, for a four-digit count
    // like the drawings 1201 to 1230 painted below.
    grid.SetRowHeight(0, TurnedHeadingHeight(heading, 1234));
    for (int c = 1; c < 31; ++c)
        grid.SetColWidth(c, 22);
    grid.SetColWidth(0, 70);
    grid.SetGridLines(true, false);
    // Heading cells right of column 0 get no text because OnDrawCell paints them. The body holds
    // sample counts from 0 to 2: column 5, row 4 gives 20 % 3 = 2.
    grid.OnGetDisplText = [](int col, int row, QString& text) {
        text = col == 0 ? (row == 0 ? QStringLiteral("Groups") : QStringLiteral(" %1").arg(row))
                        : (row == 0 ? QString() : QString::number((col * row) % 3));
    };
    // Column 0 is left to the grid. Column c stands for drawing 1200 + c, so by the rule of five,
    // columns 5, 10 and so on up to 30 are the numbered ones.
    grid.OnDrawCell = [&](QPainter& p, const QRect& rect, int col, int row) {
        if (col > 0) PaintDrawingColumnCell(p, rect, row, 1200 + col, grid.FixedFont(), Qt::black);
    };
    grid.resize(760, 340);
    grid.show();
    settle(400);
    if (!dir.isEmpty()) grid.grab().save(dir + QStringLiteral("/turned.png"));
}

} // namespace
