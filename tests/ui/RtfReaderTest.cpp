// The rich-text reader: text and formats of small documents, and damaged or hostile input.
#include "RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The document's text with its paragraphs joined by "\n", other characters as they are.
QString plainText(const QTextDocument& doc) {
    // The raw text is used because toPlainText would turn U+00A0 into a space and U+2028 into a
    // newline, which the escape and line-break cases need to tell apart.
    return doc.toRawText().replace(QChar(0x2029), QLatin1Char('\n'));
}

// The character format at a position of the plain text (the character after it).
QTextCharFormat formatAt(QTextDocument& doc, int pos) {
    // QTextCursor::charFormat describes the character before the cursor, hence the step of one.
    // For "bold" in "a bold c" the index is 2, and a cursor at 3 reports the format of the "b".
    QTextCursor c(&doc);
    c.setPosition(pos + 1);
    return c.charFormat();
}

// The cases fill this by position, so a new field belongs at the end or every row shifts. The
// defaults describe unformatted 11 point text from a sound document, and a row only spells out
// fields up to the last one that differs.
struct RtfCase {
    const char* what;
    QString rtf;
    QString text;       // the document's plain text (paragraphs joined by "\n")
    QString probe = {}; // a piece of the text whose first character's format is checked ('' for none)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 11;
    QColor color = {}; // invalid: the default colour
    bool sound = true; // not damaged
};

class RtfRead : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfRead, TextAndFormat) {
    const RtfCase& c = GetParam();
    QTextDocument doc;
    // Damaged input returns false but still has to deliver the text read so far, so the text is
    // compared in either case.
    EXPECT_EQ(ui::ReadRtf(c.rtf, doc), c.sound);
    EXPECT_EQ(plainText(doc), c.text);
    if (QString(c.probe).isEmpty()) return;
    // Finds the first occurrence only, so a probe must not appear earlier in the text with another
    // format.
    const int at = plainText(doc).indexOf(c.probe);
    ASSERT_GE(at, 0);
    const QTextCharFormat f = formatAt(doc, at);
    EXPECT_EQ(f.fontWeight() == QFont::Bold, c.bold);
    EXPECT_EQ(f.fontItalic(), c.italic);
    EXPECT_EQ(f.fontUnderline(), c.underline);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), c.size);
    // Without an expected colour the format must carry no brush at all; an explicit black would
    // fail.
    if (c.color.isValid())
        EXPECT_EQ(f.foreground().color(), c.color);
    else
        EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
}

// The outer group is left open, so each sound case adds the closing brace itself. The colour table
// starts with an empty entry, which makes index 0 the default, 1 red and 2 navy.
const QString kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}";

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfRead,
    ::testing::Values(
        RtfCase{"plain text stays as it is", "Just text {not rtf}", "Just text {not rtf}", "Just"},
        RtfCase{"tables skipped, paragraphs", kHead + "\\f0 One\\par Two\\par}", "One\nTwo\n", "Two"},
        RtfCase{"bold on and off", kHead + "a \\b bold\\b0  c}", "a bold c", "bold", true},
        RtfCase{"bold ends with its group", kHead + "{\\b x}y}", "xy", "y"},
        RtfCase{"italic", kHead + "\\i it}", "it", "it", false, true},
        RtfCase{"underline and ulnone", kHead + "\\ul u\\ulnone n}", "un", "n"},
        RtfCase{"underline", kHead + "\\ul u\\ulnone n}", "un", "u", false, false, true},
        RtfCase{"font size in half points", kHead + "\\fs40 big}", "big", "big", false, false, false, 20},
        RtfCase{"colour from the table", kHead + "\\cf2 navy}", "navy", "navy", false, false, false, 11,
                QColor(0, 0, 128)},
        RtfCase{"colour 0 is the default", kHead + "\\cf1 r\\cf0 d}", "rd", "d"},
        RtfCase{"colour beyond the table is the default", kHead + "\\cf99 x}", "x", "x"},
        RtfCase{"plain resets", kHead + "\\b\\i\\fs30\\cf1 a\\plain b}", "ab", "b"},
        RtfCase{"hex character in Windows-1252", kHead + "caf\\'e9 \\'93q\\'94}", "caf\u00e9 \u201cq\u201d"},
        RtfCase{"unicode with its fallback skipped", kHead + "\\u8364?x\\uc2\\u8212\\'97\\'97y}",
                "\u20acx\u2014y"},
        RtfCase{"negative unicode", kHead + "\\u-4064?}", QString(QChar(0xF020))},
        RtfCase{"escapes", kHead + "\\{a\\}\\\\b\\~c}", "{a}\\b\u00a0c"},
        RtfCase{"starred destination skipped", kHead + "{\\*\\generator Writer;}x{\\*\\unknown y}z}", "xz"},
        RtfCase{"field shows its result only",
                kHead + "{\\field{\\*\\fldinst HYPERLINK \"http://a.example\"}{\\fldrslt link}}}", "link"},
        RtfCase{"info and pictures skipped", kHead + "{\\info{\\title T}}{\\pict 0a0b}ok}", "ok"},
        RtfCase{"line and tab", kHead + "a\\tab b\\line c}", "a\tb\u2028c"},
        RtfCase{
            "missing closing brace", kHead + "{\\b open", "open", "open", true, false, false, 11, {}, false},
        RtfCase{"extra closing brace", kHead + "a}}b", "ab", {}, false, false, false, 11, {}, false},
        RtfCase{"cut inside a hex escape", kHead + "a\\'4", "a", {}, false, false, false, 11, {}, false},
        RtfCase{"huge numbers are bounded", kHead + "\\fs99999999999999 x\\cf88888888888 y}", "xy", "x",
                false, false, false, 200},
        RtfCase{"overlong control word", kHead + "\\" + QString(5000, 'q') + " z}", "z"}),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return "case" + std::to_string(info.index); });

