// The string grid: texts on demand, markup, header-click sorting, selection, keys, hints, exports, row
// heights, merged cells and in-place editors.
#include "StringGrid.h"
#include "CellMarkup.h"
#include "HintWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using ui::StringGrid;

namespace {

void sendClick(QWidget* w, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

// Clicks the heading (fixed row 0) of a column.
void clickHeading(StringGrid& g, int col) {
    if (col < g.FixedCols()) { // the corner over the fixed columns
        auto* corner = g.findChild<QAbstractButton*>();
        sendClick(corner, QPoint(3, 3));
        return;
    }
    QHeaderView* h = g.horizontalHeader();
    const int logical = col - g.FixedCols();
    sendClick(h->viewport(), QPoint(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, 3));
}

void waitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::vector<int> shownRows(const StringGrid& g) {
    std::vector<int> rows;
    for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
        rows.push_back(g.DataRow(r));
    return rows;
}

// One heading row, three data rows and one footer row, texts stored in the grid.
void fillSmall(StringGrid& g) {
    g.BeginUpdate();
    g.SetColCount(3);
    g.SetRowCount(5);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetFooterRows(1);
    const QStringList texts = {"#",  "Name", "Sum", "1", "<B>b</B>", "9", "2", "a",
                               "10", "3",    "c",   "9", "Tot",      "",  "28"};
    for (int i = 0; i < texts.size(); ++i)
        g.SetCell(i % 3, i / 3, texts[i]);
    g.EndUpdate();
}

// Plain colours, so that a picture of the grid shows the cells' own colours and lines.
void GridColorsPlain(StringGrid& g) {
    ui::GridColors colors;
    colors.fixed = colors.fixedTo = Qt::white;
    colors.line = QColor(0x40, 0x80, 0x40);
    g.SetColors(colors);
}

} // namespace

TEST(StringGrid, TextsComeOnDemandForTheVisibleCellsOnly) {
    StringGrid g;
    g.SetColCount(8);
    g.SetRowCount(1000001);
    long calls = 0;
    g.OnGetDisplText = [&](int c, int r, QString& text) {
        ++calls;
        text = QStringLiteral("%1:%2").arg(c).arg(r);
    };
    g.resize(500, 300);
    g.show();
    g.grab();
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 2000); // one screen, not a million rows
    EXPECT_EQ(g.DisplayText(7, 1000000), "7:1000000");
    EXPECT_EQ(g.DisplayText(8, 1), ""); // outside the grid: no callback

    // A stored text reaches the callback, which may keep or replace it.
    g.OnGetDisplText = [](int, int, QString& text) { text += "!"; };
    g.SetCell(2, 5, "x");
    EXPECT_EQ(g.DisplayText(2, 5), "x!");
    EXPECT_EQ(g.DisplayText(2, 6), "!");

    // Going to the end of a long grid still asks for visible cells only.
    calls = 0;
    g.OnGetDisplText = [&](int, int, QString& text) {
        ++calls;
        text = "t";
    };
    g.ShowRowAtBottom(1000000);
    g.grab();
    EXPECT_EQ(g.rowAt(g.viewport()->height() - 1) + g.FixedRows(), 1000000);
    EXPECT_LT(calls, 2000);
}

