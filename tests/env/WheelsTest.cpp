// The wheeling programs: the command line a wheel command starts them with, a filtered history's copy,
// and the picks file handed over.
#include "RecordingLauncher.h"
#include "../core/HistoryFixture.h"
#include "EnvFixture.h"
#include "ScriptedDialogs.h"
#include "uData.h"
#include "uInstallerFile.h"
#include "uQindlePicks.h"

using envtest::readAll;
using envtest::touch;
using testsupport::dialogs;

namespace {

using testsupport::RecordingLauncher;

// The programs in the install folder, the histories in a folder whose name holds a blank.
class WheelsTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        hvhDir = root + QStringLiteral("my games/");
        QDir().mkpath(hvhDir);
        // The recorder takes the place of the real launcher, so tests can read what would have
        // been started and with which arguments. Only its address is handed over, so TearDown has
        // to withdraw it before the fixture goes away.
        setInstallerLauncher(&launcher);
    }
    void TearDown() override {
        SaveConfig();
        setInstallerLauncher(nullptr);
        dialogs().verifyAndClear();
        InstallTree::TearDown();
    }
    // The programs are not part of SetUp, because one test needs a tree without them.
    void installPrograms() {
        touch(wheelExe());
        touch(filterExe());
    }
    QString wheelExe() const { return root + QStringLiteral("prefix/halvern/wzelt/morwickwz.exe"); }
    QString filterExe() const { return root + QStringLiteral("prefix/halvern/rnvk/morwickrnvk.exe"); }

    // Writes the game's history with count drawings and opens it as the current history.
    tHvh& open(const fixture::Game& game, int betSize, int count = 20) {
        const QString path = hvhDir + QStringLiteral("Lotto Game.hvh");
        {
            // This history exists just to write the file and is gone before the configuration
            // opens it. The bet size has to be set before saving, since the history used later is
            // read back from disk.
            tHvh h;
            fixture::build(h, path, game, fixture::series(game, count, QDate(2022, 3, 1), 7));
            h.SetBetSize(betSize);
            EXPECT_TRUE(h.SaveToFile());
        }
        CreateConfigData(iniPath, nullptr);
        tConfigData& c = *ConfigData();
        // The history folder is set before the history is selected. It is also where the picks
        // file for the wheel program is written.
        c.SetHvhDir(hvhDir);
        c.SetUseEzhFiles(false);
        EXPECT_TRUE(c.SelectHistory(path));
        // The reference belongs to the configuration and not to the local history above, so
        // changes made through it are what the wheel commands see.
        return *c.CurrentHistory();
    }

    QString iniPath;
    QString hvhDir;
    RecordingLauncher launcher;
};

// One row describes a game, the bet and bonus mode in force, the command to run and the arguments
// that depend on them.
struct CommandCase {
    int n, bonus, highest, bet;
    tBonusMode mode;
    int command;
    QStringList count; // the leading count, when one is passed
    bool bonusOff;
};

// Each row of the table below runs as a test of its own, with a new tree, configuration and
// launcher.
class WheelCommandLineTest : public WheelsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(WheelCommandLineTest, PassesTheCountTheHistoryItsRangeAndTheBonusSwitch) {
    const CommandCase& k = GetParam();
    installPrograms();
    tHvh& h = open({k.n, k.bonus, k.highest, 0}, k.bet);
    h.SetBonusMode(k.mode);
    // The range 4 to 18 lies within the 20 drawings that open() writes, and it must arrive as s=4
    // and e=18.
    h.SetRangeEnd(18);
    h.SetRangeStart(4);

    ASSERT_TRUE(ConfigData()->RunWheelProgram(k.command));
    // Command 1 starts the filter program; the other commands in the table start the wheel
    // program.
    EXPECT_EQ(launcher.started, QStringList{k.command == 1 ? filterExe() : wheelExe()});
    QStringList expected = k.count;
    // The history's folder and name both contain blanks. The path is still passed as one argument,
    // without quotes.
    expected << QStringLiteral("/v*=") + hvhDir + QStringLiteral("Lotto Game.hvh") << QStringLiteral("s=4")
             << QStringLiteral("e=18");
    if (k.bonusOff) expected << QStringLiteral("B-");
    EXPECT_EQ(launcher.args, expected);
}

