// Reading back what a test printed to PDF, through the poppler tools.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The standard output of a tool run to its end (empty when it does not finish within 30 s).
inline QString ToolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printed text, laid out as on the page.
inline QString PdfText(const QString& pdf) {
    return ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// What pdfinfo says of the file (page count, page size, ...).
inline QString PdfInfo(const QString& pdf) {
    return ToolOutput(QStringLiteral("pdfinfo"), {pdf});
}

// The page count, -1 when the file cannot be read.
inline int PdfPages(const QString& pdf) {
    for (const QString& line : PdfInfo(pdf).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace testsupport
