// Rookvale's program main and the start-up services it installs.
#include "ProgramMain.h"

#include "Announce.h"
#include "RookvaleApp.h"
#include "Clock.h"
#include "CoreMessage.h"
#include "DialogService.h"
#include "SingleInstance.h"
#include "TarqFiles.h"
#include "fmDimmer.h"
#include "fmHelp.h"
#include "uHvcommon.h"
#include "fmMain.h"
#include "uChartSet.h"
#include "uLogging.h"
#include "uPause.h"
#include "uStateAbbrev.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Says when the main window is first painted, for timing the start-up from outside.
class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(bool quit) : m_quit(quit) {}
    // Reports when the first paint event arrives, just before it is delivered. The base class
    // answer lets the event go on to the window, so watching does not suppress painting.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("rookvale: main window shown\n", stdout);
            // Output to a pipe is normally buffered; without the flush a waiting reader would see
            // the line late.
            std::fflush(stdout);
            // The zero timer puts the exit off until control is back in the event loop, after this
            // paint event.
            if (m_quit) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quit;
    bool m_done = false;
};

} // namespace

// RunRookvale calls this after the application object exists and before the main window is built,
// so messages raised during that construction already reach the dialogs.
void InstallStartupHooks(const QString& dataFolder) {
    SetCoreMessageHandler([](const QString& caption, const QString& text, tCoreMessageKind kind) {
        const ui::Icon icon = kind == tCoreMessageKind::Error     ? ui::Icon::Error
                              : kind == tCoreMessageKind::Warning ? ui::Icon::Warning
                                                                  : ui::Icon::Information;
        ui::dialogs().message(caption, text, icon, ui::Buttons::Ok);
    });
    // The caption passed in is ignored; these messages carry the application title.
    SetInfoMessageHandler([](const QString&, const QString& text) {
        ui::dialogs().information(QString::fromUtf8(kApplicationTitle), text);
    });
    SetModifierKeyQuery([] { return QGuiApplication::queryKeyboardModifiers(); });
    SetPauseFunction([](int ms) { platform::sleepMs(ms); });
    SetAbbrevChangedAnnouncer([] { return platform::announce(QString::fromLatin1(AbbrevChangedMessage)); });
    SetAbbrevProgramFolder(dataFolder);
    SetShippedDemoFolder(dataFolder);
    if (!dataFolder.isEmpty()) SetHelpFolder(FolderWithBackslash(dataFolder) + QStringLiteral("help/"));
    // For a widget that is not the main form the cast gives null and nothing is recalculated.
    InstallChartSet([](QWidget* main) { if (auto* m = qobject_cast<TEvzeltMainForm*>(main)) m->Recalc(); });
}

int RunRookvale(int argc, char** argv, const QString& dataFolder) {
    TRookvaleApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rookvale"));

    // The claim is tied to the program file's path, which Qt can supply only once the application
    // object exists.
    tSingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.Claim()) {
        // Another copy of this program file runs: it shows itself and opens the file named here, and this
        // start ends without a window.
        const QString file = TEvzeltMainForm::CommandLineFile(QCoreApplication::arguments());
        // The 3000 ms limit each wait of the exchange, not the whole of it. Exit code 0 means the
        // running copy confirmed the request.
        if (instance.AskRunningCopyToRestore(3000, file)) return 0;
        std::fprintf(stderr, "rookvale: the running copy did not take the request%s\n",
                     file.isEmpty() ? "" : qPrintable(QStringLiteral(" to open ") + file));
        return 1;
    }
    const QString shipped = dataFolder.isEmpty() ? ShippedDataFolder() : dataFolder;
    InstallStartupHooks(shipped);

    // Declared outside the try block so that it lives through the message loop, and after app so
    // that the window is destroyed before the application object.
    std::unique_ptr<TEvzeltMainForm> form;
    try {
        form = std::make_unique<TEvzeltMainForm>(QCoreApplication::arguments());
    } catch (const std::exception&) {
        // The window has shown the message already.
        return 1;
    }
    LogFmt(QStringLiteral("Shipped data: %s%s"),
           {shipped, QFileInfo::exists(shipped + QStringLiteral("abbrev.dat"))
                         ? QString()
                         : QStringLiteral(" (no abbrev.dat)")});
    // Declared after form, so it is destroyed while the window it points to still exists.
    Tdimmerform dimmer(form.get());
    QObject::connect(&instance, &tSingleInstance::restoreRequested, form.get(),
                     &TEvzeltMainForm::RestoreAndRaise);
    // Queued, so the file is opened from the event loop after the socket handler has finished its
    // answer and closed the connection.
    QObject::connect(&instance, &tSingleInstance::openRequested, form.get(),
                     &TEvzeltMainForm::OpenHandedFile, Qt::QueuedConnection);
    const QByteArray report = qgetenv("ROOKVALE_REPORT_SHOWN");
    std::unique_ptr<QObject> shownProbe;
    if (!report.isEmpty()) {
        // Installed before show, or the first paint could pass unseen. Any non-empty value turns
        // the report on; only "quit" also ends the program.
        shownProbe = std::make_unique<FirstPaintReport>(report == "quit");
        form->installEventFilter(shownProbe.get());
    }
    form->show();
    return app.exec();
}
