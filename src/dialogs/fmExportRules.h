// The grid export without widgets: the rules stored per grid, row and column selections, replacement pairs,
// the cell pipeline and the text written to the .csv or .txt file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <bitset>
#include <functional>
#include <string>

// One grid's export rules as the settings keep them ("1;comma;all;all;;-/,").
struct tExportSettings {
    bool Headings = false;
    int Separator = 0; // 0 comma, 1 space, 2 dash, 3 tab
    QString Rows = QStringLiteral("all");
    QString Columns = QStringLiteral("all");
    QString ExceptColumns;
    QString Replace;
    bool operator==(const tExportSettings&) const = default;
};

tExportSettings ParseExportSettings(const QString& text);
QString FormatExportSettings(const tExportSettings& settings);

// Rows or columns, numbered from 0 as in the grid: "all", a range "a..b", or a list "1,4,7".
struct tExportSelection {
    bool All = false;
    int From = 0;
    int To = 0;
    QList<int> List; // at most MaxListed numbers of 0..255, in the order given
    std::bitset<104> Set;
    bool IsRange() const { return !All && To != 0; }
    bool IsList() const { return !All && To == 0 && !List.isEmpty(); }
    bool Contains(int i) const;

    static constexpr int MaxListed = 101;
};

tExportSelection ParseSelection(const QString& text);
// A list as its numbers joined by ","; "all" and ranges as they are stored.
QString SelectionToText(const tExportSelection& selection);

// Pairs "a/b" (blank-separated, exactly three characters) replace every a by b, in order; at most 11.
using tReplacePairs = QList<QPair<QChar, QChar>>;
tReplacePairs ParseReplacePairs(const QString& text);
QString ApplyReplacePairs(const tReplacePairs& pairs, const QString& text);

QChar ExportSeparatorChar(int separator);
// ".csv" for comma-separated output, ".txt" otherwise.
QString ExportExtension(int separator);
// The grid section that keeps a grid's rules: the export name without "_", lower case ("Chart_2": chart2).
QString ExportSection(const QString& exportName);

// One cell as it is written: line-break tags become breaks, tags go, the text is trimmed, the pairs are
// applied and the text is cut before its first break; a text with a blank is quoted. Comma-separated
// output also quotes a text holding a comma or a double quote (doubling the quote), so the file reads back
// cell for cell, and turns the dashes of a date or number list (01-05-23) into commas.
QString ExportCellText(const QString& cell, const tReplacePairs& pairs, int separator);

// The whole file: the selected rows (row 0 only with Headings) and columns, separated, each row ended by
// CR LF. Empty when nothing is selected.
QString BuildExportText(const tExportSettings& settings, int colCount, int rowCount,
                        const std::function<QString(int col, int row)>& cell);
// A cell's text as bytes, for a grid that can write most of its cells without making a QString of each:
// it appends the text the grid shows (ASCII only) to out and answers true, or answers false (out left as it
// was) to have the cell's QString asked for instead.
using tExportCellBytes = std::function<bool(int col, int row, std::string& out)>;

// The same text as the UTF-8 bytes written to the file, built in one buffer. With bytes, each cell is asked
// there first; the file is the same either way.
QByteArray BuildExportUtf8(const tExportSettings& settings, int colCount, int rowCount,
                           const std::function<QString(int col, int row)>& cell,
                           const tExportCellBytes& bytes = {});

// Makes a cell writer for one worker thread. Each writer it gives runs on a thread of its own beside the
// others while the caller waits, so it may read only what stays unchanged meanwhile (no widgets, no cache
// it shares with another writer). A cell it cannot write so answers false: that cell is written afterwards
// on the calling thread, through bytes and cell.
using tExportCellBytesMaker = std::function<tExportCellBytes()>;

struct tExportWorkers {
    int threads = 1;      // 1 writes every row on the calling thread
    int blockRows = 4096; // rows a worker takes at a time
};

// The same file, its rows formatted in blocks on several threads and joined in order.
QByteArray BuildExportUtf8(const tExportSettings& settings, int colCount, int rowCount,
                           const std::function<QString(int col, int row)>& cell,
                           const tExportCellBytes& bytes, const tExportCellBytesMaker& makeWorkerBytes,
                           tExportWorkers workers);
// Runs work(item, thread) for every item in [0, count), each once, on up to `threads` threads (thread 0 is
// the calling thread, which waits for the others); the threads take the items in turn, so fewer threads
// (when the system gives no more) still do every item. An exception stops the others at their next item
// and is thrown again here.
void ForEachOnThreads(int count, int threads, const std::function<void(int item, int thread)>& work);
// The worker threads an export of many rows uses on this machine.
int ExportWorkerThreads();
