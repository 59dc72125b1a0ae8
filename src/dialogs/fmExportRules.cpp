// The grid export without widgets: rules, selections, replacement pairs, the cell pipeline and the file text.
#include "fmExportRules.h"

#include "TarqText.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const QStringList& separatorNames() {
    static const QStringList names{QStringLiteral("comma"), QStringLiteral("space"), QStringLiteral("dash"),
                                   QStringLiteral("tab")};
    return names;
}

// The first number of the text, ignoring anything before it; -1 when there is none. Values beyond the int
// range read as -1, so a long run of digits typed by the user selects nothing.
int looseNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !text[i].isDigit())
        ++i;
    if (i == text.size()) return -1;
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        value = value * 10 + text[i].digitValue();
        if (value > 1'000'000'000) return -1;
    }
    return static_cast<int>(value);
}

} // namespace

tExportSettings ParseExportSettings(const QString& text) {
    tExportSettings s;
    if (text.isEmpty()) return s;
    const QStringList fields = text.toLower().split(QLatin1Char(';'));
    s.Headings = looseNumber(fields.value(0)) == 1;
    const int sep = static_cast<int>(separatorNames().indexOf(fields.value(1).trimmed()));
    s.Separator = sep < 0 ? 0 : sep;
    // A field the text lacks keeps its default.
    s.Rows = fields.value(2, s.Rows);
    s.Columns = fields.value(3, s.Columns);
    s.ExceptColumns = fields.value(4, s.ExceptColumns);
    // The replacement pairs may hold the field separator themselves (";/,"), so they take the rest.
    s.Replace = fields.mid(5).join(QLatin1Char(';'));
    return s;
}

QString FormatExportSettings(const tExportSettings& s) {
    return QStringLiteral("%1;%2;%3;%4;%5;%6")
        .arg(s.Headings ? 1 : 0)
        .arg(separatorNames().value(s.Separator, separatorNames().first()), s.Rows, s.Columns,
             s.ExceptColumns, s.Replace);
}

bool tExportSelection::Contains(int i) const {
    if (All) return true;
    if (To != 0) return From <= i && i <= To;
    return i >= 0 && i < static_cast<int>(Set.size()) && Set.test(static_cast<size_t>(i));
}

tExportSelection ParseSelection(const QString& text) {
    tExportSelection sel;
    const QString t = text.trimmed().toLower();
    if (t.startsWith(QLatin1String("all"))) {
        sel.All = true;
        return sel;
    }
    const qsizetype dots = t.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        sel.From = std::max(0, looseNumber(QStringView(t).left(dots)));
        sel.To = std::max(0, looseNumber(QStringView(t).mid(dots + 2)));
        return sel;
    }
    // A list: items that do not start with a digit (a doubled or leading separator) are skipped.
    for (const QString& item : t.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty() || !trimmed[0].isDigit()) continue;
        const int n = looseNumber(trimmed);
        if (n < 0 || n > 255) continue;
        if (sel.List.size() >= tExportSelection::MaxListed) break;
        sel.List.append(n);
        if (n < static_cast<int>(sel.Set.size())) sel.Set.set(static_cast<size_t>(n));
    }
    return sel;
}

QString SelectionToText(const tExportSelection& sel) {
    if (sel.All) return QStringLiteral("all");
    if (sel.To != 0) return QStringLiteral("%1..%2").arg(sel.From).arg(sel.To);
    QStringList parts;
    for (int n : sel.List)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

tReplacePairs ParseReplacePairs(const QString& text) {
    tReplacePairs pairs;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.size() != 3 || token[1] != u'/') continue;
        pairs.append({token[0], token[2]});
        if (pairs.size() == 11) break;
    }
    return pairs;
}

QString ApplyReplacePairs(const tReplacePairs& pairs, const QString& text) {
    QString out = text;
    for (const auto& [from, to] : pairs)
        out.replace(from, to);
    return out;
}

QChar ExportSeparatorChar(int separator) {
    switch (separator) {
    case 1:
        return u' ';
    case 2:
        return u'-';
    case 3:
        return u'\t';
    default:
        return u',';
    }
}

QString ExportExtension(int separator) {
    return separator == 0 ? QStringLiteral(".csv") : QStringLiteral(".txt");
}

QString ExportSection(const QString& exportName) {
    return QString(exportName).remove(QLatin1Char('_')).toLower();
}

