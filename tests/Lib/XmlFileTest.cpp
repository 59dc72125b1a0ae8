// Tests of the small XML document: its writing layout, its lenient parser, damaged input and node edits.
#include "uXML.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lets expected texts be written with plain \n. The text must not hold \r\n already, since its \n
// would gain a second \r.
QString crlf(QString text) {
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

TEST(XmlFile, WritesTheFixedLayoutAndReadsItBackUnchanged) {
    tXmlFile doc;
    tXmlNode* root = doc.AddNode(nullptr, "hvhinfo", "");
    doc.AddAttribute(root, "browser", "firefox");
    tXmlNode* file = doc.AddNode(root, "file", "fl6of53");
    doc.AddNode(file, "link", "https://a.example/fl");
    tXmlNode* second = doc.AddNode(file, "link", "https://b.example/x?y=1");
    doc.AddAttribute(second, "browser", "chromium");
    tXmlNode* two = doc.AddNode(root, "file", "ny");
    doc.AddAttribute(two, "a", "1");
    doc.AddAttribute(two, "b", "two words");
    // One attribute stays on the line of its tag, while two or more take a line each. An element
    // with text alone closes on the same line; children or several attributes move the end tag to
    // a line of its own, as for "ny". No line break follows the root.
    const QString expected = crlf("<hvhinfo browser=\"firefox\">\n"
                                  "  <file>fl6of53\n"
                                  "    <link>https://a.example/fl</link>\n"
                                  "    <link browser=\"chromium\">https://b.example/x?y=1</link>\n"
                                  "  </file>\n"
                                  "  <file\n"
                                  "    a=\"1\"\n"
                                  "    b=\"two words\">ny\n"
                                  "  </file>\n"
                                  "</hvhinfo>");
    EXPECT_EQ(doc.SaveToText(), expected);

    tXmlFile again;
    ASSERT_TRUE(again.LoadFromText(expected)) << again.ErrorText().toStdString();
    EXPECT_EQ(again.SaveToText(), expected);
    // Building the tree while loading must not count as a change.
    EXPECT_FALSE(again.Modified());
    EXPECT_EQ(again.GetAttribute(again.Root()->FirstChild()->LastChild(), "browser"), "chromium");
}

TEST(XmlFile, ParsesTheLenientSubset) {
    struct Case {
        const char* what;
        const char* input;
        const char* written;
    };
    // The inputs use plain \n while the written form is compared with \r\n. A self-closing element
    // comes back with an end tag and its values in quotes. Of the three l children, "u" is dropped
    // as equal to "U", which keeps its place and spelling.
    const Case cases[] = {
        {"self-closing element and unquoted value", "<a><b x=1 y=\"p q\"/>\n</a>",
         "<a>\n  <b\n    x=\"1\"\n    y=\"p q\">\n  </b>\n</a>"},
        {"comments are kept apart and not written", "<!-- head --><a>t<!-- x > y --></a>", "<a>t</a>"},
        {"prolog and doctype are skipped", "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a>t</a>", "<a>t</a>"},
        {"mismatched end tag is ignored", "<a><b>u</c></b></a>", "<a>\n  <b>u</b>\n</a>"},
        {"trailing blanks of a text go, leading ones stay", "<a>  t \r\n </a>", "<a>  t</a>"},
        {"entities are text as it stands", "<a>x &amp; y</a>", "<a>x &amp; y</a>"},
        {"same name and text ignoring case is one child", "<a><l>U</l><l>u</l><l>v</l></a>",
         "<a>\n  <l>U</l>\n  <l>v</l>\n</a>"},
        {"anything after the root is ignored", "<a>t</a><b>u</b>", "<a>t</a>"},
    };
    for (const Case& c : cases) {
        tXmlFile doc;
        EXPECT_TRUE(doc.LoadFromText(QString::fromUtf8(c.input)))
            << c.what << ": " << doc.ErrorText().toStdString();
        EXPECT_EQ(doc.SaveToText(), crlf(QString::fromUtf8(c.written))) << c.what;
    }
    tXmlFile doc;
    ASSERT_TRUE(doc.LoadFromText("<a>t<!-- note --></a>"));
    // A comment belongs to the element it stands in, with its blanks, though saving leaves it out.
    EXPECT_EQ(doc.Root()->Comments(), QStringList{" note "});
}

TEST(XmlFile, DamagedTextIsReportedAndKeptAsFarAsItGoes) {
    struct Case {
        const char* what;
        QString input;
        int line;
        int elements; // elements kept below the root
    };
    QString deep;
    // Far deeper than a parser that calls itself for each level could be trusted to go; it has to
    // stop with an error and not exhaust the stack.
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("<d>");
    // An element counts once its start tag is complete: in the truncated document the open second
    // b is kept, which makes 2, but the unfinished c is not. Only direct children of the root are
    // counted, so the deep nesting gives 1.
    const Case cases[] = {
        {"tag not closed", "<a>\n<b>x</b>\n<c", 3, 1},
        {"truncated document", "<a>\n<b>x</b>\n<b>y", 3, 2},
        {"binary data", QString("<a>x") + QChar(0) + "</a>", 1, 0},
        {"no element at all", "just text", 1, 0},
        {"comment not closed", "<a><b/>\n<!-- open", 2, 1},
        {"nesting too deep", deep, 1, 1},
    };
    for (const Case& c : cases) {
        tXmlFile doc;
        EXPECT_FALSE(doc.LoadFromText(c.input)) << c.what;
        EXPECT_TRUE(doc.ErrorText().contains(QStringLiteral("line %1:").arg(c.line)))
            << c.what << ": " << doc.ErrorText().toStdString();
        EXPECT_EQ(doc.Root() ? doc.Root()->ChildCount() : 0, c.elements) << c.what;
        // This includes the document without any root.
        doc.SaveToText(); // whatever was kept can be written
    }
}

TEST(XmlFile, NodeAndAttributeEdits) {
    tXmlFile doc;
    tXmlNode* root = doc.AddNode(nullptr, "r", "");
    tXmlNode* link = doc.AddNode(root, "link", "HTTP://A");
    // AddNode hands back an existing child instead of making a second one, so a caller may get a
    // node that already has attributes and children.
    EXPECT_EQ(doc.AddNode(root, "link", "http://a"), link) << "same text ignoring case";
    EXPECT_EQ(doc.AddNode(root, "link", ""), link) << "no text matches any child of that name";
    tXmlNode* other = doc.AddNode(root, "link", "http://b");
    EXPECT_NE(other, link);
    EXPECT_EQ(doc.FindChild(root, "link", "HTTP://b"), other);
    EXPECT_EQ(doc.FindChild(root, "Link", ""), nullptr) << "names compare exactly";

    doc.SetAttribute(link, "browser", "x");
    // Either call replaces the value of a name already present, so one attribute remains. An empty
    // value, as set below, removes it.
    doc.AddAttribute(link, "browser", "y");
    EXPECT_EQ(link->Attributes().size(), 1);
    EXPECT_EQ(doc.GetAttribute(link, "browser"), "y");
    doc.SetAttribute(link, "browser", "");
    EXPECT_TRUE(link->Attributes().isEmpty());

    // The empty text goes to the first child of that name, which is link, not other.
    doc.SetChildText(root, "link", "");
    EXPECT_EQ(link->Text(), " ") << "an empty text is kept as one blank";
    doc.SetChildText(root, "note", "n");
    EXPECT_EQ(doc.FindChildByName(root, "note")->Text(), "n") << "a missing child is added";

    doc.RemoveNode(link);
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->FirstChild(), other);
    // The list names only one of the two children. Those listed come first and the rest follow, so
    // none is lost by a partial list.
    doc.ReorderChildren(root, {root->LastChild()});
    EXPECT_EQ(doc.SaveToText(), crlf("<r>\n  <note>n</note>\n  <link>http://b</link>\n</r>"));
}

