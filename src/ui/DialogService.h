// Every modal message box, input box and file/folder dialog of the programs goes through this service,
// so tests replace it with a scripted one and no test ever blocks on a real dialog.
#pragma once

#include <QString>
#include <QStringList>

class QColor;
class QDialog;
class QFont;
class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question, Stop };

// Which buttons a question shows.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel };

enum class Answer { Ok, Cancel, Yes, No };

// What a dialog was; used by the scripted service to match expectations.
enum class DialogKind { Message, Input, Choice, OpenFile, SaveFile, Folder, Font, Color, Form };

class DialogService {
public:
    virtual ~DialogService() = default;

    // A message box with the given caption, text, icon and buttons; returns the button pressed
    // (Cancel also when the box was closed).
    virtual Answer message(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                           QWidget* parent = nullptr) = 0;

    // One line of text; returns false when cancelled, leaving value as it was.
    virtual bool input(const QString& caption, const QString& prompt, QString& value,
                       QWidget* parent = nullptr) = 0;

    // One item from a list; returns the chosen index, or -1 when cancelled.
    virtual int choice(const QString& caption, const QString& prompt, const QStringList& items, int current,
                       QWidget* parent = nullptr) = 0;

    // File and folder choosers; an empty result means cancelled. filter is in Qt's notation
    // ("History files (*.hvh *.ezh)").
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter,
                                 QWidget* parent = nullptr) = 0;
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter,
                                 QWidget* parent = nullptr) = 0;
    virtual QString folderName(const QString& caption, const QString& folder, QWidget* parent = nullptr) = 0;
    // Font and colour choosers; false when cancelled, leaving the value as it was.
    virtual bool chooseFont(const QString& caption, QFont& font, QWidget* parent = nullptr) = 0;
    virtual bool chooseColor(const QString& caption, QColor& color, QWidget* parent = nullptr) = 0;
    // Runs one of the program's own modal dialogs (or Qt's print dialog) and answers its result code;
    // every custom dialog is shown through here instead of QDialog::exec, so tests can drive it.
    virtual int execDialog(QDialog& dialog) = 0;

    // Shorthands over message().
    void information(const QString& caption, const QString& text, QWidget* parent = nullptr) {
        message(caption, text, Icon::Information, Buttons::Ok, parent);
    }
    void warning(const QString& caption, const QString& text, QWidget* parent = nullptr) {
        message(caption, text, Icon::Warning, Buttons::Ok, parent);
    }
    void error(const QString& caption, const QString& text, QWidget* parent = nullptr) {
        message(caption, text, Icon::Error, Buttons::Ok, parent);
    }
    bool askYesNo(const QString& caption, const QString& text, Icon icon = Icon::Question,
                  QWidget* parent = nullptr) {
        return message(caption, text, icon, Buttons::YesNo, parent) == Answer::Yes;
    }
    Answer askYesNoCancel(const QString& caption, const QString& text, Icon icon = Icon::Question,
                          QWidget* parent = nullptr) {
        return message(caption, text, icon, Buttons::YesNoCancel, parent);
    }
};

// The service in force: the Qt one unless a test installed another.
DialogService& dialogs();
// Installs a service (not owned); nullptr restores the Qt one.
void setDialogs(DialogService* service);

// The real service over QMessageBox, QInputDialog and QFileDialog.
class QtDialogService final : public DialogService {
public:
    Answer message(const QString& caption, const QString& text, Icon icon, Buttons buttons,
                   QWidget* parent) override;
    bool input(const QString& caption, const QString& prompt, QString& value, QWidget* parent) override;
    int choice(const QString& caption, const QString& prompt, const QStringList& items, int current,
               QWidget* parent) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter,
                         QWidget* parent) override;
    QString saveFileName(const QString& caption, const QString& path, const QString& filter,
                         QWidget* parent) override;
    QString folderName(const QString& caption, const QString& folder, QWidget* parent) override;
    bool chooseFont(const QString& caption, QFont& font, QWidget* parent) override;
    bool chooseColor(const QString& caption, QColor& color, QWidget* parent) override;
    int execDialog(QDialog& dialog) override;
};

} // namespace ui
