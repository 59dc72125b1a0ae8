// The catalogue of a history folder: one 122-byte entry per history file, kept in the folder's cache
// file "hvhlist.hfl" so that only new or changed files have their headers read; multi-state games are
// listed once more under every location that shares them, and the list is filtered for the browser.
#pragma once

#include "ufnlist.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tStateAbbrev;

constexpr int kHvhListEntrySize = 122;
constexpr int kHvhListHeaderSize = 257;
constexpr std::uint32_t kHvhListSignature = 0x001BCE6C;
constexpr std::uint8_t kHvhListVersion = 8;
inline constexpr char kHvhListFileName[] = "hvhlist.hfl";

// Byte offsets of an entry's fields; texts are string[n] fields (length byte, Windows-1252 characters).
namespace hfloff {
constexpr int International = 0;
constexpr int BetSize = 1; // at most 10; 0 drops the entry at the next refresh
constexpr int Highest = 2; // highest main number of the last structure
constexpr int BonusCount = 3;
constexpr int Sharing = 4; // 0 ordinary, 1 multi-state with sharing locations, 2 extra listing
constexpr int Dead = 5;
constexpr int LastDayDrawings = 6; // drawings on the last date
constexpr int LastBonusPool = 7;   // bonus byte of the last structure
constexpr int DrawingCount = 8;    // 32 bits
constexpr int Checksum = 12;       // 32 bits
constexpr int LastDay = 16;        // 16 bits: day number of the last drawing
constexpr int StateCode = 18;      // string[3]
constexpr int StateName = 22;      // string[30]
constexpr int FileName = 53;       // string[20]
constexpr int GameName = 74;       // string[29]
constexpr int FileDate = 104;      // 32 bits
} // namespace hfloff

namespace hfllen {
constexpr int StateCode = 3;
constexpr int StateName = 30;
constexpr int FileName = 20;
constexpr int GameName = 29;
} // namespace hfllen

// The location code of multi-state games.
inline constexpr char kMultiStateCode[] = "m%";

struct tHvhListEntry {
    std::array<std::uint8_t, kHvhListEntrySize> bytes{};

    std::uint8_t& operator[](int i) { return bytes[std::size_t(i)]; }
    std::uint8_t operator[](int i) const { return bytes[std::size_t(i)]; }

    bool International() const { return bytes[hfloff::International] != 0; }
    int BetSize() const { return bytes[hfloff::BetSize]; }
    int Sharing() const { return bytes[hfloff::Sharing]; }
    bool Dead() const { return bytes[hfloff::Dead] != 0; }
    std::uint32_t DrawingCount() const { return dword(hfloff::DrawingCount); }
    std::uint32_t Checksum() const { return dword(hfloff::Checksum); }
    int LastDay() const { return bytes[hfloff::LastDay] | (bytes[hfloff::LastDay + 1] << 8); }
    std::uint32_t FileDate() const { return dword(hfloff::FileDate); }
    QString StateCode() const { return text(hfloff::StateCode, hfllen::StateCode); }
    QString StateName() const { return text(hfloff::StateName, hfllen::StateName); }
    QString FileName() const { return text(hfloff::FileName, hfllen::FileName); }
    QString GameName() const { return text(hfloff::GameName, hfllen::GameName); }

    void setWord(int off, std::uint16_t v);
    void setDword(int off, std::uint32_t v);
    std::uint32_t dword(int off) const;
    // A string[maxLen] field; a damaged length byte reads as at most maxLen.
    QString text(int off, int maxLen) const;
    void setText(int off, int maxLen, const QString& value);
};

// What the catalogue needs of the favourites list: the shared ini's two list filters. The settings
// object installs a factory at start-up; without one both filters hide (the options' defaults).
class tHvhListFavorites {
public:
    virtual ~tHvhListFavorites() = default;
    virtual bool ShowDeadFiles() const = 0;
    virtual bool ShowOneNumberFiles() const = 0;
};
using tHvhListFavoritesFactory = std::function<std::unique_ptr<tHvhListFavorites>()>;
void SetHvhListFavoritesFactory(tHvhListFavoritesFactory factory);