// Finding a child stays right after every edit that changes which child comes first.
// With few children they are scanned, with many they are found through an index: both ways.
TEST(XmlFile, ChildLookUpFollowsRemovalsReorderingAndNewTexts) {
    // The 20 fillers carry another name and stand before the f children, so the look-up has to go
    // by name and not by position.
    for (const int others : {0, 20}) {
        SCOPED_TRACE(others);
        tXmlFile doc;
        tXmlNode* root = doc.AddNode(nullptr, "r", "");
        for (int i = 0; i < others; ++i)
            doc.AddNode(root, "g", QString::number(i));
        tXmlNode* a = doc.AddNode(root, "f", "a");
        tXmlNode* b = doc.AddNode(root, "f", "b");
        tXmlNode* c = doc.AddNode(root, "f", "c");
        EXPECT_EQ(doc.FindChildByName(root, "f"), a);
        // From here c is first and a last among the f children, the reverse of the order in which
        // they were added; an index that remembers the first insertion would still answer a.
        doc.ReorderChildren(root, {c, b, a});
        EXPECT_EQ(doc.FindChildByName(root, "f"), c);
        doc.RemoveNode(c);
        EXPECT_EQ(doc.FindChildByName(root, "f"), b);
        // "C" would match the text "c" if the removed node were still listed.
        EXPECT_EQ(doc.FindChild(root, "f", "C"), nullptr);
        // Now a and b are equal ignoring case, a state AddNode would not create. The look-up must
        // forget the old text of a and return b, which stands before it.
        doc.SetNodeText(a, "B");
        EXPECT_EQ(doc.FindChild(root, "f", "a"), nullptr);
        EXPECT_EQ(doc.FindChild(root, "f", "b"), b) << "the first of two equal texts";
        doc.SetNodeText(b, "x");
        // With b renamed, the match moves on to a, whose text is "B".
        EXPECT_EQ(doc.FindChild(root, "f", "b"), a);
        EXPECT_EQ(doc.AddNode(root, "f", "X"), b) << "no duplicate after a changed text";
        // One of the three f children was removed and the last AddNode added none, hence two more
        // than the fillers.
        EXPECT_EQ(root->ChildCount(), others + 2);
        if (others)
            EXPECT_EQ(doc.FindChild(root, "g", QString::number(others - 1))->Text(),
                      QString::number(others - 1));
    }
}

