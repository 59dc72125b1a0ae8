// The recent-file lists and their menu items.
#include "uEzMruList.h"

#include "TarqUtils.h"
#include "cnfigini.h"
#include "uLogging.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kSaveKey = QStringLiteral("mrusave");
// Accelerators of the menu items, one per entry.
const QString kAccelerators = QStringLiteral("123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

} // namespace

tmrulist::tmrulist(tConfig* settings, int maximum, const QString& key, const QString& section)
    : fSettings(settings), fSection(section), fKey(key), fMaximum(qMax(1, maximum)) {
    fSave = fSettings->GetBool(fSection, kSaveKey, true);
    const QString value = fSettings->GetString(fSection, fKey, QString());
    SetCommaText(value);
    LogFmt(QStringLiteral("Mrulist.create %s=%s"), {fKey, value});
    fModified = false;
}

tmrulist::~tmrulist() {
    if (fSave && fModified) Save();
}

void tmrulist::Add(const QString& name) {
    const int i = IndexOf(name);
    if (i == 0) return;
    if (i > 0) Delete(i);
    Insert(0, name);
}

void tmrulist::Insert(int index, const QString& name) {
    index = qBound(0, index, Count());
    fItems.insert(index, name);
    // A full list loses its oldest entry.
    while (Count() > fMaximum)
        fItems.removeLast();
    fModified = true;
}

void tmrulist::Delete(int i) {
    if (i < 0 || i >= Count()) return;
    fItems.removeAt(i);
    fModified = true;
}

int tmrulist::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (fItems[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString tmrulist::Item(int i) const {
    return i < 0 || i >= Count() ? QString() : fItems[i];
}

// The list is one ini value of entries separated by ",". An entry that holds a "," or a '"' (or blanks at
// its ends, which the ini would lose) is written in double quotes, a '"' in it doubled; others are written
// as they are, so lists written before quoting existed read as they always did.
void tmrulist::SetCommaText(const QString& text) {
    fItems.clear();
    fModified = true;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // A trailing comma ends the last entry rather than starting an empty one.
    while (i < n && Count() < fMaximum) {
        QString entry;
        if (text[i] == QLatin1Char('"')) {
            entry = ReadDoubleQuoted(text, i);
            // Anything between the closing quote and the next comma belongs to no entry.
            const qsizetype comma = text.indexOf(QLatin1Char(','), i);
            i = comma < 0 ? n : comma + 1;
        } else {
            const qsizetype comma = text.indexOf(QLatin1Char(','), i);
            entry = text.mid(i, comma < 0 ? -1 : comma - i);
            i = comma < 0 ? n : comma + 1;
        }
        fItems << entry;
    }
}

QString tmrulist::CommaText() const {
    QStringList parts;
    for (const QString& item : fItems) {
        const bool quote = item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"')) ||
                           (!item.isEmpty() && (item.front().isSpace() || item.back().isSpace()));
        parts << (quote ? QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\""))
                              + QLatin1Char('"')
                        : item);
    }
    return parts.join(QLatin1Char(','));
}

void tmrulist::Save() {
    fSettings->SetBool(fSection, kSaveKey, fSave, !fSave);
    fSettings->SetString(fSection, fKey, CommaText(), QString());
    fSettings->UpdateFile();
    fModified = false;
}

tEZmruList::tEZmruList(tConfig* settings, int maximum, bool ezhKind, const QString& section)
    : fSection(section), fMaximum(maximum), fEzhKind(ezhKind) {
    fLists[0] = std::make_unique<tmrulist>(settings, maximum, QStringLiteral("hvhmru"), section);
    fLists[1] = std::make_unique<tmrulist>(settings, maximum, QStringLiteral("ezhmru"), section);
}

tEZmruList::~tEZmruList() {
    // The items call back into this object.
    if (fMenu) fMenu->clear();
}

void tEZmruList::Add(const QString& file) {
    if (!fRecording) return;
    SetEzhKind(file.toLower().contains(QLatin1String(".ezh")));
    // Full paths, so that a history opened from any folder is found again; an entry of an older list that
    // holds the bare name gives way to the path.
    const QString bare = BareFileName(file);
    const QString entry = file.contains(QLatin1Char('/')) ? QFileInfo(file).absoluteFilePath() : bare;
    tmrulist& list = Current();
    if (entry != bare) list.Delete(list.IndexOf(bare));
    list.Add(entry);
    RebuildMenu();
}

void tEZmruList::SetEzhKind(bool on) {
    if (on == fEzhKind) return;
    fEzhKind = on;
    RebuildMenu();
}

QString tEZmruList::GetItem(int i) const {
    return fLists[fEzhKind ? 1 : 0]->Item(i);
}

void tEZmruList::AttachMenu(QMenu* menu, tClickHandler onClick, QObject* form) {
    fMenu = menu;
    fOnClick = std::move(onClick);
    fForm = form;
    RebuildMenu();
}

void tEZmruList::RebuildMenu() {
    if (!fMenu) return;
    fMenu->clear();
    const tmrulist& list = Current();
    for (int i = 1; i < list.Count() && i <= kAccelerators.size(); ++i) {
        auto* item = fMenu->addAction(
            QStringLiteral("&%1 %2").arg(kAccelerators[i - 1]).arg(BareFileName(list.Item(i))));
        item->setToolTip(list.Item(i));
        item->setData(i);
        QObject* context = fForm ? fForm.data() : item;
        QObject::connect(item, &QAction::triggered, context, [this, i] {
            if (fOnClick) fOnClick(i);
        });
    }
}
