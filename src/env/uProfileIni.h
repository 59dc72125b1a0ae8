// Direct access to an ini file on disk: every call reads the file afresh and every change is saved at once,
// so several programs sharing the file see each other's changes.
#pragma once

#include <QString>
#include <QStringList>

namespace env {

class tProfileIni {
public:
    explicit tProfileIni(QString path) : fPath(std::move(path)) {}

    const QString& Path() const { return fPath; }

    // The value of the key (trimmed), or def when the file, the section or the key is missing.
    // Sections and keys match without regard to case.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Writes the key, adding the section when missing; false when the file cannot be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Removes the key; with eraseEmptySection, also the section when no key is left in it.
    // The file is rewritten only when something changed.
    bool DeleteKey(const QString& section, const QString& key, bool eraseEmptySection);
    bool EraseSection(const QString& section);
    bool SectionExists(const QString& section) const;
    // Section names in file order.
    QStringList Sections() const;
    // The section's non-blank lines below its header, as they stand.
    QStringList SectionLines(const QString& section) const;

    // Whole-file helpers used by the owners of the file.
    bool Exists() const;
    QStringList ReadLines() const;
    // Replaces the file atomically: a failed write leaves it as it was.
    bool WriteLines(const QStringList& lines);
    // The system's reason why the last write failed.
    const QString& LastError() const { return fLastError; }

private:
    QString fPath;
    QString fLastError;
};

} // namespace env
