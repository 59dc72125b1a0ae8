// The program's ini file held in memory, with its repair pass, typed values, fonts and window bounds.
#include "cnfigini.h"

#include "Fmt.h"
#include "TarqUtils.h"
#include "uLogging.h"
#include "uStrAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

const char* const kFontError = "Expected comma delimited font information.";
// Applied by parseFontLoose and, when cutName is set, by parseFontStrict. ReadFont and
// ReadCurrentFont pass false and so keep a longer name.
constexpr int kFontNameMax = 50;
constexpr int kMaxKeyPosition = 20; // a line's first "=" must stand within its first 20 characters

// A line kept by the repair pass: one an ini store can read.
bool readableIniLine(QStringView line) {
    // The line is tested untrimmed, so a header indented by a blank does not pass here and must
    // have an early "=" to be kept.
    if (line.isEmpty() || line.startsWith(u'[')) return true;
    const qsizetype eq = line.indexOf(u'=');
    // Index 19 is the last accepted place for the "=" and index 20 fails. A remark starting with
    // ";" gets no exception, so without an early "=" it is dropped as well.
    return eq >= 0 && eq < kMaxKeyPosition;
}

// Line breaks inside a name or value would end its line in the file and could forge further lines.
QString oneLine(QString s) {
    // Works on the by-value copy, so the stored text keeps its breaks. Each of the three
    // characters becomes one blank, so a CR LF pair leaves two.
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
    return s;
}

// A failed write leaves the old file whole; the reason goes to reason when given.
bool saveAtomically(const QString& fileName, const QString& text, QString* reason = nullptr) {
    return WriteFileAtomically(fileName, text.toUtf8(), reason);
}

// The strict font form: the name before the first ",", then three numbers each after a ",".
tFontSetting parseFontStrict(const QString& text, bool cutName) {
    // "Arial,10,1,255" gives size 10, style 1 and colour 255. Missing commas throw EConfig, but a
    // comma without digits after it counts as 0, and text after the third number is ignored.
    if (text.isEmpty()) throw EConfig(kFontError);
    tFontSetting f;
    qsizetype i = text.indexOf(u',');
    // Without a comma the scan starts at the end of the text, so the first pass of the loop below
    // throws.
    if (i < 0) i = text.size();
    f.Name = text.left(i).trimmed();
    if (cutName) f.Name.truncate(kFontNameMax);
    quint32 numbers[3] = {};
    for (quint32& n : numbers) {
        // Blanks are skipped before a comma, not after it: "Arial ,10 ,0,0" is accepted, while
        // "Arial, 10,0,0" reads an empty number, then meets the "1" where a comma is due and
        // throws.
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= text.size() || text[i] != u',') throw EConfig(kFontError);
        ++i;
        const bool negative = i < text.size() && text[i] == u'-';
        if (negative) ++i;
        // The arithmetic is unsigned, so an overlong number wraps around modulo 2^32 and is not
        // reported. The minus sign is applied the same way, which makes -1 come out as 0xFFFFFFFF
        // before the cast.
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            n = n * 10 + quint32(text[i].unicode() - u'0');
        if (negative) n = 0u - n;
    }
    f.Size = qint32(numbers[0]);
    f.Style = quint8(numbers[1]);
    f.Color = qint32(numbers[2]);
    return f;
}

// The lenient font form; damaged is set when a number is too long to be one (the caller takes its default).
tFontSetting parseFontLoose(const QString& text, bool& damaged) {
    tFontSetting f;
    QString rest = text;
    QString name;
    SplitFirst(rest, QStringLiteral(","), name);
    f.Name = name.trimmed().left(kFontNameMax);
    bool saturated[3] = {};
    // Takes the text up to the next comma and moves rest past it. Once rest has run out, further
    // calls parse an empty text rather than throw, which is what makes this form lenient.
    auto next = [&rest](bool& sat) {
        const qsizetype comma = rest.indexOf(u',');
        const QString head = comma < 0 ? rest : rest.left(comma);
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
        return ParseLooseInteger(head, &sat);
    };
    f.Size = next(saturated[0]);
    f.Style = quint8(next(saturated[1]));
    // The last number gets all the remaining text, further commas included, since nothing follows
    // it that would have to be split off.
    f.Color = ParseLooseInteger(rest, &saturated[2]);
    damaged = saturated[0] || saturated[1] || saturated[2];
    return f;
}

