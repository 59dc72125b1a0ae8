// The history files of one folder by name and file date, sorted by name for bisection; the catalogue
// compares its cache against it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The longest file name (without folder and extension) a catalogue entry can hold.
constexpr int kFnListNameLength = 20;

struct tFnItem {
    QString name;       // without folder and extension, as on disk
    std::uint32_t date; // modification time in seconds since the epoch (low 32 bits)
};

struct tFnList {
    QString extension;
    std::vector<tFnItem> items;

    int Count() const { return int(items.size()); }
};

// list := every file of the folder whose name ends with the extension (hidden ones too), sorted by name.
// Names keep their case, since they open the file. Names the catalogue cannot hold are left out: longer
// than 20 characters, not expressible in Windows-1252, or only the extension.
void FnListScan(tFnList& list, const QString& folder, const QString& extension);
// The item's position by bisection (ordinal, case-sensitive), -1 when absent. The list must be sorted.
int FnListIndexOf(const tFnList& list, const QString& name);
void FnListAdd(tFnList& list, const QString& name, std::uint32_t date);
void FnListClear(tFnList& list);
void FnListSort(tFnList& list);
