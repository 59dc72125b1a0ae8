// Files, folders, shell and processes: the program's one door to the file system and to other programs.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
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
// The install prefix the program was built for, with one trailing "/".
QString ProgramFilesFolder();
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

// ---- Whole files --------------------------------------------------------------------------------------

// The whole file; empty when it is missing or cannot be read.
QByteArray LoadFileBytes(const QString& fileName);
// The whole file as text: UTF-8, or Windows-1252 when the bytes are not valid UTF-8; empty on failure.
QString LoadFileString(const QString& fileName);
// Writes the bytes as the whole file, atomically: a failed write leaves the old file whole. Empty data
// deletes the file. A file that cannot be created reports nothing; a failed or short write shows an
// information message with the system's error code. True when the file holds the data afterwards
// (or, for empty data, is gone).
bool Savestring(const QString& fileName, const QByteArray& data);
// The same for text, written as UTF-8.
bool Savestring(const QString& fileName, const QString& text);

// ---- Shell --------------------------------------------------------------------------------------------

// An information message with the application's title as caption, through the installed handler.
void InfoMessage(const QString& text);
// Installs the handler that shows information messages (caption, text); the user interface installs
// one over its dialog service. Without one the message goes to the Qt log.
void SetInfoMessageHandler(std::function<void(const QString& caption, const QString& text)> handler);

// ---- Programs and processes ---------------------------------------------------------------------------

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
