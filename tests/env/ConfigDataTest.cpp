// The settings object: its start-up order, the first-run keys, the key defaults and what shut-down writes.
#include "EnvFixture.h"
#include "FakeClock.h"
#include "TarqDates.h"
#include "hvhu.h"
#include "uData.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <functional>

using envtest::readAll;
using envtest::touch;

namespace {

// Opens the settings object on an ini file inside an install tree, changes it, closes it and
// checks the object, the log or the file. open() creates the global object that ConfigData()
// returns, and SaveConfig writes the file and ends that object, so a reference from open() must
// not be used afterwards and a later run needs a new open(). Several tests first write an ini of
// their own with touch, because much is decided while opening: first run, version, program paths,
// portable mode and window bounds.
class ConfigDataTest : public envtest::InstallTree {
protected:
    // The base class sets up the tree first, because the ini path depends on where the program is
    // placed.
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
    }
    // Closes the settings while the tree still exists. Tests that have already called SaveConfig
    // reach it a second time here, with no object open.
    void TearDown() override {
        SaveConfig();
        InstallTree::TearDown();
    }
    // The form is the window that receives the stored bounds; tests that are not about the window
    // leave it out.
    tConfigData& open(QWidget* form = nullptr) {
        CreateConfigData(iniPath, form);
        return *ConfigData();
    }
    QString iniText() const { return QString::fromUtf8(readAll(iniPath)); }

    QString iniPath;
};

// Each expected line must follow the previous one in the log; a trailing "*" matches any rest of the line.
void expectInOrder(const QStringList& log, const QStringList& expected) {
    // Never goes back, so the order counts. Log lines that match nothing are skipped: for a log of
    // a, b, c the list a, c passes, while c, a fails at a.
    qsizetype at = 0;
    for (const QString& want : expected) {
        // The star is cut off and the rest must start the line; without a star the whole line must
        // be equal.
        const bool prefix = want.endsWith(QLatin1Char('*'));
        const QString text = prefix ? want.chopped(1) : want;
        while (at < log.size() && !(prefix ? log[at].startsWith(text) : log[at] == text))
            ++at;
        // Running off the end of the log means the line is missing or came too early. The ASSERT
        // leaves only this helper.
        ASSERT_LT(at, log.size()) << "missing in order: " << want.toStdString() << "\nlog:\n"
                                  << log.join(QLatin1Char('\n')).toStdString();
        // Steps past the match, so one log line cannot serve two expected lines.
        ++at;
    }
}

TEST_F(ConfigDataTest, FirstRunLogsTheStepsInOrderAndWritesTheFirstRunKeys) {
    // The log has to be started before open, or the opening steps would not be in it.
    startLog(iniPath);
    tConfigData& c = open();
    EXPECT_TRUE(c.FirstRun);
    EXPECT_TRUE(c.NewVersionDetected());
    EXPECT_EQ(ConfigData(), &c);
    EXPECT_EQ(CrashReportSetup().Folder, root + QStringLiteral("build/"));
    EXPECT_EQ(CrashReportSetup().Attachments, (QStringList{logPath, iniPath}));
    // Closing here, before the log is read, brings the shut-down steps into the same list.
    SaveConfig();
    EXPECT_EQ(ConfigData(), nullptr);

    // Two dashes stand for one level of nesting, so the lines with four belong to steps run inside
    // BaseData, itself inside the config.
    expectInOrder(envtest::logTexts(logPath),
                  {
                      QStringLiteral("config opening"),
                      QStringLiteral("--BaseData opening"),
                      QStringLiteral("----:*"),
                      QStringLiteral("----Ini file Opened: *"),
                      QStringLiteral("----First run - ini file initialized."),
                      QStringLiteral("----hvcommon opening"),
                      QStringLiteral("------HvCommon.created in *"),
                      QStringLiteral("----HVcommon is Open"),
                      QStringLiteral("----HistoryDir=[*"),
                      QStringLiteral("----InitHints"),
                      QStringLiteral("----InitHelp*"),
                      QStringLiteral("----Wheel Zelt location set to: "),
                      QStringLiteral("----GetHvrAzazada"),
                      QStringLiteral("----Basedata: new version detected-") + TBaseData::ProgramVersion(),
                      QStringLiteral("--BaseData is Open"),
                      QStringLiteral("--InitHvhLinks"),
                      QStringLiteral("--hvhlinks done"),
                      QStringLiteral("--Qindle Picks are NOT hidden."),
                      QStringLiteral("--Retrieved list of installed browsers."),
                      QStringLiteral("config is open."),
                      QStringLiteral("SaveConfig"),
                      QStringLiteral("config closing started"),
                      QStringLiteral("--BaseData Closing"),
                      QStringLiteral("----Hvcommon closing"),
                      QStringLiteral("----Hvcommon is closed"),
                      QStringLiteral("--Basedata Closed"),
                      QStringLiteral("config closed"),
                  });

    // Empty first-run keys are dropped; the section starts with the build and keeps the keys set at start.
    EXPECT_EQ(iniText(),
              QStringLiteral("[rookvale]\r\nlastversion=%1\r\nhwfontname=segoui\r\nhwfontsize=13\r\n"
                             "hwfontcolor=White\r\nhwhintcolor=Blue\r\nopen_update_hvh=0\r\n\r\n")
                  .arg(TBaseData::ProgramVersion()));
}