TEST(StringGrid, MarkupLayout) {
    QFont base;
    base.setPointSize(10);
    struct Case {
        QString text;
        int lines;
        bool firstBold;
        qreal lastPoints;
    };
    const Case cases[] = {
        {"12", 1, false, 10},
        {"<B>12</B>", 1, true, 10},
        {"<b>1</b>2", 1, true, 10},
        {"1<BR>2", 2, false, 10},
        {"1<br/>2\r\n3", 3, false, 10},
        {"<FONT SIZE=3>x", 1, false, 12},
        {"<font size=\"9\" face=\"Serif\">x", 1, false, 9},
        {"<font size = 14>x</font>y", 1, false, 10},
        {"<SUB>2</SUB>", 1, false, 7},
        {"a<SUP>2", 1, false, 7},
        {"<X>a", 1, false, 10},  // unknown tag dropped
        {"a < b", 1, false, 10}, // no closing ">": plain text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ui::MarkupLayout l = ui::LayoutMarkup(c.text, base, Qt::black, Qt::AlignLeft);
        ASSERT_EQ(static_cast<int>(l.lines.size()), c.lines);
        ASSERT_FALSE(l.lines.front().runs.empty());
        EXPECT_EQ(l.lines.front().runs.front().font.bold(), c.firstBold);
        EXPECT_DOUBLE_EQ(l.lines.back().runs.back().font.pointSizeF(), c.lastPoints);
    }
    EXPECT_EQ(ui::LayoutMarkup("a < b", base, Qt::black, Qt::AlignLeft).lines[0].runs[0].text, "a < b");
    // SUB lowers its text by a third of a line; SUP keeps the line where it is.
    EXPECT_GT(ui::LayoutMarkup("a<SUB>2", base, Qt::black, Qt::AlignLeft).lines[0].runs[1].shift, 0);
    EXPECT_EQ(ui::LayoutMarkup("a<SUP>2", base, Qt::black, Qt::AlignLeft).lines[0].runs[1].shift, 0);

    const ui::MarkupLayout colored =
        ui::LayoutMarkup("<FONT COLOR=red>r</FONT>k", base, Qt::black, Qt::AlignLeft);
    EXPECT_EQ(colored.lines[0].runs[0].color, QColor(Qt::red));
    EXPECT_EQ(colored.lines[0].runs[1].color, QColor(Qt::black));
    const ui::MarkupLayout prefixed =
        ui::LayoutMarkup("<font color=\"clBlue\">b</font>", base, Qt::black, Qt::AlignLeft);
    EXPECT_EQ(prefixed.lines[0].runs[0].color, QColor(Qt::blue));

    // P WIDTH is in inches; ALIGN sets the line's alignment, /P restores it.
    const ui::MarkupLayout p =
        ui::LayoutMarkup("<P WIDTH=\"1.5\" ALIGN=RIGHT>x</P><BR>y", base, Qt::black, Qt::AlignLeft, 96);
    EXPECT_EQ(p.width, 144);
    EXPECT_EQ(p.lines[0].align, Qt::AlignRight);
    EXPECT_EQ(p.lines[1].align, Qt::AlignLeft);

    EXPECT_EQ(ui::MarkupToPlain("<B>12</B><br>more"), "12\nmore");
    const QString rich = ui::MarkupToRichText("a&b <b>x</b>\r\nc<d", base);
    EXPECT_TRUE(rich.contains("a&amp;b")) << rich.toStdString();
    EXPECT_TRUE(rich.contains("font-weight:bold;\">x</span>")) << rich.toStdString();
    EXPECT_TRUE(rich.contains("<br>c&lt;d")) << rich.toStdString();
    // Escaped data in a hint shows its characters and opens no tag.
    EXPECT_EQ(ui::MarkupToRichText("A&lt;B&gt;&amp;C", base), "A&lt;B&gt;&amp;C");
}

TEST(StringGrid, HeaderClickSortsDataRowsOnly) {
    StringGrid g;
    fillSmall(g);
    g.SetSortable(true);
    g.resize(400, 300);
    g.show();

    // Natural order of the shown texts: 9 < 10; the footer row stays below.
    clickHeading(g, 2);
    EXPECT_EQ(g.SortColumn(), 2);
    EXPECT_EQ(g.SortDirection(), 1);
    EXPECT_EQ(shownRows(g), (std::vector<int>{1, 3, 2})); // 9, 9 (file order), 10
    EXPECT_EQ(g.DisplayText(2, 4), "28");
    EXPECT_EQ(g.DisplayText(0, 2), "3");

    clickHeading(g, 2); // the same column reverses, ties too
    EXPECT_EQ(g.SortDirection(), -1);
    EXPECT_EQ(shownRows(g), (std::vector<int>{2, 3, 1}));

    clickHeading(g, 1); // markup does not take part: a < b < c
    EXPECT_EQ(shownRows(g), (std::vector<int>{2, 1, 3}));

    // Stored texts follow the rows as shown.
    g.SetCell(0, 1, "two");
    EXPECT_EQ(g.Cell(0, 1), "two");
    g.ClearSort();
    EXPECT_EQ(g.Cell(0, 2), "two");

    // Keys through the packed index; a new column may start descending.
    g.OnSortKey = [](int, int row) { return row == 2 ? 5 : 1; };
    g.OnCanSort = [](int col, int& direction) {
        if (col == 0) direction = -1;
        return true;
    };
    g.SetSortable(false);
    clickHeading(g, 0);
    EXPECT_EQ(g.SortDirection(), -1);
    EXPECT_EQ(shownRows(g), (std::vector<int>{2, 3, 1}));
}

