// The scripted dialog service of the tests.
#include "ScriptedDialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// These words go into the failure texts of take() and verifyAndClear(). DialogServiceTest matches
// on "message dialog", so rewording that one breaks its checks.
const char* kindName(ui::DialogKind k) {
    switch (k) {
    case ui::DialogKind::Message:
        return "message";
    case ui::DialogKind::Input:
        return "input";
    case ui::DialogKind::Choice:
        return "choice";
    case ui::DialogKind::OpenFile:
        return "open-file";
    case ui::DialogKind::SaveFile:
        return "save-file";
    case ui::DialogKind::Folder:
        return "folder";
    case ui::DialogKind::Font:
        return "font";
    case ui::DialogKind::Color:
        return "colour";
    case ui::DialogKind::Form:
        return "form";
    }
    // The switch has no default, so a compiler can warn when a new kind lacks its case; only a
    // value outside the listed ones gets here.
    return "?";
}

} // namespace

// Fills the fields that plain values can describe. The font, colour and drive function keep their
// defaults, and the expect functions that need them set them on the returned entry before queueing
// it.
ScriptedDialogs::Expected ScriptedDialogs::makeExpected(ui::DialogKind kind, const QString& textPart,
                                                        ui::Answer answer, const QString& reply, bool cancel,
                                                        int index) {
    Expected e;
    e.kind = kind;
    e.textPart = textPart;
    e.answer = answer;
    e.reply = reply;
    e.cancel = cancel;
    e.index = index;
    return e;
}

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& textPart, ui::Answer answer) {
    m_expected.append(makeExpected(ui::DialogKind::Message, textPart, answer, QString(), false, -1));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& promptPart, const QString& reply) {
    m_expected.append(makeExpected(ui::DialogKind::Input, promptPart, ui::Answer::Ok, reply, false, -1));
    return *this;
}

// The cancel flag is what counts here: input() tests it and returns false before it writes to the
// caller's value. It never reads the answer field.
ScriptedDialogs& ScriptedDialogs::expectInputCancel(const QString& promptPart) {
    m_expected.append(
        makeExpected(ui::DialogKind::Input, promptPart, ui::Answer::Cancel, QString(), true, -1));
    return *this;
}

// choice() returns the index as it stands, so 2 picks the third item and -1 gives the same result
// as a dialog nobody expected.
ScriptedDialogs& ScriptedDialogs::expectChoice(const QString& promptPart, int index) {
    m_expected.append(
        makeExpected(ui::DialogKind::Choice, promptPart, ui::Answer::Ok, QString(), index < 0, index));
    return *this;
}

// The text part stays empty because openFileName() has no text to match. Only the kind and the
// place in the queue decide whether this entry fits; the caption appears in failure texts but is
// not compared.
ScriptedDialogs& ScriptedDialogs::expectOpenFile(const QString& reply) {
    m_expected.append(
        makeExpected(ui::DialogKind::OpenFile, QString(), ui::Answer::Ok, reply, reply.isEmpty(), -1));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& reply) {
    m_expected.append(
        makeExpected(ui::DialogKind::SaveFile, QString(), ui::Answer::Ok, reply, reply.isEmpty(), -1));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFolder(const QString& reply) {
    m_expected.append(
        makeExpected(ui::DialogKind::Folder, QString(), ui::Answer::Ok, reply, reply.isEmpty(), -1));
    return *this;
}

// ADD_FAILURE does not leave the function, so each leftover entry gets its own report and both
// lists are still emptied for the next test.
void ScriptedDialogs::verifyAndClear() {
    for (const Expected& e : m_expected) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << " dialog was never shown: \""
                      << e.textPart.toStdString() << "\"";
    }
    m_expected.clear();
    m_calls.clear();
}

// Dialogs must come in the order they were announced, as only the head of the queue is compared.
// With an input and then a message queued, showing the message first fails and uses up the input
// entry; the message entry is then next in line.
bool ScriptedDialogs::take(ui::DialogKind kind, const QString& caption, const QString& text, Expected& out) {
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << " dialog \"" << caption.toStdString()
                      << "\": " << text.toStdString();
        return false;
    }
    // The entry leaves the queue before it is compared, so a mismatch is reported once here and
    // not again by verifyAndClear().
    const Expected e = m_expected.takeFirst();
    // The comparison is case-sensitive and looks for a substring; an empty text part fits any
    // text.
    if (e.kind != kind || !text.contains(e.textPart)) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << " dialog with \"" << e.textPart.toStdString()
                      << "\", got " << kindName(kind) << " dialog \"" << caption.toStdString()
                      << "\": " << text.toStdString();
        return false;
    }
    // Written only on a match. After a failure the caller still holds a default entry and must go
    // by the return value.
    out = e;
    return true;
}

