// The favourites list in the shared ini and its buttons on the history browser's tool bar.
#include "uFavorites.h"

#include "Announce.h"
#include "DialogService.h"
#include "Fmt.h"
#include "TarqFiles.h"
#include "TarqText.h"
#include "uHvcommon.h"
#include "uHvhList2.h"
#include "uLogging.h"
#include "uProfileIni.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMetaObject>
#include <QToolBar>
#include <QToolButton>

namespace {

// Favourites are held in memory as single texts of the form "file [label]<title>{state}", read
// from the shared ini when the object is made and written back on destruction if something
// changed. The parts of an entry are found by their bracket marks each time they are asked for, so
// the text is the only copy. The menu class owns such a list and keeps one tool button per entry,
// matched by index. After it edits the list it rebuilds the buttons, which also drops favourites
// whose file is gone.
const QString kFavoritesKey = QStringLiteral("favorites");

// An empty entry is quoted as well: a list of "a" and '' written bare would be "a,", which
// FromCommaText reads as one entry, since nothing follows the comma.
bool needsQuotes(const QString& s) {
    if (s.isEmpty()) return true;
    for (const QChar c : s)
        if (c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(',')) return true;
    return false;
}

void information(const QString& text) {
    ui::dialogs().information(QStringLiteral("Favorites"), text);
}

} // namespace

// ---- Comma text ---------------------------------------------------------------------------------------

QString ToCommaText(const QStringList& items) {
    QStringList parts;
    for (const QString& s : items) {
        if (!needsQuotes(s)) {
            parts << s;
            continue;
        }
        QString quoted = s;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        parts << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return parts.join(QLatin1Char(','));
}

// Reads a b,"c,d" as three entries: a, b and c,d. A comma between entries may have blanks on
// either side, and blanks alone also part two entries. Two commas in a row give an empty entry,
// but a comma at the very end gives none.
QStringList FromCommaText(const QString& text) {
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            // The loop relies on this call moving i past the closing quote; what follows is then
            // treated as after an unquoted entry.
            item = ReadDoubleQuoted(text, i);
        } else {
            while (i < n && text[i].unicode() > ' ' && text[i] != QLatin1Char(','))
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            skipBlanks();
        }
    }
    return items;
}

// ---- tFavorites ---------------------------------------------------------------------------------------

tFavorites::tFavorites() : fCommon(std::make_unique<tHvcommon>(false)) {
    Load();
    fModified = false;
}

// An exception leaving a destructor would end the program, so a failed save is logged and the
// edits are lost.
tFavorites::~tFavorites() {
    try {
        if (fModified) Save();
    } catch (const std::exception& e) {
        LogFmt(QStringLiteral("Favorites.Save - %s"), {QString::fromLocal8Bit(e.what())});
    }
}

void tFavorites::Load() {
    // Because of this test a list already held is never read twice; a caller that wants the stored
    // state must empty the list first, as Reload does.
    if (!fItems.empty()) return;
    const QString text = fCommon->ReadFavorites();
    if (text.isEmpty()) {
        // Older programs kept the list in the Windows registry; there is none to import from here.
        static bool logged = false;
        if (!logged) Log(QStringLiteral("Favorites: no registry to import old favorites from"));
        logged = true;
        return;
    }
    // The stored form has "|" where the comma text has a double quote (see StoredText), so the
    // quotes are put back before the text is split. Entries read here get flag 1, those made by
    // Add get 0.
    for (const QString& s : FromCommaText(QString(text).replace(QLatin1Char('|'), QLatin1Char('"'))))
        fItems.push_back({s, 1});
}

// The order matters: the list is written, read back, and only then announced, so that a program
// reacting to the message finds the new list in the ini. Reading back also gives each entry flag
// 1. If the write throws, the modified flag stays set.
void tFavorites::Save() {
    const QString text = StoredText();
    if (text.isEmpty()) {
        // The shared ini's own writer keeps an empty main-section value from reaching the file; an
        // emptied list must be stored as empty, or the reload below would bring the old list back.
        env::tProfileIni(fCommon->IniPath())
            .WriteString(QString::fromLatin1(tHvcommon::MainSectionName), kFavoritesKey, QString());
    } else {
        fCommon->WriteFavorites(text);
    }
    Reload();
    static int broadcasts = 0;
    if (platform::announce(QString::fromLatin1(kFavoritesChangedMessage)))
        LogFmt(QStringLiteral("Favorites.Save - FavoritesChanged message broadcast (#%d)"), {++broadcasts});
    else
        Log(QStringLiteral("Favorites.Save - no session bus, FavoritesChanged not broadcast"));
    fModified = false;
}

