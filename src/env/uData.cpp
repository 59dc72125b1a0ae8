// The settings object: construction, shut-down and the program's own keys.
#include "uData.h"

#include "TarqUtils.h"
#include "hvhu.h"
#include "uAppHints.h"
#include "uLogging.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QPalette>
#include <QStandardPaths>

namespace {

// Keeps the program's settings in one global object whose getters and setters work on the keys of
// the ini store inherited from TBaseData. The constructor loads the values kept as fields; many
// other options are looked up on each call. Keys belong to the main section, to a section named
// after the current history, or to a grid section the caller names. Getter and setter share a key,
// so it must change in both. CreateConfigData replaces the object, SaveConfig closes and frees it,
// and chart calls pass to a registry made by the factory.
std::unique_ptr<tConfigData>& instance() {
    static std::unique_ptr<tConfigData> object;
    return object;
}

std::function<std::unique_ptr<tChartSetBase>()>& chartSetFactory() {
    static std::function<std::unique_ptr<tChartSetBase>()> factory;
    return factory;
}

// Called inside the base-class argument list, so the message is logged before TBaseData's
// constructor starts. Its 1 is matched by the -1 of "config is open."
QString logConfigOpening(const QString& iniPath) {
    Log(QStringLiteral("config opening"), 1);
    return iniPath;
}

// Colours are integers in the store calls and unsigned in the fields. The casts keep the bits:
// 0xFFFFFFFF becomes -1 in intValue and 0xFFFFFFFF again here.
std::uint32_t colorValue(int v) {
    return static_cast<std::uint32_t>(v);
}
int intValue(std::uint32_t c) {
    return static_cast<int>(c);
}

// Red goes in the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0x332211. The palette is
// asked on each call, so the result follows a palette change.
std::uint32_t systemLightColor() {
    const QColor c = QApplication::palette().color(QPalette::Light);
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

tFontSetting fontSetting(const QString& name, int size) {
    tFontSetting f;
    f.Name = name;
    f.Size = size;
    f.Style = 0;
    f.Color = 0;
    return f;
}

} // namespace

// Must run before CreateConfigData: the constructor asks for the factory, and one set later does
// not reach an object already made.
void SetChartSetFactory(std::function<std::unique_ptr<tChartSetBase>()> factory) {
    chartSetFactory() = std::move(factory);
}

tConfigData* ConfigData() {
    return instance().get();
}

// An object already open is closed first, so its settings are written before the new one reads.
// While the new object is being constructed ConfigData() is still nullptr, as the assignment comes
// last.
void CreateConfigData(const QString& iniPath, QWidget* mainForm) {
    if (instance()) SaveConfig();
    instance() = std::make_unique<tConfigData>(iniPath, mainForm);
}

void SaveConfig() {
    Log(QStringLiteral("SaveConfig"));
    tConfigData* data = instance().get();
    if (!data) return;
    // SetScaleChart4 changes just the field, so the value reaches the store here.
    data->SetBool(data->MainSection, QStringLiteral("scalechart4"), data->ScaleChart4, true);
    data->MarkForSave();
    // The object stays reachable while it closes, as charts closing with it may still ask for it.
    delete data;
    // The object is already freed, so release drops the pointer without deleting again; reset
    // would free it twice.
    instance().release();
    Log(QStringLiteral("config closed"), -1);
}

tConfigData::tConfigData(const QString& iniPath, QWidget* mainForm)
    : TBaseData(logConfigOpening(iniPath), mainForm, QStringLiteral("evzelt")) {
    // Charts stays null when no factory was set, and the chart forwards allow for that.
    if (chartSetFactory()) Charts = chartSetFactory()();
    BonusDefaultOn = BonusDefault();
    InitHvhLinks();
    OpenUpdate();
    // Called for its side effects: it fills fOpenUpdateHvh and writes the key when the ini lacks
    // it.
    OpenUpdateHvh();
    Browsers = InstalledBrowsers();
    ShowQindlePicks = GetBool(MainSection, QStringLiteral("showqindlepicks"), true);
    LogFmt(QStringLiteral("Qindle Picks %s hidden."),
           {ShowQindlePicks ? QStringLiteral("are NOT") : QStringLiteral("ARE")});
    InactiveBand1 = colorValue(GetInteger(MainSection, QStringLiteral("inactiveband1"), 0xA6A6FF));
    InactiveBand2 = colorValue(GetInteger(MainSection, QStringLiteral("inactiveband2"), 0xA0F0F0));
    HideGridBands = GetBool(MainSection, QStringLiteral("hidegridbands"), false);
    PickRowColor = colorValue(GetInteger(MainSection, QStringLiteral("gridpickrowcolor"), 0xE0FFFF));
    PickRowColor2 = colorValue(GetInteger(MainSection, QStringLiteral("gridpickrowcolor2"), 0xC8FFFF));
    ScaleChart4 = GetBool(MainSection, QStringLiteral("scalechart4"), true);
    // SetClassicMenu uses the same spelling of the key; renaming it in one place would lose the
    // stored choice.
    ClassicMenu = GetBool(MainSection, QStringLiteral("clasicmenu"), false);
    Log(QStringLiteral("Retrieved list of installed browsers."));
    Log(QStringLiteral("config is open."), -1);
}

// Runs while the global instance still points here, because SaveConfig deletes before it releases.
// The owned objects are dropped by hand, so they close while the other fields and the base class
// still exist; the link store is saved after them.
tConfigData::~tConfigData() {
    AppHints().Enabled = false;
    Log(QStringLiteral("config closing started"), 1);
    // reset empties Charts before it destroys the registry, so a closing chart that calls
    // UnregisterChart finds null and nothing happens.
    Charts.reset();
    MruLists.reset();
    HitStatsObj.reset();
    SaveHvhInfo();
}

void tConfigData::CloseAllCharts() {
    if (Charts) Charts->CloseAll();
}

void tConfigData::RefreshCharts() {
    if (Charts) Charts->RecalcAll();
}

void tConfigData::OpenChart(QWidget* mainForm, int n) {
    if (Charts) Charts->OpenChart(mainForm, n);
}

void tConfigData::UnregisterChart(QWidget* form) {
    if (Charts) Charts->Remove(form);
}

bool tConfigData::IsChartOpen(int n) const {
    return Charts && Charts->IsOpen(n);
}

int tConfigData::OpenChartCount() const {
    return Charts ? Charts->OpenCount() : 0;
}

namespace {
// The position in this string plus 1 is the chart number, so the order must not change: 9 digits
// and 26 letters make 35.
const QString kChartLetters = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

// ChartLetter(10) takes index 9 and gives "A"; 0 and 36 fall outside and give an empty string.
QString tConfigData::ChartLetter(int n) {
    return n >= 1 && n <= kChartLetters.size() ? QString(kChartLetters[n - 1]) : QString();
}

// indexOf gives -1 for an unknown character, which the + 1 turns into 0. "C" is at index 11 and
// gives 12.
int tConfigData::ChartNumber(const QString& letter) {
    return letter.size() == 1 ? int(kChartLetters.indexOf(letter[0], 0, Qt::CaseSensitive)) + 1 : 0;
}

// ---- Main section ---------------------------------------------------------------------------------------

bool tConfigData::CheckHvhUpdates() {
    return GetBool(MainSection, QStringLiteral("CheckHvhUpdates"), true);
}
void tConfigData::SetCheckHvhUpdates(bool on) {
    SetBool(MainSection, QStringLiteral("CheckHvhUpdates"), on, true);
}

QString tConfigData::DefaultExportDir() {
    return FolderWithBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
           QStringLiteral("halvern/");
}

QString tConfigData::GetExportDir() {
    return GetString(MainSection, QStringLiteral("ExportDir"), DefaultExportDir());
}

void tConfigData::SetExportDir(const QString& folder) {
    SetString(MainSection, QStringLiteral("ExportDir"), folder, DefaultExportDir());
}

// Reading also refreshes BonusDefaultOn, so the field matches the store after each call.
bool tConfigData::BonusDefault() {
    BonusDefaultOn = GetBool(MainSection, QStringLiteral("bonusdefault"), true);
    return BonusDefaultOn;
}

// The last argument is the opposite of the value, so the two can never be equal; many other
// setters here pass a fixed fallback.
void tConfigData::SetBonusDefault(bool on) {
    BonusDefaultOn = on;
    SetBool(MainSection, QStringLiteral("bonusdefault"), on, !on);
}

void tConfigData::SetShowQindlePicks(bool on) {
    ShowQindlePicks = on;
    SetBool(MainSection, QStringLiteral("showqindlepicks"), on, true);
}

void tConfigData::SetClassicMenu(bool on) {
    ClassicMenu = on;
    SetInteger(MainSection, QStringLiteral("clasicmenu"), on ? 1 : 0, on ? 0 : 1);
}

// This option and those down to ShowPeekAhead have no field: each call reads the store, and the
// getter's fallback, true, is repeated in the setter.
bool tConfigData::FormFitsGrid() {
    return GetBool(MainSection, QStringLiteral("formFitsGrid"), true);
}
void tConfigData::SetFormFitsGrid(bool on) {
    SetBool(MainSection, QStringLiteral("formFitsGrid"), on, true);
}
bool tConfigData::MainGridBands() {
    return GetBool(MainSection, QStringLiteral("gridbands"), true);
}
void tConfigData::SetMainGridBands(bool on) {
    SetBool(MainSection, QStringLiteral("gridbands"), on, true);
}
bool tConfigData::ShowDay() {
    return GetBool(MainSection, QStringLiteral("showday"), true);
}
void tConfigData::SetShowDay(bool on) {
    SetBool(MainSection, QStringLiteral("showday"), on, true);
}
bool tConfigData::ShowSums() {
    return GetBool(MainSection, QStringLiteral("showsums"), true);
}
void tConfigData::SetShowSums(bool on) {
    SetBool(MainSection, QStringLiteral("showsums"), on, true);
}
bool tConfigData::ShowOddEven() {
    return GetBool(MainSection, QStringLiteral("showoddeven"), true);
}
void tConfigData::SetShowOddEven(bool on) {
    SetBool(MainSection, QStringLiteral("showoddeven"), on, true);
}
bool tConfigData::ShowLowHigh() {
    return GetBool(MainSection, QStringLiteral("showlowhigh"), true);
}
void tConfigData::SetShowLowHigh(bool on) {
    SetBool(MainSection, QStringLiteral("showlowhigh"), on, true);
}
bool tConfigData::ShowInL5() {
    return GetBool(MainSection, QStringLiteral("showInL5"), true);
}
void tConfigData::SetShowInL5(bool on) {
    SetBool(MainSection, QStringLiteral("showInL5"), on, true);
}
bool tConfigData::ShowInL10() {
    return GetBool(MainSection, QStringLiteral("showInL10"), true);
}
void tConfigData::SetShowInL10(bool on) {
    SetBool(MainSection, QStringLiteral("showInL10"), on, true);
}
bool tConfigData::ShowSd() {
    return GetBool(MainSection, QStringLiteral("showsd"), true);
}
void tConfigData::SetShowSd(bool on) {
    SetBool(MainSection, QStringLiteral("showsd"), on, true);
}
bool tConfigData::ShowUg() {
    return GetBool(MainSection, QStringLiteral("showug"), true);
}
void tConfigData::SetShowUg(bool on) {
    SetBool(MainSection, QStringLiteral("showug"), on, true);
}
bool tConfigData::ShowPeekAhead() {
    return GetBool(MainSection, QStringLiteral("showpeekahead"), true);
}
void tConfigData::SetShowPeekAhead(bool on) {
    SetBool(MainSection, QStringLiteral("showpeekahead"), on, true);
}
bool tConfigData::ShowSorted() {
    return GetBool(MainSection, QStringLiteral("showsorted"), false);
}
void tConfigData::SetShowSorted(bool on) {
    SetBool(MainSection, QStringLiteral("showsorted"), on, !on);
}

bool tConfigData::OpenUpdateHvh() {
    const QString key = QStringLiteral("open_update_hvh");
    fOpenUpdateHvh = GetBool(MainSection, key, false);
    // An absent key was just read as false and is written with that value at once.
    if (!KeyExists(MainSection, key)) SetBool(MainSection, key, fOpenUpdateHvh, !fOpenUpdateHvh);
    return fOpenUpdateHvh;
}

void tConfigData::SetOpenUpdateHvh(bool on) {
    fOpenUpdateHvh = on;
    SetBool(MainSection, QStringLiteral("open_update_hvh"), on, !on);
}

// Each of the three close options copies what it read into its field, so the field holds the value
// of the latest read or set.
bool tConfigData::CloseReplaceHvh() {
    fCloseReplaceHvh = GetBool(MainSection, QStringLiteral("close-replace-hvh"), false);
    return fCloseReplaceHvh;
}

void tConfigData::SetCloseReplaceHvh(bool on) {
    fCloseReplaceHvh = on;
    SetBool(MainSection, QStringLiteral("close-replace-hvh"), on, false);
}

bool tConfigData::CloseUpdateHvh() {
    fCloseUpdateHvh = GetBool(MainSection, QStringLiteral("close-update-hvh"), false);
    return fCloseUpdateHvh;
}

void tConfigData::SetCloseUpdateHvh(bool on) {
    fCloseUpdateHvh = on;
    SetBool(MainSection, QStringLiteral("close-update-hvh"), on, false);
}

bool tConfigData::CloseUpdateEzh() {
    fCloseUpdateEzh = GetBool(MainSection, QStringLiteral("close-update-ezh"), false);
    return fCloseUpdateEzh;
}

void tConfigData::SetCloseUpdateEzh(bool on) {
    fCloseUpdateEzh = on;
    SetBool(MainSection, QStringLiteral("close-update-ezh"), on, false);
}

tMainBounds tConfigData::GetDefaultMainBounds() {
    const QStringList parts =
        GetString(MainSection, QStringLiteral("defmaindim"), QString()).split(QLatin1Char(','));
    tMainBounds b;
    // An empty text splits into one empty part, so a missing setting ends here with all edges 0.
    // "10,20,810,620" gives Left 10, Top 20, Right 810 and Bottom 620.
    if (parts.size() < 4) return b;
    b.Left = ParseLooseInteger(parts[0]);
    b.Top = ParseLooseInteger(parts[1]);
    b.Right = ParseLooseInteger(parts[2]);
    b.Bottom = ParseLooseInteger(parts[3]);
    return b;
}

// Left, Right and Bottom all 0 stand for no stored bounds and are written as empty text, which the
// getter turns back into zeros. The numbers must keep the order the getter reads.
void tConfigData::SetDefaultMainBounds(const tMainBounds& b) {
    const QString text =
        (b.Left == 0 && b.Right == 0 && b.Bottom == 0)
            ? QString()
            : QStringLiteral("%1,%2,%3,%4").arg(b.Left).arg(b.Top).arg(b.Right).arg(b.Bottom);
    SetString(MainSection, QStringLiteral("defmaindim"), text, QString());
}

// ---- Section of the current history ---------------------------------------------------------------------

QString tConfigData::HistorySection() const {
    // The history's base name doubles as the section name. SetL5Draws and the setters like it skip
    // the store when it is empty.
    return CurrentHistoryBaseName();
}

void tConfigData::SetL5Draws(int n) {
    L5Draws = n;
    if (!HistorySection().isEmpty()) SetInteger(HistorySection(), QStringLiteral("L5draws"), n, 5);
}

void tConfigData::SetL10Draws(int n) {
    L10Draws = n;
    if (!HistorySection().isEmpty()) SetInteger(HistorySection(), QStringLiteral("L10Draws"), n, 10);
}

bool tConfigData::HideBonus() {
    fHideBonus = GetBool(HistorySection(), QStringLiteral("hidebonus"), false);
    return fHideBonus;
}

QString tConfigData::GetAutoFilter() {
    return GetString(HistorySection(), QStringLiteral("autofilter"), QString());
}

void tConfigData::SetAutoFilter(const QString& text) {
    if (!HistorySection().isEmpty())
        SetString(HistorySection(), QStringLiteral("autofilter"), text, QString());
}

// The key repeats the section name: a history named abc keeps its step in section abc under
// abc_stepsize.
int tConfigData::GetRangeStep() {
    const QString name = HistorySection();
    // The range dialog's step field takes 1 to 500; a step outside it would carry the range far off.
    return GetIntegerIn(name, name + QStringLiteral("_stepsize"), 1, 1, 500);
}

// The step is stored as given; the limits 1 to 500 are applied when it is read.
void tConfigData::SetRangeStep(int step) {
    const QString name = HistorySection();
    if (!name.isEmpty()) SetInteger(name, name + QStringLiteral("_stepsize"), step, 1);
}

// A result of {0, 0} means no stored size, since a missing setting yields one part, too few for
// width and height. "640,480" gives x 640 and y 480.
QPoint tConfigData::GetDefaultChartSize() {
    const QStringList parts =
        GetString(HistorySection(), QStringLiteral("defchartdim"), QString()).split(QLatin1Char(','));
    if (parts.size() < 2) return {0, 0};
    return {ParseLooseInteger(parts[0]), ParseLooseInteger(parts[1])};
}

void tConfigData::SetDefaultChartSize(const QPoint& size) {
    if (HistorySection().isEmpty()) return;
    // The product is 0 when either side is 0, and then empty text is stored, which reads back as
    // {0, 0}.
    const QString text =
        size.x() * size.y() == 0 ? QString() : QStringLiteral("%1,%2").arg(size.x()).arg(size.y());
    SetString(HistorySection(), QStringLiteral("defchartdim"), text, QString());
}

// Takes CurrentHvh for granted, so a caller must check it first, as GetTestNumbers and
// SetTestNumbers do. A history with a separate bonus pool in mode 3 gets a key of its own, so its
// test numbers and those under test_nrs do not overwrite each other.
QString tConfigData::TestNumbersKey() const {
    const tHvh* h = CurrentHvh.get();
    return h->HasSeparateBonusPool() && h->BonusMode() == 3 ? QStringLiteral("test_pbnrs")
                                                            : QStringLiteral("test_nrs");
}

QString tConfigData::GetTestNumbers() {
    if (!CurrentHvh || !CurrentHvh->IsLoaded()) return QString();
    return GetString(CurrentHistoryBaseName(), TestNumbersKey(), QString());
}

void tConfigData::SetTestNumbers(const QString& text) {
    if (!CurrentHvh || !CurrentHvh->IsLoaded()) return;
    SetString(CurrentHistoryBaseName(), TestNumbersKey(), text, QString());
}

// ---- Grid sections ------------------------------------------------------------------------------------

tGridSettings tConfigData::LoadGridSettings(const QString& section) {
    // The fallbacks below are repeated in SaveGridSettings, so change them together.
    tGridSettings g;
    g.Font =
        ReadFontRecordLoose(section, QStringLiteral("gridfont"), fontSetting(QStringLiteral("Segoe Ui"), 14));
    g.FixedFont = ReadFontRecordLoose(section, QStringLiteral("gridfixedfont"),
                                      fontSetting(QStringLiteral("Segoe Ui"), 11));
    g.Color = colorValue(GetInteger(section, QStringLiteral("gridcolor"), 0xF0FBFF));
    g.FixedColor = colorValue(GetInteger(section, QStringLiteral("gridfixedcolor"), 0xFFFFFF));
    g.FixedColorTo = colorValue(GetInteger(section, QStringLiteral("gridfixedcolorto"), 0xFFB080));
    g.LineColor = colorValue(GetInteger(section, QStringLiteral("gridlinecolor"), 0xC0C0C0));
    g.Bands = GetBool(section, QStringLiteral("gridbands"), true);
    g.BandsColor1 = colorValue(GetInteger(section, QStringLiteral("gridBandsColor1"), 0xF0FBFF));
    // Not read from the section but chosen here. With bands hidden it equals the fallback of
    // BandsColor1, so both stripes share one colour unless the section names another first colour.
    g.BandsColor2 = HideGridBands ? 0xF0FBFF : systemLightColor();
    g.SelectionColor = colorValue(GetInteger(section, QStringLiteral("gridselectioncolor"), 0xFFFFFF));
    g.SelectionColorTo = colorValue(GetInteger(section, QStringLiteral("gridselectioncolorto"), 0xFF9191));
    g.SelectionTextColor = colorValue(GetInteger(section, QStringLiteral("gridselectiontextcolor"), 0));
    return g;
}

void tConfigData::SaveGridSettings(const QString& section, const tGridSettings& g) {
    SetFontRecord(section, QStringLiteral("gridfont"), g.Font, fontSetting(QStringLiteral("Segoe Ui"), 14));
    SetFontRecord(section, QStringLiteral("gridfixedfont"), g.FixedFont,
                  fontSetting(QStringLiteral("Segoe Ui"), 11));
    SetInteger(section, QStringLiteral("gridcolor"), intValue(g.Color), 0xF0FBFF);
    SetInteger(section, QStringLiteral("gridfixedcolor"), intValue(g.FixedColor), 0xFFFFFF);
    SetInteger(section, QStringLiteral("gridfixedcolorto"), intValue(g.FixedColorTo), 0xFFB080);
    SetInteger(section, QStringLiteral("gridlinecolor"), intValue(g.LineColor), 0xC0C0C0);
    SetBool(section, QStringLiteral("gridbands"), g.Bands, true);
    SetInteger(section, QStringLiteral("gridBandsColor1"), intValue(g.BandsColor1), 0xF0FBFF);
    SetInteger(section, QStringLiteral("gridBandsColor2"), intValue(g.BandsColor2),
               intValue(systemLightColor()));
    SetInteger(section, QStringLiteral("gridselectioncolor"), intValue(g.SelectionColor), 0xFFFFFF);
    SetInteger(section, QStringLiteral("gridselectioncolorto"), intValue(g.SelectionColorTo), 0xFF9191);
}

QString tConfigData::GetExportRules(const QString& section) {
    return GetString(section, QStringLiteral("Exportrules"), QString());
}

void tConfigData::SetExportRules(const QString& section, const QString& rules) {
    SetString(section, QStringLiteral("Exportrules"), rules, QString());
    LogFmt(QStringLiteral("Export rules - Chart %s, rules: %s"), {section, rules});
}

// A section without its own key follows the main grid. MainGridBands is evaluated before the
// lookup, so both keys are read each time.
bool tConfigData::GridBands(const QString& section) {
    return GetBool(section, QStringLiteral("gridbands"), MainGridBands());
}

void tConfigData::SetGridBands(const QString& section, bool on) {
    SetBool(section, QStringLiteral("gridbands"), on, true);
}

QString tConfigData::RangeCaption() {
    const tHvh* hvh = CurrentHistory();
    if (!hvh || !hvh->IsLoaded()) return QStringLiteral("Range: No file selected");
    // The two dates go into one arg call, so a percent sign in the first cannot be taken for a
    // placeholder of the second.
    return QStringLiteral("Range: %1 - %2 (%3 - %4)")
        .arg(hvh->RangeFirst())
        .arg(hvh->RangeLast())
        .arg(hvh->DrawingDateText(hvh->RangeFirst()), hvh->DrawingDateText(hvh->RangeLast()));
}

QString tConfigData::RangeHint() {
    const tHvh* hvh = CurrentHistory();
    // Both ends count, hence the + 1: 5 to 14 is 10 drawings. A range that ends before it starts,
    // such as 10 to 7, gives -2 and is raised to 0.
    const int count = hvh && hvh->IsLoaded() ? std::max(0, hvh->RangeLast() - hvh->RangeFirst() + 1) : 0;
    return QStringLiteral("Active range includes ") + QString::number(count) +
           QStringLiteral(" drawings. Entries outside this range, while still in the file, are not used in "
                          "calculations. Click here or on the Range Button to change the selected range. "
                          "(F3 or CTRL+R to open RANGE with keyboard)");
}
