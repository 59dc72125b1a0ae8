// The crash reporter: on an uncaught exception or a fatal signal it appends a report (what failed, a
// backtrace) to a file in the folder the settings object names, and copies the log and the program ini
// beside it, so what led to the crash is kept even when those files are written again at the next start.
#pragma once

#include <QString>
#include <QStringList>

// The report file's name in the report folder.
inline constexpr char kCrashReportFile[] = "crashreport.txt";

// Prepares every path now (the signal handler may not build any) and installs the handlers, once per
// process; a later call only changes the folder and the attachments. Attachments are copied as
// "crashreport-<their file name>".
void InstallCrashReport(const QString& folder, const QStringList& attachments);
// Appends a report of a failure the program survived (an exception stopped at the event loop): what
// failed, the message and the backtrace where it was stopped, with the attachments copied as for a crash.
// Nothing before InstallCrashReport.
void ReportHandledFailure(const QString& what, const QString& detail);
// Where a report goes, '' before InstallCrashReport.
QString CrashReportPath();
