// A dialog service for tests: every dialog must have been announced with expect...(); any other dialog
// fails the running test and is answered with Cancel.
#pragma once

#include "DialogService.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <QString>
#include <functional>

namespace testsupport {

struct DialogCall {
    ui::DialogKind kind;
    QString caption;
    QString text; // message text or prompt
    ui::Icon icon = ui::Icon::None;
    ui::Buttons buttons = ui::Buttons::Ok;
};

class ScriptedDialogs : public ui::DialogService {
public:
    // Expect a message box whose text contains textPart (empty matches any) and answer it.
    ScriptedDialogs& expectMessage(const QString& textPart, ui::Answer answer = ui::Answer::Ok);
    // Expect an input box; a null reply means Cancel.
    ScriptedDialogs& expectInput(const QString& promptPart, const QString& reply);
    ScriptedDialogs& expectInputCancel(const QString& promptPart);
    ScriptedDialogs& expectChoice(const QString& promptPart, int index);
    // Expect a file or folder chooser; an empty reply means cancelled.
    ScriptedDialogs& expectOpenFile(const QString& reply);
    ScriptedDialogs& expectSaveFile(const QString& reply);
    ScriptedDialogs& expectFolder(const QString& reply);
    // Expect a font or colour chooser; a null font family / invalid colour means cancelled.
    ScriptedDialogs& expectFont(const QFont& reply);
    ScriptedDialogs& expectColor(const QColor& reply);
    // Expect one of the program's own dialogs whose window title contains titlePart; drive works its
    // controls as a user would (and usually ends with accept(), reject() or a button click). The answer is
    // the dialog's result code afterwards.
    ScriptedDialogs& expectForm(const QString& titlePart, std::function<void(QDialog&)> drive);

    // Every dialog shown so far, in order.
    const QList<DialogCall>& calls() const { return m_calls; }
    int pending() const { return static_cast<int>(m_expected.size()); }
    // Fails the running test when expected dialogs were never shown; clears the script and the calls.
    void verifyAndClear();

    ui::Answer message(const QString& caption, const QString& text, ui::Icon icon, ui::Buttons buttons,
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

private:
    struct Expected {
        ui::DialogKind kind = ui::DialogKind::Message;
        QString textPart;
        ui::Answer answer = ui::Answer::Cancel;
        QString reply;
        bool cancel = false;
        int index = -1;
        QFont font;
        QColor color;
        std::function<void(QDialog&)> drive;
    };
    static Expected makeExpected(ui::DialogKind kind, const QString& textPart, ui::Answer answer,
                                 const QString& reply, bool cancel, int index);
    bool take(ui::DialogKind kind, const QString& caption, const QString& text, Expected& out);

    QList<Expected> m_expected;
    QList<DialogCall> m_calls;
};

// The scripted service installed for the whole test executable; each test's expectations go here.
// It is verified and cleared after every test.
ScriptedDialogs& dialogs();

} // namespace testsupport
