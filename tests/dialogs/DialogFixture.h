// A settings object over a temporary install tree with one history open, for the dialogs that read and
// write settings; and small helpers to work a dialog's controls by their names.
#pragma once

#include "../core/HistoryFixture.h"
#include "../env/EnvFixture.h"
#include "ScriptedDialogs.h"
#include "uData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace dlgtest {

class SettingsTree : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        hvhDir = dataDir + QStringLiteral("halvern/mw/");
        QDir().mkpath(hvhDir);
        CreateConfigData(iniPath, nullptr);
    }
    void TearDown() override {
        if (ConfigData()) SaveConfig();
        InstallTree::TearDown();
    }
    tConfigData& cfg() { return *ConfigData(); }
    // Writes the history and opens it as the current one.
    tHvh& openHistory(const QString& name, const fixture::Game& game, const std::vector<fixture::Draw>& draws,
                      const std::function<void(tHvh&)>& shape = {}) {
        const QString path = hvhDir + name;
        {
            tHvh h;
            fixture::build(h, path, game, draws);
            if (shape) shape(h);
            EXPECT_TRUE(h.SaveToFile());
        }
        EXPECT_TRUE(cfg().SelectHistory(path));
        return *cfg().CurrentHistory();
    }

    QString iniPath;
    QString hvhDir;
};

template <typename T> T* child(QDialog& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QDialog& d, const char* button) {
    if (auto* b = child<QAbstractButton>(d, button)) b->click();
}

// Shows the dialog and makes it the active window, so focus follows setFocus as it does for a user.
inline void showActive(QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
}

// A key typed into the widget: press and release, with the key's text.
inline void type(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Digits and "-" typed one by one.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text)
        type(w, c == u'-' ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - u'0'), QString(c));
}

} // namespace dlgtest