TEST(StringGrid, RawCompareDecidesWithoutKeys) {
    StringGrid g;
    fillSmall(g);
    g.OnRawCompare = [](int, int a, int b) { return b - a; }; // reverse file order
    g.SortByColumn(1, 1);
    EXPECT_EQ(shownRows(g), (std::vector<int>{3, 2, 1}));
}

TEST(StringGrid, CursorSelectionAndKeys) {
    StringGrid g;
    g.SetColCount(4);
    g.SetRowCount(20);
    g.SetRowSelect(true);
    g.SetRangeSelect(true);
    g.resize(400, 300);
    g.show();

    EXPECT_FALSE(g.SetCursor(0, 3)); // fixed column
    EXPECT_FALSE(g.SetCursor(1, 0)); // fixed row
    ASSERT_TRUE(g.SetCursor(2, 3));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Selection(), QRect(QPoint(1, 3), QPoint(3, 3))); // the whole row

    g.SelectRows(5, 8);
    EXPECT_EQ(g.Selection(), QRect(QPoint(1, 5), QPoint(3, 8)));
    EXPECT_EQ(g.Row(), 5);

    g.setFocus();
    sendKey(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 6);

    // The form's key handler runs first and may consume the key.
    std::vector<int> seen;
    g.OnKeyDown = [&](QKeyEvent* e) {
        seen.push_back(e->key());
        return e->key() == Qt::Key_Down;
    };
    sendKey(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 6);
    sendKey(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_Down, Qt::Key_Up}));

    // A refused cell keeps the cursor where it was, by key and by click.
    g.OnSelectCell = [](int, int row) { return row != 4; };
    sendKey(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 5);
    std::vector<QPoint> clicks;
    g.OnClickCell = [&](int c, int r) { clicks.emplace_back(c, r); };
    const QRect cell4 = g.visualRect(g.model()->index(3, 1));
    sendClick(g.viewport(), cell4.center());
    EXPECT_EQ(g.Row(), 5);
    const QRect cell7 = g.visualRect(g.model()->index(6, 2));
    sendClick(g.viewport(), cell7.center());
    EXPECT_EQ(g.Row(), 7);
    EXPECT_EQ(clicks, (std::vector<QPoint>{QPoint(2, 4), QPoint(3, 7)}));

    // A right click tells the form and opens the popup menu.
    QMenu menu;
    menu.addAction("Sort");
    g.SetPopupMenu(&menu);
    std::vector<QPoint> rightClicks;
    g.OnRightClickCell = [&](int c, int r) { rightClicks.emplace_back(c, r); };
    sendClick(g.viewport(), cell7.center(), Qt::RightButton);
    QContextMenuEvent context(QContextMenuEvent::Mouse, cell7.center(),
                              g.viewport()->mapToGlobal(cell7.center()));
    QApplication::sendEvent(g.viewport(), &context);
    EXPECT_EQ(rightClicks, std::vector<QPoint>{QPoint(3, 7)});
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(StringGrid, ColumnWidths) {
    StringGrid g;
    fillSmall(g);
    g.resize(400, 300);
    g.show();
    g.SetColWidth(0, 30);
    g.SetColWidth(2, 50);
    EXPECT_EQ(g.ColWidth(0), 30);
    EXPECT_EQ(g.ColWidth(2), 50);
    EXPECT_EQ(g.verticalHeader()->width(), 30); // the fixed column
    EXPECT_EQ(g.TotalWidth(), 30 + 64 + 50);

    std::vector<int> sized;
    g.OnColumnSized = [&](int c) { sized.push_back(c); };
    g.horizontalHeader()->resizeSection(0, 70); // as a user's drag does
    EXPECT_EQ(g.ColWidth(1), 70);
    EXPECT_EQ(sized, std::vector<int>{1});
    g.SetColWidth(1, 60); // the program's own sizing is no user sizing
    EXPECT_EQ(sized.size(), 1u);

    g.SetCell(1, 2, "a rather long text in a cell");
    g.AutoSizeCol(1, 6);
    EXPECT_EQ(g.ColWidth(1),
              QFontMetrics(g.CellFont()).horizontalAdvance("a rather long text in a cell") + 6);
    g.ResizeAllCols(-1);
    EXPECT_EQ(g.ColWidth(0), 29);
}