// Reads up to five numbers separated by single characters, each with its own optional "-";
// numbers past the end of the text read as 0.
void parseBounds(const QString& text, qint64 (&out)[5]) {
    // "-5,10" gives -5, 10, 0, 0, 0. Any single character counts as a separator, so two in a row,
    // such as a comma and a blank, produce an extra 0 between the numbers.
    qsizetype i = 0;
    for (qint64& n : out) {
        n = 0;
        const bool negative = i < text.size() && text[i] == u'-';
        if (negative) ++i;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            n = qMin<qint64>(n * 10 + (text[i].unicode() - u'0'), 1LL << 40);
        if (negative) n = -n;
        // This may step beyond the end of the text; the index tests above then fail for the
        // remaining numbers and leave them at 0.
        ++i; // the separator
    }
}

// Delphi-style integer text: optional sign, then decimal digits or "$"/"0x" and up to 8 hex digits.
std::optional<int> parseInteger(QStringView s) {
    // Returns no value, rather than 0, for text that is not a number, so that ReadInteger can tell
    // it apart and use its default.
    s = s.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    if (base == 16) {
        // Eight hex digits fill 32 bits exactly, and the result is taken as a bit pattern:
        // "$FFFFFFFF" gives -1 and "$80000000" the smallest int.
        if (s.size() > 8) return std::nullopt;
        const quint32 v = s.toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        const qint32 i = qint32(v);
        // Negating as unsigned avoids signed overflow for $80000000, which has no positive
        // counterpart in 32 bits.
        return negative ? qint32(0u - quint32(i)) : i;
    }
    // The digits are checked first because toLongLong would accept a sign of its own, and the sign
    // has already been taken off: "--5" must fail here.
    for (QChar c : s)
        if (c < u'0' || c > u'9') return std::nullopt;
    const qint64 v = s.toLongLong(&ok);
    const qint64 signedValue = negative ? -v : v;
    // The range is tested after the sign is applied, so -2147483648 is accepted while 2147483648
    // is not. ok is false for numbers beyond 64 bits.
    if (!ok || signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
    return int(signedValue);
}

// The order is left, top, width, height and the maximized flag, the one parseBounds reads back.
// The flag is a single digit at the very end, which SaveCurrentFormBounds relies on when it
// replaces the last character.
QString boundsText(const tFormBounds& b) {
    return Fmt(QStringLiteral("%d,%d,%d,%d,%d"),
               {b.Rect.left(), b.Rect.top(), qMax(b.Rect.width(), 200), qMax(b.Rect.height(), 200), 0});
}

} // namespace

// Copies the readable lines into a new text and counts the others. The file is rewritten only if
// something was dropped, so an intact file keeps its bytes and its line ends; a rewritten one gets
// CR LF throughout.
void RepairIniFile(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) return;
    TStrAccess text = TStrAccess::FromFile(fileName);
    QString kept;
    kept.reserve(text.Size());
    int dropped = 0;
    while (!text.Eof()) {
        const QStringView line = text.NextLine();
        if (readableIniLine(line)) {
            kept += line;
            kept += QStringLiteral("\r\n");
        } else {
            ++dropped;
        }
    }
    if (dropped == 0) return;
    // When no line was worth keeping the file is deleted instead of being written empty; load then
    // starts with an empty store.
    const bool ok = kept.isEmpty() ? QFile::remove(fileName) : saveAtomically(fileName, kept);
    if (ok)
        LogFmt(QStringLiteral("Ini file %s: %d unreadable lines removed"), {fileName, dropped});
    else
        LogFmt(QStringLiteral("Ini file %s could not be repaired"), {fileName});
}

// ---- Construction ----

tConfig::tConfig(const QString& fileName) : m_fileName(fileName) {
    // The repair must come before load, which reads the file afresh. The folder is ensured here so
    // that a later UpdateFile has a place to write to.
    RepairIniFile(m_fileName);
    QString folder = QFileInfo(m_fileName).absolutePath();
    EnsureFolder(folder);
    load();
    // From here on, setters given a value equal to its default remove the key instead of storing
    // it.
    m_dropDefaults = true;
}

tConfig::~tConfig() {
    // Without a change made through the setters nothing is written. RemoveEmptyEntries ends by
    // calling UpdateFile, so this one call both tidies and saves.
    if (!m_modified) return;
    try {
        RemoveEmptyEntries();
    } catch (...) {
        // A destructor must not throw; the log already holds what failed to be written.
    }
}

