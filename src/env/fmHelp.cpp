// The help window and the help pages of the contexts.
#include "fmHelp.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The static inside the function is built on first use, and returning a reference lets
// SetHelpFolder write straight into it.
QString& helpFolderSetting() {
    static QString folder;
    return folder;
}

tHelpViewer& helpViewer() {
    static tHelpViewer viewer;
    return viewer;
}

// The window deletes itself after closing, and QPointer then turns null instead of dangling.
QPointer<THelpForm>& helpForm() {
    static QPointer<THelpForm> form;
    return form;
}

} // namespace

// HelpPageFor joins file names directly to the folder, so "help" must become "help/". An empty
// folder stays empty, which makes HelpFolder return the default again.
void SetHelpFolder(const QString& folder) {
    helpFolderSetting() =
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString HelpFolder() {
    if (!helpFolderSetting().isEmpty()) return helpFolderSetting();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/help/");
}

// Context 12 looks for "12.html" and falls back to the index if that is not a file. Negative
// contexts go straight to the index.
QString HelpPageFor(int context) {
    const QString folder = HelpFolder();
    if (context > 0) {
        const QString page = folder + QString::number(context) + QStringLiteral(".html");
        if (QFileInfo(page).isFile()) return page;
    }
    const QString index = folder + QStringLiteral("index.html");
    return QFileInfo(index).isFile() ? index : QString();
}

void SetHelpViewer(tHelpViewer viewer) {
    // An empty function brings the help window back, since ShowHelpPage tests the viewer before
    // calling it.
    helpViewer() = std::move(viewer);
}

// Qt::Window keeps this a separate top-level window even with a parent, which still deletes it
// along with itself.
THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    tbHelp = new QTextBrowser(this);
    tbHelp->setObjectName(QStringLiteral("tbHelp"));
    // Pages link to each other only; nothing leaves the help folder.
    tbHelp->setOpenExternalLinks(false);
    tbHelp->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tbHelp);
    // This runs for followed links as well as for ShowPage, so the caption keeps up with the page
    // on view.
    connect(tbHelp, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = tbHelp->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Evenor Zelt Help")
                                       : QStringLiteral("Evenor Zelt Help - ") + title);
    });
    resize(640, 520);
}

void THelpForm::ShowPage(const QString& page) {
    // The page's own folder becomes the search path, so relative names in it resolve there.
    tbHelp->setSearchPaths({QFileInfo(page).absolutePath()});
    tbHelp->setSource(QUrl::fromLocalFile(page));
}

void THelpForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShowHelpPage(int context, const QString& page, QWidget* owner) {
    if (helpViewer()) {
        helpViewer()(context, page);
        return;
    }
    // Over a modal dialog the help window belongs to that dialog, so the dialog's modality leaves it usable.
    if (QWidget* modal = QApplication::activeModalWidget()) owner = modal;
    // A window with another parent is replaced, not reused. The delete clears the QPointer at
    // once, so the next line builds a new window under the right owner.
    if (helpForm() && helpForm()->parentWidget() != owner) delete helpForm().data();
    if (!helpForm()) helpForm() = new THelpForm(owner);
    helpForm()->ShowPage(page);
    helpForm()->show();
    helpForm()->raise();
    helpForm()->activateWindow();
}

THelpForm* HelpForm() {
    return helpForm().data();
}