// What the reader takes, the writer gives back so that it reads the same: an unquoted value holding '"',
// and texts without the NUL the reader counts as damage.
TEST(XmlFile, QuotesAndNulBytesRoundTrip) {
    tXmlFile doc;
    // The value is unquoted, so its quotation marks are part of it. The writer cannot put it in
    // quotes again without ending it early, so it has to write it unquoted too.
    ASSERT_TRUE(doc.LoadFromText(QStringLiteral("<r a=say\"hi\" b=\"plain\">t</r>")));
    EXPECT_EQ(doc.GetAttribute(doc.Root(), "a"), "say\"hi\"");
    tXmlFile again;
    ASSERT_TRUE(again.LoadFromText(doc.SaveToText())) << again.ErrorText().toStdString();
    EXPECT_EQ(again.GetAttribute(again.Root(), "a"), "say\"hi\"");
    EXPECT_EQ(again.GetAttribute(again.Root(), "b"), "plain");
    EXPECT_EQ(again.SaveToText(), doc.SaveToText());

    // A value with '"' that cannot stand unquoted is not taken.
    doc.AddAttribute(doc.Root(), "c", "two \"words\"");
    doc.AddAttribute(doc.Root(), "d", "x\"/");
    EXPECT_TRUE(doc.GetAttribute(doc.Root(), "c").isEmpty());
    EXPECT_TRUE(doc.GetAttribute(doc.Root(), "d").isEmpty());

    const QString withNul =
        QStringLiteral("<r>a") + QChar(0) + QStringLiteral("b<f>c") + QChar(0) + QStringLiteral("</f></r>");
    // The load reports failure but keeps the tree without the NULs: the texts come out as "ab" and
    // "c", and what is saved from them loads without an error.
    EXPECT_FALSE(doc.LoadFromText(withNul)) << "a NUL is damage";
    const QString written = doc.SaveToText();
    EXPECT_FALSE(written.contains(QChar(0)));
    ASSERT_TRUE(again.LoadFromText(written)) << again.ErrorText().toStdString();
    EXPECT_EQ(again.Root()->Text(), "ab");
    EXPECT_EQ(again.Root()->FirstChild()->Text(), "c");
}

TEST(XmlFile, FileRoundTripIsByteExact) {
    QTemporaryDir dir;
    const QString path = dir.filePath("links.xml");
    // The non-ASCII letters check that UTF-8 is used both ways, and the missing line break at the
    // end that none is added.
    const QByteArray bytes =
        QStringLiteral("<hvhinfo>\r\n  <file>m\u00fcnchen\r\n    <link>https://x/\u00e9</link>\r\n"
                       "  </file>\r\n</hvhinfo>")
            .toUtf8();
    {
        // The inner block closes the file, so its buffered bytes are written before the document
        // loads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    tXmlFile doc;
    ASSERT_TRUE(doc.LoadFromFile(path));
    // Adding and removing the same attribute leaves the content as it was but marks the document
    // as modified, so the save is checked against the original bytes.
    doc.AddAttribute(doc.Root(), "browser", "b");
    doc.RemoveAttribute(doc.Root(), "browser");
    ASSERT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.SaveToFile(path));
    EXPECT_FALSE(doc.Modified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    // A failed load does not keep the earlier document: the root is gone, and node pointers taken
    // before must not be used any more.
    EXPECT_FALSE(doc.LoadFromFile(dir.filePath("missing.xml")));
    EXPECT_FALSE(doc.ErrorText().isEmpty());
    EXPECT_EQ(doc.Root(), nullptr);
}

} // namespace
