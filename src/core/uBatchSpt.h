// The batch list: the history files of a folder that are due for new drawings, found in one scan and
// handed out one at a time, forwards or backwards, while the user enters the latest drawings.
#pragma once

#include "hvhu.h"
#include "uStrStore.h"

#include <QDate>
#include <QString>

class tbatchList {
public:
    // Scans the folder (with or without a trailing "/") for files with the extension. "Yesterday" is the
    // day before today, fixed now; an invalid today means the system's date.
    tbatchList(const QString& folder, const QString& extension, const QDate& today = QDate());
    tbatchList(const tbatchList&) = delete;
    tbatchList& operator=(const tbatchList&) = delete;

    // Lists the due files and deletes the program's own temporary history copies left in the folder.
    // Other files whose names hold "$" are neither listed nor touched.
    void Scan();
    // Whether the file (name with extension, in the folder) is due for new drawings; false for a file
    // that is not a readable history.
    bool IsDue(const QString& name);
    // The next due file (direction > 0), or the one before the file last handed out (direction < 0);
    // false with an empty name when there is none.
    bool NextFile(int direction, QString& name);

    int Count() const { return FStore.Count(); } // due files
    int FilesScanned() const { return FScanned; }
    int Position() const { return FPosition; }
    QString FileAt(int k) const { return FStore.GetItem(k); }
    const QString& Folder() const { return FFolder; }
    QDate Yesterday() const { return FYesterday; }

    // Whether the file name is a temporary copy the program makes of a history: the lower-case bare name
    // followed by "$" and the extension.
    static bool IsTempCopyName(const QString& fileName, const QString& extension);

private:
    QString FFolder;
    QString FExtension;
    QDate FYesterday;
    tStrStore FStore;
    tHvh FHvh;
    int FScanned = 0;
    int FPosition = 0;
};
