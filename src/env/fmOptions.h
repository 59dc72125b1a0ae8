// The preferences dialog: the option table as a tree of headings, check boxes and key paths.
#pragma once

#include "uOptions.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QFileSystemModel;

// Whether the folder fits one of the masks (separated by "|"): a mask without "*" names a file in the
// folder, a mask with "*" matches at least two of its entries.
bool FolderFitsMasks(const QString& folder, const QString& masks);

// Chooses a folder below which the masks fit; OK is enabled only for such a folder.
class TFolderPickForm : public QDialog {
    Q_OBJECT
public:
    TFolderPickForm(const QString& caption, const QString& startFolder, const QString& masks,
                    QWidget* parent = nullptr);
    QString Folder() const;

    QLineEdit* edFolder = nullptr;
    QTreeView* tvFolders = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void UpdateOk();
    QFileSystemModel* fModel = nullptr;
    QString fMasks;
};

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(tConfigData& cfg, QWidget* parent = nullptr);

    // The options as the tree shows them now, and as they were loaded.
    tOptionDataSet ShownOptions() const;
    const tOptionDataSet& LoadedOptions() const { return fLoaded; }
    bool Unlocked() const { return fUnlocked; }

    QTreeWidget* vst1 = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool UnlockKey(const QKeyEvent* event);
    void BuildTree();
    void vst1Click(QTreeWidgetItem* item);
    void PickPath(QTreeWidgetItem* item);
    void UpdateSaveCaption();
    void BtnSaveClick();

    tConfigData& fCfg;
    tOptionDataSet fLoaded;
    bool fUnlocked = false;
};

// Shows the preferences modally over the settings object's main window; 0 after it closed, -1 when there
// is no settings object to edit.
int ExecuteOptionsForm();