// Fills the sections and their indexes in file order. A missing file is normal and leaves the
// store empty; an unreadable one is logged and treated likewise. Remarks are not stored, so the
// next UpdateFile writes the file without them.
void tConfig::load() {
    const QFileInfo info(m_fileName);
    if (!info.exists()) return;
    if (!info.isFile() || !info.isReadable()) {
        LogFmt(QStringLiteral("Ini file %s could not be read"), {m_fileName});
        return;
    }
    TStrAccess text = TStrAccess::FromFile(m_fileName);
    Section* current = nullptr;
    while (!text.Eof()) {
        const QStringView line = text.NextLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            QStringView name = line.mid(1);
            // The closing bracket is optional: "[Main" opens the same section as "[Main]".
            if (name.endsWith(u']')) name.chop(1);
            const QString n = name.trimmed().toString();
            // A header that comes again, in whatever case, continues the section already there.
            // addSection may move the sections in memory, but current is set anew at each header
            // and so does not go stale.
            current = findSection(n);
            if (!current) current = &addSection(n);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Entries before the first header belong to no section and are skipped.
        if (!current || eq < 0) continue;
        const QString key = line.left(eq).trimmed().toString();
        if (current->find(key)) continue; // first one wins
        current->add(key, line.mid(eq + 1).trimmed().toString());
    }
}

// ---- The store ----

const tConfig::Entry* tConfig::Section::find(const QString& key) const {
    // Keys are compared case-folded, while the entry keeps its own spelling for the file. The
    // index holds positions in entries, so any change of order or removal there must be followed
    // by reindex. The returned pointer is good only until entries changes.
    const auto it = index.constFind(key.toCaseFolded());
    return it == index.cend() ? nullptr : &entries[*it];
}

tConfig::Entry* tConfig::Section::add(const QString& key, const QString& value) {
    // The size before appending is the position the new entry will get, so this line must precede
    // the append. The caller checks first that the key is absent; a second entry of the same key
    // would hide the first from find.
    index.insert(key.toCaseFolded(), entries.size());
    entries.append(Entry{key, value});
    return &entries.last();
}

void tConfig::Section::remove(const QString& key) {
    const auto it = index.constFind(key.toCaseFolded());
    if (it == index.cend()) return;
    entries.removeAt(*it);
    // Removal moves all later entries down by one, which makes their indexed positions wrong.
    reindex();
}

void tConfig::Section::reindex() {
    index.clear();
    index.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        index.insert(entries[i].key.toCaseFolded(), i);
}