namespace {

// A list of two-digit numbers joined by dashes ("01-05-23"): somewhere a dash, two digits and a dash.
bool holdsDashList(QStringView text) {
    for (qsizetype i = 0; i + 3 < text.size(); ++i)
        if (text[i] == u'-' && text[i + 3] == u'-' && text[i + 1].isDigit() && text[i + 2].isDigit())
            return true;
    return false;
}

// The same for ASCII text from begin to end.
bool holdsDashList(const char* begin, const char* end) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const char* p = begin; p + 3 < end; ++p)
        if (p[0] == '-' && p[3] == '-' && digit(p[1]) && digit(p[2])) return true;
    return false;
}

// Appends the text as UTF-8; the usual cell is ASCII and goes byte by byte.
void appendUtf8(std::string& out, QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            out.append(utf8.constData(), std::size_t(utf8.size()));
            return;
        }
    for (const QChar c : text)
        out += char(c.unicode());
}

// Appends the cell as ExportCellText writes it. Most cells need nothing but trimming (no tags, breaks,
// quotes, commas, blanks inside, dash lists or characters to replace): those go straight from the view.
void appendCell(std::string& out, const QString& cell, const tReplacePairs& pairs, int separator) {
    const QStringView text = QStringView(cell).trimmed();
    const bool comma = separator == 0;
    bool plain = pairs.isEmpty();
    for (qsizetype i = 0; i < text.size() && plain; ++i) {
        const char16_t c = text[i].unicode();
        plain = !(c == u'<' || c == u'>' || c == u'\r' || c == u'\n' || c == u' ' || c == u'"' ||
                  (comma && (c == u',' || c == u'-')));
    }
    appendUtf8(out, plain ? text : QStringView(ExportCellText(cell, pairs, separator)));
}

} // namespace

QString ExportCellText(const QString& cell, const tReplacePairs& pairs, int separator) {
    QString text = cell;
    // Tags and the '>' that StripTags also drops are rare in grid cells; only they need the slow path.
    if (text.contains(u'<') || text.contains(u'>')) {
        static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
        text = StripTags(text.replace(br, QStringLiteral("\n")));
    }
    text = ApplyReplacePairs(pairs, text.trimmed());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n') {
            text.truncate(i);
            break;
        }
    const bool comma = separator == 0;
    // A list such as 01-05-23 is written with commas, quoted like any text holding one, so that each row
    // keeps as many fields as the heading row.
    if (comma && holdsDashList(text)) text.replace(u'-', u',');
    if (comma && (text.contains(u'"') || text.contains(u',')))
        text = u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    else if (text.contains(u' '))
        text = u'"' + text + u'"';
    return text;
}

namespace {

// QString::trimmed's blanks among the ASCII characters.
bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What a character asks of an ASCII cell: the bytes appendAsciiCell leaves to the QString way, a line
// break that cuts the cell, and the characters that decide on commas and quotes.
enum : std::uint8_t { kOther = 1, kBreak = 2, kDash = 4, kQuote = 8, kComma = 16, kBlank = 32 };

constexpr std::array<std::uint8_t, 256> kCharKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0x80; c < 0x100; ++c)
        kinds[std::size_t(c)] = kOther;
    kinds['<'] = kinds['>'] = kOther;
    kinds['\r'] = kinds['\n'] = kBreak;
    kinds['-'] = kDash;
    kinds['"'] = kQuote;
    kinds[','] = kComma;
    kinds[' '] = kBlank;
    return kinds;
}();

std::uint8_t charKinds(const std::string& text, std::size_t begin, std::size_t end) {
    std::uint8_t kinds = 0;
    for (std::size_t i = begin; i < end; ++i)
        kinds |= kCharKinds[std::uint8_t(text[i])];
    return kinds;
}

