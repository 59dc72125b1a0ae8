// The settings object's printing services: the saved printer and the maker's logo.
#include "Printers.h"
#include "uData.h"

#include <QFont>
#include <QPainter>

QString tConfigData::SelectSavedPrinter() {
    const QStringList printers = ui::InstalledPrinters();
    if (printers.isEmpty()) return QString();
    if (ui::SelectedPrinterIndex() < 0) ui::SelectPrinterIndex(0);
    const QString current = ui::SelectedPrinterName();
    const QString saved = GetString(MainSection, QStringLiteral("PrinterID"), current);
    if (ui::SelectPrinter(saved)) return saved;
    return current;
}

namespace {

// The logo: a rounded badge with the maker's initial and a ball, 150 by 120 pixels (about half an inch
// high on paper, where a pixel of it counts as a tenth of a millimetre).
QImage drawLogo(bool colour) {
    QImage image(150, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor badge = colour ? QColor(0x1F, 0x3A, 0x93) : QColor(Qt::black);
    const QColor ball = colour ? QColor(0xF2, 0xB1, 0x34) : QColor(Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(4, 4, 142, 112), 18, 18);
    p.setBrush(ball);
    p.setPen(QPen(colour ? ball.darker(140) : QColor(Qt::black), 3));
    p.drawEllipse(QPointF(112, 38), 20, 20);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(78);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 10, 100, 104), Qt::AlignCenter, QStringLiteral("H"));
    return image;
}

} // namespace

const QImage& tConfigData::LogoBitmap(bool colour) {
    if (LogoColor.isNull()) LogoColor = drawLogo(true);
    if (LogoMono.isNull()) LogoMono = drawLogo(false);
    return colour ? LogoColor : LogoMono;
}
