// The Qt implementation of the dialog service.
#include "DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {
namespace {

// Shows modal dialogs through Qt's ready-made ones and turns their results into the program's own
// values. Callers reach the service through an accessor that returns the installed replacement, or
// this built-in object when there is none. A message box has its icon and buttons translated to
// Qt's on the way in and the pressed button translated back on the way out. Where a dialog edits a
// value passed by reference, that value is written only after the user accepts.
QtDialogService g_qtDialogs;
// Not owned, so whoever installs a service must reset this to null before destroying it.
DialogService* g_dialogs = nullptr;

QMessageBox::Icon toQt(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    // Error and Stop share one picture, as Qt has no separate stop icon.
    case Icon::Error:
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

} // namespace

DialogService& dialogs() {
    return g_dialogs ? *g_dialogs : g_qtDialogs;
}
void setDialogs(DialogService* service) {
    g_dialogs = service;
}

Answer QtDialogService::message(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                                QWidget* parent) {
    QMessageBox box(toQt(icon), caption, text, toQt(buttons), parent);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel and any other result leave the switch and are told apart below by the set of buttons
    // shown.
    default:
        break;
    }
    // A box with only OK closed by Escape still counts as acknowledged.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

bool QtDialogService::input(const QString& caption, const QString& prompt, QString& value, QWidget* parent) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled box returns an empty text, which must not overwrite the caller's value; an empty
    // text that was accepted does replace it.
    if (ok) value = text;
    return ok;
}

int QtDialogService::choice(const QString& caption, const QString& prompt, const QStringList& items,
                            int current, QWidget* parent) {
    bool ok = false;
    const QString item = QInputDialog::getItem(parent, caption, prompt, items, current, false, &ok);
    // The list is not editable, so the text is one of the items. The index is found again by text,
    // so equal items all answer with the first one's index.
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

QString QtDialogService::openFileName(const QString& caption, const QString& folder, const QString& filter,
                                      QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogService::saveFileName(const QString& caption, const QString& path, const QString& filter,
                                      QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

QString QtDialogService::folderName(const QString& caption, const QString& folder, QWidget* parent) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

bool QtDialogService::chooseFont(const QString& caption, QFont& font, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, caption);
    // On cancel Qt hands back the initial font, so only the flag tells whether a choice was made.
    if (ok) font = chosen;
    return ok;
}

bool QtDialogService::chooseColor(const QString& caption, QColor& color, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(color, parent, caption);
    // The colour dialog has no such flag; an invalid colour is its sign for cancelled.
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

int QtDialogService::execDialog(QDialog& dialog) {
    return dialog.exec();
}

} // namespace ui