// Appends an ASCII cell as ExportCellText writes it, without a QString; text is the scratch the cell was
// written into and may be changed. False, with nothing appended, for a text it does not cover: markup,
// bytes beyond ASCII, or a replacement that would bring one in.
bool appendAsciiCell(std::string& out, std::string& text, const tReplacePairs& pairs, int separator) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text[end - 1]))
        --end;
    std::uint8_t kinds = charKinds(text, begin, end);
    if (kinds & kOther) return false;
    for (const auto& [from, to] : pairs) {
        if (from.unicode() >= 0x80) continue; // it cannot occur in ASCII text
        const char f = char(from.unicode());
        for (std::size_t i = begin; i < end; ++i)
            if (text[i] == f) {
                if (to.unicode() >= 0x80) return false;
                text[i] = char(to.unicode());
            }
    }
    if (!pairs.isEmpty() || (kinds & kBreak)) {
        for (std::size_t i = begin; i < end; ++i)
            if (text[i] == '\r' || text[i] == '\n') {
                end = i;
                break;
            }
        kinds = charKinds(text, begin, end);
    }
    const bool comma = separator == 0;
    if (comma && (kinds & kDash) && holdsDashList(text.data() + begin, text.data() + end)) {
        std::replace(text.begin() + std::ptrdiff_t(begin), text.begin() + std::ptrdiff_t(end), '-', ',');
        kinds |= kComma;
    }
    const bool doubled = comma && (kinds & kQuote);
    const bool quote = (comma && (kinds & kComma)) || doubled || (kinds & kBlank);
    if (quote) out += '"';
    if (doubled) {
        for (std::size_t i = begin; i < end; ++i) {
            if (text[i] == '"') out += '"';
            out += text[i];
        }
    } else {
        out.append(text, begin, end - begin);
    }
    if (quote) out += '"';
    return true;
}

} // namespace

namespace {

// What every row of one export shares.
struct tRowLayout {
    tExportSelection rows;
    std::vector<int> shown; // the columns written, in order
    tReplacePairs pairs;
    int separator = 0;
    char sep = ',';
    int firstRow = 0; // the rows that may be written: firstRow up to endRow, less those the selection skips
    int endRow = 0;
};

// Empty shown when no column is selected.
tRowLayout rowLayout(const tExportSettings& settings, int colCount, int rowCount) {
    tRowLayout layout;
    layout.rows = ParseSelection(settings.Rows);
    const tExportSelection cols = ParseSelection(settings.Columns);
    const tExportSelection except = ParseSelection(settings.ExceptColumns);
    layout.pairs = ParseReplacePairs(settings.Replace);
    layout.separator = settings.Separator;
    layout.sep = char(ExportSeparatorChar(settings.Separator).unicode());
    for (int col = 0; col < colCount; ++col)
        if (cols.Contains(col) && !except.Contains(col)) layout.shown.push_back(col);
    layout.firstRow = settings.Headings ? 0 : 1;
    layout.endRow = rowCount;
    if (layout.rows.IsRange()) {
        layout.firstRow = std::max(layout.firstRow, layout.rows.From);
        layout.endRow = std::min(rowCount, layout.rows.To + 1);
    }
    return layout;
}

// One cell as it is written, its text asked of the grid when the bytes cannot carry it.
void appendCellOf(std::string& out, std::string& scratch, const tRowLayout& layout, int col, int row,
                  const tExportCellBytes& bytes, const std::function<QString(int col, int row)>& cell) {
    scratch.clear();
    if (bytes && bytes(col, row, scratch) && appendAsciiCell(out, scratch, layout.pairs, layout.separator))
        return;
    appendCell(out, cell(col, row), layout.pairs, layout.separator);
}

// A cell a worker left to the calling thread, and where in the block's text it belongs.
struct tLeftCell {
    std::size_t offset;
    int col, row;
};

// The rows of one block as a worker wrote them, with the cells it left.
struct tRowBlock {
    std::string text;
    std::vector<tLeftCell> left;
};

// Appends one row ended by CR LF, as a worker: a cell the bytes cannot write is left out and noted in left.
void appendRowLeaving(tRowBlock& block, std::string& scratch, const tRowLayout& layout, int row,
                      const tExportCellBytes& bytes) {
    std::string& out = block.text;
    for (std::size_t c = 0; c < layout.shown.size(); ++c) {
        if (c > 0) out += layout.sep;
        scratch.clear();
        if (!bytes || !bytes(layout.shown[c], row, scratch) ||
            !appendAsciiCell(out, scratch, layout.pairs, layout.separator))
            block.left.push_back({out.size(), layout.shown[c], row});
    }
    out += "\r\n";
}

} // namespace

QByteArray BuildExportUtf8(const tExportSettings& settings, int colCount, int rowCount,
                           const std::function<QString(int col, int row)>& cell,
                           const tExportCellBytes& bytes) {
    const tRowLayout layout = rowLayout(settings, colCount, rowCount);
    // No column selected is nothing to export, as no row is: not a text of blank lines.
    if (layout.shown.empty()) return {};
    QByteArray out;
    std::string line, scratch; // a row is made in line, then appended whole
    for (int row = layout.firstRow; row < layout.endRow; ++row) {
        if (!layout.rows.Contains(row)) continue;
        line.clear();
        for (std::size_t c = 0; c < layout.shown.size(); ++c) {
            if (c > 0) line += layout.sep;
            appendCellOf(line, scratch, layout, layout.shown[c], row, bytes, cell);
        }
        line += "\r\n";
        out.append(line.data(), qsizetype(line.size()));
    }
    return out;
}

