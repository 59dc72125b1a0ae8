// Tests of the ini layer: line access, the repair pass, typed values, setters, fonts, bounds, bad files.
#include "TarqFiles.h"
#include "TestFiles.h"
#include "cnfigini.h"
#include "uLogging.h"
#include "uStrAccess.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

// Drains the accessor: afterwards it stands at its end, which the checks of reading past the last
// line build on.
QStringList allLines(TStrAccess& a) {
    QStringList out;
    while (!a.Eof())
        out << a.NextLine().toString();
    return out;
}

// GoogleTest makes a new fixture object for each test, so each has its own empty folder, deleted
// with its files when the test ends.
class IniTest : public ::testing::Test {
protected:
    QString path(const char* name = "rook.ini") const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// ---- TStrAccess ----

TEST(StrAccess, HandsOutLinesSkippingRunsOfBreaks) {
    // A run of CR, LF or NUL characters counts as one break, so "a\r\n\r\nb" has two lines. A run
    // at the start yields one empty first line, while one at the end adds none.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\n\r\nb"), {"a", "b"}},
        {QStringLiteral("\r\nx\ny\r"), {"", "x", "y"}},
        {QStringLiteral("a"), {"a"}},
        {QString(), {}},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b\n"), {"a", "b"}},
    };
    for (const auto& c : cases) {
        TStrAccess a = TStrAccess::FromText(c.text);
        EXPECT_EQ(a.Size(), c.text.size());
        EXPECT_EQ(allLines(a), c.lines) << c.text.toStdString();
        EXPECT_EQ(a.LineCount(), c.lines.size());
        // Reading past the end gives an empty line and must leave the line count as it was.
        EXPECT_TRUE(a.NextLine().isEmpty());
        EXPECT_EQ(a.LineCount(), c.lines.size());
        EXPECT_TRUE(a.FileName().isEmpty());
    }
}

TEST_F(IniTest, StrAccessReadsAFileOnlyWhenAskedTo) {
    // Starts with a UTF-8 byte order mark, which must not turn up in the first line.
    writeAll(path("t.txt"), "\xEF\xBB\xBFna\xC3\xAFve\r\nline 2\r\n");
    TStrAccess fromFile = TStrAccess::FromFile(path("t.txt"));
    EXPECT_EQ(allLines(fromFile), QStringList({QStringLiteral("na\u00EFve"), QStringLiteral("line 2")}));
    EXPECT_EQ(fromFile.FileName(), path("t.txt"));

    // The same path given as text is the content itself: the one line read back is the path,
    // although a file of that name exists.
    TStrAccess fromText = TStrAccess::FromText(path("t.txt"));
    EXPECT_EQ(allLines(fromText), QStringList({path("t.txt")}));

    writeAll(path("w.txt"), "Caf\xE9 \x80 5"); // not UTF-8: Windows-1252
    TStrAccess legacy = TStrAccess::FromFile(path("w.txt"));
    // The byte 0x80 tells the encodings apart: it is the euro sign in Windows-1252 but a control
    // character in Latin-1.
    EXPECT_EQ(legacy.NextLine().toString(), QStringLiteral("Caf\u00E9 \u20AC 5"));

    TStrAccess missing = TStrAccess::FromFile(path("none.txt"));
    EXPECT_TRUE(missing.Eof());
}

// ---- Repair pass ----

TEST_F(IniTest, RepairDropsUnreadableLinesAndKeepsTheRest) {
    writeAll(path(), "[main]\r\n"
                     "garbage without equals\r\n"
                     "k=v\r\n"
                     "1234567890123456789=20\r\n"  // "=" at position 20: kept
                     "12345678901234567890=21\r\n" // "=" at position 21: dropped
                     "=empty key\n"
                     "[other]\n");
    // A line stays if it is a section header or has its "=" within the first 20 characters, even
    // with no key before it. Once a line is dropped the file is rewritten, and the lone LF breaks
    // become CR LF.
    RepairIniFile(path());
    EXPECT_EQ(readAll(path()),
              QByteArray("[main]\r\nk=v\r\n1234567890123456789=20\r\n=empty key\r\n[other]\r\n"));
}

