// The file-name list of a history folder.
#include "ufnlist.h"

#include "hvhfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// Old items are dropped before anything else, so an empty extension or an unreadable folder leaves
// an empty list. The final sort makes the result ready for FnListIndexOf.
void FnListScan(tFnList& list, const QString& folder, const QString& extension) {
    FnListClear(list);
    list.extension = extension;
    if (extension.isEmpty()) return;
    const QDir dir(folder);
    // The extension is matched exactly: the name plus this extension is the path that opens the file.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : files) {
        const QString fileName = info.fileName();
        if (!fileName.endsWith(extension, Qt::CaseSensitive)) continue;
        const QString name = fileName.chopped(extension.size());
        if (name.isEmpty() || name.size() > kFnListNameLength) continue;
        // Characters outside Windows-1252 do not survive the conversion there and back, so a name
        // that changes on the way is left out.
        if (FromWindows1252(ToWindows1252(name)) != name) continue;
        FnListAdd(list, name, std::uint32_t(info.lastModified().toSecsSinceEpoch()));
    }
    FnListSort(list);
}

int FnListIndexOf(const tFnList& list, const QString& name) {
    // The search stops at the first item not less than the name: looking for "B" among "A" and "C"
    // lands on "C", so equality is still checked.
    const auto it = std::lower_bound(list.items.begin(), list.items.end(), name,
                                     [](const tFnItem& item, const QString& key) { return item.name < key; });
    if (it == list.items.end() || it->name != name) return -1;
    return int(it - list.items.begin());
}

// Appends without sorting or looking for duplicates; call FnListSort before the next
// FnListIndexOf.
void FnListAdd(tFnList& list, const QString& name, std::uint32_t date) {
    list.items.push_back({name, date});
}

void FnListClear(tFnList& list) {
    list.items.clear();
}

void FnListSort(tFnList& list) {
    std::sort(list.items.begin(), list.items.end(),
              [](const tFnItem& a, const tFnItem& b) { return a.name < b.name; });
}
