// The program's ini file held in memory: typed reads with defaults, setters that drop default values,
// fonts and window bounds, a repair pass before loading and a clean-up pass at close.
#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class EConfig : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Style bits of a font.
enum : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as stored in the ini: "name,size,style,colour".
struct tFontSetting {
    QString Name; // at most 50 characters
    qint32 Size = 0;
    quint8 Style = 0;
    qint32 Color = 0; // $00BBGGRR
    bool operator==(const tFontSetting&) const = default;
};

// A window's place as stored in the ini: "left,top,width,height,maximized".
struct tFormBounds {
    QRect Rect;
    bool Maximized = false;
};

// Drops every line of the ini file that an ini store cannot read (neither empty, nor a section, nor
// a "=" within its first 20 characters); rewrites the file only when a line was dropped.
void RepairIniFile(const QString& fileName);

class tConfig {
public:
    // Repairs the file, makes its folder exist and loads it; a missing or unreadable file gives an empty
    // store (an unreadable one is logged).
    explicit tConfig(const QString& fileName);
    // Cleans up and writes the file when the store was modified.
    virtual ~tConfig();
    tConfig(const tConfig&) = delete;
    tConfig& operator=(const tConfig&) = delete;

    // ---- The in-memory store (sections and keys match without regard to case) ----
    const QString& FileName() const { return m_fileName; }
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else reads as the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Stored as "1" and "0"; any non-zero integer is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // Called with the key of every string, integer and flag read, so a test learns which keys a window
    // reads; none is installed in the program.
    using tReadObserver = std::function<void(const tConfig& ini, const QString& section, const QString& key)>;
    static void SetReadObserver(tReadObserver observer);
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    QStringList ReadSections() const;
    // The section's keys, and its lines as key=value.
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSectionValues(const QString& section) const;
    // Writes the whole store to the file, atomically. A failure leaves the old file, is logged and is told
    // to the user once (until a write succeeds again); returns whether it was written.
    virtual bool UpdateFile();

    // ---- Current section, flags ----
    bool OpenSection(const QString& section);
    const QString& CurrentSection() const { return m_currentSection; }
    // True when a current section is set; throws EConfig otherwise.
    bool SectionOpen() const;
    bool KeyExists(const QString& section, const QString& key) const;
    bool CurrentKeyExists(const QString& key) const;
    // Deletes the key when dropping defaults is on.
    void DropDefault(const QString& section, const QString& key);
    void SetDropDefaults(bool on) { m_dropDefaults = on; }
    void SetModified(bool on) { m_modified = on; }
    bool Modified() const { return m_modified; }
    // Deletes keys with empty values and then sections without keys, and writes the file.
    void RemoveEmptyEntries();

    // ---- Typed reads: the default when the key is missing ----
    bool GetBool(const QString& section, const QString& key, bool def) const;
    int GetInteger(const QString& section, const QString& key, int def) const;
    // GetInteger kept within low..high (low <= high): a value outside is read as the nearer end and logged,
    // so a damaged or hand-edited value cannot size or index a table out of bounds.
    int GetIntegerIn(const QString& section, const QString& key, int def, int low, int high) const;
    QString GetString(const QString& section, const QString& key, const QString& def) const;
    QString GetCurrentString(const QString& key, const QString& def) const;

    // Fonts. The strict form throws EConfig on a damaged value; a missing key leaves the font as it is
    // (ReadFont) or gives the default (ReadFontRecord). The lenient form never throws.
    void ReadFont(const QString& section, const QString& key, tFontSetting& font);
    void ReadCurrentFont(const QString& key, tFontSetting& font);
    tFontSetting ReadFontRecord(const QString& section, const QString& key, const tFontSetting& def);
    tFontSetting ReadCurrentFontRecord(const QString& key, const tFontSetting& def);
    tFontSetting ReadFontRecordLoose(const QString& section, const QString& key, const tFontSetting& def);
    tFontSetting ReadCurrentFontRecordLoose(const QString& key, const tFontSetting& def);

    // Window bounds: nothing when the key is missing or empty. Left and top are at least 0, the width
    // at least 201 and the height at least 481 (smaller values read as 200 and 480).
    std::optional<tFormBounds> RestoreFormBounds(const QString& section, const QString& key);
    std::optional<tFormBounds> RestoreCurrentFormBounds(const QString& key);

    // ---- Setters: a value equal to its default removes the key; every one marks the store modified ----
    void SetString(const QString& section, const QString& key, const QString& value, const QString& def);
    void SetInteger(const QString& section, const QString& key, int value, int def);
    void SetInt64(const QString& section, const QString& key, qint64 value, qint64 def);
    void SetBool(const QString& section, const QString& key, bool value, bool def);
    // Rounded to 6 decimals, written with "." whatever the locale; not a number counts as the default.
    void SetFloat(const QString& section, const QString& key, double value, double def);
    void SetFontRecord(const QString& section, const QString& key, const tFontSetting& value,
                       const tFontSetting& def);
    // A maximized window keeps the bounds stored before it was maximized, only marked as maximized.
    void SaveFormBounds(const QString& section, const QString& key, const tFormBounds& bounds);

    // The same on the current section; they throw EConfig when no section is current.
    void SetCurrentString(const QString& key, const QString& value, const QString& def);
    void SetCurrentInteger(const QString& key, int value, int def);
    void SetCurrentInt64(const QString& key, qint64 value, qint64 def);
    void SetCurrentBool(const QString& key, bool value, bool def);
    void SetCurrentFontRecord(const QString& key, const tFontSetting& value, const tFontSetting& def);
    void SaveCurrentFormBounds(const QString& key, const tFormBounds& bounds);

private:
    struct Entry {
        QString key;
        QString value;
    };
    // Keys keep their order in entries; index finds them by case-folded key, so a section of many keys
    // loads and reads in linear time.
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> index;
        const Entry* find(const QString& key) const;
        Entry* add(const QString& key, const QString& value);
        void remove(const QString& key);
        void reindex();
    };

    void load();
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    Section& addSection(const QString& name);
    void reindexSections();
    const Entry* findEntry(const QString& section, const QString& key) const;
    void setCurrentValue(const QString& key, const QString& value, bool isDefault);

    QString m_fileName;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> position in m_sections
    QString m_currentSection;
    bool m_modified = false;
    bool m_dropDefaults = false;
    bool m_failureShown = false;
};