TEST_F(ConfigDataTest, LaterRunWithoutChangesKeepsTheFileAsItWas) {
    open();
    SaveConfig();
    // The first open and close already wrote the first-run keys; a second one with no change must
    // give the same bytes, down to key order and line ends.
    const QByteArray first = readAll(iniPath);
    tConfigData& c = open();
    EXPECT_FALSE(c.FirstRun);
    EXPECT_FALSE(c.NewVersionDetected());
    SaveConfig();
    EXPECT_EQ(readAll(iniPath), first);
}

TEST_F(ConfigDataTest, AStoredVersionOtherThanTheBuildIsReplaced) {
    // The ini exists, so this is not a first run: the version is brought up to date but the
    // first-run keys are not added, as the absent hwfontsize shows.
    touch(iniPath, "[rookvale]\r\nlastversion=0.0.0.0\r\nhwfontname=arial\r\n");
    tConfigData& c = open();
    EXPECT_FALSE(c.FirstRun);
    EXPECT_TRUE(c.NewVersionDetected());
    EXPECT_EQ(c.GetString(c.MainSection, QStringLiteral("lastversion"), {}), TBaseData::ProgramVersion());
    EXPECT_EQ(c.GetString(c.MainSection, QStringLiteral("hwfontsize"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(ConfigDataTest, EveryAccessorReturnsItsDefault) {
    tConfigData& c = open();
    using Get = std::function<QVariant(tConfigData&)>;
    // Each row holds a label, a getter and the value expected on a new ini. QVariant lets getters
    // of different types share the table; the main bounds are compared inside their lambda, so
    // only a bool goes into the variant.
    const std::pair<const char*, std::pair<Get, QVariant>> cases[] = {
        {"CheckNews", {[](tConfigData& d) { return QVariant(d.CheckNews()); }, true}},
        {"CheckVersion", {[](tConfigData& d) { return QVariant(d.CheckVersion()); }, true}},
        {"CheckHvhUpdates", {[](tConfigData& d) { return QVariant(d.CheckHvhUpdates()); }, true}},
        {"HintDuration", {[](tConfigData& d) { return QVariant(d.HintDuration()); }, 20000}},
        {"HintPause", {[](tConfigData& d) { return QVariant(d.HintPause()); }, 1000}},
        {"ShowHints", {[](tConfigData& d) { return QVariant(d.ShowHints()); }, true}},
        {"ShowSplash", {[](tConfigData& d) { return QVariant(d.ShowSplash()); }, false}},
        {"AbbrevDate", {[](tConfigData& d) { return QVariant(d.AbbrevDate()); }, qint64(0)}},
        {"LastNotice", {[](tConfigData& d) { return QVariant(d.LastNotice); }, 0}},
        {"WheelExe", {[](tConfigData& d) { return QVariant(d.WheelExe); }, QString()}},
        {"FilterWheelExe", {[](tConfigData& d) { return QVariant(d.FilterWheelExe); }, QString()}},
        {"ExportDir",
         {[](tConfigData& d) { return QVariant(d.GetExportDir()); }, tConfigData::DefaultExportDir()}},
        {"BonusDefault", {[](tConfigData& d) { return QVariant(d.BonusDefault()); }, true}},
        {"ShowQindlePicks", {[](tConfigData& d) { return QVariant(d.ShowQindlePicks); }, true}},
        {"InactiveBand1", {[](tConfigData& d) { return QVariant(d.InactiveBand1); }, 0xA6A6FFu}},
        {"InactiveBand2", {[](tConfigData& d) { return QVariant(d.InactiveBand2); }, 0xA0F0F0u}},
        {"HideGridBands", {[](tConfigData& d) { return QVariant(d.HideGridBands); }, false}},
        {"PickRowColor", {[](tConfigData& d) { return QVariant(d.PickRowColor); }, 0xE0FFFFu}},
        {"PickRowColor2", {[](tConfigData& d) { return QVariant(d.PickRowColor2); }, 0xC8FFFFu}},
        {"ScaleChart4", {[](tConfigData& d) { return QVariant(d.ScaleChart4); }, true}},
        {"ClassicMenu", {[](tConfigData& d) { return QVariant(d.ClassicMenu); }, false}},
        {"FormFitsGrid", {[](tConfigData& d) { return QVariant(d.FormFitsGrid()); }, true}},
        {"MainGridBands", {[](tConfigData& d) { return QVariant(d.MainGridBands()); }, true}},
        {"ShowDay", {[](tConfigData& d) { return QVariant(d.ShowDay()); }, true}},
        {"ShowSums", {[](tConfigData& d) { return QVariant(d.ShowSums()); }, true}},
        {"ShowOddEven", {[](tConfigData& d) { return QVariant(d.ShowOddEven()); }, true}},
        {"ShowLowHigh", {[](tConfigData& d) { return QVariant(d.ShowLowHigh()); }, true}},
        {"ShowInL5", {[](tConfigData& d) { return QVariant(d.ShowInL5()); }, true}},
        {"ShowInL10", {[](tConfigData& d) { return QVariant(d.ShowInL10()); }, true}},
        {"ShowSd", {[](tConfigData& d) { return QVariant(d.ShowSd()); }, true}},
        {"ShowUg", {[](tConfigData& d) { return QVariant(d.ShowUg()); }, true}},
        {"ShowPeekAhead", {[](tConfigData& d) { return QVariant(d.ShowPeekAhead()); }, true}},
        {"ShowSorted", {[](tConfigData& d) { return QVariant(d.ShowSorted()); }, false}},
        {"OpenUpdateHvh", {[](tConfigData& d) { return QVariant(d.OpenUpdateHvh()); }, false}},
        {"CloseReplaceHvh", {[](tConfigData& d) { return QVariant(d.CloseReplaceHvh()); }, false}},
        {"CloseUpdateHvh", {[](tConfigData& d) { return QVariant(d.CloseUpdateHvh()); }, false}},
        {"CloseUpdateEzh", {[](tConfigData& d) { return QVariant(d.CloseUpdateEzh()); }, false}},
        {"DefaultMainBounds",
         {[](tConfigData& d) { return QVariant(d.GetDefaultMainBounds() == tMainBounds{}); }, true}},
        {"L5Draws", {[](tConfigData& d) { return QVariant(d.L5Draws); }, 5}},
        {"L10Draws", {[](tConfigData& d) { return QVariant(d.L10Draws); }, 10}},
        {"HideBonus", {[](tConfigData& d) { return QVariant(d.HideBonus()); }, false}},
        {"AutoFilter", {[](tConfigData& d) { return QVariant(d.GetAutoFilter()); }, QString()}},
        {"RangeStep", {[](tConfigData& d) { return QVariant(d.GetRangeStep()); }, 1}},
        {"DefaultChartSize",
         {[](tConfigData& d) { return QVariant(d.GetDefaultChartSize()); }, QPoint(0, 0)}},
        {"TestNumbers", {[](tConfigData& d) { return QVariant(d.GetTestNumbers()); }, QString()}},
        {"ExportRules",
         {[](tConfigData& d) { return QVariant(d.GetExportRules(QStringLiteral("chart3"))); }, QString()}},
        {"GridBands", {[](tConfigData& d) { return QVariant(d.GridBands(QStringLiteral("chart3"))); }, true}},
    };
    for (const auto& [name, check] : cases)
        EXPECT_EQ(check.first(c), check.second) << name;
}

TEST_F(ConfigDataTest, GridSectionWithoutKeysGivesTheDefaultLook) {
    tConfigData& c = open();
    const tGridSettings g = c.LoadGridSettings(QStringLiteral("gridsettings"));
    EXPECT_EQ(g.Font, (tFontSetting{QStringLiteral("Segoe Ui"), 14, 0, 0}));
    EXPECT_EQ(g.FixedFont, (tFontSetting{QStringLiteral("Segoe Ui"), 11, 0, 0}));
    // Colours keep red in the lowest byte: 0xF0FBFF is red 255, green 251, blue 240.
    EXPECT_EQ(g.Color, 0xF0FBFFu);
    EXPECT_EQ(g.LineColor, 0xC0C0C0u);
    EXPECT_EQ(g.FixedColorTo, 0xFFB080u);
    EXPECT_EQ(g.SelectionColorTo, 0xFF9191u);
    EXPECT_TRUE(g.Bands);

    // Saving the look as loaded adds nothing to the section.
    c.SaveGridSettings(QStringLiteral("gridsettings"), g);
    // The section may be absent or present without keys; either is accepted.
    EXPECT_FALSE(c.SectionExists(QStringLiteral("gridsettings")) &&
                 !c.ReadSection(QStringLiteral("gridsettings")).isEmpty());
}

TEST_F(ConfigDataTest, SettersDropDefaultsExceptThoseAlwaysWritten) {
    struct Case {
        const char* name;
        std::function<void(tConfigData&)> set;
        QString key;
        QString stored; // null: the key is absent
    };
    // A null stored value means the key must be gone after saving. Some settings are written even
    // at their default, while others are dropped then; the rows hold both kinds, so changing a
    // covered setter from one to the other breaks its row.
    const Case cases[] = {
        {"hint duration at its default",
         [](tConfigData& d) { d.SetHintDuration(20000); },
         QStringLiteral("hintduration"),
         {}},
        {"hint duration changed", [](tConfigData& d) { d.SetHintDuration(15000); },
         QStringLiteral("hintduration"), QStringLiteral("15000")},
        {"check news always written", [](tConfigData& d) { d.SetCheckNews(true); },
         QStringLiteral("CheckNews"), QStringLiteral("1")},
        {"splash always written", [](tConfigData& d) { d.SetShowSplash(false); },
         QStringLiteral("ShowSplash"), QStringLiteral("0")},
        {"sorted always written", [](tConfigData& d) { d.SetShowSorted(false); },
         QStringLiteral("showsorted"), QStringLiteral("0")},
        {"bonus default always written", [](tConfigData& d) { d.SetBonusDefault(true); },
         QStringLiteral("bonusdefault"), QStringLiteral("1")},
        {"classic menu as integer", [](tConfigData& d) { d.SetClassicMenu(false); },
         QStringLiteral("clasicmenu"), QStringLiteral("0")},
        {"show day at its default",
         [](tConfigData& d) { d.SetShowDay(true); },
         QStringLiteral("showday"),
         {}},
        {"show day off", [](tConfigData& d) { d.SetShowDay(false); }, QStringLiteral("showday"),
         QStringLiteral("0")},
        {"main bounds of zeros",
         [](tConfigData& d) {
             // Counts as unset although one number is 5, so the key is dropped.
             d.SetDefaultMainBounds({0, 5, 0, 0});
         },
         QStringLiteral("defmaindim"),
         {}},
        {"main bounds",
         [](tConfigData& d) {
             d.SetDefaultMainBounds({1, 2, 803, 604});
         },
         QStringLiteral("defmaindim"), QStringLiteral("1,2,803,604")},
        {"export folder at its default",
         [](tConfigData& d) { d.SetExportDir(tConfigData::DefaultExportDir()); },
         QStringLiteral("ExportDir"),
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tConfigData& c = open();
        // Plants a value under the key first, so an absent key later proves that the setter
        // removed it and did not merely skip writing.
        c.SetString(c.MainSection, k.key, QStringLiteral("x"), QString());
        k.set(c);
        // The setter's effect is looked up in the file, so the settings are closed first; c must
        // not be used after this.
        SaveConfig();
        const QString text = iniText();
        if (k.stored.isNull())
            EXPECT_FALSE(text.contains(k.key + QLatin1Char('='))) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(k.key + QLatin1Char('=') + k.stored + QStringLiteral("\r\n")))
                << text.toStdString();
    }
}

TEST_F(ConfigDataTest, HistoryKeysUseTheBareNameTheSharedIniUses) {
    tConfigData& c = open();
    // The section name is cut at the first dot and put in lower case: My.Game.hvh gives my.
    const QString file = root + QStringLiteral("Games/My.Game.hvh");
    c.CurrentHvh->SetFileName(file);
    c.CurrentHvh->SetLoaded(true);
    c.SharedIni->SetLastHistory(file);
    const QString section = c.SharedIni->LastHistory();
    EXPECT_EQ(section, QStringLiteral("my"));
    EXPECT_EQ(c.CurrentHistoryBaseName(), section);

    c.SetL5Draws(7);
    c.SetRangeStep(3);
    c.SetTestNumbers(QStringLiteral("4 8 15"));
    // L5draws and test_nrs stand plain in the section, while the step key carries the name as a
    // prefix.
    EXPECT_EQ(c.ReadSectionValues(section),
              (QStringList{QStringLiteral("L5draws=7"), QStringLiteral("my_stepsize=3"),
                           QStringLiteral("test_nrs=4 8 15")}));
    EXPECT_EQ(c.GetTestNumbers(), QStringLiteral("4 8 15"));

    // The picks of the shared ini live under the same name.
    c.SharedIni->WritePicks(section, QStringLiteral("1:2"));
    // ClearPicks works on the current history, so it finds the picks only if both sides agree on
    // the name.
    c.ClearPicks();
    EXPECT_TRUE(c.SharedIni->ReadPicks(section).isEmpty());
}

// A damaged step would carry the range far past the history (or overflow the drawing number).
TEST_F(ConfigDataTest, TheRangeStepIsReadWithinTheRangeDialogsBounds) {
    tConfigData& c = open();
    const QString file = root + QStringLiteral("Games/step.hvh");
    c.CurrentHvh->SetFileName(file);
    c.CurrentHvh->SetLoaded(true);
    c.SharedIni->SetLastHistory(file);
    // The limits are 1 and 500: 501 and 2147483647 come back as 500, 0 and the lowest int as 1,
    // and text that is no number as 1.
    const std::pair<const char*, int> cases[] = {{"7", 7},           {"500", 500}, {"501", 500},
                                                 {"2147483647", 500}, {"0", 1},     {"-2147483648", 1},
                                                 {"junk", 1}};
    for (const auto& [stored, step] : cases) {
        // Writes past SetRangeStep, as a damaged file would, so only the reading side can put the
        // value right.
        c.WriteString(QStringLiteral("step"), QStringLiteral("step_stepsize"), QString::fromLatin1(stored));
        EXPECT_EQ(c.GetRangeStep(), step) << stored;
    }
}

TEST_F(ConfigDataTest, ScaleChart4IsStoredAtExitFromItsField) {
    // The false round comes first and leaves scalechart4=0 in the file, so the true round also
    // shows that this entry goes away again.
    for (bool on : {false, true}) {
        tConfigData& c = open();
        c.SetScaleChart4(on);
        SaveConfig();
        EXPECT_EQ(iniText().contains(QStringLiteral("scalechart4=0")), !on);
    }
}

TEST_F(ConfigDataTest, ProgramPathsAreTakenOnlyFromAnIniOthersCannotChange) {
    const QString wheel = root + QStringLiteral("wheels/morwickwz.exe");
    touch(wheel);
    touch(root + QStringLiteral("wheels/rnvk/morwickrnvk.exe"));
    // From this folder the relative paths of the last row do lead to files, so they are refused
    // for being relative and not for being missing.
    QDir::setCurrent(root + QStringLiteral("wheels"));
    struct Case {
        const char* name;
        QString stored;
        bool shared;
        QString wheelExe;
        QString filterExe;
    };
    // The stored rnvkexe names the folder ending in rnvk, without the program; the result has
    // morwickrnvk.exe added.
    const Case cases[] = {
        {"own ini",
         QStringLiteral("wzeltexe=%1\r\nrnvkexe=%2rnvk\r\n").arg(wheel, root + QStringLiteral("wheels/")),
         false, wheel, root + QStringLiteral("wheels/rnvk/morwickrnvk.exe")},
        {"ini others can write",
         QStringLiteral("wzeltexe=%1\r\nrnvkexe=%2rnvk\r\n").arg(wheel, root + QStringLiteral("wheels/")),
         true, QString(), QString()},
        {"relative paths", QStringLiteral("wzeltexe=morwickwz.exe\r\nrnvkexe=rnvk/morwickrnvk.exe\r\n"),
         false, QString(), QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        touch(iniPath, (QStringLiteral("[rookvale]\r\n") + k.stored).toUtf8());
        // What changes is the folder that holds the ini. The hex digits are owner, user, group and
        // other: 0x7755 lets group and others read and enter, 0x7777 lets them write too.
        QFile::setPermissions(QFileInfo(iniPath).path(),
                              k.shared ? QFileDevice::Permissions(0x7777) : QFileDevice::Permissions(0x7755));
        tConfigData& c = open();
        EXPECT_EQ(c.IniIsPrivate(), !k.shared);
        EXPECT_EQ(c.WheelExe, k.wheelExe);
        EXPECT_EQ(c.FilterWheelExe, k.filterExe);
        SaveConfig();
    }
    // Leaves the test tree, so the working folder does not stay inside it when the fixture is torn
    // down.
    QDir::setCurrent(QDir::tempPath());
}

TEST_F(ConfigDataTest, PortableTreeNoticesThatTheProgramMoved) {
    // ProgMoved records the current day, so the clock is fixed.
    testsupport::ScopedFakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    touch(root + QStringLiteral("Stick/mwmenu"));
    placeAt(QStringLiteral("Stick/mw/rookvale"));
    // The program now stands elsewhere, so the path from SetUp no longer fits.
    iniPath = ProgramIniPath(QStringLiteral("evzelt"));
    struct Case {
        QString storedDir;
        bool moved;
    };
    const QString here = root + QStringLiteral("Stick/mw/");
    // The stored folder is compared without regard to case, so the same path in capitals is no
    // move; an empty value is none either.
    for (const Case& k :
         {Case{QStringLiteral("/media/OLD/mw/"), true}, Case{here.toUpper(), false}, Case{{}, false}}) {
        SCOPED_TRACE(k.storedDir.toStdString());
        touch(iniPath, QStringLiteral("[rookvale]\r\nprogramdir=%1\r\n").arg(k.storedDir).toUtf8());
        tConfigData& c = open();
        EXPECT_TRUE(c.Portable);
        // Whatever was stored, programdir ends up as the present folder; the old one is kept in
        // progwasdir only after a move.
        EXPECT_EQ(c.GetString(c.MainSection, QStringLiteral("programdir"), {}), here);
        EXPECT_EQ(c.GetString(c.MainSection, QStringLiteral("progwasdir"), {}),
                  k.moved ? k.storedDir : QString());
        EXPECT_EQ(c.ProgMoved, k.moved ? DateToDayNumber(QDate(2026, 3, 2)) : 0);
        SaveConfig();
    }
}

TEST_F(ConfigDataTest, UnusableIniStartsWithDefaultsAndSaysSo) {
    startLog(iniPath);
    // A folder under the ini's name can be neither read nor written as a file, so both reading and
    // writing fail without any change of permissions.
    QDir().mkpath(iniPath); // a folder where the file should be
    tConfigData& c = open();
    EXPECT_TRUE(c.FirstRun);
    EXPECT_TRUE(c.ShowDay());
    SaveConfig();
    const QStringList log = envtest::logTexts(logPath);
    EXPECT_FALSE(log.filter(QStringLiteral("could not be read")).isEmpty());
    EXPECT_FALSE(log.filter(QStringLiteral("could not be written")).isEmpty());
}

TEST_F(ConfigDataTest, MainWindowIsKeptInsideTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QString stored;
        QRect expected;
    };
    // Stored as left, top, width, height and a fifth value. Too wide: the width shrinks to the
    // work area and the left edge stays at 10. Too high: the height shrinks and the top moves to
    // the edge as well. Off the upper left corner: the window moves in and keeps its size.
    const Case cases[] = {
        {QStringLiteral("10,20,%1,500,0").arg(work.width() + 300), QRect(10, 20, work.width(), 500)},
        {QStringLiteral("10,20,600,%1,0").arg(work.height() + 300),
         QRect(10, work.top(), 600, work.height())},
        {QStringLiteral("-8,-8,640,490,0"), QRect(work.left(), work.top(), 640, 490)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored.toStdString());
        touch(iniPath, QStringLiteral("[rookvale]\r\nMainForm=%1\r\n").arg(k.stored).toUtf8());
        QWidget form;
        // A size unlike the expected ones, so a match can only come from the ini.
        form.resize(400, 300);
        tConfigData& c = open(&form);
        EXPECT_EQ(form.geometry(), k.expected);
        // The window must still be alive here, because its bounds are read at this point.
        SaveConfig();
        // Shut-down stores the bounds the window has.
        EXPECT_TRUE(iniText().contains(QStringLiteral("MainForm=%1,%2,%3,%4,0")
                                           .arg(k.expected.left())
                                           .arg(k.expected.top())
                                           .arg(k.expected.width())
                                           .arg(k.expected.height())));
        Q_UNUSED(c);
    }
}

} // namespace