// Drops edits that were not saved and replaces them by what the ini holds.
void tFavorites::Reload() {
    fItems.clear();
    fModified = false;
    Load();
}

// File "Lotto.hvh", title " My pick ", state "TX" and label "ab" become "lotto.hvh [AB]<My
// pick>{tx}". The lower-case file name is needed by IndexOf, which lowers only the name it looks
// for.
void tFavorites::Add(const QString& file, const QString& title, const QString& state, const QString& label) {
    if (IndexOf(file) >= 0) return;
    fItems.push_back({Fmt(QStringLiteral("%s [%s]<%s>{%s}"),
                          {file.toLower(), label.toUpper(), title.trimmed(), state.toLower()}),
                      0});
    fModified = true;
}

bool tFavorites::Delete(int i) {
    if (i < 0 || i >= Count()) return false;
    fItems.erase(fItems.begin() + i);
    fModified = true;
    return true;
}

bool tFavorites::Remove(const QString& file) {
    const int i = IndexOf(BareFileName(file));
    if (i < 0) return false;
    return Delete(i);
}

// Only the list in memory is emptied; the ini keeps the old one until Save, and a Load before that
// would bring it back.
void tFavorites::Clear() {
    fItems.clear();
    fModified = true;
}

// The " [" after the name makes the whole name count: "a.hvh" does not match an entry starting
// "a.hvhx [". Entries start with the name as Add was given it, so a path is not found when the
// bare name was added.
int tFavorites::IndexOf(const QString& file) const {
    const QString head = file.toLower() + QStringLiteral(" [");
    for (int i = 0; i < Count(); ++i)
        if (fItems[std::size_t(i)].text.startsWith(head)) return i;
    return -1;
}

// An entry without a "[" is taken as a file name from end to end.
QString tFavorites::FileOf(int i) const {
    const QString s = Item(i);
    const qsizetype at = s.indexOf(QLatin1Char('['));
    return (at < 0 ? s : s.left(at)).trimmed();
}

// With "<" and ">" the entry "a.hvh [AB]<My pick>{tx}" gives "My pick". The part ends at the first
// closing mark after the opening one; if either mark is missing, or i is out of range, the result
// is ''.
QString tFavorites::partOf(int i, QChar open, QChar close) const {
    const QString s = Item(i);
    const qsizetype a = s.indexOf(open);
    if (a < 0) return QString();
    const qsizetype b = s.indexOf(close, a + 1);
    return b < 0 ? QString() : s.mid(a + 1, b - a - 1);
}

// Replaces only what stands between the marks, as given and without the change of case that Add
// makes. An entry lacking a mark stays as it is and the list is not marked as modified.
void tFavorites::setPart(int i, QChar open, QChar close, const QString& text) {
    if (i < 0 || i >= Count()) return;
    QString& s = fItems[std::size_t(i)].text;
    const qsizetype a = s.indexOf(open);
    if (a < 0) return;
    const qsizetype b = s.indexOf(close, a + 1);
    if (b < 0) return;
    s.replace(a + 1, b - a - 1, text);
    fModified = true;
}

QString tFavorites::LabelOf(int i) const {
    return partOf(i, QLatin1Char('['), QLatin1Char(']'));
}
QString tFavorites::TitleOf(int i) const {
    return partOf(i, QLatin1Char('<'), QLatin1Char('>'));
}
QString tFavorites::FolderOf(int i) const {
    return partOf(i, QLatin1Char('{'), QLatin1Char('}'));
}
void tFavorites::SetLabel(int i, const QString& text) {
    setPart(i, QLatin1Char('['), QLatin1Char(']'), text);
}
void tFavorites::SetTitle(int i, const QString& text) {
    setPart(i, QLatin1Char('<'), QLatin1Char('>'), text);
}
void tFavorites::SetFolder(int i, const QString& text) {
    setPart(i, QLatin1Char('{'), QLatin1Char('}'), text);
}

// The flag is not part of StoredText, so changing it does not mark the list as modified.
void tFavorites::SetFlag(int i, int value) {
    if (i >= 0 && i < Count()) fItems[std::size_t(i)].flag = value;
}

// File names only, joined without quoting, unlike StoredText.
QString tFavorites::CommaList() const {
    QStringList files;
    for (int i = 0; i < Count(); ++i)
        files << FileOf(i);
    return files.join(QLatin1Char(','));
}

// The blank before "[" makes ToCommaText quote each entry built by Add, so "a.hvh [AB]<My>{tx}" is
// stored as |a.hvh [AB]<My>{tx}|. Load turns the bars back into quotes.
QString tFavorites::StoredText() const {
    QStringList texts;
    for (const Entry& e : fItems)
        texts << e.text;
    return ToCommaText(texts).replace(QLatin1Char('"'), QLatin1Char('|'));
}

