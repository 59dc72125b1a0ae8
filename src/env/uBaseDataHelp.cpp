// The settings object's help: the help pages' set-up at start, the F1 key and help by topic.
#include "uBaseData.h"

#include "TarqFiles.h"
#include "fmHelp.h"
#include "uLogging.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace {

// F1 opens the page of the nearest help context from the control that receives the key up to its window.
class tHelpKey : public QObject {
public:
    explicit tHelpKey(TBaseData& data) : fData(data) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // The widget the key is delivered to is the focused control of the window it was pressed in;
        // the application's focus widget may still belong to another window (the main window while a
        // chart in front has the key), so it does not decide.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        int context = 0;
        for (; w && context <= 0; w = w->parentWidget())
            context = w->property("helpContext").toInt();
        fData.ShowHelpTopic(context);
        return true;
    }

private:
    TBaseData& fData;
};

} // namespace

void TBaseData::InitHelp() {
    HelpFile = HelpPageFor(0);
    if (QFileInfo(HelpFile).isFile()) {
        LogFmt(QStringLiteral("InitHelp (%s)"), {PathForDisplay(HelpFile)});
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            HelpHook = std::make_unique<tHelpKey>(*this);
            QCoreApplication::instance()->installEventFilter(HelpHook.get());
        }
    } else {
        Log(QStringLiteral("InitHelp: no help file found"));
    }
}

void TBaseData::ShowHelpTopic(int context) {
    const QString page = HelpPageFor(context);
    LogFmt(QStringLiteral("ShowHelpTopic %d: %s"), {context, PathForDisplay(page)});
    // Without pages nothing opens, as the help viewer does for a missing help file; the log tells why.
    if (page.isEmpty()) return;
    ShowHelpPage(context, page, MainForm);
}
