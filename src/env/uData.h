// The settings object: the program's own settings on top of its environment, and the one global instance.
#pragma once

#include "uBaseData.h"
#include "uEzMruList.h"
#include "uHitStats.h"
#include "uHvhInfo.h"
#include "hvhPicks.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>

// The chart registry as the settings object sees it; the chart work provides the real one through
// SetChartSetFactory, so this layer needs nothing of the chart forms.
class tChartSetBase {
public:
    virtual ~tChartSetBase() = default;
    virtual void CloseAll() = 0;
    virtual void RecalcAll() = 0;
    // Opens chart number n (or brings it to the front) for the main window.
    virtual void OpenChart(QWidget* mainForm, int n) { (void)mainForm, (void)n; }
    // A chart form leaving: its slot empties.
    virtual void Remove(QWidget* form) { (void)form; }
    virtual bool IsOpen(int n) const { return (void)n, false; }
    virtual int OpenCount() const { return 0; }
};
void SetChartSetFactory(std::function<std::unique_ptr<tChartSetBase>()> factory);

// The look of a grid as its section stores it; the grid applies it.
struct tGridSettings {
    tFontSetting Font;
    tFontSetting FixedFont;
    std::uint32_t Color = 0;
    std::uint32_t FixedColor = 0;
    std::uint32_t FixedColorTo = 0;
    std::uint32_t LineColor = 0;
    bool Bands = true;
    std::uint32_t BandsColor1 = 0;
    std::uint32_t BandsColor2 = 0;
    std::uint32_t SelectionColor = 0;
    std::uint32_t SelectionColorTo = 0;
    std::uint32_t SelectionTextColor = 0;
};

// The main window's default bounds as edges.
struct tMainBounds {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const tMainBounds&) const = default;
};

class tConfigData : public TBaseData {
public:
    tConfigData(const QString& iniPath, QWidget* mainForm);
    ~tConfigData() override;

    // Opens the file as the current history: charts, saved range, folder and kind, recent files, twin
    // file, bonus default and picks.
    bool SelectHistory(const QString& file) override;
    // Saves the current history and brings its twin file up to date; false, after telling the user, when
    // nothing was saved (the overwrite warning was declined or the file could not be written).
    bool SaveHvh();
    // Appends to the current history the newer drawings of its twin file (on open, by the options).
    void UpdateFromTwin();
    // The twin paths: the ".hvh" of an ".ezh" history and the ".ezh" of an ".hvh" one.
    QString HvhPathOf(const QString& file);
    QString EzhPathOf(const QString& file);
    tEZmruList* MruList();
    // The hit statistics of the current history, made on first use.
    THitStats* HitStats();
    void SetOpenCount(int n) { OpenCount = n; }
    void SetBatchMode(bool on) { BatchMode = on; }
    void CloseAllCharts();
    void RefreshCharts();

    // Chart registry forwards; each answers nothing, 0 or false without a registry.
    void OpenChart(QWidget* mainForm, int n);
    void UnregisterChart(QWidget* form);
    bool IsChartOpen(int n) const;
    int OpenChartCount() const;
    // Chart numbers 1..35 written as one character of "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ".
    static QString ChartLetter(int n);
    // 0 for a character outside that string (lower case included).
    static int ChartNumber(const QString& letter);

    // Main section.
    bool CheckHvhUpdates();
    void SetCheckHvhUpdates(bool on);
    QString GetExportDir();
    void SetExportDir(const QString& folder);
    static QString DefaultExportDir();
    bool BonusDefault();
    void SetBonusDefault(bool on);
    void SetShowQindlePicks(bool on);
    void SetScaleChart4(bool on) { ScaleChart4 = on; }
    void SetClassicMenu(bool on);
    bool FormFitsGrid();
    void SetFormFitsGrid(bool on);
    bool MainGridBands();
    void SetMainGridBands(bool on);
    bool ShowDay();
    void SetShowDay(bool on);
    bool ShowSums();
    void SetShowSums(bool on);
    bool ShowOddEven();
    void SetShowOddEven(bool on);
    bool ShowLowHigh();
    void SetShowLowHigh(bool on);
    bool ShowInL5();
    void SetShowInL5(bool on);
    bool ShowInL10();
    void SetShowInL10(bool on);
    bool ShowSd();
    void SetShowSd(bool on);
    bool ShowUg();
    void SetShowUg(bool on);
    bool ShowPeekAhead();
    void SetShowPeekAhead(bool on);
    bool ShowSorted();
    void SetShowSorted(bool on);
    bool OpenUpdateHvh();
    void SetOpenUpdateHvh(bool on);
    bool CloseReplaceHvh();
    void SetCloseReplaceHvh(bool on);
    bool CloseUpdateHvh();
    void SetCloseUpdateHvh(bool on);
    bool CloseUpdateEzh();
    void SetCloseUpdateEzh(bool on);
    // All 0 when not stored.
    tMainBounds GetDefaultMainBounds();
    void SetDefaultMainBounds(const tMainBounds& bounds);

    // Section of the current history.
    void SetL5Draws(int n);
    void SetL10Draws(int n);
    bool HideBonus();
    QString GetAutoFilter();
    void SetAutoFilter(const QString& text);
    int GetRangeStep();
    void SetRangeStep(int step);
    QPoint GetDefaultChartSize();
    void SetDefaultChartSize(const QPoint& size);
    QString GetTestNumbers();
    void SetTestNumbers(const QString& text);