const tConfig::Section* tConfig::findSection(const QString& name) const {
    const auto it = m_sectionIndex.constFind(name.toCaseFolded());
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

tConfig::Section* tConfig::findSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

tConfig::Section& tConfig::addSection(const QString& name) {
    // As in Section::add, the position is taken before the append and the name must not exist yet.
    // The returned reference holds until a section is added or removed.
    m_sectionIndex.insert(name.toCaseFolded(), m_sections.size());
    m_sections.append(Section{name, {}, {}});
    return m_sections.last();
}

void tConfig::reindexSections() {
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(m_sections[i].name.toCaseFolded(), i);
}

const tConfig::Entry* tConfig::findEntry(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    return s ? s->find(key) : nullptr;
}

namespace {
tConfig::tReadObserver& readObserver() {
    // Created at the first use and shared by all tConfig objects, which is why the observer is
    // passed the object that is being read.
    static tConfig::tReadObserver observer;
    return observer;
}
} // namespace

// Passing an empty function turns the notices off, since the readers test the observer before
// calling it.
void tConfig::SetReadObserver(tReadObserver observer) { readObserver() = std::move(observer); }

QString tConfig::ReadString(const QString& section, const QString& key, const QString& def) const {
    // The observer is told before the lookup, so it also hears of keys that are absent. Font and
    // bounds reads go straight to findEntry and are not reported.
    if (readObserver()) readObserver()(*this, section, key);
    const Entry* e = findEntry(section, key);
    // A key that is present with an empty value gives the empty text, not the default.
    return e ? e->value : def;
}

int tConfig::ReadInteger(const QString& section, const QString& key, int def) const {
    if (readObserver()) readObserver()(*this, section, key);
    const Entry* e = findEntry(section, key);
    if (!e) return def;
    // Text that is no integer, or one beyond 32 bits, gives the default just like a missing key.
    return parseInteger(e->value).value_or(def);
}

bool tConfig::ReadBool(const QString& section, const QString& key, bool def) const {
    // Any number other than 0 is true. A word such as "yes" is no integer and therefore gives the
    // default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Changes the store in memory and does not set m_modified. After a direct call, the value reaches
// the file through UpdateFile, or at destruction if something else marked the store as modified.
void tConfig::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    if (!s) s = &addSection(section);
    if (Entry* e = const_cast<Entry*>(s->find(key))) {
        *e = Entry{key, value};
        return;
    }
    s->add(key, value);
}

void tConfig::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void tConfig::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool tConfig::ValueExists(const QString& section, const QString& key) const {
    return findEntry(section, key) != nullptr;
}

bool tConfig::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

void tConfig::DeleteKey(const QString& section, const QString& key) {
    // The section itself stays, even when this was its last key, until RemoveEmptyEntries clears
    // it away.
    if (Section* s = findSection(section)) s->remove(key);
}

void tConfig::EraseSection(const QString& section) {
    const auto it = m_sectionIndex.constFind(section.toCaseFolded());
    if (it == m_sectionIndex.cend()) return;
    m_sections.removeAt(*it);
    reindexSections();
}

QStringList tConfig::ReadSections() const {
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

QStringList tConfig::ReadSection(const QString& section) const {
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            out << e.key;
    return out;
}

QStringList tConfig::ReadSectionValues(const QString& section) const {
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            out << e.key + u'=' + e.value;
    return out;
}

// Writes the whole store anew in its current order, with a blank line after each section. Neither
// the store nor m_modified is altered, so a failed write can be tried again.
bool tConfig::UpdateFile() {
    QString text;
    for (const Section& s : m_sections) {
        text += u'[' + oneLine(s.name) + QStringLiteral("]\r\n");
        for (const Entry& e : s.entries)
            text += oneLine(e.key) + u'=' + oneLine(e.value) + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QString reason;
    if (saveAtomically(m_fileName, text, &reason)) {
        // A success rearms the message, so a failure after it is shown to the user again.
        m_failureShown = false;
        return true;
    }
    LogFmt(QStringLiteral("Ini file %s could not be written: %s"), {m_fileName, reason});
    // Once: the same file fails again at every later write (recent files, the write at close).
    if (!m_failureShown) {
        m_failureShown = true;
        InfoMessage(QStringLiteral("Your settings could not be saved to\n%1\n(%2).\n\n"
                                   "The file was left as it was; the settings changed since the program started "
                                   "are not saved.")
                        .arg(QDir::toNativeSeparators(m_fileName), reason));
    }
    return false;
}

// ---- Current section, flags ----

bool tConfig::OpenSection(const QString& section) {
    // The name is remembered even if no such section exists; the first value written then creates
    // it. Only the name is kept, not a pointer, so adding or erasing sections does no harm to it.
    m_currentSection = section;
    return SectionExists(section);
}

bool tConfig::SectionOpen() const {
    // An empty name counts as not opened, so a setter called with an empty section name throws as
    // well.
    if (m_currentSection.isEmpty()) throw EConfig("Current Section is not opened.");
    return true;
}

bool tConfig::KeyExists(const QString& section, const QString& key) const {
    return ValueExists(section, key);
}

bool tConfig::CurrentKeyExists(const QString& key) const {
    return ValueExists(m_currentSection, key);
}

void tConfig::DropDefault(const QString& section, const QString& key) {
    if (m_dropDefaults) DeleteKey(section, key);
}

void tConfig::RemoveEmptyEntries() {
    // A key is empty when its line "key=value", trimmed, ends at its first "=".
    for (Section& s : m_sections) {
        const qsizetype before = s.entries.size();
        s.entries.removeIf([](const Entry& e) {
            // "Key=" and "Key=   " are removed. "Key=a=" stays because its first "=" is not its
            // last character, and so does "=a", which has a value but no name.
            const QString line = (e.key + u'=' + e.value).trimmed();
            const qsizetype eq = line.indexOf(u'=');
            return eq >= 0 && eq == line.size() - 1;
        });
        if (s.entries.size() != before) s.reindex();
    }
    // Runs after the entries are cleaned, so sections that became empty just now go too. The
    // remaining ones change position, hence the reindexing.
    m_sections.removeIf([](const Section& s) { return s.entries.isEmpty(); });
    reindexSections();
    m_modified = true;
    UpdateFile();
}

// ---- Typed reads ----

bool tConfig::GetBool(const QString& section, const QString& key, bool def) const {
    return ReadBool(section, key, def);
}

int tConfig::GetInteger(const QString& section, const QString& key, int def) const {
    return ReadInteger(section, key, def);
}

// The limits apply to the default as well as to a stored value. With limits 1 to 10 a stored 50 is
// read as 10 and logged; the store keeps the 50. A low above high switches the check off.
int tConfig::GetIntegerIn(const QString& section, const QString& key, int def, int low, int high) const {
    const int value = GetInteger(section, key, def);
    if (low > high || (value >= low && value <= high)) return value;
    const int clamped = value < low ? low : high;
    LogFmt(QStringLiteral("Ini file %s: [%s] %s=%d out of %d..%d, read as %d"),
           {m_fileName, section, key, value, low, high, clamped});
    return clamped;
}

QString tConfig::GetString(const QString& section, const QString& key, const QString& def) const {
    return ReadString(section, key, def);
}

QString tConfig::GetCurrentString(const QString& key, const QString& def) const {
    return ReadString(m_currentSection, key, def);
}

void tConfig::ReadFont(const QString& section, const QString& key, tFontSetting& font) {
    // The section stays the current one after the read, as with the other methods here that call
    // OpenSection, so later calls working on the current section refer to it.
    OpenSection(section);
    ReadCurrentFont(key, font);
}

void tConfig::ReadCurrentFont(const QString& key, tFontSetting& font) {
    // A missing key leaves font as the caller set it. A malformed value throws before the
    // assignment, so font is unchanged then too.
    if (const Entry* e = findEntry(m_currentSection, key)) font = parseFontStrict(e->value, false);
}

tFontSetting tConfig::ReadFontRecord(const QString& section, const QString& key, const tFontSetting& def) {
    OpenSection(section);
    return ReadCurrentFontRecord(key, def);
}

tFontSetting tConfig::ReadCurrentFontRecord(const QString& key, const tFontSetting& def) {
    const Entry* e = findEntry(m_currentSection, key);
    return e ? parseFontStrict(e->value, true) : def;
}

tFontSetting tConfig::ReadFontRecordLoose(const QString& section, const QString& key,
                                          const tFontSetting& def) {
    OpenSection(section);
    return ReadCurrentFontRecordLoose(key, def);
}

tFontSetting tConfig::ReadCurrentFontRecordLoose(const QString& key, const tFontSetting& def) {
    const Entry* e = findEntry(m_currentSection, key);
    if (!e) return def;
    bool damaged = false;
    const tFontSetting f = parseFontLoose(e->value, damaged);
    // One overlong number discards the entire font, name included, so that the caller does not get
    // a mixture of stored and default parts.
    if (!damaged) return f;
    LogFmt(QStringLiteral("Ini file %s: damaged font [%s] %s read as its default"),
           {m_fileName, m_currentSection, key});
    return def;
}

std::optional<tFormBounds> tConfig::RestoreFormBounds(const QString& section, const QString& key) {
    OpenSection(section);
    return RestoreCurrentFormBounds(key);
}

std::optional<tFormBounds> tConfig::RestoreCurrentFormBounds(const QString& key) {
    const Entry* e = findEntry(m_currentSection, key);
    // No value means there is nothing to restore, and the caller has to choose the bounds itself.
    if (!e || e->value.isEmpty()) return std::nullopt;
    qint64 n[5];
    parseBounds(e->value, n);
    const auto clampInt = [](qint64 v) { return int(std::clamp<qint64>(v, 0, 1 << 20)); };
    tFormBounds b;
    // "-20,30,100,900,1" gives left 0, top 30, width 200, height 900 and maximized. Positions are
    // held within 0 to 1048576, widths below 201 become 200 and heights below 481 become 480. The
    // clamping also makes the 64-bit numbers fit an int.
    b.Rect = QRect(clampInt(n[0]), clampInt(n[1]), n[2] < 201 ? 200 : clampInt(n[2]),
                   n[3] < 481 ? 480 : clampInt(n[3]));
    b.Maximized = n[4] == 1;
    return b;
}

// ---- Setters ----

void tConfig::setCurrentValue(const QString& key, const QString& value, bool isDefault) {
    // Throws when no section is open, before anything is changed or marked as modified.
    SectionOpen();
    // With dropping off, a default value is written: leaving the old value would read back wrongly.
    if (isDefault && m_dropDefaults)
        DeleteKey(m_currentSection, key);
    else
        WriteString(m_currentSection, key, value);
    m_modified = true;
}

void tConfig::SetString(const QString& section, const QString& key, const QString& value,
                        const QString& def) {
    OpenSection(section);
    SetCurrentString(key, value, def);
}

void tConfig::SetCurrentString(const QString& key, const QString& value, const QString& def) {
    // The comparison is exact, so a text that differs from its default in case alone is stored.
    setCurrentValue(key, value, value == def);
}

void tConfig::SetInteger(const QString& section, const QString& key, int value, int def) {
    OpenSection(section);
    SetCurrentInteger(key, value, def);
}

void tConfig::SetCurrentInteger(const QString& key, int value, int def) {
    setCurrentValue(key, QString::number(value), value == def);
}

void tConfig::SetInt64(const QString& section, const QString& key, qint64 value, qint64 def) {
    OpenSection(section);
    SetCurrentInt64(key, value, def);
}

void tConfig::SetCurrentInt64(const QString& key, qint64 value, qint64 def) {
    setCurrentValue(key, QString::number(value), value == def);
}

void tConfig::SetBool(const QString& section, const QString& key, bool value, bool def) {
    OpenSection(section);
    SetCurrentBool(key, value, def);
}

void tConfig::SetCurrentBool(const QString& key, bool value, bool def) {
    setCurrentValue(key, value ? QStringLiteral("1") : QStringLiteral("0"), value == def);
}

// Names the section directly instead of opening it, so unlike the other setters that take a
// section it leaves the current one as it was.
void tConfig::SetFloat(const QString& section, const QString& key, double value, double def) {
    if (std::isnan(value)) {
        // NaN is not written as a value. The key is removed, or with dropping off left as it is.
        DropDefault(section, key);
    } else if (value == def && m_dropDefaults) {
        DeleteKey(section, key);
    } else {
        // Rounding to 6 decimals keeps noise digits out of the file; beyond 1e15 there are none to drop.
        const double rounded = std::fabs(value) < 1e15 ? std::round(value * 1e6) / 1e6 : value;
        // The shortest form has just enough digits to read back as the same double.
        WriteString(section, key, QString::number(rounded, 'g', QLocale::FloatingPointShortest));
    }
    m_modified = true;
}

void tConfig::SetFontRecord(const QString& section, const QString& key, const tFontSetting& value,
                            const tFontSetting& def) {
    OpenSection(section);
    SetCurrentFontRecord(key, value, def);
}

void tConfig::SetCurrentFontRecord(const QString& key, const tFontSetting& value, const tFontSetting& def) {
    // The sign of the size is ignored, so -12 equals a default of 12 and is written as 12.
    // Widening to 64 bits first keeps abs defined for the smallest int.
    const qint64 size = std::abs(qint64(value.Size));
    const bool same = value.Name == def.Name && size == std::abs(qint64(def.Size)) &&
                      value.Style == def.Style && value.Color == def.Color;
    setCurrentValue(
        key, Fmt(QStringLiteral("%s,%d,%d,%d"), {value.Name, size, int(value.Style), value.Color}), same);
}

void tConfig::SaveFormBounds(const QString& section, const QString& key, const tFormBounds& bounds) {
    OpenSection(section);
    SaveCurrentFormBounds(key, bounds);
}

void tConfig::SaveCurrentFormBounds(const QString& key, const tFormBounds& bounds) {
    QString text;
    if (bounds.Maximized) {
        // A maximized window keeps the rectangle stored earlier, so its normal size is not lost:
        // "10,20,800,600,0" becomes "10,20,800,600,1". With nothing stored the text stays empty,
        // which RestoreCurrentFormBounds reports as no bounds.
        text = GetCurrentString(key, QString());
        if (text.size() > 1) text[text.size() - 1] = u'1';
    } else {
        text = boundsText(bounds);
    }
    // Bounds have no default to compare with, so they are stored on each call.
    setCurrentValue(key, text, false);
}
