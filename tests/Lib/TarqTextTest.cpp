// Text pieces, fields, tags, searching, word wrap, number lists and colour names.
#include "TarqUtils.h"
#include "cnfigini.h"

#include <gtest/gtest.h>

namespace {

// Test texts are read as UTF-8. QString treats null and empty as equal in comparisons, so
// expecting S("") or QString() checks the same thing.
QString S(const char* s) {
    return QString::fromUtf8(s);
}

TEST(Text, PiecesAndDelimiters) {
    EXPECT_EQ(TextAfterLast(S("c:\\data\\lotto.hvh"), u'\\'), S("lotto.hvh"));
    EXPECT_EQ(TextAfterLast(S("lotto.hvh"), u'\\'), S("lotto.hvh"));
    EXPECT_EQ(TextAfterLast(S("dir\\"), u'\\'), QString());
    EXPECT_EQ(TextBefore(S("key=value=x"), u'='), S("key"));
    EXPECT_EQ(TextBefore(S("key"), u'='), S("key"));

    struct Case {
        const char* text;
        const char* pair;
        const char* between;
        const char* bracketed;
    };
    // The two functions differ when the closing mark is missing: TextBetween runs to the end of
    // the text, BracketedText gives nothing. With a pair of one character TextBetween uses it as
    // both opening and closing mark, while BracketedText runs on past the second one.
    const Case cases[] = {
        {"a(bc)d", "()", "bc", "bc"},
        {"a(bc", "()", "bc", ""},
        {"a()d", "()", "", ""},
        {"abc", "()", "", ""},
        {"x)y(z)", "()", "z", ""}, // the whole text's first ")" stands before the "("
        {"say 'hi' now", "'", "hi", "hi' now"},
        {"'", "'", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextBetween(S(c.text), S(c.pair)), S(c.between)) << c.text;
        EXPECT_EQ(BracketedText(S(c.text), S(c.pair)), S(c.bracketed)) << c.text;
    }

    QString t = S("  Ohio  (OH) rest");
    // The piece is returned and removed from t together with its brackets, and the blanks around
    // the gap shrink to one. Empty brackets, as in the next case, leave the text untouched.
    EXPECT_EQ(CutBetween(t, S("()")), S("OH"));
    EXPECT_EQ(t, S("Ohio rest"));
    t = S("Ohio ()");
    EXPECT_EQ(CutBetween(t, S("()")), QString());
    EXPECT_EQ(t, S("Ohio ()"));

    EXPECT_EQ(Unquote(S("  \"a b\" c ")), S("a b"));
    // An opening quote without a partner takes the rest of the text, with the trailing blank
    // trimmed.
    EXPECT_EQ(Unquote(S(" x\"open ")), S("open"));
    EXPECT_EQ(Unquote(S("  plain  ")), S("plain"));

    t = S("ab");
    // The NUL has to be appended as a QChar, because S() takes a C string and would end at it.
    t.append(QChar(u'\0')).append(S("cd"));
    TrimAtNul(t);
    EXPECT_EQ(t, S("ab"));
    EnsureTrailingChar(u'/', t);
    // The second call must add nothing, since the character is already there. Empty text stays
    // empty, so an empty path does not turn into "/".
    EnsureTrailingChar(u'/', t);
    EXPECT_EQ(t, S("ab/"));
    t.clear();
    EnsureTrailingChar(u'/', t);
    EXPECT_EQ(t, QString());
    // The result is the index of the line break, or the text length when no break follows.
    EXPECT_EQ(LineEndOf(u"ab\r\ncd", 0), 2);
    EXPECT_EQ(LineEndOf(u"ab\r\ncd", 4), 6);
}

TEST(Text, FieldsAndTokens) {
    struct Case {
        const char* line;
        int n;
        const char* field;
    };
    // Fields count from 1 and just the first line is looked at. A number past the last field
    // returns the last one, so field 5 of a;b;c is c.
    const Case lines[] = {
        {"a;b;c", 1, "a"},    {"a;b;c", 2, "b"}, {"a;b;c", 5, "c"}, {"a;b;c\r\nd;e", 3, "c"},
        {"a;b\nc;d", 4, "b"}, {";x", 1, ""},     {"", 2, ""},
    };
    for (const Case& c : lines)
        EXPECT_EQ(FieldOfLine(QString::fromUtf8(c.line), u';', c.n), S(c.field)) << c.line << c.n;

    // Past the last field QuotedField returns empty text, unlike FieldOfLine. Separators inside
    // quotes belong to the field, blanks outside the quotes are dropped, and an unclosed quote
    // runs to the end.
    const Case quoted[] = {
        {"1,\"Smith, John\",3", 2, "Smith, John"},
        {"1,\"Smith, John\",3", 3, "3"},
        {"1, \"a,b\" ,3", 2, "a,b"},
        {"1,2", 3, ""},
        {"1,,3", 2, ""},
        {"\"unclosed,rest", 1, "unclosed,rest"},
    };
    for (const Case& c : quoted)
        EXPECT_EQ(QuotedField(S(c.line), u',', c.n), S(c.field)) << c.line << c.n;

    QString text = S("alpha, beta,gamma");
    QString head;
    SplitFirst(text, S(", "), head);
    EXPECT_EQ(head, S("alpha"));
    EXPECT_EQ(text, S("beta,gamma"));
    // Without the separator the whole text becomes the head and the rest is emptied, so a loop
    // that runs until the text is empty comes to an end.
    SplitFirst(text, S(";"), head);
    EXPECT_EQ(head, S("beta,gamma"));
    EXPECT_EQ(text, QString());

    text = S("  one ,  two;three");
    QString token;
    // The second argument is a set of characters, each of which ends a token. Leading blanks are
    // skipped but trailing ones stay in the token, hence "one " with its blank.
    NextToken(text, S(",;"), token);
    EXPECT_EQ(token, S("one "));
    EXPECT_EQ(text, S("two;three"));
    NextToken(text, S(",;"), token);
    NextToken(text, S(",;"), token);
    EXPECT_EQ(token, S("three"));
    EXPECT_EQ(text, QString());

    text = S("No. 12 - 1,005;x;");
    // Cuts the text at the delimiter and reads the piece loosely, so "No. 12 " gives 12. A piece
    // without digits, like the x below, gives 0 but is consumed all the same.
    EXPECT_EQ(NextInteger(text, S("-")), 12);
    EXPECT_EQ(NextInteger(text, S(";")), 1005);
    EXPECT_EQ(NextInteger(text, S(";")), 0);
    EXPECT_EQ(text, QString());

    // Starts at a value the search cannot return, which shows that the position is written as well
    // as returned. Positions count from 1, and 0 means not found.
    int pos = -1;
    EXPECT_EQ(PosOut(S("cd"), S("abcdcd"), pos), 3);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(PosOut(S("x"), S("abc"), pos), 0);
}

TEST(Text, SearchingBackwards) {
    EXPECT_EQ(LastPos(S("ab"), S("abxab")), 4);
    EXPECT_EQ(LastPos(S("abc"), S("ab")), 0);
    EXPECT_EQ(LastPos(S("q"), S("ab")), 0);
    EXPECT_EQ(FindLast(S("b"), S("abxab")), 5);

    int end = 0; // out of range: the whole text
    EXPECT_EQ(FindLastNoCase(S("AB"), S("abxab"), end, 0), 4);
    EXPECT_EQ(end, 4);
    // The variable is both the search limit and the place where the found position is stored, so
    // it has to be set again before the next search.
    end = 5;
    EXPECT_EQ(FindLastNoCase(S("ab"), S("abxaB"), end, 1), 4);
    end = 4; // the occurrence at 4 would end at 5
    EXPECT_EQ(FindLastNoCase(S("ab"), S("abxab"), end, 1), 1);
    // With 2 as the last argument the occurrence has to end exactly at the limit: the one at 4
    // ends at 5 and is found. At limit 3 the one at 1 would fit, but it ends at 2, so the result
    // is 0.
    end = 5;
    EXPECT_EQ(FindLastNoCase(S("ab"), S("abxab"), end, 2), 4);
    end = 3;
    EXPECT_EQ(FindLastNoCase(S("ab"), S("abxab"), end, 2), 0);
    EXPECT_EQ(end, 0);
}

TEST(Text, ReplaceAllTextContinuesAfterEachReplacement) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    // The search goes on behind the inserted text. Starting over would not end for "|" replaced by
    // "||", and would turn aab into b instead of ab. An empty search text changes nothing.
    const Case cases[] = {
        {"a\"b\"c", "\"", "|", "a|b|c"}, {"a|b", "|", "||", "a||b"}, // the replacement holds the searched
                                                                     // text
        {"aab", "ab", "b", "ab"}, // a new occurrence made by a replacement stays
        {"xxxx", "xx", "x", "xx"},       {"abc", "", "-", "abc"},    {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllText(S(c.text), S(c.search), S(c.replacement)), S(c.expected)) << c.text;
    EXPECT_EQ(ReplaceChar(S("a-b-c"), u'-', u'+'), S("a+b+c"));
}

TEST(Text, ProperCaseAndStripTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    // An apostrophe and the digit 0 start a new word, a hyphen and the digit 9 do not: ab0cd
    // becomes Ab0Cd, ab9cd stays Ab9cd.
    const Case proper[] = {
        {"NEW YORK", "New York"}, {"mc-donald", "Mc-donald"}, {"o'neil", "O'Neil"},
        {"ab0cd", "Ab0Cd"},       {"ab9cd", "Ab9cd"},         {"", ""},
    };
    for (const Case& c : proper)
        EXPECT_EQ(ProperCase(S(c.in)), S(c.out)) << c.in;

    // The results match a running count of "<" minus ">", where text is kept while the count is
    // zero. In a<<b>x>c the x still stands at count 1 and is dropped; in a<b the tag is not closed
    // and hides the rest.
    const Case tags[] = {
        {"<b>10</b>", "10"}, {"a<font face=\"x\">b</font>c", "abc"},
        {"a<<b>x>c", "ac"},  {"1<br>2", "12"},
        {"a>b<c", "ac"}, // a stray ">" hides up to the next "<"
        {"a<b", "a"},        {"plain", "plain"},
    };
    for (const Case& c : tags)
        EXPECT_EQ(StripTags(S(c.in)), S(c.out)) << c.in;
}

TEST(Text, WrapToWidth) {
    // Every character 10 pixels wide, so a width of 55 holds five characters.
    const auto width = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // The blank at a break is dropped, and CR LF or a lone CR counts as one line break. A word too
    // long for a line starts on a new one, and its last piece can share a line with the next word.
    // A width below one character still takes one per line, otherwise wrapping could not advance.
    const Case cases[] = {
        {"aa bb cc", 55, "aa bb\ncc"},
        {"aa bb cc", 80, "aa bb cc"},
        {"one\r\ntwo\rthree four", 100, "one\ntwo\nthree four"},
        {"abcdefghijkl xy", 55, "abcde\nfghij\nkl xy"},
        {"ab abcdefgh", 55, "ab\nabcde\nfgh"},
        {"", 55, ""},
        {"abc", 5, "a\nb\nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapToWidth(width, S(c.text), c.width), S(c.expected)) << c.text;

    // A long word without blanks is cut into full lines without measuring every prefix of what is left.
    qsizetype measured = 0;
    const auto counting = [&](const QString& s) {
        measured += s.size();
        return width(s);
    };
    const QString word(597, u'x');
    const QStringList pieces = WrapToWidth(counting, word + S(" yz"), 55).split(u'\n');
    ASSERT_EQ(pieces.size(), 120);
    EXPECT_EQ(pieces.last(), S("xx yz"));
    // The limit is 11,940 characters. Measuring the whole remaining word once per line would
    // already come to 35,938, so such a change fails here.
    EXPECT_LT(measured, 20 * word.size());
}

TEST(Text, NumberLists) {
    struct Case {
        const char* text;
        tIntArray values;
    };
    // A minus both ends the previous number and starts the next: 12-13 gives 12 and -13. Standing
    // alone between blanks it counts as a 0, and so does the empty place after a trailing comma.
    // Empty text gives an empty list.
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}},  {"1,2,", {1, 2, 0}},          {"-4", {-4}}, {"", {}}, {"7 - 8", {7, 0, 8}},
        {" 12-13", {12, -13}}, {"-2147483648", {INT32_MIN}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToIntArray(S(c.text)), c.values) << c.text;
    // One above the largest 32-bit integer throws here, whereas ParseLooseInteger would keep the
    // low bits.
    EXPECT_THROW(TextToIntArray(S("2147483648")), IntegerOverflowError);
    EXPECT_THROW(TextToIntArray(S("1,99999999999999999999999")), IntegerOverflowError);

    EXPECT_EQ(IntArrayToText({3, -1, 20}), S("3,-1,20"));
    EXPECT_EQ(IntArrayToText({}), QString());
    EXPECT_EQ(TextToIntArray(IntArrayToText({5, 0, -7})), (tIntArray{5, 0, -7}));

    // A minus is a plain separator for bytes, and 333, too large for one byte, comes out as 33 and
    // 3.
    EXPECT_EQ(TextToByteArray(S("1-22 333,x4")), (tArrayOfByte{1, 22, 33, 3, 4}));
    QString many;
    for (int i = 0; i < 300; ++i)
        many += S("7,");
    // 300 numbers go in and the list stops at 255 entries without an error.
    EXPECT_EQ(TextToByteArray(many).size(), 255u);

    // Bits are numbered from 1, so bits 0, 2 and 31 of the mask are listed as 1, 3 and 32.
    EXPECT_EQ(BitMaskToText(0x80000005u), S("1,3,32"));
    EXPECT_EQ(BitMaskToText(0), QString());
}

TEST(Text, ColourNames) {
    struct Case {
        const char* name;
        TColor color;
    };
    // Red stands in the lowest byte and blue in the third, the reverse of the usual RRGGBB
    // notation: Red is 0x0000FF and Teal, green plus blue, is 0x808000.
    const Case named[] = {{"Teal", 0x808000},       {"MedGray", 0xA4A0A0}, {"SkyBlue", 0xF0CAA6},
                          {"Red", 0x0000FF},        {"Black", 0},          {"White", 0xFFFFFF},
                          {"MoneyGreen", 0xC0DCC0}, {"Cream", 0xF0FBFF}};
    for (const Case& c : named) {
        EXPECT_EQ(ColorToName(c.color), S(c.name));
        EXPECT_EQ(ColorFromName(S(c.name).toUpper()), c.color) << c.name;
        EXPECT_EQ(ColorFromName(S(c.name).toLower()), c.color) << c.name;
    }
    EXPECT_EQ(ColorToName(0x123456), S("$00123456"));
    EXPECT_EQ(ColorToName(0x1FFFFFFF), S("$1FFFFFFF"));
    EXPECT_EQ(ColorFromName(S("$00123456")), 0x123456u);
    EXPECT_EQ(ColorFromName(S("$abc")), 0xABCu);
    // An unknown or empty name gives 0, which is also the value of Black, so the result does not
    // show a failed lookup.
    EXPECT_EQ(ColorFromName(S("Mauve")), 0u);
    EXPECT_EQ(ColorFromName(QString()), 0u);
}

TEST(Text, FontRecords) {
    tFontSetting record{S("Arial"), 10, fsBold | fsItalic, 0x0000FF};
    EXPECT_EQ(FontRecordText(record), S("Arial 10 pt Bold Italic Red"));
    // Underline is a valid style bit but does not appear in the text. A colour without a name is
    // written as its hex value.
    record.Style = fsItalic | fsUnderline;
    record.Color = 0x123456;
    EXPECT_EQ(FontRecordText(record), S("Arial 10 pt Italic $00123456"));
    record.Style = fsBold;
    EXPECT_EQ(FontRecordText(record), S("Arial 10 pt Bold $00123456"));

    tFontData font;
    FontFromRecord(record, font);
    EXPECT_EQ(font, (tFontData{S("Arial"), 10, fsBold, 0x123456}));

    // The name has 72 characters and comes back with 50: the 13 of "Courier New X" and 37 more. It
    // is also put in proper case, so a converted name may differ from the original. Size, style
    // and colour still come from the record above.
    font.name = S("COURIER NEW ") + QString(60, u'x');
    const tFontSetting back = FontToRecord(font);
    EXPECT_EQ(back.Name, S("Courier New X") + QString(37, u'x'));
    EXPECT_EQ(back.Size, 10);
    EXPECT_EQ(back.Style, fsBold);
    EXPECT_EQ(back.Color, 0x123456);
}

TEST(Text, NumericGeometry) {
    EXPECT_TRUE(IsGridCell(3, 2, 0, 0));
    EXPECT_TRUE(IsGridCell(3, 2, 2, 1));
    // Column and row count from 0, so with 3 columns the last valid one is 2.
    EXPECT_FALSE(IsGridCell(3, 2, 3, 1));
    EXPECT_FALSE(IsGridCell(3, 2, 0, -1));
    EXPECT_TRUE(PointInRect(10, 20, 10, 20, 30, 40));
    // The right and bottom edges belong to the rectangle, unlike the grid limits above. One pixel
    // further is outside.
    EXPECT_TRUE(PointInRect(30, 40, 10, 20, 30, 40));
    EXPECT_FALSE(PointInRect(31, 40, 10, 20, 30, 40));
    EXPECT_FALSE(PointInRect(10, 19, 10, 20, 30, 40));
}

} // namespace
