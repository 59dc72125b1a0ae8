// The settings object's shared services: the per-history link store with its web copy and the older link
// lists it replaces, the installed browsers, the documents beside the program and a few shared texts.
#include "uData.h"

#include "Clock.h"
#include "TarqFiles.h"
#include "uLogging.h"
#include "uWebFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString kHvhInfoFile = QStringLiteral("hvhinfo.xml");
const QString kHvhInfoWeb = QStringLiteral("/update/hvh/hvhinfo.xml");

// Why a downloaded link store may not replace the local one; empty when it may. It must read whole as a
// link store, and every link must be a web address, since links are opened from it.
QString webCopyProblem(const QByteArray& bytes) {
    THvhInfo store{QString()};
    if (!store.LoadFromText(QString::fromUtf8(bytes))) return store.ErrorText();
    const tXmlNode* root = store.Root();
    if (!root || root->Name() != QLatin1String("hvhinfo")) return QStringLiteral("it is not a link store");
    for (const tXmlNode* file = root->FirstChild(); file; file = file->Next())
        for (const tXmlNode* link = file->FirstChild(); link; link = link->Next())
            if (THvhInfo::CheckedUrl(link->Text()).isEmpty())
                return QStringLiteral("the link \"%1\" is not a web address").arg(link->Text().left(80));
    return QString();
}

// A command as the browser list holds it: a quoted one runs to the next quote (to the end when that is
// missing), an unquoted one to the first blank.
QString listedCommand(const QString& exec) {
    const QString e = exec.trimmed();
    if (e.startsWith(QLatin1Char('"'))) {
        const qsizetype end = e.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? e.mid(1) : e.mid(1, end - 1);
    }
    return e.section(QLatin1Char(' '), 0, 0);
}

QString historyKey(const QString& file) {
    return BareFileName(file);
}

} // namespace

QString InstalledBrowsersIn(const QStringList& folders) {
    QString list;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QStringList names =
            QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (seen.contains(name)) continue; // an earlier folder's entry of that name stands for it
            seen.insert(name);
            const QHash<QString, QString> keys = ReadDesktopEntry(QDir(folder).filePath(name));
            const QStringList types = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'));
            if (!types.contains(QLatin1String("x-scheme-handler/http"))) continue;
            if (keys.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                continue;
            // The list's own delimiters may not appear in a name or command.
            QString display =
                keys.value(QStringLiteral("Name")).remove(QRegularExpression(QStringLiteral("[=;\"]")));
            const QString command = DesktopExecWords(keys.value(QStringLiteral("Exec"))).value(0);
            if (display.isEmpty() || command.isEmpty() || command.contains(QLatin1Char(';'))) continue;
            list += QStringLiteral("%1=\"%2\";").arg(display, command);
        }
    }
    return list;
}

QString BrowserCommandIn(const QString& browsers, const QString& name) {
    if (name.isEmpty()) return QString();
    // Only a whole entry's name matches, so "Firefox" does not find "Nightly Firefox".
    for (const QString& entry : browsers.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && entry.left(eq) == name) return listedCommand(entry.mid(eq + 1));
    }
    return QString();
}

// ---- Link store -----------------------------------------------------------------------------------------

THvhInfo* tConfigData::GetHvhInfo() {
    if (!HvhInfo) {
        Log(QStringLiteral("gethvhinfo failed - fhvhinfo not assigned"));
        HvhInfo = std::make_unique<THvhInfo>(IniFolder + kHvhInfoFile);
        Log(QStringLiteral("Second attempt to create hvhinfo file"));
    }
    return HvhInfo.get();
}

void tConfigData::InitHvhLinks() {
    // The web's newer copy is looked for later, after the window shows (UpdateHvhLinks).
    Log(QStringLiteral("InitHvhLinks"), 1);
    const QString path = IniFolder + kHvhInfoFile;
    const bool existed = QFileInfo::exists(path);
    HvhInfo = std::make_unique<THvhInfo>(path);
    if (!HvhInfo->LoadError().isEmpty()) Log(HvhInfo->LoadError());
    const QString date =
        existed ? QFileInfo(path).lastModified().date().toString(platform::LocaleInfo::shortDateFormat())
                : QString();
    LogFmt(QStringLiteral("InitHvhLinks: %s"),
           {QStringLiteral("Success(%1, %2)").arg(PathForDisplay(path), date)});
    if (!existed || HvhInfo->Root()->ChildCount() == 0) {
        Log(QStringLiteral("New hvhinfo file loaded from ini and hvhlinks.txt"));
        const QString section = QStringLiteral("locations");
        HvhInfo->BeginBatch();
        for (const QString& key : ReadSection(section)) {
            const QString url = ReadString(section, key, QString());
            if (!key.isEmpty() && !url.isEmpty()) HvhInfo->AddLink(key.toLower(), url);
        }
        HvhInfo->EndBatch();
        EraseSection(section);
        Log(QStringLiteral("hvhlinks section removed from ini file."));
        const QString list = LoadFileString(IniFolder + QStringLiteral("hvhlinks.txt"));
        if (!list.isEmpty()) HvhInfo->ImportLinkList(list);
        HvhInfo->Save();
    }
    Log(QStringLiteral("hvhlinks done"), -1);
}

