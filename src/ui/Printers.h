// The printers the program can print on: the system's (CUPS) printers and, always, a PDF file; which one is
// selected, the default one, whether one prints in colour, and a QPrinter set up for one of them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace ui {

// The name under which printing to a PDF file is offered; it is listed after the system's printers.
inline constexpr char kPdfPrinterName[] = "PDF File";

struct SystemPrinters {
    QStringList names;
    QString defaultName;    // '' when the system names none
    QStringList colorNames; // printers that print in colour
};

// Installs where the system's printers come from (tests install a fixed list); nullptr restores the system.
void SetSystemPrinterSource(std::function<SystemPrinters()> source);
// Whether the PDF file entry is offered (on unless a test switches it off to see "no printer at all").
void SetPdfPrinterOffered(bool on);

// Every printer that can be chosen: the system's, then the PDF file entry.
QStringList InstalledPrinters();
bool IsPrinterInstalled(const QString& name);
// The system's default printer: found and its name; false and '' when there is none.
bool DefaultPrinterName(QString& name);
bool PrinterIsColor(const QString& name);
bool IsPdfPrinter(const QString& name);

// The printer selected for the program (the printer object's index): -1 for none.
int SelectedPrinterIndex();
QString SelectedPrinterName();
// Selects the printer of that name; false, leaving the selection, when it is not installed.
bool SelectPrinter(const QString& name);
void SelectPrinterIndex(int index);

// Points the printer at the named one: a system printer by name, or PDF output into pdfFile.
void ConfigurePrinter(QPrinter& printer, const QString& name, const QString& pdfFile);

} // namespace ui