// A grid with a column per drawing: a million columns sized one by one inside an update, a run of them at
// once, and single columns outside an update. The header must hold every width where the grid says (the
// positions of later columns follow from them), and scrolling to the end shows the last column.
TEST(StringGrid, AMillionColumnsTakeTheirWidths) {
    constexpr int kCols = 1000001;
    StringGrid g;
    g.resize(600, 200);
    g.show();
    g.BeginUpdate();
    g.SetColCount(kCols);
    g.SetRowCount(3);
    for (int c = 1; c < kCols; ++c)
        g.SetColWidth(c, c % 250000 == 0 ? 40 : 9);
    g.SetColWidth(0, 50);
    g.SetColWidth(7, 0);
    g.EndUpdate();
    g.SetColWidths(10, 19, 15);
    g.SetColWidth(999999, 33);
    g.SetColWidth(250000, 9); // back to the width of most

    const QHeaderView* h = g.horizontalHeader();
    ASSERT_EQ(h->count(), kCols - 1);
    struct Case {
        int col, width;
    };
    for (const Case& c : {Case{1, 9}, Case{7, 0}, Case{10, 15}, Case{19, 15}, Case{20, 9}, Case{250000, 9},
                          Case{500000, 40}, Case{999999, 33}, Case{kCols - 1, 40}}) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(g.ColWidth(c.col), c.width);
        EXPECT_EQ(h->sectionSize(c.col - 1), c.width);
    }
    // Columns 1..kCols-1: 9 each, column 7 none, ten of 15, three of 40 (500000, 750000, 1000000), one of 33.
    const long long data = 9LL * (kCols - 1) - 9 + 10 * 6 + 3 * 31 + 24;
    EXPECT_EQ(h->length(), data);
    EXPECT_EQ(g.TotalWidth(), data + 50);
    EXPECT_EQ(h->sectionPosition(kCols - 2), data - 40);

    g.SetLeftCol(kCols - 1);
    QApplication::processEvents();
    const int last = kCols - 2; // the last column's section
    EXPECT_GE(g.horizontalHeader()->sectionViewportPosition(last), 0);
    EXPECT_LE(g.horizontalHeader()->sectionViewportPosition(last) + 40, g.viewport()->width());
    EXPECT_EQ(g.LeftCol() + g.VisibleColCount(), kCols);
}

// Texts are stored only for columns that get one; fewer columns drop the texts beyond, and columns added
// again start empty.
TEST(StringGrid, StoredTextsFollowTheColumnCount) {
    StringGrid g;
    g.SetColCount(100000);
    g.SetRowCount(4);
    g.SetCell(99999, 2, "far");
    g.SetCell(3, 1, "near");
    EXPECT_EQ(g.Cell(99999, 2), "far");
    EXPECT_EQ(g.Cell(99998, 2), "");
    EXPECT_EQ(g.Cell(50, 3), "");
    g.SetColCount(10);
    EXPECT_EQ(g.Cell(3, 1), "near");
    g.SetColCount(100000);
    EXPECT_EQ(g.Cell(99999, 2), "");
    g.SetCell(99999, 2, "again");
    g.ClearCells();
    EXPECT_EQ(g.Cell(99999, 2), "");
    EXPECT_EQ(g.Cell(3, 1), "");
}