void tConfigData::UpdateHvhLinks() {
    Log(QStringLiteral("UpdateHvhLinks"), 1);
    if (!fHvhLinksUpdated) {
        fHvhLinksUpdated = true;
        const QString local = IniFolder + kHvhInfoFile;
        Log(QStringLiteral("Check web for newer file"));
        if (WebFileSize(kHvhInfoWeb) > 0) {
            const QDate day = WebFileDate(kHvhInfoWeb).toLocalTime().date();
            const QFileInfo info(local);
            if (!(info.exists() && day.isValid() && info.lastModified().date() >= day)) {
                QByteArray text;
                if (WebGetFile(QStringLiteral("Hvhinfo.xml hvh web site links File"), kHvhInfoWeb, text)) {
                    const QString problem = webCopyProblem(text);
                    if (!problem.isEmpty()) {
                        LogFmt(QStringLiteral("Downloaded hvhinfo.xml not used: %s"), {problem});
                    } else {
                        Log(QStringLiteral("Downloaded new hvhinfo.xml file."));
                        // The store in use takes the new copy unless it holds edits of its own.
                        if (Savestring(local, text) && HvhInfo && !HvhInfo->Modified()) {
                            HvhInfo = std::make_unique<THvhInfo>(local);
                            if (!HvhInfo->LoadError().isEmpty()) Log(HvhInfo->LoadError());
                        }
                    }
                }
            }
        }
    }
    Log(QStringLiteral("UpdateHvhLinks done"), -1);
}

void tConfigData::SaveHvhInfo() {
    if (HvhInfo && HvhInfo->Modified()) {
        HvhInfo->Save();
        Log(QStringLiteral("hvhinfo linked into sorted order and saved."));
    }
    HvhInfo.reset();
}

QString tConfigData::GetProgramBrowser() {
    THvhInfo* store = GetHvhInfo();
    return store->GetBrowser(store->Root());
}

void tConfigData::SetProgramBrowser(const QString& name) {
    THvhInfo* store = GetHvhInfo();
    store->SetBrowser(store->Root(), name);
}

QString tConfigData::GetHistoryLink(const QString& file, int n) {
    return GetHvhInfo()->LinkAt(historyKey(file), n);
}

void tConfigData::SetHistoryLink(const QString& file, int n, const QString& text) {
    GetHvhInfo()->SetLinkAt(historyKey(file), n, text);
}

int tConfigData::HistoryLinkCount(const QString& file) {
    return GetHvhInfo()->LinkCount(historyKey(file));
}

QString tConfigData::GetWebLink(const QString& file, bool alternate) {
    const QString key = historyKey(file);
    return alternate ? GetHvhInfo()->SecondLink(key) : GetHvhInfo()->WebLinkFor(key);
}

QString tConfigData::GetLinkBrowser(const QString& file, int n) {
    return GetHvhInfo()->BrowserFor(historyKey(file), n);
}

// ---- Browsers, documents and texts ---------------------------------------------------------------------

QString tConfigData::InstalledBrowsers() {
    return InstalledBrowsersIn(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

QString tConfigData::BrowserCommand(const QString& name) {
    return BrowserCommandIn(Browsers, name);
}

QString tConfigData::ComboSizeName(int n) {
    static const char* const names[] = {"Pairs", "Triads", "Quads", "Quints"};
    if (n >= 2 && n <= 5) return QString::fromLatin1(names[n - 2]);
    return QString::number(n) + QStringLiteral("'s");
}

QString tConfigData::ManualPath() {
    return ExeFolder + QStringLiteral("evenor-zelt-manual.pdf");
}

QString tConfigData::PatternGuidePath() {
    return ExeFolder + QStringLiteral("Belzane Pattern Guide.pdf");
}

QString tConfigData::QuickStartGuidePath() {
    return ExeFolder + QStringLiteral("evzeltquickstartguide.pdf");
}
