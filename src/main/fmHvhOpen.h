// The history-file browser: the histories of a folder as a tree of group, state and file, the favourite
// buttons, an incremental search, change of folder, delete to the trash, the list filters, the folder's
// summary and the history updater. It answers the chosen file's path and its state joined by ";".
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class THvhList2;
class tFavMenu;
class tFavorites;
class tHvcommon;
class tStateAbbrev;

// Runs the browser; result starts as "currentFile;currentState" and becomes the chosen text unless the
// user cancelled. Returns at once, result untouched, while a browser is open.
void ExecuteHvhOpenForm(const QString& currentFile, const QString& currentState, const QString& iniFolder,
                        const QString& updaterPath, QString& result);
// Starts the updater with the arguments, waits for it and for its installer; false when it is missing (after
// offering its download page) or the user gave up waiting.
bool RunHistoryUpdater(const QString& exePath, const QStringList& arguments);
// Makes the settings object run this browser, and lets the catalogue read the favourites' list filters.
void InstallHistoryBrowser();

class THvhOpenForm : public QDialog {
    Q_OBJECT
public:
    // Tree row kinds.
    enum RowKind { GroupRow = 0, StateRow = 1, FileRow = 2 };

    explicit THvhOpenForm(QWidget* parent = nullptr);
    ~THvhOpenForm() override;

    void InitBrowser(const QString& currentFile, const QString& currentState, const QString& iniFolder,
                     const QString& updaterPath);
    void FillTree(const QString& fileToSelect, const QString& stateCode);

    const QString& Chosen() const { return fChosen; }
    bool Cancelled() const { return fCancelled; }
    const QString& Folder() const { return fFolder; }
    const QString& Extension() const { return fExtension; }
    const QString& SearchText() const { return fSearchText; }
    QTreeWidget* Tree() const { return vst1; }
    tFavMenu* FavMenu() const { return fFavMenu.get(); }
    THvhList2* Catalogue() const { return fCatalogue.get(); }
    // The row kind, catalogue entry and state code of a tree row.
    static int KindOf(const QTreeWidgetItem* item);
    static int EntryOf(const QTreeWidgetItem* item);
    static QString StateOf(const QTreeWidgetItem* item);
    // Whether the row is drawn as a favourite.
    bool IsFavoriteRow(const QTreeWidgetItem* item) const;

    void BtnOpenClick();
    void acAddFavoriteExecute();
    void acRemoveFavoriteExecute();
    void acClearAllExecute();
    void acShowOneNrFilesExecute();
    void acShowDeadFilesExecute();
    void acRefreshExecute();
    void acDeleteFileExecute();
    void acNewDirExecute();
    void acRunUpdaterExecute();
    void acShowHintsExecute();
    void acFileSummaryExecute();

    // Another program changed the favourites: reload them and their buttons.
    void FavoritesChanged();
    // Writes the favourites into the updater's ini, and takes in those the updater added.
    void SyncUpdaterFavorites();
    void ImportUpdaterFavorites(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void buildWidgets();
    void SetExtension(const QString& extension);
    void MakeCatalogue();
    bool PassesOneNumberFilter(const QString& name) const;
    bool FormKeyDown(QKeyEvent* event);
    bool FormKeyPress(QKeyEvent* event);
    bool FindIncremental();
    void SetSearchText(const QString& text);
    void SetSelectButton(bool file);
    void SelectRow(QTreeWidgetItem* item);
    void SizeColumns(int longest);
    void PaintFavorites();
    void WMFavoriteChosen();
    void WMFavoritesEdited();
    void ShowFolderControls(bool on);
    QString RowFileName(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* FileRowItem() const;

    QString fFolder;
    QString fExtension;
    QString fCurrentFile;
    QString fCurrentState;
    QString fIniFolder;
    QString fUpdaterPath;
    QStringList fUpdaterArgs;
    QString fChosen;
    bool fCancelled = true;
    bool fFirstShow = true;
    bool fReady = false;
    QString fSearchText;
    bool fShowOneNrFiles = false;
    bool fShowDeadFiles = false;
    QTreeWidgetItem* fRowToSelect = nullptr;
    std::unique_ptr<THvhList2> fCatalogue;
    std::unique_ptr<tStateAbbrev> fAbbrev;
    tFavorites* fFavorites = nullptr; // owned by the favourite buttons
    std::unique_ptr<tFavMenu> fFavMenu;

    QToolBar* tbFavorites = nullptr;
    QTreeWidget* vst1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BtnOpen = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* lbSrhProgress = nullptr;
    QLabel* lbSearch = nullptr;
    QToolButton* BtnUpdater = nullptr;
    QLabel* lbChange = nullptr;
    QLabel* lbFolder = nullptr;
    QToolButton* BtnNewDir = nullptr;
    QPushButton* btnCancel = nullptr;

    QAction* acOpen = nullptr;
    QAction* acAddtoFavorites = nullptr;
    QAction* acRemoveFavorite = nullptr;
    QAction* acClearAll = nullptr;
    QAction* acShowOneNrFiles = nullptr;
    QAction* acShowDeadFiles = nullptr;
    QAction* acRefresh = nullptr;
    QAction* acDeleteFile = nullptr;
    QAction* acNewDir = nullptr;
    QAction* acExit = nullptr;
    QAction* acRunUpdater = nullptr;
    QAction* acShowHints = nullptr;
    QAction* acFileSummary = nullptr;
};
