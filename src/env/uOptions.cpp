// The preferences table and the settings behind each option id.
#include "uOptions.h"

#include "TarqFiles.h"
#include "uData.h"
#include "uLogging.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <stdexcept>

namespace {

// Lists the preference rows and carries their values to and from the configuration object. A row's
// id is the link: checkSetting turns a tick's id into a getter and setter, storedPath reads the
// four paths, and headings carry 0, which neither knows. GetOptionValue and SetOptionValue work on
// what the user sees, flipping settings whose stored sense is the opposite of the row's text. Row
// numbers and ids differ: row 4 has id 5.
const tOptionRecord kOptions[] = {
    {okHeading, "General Startup", "Section applies to automatic startup features.", 0},
    {okCheck, "Hide Splash Screen", "Do not show about window on startup.", 1},
    {okCheck, "Do NOT Check for Upgrades",
     "This is not recommended. Updates are important for bug fixes and new features.", 2},
    {okCheck, "Do NOT Check for msg from Halvern", "Occassionally we send messages to our users.", 3},
    {okCheck, "Use Classic Menu", "Use the old-style Classic Menu", 5},
    {okHeading, "Main Window (Hide History Columns)",
     "This section hides specified columns on the main history window.", 0},
    {okCheck, "Hide DAY of the week", "Hides DAY column.", 6},
    {okCheck, "Hide SUMS", "Hides SUMS column", 7},
    {okCheck, "Hide Odd/Even", "Hides ODD/EVEN column.", 8},
    {okCheck, "Hide Low/High", "Hides LOW/HIGH column", 9},
    {okCheck, "Hide in Last 5 (In L5)", "Hides IN L5 column.", 10},
    {okCheck, "Hide in Last 10 (In L10)", "Hides in L10 column", 11},
    {okCheck, "Hide Standard Deviation (SD)", "Hide SD column.", 12},
    {okCheck, "Hide Unique Gap Score (U/G)", "Hides U/G column.", 13},
    {okHeading, "Lottery Files", "Settings related to the types of lottery files used and updated.", 0},
    {okCheck, "Use unlimited EZH files (V* files)", "Recommended files for Halvern Windows programs.", 14},
    {okCheck, "On Open EZH, Update from HVH", "This syncs DOS HVH files with opened EZH file.", 15},
    {okCheck, "On Open HVH, Update from EZH", "This syncs EZH files with opened HVH files.", 16},
    {okCheck, "On Close EZH, Replace HVH",
     "This replaces the HVH file with the most recent 64k of EZH file data.", 17},
    {okCheck, "On Close EZH, Update HVH",
     "Ths syncs HVH files when EZH file is closed -- in case it was updated.", 18},
    {okCheck, "On Close HVH, Update EZH",
     "This syncs EZH file when HVH file is closed -- in case it was updated.", 19},
    {okCheck, "Show One-Number files (for DOS EF)", "One-number files are only needed for DOS Ferrow.", 20},
    {okCheck, "Auto select \"Show Sorted\" on file open",
     "This will show drawings like powerball in sorted order when opened.", 21},
    {okCheck, "Set Bonus Numbers OFF on file open",
     "This turns off bonus numbers (if used) when the file is opened.", 22},
    {okHeading, "Window Details", "Technical issues about how the charts are shown.", 0},
    {okCheck, "Expand form to fit grid width", "Tries to make sure grid is fully displayed if possible.", 23},
    {okCheck, "Hide Grid Bands", "Turns off the alternating banding on all charts.", 24},
    {okCheck, "Hide Qindlepicks",
     "Does not comput or show Qindlepicks. Some users don't want\rthem to influence their study.", 25},
    {okCheck, "Hide Peek-ahead Plus signs",
     "When last drawing is not the last in the file, numbers will\rshow with a preceeding plus sign if they "
     "are in the drawing\rthat follows the last in the range.",
     26},
    {okHeading, "Key Folders (Click Underlined item to change)",
     "These cannot be changed when running on Halvern Flash drive\ror hard-drive copy of it.", 0},
    {okPath,
     "Wheel Zelt Executable:", "Wheel Zelt installed folder -- usually in windows program files (x86).", 27},
    {okPath, "Filtering Sollant Executable:",
     "Filtering Sollant installed folder -- usually in windows Program files (x86)", 28},
    {okPath, "Evenor Zelt EZH files folder:", "Usually stored in Public documents folder.", 29},
    {okPath, "Ferrow DOS HVH Folder:", "Usually in c:\\mw folder to accomodate Ferrow.", 30},
};
// Five headings, 25 ticks and four paths. A row added or dropped without changing this number
// stops the build.
static_assert(std::size(kOptions) == 34);

// Both functions get the configuration as an argument, so one static table serves whichever object
// is passed.
struct tCheckSetting {
    std::function<bool(tConfigData&)> get;
    std::function<void(tConfigData&, bool)> set;
};

// The setting behind check ids 1 to 26, as stored (not as shown).
const tCheckSetting* checkSetting(int id) {
    using C = tConfigData;
    // The position is the id: element 0 belongs to id 1 and element 5, ShowDay, to id 6. Swapping
    // two entries would connect both ticks to the wrong settings, and the count check below would
    // not notice.
    static const tCheckSetting settings[] = {
        // The key itself: ShowSplash() also answers false for a start with "/ns".
        {[](C& c) { return c.GetBool(c.MainSection, QStringLiteral("ShowSplash"), false); },
         [](C& c, bool on) { c.SetShowSplash(on); }},
        {[](C& c) { return c.CheckVersion(); }, [](C& c, bool on) { c.SetCheckVersion(on); }},
        {[](C& c) { return c.CheckNews(); }, [](C& c, bool on) { c.SetCheckNews(on); }},
        {[](C& c) { return c.CheckHvhUpdates(); }, [](C& c, bool on) { c.SetCheckHvhUpdates(on); }},
        {[](C& c) { return c.ClassicMenu; }, [](C& c, bool on) { c.SetClassicMenu(on); }},
        {[](C& c) { return c.ShowDay(); }, [](C& c, bool on) { c.SetShowDay(on); }},
        {[](C& c) { return c.ShowSums(); }, [](C& c, bool on) { c.SetShowSums(on); }},
        {[](C& c) { return c.ShowOddEven(); }, [](C& c, bool on) { c.SetShowOddEven(on); }},
        {[](C& c) { return c.ShowLowHigh(); }, [](C& c, bool on) { c.SetShowLowHigh(on); }},
        {[](C& c) { return c.ShowInL5(); }, [](C& c, bool on) { c.SetShowInL5(on); }},
        {[](C& c) { return c.ShowInL10(); }, [](C& c, bool on) { c.SetShowInL10(on); }},
        {[](C& c) { return c.ShowSd(); }, [](C& c, bool on) { c.SetShowSd(on); }},
        {[](C& c) { return c.ShowUg(); }, [](C& c, bool on) { c.SetShowUg(on); }},
        {[](C& c) { return c.UseEzhFiles(); }, [](C& c, bool on) { c.SetUseEzhFiles(on); }},
        {[](C& c) { return c.OpenUpdate(); },
         [](C& c, bool on) {
             // Without a shared ini the choice goes to the configuration's own field alone.
             if (c.SharedIni) c.SharedIni->SetOpenUpdate(on);
             c.fOpenUpdate = on;
         }},
        {[](C& c) { return c.OpenUpdateHvh(); }, [](C& c, bool on) { c.SetOpenUpdateHvh(on); }},
        {[](C& c) { return c.CloseReplaceHvh(); }, [](C& c, bool on) { c.SetCloseReplaceHvh(on); }},
        {[](C& c) { return c.CloseUpdateHvh(); }, [](C& c, bool on) { c.SetCloseUpdateHvh(on); }},
        {[](C& c) { return c.CloseUpdateEzh(); }, [](C& c, bool on) { c.SetCloseUpdateEzh(on); }},
        {[](C& c) { return c.ShowOneNrFiles; },
         [](C& c, bool on) {
             if (c.SharedIni) c.SharedIni->SetShowOneNrFiles(on);
             // The getter reads this field, not the shared ini, so without the assignment
             // SetOptionValue would read back the old state and report no change.
             c.ShowOneNrFiles = on;
         }},
        {[](C& c) { return c.ShowSorted(); }, [](C& c, bool on) { c.SetShowSorted(on); }},
        {[](C& c) { return c.BonusDefault(); }, [](C& c, bool on) { c.SetBonusDefault(on); }},
        {[](C& c) { return c.FormFitsGrid(); }, [](C& c, bool on) { c.SetFormFitsGrid(on); }},
        {[](C& c) { return c.MainGridBands(); }, [](C& c, bool on) { c.SetMainGridBands(on); }},
        {[](C& c) { return c.ShowQindlePicks; }, [](C& c, bool on) { c.SetShowQindlePicks(on); }},
        {[](C& c) { return c.ShowPeekAhead(); }, [](C& c, bool on) { c.SetShowPeekAhead(on); }},
    };
    static_assert(std::size(settings) == 26);
    // Other ids, such as a heading's 0 or a path's 27, give null, which the callers take as "not a
    // tick".
    return id >= 1 && id <= 26 ? &settings[id - 1] : nullptr;
}

bool inverted(int id) {
    // The range is tested before the shift, since shifting by a negative count or by the type's
    // width and more is undefined in C++.
    return id >= 0 && id < 32 && (kInvertedOptions >> id) & 1u;
}

// Folders lose their closing slash here, so SetOptionValue can compare them with a typed folder
// that has one or not. Ids that aren't paths give empty text.
QString storedPath(tConfigData& cfg, int id) {
    switch (id) {
    case 27:
        return cfg.WheelExe;
    case 28:
        return cfg.FilterWheelExe;
    case 29:
        return NoTrailingBackslash(cfg.GetEzhDir());
    case 30:
        return NoTrailingBackslash(cfg.GetHvhDir());
    default:
        return QString();
    }
}

// A program path is taken only when it names that program and the file is there.
bool programPathFits(const QString& text, const QString& program) {
    // The text is lowered before the search, so the program name has to be passed in lower case.
    return text.toLower().contains(program) && QFileInfo(text).isFile();
}

bool holdsHistory(const QString& folder) {
    // Empty text is refused first because QDir takes an empty path as the current folder, whose
    // files would then decide the answer. The filter ignores case, so "OLD.HVH" counts.
    return !folder.isEmpty() && !QDir(folder).entryList({QStringLiteral("*.hvh")}, QDir::Files).isEmpty();
}

} // namespace