TEST_F(IniTest, RepairLeavesAReadableFileUntouchedAndRemovesAnAllBadOne) {
    // Has LF breaks, blanks around "=" and no final line break, so any rewriting would show in the
    // byte comparison.
    const QByteArray good = "[a]\nk = v\n\n[b]\nx=1";
    writeAll(path(), good);
    RepairIniFile(path());
    EXPECT_EQ(readAll(path()), good);

    writeAll(path(), "junk\r\nmore junk\r\n");
    RepairIniFile(path());
    // With no line worth keeping the file is deleted, not left behind empty.
    EXPECT_FALSE(QFile::exists(path()));
    RepairIniFile(path()); // a missing file: nothing happens
}

// ---- Store and typed reads ----

TEST_F(IniTest, TypedReadsParseLikeTheStoreAndFallBackToTheDefault) {
    writeAll(path(), "[Nums]\nDec=12\nneg=-5\nDollar=$1F\nHex=0x10\nFull=$FFFFFFFF\nText=abc\nEmpty=\n"
                     "Big=99999999999\nTwo=2\nZero=0\nPadded = 7 \n");
    tConfig c(path());
    // "$" and "0x" both mark hexadecimal, and $FFFFFFFF wraps to -1 in 32 bits. 99999999999
    // doesn't fit and gives the default 99, as text and an empty value do. The boolean default is
    // true, so only a readable 0 gives false. Keys and sections are spelled in another case than
    // in the file on purpose.
    const struct {
        const char* key;
        int integer;
        bool boolean;
    } cases[] = {
        {"dec", 12, true},  {"NEG", -5, true},  {"dollar", 31, true}, {"hex", 16, true},
        {"full", -1, true}, {"text", 99, true}, {"empty", 99, true},  {"big", 99, true},
        {"two", 2, true},   {"zero", 0, false}, {"padded", 7, true},  {"missing", 99, true},
    };
    for (const auto& k : cases) {
        const QString key = QString::fromUtf8(k.key);
        EXPECT_EQ(c.GetInteger(QStringLiteral("nums"), key, 99), k.integer) << k.key;
        EXPECT_EQ(c.GetBool(QStringLiteral("NUMS"), key, true), k.boolean) << k.key;
    }
    EXPECT_EQ(c.GetString(QStringLiteral("nums"), QStringLiteral("padded"), QString()), QStringLiteral("7"));
    EXPECT_EQ(c.GetString(QStringLiteral("nums"), QStringLiteral("none"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(c.OpenSection(QStringLiteral("nUms")));
    EXPECT_FALSE(c.OpenSection(QStringLiteral("absent")));
    // Neither reading nor opening a section, found or not, may mark the store as modified, or
    // closing it would rewrite the file.
    EXPECT_FALSE(c.Modified());
}

// ---- Setters and writing ----

TEST_F(IniTest, SettersDropDefaultsAndTheFileIsWrittenOnlyWhenModified) {
    const QByteArray original = "[Main]\nWidth = 5\n\n\nName=Bo";
    writeAll(path(), original);
    {
        // The inner block matters: the store writes when it is destroyed, so the file can be
        // compared only after the block has ended.
        tConfig c(path());
        EXPECT_EQ(c.GetInteger(QStringLiteral("main"), QStringLiteral("width"), 0), 5);
    }
    EXPECT_EQ(readAll(path()), original); // read only: untouched

    {
        tConfig c(path());
        c.SetInteger(QStringLiteral("main"), QStringLiteral("Width"), 3, 3); // equal to default: removed
        EXPECT_TRUE(c.Modified());
        EXPECT_FALSE(c.ValueExists(QStringLiteral("main"), QStringLiteral("width")));
        // Differs from the default only in case and is still kept: values compare
        // case-sensitively, unlike keys and sections.
        c.SetString(QStringLiteral("main"), QStringLiteral("Name"), QStringLiteral("bo"),
                    QStringLiteral("Bo"));
        c.SetBool(QStringLiteral("Opts"), QStringLiteral("Flag"), true, false);
        c.SetInt64(QStringLiteral("Opts"), QStringLiteral("Big"), 5000000000LL, 0);
        c.SetString(QStringLiteral("Gone"), QStringLiteral("Blank"), QString(), QStringLiteral("x"));
        EXPECT_TRUE(c.ValueExists(QStringLiteral("gone"), QStringLiteral("blank"))); // in memory until close
        // A setter that names a section also makes it the current one.
        EXPECT_EQ(c.CurrentSection(), QStringLiteral("Gone"));
        c.SetDropDefaults(false); // a default is then written, never left at the old value
        c.SetInteger(QStringLiteral("Keep"), QStringLiteral("n"), 5, 0);
        // The 5 set just before must give way to the default 0, which is written as n=0 because
        // dropping is off.
        c.SetInteger(QStringLiteral("Keep"), QStringLiteral("n"), 0, 0);
        c.SetFloat(QStringLiteral("Keep"), QStringLiteral("f"), 2.5, 2.5);
    }
    // Width is gone because it was set to its default, and [Gone] because its only value is empty.
    // Each section written is closed by a blank line.
    EXPECT_EQ(readAll(path()),
              QByteArray("[Main]\r\nName=bo\r\n\r\n[Opts]\r\nFlag=1\r\nBig=5000000000\r\n\r\n"
                         "[Keep]\r\nn=0\r\nf=2.5\r\n\r\n"));
}

TEST_F(IniTest, CurrentSectionSettersNeedAnOpenSection) {
    tConfig c(path());
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared too.
    try {
        c.SetCurrentString(QStringLiteral("k"), QStringLiteral("v"), QString());
        FAIL();
    } catch (const EConfig& e) {
        EXPECT_STREQ(e.what(), "Current Section is not opened.");
    }
    // The section doesn't exist yet, but opening it is enough for the setters that follow.
    c.OpenSection(QStringLiteral("s"));
    c.SetCurrentInteger(QStringLiteral("k"), 4, 0);
    EXPECT_TRUE(c.CurrentKeyExists(QStringLiteral("K")));
    c.SetModified(false); // nothing is written at close
}

TEST_F(IniTest, SetFloatWritesAPointWhateverTheLocale) {
    // A default-constructed QLocale is the current default, kept here because setDefault changes
    // it for the whole process and later tests must not run in German.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        tConfig c(path());
        // German writes a decimal comma, so a number formatted by the locale would come out as
        // 0,1. A third shows the limit of six significant digits; the NaN and the value equal to
        // its default must not reach the file.
        c.SetFloat(QStringLiteral("f"), QStringLiteral("tenth"), 0.1, 0);
        c.SetFloat(QStringLiteral("f"), QStringLiteral("third"), 1.0 / 3, 0);
        c.SetFloat(QStringLiteral("f"), QStringLiteral("nan"), std::nan(""), 0);
        c.SetFloat(QStringLiteral("f"), QStringLiteral("def"), 2.5, 2.5);
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(readAll(path()), QByteArray("[f]\r\ntenth=0.1\r\nthird=0.333333\r\n\r\n"));
}

TEST_F(IniTest, ValuesWithLineBreaksCannotForgeLines) {
    {
        tConfig c(path());
        c.SetString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("x\r\n[evil]\nk2=1"), QString());
    }
    // A second store reads the file back, as the first would only show what it holds in memory. CR
    // and LF each turn into a blank, hence two blanks after the x.
    tConfig c(path());
    EXPECT_FALSE(c.SectionExists(QStringLiteral("evil")));
    EXPECT_EQ(c.GetString(QStringLiteral("s"), QStringLiteral("k"), QString()),
              QStringLiteral("x  [evil] k2=1"));
}

// ---- Fonts ----

TEST_F(IniTest, FontsReadStrictlyOrLeniently) {
    // The fields are name, size, style bits and colour. Style 1 is bold and 6 is italic with
    // underline; blanks before a comma are ignored.
    writeAll(path(), "[f]\nplain=Arial,10,1,255\nblanks=Arial ,10 ,1 ,255\nneg=Tahoma,-12,6,-1\n"
                     "short=Arial,10\nempty=\nnocomma=Arial\n"
                     "long=" +
                         QByteArray(60, 'N') + ",9,0,0\n");
    tConfig c(path());
    const tFontSetting arial{QStringLiteral("Arial"), 10, fsBold, 255};
    const tFontSetting def{QStringLiteral("Def"), 8, 0, 0};
    const QString f = QStringLiteral("f");
    EXPECT_EQ(c.ReadFontRecord(f, QStringLiteral("plain"), def), arial);
    EXPECT_EQ(c.ReadFontRecord(f, QStringLiteral("blanks"), def), arial);
    EXPECT_EQ(c.ReadFontRecord(f, QStringLiteral("neg"), def),
              (tFontSetting{QStringLiteral("Tahoma"), -12, fsItalic | fsUnderline, -1}));
    EXPECT_EQ(c.ReadFontRecord(f, QStringLiteral("missing"), def), def);
    // The strict reader cuts a name to 50 characters, whereas ReadFont at the end of this test
    // keeps all 60.
    EXPECT_EQ(c.ReadFontRecord(f, QStringLiteral("long"), def).Name, QString(50, u'N'));
    // The strict reader raises on a value that is present but incomplete, even an empty one; a
    // missing key gives the default in both readers.
    for (const char* bad : {"short", "empty", "nocomma"}) {
        EXPECT_THROW(c.ReadFontRecord(f, QString::fromUtf8(bad), def), EConfig) << bad;
        EXPECT_NO_THROW(c.ReadFontRecordLoose(f, QString::fromUtf8(bad), def)) << bad;
    }
    // The parts that are there are used, so the size is the file's 10 and not the default's 8.
    EXPECT_EQ(c.ReadFontRecordLoose(f, QStringLiteral("short"), def),
              (tFontSetting{QStringLiteral("Arial"), 10, 0, 0}));
    EXPECT_EQ(c.ReadFontRecordLoose(f, QStringLiteral("plain"), def), arial);
    EXPECT_EQ(c.ReadFontRecordLoose(f, QStringLiteral("missing"), def), def);

    tFontSetting font = def;
    // With the key missing, the caller's font must stay as it was passed in.
    c.ReadFont(f, QStringLiteral("missing"), font);
    EXPECT_EQ(font, def);
    c.ReadFont(f, QStringLiteral("long"), font);
    EXPECT_EQ(font.Name.size(), 60);
}

// A run of digits too long for any number reads as the default (or saturates), is logged, and never
// raises: every reader of a damaged value.
TEST_F(IniTest, OverlongDigitRunsReadAsDefaults) {
    // 25 nines exceed even a 64-bit integer, so no wider type can rescue the conversion.
    const QByteArray digits(25, '9');
    // Logging starts before the store is opened, so that a message from any of the reads ends up
    // in rook.log.
    InitLogging(path("rook"), true, false);
    writeAll(path(), "[d]\nint=" + digits + "\nfont=Arial," + digits + ",1,255\nfontcolor=Arial,10,1," +
                         digits + "\nbounds=" + digits + ",1,300,500,0\n");
    tConfig c(path());
    const QString d = QStringLiteral("d");
    const tFontSetting def{QStringLiteral("Def"), 8, 0, 0};
    EXPECT_EQ(c.ReadInteger(d, QStringLiteral("int"), 7), 7);
    EXPECT_EQ(c.GetInteger(d, QStringLiteral("int"), 7), 7);
    EXPECT_EQ(c.ReadFontRecordLoose(d, QStringLiteral("font"), def), def);
    EXPECT_EQ(c.ReadFontRecordLoose(d, QStringLiteral("fontcolor"), def), def);
    EXPECT_NO_THROW(c.ReadFontRecord(d, QStringLiteral("font"), def));
    const auto bounds = c.RestoreFormBounds(d, QStringLiteral("bounds"));
    ASSERT_TRUE(bounds);
    // The overlong number is the left edge. Its exact result is left open, but it must not turn
    // negative, and the top edge after it must still be read.
    EXPECT_GE(bounds->Rect.left(), 0);
    EXPECT_EQ(bounds->Rect.top(), 1);
    const QString log = QString::fromUtf8(readAll(path("rook.log")));
    ResetLogging();
    EXPECT_TRUE(log.contains(QStringLiteral("damaged font [d] fontcolor read as its default")))
        << log.toStdString();
}

// Integers that size or index a table stay within their bounds whatever the file holds; a clamped value
// is logged, an in-range one is not.
TEST_F(IniTest, IntegersReadWithinBoundsAreClampedAndLogged) {
    InitLogging(path("rook"), true, false);
    writeAll(path(), "[chart7]\nmid=5\nlow=0\nhigh=11\nhex=$20\nneg=-3\nbad=abc\nedge=10\n");
    tConfig c(path());
    // The bounds 1 and 10 are themselves allowed, so "edge" isn't logged. $20 is 32 and becomes
    // 10. Unreadable text gives the default 3, which is in range and logs nothing, while the
    // default 40 of "absent" is clamped and logged like a value from the file.
    const struct {
        const char* key;
        int def;
        int expected;
        bool logged;
    } cases[] = {
        {"mid", 3, 5, false},  {"low", 3, 1, true},   {"high", 3, 10, true}, {"hex", 3, 10, true},
        {"neg", 3, 1, true},   {"bad", 3, 3, false},  {"missing", 4, 4, false}, {"edge", 3, 10, false},
        {"absent", 40, 10, true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.GetIntegerIn(QStringLiteral("Chart7"), QString::fromLatin1(k.key), k.def, 1, 10), k.expected)
            << k.key;
    const QString log = QString::fromUtf8(readAll(path("rook.log")));
    ResetLogging();
    for (const auto& k : cases) {
        // The log names the section as the caller spells it, Chart7, not as the file does, chart7.
        const QString line = QStringLiteral("[Chart7] %1=").arg(QString::fromLatin1(k.key));
        EXPECT_EQ(log.contains(line), k.logged) << k.key << "\n" << log.toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("[Chart7] high=11 out of 1..10, read as 10"))) << log.toStdString();
}

TEST_F(IniTest, FontsRoundTripAndDefaultsAreDropped) {
    const tFontSetting def{QStringLiteral("Arial"), 10, 0, 0};
    {
        tConfig c(path());
        c.SetFontRecord(QStringLiteral("f"), QStringLiteral("grid"),
                        {QStringLiteral("Courier New"), -9, fsBold | fsStrikeOut, 0x00FF8000}, def);
        // Sizes compare without their sign, so -10 equals the default's 10 and the font is
        // dropped.
        c.SetFontRecord(QStringLiteral("f"), QStringLiteral("same"), {QStringLiteral("Arial"), -10, 0, 0},
                        def);
    }
    // The size -9 is written as 9. The second 9 is the style, bold 1 plus strikeout 8, and
    // 16744448 is 0x00FF8000 in decimal.
    EXPECT_EQ(readAll(path()), QByteArray("[f]\r\ngrid=Courier New,9,9,16744448\r\n\r\n"));
    tConfig c(path());
    EXPECT_EQ(c.ReadFontRecord(QStringLiteral("f"), QStringLiteral("grid"), def),
              (tFontSetting{QStringLiteral("Courier New"), 9, fsBold | fsStrikeOut, 0x00FF8000}));
}

// ---- Window bounds ----

TEST_F(IniTest, BoundsRestoreWithTheirLimits) {
    writeAll(path(), "[w]\nmax=-8,-8,1296,1000,1\nsmall=10,20,150,300,0\nfew=5,6\nempty=\nbad=x\n");
    tConfig c(path());
    // Negative corners move to 0, and a size below 200 by 480 is raised to it, so 150 by 300
    // becomes 200 by 480. Absent or unreadable numbers end at the same limits. Only an empty or
    // missing value gives no bounds at all.
    const struct {
        const char* key;
        std::optional<QRect> rect;
        bool maximized;
    } cases[] = {
        {"max", QRect(0, 0, 1296, 1000), true}, {"small", QRect(10, 20, 200, 480), false},
        {"few", QRect(5, 6, 200, 480), false},  {"bad", QRect(0, 0, 200, 480), false},
        {"empty", std::nullopt, false},         {"missing", std::nullopt, false},
    };
    for (const auto& k : cases) {
        const auto b = c.RestoreFormBounds(QStringLiteral("w"), QString::fromUtf8(k.key));
        // A fatal check, because the lines below read through the optional and must not run when
        // only one side has a value.
        ASSERT_EQ(b.has_value(), k.rect.has_value()) << k.key;
        if (!b) continue;
        EXPECT_EQ(b->Rect, *k.rect) << k.key;
        EXPECT_EQ(b->Maximized, k.maximized) << k.key;
    }
}

TEST_F(IniTest, BoundsSaveKeepsThePlaceOfAMaximizedWindow) {
    writeAll(path(), "[w]\nmain=12,34,800,600,0\n");
    {
        tConfig c(path());
        // For a maximized window only the flag changes: 12,34,800,600 stays as the place to return
        // to. "newmax" has no stored place to keep, so nothing is written for it.
        c.SaveFormBounds(QStringLiteral("w"), QStringLiteral("main"), {QRect(0, 0, 1920, 1080), true});
        // Saving raises the size to at least 200 by 200 and leaves the negative left edge alone;
        // the greater minimum height of 480 applies on restoring.
        c.SaveFormBounds(QStringLiteral("w"), QStringLiteral("tiny"), {QRect(-3, 7, 100, 150), false});
        c.SaveFormBounds(QStringLiteral("w"), QStringLiteral("chart"), {QRect(40, 50, 640, 700), false});
        c.SaveFormBounds(QStringLiteral("w"), QStringLiteral("newmax"), {QRect(0, 0, 900, 900), true});
    }
    EXPECT_EQ(
        readAll(path()),
        QByteArray("[w]\r\nmain=12,34,800,600,1\r\ntiny=-3,7,200,200,0\r\nchart=40,50,640,700,0\r\n\r\n"));
    tConfig c(path());
    const auto chart = c.RestoreFormBounds(QStringLiteral("w"), QStringLiteral("chart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Rect, QRect(40, 50, 640, 700));
}

// ---- Damaged and unusable files ----

TEST_F(IniTest, DamagedFileGivesItsReadableLinesAndNeverCrashes) {
    QByteArray damaged = "[a]\r\nk=v\r\n";
    // The length 4 is given because the bytes begin with a NUL, at which a plain C string would
    // end.
    damaged += QByteArray("\x00\xFF\xFE[", 4) + "\r\nx=\xE9t\xE9\r\n";
    for (int i = 0; i < 256; ++i)
        damaged += char(i);
    writeAll(path(), damaged);
    tConfig c(path());
    EXPECT_EQ(c.GetString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("v"));
    // Marks the store as modified, so that closing it also takes the damaged content through the
    // writing path.
    c.SetString(QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("1"), QString());
}

TEST_F(IniTest, LegacyEncodedFileIsReadAndWrittenBackAsUtf8) {
    writeAll(path(), "[h]\r\nname=Caf\xE9\r\n");
    {
        tConfig c(path());
        EXPECT_EQ(c.GetString(QStringLiteral("h"), QStringLiteral("name"), QString()),
                  QStringLiteral("Caf\u00E9"));
        // No value was changed, so without this the file would not be written and would keep its
        // old encoding.
        c.SetModified(true);
    }
    EXPECT_EQ(readAll(path()), QByteArray("[h]\r\nname=Caf\xC3\xA9\r\n\r\n"));
}

TEST_F(IniTest, UnreadableOrUnwritableIniGivesDefaults) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    writeAll(path("file"), "x");
    // Two ways to be unusable: a folder stands where the file should be, and a path leads through
    // an ordinary file as if it were a folder.
    for (const QString& p : {path("folder.ini"), path("file") + QStringLiteral("/sub/rook.ini")}) {
        // Held by pointer so that reset runs the closing write at a chosen point, inside the test
        // and before the checks that follow.
        auto c = std::make_unique<tConfig>(p);
        EXPECT_EQ(c->GetInteger(QStringLiteral("s"), QStringLiteral("k"), 42), 42);
        c->SetInteger(QStringLiteral("s"), QStringLiteral("k"), 1, 0);
        EXPECT_FALSE(c->UpdateFile());
        c.reset(); // the write at close fails quietly
    }
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
    EXPECT_EQ(readAll(path("file")), QByteArray("x"));
}

// A full disk: the write fails part-way. The old file stays whole, no temporary file is left, and the
// user is told once in words, with the file and the system's reason, however often the store is written.
TEST_F(IniTest, FailedWriteKeepsTheOldFileAndSaysSoOnce) {
    const QByteArray old = "[main]\r\nkept=a value long enough to need more than the limit\r\n\r\n";
    writeAll(path(), old);
    QStringList shown;
    SetInfoMessageHandler([&shown](const QString&, const QString& text) { shown << text; });
    bool ok = true;
    {
        auto c = std::make_unique<tConfig>(path());
        c->SetString(QStringLiteral("main"), QStringLiteral("new"), QStringLiteral("value"), QString());
        // The old content is longer than 16 bytes, so no full rewrite fits. The limit lives to the
        // end of the block and so covers both the explicit write and the one at close.
        testsupport::FileSizeLimit limit(16);
        // If the limit isn't in force the writes would succeed and the test would show nothing, so
        // it stops here.
        ASSERT_TRUE(limit.active());
        ok = c->UpdateFile();
        c.reset(); // the write at close fails the same way
    }
    // The handler refers to the local list, so it must be removed before the test ends, and an
    // ASSERT below may end it early.
    SetInfoMessageHandler(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(path()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rook.ini")});
    // Two writes failed, by UpdateFile and at close, yet only one message may appear.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Your settings could not be saved to\n%1\n(File too large)")
                                        .arg(path())))
        << shown[0].toStdString();
}

} // namespace
