// Rookvale's program main and the start-up services it installs.
#include "ProgramMain.h"

#include "Announce.h"
#include "Clock.h"
#include "CoreMessage.h"
#include "DialogService.h"
#include "SingleInstance.h"
#include "TarqFiles.h"
#include "fmDimmer.h"
#include "fmMain.h"
#include "uChartSet.h"
#include "uPause.h"
#include "uStateAbbrev.h"

#include <QApplication>
#include <memory>

void InstallStartupHooks(const QString& dataFolder) {
    SetCoreMessageHandler([](const QString& caption, const QString& text, tCoreMessageKind kind) {
        const ui::Icon icon = kind == tCoreMessageKind::Error     ? ui::Icon::Error
                              : kind == tCoreMessageKind::Warning ? ui::Icon::Warning
                                                                  : ui::Icon::Information;
        ui::dialogs().message(caption, text, icon, ui::Buttons::Ok);
    });
    SetInfoMessageHandler([](const QString&, const QString& text) {
        ui::dialogs().information(QString::fromUtf8(kApplicationTitle), text);
    });
    SetModifierKeyQuery([] { return QGuiApplication::queryKeyboardModifiers(); });
    SetPauseFunction([](int ms) { platform::sleepMs(ms); });
    SetAbbrevChangedAnnouncer([] { return platform::announce(QString::fromLatin1(AbbrevChangedMessage)); });
    SetAbbrevProgramFolder(dataFolder);
    InstallChartSet([](QWidget* main) { if (auto* m = qobject_cast<TEvzeltMainForm*>(main)) m->Recalc(); });
}

int RunRookvale(int argc, char** argv, const QString& dataFolder) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rookvale"));

    tSingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.Claim()) {
        // Another copy of this program file runs: it shows itself, and this start ends without a window.
        instance.AskRunningCopyToRestore();
        return 0;
    }
    InstallStartupHooks(dataFolder);

    std::unique_ptr<TEvzeltMainForm> form;
    try {
        form = std::make_unique<TEvzeltMainForm>(QCoreApplication::arguments());
    } catch (const std::exception&) {
        // The window has shown the message already.
        return 1;
    }
    Tdimmerform dimmer(form.get());
    QObject::connect(&instance, &tSingleInstance::restoreRequested, form.get(),
                     &TEvzeltMainForm::RestoreAndRaise);
    form->show();
    return app.exec();
}