int OptionCount() {
    return int(std::size(kOptions));
}

const tOptionRecord& OptionRecord(int i) {
    // Takes a row number, not an option id.
    if (i < 0 || i >= OptionCount()) throw std::out_of_range("option index out of range");
    return kOptions[i];
}

bool IsPathOption(int id) {
    return id >= kFirstPathId && id <= kLastPathId;
}

void ClearOptionSet(tOptionDataSet& set) {
    set = tOptionDataSet{};
}

bool SameOptionSet(const tOptionDataSet& a, const tOptionDataSet& b) {
    if (a.Ticked != b.Ticked) return false;
    for (std::size_t i = 0; i < a.Paths.size(); ++i)
        if (a.Paths[i].compare(b.Paths[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

void SetOptionPath(tOptionDataSet& set, int id, const QString& path) {
    // Slots count from the first path id, which lands in slot 0. An id outside the range would
    // index off the array, so it is ignored.
    if (IsPathOption(id)) set.Paths[std::size_t(id - kFirstPathId)] = path;
}

// The return value has two meanings: for a path, that text was filled; for a tick, whether the box
// shows ticked, with text left alone. Headings and unknown ids give false.
bool GetOptionValue(tConfigData& cfg, int id, QString& text) {
    if (IsPathOption(id)) {
        text = storedPath(cfg, id);
        return true;
    }
    const tCheckSetting* setting = checkSetting(id);
    if (!setting) return false;
    // The "!=" works as a flip: for an inverted id a stored true gives true != true, an empty box,
    // and a stored false gives a ticked one. For other ids the stored value passes unchanged.
    return setting->get(cfg) != inverted(id);
}

bool SetOptionValue(tConfigData& cfg, int id, bool ticked, const QString& text) {
    if (const tCheckSetting* setting = checkSetting(id)) {
        QString unused;
        if (GetOptionValue(cfg, id, unused) == ticked) return false;
        // The same flip in reverse: ticking an inverted option stores true != true, that is false.
        // The state is then read back, so a setting that did not take the value reports no change.
        setting->set(cfg, ticked != inverted(id));
        return GetOptionValue(cfg, id, unused) == ticked;
    }
    // Folders are compared as they are: on this system two spellings in another case are two folders.
    const QString old = storedPath(cfg, id);
    switch (id) {
    case 27:
        if (!programPathFits(text, QStringLiteral("morwickwz.exe")) || text == old) return false;
        cfg.SetWheelExe(text);
        break;
    case 28:
        if (!programPathFits(text, QStringLiteral("morwickrnvk.exe")) || text == old) return false;
        cfg.SetFilterWheelExe(text);
        break;
    case 29:
        // The old path has no closing slash, so the new text is stripped for the comparison too:
        // "/data/ezh/" against "/data/ezh" is no change. The setter below gets the slash back.
        if (text.isEmpty() || NoTrailingBackslash(text) == old) return false;
        cfg.SetEzhDir(FolderWithBackslash(text));
        break;
    case 30:
        // Unlike the folder above, this one must already hold an ".hvh" file, so a mistyped folder
        // leaves the setting alone.
        if (!holdsHistory(text) || NoTrailingBackslash(text) == old) return false;
        cfg.SetHvhDir(FolderWithBackslash(text));
        break;
    default:
        return false;
    }
    // Compares what the configuration now returns, not the text passed in, so true means the
    // stored path really differs from before.
    const bool changed = storedPath(cfg, id) != old;
    if (changed) LogFmt(QStringLiteral("Preferences: option %d set to %s"), {id, storedPath(cfg, id)});
    return changed;
}
