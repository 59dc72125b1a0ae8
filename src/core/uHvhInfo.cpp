// The per-history web-link store: file elements indexed by name, their links and browsers.
#include "uHvhInfo.h"

#include "TarqFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// The first three are element names and the last is an attribute name. They must match what
// existing files hold: a loaded root with another name is rejected as not being a link store.
const QString kRoot = QStringLiteral("hvhinfo");
const QString kFile = QStringLiteral("file");
const QString kLink = QStringLiteral("link");
const QString kBrowser = QStringLiteral("browser");

// Texts are written as they stand, so a text holding a tag character or a line break would change the
// file's structure when read back; such texts are not stored. Attribute values also may not hold quotes.
bool StorableText(const QString& text) {
    // The comparison with the space also turns away tabs and every other control character, not
    // only line breaks.
    for (QChar c : text) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c.unicode() < ' ') return false;
    }
    return true;
}

bool StorableValue(const QString& value) {
    return StorableText(value) && !value.contains(QLatin1Char('"'));
}

} // namespace

THvhInfo::THvhInfo(const QString& fileName) : FFileName(fileName) {
    if (QFileInfo::exists(fileName)) {
        if (!LoadFromFile(fileName)) FLoadError = ErrorText();
        // A sound file with a foreign root is treated like a damaged one: its content is dropped
        // from memory and this message replaces an earlier one.
        if (Root() && Root()->Name() != kRoot) {
            FLoadError = QStringLiteral("The file %1 does not hold web links.").arg(fileName);
            Clear();
        }
        FKeepDamaged = !FLoadError.isEmpty();
    }
    // AddFile uses Root() without a test, so the store must never leave the constructor without a
    // root.
    if (!Root()) AddNode(nullptr, kRoot);
    BuildIndex();
    SetModified(false);
}

void THvhInfo::Clear() {
    // The index and the current element are plain pointers into the tree, so they are dropped
    // before the base class empties it.
    FIndex.clear();
    FCurrent = nullptr;
    tXmlFile::Clear();
}

bool THvhInfo::LoadFromText(const QString& text) {
    const bool sound = tXmlFile::LoadFromText(text);
    // Indexed even when the text was not sound, so that the elements that could be read are found.
    BuildIndex();
    return sound;
}

void THvhInfo::BuildIndex() {
    FIndex.clear();
    if (Root()) {
        for (tXmlNode* child = Root()->FirstChild(); child; child = child->Next()) {
            if (child->Name() == kFile) FIndex.append(child);
        }
    }
    // Bisect compares by the same order and depends on it. The stable sort leaves elements of
    // equal name in file order, so the first of them is the one found.
    std::stable_sort(FIndex.begin(), FIndex.end(),
                     [](const tXmlNode* a, const tXmlNode* b) { return a->Text() < b->Text(); });
}

qsizetype THvhInfo::Bisect(const QString& name) const {
    const auto it =
        std::lower_bound(FIndex.begin(), FIndex.end(), name,
                         [](const tXmlNode* node, const QString& key) { return node->Text() < key; });
    return it - FIndex.begin();
}

tXmlNode* THvhInfo::FindFile(const QString& name) {
    // Besides saving the search, this finds an element just added within a batch, which the index
    // does not hold yet.
    if (FCurrent && FCurrent->Parent() == Root() && FCurrent->Text() == name) return FCurrent;
    const qsizetype i = Bisect(name);
    if (i < FIndex.size() && FIndex[i]->Text() == name) {
        FCurrent = FIndex[i];
        return FCurrent;
    }
    return nullptr;
}

// The name is stored trimmed and lower-cased, " Lotto649 " as "lotto649", whereas FindFile
// compares names as they stand. Returns nullptr for a blank or unstorable name, which callers must
// test.
tXmlNode* THvhInfo::AddFile(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key.isEmpty() || !StorableText(key)) return nullptr;
    if (tXmlNode* existing = FindFile(key)) return existing;
    const int before = Root()->ChildCount();
    FCurrent = AddNode(Root(), kFile, key);
    if (Root()->ChildCount() != before && FBatch == 0) BuildIndex();
    return FCurrent;
}

void THvhInfo::AddLink(const QString& name, const QString& url) {
    const QString link = url.trimmed();
    // Checked before AddFile, so a refused link does not leave a file element without links.
    if (link.isEmpty() || !StorableText(link)) return;
    if (tXmlNode* file = AddFile(name)) AddNode(file, kLink, link);
}

tXmlNode* THvhInfo::LinkNode(const tXmlNode* element, int k) const {
    return element ? element->ChildAt(k) : nullptr;
}

