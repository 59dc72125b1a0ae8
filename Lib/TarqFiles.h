// Files, folders, shell and processes: the program's one door to the file system and to other programs.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <Qt>
#include <functional>
#include <memory>
#include <stdexcept>

// Raised when a file that must be created cannot be.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Folders and paths ------------------------------------------------------------------------------
// Folders end with "/" where a routine says so. Paths keep their case wherever they reach the file
// system; only display forms and keys are lower case.

// The special folders the program knows.
enum tSpecialFolder { sfProgramFiles = 38, sfCommonDocuments = 46 };

// The folder's path without trailing "/"; empty for a folder this system does not know.
QString SpecialFolderPath(int folderId);
// The install prefix, with one trailing "/": the one the running program lies in when it is installed
// (its folder is <prefix>/bin and <prefix>/share/rookvale exists), else the one it was built for.
QString ProgramFilesFolder();
// The prefix an installed program in programFolder lies in (no trailing "/"); '' when it is not installed.
QString InstalledPrefixOf(const QString& programFolder);
// The folder of the files the programs ship (abbreviation table, demo histories), with one trailing "/":
// <prefix>/share/rookvale/ for an installed program, the folder "data" beside it in a build tree.
QString ShippedDataFolder();
// The shared data folder ($XDG_DATA_HOME, default ~/.local/share), with one trailing "/".
QString CommonDocumentsFolder();

// The path with every trailing "/" removed (the root "/" stays "/").
QString NoTrailingBackslash(const QString& path);
// The path with exactly one trailing "/"; an empty path stays empty.
QString FolderWithBackslash(const QString& path);
// The folder part, with "/", of the path after its trailing "/" are removed (a folder's parent).
QString ParentFolder(const QString& path);
// Makes the folder exist, with its missing parents; a relative path is taken below the current
// directory and path receives the absolute form. True when the folder exists at the end.
bool EnsureFolder(QString& path);
// The file name without folder, lower case, cut before its first ".".
QString BareFileName(const QString& path);
// The lower-case path with a known leading folder shortened to "{Docs}/", "{Progs}/" or "{Exe}/".
QString PathForDisplay(const QString& path);
// True when an entry (file or folder) of the folder matches the mask ("*" and "?"), ignoring case.
bool FolderHasMatch(const QString& folder, const QString& mask);
// True when an entry matches the path's last part taken as a mask.
bool FilesMatch(const QString& pathWithMask);
// The size of the first entry (by name) that matches; 0 for a folder; -1 when none or name is empty.
qint64 FileSize64(const QString& fileName);
// The file's last-write time; a null date-time when the file is missing.
QDateTime FileDateTime(const QString& fileName);

// ---- URLs ---------------------------------------------------------------------------------------------

// Scheme and host: the URL up to the first "/" after "//" (without "//": up to the first "/").
QString UrlSiteRoot(const QString& url);
// The last path segment, query removed and a final "/" ignored: "host/dir/file.exe?x=1" gives "file.exe".
QString UrlFileName(const QString& url);
// The URL with a trailing "/" (unchanged when empty or already ending with one).
QString UrlWithSlash(const QString& url);
// The link as an http or https address with a host; an empty QUrl for anything else (file:, javascript:,
// a program path, ...). Links taken from data are opened only through this.
QUrl CheckedWebUrl(const QString& link);

// ---- Whole files --------------------------------------------------------------------------------------

// The whole file; empty when it is missing or cannot be read.
QByteArray LoadFileBytes(const QString& fileName);
// The whole file as text: UTF-8, or Windows-1252 when the bytes are not valid UTF-8; empty on failure.
QString LoadFileString(const QString& fileName);
// Bytes as text the same way: UTF-8, or Windows-1252 when they are not valid UTF-8.
QString TextFromBytes(const QByteArray& bytes);
// Writes the bytes as the whole file, atomically: a failed write leaves the old file whole. Empty data
// deletes the file. A file that cannot be created reports nothing (its reason goes to cannotCreate when
// given, for the caller to tell); a failed or short write shows an information message with the system's
// error code and reason. True when the file holds the data afterwards (or, for empty data, is gone).
bool Savestring(const QString& fileName, const QByteArray& data, QString* cannotCreate = nullptr);
// The same for text, written as UTF-8.
bool Savestring(const QString& fileName, const QString& text, QString* cannotCreate = nullptr);
// Writes the bytes as the whole file through a temporary file renamed over it only when every byte was
// written, so a full disk or a size limit leaves the old file whole. Shows nothing: the reason of a failure,
// in the system's words, goes to reason when given, for the caller to tell.
bool WriteFileAtomically(const QString& fileName, const QByteArray& data, QString* reason = nullptr);