// The location key of a file name (lower case): cut before "keno" when the name holds it; otherwise its
// first 2 characters when the 3rd is a digit, else its first 3.
QString FileKeyOf(const QString& fileName);
QString FileKeyOf(const tHvhListEntry& entry);
// The lower-case bare name (no folder, no extension) cut before "keno", otherwise before its first digit.
QString FileLocationKey(const QString& fileName);

class THvhList2 {
public:
    // folder ends with "/"; the table is not owned and may be null (no names, no sharing lists).
    THvhList2(const QString& folder, const tStateAbbrev* abbrev, const QString& extension);
    // Saves the cache.
    ~THvhList2();
    THvhList2(const THvhList2&) = delete;
    THvhList2& operator=(const THvhList2&) = delete;

    // Visible entries are numbered FirstIndex()..Count().
    int Count() const { return int(FVisible.size()); }
    int VisibleCount() const { return Count(); }
    int FirstIndex() const { return 1; }
    // Throws AssertionError "Index out of bounds(i/count)" outside 1..Count().
    const tHvhListEntry& EntryAt(int i) const;

    QString GroupName(int i) const; // "INTERNATIONAL" or "USA"
    int DrawingCountAt(int i) const { return int(EntryAt(i).DrawingCount()); }
    QString FileNameAt(int i) const { return EntryAt(i).FileName(); }
    QDate LastDateAt(int i) const;
    QString StateCodeAt(int i) const { return EntryAt(i).StateCode(); }
    QString StateNameAt(int i) const { return EntryAt(i).StateName(); }
    bool IsPrimaryAt(int i) const { return EntryAt(i).Sharing() != 2; }
    // The game name without the location name in front of it.
    QString ShortGameNameAt(int i) const;
    QString FileKeyAt(int i) const { return FileKeyOf(EntryAt(i)); }

    // The number of a visible entry of the named file (case ignored); -1 when none is visible.
    int IndexOfFile(const QString& name) const;

    bool ShowDeadFiles() const;
    bool ShowOneNumberFiles() const;
    const QString& Folder() const { return FFolder; }
    const QString& Extension() const { return FExtension; }
    const QString& CachePath() const { return FCachePath; }

    // The favourite's button caption for a file: the upper-cased name without its first "0", with a
    // province prefix for Canadian games.
    QString LocationCodeOf(const QString& fileName) const;

    // Reads the cache (a damaged one counts as empty), then refreshes, builds the display list and filters.
    void LoadCache();
    // Brings the catalogue in step with the folder: drops entries of missing or changed files and reads
    // the headers of the files not yet catalogued.
    void Refresh();
    void BuildDisplayList();
    void ApplyFilter();
    // Writes the catalogue unless the cache file is read-only; failures are ignored.
    void SaveCache() const;

    // The entry of one file from its header; an empty entry (no file name) when the header is not read.
    tHvhListEntry MakeEntry(const QString& name, std::uint32_t fileDate) const;

    const std::vector<tHvhListEntry>& Catalogue() const { return FCatalogue; }
    const std::vector<tHvhListEntry>& DisplayList() const { return FDisplay; }

private:
    QString NameOfCode(const QString& code) const;
    const tHvhListEntry* FindDisplayEntry(const QString& name) const;

    QString FFolder;
    QString FExtension;
    QString FCachePath;
    const tStateAbbrev* FAbbrev;
    std::unique_ptr<tHvhListFavorites> FFavorites;
    std::vector<tHvhListEntry> FCatalogue;
    std::vector<tHvhListEntry> FDisplay;
    std::vector<int> FVisible;                   // display-list positions
    std::vector<std::pair<QString, int>> FIndex; // lower-case file name, visible number; sorted
};
