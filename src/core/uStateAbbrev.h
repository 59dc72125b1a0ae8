// The state and country abbreviation table "abbrev.dat": location codes, their names and, for a
// multi-state game's key, the codes of the locations that share it. Shared by the maker's programs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The announcement sent to the maker's other programs after the table was written.
inline constexpr char AbbrevChangedMessage[] = "HalvernAbbrevChanged";

// Installed by the program at start-up: tells the other running programs that the table changed (they
// reload it). Returns false when it could not. Without one nothing is announced.
void SetAbbrevChangedAnnouncer(std::function<bool()> announcer);

// The folder that holds the program's shipped copy of the table (default: the program's own folder).
void SetAbbrevProgramFolder(const QString& folder);
QString AbbrevProgramFolder();

// The path of the table to use (see the .cpp); may copy a larger shared or shipped copy into place.
// Empty inside the program-menu tree when there is no usable copy there.
QString LocateAbbrevFile();

class tStateAbbrev {
public:
    // Locates and loads the table; a missing file gives an empty table.
    tStateAbbrev();
    ~tStateAbbrev();
    tStateAbbrev(const tStateAbbrev&) = delete;
    tStateAbbrev& operator=(const tStateAbbrev&) = delete;

    const QString& FileName() const { return FFileName; }
    // What was wrong with the file when it was last loaded; empty when it was sound.
    const QString& LoadError() const { return FLoadError; }
    const QStringList& Lines() const { return FLines; }
    bool Updating() const { return FUpdating; }
    int PendingSaves() const { return FPending; }

    // Reloads the file when it exists, dropping a pending batch.
    void Reload();
    // Replaces every line with the text's lines and saves, but only when every line has the table's shape
    // (code=Name, optionally ";" and codes each followed by ","); otherwise the table stays as it was
    // and the result is false.
    bool ReplaceAll(const QString& text);

    int Count() const { return int(FLines.size()); }
    bool HasEntry(const QString& code) const { return IndexOfCode(code) >= 0; }
    // The code's name; ".No state for xx" / ".No country for xxx" when the table has no line for it.
    QString NameOf(const QString& code) const;
    // The key's sharing list ("fl,ga,ny,"), '' when it has none.
    QString SharedList(const QString& key) const;
    // All names / all codes, each followed by CR LF.
    QString NamesText() const;
    QString CodesText() const;
    // "Name (CODE)" CR LF for each line from the second on that is neither a multi-state entry nor
    // already in the key's sharing list.
    QString AvailableStatesText(const QString& key) const;

    // Sets the code's name (in proper case), keeping its sharing list; false when the code or the name
    // cannot be stored (empty, or characters that would break the file's lines).
    bool SetEntry(const QString& code, const QString& name);
    void DeleteEntry(const QString& code);
    // Adds / removes comma-separated codes to / from the key's sharing list, kept in order.
    void AddShared(const QString& key, const QString& codes);
    void RemoveShared(const QString& key, const QString& codes);

    // Switching on starts a batch: saves are counted, not written; switching off writes once when any
    // save is pending.
    void SetUpdating(bool flag);
    // Writes the table (atomically, retried while the file is held elsewhere) and announces the change;
    // within a batch only counts. False when it could not be written.
    bool Save();

    // Whether a line has the table's shape.
    static bool HasTableShape(const QString& line);

private:
    int IndexOfCode(const QString& code) const;
    void Load();
    void Insert(const QString& line);
    QStringList SharedCodes(int index) const;
    void SetSharedCodes(int index, const QStringList& codes);

    QString FFileName;
    QString FLoadError;
    QStringList FLines;
    bool FUpdating = false;
    int FPending = 0;
    bool FKeepDamaged = false; // the file was damaged when loaded: copy it aside before overwriting it
};