ui::Answer ScriptedDialogs::message(const QString& caption, const QString& text, ui::Icon icon,
                                    ui::Buttons buttons, QWidget*) {
    // Recorded before take() judges it, so calls() also lists dialogs that failed the test. Only
    // messages pass an icon and buttons; the other kinds leave the defaults of DialogCall.
    m_calls.append({ui::DialogKind::Message, caption, text, icon, buttons});
    Expected e;
    // The failure does not stop the code under test, which still needs an answer to carry on with.
    if (!take(ui::DialogKind::Message, caption, text, e)) return ui::Answer::Cancel;
    return e.answer;
}

bool ScriptedDialogs::input(const QString& caption, const QString& prompt, QString& value, QWidget*) {
    m_calls.append({ui::DialogKind::Input, caption, prompt});
    Expected e;
    if (!take(ui::DialogKind::Input, caption, prompt, e) || e.cancel) return false;
    value = e.reply;
    return true;
}

// The item list and the current item are ignored, so the scripted index is not checked against the
// number of items.
int ScriptedDialogs::choice(const QString& caption, const QString& prompt, const QStringList&, int,
                            QWidget*) {
    m_calls.append({ui::DialogKind::Choice, caption, prompt});
    Expected e;
    if (!take(ui::DialogKind::Choice, caption, prompt, e)) return -1;
    return e.index;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString&, QWidget*) {
    m_calls.append({ui::DialogKind::OpenFile, caption, {}});
    Expected e;
    // No look at the cancel flag is needed: a cancelled entry has an empty reply, which is the
    // same result as a failed take().
    return take(ui::DialogKind::OpenFile, caption, {}, e) ? e.reply : QString();
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString&, QWidget*) {
    m_calls.append({ui::DialogKind::SaveFile, caption, {}});
    Expected e;
    return take(ui::DialogKind::SaveFile, caption, {}, e) ? e.reply : QString();
}

QString ScriptedDialogs::folderName(const QString& caption, const QString&, QWidget*) {
    m_calls.append({ui::DialogKind::Folder, caption, {}});
    Expected e;
    return take(ui::DialogKind::Folder, caption, {}, e) ? e.reply : QString();
}

ScriptedDialogs& ScriptedDialogs::expectFont(const QFont& reply) {
    Expected e = makeExpected(ui::DialogKind::Font, QString(), ui::Answer::Ok, QString(),
                              reply.family().isEmpty(), -1);
    e.font = reply;
    m_expected.append(e);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectColor(const QColor& reply) {
    Expected e =
        makeExpected(ui::DialogKind::Color, QString(), ui::Answer::Ok, QString(), !reply.isValid(), -1);
    e.color = reply;
    m_expected.append(e);
    return *this;
}

// The window title takes the place of the message text when the entry is matched. An empty drive
// function is allowed and leaves the dialog rejected.
ScriptedDialogs& ScriptedDialogs::expectForm(const QString& titlePart, std::function<void(QDialog&)> drive) {
    Expected e = makeExpected(ui::DialogKind::Form, titlePart, ui::Answer::Ok, QString(), false, -1);
    e.drive = std::move(drive);
    m_expected.append(e);
    return *this;
}

bool ScriptedDialogs::chooseFont(const QString& caption, QFont& font, QWidget*) {
    m_calls.append({ui::DialogKind::Font, caption, {}});
    Expected e;
    // The caption is passed as the text too, but expectFont() queues an empty text part, so any
    // caption fits. On a failure or a cancel the caller's font stays as it was.
    if (!take(ui::DialogKind::Font, caption, caption, e) || e.cancel) return false;
    font = e.font;
    return true;
}

bool ScriptedDialogs::chooseColor(const QString& caption, QColor& color, QWidget*) {
    m_calls.append({ui::DialogKind::Color, caption, {}});
    Expected e;
    if (!take(ui::DialogKind::Color, caption, caption, e) || e.cancel) return false;
    color = e.color;
    return true;
}

// The dialog is never shown or run in its own event loop. The drive function works on it directly
// and has finished by the time the result is read.
int ScriptedDialogs::execDialog(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    m_calls.append({ui::DialogKind::Form, title, title});
    Expected e;
    if (!take(ui::DialogKind::Form, title, title, e)) return QDialog::Rejected;
    // Clears a result left from an earlier use of the same dialog. A drive function that calls
    // accept() gives 1; one that never closes the dialog gives 0.
    dialog.setResult(QDialog::Rejected);
    if (e.drive) e.drive(dialog);
    return dialog.result();
}

// Created on first use and shared by all tests of the executable. main() installs this same object
// as the program's dialog service, so expectations set here meet the dialogs the program opens.
ScriptedDialogs& dialogs() {
    static ScriptedDialogs instance;
    return instance;
}

} // namespace testsupport
