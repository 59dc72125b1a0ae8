// The application object's guard around event delivery.
#include "RookvaleApp.h"

#include "DialogService.h"
#include "fmMain.h"
#include "uCrashReport.h"
#include "uLogging.h"

#include <QTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

// The failure waiting to be shown or last shown; a repeat of it is only logged and reported.
QString g_lastShown;
// True from the moment a message is queued until its error call returns. Other failures in between
// are still logged but queue no second message.
bool g_messagePending = false;

QString typeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc and must be released with free, which accepts
    // null. If demangling fails, the raw type name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString text = QString::fromUtf8(status == 0 && name ? name : type.name());
    std::free(name);
    return text;
}

void failed(QObject* receiver, QEvent* event, const QString& type, const QString& message) {
    const QString where = QStringLiteral("%1 (%2), event %3")
                              .arg(receiver ? QString::fromLatin1(receiver->metaObject()->className())
                                            : QStringLiteral("no receiver"),
                                   receiver ? receiver->objectName() : QString())
                              .arg(event ? int(event->type()) : -1);
    LogFmt(QStringLiteral("Exception %s at %s: %s"), {type, where, message});
    const QString text = QStringLiteral("An unexpected error stopped the last step:\n\n%1").arg(message);
    // The comparison covers only the message, so the same message from another receiver also
    // counts as a repeat. Only the latest text is kept: failures A, B, A are three different ones
    // in a row.
    if (text == g_lastShown) return;
    ReportHandledFailure(QStringLiteral("exception %1 stopped at %2").arg(type, where), message);
    g_lastShown = text;
    if (g_messagePending) return;
    g_messagePending = true;
    // Shown after the failed event, never inside a paint or a half-done handler.
    QTimer::singleShot(0, qApp, [] {
        // Read when the timer fires, so if several failures came before it, the latest is shown.
        const QString shown = g_lastShown;
        const QString report = CrashReportPath();
        ui::dialogs().error(QString::fromUtf8(kApplicationTitle),
                            shown + (report.isEmpty() ? QString()
                                                      : QStringLiteral("\n\nA report was written to %1.").arg(report)) +
                                QStringLiteral("\n\nThe program goes on; save your work."));
        g_messagePending = false;
    });
}

} // namespace

bool NotifyGuarded(QApplication& app, QObject* receiver, QEvent* event) {
    try {
        // The qualified name bypasses the virtual override. A plain notify call on a TRookvaleApp
        // would come back into this function without end.
        return app.QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        failed(receiver, event, typeName(typeid(e)), QString::fromUtf8(e.what()));
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so carry no message to
        // show.
        failed(receiver, event, QStringLiteral("of an unknown type"), QStringLiteral("unknown failure"));
    }
    return false;
}

bool TRookvaleApp::notify(QObject* receiver, QEvent* event) {
    return NotifyGuarded(*this, receiver, event);
}