TEST(StringGrid, HintsShowAfterThePause) {
    StringGrid g;
    fillSmall(g);
    g.OnGetHint = [](int c, int r) { return QStringLiteral("cell <b>%1,%2</b>").arg(c).arg(r); };
    g.resize(400, 300);
    g.show();
    EXPECT_EQ(g.HintText(2, 3), "cell <b>2,3</b>");

    const QRect cell = g.visualRect(g.model()->index(2, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                     g.viewport()->mapToGlobal(QPointF(cell.center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    EXPECT_FALSE(g.Hints()->isVisible()); // not before the pause
    waitFor([&] { return g.Hints()->isVisible(); });
    ASSERT_TRUE(g.Hints()->isVisible());
    EXPECT_EQ(g.Hints()->HintText(), "cell <b>2,3</b>");
    EXPECT_LE(g.Hints()->width(), g.screen()->availableGeometry().width() / 5);

    sendKey(&g, Qt::Key_Down); // any key hides it
    EXPECT_FALSE(g.Hints()->isVisible());
    g.SetShowHints(false);
    EXPECT_EQ(g.HintText(2, 3), "");
}

// A hint fits its own text, whatever was shown before it, and goes when the pointer leaves the cells.
TEST(StringGrid, HintFitsEachTextAndLeavesWithThePointer) {
    const QString shortHint = QStringLiteral("one line");
    const QString longHint = QStringLiteral("line\nline\nline\nline\nline\nline\nline\nline");
    ui::HintWindow fresh;
    fresh.ShowHint(shortHint, QPoint(10, 10));
    const QSize shortSize = fresh.size();
    ui::HintWindow reused;
    reused.ShowHint(longHint, QPoint(10, 10));
    ASSERT_GT(reused.height(), shortSize.height());
    reused.ShowHint(shortHint, QPoint(10, 10));
    EXPECT_EQ(reused.size(), shortSize);

    StringGrid g;
    fillSmall(g);
    g.OnGetHint = [](int c, int r) { return QStringLiteral("cell %1,%2").arg(c).arg(r); };
    g.resize(400, 300);
    g.show();
    const QRect cell = g.visualRect(g.model()->index(2, 1));
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                     g.viewport()->mapToGlobal(QPointF(cell.center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    waitFor([&] { return g.Hints()->isVisible(); });
    ASSERT_TRUE(g.Hints()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(g.viewport(), &leave);
    EXPECT_FALSE(g.Hints()->isVisible());
}

TEST(StringGrid, ExportsTextsAsShown) {
    StringGrid g;
    fillSmall(g);
    g.SortByColumn(1, -1); // c, b, a
    const QList<QStringList> plain = g.ExportTexts(true);
    ASSERT_EQ(plain.size(), 5);
    EXPECT_EQ(plain[0], (QStringList{"#", "Name", "Sum"}));
    EXPECT_EQ(plain[1], (QStringList{"3", "c", "9"}));
    EXPECT_EQ(plain[2], (QStringList{"1", "b", "9"}));
    EXPECT_EQ(plain[4], (QStringList{"Tot", "", "28"}));
    EXPECT_EQ(g.ExportTexts(false)[2][1], "<B>b</B>");
}

TEST(StringGrid, CheckBoxCellsToggleByClickAndSpace) {
    StringGrid g;
    fillSmall(g);
    g.resize(400, 300);
    g.show();
    g.AddCheckBox(1, 1, false);
    g.AddCheckBox(1, 0, true); // in a fixed row
    std::vector<std::tuple<int, int, bool>> clicks;
    g.OnCheckBoxClick = [&](int col, int row, bool checked) { clicks.emplace_back(col, row, checked); };

    const QRect cell = g.visualRect(g.model()->index(0, 0)); // grid cell (1, 1)
    sendClick(g.viewport(), cell.center());
    EXPECT_TRUE(g.IsChecked(1, 1));
    clickHeading(g, 1);
    EXPECT_FALSE(g.IsChecked(1, 0));
    g.setFocus();
    ASSERT_TRUE(g.SetCursor(1, 1));
    sendKey(&g, Qt::Key_Space);
    EXPECT_FALSE(g.IsChecked(1, 1));
    EXPECT_EQ(clicks, (std::vector<std::tuple<int, int, bool>>{{1, 1, true}, {1, 0, false}, {1, 1, false}}));

    // A click on a cell without a box, and setting a box in code, call nothing.
    sendClick(g.viewport(), g.visualRect(g.model()->index(0, 1)).center());
    g.SetChecked(1, 1, true);
    g.SetChecked(2, 2, true);
    EXPECT_FALSE(g.HasCheckBox(2, 2));
    EXPECT_EQ(clicks.size(), 3u);
    QImage image(100, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    g.PaintCell(painter, QRect(0, 0, 100, 30), 1, 1, false);

    // Boxes go with their rows.
    g.SetRowCount(1);
    EXPECT_FALSE(g.HasCheckBox(1, 1));
    EXPECT_TRUE(g.HasCheckBox(1, 0));
    g.RemoveCheckBoxes();
    EXPECT_FALSE(g.HasCheckBox(1, 0));
}

// A heading row as tall as its stacked or turned texts need, the data rows at the default height.
TEST(StringGrid, HeadingRowsTakeTheirOwnHeight) {
    StringGrid g;
    g.SetColCount(4);
    g.SetRowCount(30);
    g.SetFixedRows(2);
    g.SetFooterRows(1);
    g.SetDefaultRowHeight(20);
    g.SetRowHeight(0, 50);
    g.SetRowHeight(29, 30); // the footer
    GridColorsPlain(g);
    g.OnGetCellColor = [](int, int row, ui::CellLook& look) {
        if (row == 0) look.background = Qt::red;
        if (row == 1) look.background = Qt::blue;
    };
    // A heading drawn by the form (turned texts) gets the whole height of its row.
    std::map<std::pair<int, int>, QRect> drawn;
    g.OnDrawCell = [&](QPainter&, const QRect& rect, int col, int row) { drawn[{col, row}] = rect; };
    g.resize(400, 400);
    g.show();
    QApplication::processEvents();

    EXPECT_EQ(g.RowHeight(0), 50);
    EXPECT_EQ(g.RowHeight(1), 20);
    EXPECT_EQ(g.RowsHeight(0, 1), 70);
    EXPECT_EQ(g.horizontalHeader()->height(), 70);
    EXPECT_EQ(g.rowHeight(0), 20);  // the first data row
    EXPECT_EQ(g.rowHeight(27), 30); // the footer row

    // The stripe of heading rows: row 0 from the top to 50, row 1 below it.
    const QImage shot = g.grab().toImage();
    const int x = g.horizontalHeader()->x() + g.horizontalHeader()->sectionViewportPosition(1) + 20;
    const int top = g.horizontalHeader()->y();
    EXPECT_EQ(shot.pixelColor(x, top + 45), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(x, top + 55), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(x, top + 75), QColor(Qt::white)); // the first data row
    auto drawnAt = [&](int col, int row) { return drawn[std::make_pair(col, row)]; };
    EXPECT_EQ(drawnAt(2, 0).height(), 50);
    EXPECT_EQ(drawnAt(2, 1).top(), drawnAt(2, 0).bottom() + 1);
    EXPECT_EQ(drawnAt(2, 2).height(), 20);

    std::vector<QPoint> clicks;
    g.OnClickCell = [&](int c, int r) { clicks.emplace_back(c, r); };
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(1) + 5, 45));
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(1) + 5, 55));
    EXPECT_EQ(clicks, (std::vector<QPoint>{{2, 0}, {2, 1}}));

    // A new default height sets every row again.
    g.SetDefaultRowHeight(24);
    EXPECT_EQ(g.RowHeight(0), 24);
    EXPECT_EQ(g.horizontalHeader()->height(), 48);
    EXPECT_EQ(g.rowHeight(27), 24);
}

// A heading over two rows and three columns shows its text once across the whole rectangle; clicks on any of
// its cells report the base cell; merges among the data cells select as one cell.
TEST(StringGrid, MergedCellsShowAsOne) {
    StringGrid g;
    g.SetColCount(6);
    g.SetRowCount(10);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetDefaultRowHeight(22);
    for (int c = 0; c < 6; ++c)
        g.SetColWidth(c, 70);
    GridColorsPlain(g);
    g.SetCell(1, 0, "<FONT COLOR=red>MERGED</FONT>");
    g.SetCell(2, 1, "<FONT COLOR=red>covered</FONT>"); // hidden under the merge
    g.SetCell(4, 0, "four");
    g.MergeCells(1, 0, 3, 2);
    g.MergeCells(2, 4, 2, 3); // data cells
    g.OnGetAlignment = [](int, int) { return Qt::AlignHCenter | Qt::AlignVCenter; };
    g.resize(500, 300);
    g.show();
    QApplication::processEvents();

    EXPECT_EQ(g.MergedRect(3, 1), QRect(1, 0, 3, 2));
    EXPECT_TRUE(g.IsBaseCell(1, 0));
    EXPECT_FALSE(g.IsBaseCell(2, 1));
    EXPECT_FALSE(g.IsMergedCell(4, 0));
    EXPECT_EQ(g.MergedRect(3, 6), QRect(2, 4, 2, 3));
    EXPECT_EQ(g.rowSpan(2, 1), 3); // the view lays the data merge out as one cell
    EXPECT_EQ(g.columnSpan(2, 1), 2);

    // Red text only in the middle column of the three, and crossing the line between the two rows.
    QHeaderView* h = g.horizontalHeader();
    const QImage shot = h->grab().toImage();
    int minX = shot.width(), maxX = -1, minY = shot.height(), maxY = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor p = shot.pixelColor(x, y);
            if (p.red() > 150 && p.green() < 100 && p.blue() < 100) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_GE(minX, h->sectionViewportPosition(1));
    EXPECT_LT(maxX, h->sectionViewportPosition(2));
    EXPECT_LT(minY, 22);
    EXPECT_GT(maxY, 22);
    // No line between the merged cells, where the columns and rows meet away from the text.
    const QRgb line = g.Colors().line.darker(130).rgb();
    EXPECT_NE(shot.pixel(h->sectionViewportPosition(1) - 1, 40), line);
    EXPECT_NE(shot.pixel(h->sectionViewportPosition(0) + 5, 21), line);
    EXPECT_EQ(shot.pixel(h->sectionViewportPosition(3) - 1, 10), line); // its right edge

    std::vector<QPoint> clicks;
    g.OnClickCell = [&](int c, int r) { clicks.emplace_back(c, r); };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, 30));
    const QRect covered = g.visualRect(g.model()->index(4, 2)); // grid cell (3, 6)
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, covered.bottomRight() - QPoint(3, 3));
    EXPECT_EQ(clicks, (std::vector<QPoint>{{1, 0}, {2, 4}}));
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 2);

    // Sizing a column leaves out the texts of merges over several columns and of covered cells.
    g.AutoSizeCol(2, 6);
    EXPECT_EQ(g.ColWidth(2), 6); // nothing of its own to show

    g.SplitCells(3, 1);
    EXPECT_FALSE(g.IsMergedCell(1, 0));
    g.SetRowCount(5); // a merge is cut at the last row
    EXPECT_EQ(g.MergedRect(2, 4), QRect(2, 4, 2, 1));
    g.SplitAllCells();
    EXPECT_EQ(g.rowSpan(2, 1), 1);
}

