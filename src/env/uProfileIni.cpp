// Direct access to an ini file on disk, read afresh and saved atomically at every change.
#include "uProfileIni.h"

#include "TarqFiles.h"

#include <QFile>
#include <QStringDecoder>

namespace env {
namespace {

// Reads and changes an ini file as a list of text lines, so remarks, blank lines and the order of
// entries survive an edit. A reading call loads the lines and locates the section's span, then the
// key inside it. A changing call does the same, edits the list and writes the whole of it back.
// Nothing is kept between calls but the path and the last error. Input that is not valid UTF-8 is
// read as windows-1252, or as Latin-1 without that codec, and is UTF-8 after the first write.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid()) return cp1252(bytes);
    return QString::fromLatin1(bytes);
}

// A name may itself hold "]" (a history file named so), hence the last one closes it.
bool isSectionHeader(const QString& line, QString* name = nullptr) {
    // Text after the last "]" is ignored: "[a]b] x" gives the name "a]b". A line that opens with
    // "[" but has no "]" is no header.
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return false;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// The key of a "key=value" line, or a null text for any other line.
QString lineKey(const QString& line) {
    // The first "=" alone makes a line a key line, so a remark such as "; a=b" counts as one, with
    // the key "; a".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return {};
    return line.left(eq).trimmed();
}

// Line breaks inside a name or value would end its line in the file and could forge further lines.
QString oneLine(QString s) {
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
    return s;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [first, end) of the section's body; first is -1 when the section is missing.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype first = -1;
    qsizetype end = -1;
};

// The first section of that name wins, and it ends at the next header of whatever name or at the
// end of the file. For the lines "[A]", "x=1", "" and "[B]", section A gets header 0, first 1 and
// end 3.
SectionSpan findSection(const QStringList& lines, const QString& section) {
    SectionSpan span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isSectionHeader(lines[i], &name)) continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        // A line break in a name was written as a blank, so the wanted name gets the same
        // treatment before it is compared.
        if (sameName(name, oneLine(section))) {
            span.header = i;
            span.first = i + 1;
        }
    }
    if (span.header >= 0) span.end = lines.size();
    return span;
}

// Gives the index in the whole file, not in the section, or -1. When a key is repeated, its first
// line is the one read and changed.
qsizetype findKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
    if (span.header < 0) return -1;
    for (qsizetype i = span.first; i < span.end; ++i) {
        const QString k = lineKey(lines[i]);
        if (!k.isNull() && sameName(k, oneLine(key))) return i;
    }
    return -1;
}

bool sectionHasKeys(const QStringList& lines, const SectionSpan& span) {
    for (qsizetype i = span.first; i < span.end; ++i)
        if (!lineKey(lines[i]).isNull()) return true;
    return false;
}

} // namespace

bool tProfileIni::Exists() const {
    return QFile::exists(fPath);
}

QStringList tProfileIni::ReadLines() const {
    QFile f(fPath);
    // A file that cannot be opened reads as one without lines, so lookups fall back to their
    // defaults.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = decode(f.readAll());
    // A byte order mark left in front would keep the first line from starting with "[", and its
    // section would not be found.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Pairs go first; turning "\r" alone into "\n" before them would make two line ends out of
    // each "\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The split leaves an empty text behind the final line end. Dropping it keeps the file from
    // growing by a blank line at every rewrite, and makes an empty file an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool tProfileIni::WriteLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    // Cleared first, so that LastError() speaks of this write and not of an earlier one.
    fLastError.clear();
    return WriteFileAtomically(fPath, bytes, &fLastError);
}

QString tProfileIni::ReadString(const QString& section, const QString& key, const QString& def) const {
    const QStringList lines = ReadLines();
    const qsizetype i = findKey(lines, findSection(lines, section), key);
    if (i < 0) return def;
    // Cut at the first "=", so "a=b=c" yields "b=c". A key with nothing after the "=" yields an
    // empty text, not def.
    return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool tProfileIni::WriteString(const QString& section, const QString& key, const QString& value) {
    QStringList lines = ReadLines();
    const SectionSpan span = findSection(lines, section);
    const QString line = oneLine(key) + QLatin1Char('=') + oneLine(value);
    if (span.header < 0) {
        // Sets the new section off with one blank line, unless the file is empty or already ends
        // in one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + oneLine(section) + QLatin1Char(']') << line;
        return WriteLines(lines);
    }
    const qsizetype i = findKey(lines, span, key);
    if (i >= 0) {
        // The whole line is compared, not just the value: "Key = 1" is rewritten as "Key=1", while
        // an identical line costs no write.
        if (lines[i] == line) return true;
        lines[i] = line;
    } else {
        // After the section's last non-blank line, so a blank line before the next section stays there.
        qsizetype at = span.end;
        // With "[A]", "x=1", "" and "[B]", at goes from 3 to 2 and the new key lands directly
        // under "x=1". The bound at span.first keeps it below the header.
        while (at > span.first && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    }
    return WriteLines(lines);
}

bool tProfileIni::DeleteKey(const QString& section, const QString& key, bool eraseEmptySection) {
    QStringList lines = ReadLines();
    SectionSpan span = findSection(lines, section);
    if (span.header < 0) return true;
    bool changed = false;
    const qsizetype i = findKey(lines, span, key);
    if (i >= 0) {
        lines.removeAt(i);
        // The section is one line shorter now; with the old end, the removal below would take the
        // next section's header too.
        --span.end;
        changed = true;
    }
    // Tested even when the key was not found, so a section that already had no keys goes as well,
    // along with its blank lines and remarks.
    if (eraseEmptySection && !sectionHasKeys(lines, span)) {
        lines.remove(span.header, span.end - span.header);
        changed = true;
    }
    return changed ? WriteLines(lines) : true;
}

bool tProfileIni::EraseSection(const QString& section) {
    QStringList lines = ReadLines();
    const SectionSpan span = findSection(lines, section);
    // A missing section counts as erased and leaves the file untouched.
    if (span.header < 0) return true;
    lines.remove(span.header, span.end - span.header);
    return WriteLines(lines);
}

bool tProfileIni::SectionExists(const QString& section) const {
    return findSection(ReadLines(), section).header >= 0;
}

QStringList tProfileIni::Sections() const {
    QStringList names;
    for (const QString& line : ReadLines()) {
        QString name;
        if (isSectionHeader(line, &name)) names << name;
    }
    return names;
}

QStringList tProfileIni::SectionLines(const QString& section) const {
    const QStringList lines = ReadLines();
    const SectionSpan span = findSection(lines, section);
    QStringList result;
    for (qsizetype i = span.first; span.header >= 0 && i < span.end; ++i)
        if (!lines[i].trimmed().isEmpty()) result << lines[i];
    return result;
}

} // namespace env