// Commands 4 and 5 pass 3 and 5, command 5 even for a game of three numbers. Command 6 passes 7 or
// 6 after the game, and command 10 passes 9 or 8 for those games but 10 for a game of six. Command
// 1 passes no count. B- appears just for the mode that leaves the bonus out.
INSTANTIATE_TEST_SUITE_P(Commands, WheelCommandLineTest,
                         ::testing::Values(CommandCase{3, 0, 9, 3, bmNoBonus, 4, {"3"}, false},
                                           CommandCase{3, 0, 9, 3, bmNoBonus, 5, {"5"}, false},
                                           CommandCase{7, 0, 40, 7, bmNoBonus, 6, {"7"}, false},
                                           CommandCase{6, 0, 40, 6, bmNoBonus, 6, {"6"}, false},
                                           CommandCase{9, 0, 60, 9, bmNoBonus, 10, {"9"}, false},
                                           CommandCase{8, 0, 60, 8, bmNoBonus, 10, {"8"}, false},
                                           CommandCase{6, 0, 40, 6, bmNoBonus, 10, {"10"}, false},
                                           CommandCase{5, 1, 39, 5, bmLeftOut, 5, {"5"}, true},
                                           CommandCase{5, 1, 39, 5, bmIncluded, 5, {"5"}, false},
                                           CommandCase{5, 1, 39, 5, bmBonusOnly, 5, {"5"}, false},
                                           CommandCase{5, 1, 39, 5, bmLeftOut, 1, {}, true},
                                           CommandCase{6, 0, 40, 6, bmNoBonus, 1, {}, false}));

TEST_F(WheelsTest, AFilteredHistoryGoesAsItsDollarCopyWithTheCopysRange) {
    installPrograms();
    tHvh& h = open({6, 0, 40, 0}, 6);
    // The file's bytes are kept to show later that running a filtered history does not write the
    // shortened version over the original.
    const QByteArray onDisk = readAll(h.FileName());
    // What the run-time filters leave in memory: fewer drawings, marked temporary.
    h.TruncateAfter(9);
    h.SetTemporary(true);
    h.SetRangeEnd(9);
    h.SetRangeStart(3);

    ASSERT_TRUE(ConfigData()->RunWheelProgram(5));
    // The copy's name is the history's name in lower case with a dollar sign before the extension,
    // in the same folder.
    const QString copyPath = hvhDir + QStringLiteral("lotto game$.hvh");
    EXPECT_EQ(launcher.args, (QStringList{"5", "/v*=" + copyPath, "s=3", "e=9"}));
    tHvh copy;
    ASSERT_TRUE(copy.LoadFromFile(copyPath));
    // The copy holds the nine drawings left in memory and not the 20 on disk, so the range 3 to 9
    // passed with it fits the copy. The history in memory stays marked temporary.
    EXPECT_EQ(copy.DrawingCount(), 9);
    EXPECT_EQ(readAll(h.FileName()), onDisk);
    EXPECT_TRUE(h.IsTemporary());

    // The picks of a filtered history name the copy too.
    launcher.started.clear();
    tPickBytes picks{};
    picks[5] = 1;
    ASSERT_TRUE(ConfigData()->SendQindlePicksToWheel(picks));
    const QByteArray record = readAll(hvhDir + QStringLiteral("evzelt.whl"));
    ASSERT_EQ(record.size(), kQindlePicksRecordSize);
    // The record starts with a length byte followed by the name, without folder or extension. For
    // "lotto game$" that byte is 11, so the eleven bytes after it are compared.
    EXPECT_EQ(record.mid(1, record.at(0)), QByteArray("lotto game$"));
}