// ---- The catalogue's view of the favourites -----------------------------------------------------------

namespace {

// Each object holds a favourites list of its own, so making one reads the shared ini. Nothing here
// edits that list, so its destructor writes nothing.
class tCatalogueFavorites final : public tHvhListFavorites {
public:
    bool ShowDeadFiles() const override { return fFavorites.Common().ShowDeadFiles; }
    bool ShowOneNumberFiles() const override { return fFavorites.Common().ShowOneNrFiles; }

private:
    // Mutable because the const overrides above call Common(), which is not const.
    mutable tFavorites fFavorites;
};

} // namespace

// Registers the factory only; no favourites are read until it is called.
void InstallCatalogueFavorites() {
    SetHvhListFavoritesFactory([] { return std::make_unique<tCatalogueFavorites>(); });
}

// ---- tFavMenu -----------------------------------------------------------------------------------------

tFavMenu::tFavMenu(const QString& folder, const QString& extension, QToolBar* toolBar,
                   std::unique_ptr<tFavorites> favorites)
    : QObject(toolBar), fToolBar(toolBar), fFavorites(std::move(favorites)), fFolder(folder),
      fExtension(extension) {
    Log(QStringLiteral("tFavorites.create"));
    BuildPopup();
    BuildButtons();
}

// The buttons and the popup are children of the tool bar, not of this object, so they would stay
// on the bar if they were not deleted here.
tFavMenu::~tFavMenu() {
    Log(QStringLiteral("tFavorites.Destroy"));
    for (QToolButton* b : fButtons)
        delete b;
    delete fPopup;
}

// With folder "/h/" and extension ".hvh" the name "lotto" finds "/h/Lotto.hvh", since QDir matches
// name filters without regard to case. With no match the lower-case path is returned all the same,
// so callers must test whether the file exists.
QString tFavMenu::FullPath(const QString& name) {
    if (name.isEmpty()) return QString();
    QString bare = name;
    if (name.contains(QLatin1Char('/'))) {
        fFolder = FolderWithBackslash(QFileInfo(name).path());
        bare = QFileInfo(name).fileName();
    }
    // Cut off here and added again below, so that "a", "a.hvh" and "a.HVH" all lead to the same
    // file.
    if (!fExtension.isEmpty() && bare.endsWith(fExtension, Qt::CaseInsensitive)) bare.chop(fExtension.size());
    // Favourites are kept by lower-case name; the file on disk may be spelt otherwise.
    const QString wanted = (bare + fExtension).toLower();
    const QStringList hits = QDir(fFolder).entryList({wanted}, QDir::Files, QDir::Name);
    return fFolder + (hits.isEmpty() ? wanted : hits.first());
}

void tFavMenu::BuildPopup() {
    fPopup = new QMenu(fToolBar);
    fPopup->setObjectName(QStringLiteral("pmFavorites"));
    QAction* remove = fPopup->addAction(QStringLiteral("Remove Favorite"));
    remove->setObjectName(QStringLiteral("miRemoveFavorite"));
    connect(remove, &QAction::triggered, this, &tFavMenu::RemoveClicked);
    QAction* rename = fPopup->addAction(QStringLiteral("Change Name on Button"));
    rename->setObjectName(QStringLiteral("miChangeFavoriteName"));
    connect(rename, &QAction::triggered, this, &tFavMenu::RenameClicked);
}

// Brings the buttons in line with the list: surplus ones are deleted, existing ones get new
// contents and missing ones are made. Dropping a favourite whose file is gone marks the list as
// modified, so the loss is also saved.
void tFavMenu::BuildButtons() {
    // Runs from the end, because a deletion moves the later entries down by one.
    for (int j = fFavorites->Count() - 1; j >= 0; --j)
        if (!QFileInfo::exists(FullPath(fFavorites->FileOf(j)))) fFavorites->Delete(j);
    const int count = fFavorites->Count();
    while (int(fButtons.size()) > count) {
        delete fButtons.back();
        fButtons.pop_back();
    }
    const QFontMetrics metrics(fToolBar->font());
    for (int j = 0; j < count; ++j) {
        if (j >= int(fButtons.size())) {
            auto* b = new QToolButton(fToolBar);
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            // The tag is read at the time of the click, not captured: after a rebuild the same
            // button may stand for another favourite.
            connect(b, &QToolButton::clicked, this, [this, b] { ButtonClick(b->property("tag").toInt()); });
            connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& at) {
                // All buttons share one popup, so the button it was opened for is noted for
                // RemoveClicked and RenameClicked.
                fPopupTag = b->property("tag").toInt();
                fPopup->popup(b->mapToGlobal(at));
            });
            fToolBar->addWidget(b);
            fButtons.push_back(b);
        }
        QToolButton* b = fButtons[std::size_t(j)];
        const QString caption = fFavorites->LabelOf(j);
        b->setObjectName(QStringLiteral("sbFavorite%1").arg(j));
        b->setText(caption);
        b->setMinimumWidth(metrics.horizontalAdvance(caption) + 18);
        // The first ten buttons name a key: index 0 gives Ctrl+1, index 8 Ctrl+9 and index 9
        // Ctrl+0.
        const QString shortcut = j < 10 ? Fmt(QStringLiteral(" (Ctrl+%d)"), {(j + 1) % 10}) : QString();
        b->setToolTip(Fmt(
            QStringLiteral("Click to select %s%s. Right click to remove this favorite or change the label."),
            {fFavorites->TitleOf(j), shortcut}));
        b->setProperty("tag", j);
        b->setVisible(true);
    }
}

