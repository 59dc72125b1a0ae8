// Where the program ini lies for each way the program can be installed, and the small start-up rules.
#include "EnvFixture.h"
#include "uBaseData.h"

using envtest::touch;

namespace {

// The layout follows from where the program lies and which files are near it, so each test lays
// out files, places the program and then asks for the layout and the ini path.
class ProgramIniPathTest : public envtest::InstallTree {};

TEST_F(ProgramIniPathTest, EachLayoutHasItsFolder) {
    struct Case {
        const char* name;
        QString exeRel;         // below root, or absolute
        QStringList extraFiles; // below root
        // In the table, 0 is an installation below a prefix, 1 the portable tree, 4 a folder with
        // two histories, and 5 any other folder, including one with a single history.
        int layout;
        QString iniRel; // below root
    };
    // Two histories put the ini into an evzelt subfolder, one leaves it next to the program. One
    // of the two ends in .HVH, so the count must ignore the case of the extension. The mw folder
    // without mwmenu shows that the folder name alone does not make a portable tree.
    const Case cases[] = {
        {"installed below the prefix",
         QStringLiteral("prefix/bin/Rookvale"),
         {},
         0,
         QStringLiteral("data/halvern/evzelt/rookvale.ini")},
        {"portable tree keeps its case",
         QStringLiteral("Stick/MW/bin/rookvale"),
         {QStringLiteral("Stick/mwmenu")},
         1,
         QStringLiteral("Stick/MW/evzelt/rookvale.ini")},
        {"folder with two histories",
         QStringLiteral("Games/rookvale"),
         {QStringLiteral("Games/fl0653.hvh"), QStringLiteral("Games/tx0554.HVH")},
         4,
         QStringLiteral("Games/evzelt/rookvale.ini")},
        {"folder with one history",
         QStringLiteral("Games/rookvale"),
         {QStringLiteral("Games/fl0653.hvh")},
         5,
         QStringLiteral("Games/rookvale.ini")},
        {"build tree", QStringLiteral("build/src/rookvale"), {}, 5, QStringLiteral("build/src/rookvale.ini")},
        {"mw folder without the menu program",
         QStringLiteral("x/mw/rookvale"),
         {},
         5,
         QStringLiteral("x/mw/rookvale.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own tree. Two cases share the folder Games, and a history left over
        // from the first would turn the single one of the second into two, changing the layout
        // from 5 to 4.
        QTemporaryDir tree;
        root = tree.path() + QLatin1Char('/');
        dataDir = root + QStringLiteral("data/");
        for (const QString& f : c.extraFiles)
            touch(root + f);
        placeAt(c.exeRel);
        EXPECT_EQ(InstallLayout(), c.layout);
        EXPECT_EQ(ProgramIniPath(QStringLiteral("evzelt")), root + c.iniRel);
        // A trailing slash on the folder name must not change the path.
        EXPECT_EQ(ProgramIniPath(QStringLiteral("evzelt/")), root + c.iniRel);
    }
}

TEST_F(ProgramIniPathTest, ProgramAtARootFolderCountsAsInstalled) {
    // The program's folder sits directly below the file system root. It must count as installed,
    // which puts the ini into the data folder and not beside the program.
    placeAt(QStringLiteral("/q/rookvale"));
    EXPECT_EQ(InstallLayout(), 0);
    EXPECT_EQ(ProgramIniPath(QStringLiteral("evzelt")),
              dataDir + QStringLiteral("halvern/evzelt/rookvale.ini"));
}

TEST(CommandLineSwitchTest, AbsolutePathsAreNeverSwitches) {
    QTemporaryDir tmp;
    // The argument will be an absolute path to an existing file whose last part is ns, so it
    // begins with a slash and ends like the switch without being one.
    const QString existing = tmp.path() + QStringLiteral("/ns");
    envtest::touch(existing);
    struct Case {
        QStringList args;
        bool expected;
    };
    // Either a slash or a dash introduces a switch, case is ignored, and the whole word must
    // match, so /nsx does not count. The first argument is the program's own name and is skipped
    // even when it reads /ns.
    const Case cases[] = {
        {{QStringLiteral("rookvale"), QStringLiteral("/ns")}, true},
        {{QStringLiteral("rookvale"), QStringLiteral("a.hvh"), QStringLiteral("-NS")}, true},
        {{QStringLiteral("rookvale"), existing}, false},
        {{QStringLiteral("rookvale"), QStringLiteral("/nsx")}, false},
        {{QStringLiteral("/ns")}, false}, // the program itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(HasCommandLineSwitch(c.args, QStringLiteral("ns")), c.expected);
    }
}

TEST(ShortDateFormatTest, MonthsAndDaysGetTwoDigits) {
    // A run of M or d of whatever length becomes exactly two letters: M grows to MM and MMM, a
    // month name, shrinks to MM. Years, separators and the order of the parts stay as they are.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("M/d/yyyy"), QStringLiteral("MM/dd/yyyy")},
        {QStringLiteral("dd-MMM-yy"), QStringLiteral("dd-MM-yy")},
        {QStringLiteral("d.M.yy"), QStringLiteral("dd.MM.yy")},
        {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormaliseShortDateFormat(in), out) << in.toStdString();
}

} // namespace