QByteArray BuildExportUtf8(const tExportSettings& settings, int colCount, int rowCount,
                           const std::function<QString(int col, int row)>& cell,
                           const tExportCellBytes& bytes, const tExportCellBytesMaker& makeWorkerBytes,
                           tExportWorkers workers) {
    const tRowLayout layout = rowLayout(settings, colCount, rowCount);
    const int blockRows = std::max(1, workers.blockRows);
    const int blockCount =
        layout.endRow > layout.firstRow ? (layout.endRow - layout.firstRow - 1) / blockRows + 1 : 0;
    const int threads = std::min(workers.threads, blockCount);
    if (layout.shown.empty() || threads < 2 || !makeWorkerBytes)
        return BuildExportUtf8(settings, colCount, rowCount, cell, bytes);

    // Every writer is made here, on the calling thread; each worker then uses its own.
    std::vector<tExportCellBytes> writers;
    for (int t = 0; t < threads; ++t)
        writers.push_back(makeWorkerBytes());
    std::vector<tRowBlock> blocks(static_cast<std::size_t>(blockCount));
    ForEachOnThreads(blockCount, threads, [&](int b, int t) {
        const tExportCellBytes& writer = writers[std::size_t(t)];
        std::string scratch; // each block its own: scratch strings side by side would share cache lines
        tRowBlock& block = blocks[std::size_t(b)];
        const int from = layout.firstRow + b * blockRows;
        const int to = std::min(layout.endRow, from + blockRows);
        bool sized = false;
        for (int row = from; row < to; ++row) {
            if (!layout.rows.Contains(row)) continue;
            appendRowLeaving(block, scratch, layout, row, writer);
            if (!sized) { // room for the block's rows, as long as the first
                block.text.reserve(block.text.size() * std::size_t(to - row) * 9 / 8 + 64);
                sized = true;
            }
        }
    });

    // The cells the workers left, written here where the grid may be asked for its own texts.
    std::string scratch;
    std::size_t total = 0;
    for (tRowBlock& block : blocks) {
        if (!block.left.empty()) {
            std::string whole;
            whole.reserve(block.text.size() + block.left.size() * 8);
            std::size_t at = 0;
            for (const tLeftCell& left : block.left) {
                whole.append(block.text, at, left.offset - at);
                appendCellOf(whole, scratch, layout, left.col, left.row, bytes, cell);
                at = left.offset;
            }
            whole.append(block.text, at, std::string::npos);
            block.text.swap(whole);
            block.left.clear();
        }
        total += block.text.size();
    }
    if (total == 0) return {};
    QByteArray out(qsizetype(total), Qt::Uninitialized);
    std::vector<std::size_t> offsets;
    std::size_t offset = 0;
    for (const tRowBlock& block : blocks) {
        offsets.push_back(offset);
        offset += block.text.size();
    }
    // Copied on the threads too: the pages of a file this size take a while to come in.
    char* const to = out.data();
    ForEachOnThreads(blockCount, threads, [&](int b, int) {
        std::string& text = blocks[std::size_t(b)].text;
        std::copy(text.begin(), text.end(), to + offsets[std::size_t(b)]);
        std::string().swap(text);
    });
    return out;
}

void ForEachOnThreads(int count, int threads, const std::function<void(int item, int thread)>& work) {
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&](int t) {
        try {
            for (int i = next++; i < count && !failed; i = next++)
                work(i, t);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            failed = true;
        }
    };
    {
        std::vector<std::jthread> pool;
        try {
            for (int t = 1; t < threads; ++t)
                pool.emplace_back(run, t);
        } catch (const std::system_error&) { // the threads there are take every item between them
        }
        run(0);
    }
    if (failure) std::rethrow_exception(failure);
}

int ExportWorkerThreads() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

QString BuildExportText(const tExportSettings& settings, int colCount, int rowCount,
                        const std::function<QString(int col, int row)>& cell) {
    return QString::fromUtf8(BuildExportUtf8(settings, colCount, rowCount, cell));
}
