// The about box: a placeholder until the box is built; it only logs the request.
#include "fmAbout.h"

#include "uLogging.h"

void ShowAboutForm(const QString& dataFolder, bool automatic) {
    Q_UNUSED(dataFolder);
    LogFmt(QStringLiteral("Aboutform Execute(%s)"),
           {automatic ? QStringLiteral("Auto") : QStringLiteral("Manual")});
}
