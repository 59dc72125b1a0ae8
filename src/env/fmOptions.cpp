// The preferences dialog and its folder chooser.
#include "fmOptions.h"

#include "DialogService.h"
#include "TarqFiles.h"
#include "uData.h"
#include "uLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Presents the option table as a tree the user edits, and stores the tree in the settings object
// when the save button is pressed. The tree is the working copy: BuildTree fills it from the
// settings and notes the same values in fLoaded, and ShownOptions reads it back. Comparing the two
// sets decides the button's caption and whether BtnSaveClick stores anything. Path rows go through
// PickPath, which runs the folder chooser, whose OK button follows FolderFitsMasks. Edits stay in
// the tree until saving, so Cancel has nothing to undo.
constexpr int kHelpContext = 10060;

// What a tree node stands for.
enum tNodeRole { nrHeading, nrCheck, nrPathCaption, nrPath };
// Holds the node's index in the option table, not the option's Id; recordOf turns it back into the
// record.
constexpr int kRecordRole = Qt::UserRole;
constexpr int kNodeRole = Qt::UserRole + 1;

const tOptionRecord& recordOf(const QTreeWidgetItem* item) {
    return OptionRecord(item->data(0, kRecordRole).toInt());
}

int nodeRole(const QTreeWidgetItem* item) {
    return item->data(0, kNodeRole).toInt();
}

// Every node of the tree, parents before their children.
QList<QTreeWidgetItem*> allNodes(const QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    // A std::function held in a named variable, because the lambda has to call itself for the
    // children.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        nodes << item;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return nodes;
}

// The masks for 27 and 28 are plain file names because PickPath also appends them to the chosen
// folder to form the program's path. Adding a "*" or a second mask there would break that path.
QString masksOf(int id) {
    switch (id) {
    case 27:
        return QStringLiteral("morwickwz.exe");
    case 28:
        return QStringLiteral("morwickrnvk.exe");
    case 29:
        return QStringLiteral("*.ezh");
    default:
        return QStringLiteral("*.hvh");
    }
}

} // namespace

// The masks are alternatives and the first that fits decides. With "a.exe|*.hvh" a folder fits if
// it holds a.exe or two entries ending in .hvh; a single .hvh entry is not enough. An empty mask
// list fits no folder.
bool FolderFitsMasks(const QString& folder, const QString& masks) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QDir dir(folder);
    for (const QString& mask : masks.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!mask.contains(QLatin1Char('*'))) {
            if (QFileInfo(dir.filePath(mask)).isFile()) return true;
        } else {
            QDir match(folder);
            match.setNameFilters({mask});
            // Subfolders whose names match the mask count as entries too, while "." and ".." are
            // kept out of the count.
            match.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
            if (match.entryList().size() >= 2) return true;
        }
    }
    return false;
}

// ---- Folder chooser ----------------------------------------------------------------------------------

TFolderPickForm::TFolderPickForm(const QString& caption, const QString& startFolder, const QString& masks,
                                 QWidget* parent)
    : QDialog(parent), fMasks(masks) {
    setObjectName(QStringLiteral("FolderPickForm"));
    setWindowTitle(caption);
    fModel = new QFileSystemModel(this);
    fModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    fModel->setRootPath(QDir::rootPath());

    edFolder = new QLineEdit(this);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    tvFolders = new QTreeView(this);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setModel(fModel);
    for (int c = 1; c < fModel->columnCount(); ++c)
        tvFolders->hideColumn(c);
    tvFolders->header()->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(edFolder);
    column->addWidget(tvFolders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    resize(420, 460);

    // Connected after setModel, since the view gets its selection model from there. Selecting a
    // folder only writes its path into the edit field; the field's own signal then runs UpdateOk,
    // so clicked and typed folders pass the same check.
    connect(tvFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) edFolder->setText(fModel->filePath(index));
            });
    connect(edFolder, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (btnOK->isEnabled()) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A start folder that is empty or no longer exists is replaced by the home folder.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    const QModelIndex index = fModel->index(NoTrailingBackslash(start));
    if (index.isValid()) {
        tvFolders->setCurrentIndex(index);
        tvFolders->scrollTo(index);
    }
    // Set directly as well, because the tree fills the field only when the model knows the folder.
    // UpdateOk is called by hand since textChanged stays silent when the text is already the same.
    edFolder->setText(NoTrailingBackslash(start));
    UpdateOk();
}

// Both UpdateOk and PickPath take the folder from here, so the text that was checked is the text
// that is used, without outer blanks or a trailing separator.
QString TFolderPickForm::Folder() const {
    return NoTrailingBackslash(edFolder->text().trimmed());
}

