// The maker's wheeling programs: finding them, and handing them the current history or a chart's picks.
#include "uWheels.h"

#include "DialogService.h"
#include "TarqFiles.h"
#include "hvhu.h"
#include "uData.h"
#include "uInstallerFile.h"
#include "uLogging.h"
#include "uProgramPlace.h"
#include "uQindlePicks.h"

#include <QFileInfo>

namespace {

// Finds the wheeling program and starts it on the current history, or on picks taken from a chart.
// InitZeltWheels settles which program file is used, and the two sending methods then read that
// result. A history marked temporary is first saved as a copy, because the other program reads a
// file and not this program's memory. Both ways end in the installer launcher, whose answer is
// returned to the caller.
const QString kWheelProgram = QStringLiteral("morwickwz.exe");

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The filtered drawings written as a history of their own beside the file ("name$"), so a wheeling
// program reads what the user sees; the copy keeps the history's range and bonus mode.
bool writeFilteredCopy(tConfigData& cfg, const tHvh& h, tHvh& copy) {
    const QString path = cfg.HistoryPathFor(TempCopyName(h.FileName()));
    copy.Assign(h);
    copy.SetFileName(path);
    copy.SetFileKind(HistoryKindOf(path));
    copy.SetBonusMode(h.BonusMode());
    copy.SetRangeEnd(h.RangeLast());
    // A last-N range is passed on as a negative count, -50 for the last 50 drawings; other ranges
    // pass their first drawing.
    copy.SetRangeStart(h.RangeIsLastN() ? -h.LastN() : h.RangeFirst());
    copy.SetTemporary(false);
    copy.SetReadOnly(false);
    copy.SetLoaded(true);
    // On failure the reason is both logged and shown here, so callers just stop and return false.
    if (copy.SaveToFile()) return true;
    LogFmt(QStringLiteral("Wheel: filtered copy %s not written: %s"), {path, copy.LastError()});
    ui::dialogs().error(
        QStringLiteral("Wheel Zelt"),
        QStringLiteral("The filtered drawings could not be written to\n%1\n\n%2").arg(path, copy.LastError()),
        cfg.MainForm);
    return false;
}

} // namespace

// Command and bet size must match as a pair: command 4 with bet size 5 stays 4, while command 10
// with bet size 8 gives 8.
int WheelCount(int command, int betSize) {
    if (command == 4 && betSize == 3) return 3;
    if (command == 6 && betSize == 7) return 7;
    if (command == 10 && (betSize == 8 || betSize == 9)) return betSize;
    return command;
}

// Command 10 on a bet size of 5 with drawings 1 to 200 gives "10", "/v*=" with the file, "s=1" and
// "e=200"; command 1 starts at the file argument.
QStringList WheelProgramArgs(int command, const tHvh& history, const QString& file, int first, int last) {
    QStringList args;
    if (command != 1) args << QString::number(WheelCount(command, history.BetSize()));
    args << QStringLiteral("/v*=") + file << QStringLiteral("s=%1").arg(first)
         << QStringLiteral("e=%1").arg(last);
    if (history.BonusPerDrawing() > 0 && history.BonusInUse() == 0) args << QStringLiteral("B-");
    return args;
}

void tConfigData::InitZeltWheels() {
    Log(QStringLiteral("Start InitZeltWheels"), 1);
    // A program running inside a "/mw/" tree looks only in that tree, and not under the install
    // prefix.
    const QString tree = env::PortableTreeOf(ExePath);
    QString base;
    if (tree.isEmpty()) {
        base = FolderWithBackslash(ProgramFilesDir) + QStringLiteral("halvern/");
        const QString data = FolderWithBackslash(CommonDocsDir) + QStringLiteral("halvern/");
        LogFmt(QStringLiteral("InitZeltWheels: BasePath = %s, Datapath = %s"), {base, data});
    } else {
        base = tree;
        LogFmt(QStringLiteral("InitZeltWheels: Basepath and Datapage = %s."), {base});
    }
    QString candidate = WheelExe;
    // The path from the preferences comes first, and the standard place is tried only when no file
    // exists there.
    if (!isFile(candidate)) candidate = base + QStringLiteral("wzelt/") + kWheelProgram;
    if (isFile(candidate)) {
        FoundWheelExe = candidate;
        // Only an empty preference is filled in, so a path the user chose is kept even when its
        // file is not there at the moment.
        if (WheelExe.isEmpty()) SetWheelExe(candidate);
    }
    // Set whether or not a program was found, so SendQindlePicksToWheel does not repeat the search
    // at each call.
    WheelsReady = true;
    Log(QStringLiteral("InitZeltWheels done"), -1);
}