    // Grid sections.
    tGridSettings LoadGridSettings(const QString& section);
    void SaveGridSettings(const QString& section, const tGridSettings& grid);
    QString GetExportRules(const QString& section);
    void SetExportRules(const QString& section, const QString& rules);
    bool GridBands(const QString& section);
    void SetGridBands(const QString& section, bool on);

    // The active range as the status texts show it: "Range: 1 - 1043 (3 Jan 2015 - 28 Dec 2024)", and its hint.
    QString RangeCaption();
    QString RangeHint();

    QString UpdaterPath() { return GetHvrAzazada(); }

    // ---- Shared services: web links, browsers, documents, texts (uDataServices.cpp) ----
    // The per-history link store "hvhinfo.xml" in the ini folder.
    THvhInfo* GetHvhInfo();
    // Start-up: a newer web copy of the store, the store opened, older link lists moved into it once.
    void InitHvhLinks();
    // Downloads the maker's copy of the store when it is newer than the local one; once a run.
    void UpdateHvhLinks();
    // Saves the store when it changed (shut-down).
    void SaveHvhInfo();
    QString GetProgramBrowser();
    void SetProgramBrowser(const QString& name);
    // Links of a history, by file name or bare name; n counts from 0, an empty text deletes.
    QString GetHistoryLink(const QString& file, int n);
    void SetHistoryLink(const QString& file, int n, const QString& text);
    int HistoryLinkCount(const QString& file);
    // The history's web page (alternate: its second link), '' when none is known.
    QString GetWebLink(const QString& file, bool alternate = false);
    QString GetLinkBrowser(const QString& file, int n);
    // The installed web browsers as "name=\"command\";" pairs, and the command of one of them.
    QString InstalledBrowsers();
    QString BrowserCommand(const QString& name);
    // "Pairs", "Triads", ... for sets of n numbers.
    static QString ComboSizeName(int n);
    QString ManualPath();
    QString PatternGuidePath();
    QString QuickStartGuidePath();

    std::unique_ptr<THvhInfo> HvhInfo;
    // The maker's logo for printing, loaded on first use.
    QImage LogoColor;
    QImage LogoMono;
    bool fHvhLinksUpdated = false;
    // Printing (uDataPrint.cpp): the printer the program prints on, '' when none is installed; the
    // maker's logo for the page headings, in colour or black and white, made on first use.
    QString SelectSavedPrinter();
    const QImage& LogoBitmap(bool colour);

    // ---- The maker's wheeling programs (uWheels.cpp) ----
    // Finds the wheeling program (the stored path, else its install folder) once per run.
    void InitZeltWheels();
    QString FilterWheelPath() const { return FilterWheelExe; }
    // Whether the wheel command's program is known: 1 the filtering program, any other the wheeling one.
    bool WheelInstalled(int command) const;
    // Starts the wheel command's program for the current history and its range (a filtered history goes
    // as its "$" copy); false when there is no program or nothing was started.
    bool RunWheelProgram(int command);
    // Writes the picks file for the current history into the history folder and starts the wheeling
    // program on it; without the program the user is told how to connect it. True when it started.
    bool SendQindlePicksToWheel(const tPickBytes& picks);

    QString FoundWheelExe;
    std::unique_ptr<tChartSetBase> Charts;
    std::uint32_t InactiveBand1 = 0;
    std::uint32_t InactiveBand2 = 0;
    bool BonusDefaultOn = true;
    bool BatchMode = false;
    QString Browsers;
    bool ShowQindlePicks = true;
    bool fHideBonus = false;
    bool HideGridBands = false;
    std::uint32_t PickRowColor = 0;
    std::uint32_t PickRowColor2 = 0;
    bool ScaleChart4 = true;
    bool fOpenUpdateHvh = false;
    bool fCloseUpdateEzh = false;
    int TwinCount = 0;
    bool fCloseReplaceHvh = false;
    bool fCloseUpdateHvh = false;
    int OpenCount = 0;
    bool ClassicMenu = false;
    int L5Draws = 5;
    int L10Draws = 10;
    bool WheelsReady = false;
    std::unique_ptr<tEZmruList> MruLists;
    std::unique_ptr<THitStats> HitStatsObj;

private:
    // Appends the twin's drawings from the history's newest date on that the history lacks; the count.
    int AppendFromTwin(tHvh& twin);
    // Before the twin is overwritten by a copy of the history: takes in the twin's newer drawings.
    void KeepNewerTwinDrawings(const QString& twin);
    bool SaveCurrent();
    // The file changed on disk since it was loaded: asks whether to save under another name, overwrite
    // or cancel (the edits stay open); true when the history was saved.
    bool ResolveSaveConflict();
    // Tells why the current history could not be saved; false.
    bool ReportSaveFailure();

    QString HistorySection() const;
    QString TestNumbersKey() const;
};

// The one settings object, or nullptr before CreateConfigData and after SaveConfig.
tConfigData* ConfigData();
void CreateConfigData(const QString& iniPath, QWidget* mainForm);
// The shut-down step: stores what is kept only in fields, frees the settings object (which writes the
// program ini) and clears the global reference.
void SaveConfig();

// The web browsers of the desktop entries in the folders (the first folder wins for an entry found in
// several) that open http links, as "name=\"command\";" pairs in file-name order.
QString InstalledBrowsersIn(const QStringList& folders);
// The command of the named browser in such a list, '' when it is not listed.
QString BrowserCommandIn(const QString& browsers, const QString& name);