// How OpenFileStreamChecked opens a file.
enum class tFileOpenMode {
    Create,    // created anew (an existing file is emptied); a failure raises EFCreateError
    Read,      // existing file, read only
    Write,     // existing file, write only, from the start, not emptied
    ReadWrite, // existing file, read and write, from the start
    Append     // existing file, write only, every write at the end
};
// Create: the new file (raises on failure). Other modes: none when the file is missing or cannot be
// opened so; otherwise the opened file.
std::unique_ptr<QFile> OpenFileStreamChecked(const QString& fileName, tFileOpenMode mode);

// ---- Shell --------------------------------------------------------------------------------------------

// Moves the file or folder to the trash without asking; true on success.
bool RecycleFile(const QString& path);
// Deletes a file or folder (with its contents) without asking, or moves it to the trash; true on success.
bool ShellDeleteFile(const QString& path, bool toRecycleBin);

// A shortcut's details, read from a desktop entry (.desktop file).
struct TShellLink {
    QString Arguments;        // the Exec arguments after the program, each quoted when it needs it
    QString Path;             // the program (Type=Application) or the URL (Type=Link)
    QString WorkingDirectory; // Path=
    QString Description;      // Comment=
    QString IconLocation;     // Icon=
    int ShowCmd = 0;          // no such setting on Linux: always 0
    int IconIndex = 0;        // no such setting on Linux: always 0
    int HotKey = 0;           // no such setting on Linux: always 0
};
// The program a shortcut starts: for a ".pif" file the text at byte 36 (at most 63 characters, up to
// the first NUL); for a desktop entry its program (or URL) as written; empty on any failure.
QString ShortcutTarget(const QString& fileName);
// Reads a desktop entry into link, the program resolved to a full path through PATH when written bare;
// true when the entry was read and its program (or URL) found.
bool ReadShellLink(const QString& fileName, TShellLink& link);
// Empties the link's fields.
void ClearShellLink(TShellLink& link);
// The keys of a desktop entry's main group (translations left out), values unescaped; empty when the file
// is none.
QHash<QString, QString> ReadDesktopEntry(const QString& fileName);
// The words of a desktop entry's Exec value: blanks separate, double quotes group, field codes (%u) go.
QStringList DesktopExecWords(const QString& exec);
// Starts the file: an executable file runs with the arguments; any other file opens with its
// associated program (the arguments are then not passed). True when started.
bool ShellExecuteFile(const QString& file, const QStringList& arguments = {},
                      const QString& workingFolder = {});
// An information message with the application's title as caption, through the installed handler.
void InfoMessage(const QString& text);
// Installs the handler that shows information messages (caption, text); the user interface installs
// one over its dialog service. Without one the message goes to the Qt log.
void SetInfoMessageHandler(std::function<void(const QString& caption, const QString& text)> handler);

// ---- Programs and processes ---------------------------------------------------------------------------

// Runs the program with the arguments (never through a shell), waits until it ends and returns its exit
// code; 128 + the signal number when a signal ended it; -1 when it does not start.
int RunAndWait(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {});
// Whether a running process's program file name equals the name's file part, ignoring case.
bool ProcessRunning(const QString& programFileName);
// Whether a running process's program file name equals any of the names, ignoring case.
bool AnyProcessRunning(const QStringList& programFileNames);
// True when this is a 32-bit program on a 64-bit system.
bool IsWow64();
// The single-instance name of a program path: lower case, " " to "-", ":" to "~", "\" and "/" to "_".
QString InstanceMutexName(const QString& path);
// Whether the path lies inside the maker's program-menu tree: it names the menu program "mwmenu", or it
// holds a folder "/mw/" whose parent folder holds "mwmenu" or "mwmenu.exe" (case ignored).
bool InMenuFolder(const QString& path);
// 0: a Shift key is down; 1: an Alt key; 2: a Ctrl key; other values: false.
bool ModifierKeyDown(int which);
// Installs the query of the keyboard's modifier state; the user interface installs one.
void SetModifierKeyQuery(std::function<Qt::KeyboardModifiers()> query);
// The bytes the program holds from the memory allocator.
qint64 MemoryInUse();

// ---- Version information ------------------------------------------------------------------------------

// "major.minor.release.build" for the program's own file; for any other file, "date: " and the file's
// date in the locale's short date format (Linux programs carry no version resource).
QString FileVersionText(const QString& fileName);
// The program's own version text, "major.minor.release.build".
QString ExeVersionText();
// major × 100 + minor × 10 of the program's version.
int ExeVersionNumber();
