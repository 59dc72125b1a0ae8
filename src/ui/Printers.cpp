// The program's printer list over Qt's printer information, with the PDF file entry always offered.
#include "Printers.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

// While this is empty, systemPrinters asks Qt; a set function replaces the whole answer: names,
// default and colour list.
std::function<SystemPrinters()> g_source;
bool g_pdfOffered = true;
QString g_selected; // name of the selected printer; '' for none

// Nothing is cached: each call builds the list anew, so a caller that needs names and default to
// agree takes both from one result.
SystemPrinters systemPrinters() {
    if (g_source) return g_source();
    SystemPrinters p;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        p.names << info.printerName();
        if (info.supportedColorModes().contains(QPrinter::Color)) p.colorNames << info.printerName();
    }
    p.defaultName = QPrinterInfo::defaultPrinterName();
    return p;
}

} // namespace

void SetSystemPrinterSource(std::function<SystemPrinters()> source) {
    g_source = std::move(source);
    // A name picked from the old source need not exist in the new one, so the selection starts
    // empty again.
    g_selected.clear();
}

void SetPdfPrinterOffered(bool on) {
    g_pdfOffered = on;
    g_selected.clear();
}

QStringList InstalledPrinters() {
    QStringList names = systemPrinters().names;
    if (g_pdfOffered) names << QString::fromLatin1(kPdfPrinterName);
    return names;
}

bool IsPrinterInstalled(const QString& name) {
    return !name.isEmpty() && InstalledPrinters().contains(name);
}

// A default that is not in the list counts as none; name is overwritten in either case.
bool DefaultPrinterName(QString& name) {
    const SystemPrinters p = systemPrinters();
    name = p.names.contains(p.defaultName) ? p.defaultName : QString();
    return !name.isEmpty();
}

bool PrinterIsColor(const QString& name) {
    return IsPdfPrinter(name) || systemPrinters().colorNames.contains(name);
}

bool IsPdfPrinter(const QString& name) {
    return g_pdfOffered && name == QLatin1String(kPdfPrinterName);
}

// The position is looked up by name on each call, so it follows a changed list; a selected printer
// that has gone gives -1.
int SelectedPrinterIndex() {
    return g_selected.isEmpty() ? -1 : static_cast<int>(InstalledPrinters().indexOf(g_selected));
}

QString SelectedPrinterName() {
    return SelectedPrinterIndex() >= 0 ? g_selected : QString();
}

bool SelectPrinter(const QString& name) {
    if (!IsPrinterInstalled(name)) return false;
    g_selected = name;
    return true;
}

// An index out of range clears the selection, where SelectPrinter would keep it. With two system
// printers and the PDF entry offered, 2 is the PDF entry and 3 clears.
void SelectPrinterIndex(int index) {
    const QStringList names = InstalledPrinters();
    g_selected = index >= 0 && index < names.size() ? names[index] : QString();
}

// An empty name also means PDF output, even while the PDF entry is not offered.
void ConfigurePrinter(QPrinter& printer, const QString& name, const QString& pdfFile) {
    if (IsPdfPrinter(name) || name.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        // A PDF page has no unprintable border: the margins are all the program's own.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

} // namespace ui