void TFolderPickForm::UpdateOk() {
    btnOK->setEnabled(FolderFitsMasks(Folder(), fMasks));
}

// ---- The preferences ---------------------------------------------------------------------------------

TOptionsForm::TOptionsForm(tConfigData& cfg, QWidget* parent) : QDialog(parent), fCfg(cfg) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Evenor Zelt Preferences"));
    setWindowFlag(Qt::Tool);
    setProperty("helpContext", kHelpContext);

    vst1 = new QTreeWidget(this);
    vst1->setObjectName(QStringLiteral("vst1"));
    vst1->setHeaderHidden(true);
    vst1->setColumnCount(1);
    auto* panel = new QWidget(this);
    BtnSave = new QPushButton(QStringLiteral("Close"), panel);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), panel);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(vst1, 1);
    column->addWidget(panel);
    // The smallest client area that still shows the buttons and a useful part of the tree.
    setMinimumSize(359, 391);
    resize(359, 391);

    connect(vst1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { vst1Click(item); });
    // itemChanged also fires when PickPath sets the text of a path row. Only check boxes are
    // handled here; for path rows vst1Click updates the caption afterwards.
    connect(vst1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (nodeRole(item) == nrCheck) {
            vst1->setCurrentItem(item);
            UpdateSaveCaption();
        }
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The form sees keys before its tree does.
    vst1->installEventFilter(this);

    // Must come before BuildTree, which only adds bits to fLoaded.Ticked and never removes one.
    ClearOptionSet(fLoaded);
    BuildTree();
    if (cfg.MainForm) {
        // Centres the dialog on the main window. With the main window's centre at (800, 500) and
        // this dialog 359 by 391, its own centre is (179, 195) and it moves to (621, 305).
        const QRect main = cfg.MainForm->frameGeometry();
        move(main.center() - rect().center());
    }
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the unlocking key from the tree, which would otherwise receive it as
    // ordinary input.
    if (event->type() == QEvent::KeyPress && UnlockKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::keyPressEvent(QKeyEvent* event) {
    if (!UnlockKey(event)) QDialog::keyPressEvent(event);
}

// Ctrl+U unlocks the key folders of the portable tree for the dialog's life; the key goes no further.
bool TOptionsForm::UnlockKey(const QKeyEvent* event) {
    // The keypad flag is ignored, but other modifiers must match exactly: Ctrl+Shift+U is not
    // accepted.
    if (event->key() != Qt::Key_U || (event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    // Only the first press is logged; later ones are still swallowed.
    if (!fUnlocked) Log(QStringLiteral("Preferences: key folders unlocked"));
    fUnlocked = true;
    return true;
}

void TOptionsForm::BuildTree() {
    // Without the blocker each new check box would emit itemChanged, and the handler would compare
    // a half-built tree with a half-filled fLoaded.
    const QSignalBlocker block(vst1);
    QFont bold = vst1->font();
    bold.setBold(true);
    QFont underlined = vst1->font();
    underlined.setUnderline(true);
    QTreeWidgetItem* heading = nullptr;
    // Table order gives the structure: a heading becomes the parent of the records after it until
    // the next heading. Records before the first heading go to the top level, because make treats
    // a null parent as the tree itself.
    for (int i = 0; i < OptionCount(); ++i) {
        const tOptionRecord& r = OptionRecord(i);
        auto make = [&](QTreeWidgetItem* parent, int role) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vst1);
            item->setData(0, kRecordRole, i);
            item->setData(0, kNodeRole, role);
            item->setText(0, QString::fromUtf8(r.Caption));
            item->setToolTip(0, QString::fromUtf8(r.Hint));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return item;
        };
        QString text;
        switch (r.Kind) {
        case okHeading:
            heading = make(nullptr, nrHeading);
            heading->setFont(0, bold);
            break;
        case okCheck: {
            QTreeWidgetItem* item = make(heading, nrCheck);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool ticked = GetOptionValue(fCfg, r.Id, text);
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            // One bit per Id, so Id 3 sets the value 8. The shift is defined only for ids 0 to 31,
            // which limits the ids a check box record may use.
            if (ticked) fLoaded.Ticked |= 1u << r.Id;
            break;
        }
        case okPath: {
            // A path option takes two nodes with the same table index: a bold caption and below it
            // the underlined path. Only the lower one has the role that ShownOptions, PickPath and
            // BtnSaveClick act on.
            QTreeWidgetItem* caption = make(heading, nrPathCaption);
            caption->setFont(0, bold);
            GetOptionValue(fCfg, r.Id, text);
            QTreeWidgetItem* path = make(caption, nrPath);
            path->setText(0, text);
            path->setFont(0, underlined);
            SetOptionPath(fLoaded, r.Id, text);
            break;
        }
        }
    }
    vst1->expandAll();
}

tOptionDataSet TOptionsForm::ShownOptions() const {
    tOptionDataSet shown;
    // Headings and path captions carry a record as well, but match neither role below and add
    // nothing.
    for (const QTreeWidgetItem* item : allNodes(vst1)) {
        const int id = recordOf(item).Id;
        if (nodeRole(item) == nrCheck && item->checkState(0) == Qt::Checked) shown.Ticked |= 1u << id;
        if (nodeRole(item) == nrPath) SetOptionPath(shown, id, item->text(0));
    }
    return shown;
}

void TOptionsForm::UpdateSaveCaption() {
    // The contents are compared rather than edits counted, so ticking a box and clearing it again
    // brings "Close" back.
    BtnSave->setText(SameOptionSet(ShownOptions(), fLoaded) ? QStringLiteral("Close")
                                                            : QStringLiteral("Keep"));
}

void TOptionsForm::vst1Click(QTreeWidgetItem* item) {
    if (!item) return;
    if (nodeRole(item) == nrPath) PickPath(item);
    UpdateSaveCaption();
}

void TOptionsForm::PickPath(QTreeWidgetItem* item) {
    const tOptionRecord& r = recordOf(item);
    // In a portable tree the path rows stay locked until UnlockKey has seen Ctrl+U; the flag lasts
    // as long as this dialog object.
    if (fCfg.Portable && !fUnlocked) {
        ui::dialogs().information(
            windowTitle(),
            QStringLiteral("Folder is on Halvern flash drive or installed copy and cannot be changed."),
            this);
        return;
    }
    const QString current = item->text(0);
    QString start;
    switch (r.Id) {
    case 27:
        start = fCfg.DefaultWheelFolder();
        break;
    case 28:
        start = fCfg.DefaultFilterWheelFolder();
        break;
    case 29:
        start = fCfg.DefaultEzhDir();
        break;
    default:
        break;
    }
    // Without an installed default the chooser starts where the row points now.
    if (!QFileInfo(start).isDir())
        start = QFileInfo(current).isDir() ? current : QFileInfo(current).absolutePath();
    const QString masks = masksOf(r.Id);
    TFolderPickForm picker(QString::fromUtf8(r.Caption), start, masks, this);
    if (ui::dialogs().execDialog(picker) != QDialog::Accepted) return;
    const QString folder = picker.Folder();
    // Confirming the folder the chooser started in changes nothing.
    if (folder == NoTrailingBackslash(start)) return;
    QString value = folder;
    // These two options store the program file, the others the folder itself. For 27 the folder
    // /opt/wz becomes /opt/wz/morwickwz.exe.
    if (r.Id == 27 || r.Id == 28) {
        value = FolderWithBackslash(folder) + masks;
        // The chooser has already looked for this file, but it can disappear between that check
        // and this one.
        if (!QFileInfo(value).isFile()) {
            ui::dialogs().information(windowTitle(),
                                      QStringLiteral("Program %1 is not is this folder.").arg(masks), this);
            return;
        }
    }
    // Changes the row only. vst1Click refreshes the button caption on return, and the settings are
    // written in BtnSaveClick.
    item->setText(0, value);
    vst1->clearSelection();
}

void TOptionsForm::BtnSaveClick() {
    const tOptionDataSet shown = ShownOptions();
    if (!SameOptionSet(shown, fLoaded)) {
        bool changed = false;
        try {
            for (const QTreeWidgetItem* item : allNodes(vst1)) {
                const int id = recordOf(item).Id;
                // The |= calls SetOptionValue for each row whatever the result so far; a
                // short-circuiting || would stop storing after the first change.
                if (nodeRole(item) == nrCheck)
                    changed |= SetOptionValue(fCfg, id, item->checkState(0) == Qt::Checked, QString());
                else if (nodeRole(item) == nrPath)
                    changed |= SetOptionValue(fCfg, id, false, item->text(0));
            }
        } catch (const std::exception& e) {
            // An exception ends the loop, so rows before the failing one are stored and the rest
            // are not. The dialog still closes afterwards.
            const QString why = QString::fromLocal8Bit(e.what());
            Log(QStringLiteral("Preferences not all stored - ") + why);
            ui::dialogs().error(windowTitle(), why, this);
        }
        // Stands outside the try block so that rows stored before an exception are also marked for
        // saving.
        if (changed) fCfg.MarkForSave();
    }
    accept();
}

int ExecuteOptionsForm() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return -1;
    TOptionsForm form(*cfg, cfg->MainForm);
    // The dialog's result is not passed on: 0 is returned after Cancel too.
    ui::dialogs().execDialog(form);
    return 0;
}