TEST_F(WheelsTest, PicksGoInTheFileNamedByTheOneArgumentAndTheProgramIsFoundOnFirstUse) {
    installPrograms();
    open({6, 0, 40, 0}, 6);
    tConfigData& c = *ConfigData();
    // Nothing has looked for the programs yet; sending the picks must trigger that search by
    // itself.
    ASSERT_FALSE(c.WheelsReady);
    tPickBytes picks{};
    // Three numbers are flagged, but 45 lies above the game's highest number, 40. The count in the
    // record must therefore be 2, while the flag for 45 is still passed on unchanged.
    picks[3] = picks[17] = picks[45] = 1;

    ASSERT_TRUE(c.SendQindlePicksToWheel(picks));
    EXPECT_TRUE(c.WheelsReady);
    EXPECT_EQ(c.FoundWheelExe, wheelExe());
    const QString file = hvhDir + QStringLiteral("evzelt.whl");
    EXPECT_EQ(launcher.started, QStringList{wheelExe()});
    // The program gets a single argument, /f joined directly to the path, although the folder
    // contains a blank.
    EXPECT_EQ(launcher.args, QStringList{"/f" + file});
    const QByteArray record = readAll(file);
    ASSERT_EQ(record.size(), 123);
    EXPECT_EQ(record.at(qindle::Highest), 40);
    EXPECT_EQ(record.at(qindle::BetSize), 6);
    EXPECT_EQ(record.at(qindle::Count), 2);
    EXPECT_EQ(record.at(qindle::Flags + 45), 1);
}

TEST_F(WheelsTest, WithoutTheProgramNothingStartsAndThePicksSayHowToConnectIt) {
    open({6, 0, 40, 0}, 6);
    tConfigData& c = *ConfigData();
    // The search runs without installPrograms having been called, so it must leave both paths
    // empty and report the commands as not installed.
    c.InitZeltWheels();
    EXPECT_TRUE(c.WheelExe.isEmpty());
    EXPECT_TRUE(c.FoundWheelExe.isEmpty());
    EXPECT_FALSE(c.WheelInstalled(4));
    EXPECT_FALSE(c.WheelInstalled(1));
    EXPECT_FALSE(c.RunWheelProgram(4));
    EXPECT_FALSE(c.RunWheelProgram(1));

    // Unlike RunWheelProgram above, which just returns false here, sending picks must also tell
    // the user how to connect the program. The message carries the Stop icon.
    dialogs().expectMessage(QStringLiteral("click just below \"Wheel Zelt Executable.\" Locate Wheel Zelt"));
    EXPECT_FALSE(c.SendQindlePicksToWheel(tPickBytes{}));
    EXPECT_EQ(dialogs().calls().last().caption, QStringLiteral("Wheel Zelt Not Found"));
    EXPECT_EQ(dialogs().calls().last().icon, ui::Icon::Stop);
    EXPECT_TRUE(launcher.started.isEmpty());

    // A folder set later is completed with the program's name and counts from then on.
    const QString folder = root + QStringLiteral("elsewhere/");
    touch(folder + QStringLiteral("morwickwz.exe"));
    // Only the folder is given; the program's file name is added to it, and the completed path is
    // what the ini stores.
    c.SetWheelExe(folder);
    EXPECT_EQ(c.WheelExe, folder + QStringLiteral("morwickwz.exe"));
    EXPECT_EQ(c.GetString(c.MainSection, QStringLiteral("wzeltexe"), QString()), c.WheelExe);
    // The new path counts at once, without another call to InitZeltWheels. Picks with no number
    // flagged are still sent, and the launcher gets its first start of this test.
    EXPECT_TRUE(c.WheelInstalled(10));
    EXPECT_TRUE(c.SendQindlePicksToWheel(tPickBytes{}));
    EXPECT_EQ(launcher.started, QStringList{c.WheelExe});
}

} // namespace