QString THvhInfo::LinkAt(const QString& name, int k) {
    const tXmlNode* link = LinkNode(FindFile(name), k);
    return link ? link->Text() : QString();
}

int THvhInfo::LinkCount(const QString& name) {
    const tXmlNode* file = FindFile(name);
    return file ? file->ChildCount() : 0;
}

// A k past the end appends without filling the gap: with one link present, k = 5 makes link 1.
void THvhInfo::SetLinkAt(const QString& name, int k, const QString& url) {
    if (k < 0) return;
    const QString link = url.trimmed();
    if (link.isEmpty()) {
        RemoveNode(LinkNode(FindFile(name), k));
        return;
    }
    if (!StorableText(link)) return;
    tXmlNode* file = FindFile(name);
    if (!file) file = AddFile(name);
    if (!file) return;
    if (tXmlNode* present = LinkNode(file, k)) {
        if (present->Text().compare(link, Qt::CaseInsensitive) != 0) SetNodeText(present, link);
    } else {
        AddNode(file, kLink, link);
    }
}

// The stem is the location part of the name: before its first "0", else before "keno", else before its
// first "1". A name without a stem borrows nothing (an empty stem would match every history).
QString THvhInfo::WebLinkFor(const QString& name) {
    const tXmlNode* file = FindFile(name);
    if (const tXmlNode* link = FindChildByName(file, kLink)) return link->Text();

    qsizetype cut = name.indexOf(QLatin1Char('0'));
    if (cut < 0) cut = name.indexOf(QLatin1String("keno"));
    if (cut < 0) cut = name.indexOf(QLatin1Char('1'));
    // "lotto649" has no "0", "keno" or "1" and borrows nothing; "lotto0649" gives the stem
    // "lotto". As "0" is tried first, "keno10" gives "keno1".
    if (cut <= 0) return QString();
    const QString stem = name.left(cut);
    // Names sharing a prefix lie side by side in the sorted index from Bisect(stem) on, so the
    // first mismatch ends the search.
    for (qsizetype i = Bisect(stem); i < FIndex.size() && FIndex[i]->Text().startsWith(stem); ++i) {
        const tXmlNode* link = FindChildByName(FIndex[i], kLink);
        if (FIndex[i] == file || !link || link->Text().trimmed().isEmpty()) continue;
        // AddLink may rebuild FIndex, so the text is copied first and the loop is left right
        // after.
        const QString answer = link->Text();
        AddLink(name, answer);
        return answer;
    }
    return QString();
}

QString THvhInfo::GetBrowser(const tXmlNode* element) const {
    return GetAttribute(element, kBrowser);
}

void THvhInfo::SetBrowser(tXmlNode* element, const QString& browser) {
    if (!StorableValue(browser)) return;
    SetAttribute(element, kBrowser, browser);
}

QString THvhInfo::BrowserFor(const QString& name, int k) {
    QString browser = GetBrowser(Root());
    const tXmlNode* file = FindFile(name);
    if (const QString own = GetBrowser(file); !own.isEmpty()) browser = own;
    if (const QString own = GetBrowser(LinkNode(file, k)); !own.isEmpty()) browser = own;
    return browser;
}

void THvhInfo::ImportLinkList(const QString& text) {
    // The batch sorts the index once at the end instead of after each new history.
    BeginBatch();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        qsizetype blank = 0;
        while (blank < line.size() && line[blank] != QLatin1Char(' ') && line[blank] != QLatin1Char('\t'))
            ++blank;
        // Skips empty lines, lines that start with a blank and lines without a blank. The blanks
        // kept before the URL are trimmed by AddLink.
        if (blank == 0 || blank == line.size()) continue;
        AddLink(line.left(blank).toLower(), line.mid(blank));
    }
    EndBatch();
}

bool THvhInfo::Save() {
    BuildIndex();
    ReorderChildren(Root(), FIndex);
    // A file that was damaged when loaded is copied aside once, so what could not be read is not lost.
    if (FKeepDamaged && QFileInfo::exists(FFileName)) {
        const QString aside = FFileName + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an earlier copy has to go first. If copying fails,
        // the damaged file stays untouched and the flag stays set, so the next Save tries again.
        QFile::remove(aside);
        if (!QFile::copy(FFileName, aside)) return false;
    }
    FKeepDamaged = false;
    return SaveToFile(FFileName);
}

void THvhInfo::BeginBatch() {
    ++FBatch;
}

void THvhInfo::EndBatch() {
    // Batches nest: only the outermost end rebuilds the index, and a surplus call cannot take the
    // counter below 0.
    if (FBatch > 0) --FBatch;
    if (FBatch == 0) BuildIndex();
}

QUrl THvhInfo::CheckedUrl(const QString& link) {
    return CheckedWebUrl(link);
}
