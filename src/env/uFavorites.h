// The user's favourite history files, kept in the shared ini for all of the maker's programs and announced
// to them when saved, and the row of favourite buttons on the history browser's tool bar.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QMenu;
class QToolBar;
class QToolButton;
class tHvcommon;

// The announcement other programs reload their favourites on.
inline constexpr char kFavoritesChangedMessage[] = "HalvernFavoritesChanged";

// Delphi-style comma text: entries holding blanks, commas, quotes or control characters are quoted with
// double quotes (inner quotes doubled); parsing also splits unquoted text at blanks.
QString ToCommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

// One entry per favourite: "file [label]<title>{state}".
class tFavorites {
public:
    tFavorites();
    // Saves when modified.
    ~tFavorites();
    tFavorites(const tFavorites&) = delete;
    tFavorites& operator=(const tFavorites&) = delete;

    // Reads the shared list unless entries are held already.
    void Load();
    // Stores the list (an empty list too), reloads it and announces the change to other programs.
    void Save();
    void Reload();
    // Appends the favourite unless the file is one already.
    void Add(const QString& file, const QString& title, const QString& state, const QString& label);
    bool Delete(int i);
    // By the file's lower-case bare name; true when found.
    bool Remove(const QString& file);
    void Clear();
    int Count() const { return int(fItems.size()); }
    int IndexOf(const QString& file) const;
    QString Item(int i) const { return i < 0 || i >= Count() ? QString() : fItems[std::size_t(i)].text; }
    QString FileOf(int i) const;
    QString LabelOf(int i) const;
    QString TitleOf(int i) const;
    QString FolderOf(int i) const;
    void SetLabel(int i, const QString& text);
    void SetTitle(int i, const QString& text);
    void SetFolder(int i, const QString& text);
    void SetFlag(int i, int value);
    int FlagOf(int i) const { return i < 0 || i >= Count() ? 0 : fItems[std::size_t(i)].flag; }
    QString CommaList() const;
    QString StoredText() const;
    bool Modified() const { return fModified; }
    tHvcommon& Common() { return *fCommon; }

private:
    struct Entry {
        QString text;
        int flag = 0;
    };
    QString partOf(int i, QChar open, QChar close) const;
    void setPart(int i, QChar open, QChar close, const QString& text);

    std::unique_ptr<tHvcommon> fCommon;
    std::vector<Entry> fItems;
    bool fModified = false;
};

// Lets the history catalogue read the list filters kept beside the favourites; called once at start-up.
void InstallCatalogueFavorites();

// The favourite buttons on a tool bar. A click remembers the favourite's "path;state" and reports it by a
// queued signal, as do edits of the list, so the window holding the tool bar acts after the click ends.
class tFavMenu : public QObject {
    Q_OBJECT
public:
    // Owns the favourites (which save themselves when changed).
    tFavMenu(const QString& folder, const QString& extension, QToolBar* toolBar,
             std::unique_ptr<tFavorites> favorites);
    ~tFavMenu() override;

    void AddFavorite(const QString& file, const QString& title, const QString& state, const QString& label);
    void RemoveFavorite(const QString& file);
    void ClearAll();
    void Refresh() { BuildButtons(); }
    // Clicks button i (0-based); false when there is none.
    bool ClickButton(int i);
    // The history file of a bare name (or of a path, whose folder the menu takes over).
    QString FullPath(const QString& name);

    void SetFolder(const QString& folder) { fFolder = folder; }
    void SetExtension(const QString& extension) { fExtension = extension; }
    const QString& Folder() const { return fFolder; }
    const QString& LastClicked() const { return fLastClicked; }
    tFavorites& Favorites() { return *fFavorites; }
    const std::vector<QToolButton*>& Buttons() const { return fButtons; }
    QMenu* Popup() const { return fPopup; }

signals:
    // A button was clicked; tag: its index.
    void favoriteChosen(int tag);
    // The list gained, changed or lost an entry (index of a removed entry, else 0).
    void favoritesEdited(int index);

private:
    void BuildPopup();
    void BuildButtons();
    void ButtonClick(int tag);
    void RemoveClicked();
    void RenameClicked();

    QToolBar* fToolBar;
    std::unique_ptr<tFavorites> fFavorites;
    std::vector<QToolButton*> fButtons;
    QMenu* fPopup = nullptr;
    int fPopupTag = -1;
    QString fLastClicked;
    QString fFolder;
    QString fExtension;
};