namespace {

// Column 1 takes a spin editor from 1 to 9 without typing, column 2 a numeric editor.
struct EditorGrid {
    StringGrid g;
    std::vector<std::tuple<int, int, int>> spins;
    std::vector<QString> accepted;
    EditorGrid() {
        fillSmall(g);
        g.SetCell(1, 1, "5");
        g.SetCell(2, 2, "40");
        g.SetEditing(true);
        g.OnGetEditorType = [](int col, int, ui::CellEditor& e) {
            if (col == 1) e = {ui::CellEditorKind::Spin, 1, 9, false, true};
            if (col == 2) e.kind = ui::CellEditorKind::Numeric;
        };
        g.OnSpinClick = [this](int c, int r, int v) { spins.emplace_back(c, r, v); };
        g.OnSetEditText = [this](int, int, const QString& text) { accepted.push_back(text); };
        g.resize(400, 300);
        g.show();
        g.activateWindow();
        QApplication::processEvents();
    }
    QRect cellRect(int col, int row) const {
        return g.visualRect(g.model()->index(row - g.FixedRows(), col - g.FixedCols()));
    }
};

QRect spinButton(QSpinBox* spin, QStyle::SubControl button) {
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.rect = spin->rect();
    opt.subControls = QStyle::SC_All;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.buttonSymbols = spin->buttonSymbols();
    opt.frame = spin->hasFrame();
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, button, spin);
}

} // namespace

