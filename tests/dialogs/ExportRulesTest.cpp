// The export rules without the dialog: stored rules, selections, replacement pairs, the cell pipeline and
// the file text.
#include "fmExportRules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(ExportRules, StoredRulesReadAndWriteBack) {
    EXPECT_EQ(ParseExportSettings(QString()), tExportSettings{});
    const tExportSettings s = ParseExportSettings(QStringLiteral("1;TAB;2..9;1,3;0;-/, ;/:"));
    EXPECT_TRUE(s.Headings);
    EXPECT_EQ(s.Separator, 3);
    EXPECT_EQ(s.Rows, QStringLiteral("2..9"));
    EXPECT_EQ(s.Columns, QStringLiteral("1,3"));
    EXPECT_EQ(s.ExceptColumns, QStringLiteral("0"));
    EXPECT_EQ(s.Replace, QStringLiteral("-/, ;/:")); // the pairs keep a ";" of their own
    EXPECT_EQ(FormatExportSettings(s), QStringLiteral("1;tab;2..9;1,3;0;-/, ;/:"));
    EXPECT_EQ(ParseExportSettings(FormatExportSettings(s)), s);
    // A separator name that is none of the four reads as comma.
    EXPECT_EQ(ParseExportSettings(QStringLiteral("0;semicolon;all;all;;")).Separator, 0);
    const tExportSettings cut = ParseExportSettings(QStringLiteral("1;space"));
    EXPECT_EQ(cut.Rows, QStringLiteral("all"));
    EXPECT_EQ(cut.Columns, QStringLiteral("all"));
    EXPECT_EQ(ExportSection(QStringLiteral("Chart_3-b")), QStringLiteral("chart3-b"));
}

TEST(ExportRules, Selections) {
    struct Case {
        const char* text;
        QList<int> selected; // of 0..7 and 103..105
        const char* written;
    } const cases[] = {
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 103, 104, 105}, "all"},
        {"All rows", {0, 1, 2, 3, 4, 5, 6, 7, 103, 104, 105}, "all"},
        {"2..4", {2, 3, 4}, "2..4"},
        {"0..0", {}, ""}, // a range ending at 0 is an empty list
        {"1,3;5", {1, 3, 5}, "1,3,5"},
        {",,7,x2, 6,300,104,103", {6, 7, 103}, "7,6,104,103"}, // 300 cannot be held; 104 is never selected
        {"99999999999999999999", {}, ""},
    };
    const QList<int> probes{0, 1, 2, 3, 4, 5, 6, 7, 103, 104, 105};
    for (const Case& c : cases) {
        const tExportSelection sel = ParseSelection(QString::fromLatin1(c.text));
        QList<int> got;
        for (int i : probes)
            if (sel.Contains(i)) got << i;
        EXPECT_EQ(got, c.selected) << c.text;
        EXPECT_EQ(SelectionToText(sel), QString::fromLatin1(c.written)) << c.text;
    }
    QString many;
    for (int i = 0; i < 120; ++i)
        many += QString::number(i % 100) + QLatin1Char(',');
    EXPECT_EQ(ParseSelection(many).List.size(), tExportSelection::MaxListed);
}

TEST(ExportRules, ReplacementPairs) {
    const tReplacePairs pairs = ParseReplacePairs(QStringLiteral("-/, ab/c x/y y/z q/"));
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(ApplyReplacePairs(pairs, QStringLiteral("x-x")), QStringLiteral("z,z")); // in order
    QString twelve;
    for (char c = 'a'; c < 'a' + 12; ++c)
        twelve += QStringLiteral("%1/%2 ").arg(QChar(c)).arg(QChar(c + 1));
    EXPECT_EQ(ParseReplacePairs(twelve).size(), 11);
}

