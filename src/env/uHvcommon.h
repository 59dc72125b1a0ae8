// The ini file shared with the maker's other programs ("hvcommon.ini"): history folders and kind, the last
// history, display flags, favourites and per-history ranges, picks and weights. Never held in memory.
#pragma once

#include "uProfileIni.h"

#include <QString>

// Where the shipped demo histories lie; a default history folder made while it is set gets a copy of those
// of its kind. Empty (the default): nothing is copied.
void SetShippedDemoFolder(const QString& folder);

class tHvcommon {
public:
    // firstRun: this program runs for the first time (its own ini had no main section).
    explicit tHvcommon(bool firstRun);
    ~tHvcommon();
    tHvcommon(const tHvcommon&) = delete;
    tHvcommon& operator=(const tHvcommon&) = delete;

    static constexpr const char* MainSectionName = "hvcommon";
    static constexpr const char* DefaultWeights = "1,1,1,1,1,1,1";

    // Generic access. Reading an empty value or the default deletes the key; writing the default deletes
    // it. Keys of the main section are never deleted.
    QString ReadString(const QString& section, const QString& key, const QString& def);
    int ReadInteger(const QString& section, const QString& key, int def);
    void WriteStringDef(const QString& section, const QString& key, const QString& value, const QString& def);
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteIntegerDef(const QString& section, const QString& key, int value, int def);
    void DeleteKey(const QString& section, const QString& key);

    // Path of the file, found (or made) afresh at every access.
    QString IniPath();
    // The shared ini's path in the folder: the file named "hvcommon.ini" in any case, else that name.
    static QString IniPathIn(const QString& folder);

    QString GetHvhDir();
    void SetHvhDir(const QString& folder);
    QString GetEzhDir();
    void SetEzhDir(const QString& folder);
    QString DefaultHvhDir() const;
    QString DefaultEzhDir() const;
    bool UseEzhFiles();
    void SetUseEzhFiles(bool on);
    bool OpenUpdate();
    void SetOpenUpdate(bool on);
    void SetShowOneNrFiles(bool on);
    void SetShowDeadFiles(bool on);
    QString LastHistory();
    void SetLastHistory(const QString& file);
    QString LastState();
    void SetLastState(const QString& state);
    // Days since 30 December 1899 with the time as a fraction; a date-time text is also understood.
    double LastDate();
    QString ReadFavorites();
    void WriteFavorites(const QString& text);
    QString ReadPicks(const QString& section);
    void WritePicks(const QString& section, const QString& text);
    void DeletePicks(const QString& section);
    QString ReadWeights(const QString& section);
    void WriteWeights(const QString& section, const QString& list);

    qint64 LastRunDay = 0;
    bool CleanupDue = false;
    QString IniFolder;
    QString ExePath;
    QString DefaultHvhFolder;
    QString FoundIniPath;
    bool ShowOneNrFiles = false;
    bool ShowDeadFiles = false;
    bool Portable = false;
    QString TreeFolder;
    QString TreeEzhFolder;
    bool UnderProgramFiles = false;
    QString HvhDirCache;
    QString EzhDirCache;
    QString Weights;

private:
    QString CommonIniFolder() const;
    void CleanHVcommon();
    void NoteWriteFailure(const env::tProfileIni& ini, bool ok);

    QString fCommonDocsDir;
    bool fWriteFailureLogged = false;
};