TEST(StringGrid, SpinEditorStepsByKeysAndMouse) {
    EditorGrid t;
    StringGrid& g = t.g;
    EXPECT_FALSE(g.CanEditCell(0, 1)); // a fixed column
    ASSERT_TRUE(g.EditCell(1, 1));
    auto* spin = qobject_cast<QSpinBox*>(g.Editor());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 9);

    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(g.Cell(1, 1), "7"); // each step shows at once
    QTest::keyClicks(spin, "3");  // no typing
    EXPECT_EQ(spin->value(), 7);

    const QRect down = spinButton(spin, QStyle::SC_SpinBoxDown);
    ASSERT_FALSE(down.isEmpty());
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    EXPECT_EQ(g.Cell(1, 1), "6");
    QTest::mouseClick(spin, Qt::LeftButton, {}, spinButton(spin, QStyle::SC_SpinBoxUp).center());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(spin, Qt::Key_Up); // stops at the maximum
    EXPECT_EQ(g.Cell(1, 1), "9");
    EXPECT_EQ(t.spins, (std::vector<std::tuple<int, int, int>>{
                           {1, 1, 6}, {1, 1, 7}, {1, 1, 6}, {1, 1, 7}, {1, 1, 8}, {1, 1, 9}}));

    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.IsEditing(); }));
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(t.accepted, std::vector<QString>{"9"});
    EXPECT_EQ(g.Cell(1, 1), "9");

    // An always-open editor follows the cursor, and Enter takes it a row down.
    g.SetAlwaysEdit(true);
    ASSERT_TRUE(g.SetCursor(1, 2));
    spin = qobject_cast<QSpinBox*>(g.Editor());
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.Row() == 3 && g.IsEditing(); }));
    EXPECT_EQ(g.Cell(1, 2), "1"); // the "a" it held read as the minimum, stepped no lower
    EXPECT_EQ(qobject_cast<QSpinBox*>(g.Editor())->value(), 1); // "c" reads as the minimum too
    g.SetAlwaysEdit(false);
    g.EndEdit(false);

    // The editor starts from what the cell shows.
    g.OnGetDisplText = [](int col, int row, QString& text) {
        if (col == 1 && row == 2) text = "<B>07</B>";
    };
    ASSERT_TRUE(g.EditCell(1, 2));
    EXPECT_EQ(qobject_cast<QSpinBox*>(g.Editor())->value(), 7);
}