// Goes through the button's own click, so it takes the same path as the mouse.
bool tFavMenu::ClickButton(int i) {
    if (i < 0 || i >= int(fButtons.size())) return false;
    fButtons[std::size_t(i)]->click();
    return true;
}

// The path and state are stored before the signal is queued, so its receiver can read them from
// LastClicked.
void tFavMenu::ButtonClick(int tag) {
    fLastClicked = FullPath(fFavorites->FileOf(tag)) + QLatin1Char(';') + fFavorites->FolderOf(tag);
    QMetaObject::invokeMethod(
        this, [this, tag] { emit favoriteChosen(tag); }, Qt::QueuedConnection);
}

// The index is copied and captured by value, as another right click may change fPopupTag before
// the queued signal is sent.
void tFavMenu::RemoveClicked() {
    const int tag = fPopupTag;
    if (!fFavorites->Delete(tag)) return;
    BuildButtons();
    QMetaObject::invokeMethod(
        this, [this, tag] { emit favoritesEdited(tag); }, Qt::QueuedConnection);
}

// A cancelled dialog or an empty text leaves the label alone.
void tFavMenu::RenameClicked() {
    const int tag = fPopupTag;
    if (tag < 0 || tag >= fFavorites->Count()) return;
    QString text = fFavorites->LabelOf(tag);
    if (!ui::dialogs().input(QStringLiteral("Change Favorite Caption"),
                             QStringLiteral("New Favorite Caption"), text, fToolBar) ||
        text.isEmpty())
        return;
    fFavorites->SetLabel(tag, text);
    BuildButtons();
}

// Four cases: a file not found in the menu's folder is refused, a new one is added, a favourite
// with the same state only gives a message, and one with another state gets the new state and
// title but keeps its label.
void tFavMenu::AddFavorite(const QString& file, const QString& title, const QString& state,
                           const QString& label) {
    // A menu without a folder takes that of the file, or FullPath below would have nowhere to
    // look.
    if (fFolder.isEmpty()) fFolder = FolderWithBackslash(QFileInfo(file).path());
    const QString name = BareFileName(file);
    QString message;
    const int i = fFavorites->IndexOf(name);
    if (!QFileInfo::exists(FullPath(name))) {
        message = QStringLiteral("File %s does not exist and therefore cannot be added.");
    } else if (i < 0) {
        LogFmt(QStringLiteral("tFavMenu.favorites.add(%s,%s,%s,%s)"), {name, label, title, state});
        fFavorites->Add(name, title, state, label);
        BuildButtons();
        QMetaObject::invokeMethod(
            this, [this] { emit favoritesEdited(0); }, Qt::QueuedConnection);
    } else if (fFavorites->FolderOf(i) == state) {
        message = QStringLiteral("File %s is already a Favorite.");
    } else {
        LogFmt(QStringLiteral("tFavMenu.favorites(%s,%s,%s,%s) changed state from %s."),
               {name, label, title, state, fFavorites->FolderOf(i)});
        fFavorites->SetFolder(i, state);
        fFavorites->SetTitle(i, title);
        BuildButtons();
        QMetaObject::invokeMethod(
            this, [this] { emit favoritesEdited(0); }, Qt::QueuedConnection);
    }
    if (!message.isEmpty()) information(Fmt(message, {name}));
}

void tFavMenu::RemoveFavorite(const QString& file) {
    if (fFavorites->Remove(file))
        BuildButtons();
    else
        information(Fmt(QStringLiteral("File %s is not a favorite so can't be removed."), {file}));
}

// The emptied list is marked as modified, so it is stored as empty when the favourites are
// destroyed.
void tFavMenu::ClearAll() {
    fFavorites->Clear();
    BuildButtons();
}