// The closing braces match the 100000 opened groups exactly, so " end" belongs to the outer group
// again. It survives only if groups past the depth bound are still counted while their text is
// dropped; at most 64 of the x characters may remain.
TEST(RtfReader, DeepNestingIsBoundedAndKeepsTheText) {
    QString rtf = "{\\rtf1 start";
    for (int i = 0; i < 100000; ++i)
        rtf += "{x";
    for (int i = 0; i < 100000; ++i)
        rtf += "}";
    rtf += " end}";
    QTextDocument doc;
    EXPECT_FALSE(ui::ReadRtf(rtf, doc));
    const QString text = plainText(doc);
    EXPECT_TRUE(text.startsWith("start"));
    EXPECT_TRUE(text.endsWith(" end"));
    EXPECT_LE(text.count('x'), 64);
}

TEST(RtfReader, InputBeyondTheLimitIsCut) {
    QTextDocument doc;
    ui::tRtfLimits limits;
    // The limit counts markup as well as text: the opening brace, \rtf1 and its space take 7 of
    // the 20 characters, leaving 13, which are the letters a to m.
    limits.MaxChars = 20;
    EXPECT_FALSE(ui::ReadRtf("{\\rtf1 abcdefghijklmnopqrstuvwxyz}", doc, 11, limits));
    EXPECT_EQ(plainText(doc), "abcdefghijklm");
}

// Many formatted runs: the document is built as one edit without an undo step per run (the steps and
// relayouts made the time grow with the square of the runs), and its own undo setting stays as it was.
TEST(RtfReader, ManyRunsLeaveNoUndoStepsAndKeepTheirFormats) {
    // Both spellings give the same text and formats, once by switching bold off and once by
    // closing its group.
    for (const QString& piece : {QStringLiteral("\\b x\\b0 y"), QStringLiteral("{\\b x}y")}) {
        SCOPED_TRACE(qPrintable(piece));
        QTextDocument doc;
        ASSERT_TRUE(doc.isUndoRedoEnabled());
        EXPECT_TRUE(ui::ReadRtf(QStringLiteral("{\\rtf1 ") + piece.repeated(2000) + QLatin1Char('}'), doc));
        EXPECT_EQ(doc.availableUndoSteps(), 0);
        EXPECT_TRUE(doc.isUndoRedoEnabled());
        EXPECT_EQ(plainText(doc), QStringLiteral("xy").repeated(2000));
        // The pieces alternate a bold x at even positions with a normal y at odd ones, so 2000 and
        // 2001 check one pair in the middle of the 4000 characters.
        EXPECT_EQ(formatAt(doc, 2000).fontWeight(), QFont::Bold);
        EXPECT_EQ(formatAt(doc, 2001).fontWeight(), QFont::Normal);
    }
}

} // namespace