TEST(StringGrid, NumericEditorTakesDigitsByKeysAndMouse) {
    EditorGrid t;
    StringGrid& g = t.g;
    // A double click opens the editor on the cell's text; only a sign and digits go in.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, t.cellRect(2, 2).center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, t.cellRect(2, 2).center());
    auto* line = qobject_cast<QLineEdit*>(g.Editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "40");
    line->selectAll();
    QTest::keyClicks(line, "1x2.5-");
    EXPECT_EQ(line->text(), "125");
    // A click on another cell ends the edit and keeps the text.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, t.cellRect(2, 3).center());
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.Cell(2, 2), "125");

    // Typing on the cursor's cell opens the editor; a refused text leaves the cell as it was.
    g.OnCellValidate = [](int, int, QString& text) { return text.toInt() <= 255; };
    ASSERT_TRUE(g.SetCursor(2, 3));
    g.setFocus();
    QTest::keyClick(&g, '-');
    line = qobject_cast<QLineEdit*>(g.Editor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "3");
    EXPECT_EQ(line->text(), "-3");
    g.EndEdit(true);
    EXPECT_EQ(g.Cell(2, 3), "-3");
    ASSERT_TRUE(g.EditCell(2, 2));
    qobject_cast<QLineEdit*>(g.Editor())->setText("300");
    g.EndEdit(true);
    EXPECT_EQ(g.Cell(2, 2), "125");
    EXPECT_EQ(t.accepted, (std::vector<QString>{"125", "-3"}));
}

// A settings row under the heading is fixed until a click makes it editable, and fixed again when the
// cursor leaves it; the rows around it keep their places.
TEST(StringGrid, FixedRowTurnsEditableAndBack) {
    EditorGrid t;
    StringGrid& g = t.g;
    g.SetFixedRows(2);
    g.SetCell(1, 1, "3");
    g.SetCell(2, 0, "both rows");
    g.MergeCells(2, 0, 1, 2);
    QPoint lastClick;
    g.OnClickCell = [&](int col, int row) {
        lastClick = QPoint(col, row);
        if (row == 1 && g.FixedRows() == 2) {
            g.SetFixedRows(1);
            g.EditCell(col, row);
        }
    };
    g.OnCursorMoved = [&](int, int row) {
        if (row != 1 && g.FixedRows() == 1) g.SetFixedRows(2);
    };
    QHeaderView* h = g.horizontalHeader();
    const int twoRows = h->height();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(0) + 5, g.RowHeight(0) + 5));
    ASSERT_EQ(g.FixedRows(), 1);
    auto* spin = qobject_cast<QSpinBox*>(g.Editor());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(g.Row(), 1);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(g.Cell(1, 1), "4");
    EXPECT_LT(h->height(), twoRows);
    // The heading merged over both rows now reaches into the data rows; a click there reports its base.
    EXPECT_EQ(g.rowSpan(0, 1), 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, t.cellRect(2, 1).center());
    EXPECT_EQ(lastClick, QPoint(2, 0));
    EXPECT_EQ(g.FixedRows(), 1);

    ASSERT_TRUE(g.SetCursor(2, 3));
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(h->height(), twoRows);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Cell(1, 1), "4");
    EXPECT_EQ(g.DisplayText(2, 3), "9");
}