// Command 1 has a program path of its own; all other commands share the wheel program.
bool tConfigData::WheelInstalled(int command) const {
    if (command == 1) return !FilterWheelExe.isEmpty();
    return !WheelExe.isEmpty() || !FoundWheelExe.isEmpty();
}

bool tConfigData::RunWheelProgram(int command) {
    tHvh* h = CurrentHvh.get();
    // Here the preference outranks the search result; SendQindlePicksToWheel takes them the other
    // way round.
    const QString program = command == 1 ? FilterWheelExe : (WheelExe.isEmpty() ? FoundWheelExe : WheelExe);
    if (!h || !h->IsLoaded() || program.isEmpty()) {
        LogFmt(QStringLiteral("RunWheelProgram %d: no history or no program."), {command});
        return false;
    }
    QString file = h->FileName();
    int first = h->RangeFirst(), last = h->RangeLast();
    tHvh copy;
    // File, first and last have to come from the same history, so all three are replaced together
    // by those of the saved copy.
    if (h->IsTemporary()) {
        if (!writeFilteredCopy(*this, *h, copy)) return false;
        file = copy.FileName();
        first = copy.RangeFirst();
        last = copy.RangeLast();
    }
    // Bet size and bonus use are still read from the history in memory; just the file and range
    // may be the copy's.
    const QStringList args = WheelProgramArgs(command, *h, file, first, last);
    LogFmt(QStringLiteral("RunWheelProgram: %s %s"), {program, args.join(QLatin1Char(' '))});
    return installerLauncher().Start(program, args);
}

bool tConfigData::SendQindlePicksToWheel(const tPickBytes& picks) {
    // A chart may hand picks over before the main window looked for the program.
    if (!WheelsReady) InitZeltWheels();
    tHvh* h = CurrentHvh.get();
    if (!h || !h->IsLoaded()) return false;
    // Declared outside the if because source may point to it until the record is built.
    tHvh copy;
    const tHvh* source = h;
    if (h->IsTemporary()) {
        if (!writeFilteredCopy(*this, *h, copy)) return false;
        source = &copy;
    }
    tQindlePicksRecord record;
    BuildQindlePicksRecord(record, *source, picks);
    const QString folder = GetHistoryDir();
    // The picks file must be on disk before the program starts, since the program is told only the
    // folder. It is also written when no program turns out to be known.
    if (!WriteQindlePicksFile(record, folder)) return false;
    // A path set in the preferences after the search counts as found.
    const QString program = FoundWheelExe.isEmpty() ? WheelExe : FoundWheelExe;
    if (!program.isEmpty()) {
        LogFmt(QStringLiteral("Qindlepicks: %s sent to wheel."), {QindlePicksArgs(folder)});
        return installerLauncher().Start(program, QindlePicksArgList(folder));
    }
    ui::dialogs().message(
        QStringLiteral("Wheel Zelt Not Found"),
        QStringLiteral(
            "Sorry. Wheel Zelt is not installed or is not connected to Evenor Zelt.\n\nIf Wheel Zelt "
            "is installed: from main Evenor Zelt window, click File | Preferences, then scroll down "
            "and click just below \"Wheel Zelt Executable.\" Locate Wheel Zelt and click KEEP."),
        ui::Icon::Stop, ui::Buttons::Ok, MainForm);
    return false;
}
