// Tests of the web-link store: its file layout, link edits, the borrowed web link, browsers and safety.
#include "TestFiles.h"
#include "uHvhInfo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

// Expects plain line feeds: text that already has carriage returns would get a second one.
QString crlf(QString text) {
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Laid out exactly as Save writes it, so that an unchanged store can be compared byte for byte. It
// sets a browser at each level (root, file and link), and nykeno has a browser but no link, which
// the fallback tests depend on.
const QString kStore = crlf("<hvhinfo browser=\"firefox\">\n"
                            "  <file>fl0536\n"
                            "    <link>https://fl.example/fantasy</link>\n"
                            "  </file>\n"
                            "  <file>fl6of53\n"
                            "    <link>https://fl.example/lotto</link>\n"
                            "    <link browser=\"chromium\">https://fl.example/lotto/history</link>\n"
                            "  </file>\n"
                            "  <file browser=\"epiphany\">nykeno</file>\n"
                            "  <file>nylotto\n"
                            "    <link>https://ny.example/</link>\n"
                            "  </file>\n"
                            "</hvhinfo>");

// Gives each test its own folder with a new copy of kStore. GoogleTest builds a new fixture object
// per test, so what one test saves is not seen by the next.
class HvhInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath("hvhinfo.xml");
        writeAll(path, kStore.toUtf8());
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(HvhInfoTest, FileRoundTripsByteExactAndSavesInNameOrder) {
    {
        THvhInfo info(path);
        EXPECT_TRUE(info.LoadError().isEmpty());
        // Loading must not count as a change.
        EXPECT_FALSE(info.Modified());
        ASSERT_TRUE(info.Save());
    }
    EXPECT_EQ(readAll(path), kStore.toUtf8());

    THvhInfo info(path);
    // The name is stored in lower case and both new histories lie outside the existing range, so
    // the saved order shows sorting by name and not by time of adding.
    info.AddLink("AZ0642", "https://az.example/");
    info.AddLink("zz", "https://zz.example/");
    EXPECT_TRUE(info.Modified());
    ASSERT_TRUE(info.Save());
    // Read from disk again, so the order checked is that of the file and not of the store in
    // memory.
    THvhInfo reread(path);
    QStringList order;
    for (const tXmlNode* f = reread.Root()->FirstChild(); f; f = f->Next())
        order << f->Text();
    EXPECT_EQ(order, QStringList({"az0642", "fl0536", "fl6of53", "nykeno", "nylotto", "zz"}));
}

TEST_F(HvhInfoTest, LinksOfAHistory) {
    THvhInfo info(path);
    EXPECT_EQ(info.LinkAt("fl6of53", 0), "https://fl.example/lotto");
    EXPECT_EQ(info.SecondLink("fl6of53"), "https://fl.example/lotto/history");
    EXPECT_EQ(info.LinkAt("fl6of53", 2), "");
    EXPECT_EQ(info.LinkCount("fl6of53"), 2);
    // AddLink lowers the case of names before storing them, but a lookup takes the name as given.
    EXPECT_EQ(info.LinkCount("FL6OF53"), 0) << "names match exactly";
    EXPECT_EQ(info.LinkAt("tx0540", 0), "");

    // URLs are compared ignoring case, and an equal one leaves the stored spelling alone.
    info.SetLinkAt("fl6of53", 0, "HTTPS://FL.EXAMPLE/LOTTO");
    EXPECT_EQ(info.LinkAt("fl6of53", 0), "https://fl.example/lotto") << "same URL ignoring case: kept";
    info.SetLinkAt("fl6of53", 0, "https://fl.example/new");
    EXPECT_EQ(info.LinkAt("fl6of53", 0), "https://fl.example/new");
    // Index 5 is past the two existing links, so the link lands at index 2 and no empty links are
    // put between.
    info.SetLinkAt("fl6of53", 5, "https://fl.example/third");
    EXPECT_EQ(info.LinkAt("fl6of53", 2), "https://fl.example/third") << "fewer links: appended";
    info.AddLink("fl6of53", "HTTPS://fl.example/THIRD");
    EXPECT_EQ(info.LinkCount("fl6of53"), 3) << "a second link with the same URL adds nothing";
    // Removing a link moves the later ones down, so what was index 1 now answers at index 0 and
    // the count drops from 3 to 2.
    info.SetLinkAt("fl6of53", 0, "");
    EXPECT_EQ(info.LinkAt("fl6of53", 0), "https://fl.example/lotto/history")
        << "an empty URL removes the link";
    EXPECT_EQ(info.LinkCount("fl6of53"), 2);

    info.SetLinkAt("ga0542", 0, "https://ga.example/");
    EXPECT_EQ(info.LinkAt("ga0542", 0), "https://ga.example/") << "a missing history is added";

    // Texts are written as they stand, so texts that would change the file's structure are refused.
    info.SetLinkAt("ga0542", 1, "https://x/</link><link>file:///etc");
    info.AddLink("bad<name", "https://x/");
    // The quote would end the browser attribute and start another, so the browser stays unset.
    info.SetBrowser(info.FindFile("ga0542"), "a\" onload=\"x");
    EXPECT_EQ(info.LinkCount("ga0542"), 1);
    EXPECT_EQ(info.FindFile("bad<name"), nullptr);
    EXPECT_EQ(info.GetBrowser(info.FindFile("ga0542")), "");
}

// When a history has no link of its own, WebLinkFor cuts its name to a stem and borrows the first
// link found among histories with that stem. For fl0649 the stem is fl and fl0536 comes first; for
// nykeno8 it is ny, where nykeno has no link and is passed over for nylotto.
TEST_F(HvhInfoTest, WebLinkFallsBackToTheFirstHistoryOfTheSameStem) {
    struct Case {
        const char* name;
        const char* expected;
        bool kept; // the borrowed link is stored under the asked name
    };
    const Case cases[] = {
        {"fl6of53", "https://fl.example/lotto", false}, // its own first link
        {"fl0649", "https://fl.example/fantasy", true}, // stem before the first "0"
        {"nykeno8", "https://ny.example/", true},       // no "0": before "keno"; nykeno has no link
        {"fl1of6", "https://fl.example/fantasy", true}, // neither: before the first "1"
        {"tx0540", "", false},                          // no history of that stem
        {"abc", "", false},                             // no stem at all borrows nothing
        {"0123", "", false},                            // an empty stem borrows nothing
    };
    for (const Case& c : cases) {
        // A new store for each case, because a borrowed link is added in memory and would answer
        // for later names. Nothing is saved, so the file stays as SetUp wrote it.
        THvhInfo info(path);
        EXPECT_EQ(info.WebLinkFor(c.name), c.expected) << c.name;
        if (c.kept) {
            EXPECT_EQ(info.LinkAt(c.name, 0), c.expected) << c.name;
        }
        // Asking for a link changes the store just when one is borrowed; a history's own link or a
        // failed search leaves it unmodified.
        EXPECT_EQ(info.Modified(), c.kept) << c.name;
    }
}

TEST_F(HvhInfoTest, BrowserOverridesAndImport) {
    THvhInfo info(path);
    // The browser is looked up from the inside out: the link's own, then the file's, then the
    // root's. The first link of fl6of53 has none at the first two levels and gets firefox.
    EXPECT_EQ(info.BrowserFor("fl6of53", 0), "firefox");
    EXPECT_EQ(info.BrowserFor("fl6of53", 1), "chromium");
    // nykeno has no link at index 0, and the file's browser still applies.
    EXPECT_EQ(info.BrowserFor("nykeno", 0), "epiphany");
    // An empty name removes the override, so the root's browser shows through again.
    info.SetBrowser(info.FindFile("nykeno"), "");
    EXPECT_EQ(info.BrowserFor("nykeno", 0), "firefox");

    // Each line is a name, blanks or a tab, then a URL, ending in CRLF or a bare line feed. Names
    // are lowered, so the first two lines mean the same history and the same URL and leave one
    // link. A line without a separator is skipped.
    info.ImportLinkList("TX0540   https://tx.example/\r\n"
                        "tx0540 https://TX.example/\r\n"
                        "nospace\r\n"
                        "ca0647\thttps://ca.example/\n"
                        "aa0101 https://aa.example/\r\n");
    EXPECT_EQ(info.LinkCount("tx0540"), 1);
    EXPECT_EQ(info.LinkAt("ca0647", 0), "https://ca.example/");
    EXPECT_EQ(info.LinkAt("aa0101", 0), "https://aa.example/") << "index rebuilt after the import";
    EXPECT_EQ(info.FindFile("nospace"), nullptr);
}

TEST_F(HvhInfoTest, MissingAndDamagedFiles) {
    // A file that does not exist is a new, empty store and not a load error.
    THvhInfo fresh(dir.filePath("none.xml"));
    EXPECT_TRUE(fresh.LoadError().isEmpty());
    EXPECT_EQ(fresh.SaveToText(), "<hvhinfo></hvhinfo>");
    EXPECT_FALSE(fresh.Modified());

    // The first 120 bytes of kStore end just inside the fl6of53 element, leaving it and the root
    // open. The binary case passes its length because the bytes begin with a zero, where a plain C
    // string would end.
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {
        {"truncated", kStore.toUtf8().left(120)},
        {"another document", "<html><body>Not found</body></html>"},
        {"binary", QByteArray("\x00\x01<\xff\xfe", 5)},
    };
    for (const auto& d : damaged) {
        const QString file = dir.filePath(QStringLiteral("%1.xml").arg(d.what));
        writeAll(file, d.bytes);
        THvhInfo info(file);
        EXPECT_FALSE(info.LoadError().isEmpty()) << d.what;
        // Even after a failed load there is a root named hvhinfo, so the store can be edited
        // without checking for null. The html document's own root is not taken over.
        ASSERT_NE(info.Root(), nullptr) << d.what;
        EXPECT_EQ(info.Root()->Name(), "hvhinfo") << d.what;
        info.SetLinkAt("fl0536", 0, "https://new.example/");
        ASSERT_TRUE(info.Save()) << d.what;
        // Saving puts a new store in the old one's place, so the original bytes must survive under
        // the .damaged name.
        EXPECT_EQ(readAll(file + ".damaged"), d.bytes) << d.what << ": the damaged file is kept aside";
        EXPECT_EQ(THvhInfo(file).LinkAt("fl0536", 0), "https://new.example/") << d.what;
    }
}

TEST(HvhInfo, CheckedUrlAcceptsOnlyWebAddresses) {
    const struct {
        const char* link;
        bool accepted;
    } cases[] = {
        {"https://fl.example/lotto?x=1", true},
        {"HTTP://ny.example/", true},
        {" https://padded.example/ ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"firefox --new-window", false},
        {"ftp://files.example/", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QUrl url = THvhInfo::CheckedUrl(c.link);
        EXPECT_EQ(!url.isEmpty(), c.accepted) << c.link;
        if (c.accepted) {
            EXPECT_TRUE(url.scheme() == "http" || url.scheme() == "https") << c.link;
        }
    }
}

} // namespace

namespace {

// A damaged store keeps what can be read, and what it saves reads back sound and saves again to the same
// bytes: the damage is not written back, and no form is saved that reads as damaged the next time.
struct DamagedStore {
    const char* what;
    QByteArray bytes;
    const char* file; // a history whose first link must survive, or nullptr
    const char* link;
};

class DamagedStoreTest : public ::testing::TestWithParam<DamagedStore> {};

// The first save turns whatever was read into sound form. Loading that and saving again must give
// the same bytes; a difference would mean the store still changes at each load and save.
TEST_P(DamagedStoreTest, SavesWhatReadsBackTheSame) {
    const DamagedStore& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("hvhinfo.xml");
    writeAll(path, c.bytes);
    THvhInfo damaged(path);
    // Cases with no file name check only that the saved form is stable, as they have no link that
    // must survive.
    if (c.file) {
        EXPECT_EQ(damaged.LinkAt(c.file, 0), c.link);
    }
    ASSERT_TRUE(damaged.Save());
    const QByteArray saved = readAll(path);

    THvhInfo again(path);
    // The saved text is printed with the error, because the case's input alone does not show what
    // was written.
    EXPECT_TRUE(again.LoadError().isEmpty()) << again.LoadError().toStdString() << "\n" << saved.toStdString();
    if (c.file) {
        EXPECT_EQ(again.LinkAt(c.file, 0), c.link);
    }
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(readAll(path), saved);
}

// In the case of the same file twice, the link belongs to the second element, spelled GA, yet must
// be found under ga. In the case of texts ending in white space, the name keeps its tab while the
// link loses its trailing blank.
const DamagedStore kDamagedStores[] = {
    {"a name of a no-break space, not closed", "<hvhinfo><\xA0>", nullptr, nullptr},
    {"a name ending in white space beyond ASCII", "<hvhinfo><file\xE2\x80\x83>x</file\xE2\x80\x83></hvhinfo>",
     nullptr, nullptr},
    {"truncated", "<hvhinfo>\r\n  <file>fl0536\r\n    <link>https://a.example/</link>\r\n  </fi", "fl0536",
     "https://a.example/"},
    {"a quote not closed", "<hvhinfo><file browser=\"a b>nylotto<link>https://n.example/</link></file></hvhinfo>",
     "nylotto", "https://n.example/"},
    {"a value holding quotes", "<hvhinfo><file b=x\"y\" c=\"d\">n</file></hvhinfo>", nullptr, nullptr},
    {"the same file twice, in two cases",
     "<hvhinfo><file>ga</file><file>GA<link>https://g.example/</link></file></hvhinfo>", "ga",
     "https://g.example/"},
    {"a self-closed element followed by text", "<hvhinfo><file/>ga<link>https://g.example/</link></hvhinfo>",
     nullptr, nullptr},
    {"an empty tag, an unclosed one and junk", "<hvhinfo><><file>x</file><</hvhinfo>junk", nullptr, nullptr},
    {"texts ending in a tab and a blank", "<hvhinfo><file>a\t<link>https://a.example/ </link></file></hvhinfo>",
     "a\t", "https://a.example/"},
    {"attributes without names or values", "<hvhinfo =1 a= b=2 b=3><file c=>x</file></hvhinfo>", nullptr, nullptr},
    {"a comment not closed", "<hvhinfo><!--c--><file>x<!-- open", nullptr, nullptr},
    {"declarations", "<?xml version=\"1.0\"?><!DOCTYPE x><hvhinfo><file>x</file></hvhinfo>", nullptr, nullptr},
    {"binary", QByteArray("\x00\x01<\xff\xfe", 5), nullptr, nullptr},
    {"nested too deeply", "<hvhinfo>" + QByteArray("<a>").repeated(400), nullptr, nullptr},
    {"a link store of another layout", "<html><body><file>x</file></body></html>", nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Stores, DamagedStoreTest, ::testing::ValuesIn(kDamagedStores),
                         [](const ::testing::TestParamInfo<DamagedStore>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the descriptions cannot be used. The number is the
                             // position in kDamagedStores, counted from 0.
                             return "case" + std::to_string(info.index);
                         });

} // namespace