TEST(ExportRules, CellPipeline) {
    const tReplacePairs dashToSlash = ParseReplacePairs(QStringLiteral("-/:"));
    struct Case {
        const char* cell;
        int separator;
        const char* written;
        bool pairs = false;
    } const cases[] = {
        {"<b>12</b><br>more", 0, "12"},
        {"<B>12</B> <BR>more", 0, "\"12 \""}, // trimmed before the cut, so the blank stays
        {"  7  ", 1, "7"},
        {"03-15-27", 0, "\"03,15,27\""}, // one field, as its heading is one
        {"03-15-27", 1, "03-15-27"},
        {"1-2-3", 0, "1-2-3"},
        {"Mon 03-15-27", 0, "\"Mon 03,15,27\""},
        {"Mon 03-15-27", 1, "\"Mon 03-15-27\""},
        {"a b", 3, "\"a b\""},
        {"say \"hi\"", 1, "\"say \"hi\"\""},   // text files keep quotes as they are
        {"say\"hi\"", 0, "\"say\"\"hi\"\"\""}, // comma files double them
        {"1,234", 0, "\"1,234\""},
        {"03-15-27", 0, "03:15:27", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ExportCellText(QString::fromLatin1(c.cell), c.pairs ? dashToSlash : tReplacePairs{}, c.separator),
            QString::fromLatin1(c.written))
            << c.cell;
}

TEST(ExportRules, FileTextTakesTheSelectedRowsAndColumns) {
    auto cell = [](int col, int row) { return QStringLiteral("r%1c%2").arg(row).arg(col); };
    tExportSettings s;
    EXPECT_EQ(BuildExportText(s, 2, 3, cell), QStringLiteral("r1c0,r1c1\r\nr2c0,r2c1\r\n"));
    s.Headings = true;
    s.Separator = 2;
    s.Rows = QStringLiteral("0,2");
    s.Columns = QStringLiteral("0..3");
    s.ExceptColumns = QStringLiteral("1");
    EXPECT_EQ(BuildExportText(s, 5, 4, cell), QStringLiteral("r0c0-r0c2-r0c3\r\nr2c0-r2c2-r2c3\r\n"));
    s.Rows = QStringLiteral("0..0");
    EXPECT_EQ(BuildExportText(s, 5, 4, cell), QString());
    // No column left is nothing at all, not a line per row.
    s.Rows = QStringLiteral("0..3");
    s.Columns = QStringLiteral("1");
    EXPECT_EQ(BuildExportText(s, 5, 4, cell), QString());
    s.Columns = QStringLiteral("7..9");
    s.ExceptColumns.clear();
    EXPECT_EQ(BuildExportText(s, 5, 4, cell), QString());
    EXPECT_EQ(ExportExtension(0), QStringLiteral(".csv"));
    EXPECT_EQ(ExportExtension(3), QStringLiteral(".txt"));
}

// A grid that hands its ASCII cells over as bytes gets the file the QString way writes, for every separator
// and replacement; cells the bytes cannot carry (non-ASCII, markup, a pair bringing in non-ASCII) are asked
// for again.
TEST(ExportRules, CellsGivenAsBytesWriteTheSameFile) {
    const QStringList cells{
        QStringLiteral("  7  "),         QStringLiteral("03-15-27"),     QStringLiteral("1-2-3"),
        QStringLiteral("Mon 03-15-27"),  QStringLiteral("a b"),          QStringLiteral("say \"hi\""),
        QStringLiteral("1,234"),         QStringLiteral("x\ry z"),       QStringLiteral("\t\v pad\f\n"),
        QString(),                       QStringLiteral(" "),            QStringLiteral("a-b"),
        QStringLiteral("-01--02-"),      QStringLiteral("<b>1</b>-2"),   QStringLiteral("x>y"),
        QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00a0 12 \u00a0"), QStringLiteral("\"a\",b"),
        QStringLiteral("12 "),           QStringLiteral("x-09-10-y"),   QStringLiteral("a\nb,c"),
        QStringLiteral("\x1f 5 \x1c"),
    };
    const int cols = 3, rows = int(cells.size() + cols - 1) / cols + 1;
    auto text = [&](int col, int row) { return cells.value((row - 1) * cols + col); };
    int asked = 0;
    const tExportCellBytes bytes = [&](int col, int row, std::string& out) {
        const QString t = text(col, row);
        for (const QChar c : t)
            if (c.unicode() >= 0x80) return false;
        out += t.toStdString();
        ++asked;
        return true;
    };
    for (const char* replace : {"", "-/: ,/;", "x/y y/x \"/'", "a/\u00e9", "\u00e9/e", "7/ 1/\t"}) {
        for (int separator = 0; separator < 4; ++separator) {
            tExportSettings s;
            s.Separator = separator;
            s.Replace = QString::fromUtf8(replace);
            const QByteArray expected = BuildExportUtf8(s, cols, rows, text);
            asked = 0;
            EXPECT_EQ(BuildExportUtf8(s, cols, rows, text, bytes), expected)
                << "separator " << separator << ", pairs " << replace;
            EXPECT_GT(asked, 15);
        }
    }
}

// Rows written in blocks on several threads give the file one thread writes: in order, with the cells a
// worker cannot write written afterwards in their places, for every selection of rows.
TEST(ExportRules, RowsWrittenOnThreadsJoinInOrder) {
    const int cols = 4, rows = 600;
    auto text = [](int col, int row) {
        if (row == 0) return QStringLiteral("Head %1").arg(col);
        if (col == 2 && row % 37 == 0)
            return QStringLiteral("\u00e9t\u00e9 %1").arg(row); // only the grid has it
        return QStringLiteral("%1-%2 ").arg(row, 2, 10, QLatin1Char('0')).arg(col * row % 23);
    };
    // The calling thread's writer leaves the headings to the grid; the workers' also rows ending in 5.
    auto writer = [text](bool worker) -> tExportCellBytes {
        return [text, worker](int col, int row, std::string& out) {
            if (row == 0 || (worker && row % 10 == 5)) return false;
            const QString t = text(col, row);
            for (const QChar c : t)
                if (c.unicode() >= 0x80) return false;
            out += t.toStdString();
            return true;
        };
    };
    std::atomic<int> made{0};
    const tExportCellBytesMaker workers = [&] {
        ++made;
        return writer(true);
    };
    for (const char* rules :
         {"1;comma;all;all;;", "0;tab;all;1,3;;0/o", "1;space;33..410;all;;", "1;comma;0,5,15,99;all;;"}) {
        const tExportSettings s = ParseExportSettings(QString::fromLatin1(rules));
        const QByteArray one = BuildExportUtf8(s, cols, rows, text, writer(false));
        ASSERT_FALSE(one.isEmpty()) << rules;
        EXPECT_EQ(one, BuildExportUtf8(s, cols, rows, text));
        for (const int blockRows : {1, 7, 64}) {
            made = 0;
            EXPECT_EQ(BuildExportUtf8(s, cols, rows, text, writer(false), workers,
                                      {.threads = 4, .blockRows = blockRows}),
                      one)
                << rules << ", blocks of " << blockRows;
            EXPECT_EQ(made, 4) << "a writer for each thread";
        }
    }

    // A writer that fails stops the export with its error, on the calling thread.
    const tExportCellBytesMaker failing = [] {
        return [](int, int row, std::string&) -> bool {
            if (row == 300) throw std::runtime_error("no memory");
            return false;
        };
    };
    EXPECT_THROW(
        BuildExportUtf8(tExportSettings{}, cols, rows, text, {}, failing, {.threads = 3, .blockRows = 16}),
        std::runtime_error);
}

} // namespace
