// The main window's export of its history grid to a text file.
#include "HistoryGrid.h"
#include "fmExport.h"
#include "fmMain.h"

#include <QAction>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A text the grid makes from one value (a date, a ballset, a bonus number), made once per value.
struct CachedText {
    enum : signed char { Unknown, Ascii, Other } state = Unknown;
    std::string text;
};

// Those texts by value, shared by the writers of one export.
struct HistoryValueTexts {
    static constexpr std::size_t kPackedDates = 65536;
    std::vector<CachedText> dates = std::vector<CachedText>(kPackedDates);
    std::vector<CachedText> days = std::vector<CachedText>(kPackedDates);
    std::array<CachedText, 8> weekdays;
    std::vector<CachedText> ballsets = std::vector<CachedText>(256);
    std::vector<CachedText> bonus = std::vector<CachedText>(512);
};

// The history grid's cells written as bytes straight from the drawings, a million rows without a QString
// per cell: the text HistoryGrid shows, for every cell of plain ASCII. Headings, bold marks of found
// numbers and texts beyond ASCII answer false and take the grid's own way.
//
// A writer that may not ask the grid (one of several on worker threads) only reads the drawings and the
// value texts made beforehand by FillValueTexts; a cell that would need the grid's own text answers false.
class HistoryCellBytes {
public:
    HistoryCellBytes(const HistoryGrid& grid, HistoryValueTexts& texts, bool mayAskGrid)
        : m_grid(grid), m_h(*grid.History()), m_cells(grid.Cells()), m_texts(texts),
          m_mayAskGrid(mayAskGrid) {}

    // Makes the value texts of every drawing the grid's columns show, so that writers which may not ask
    // the grid find them. Only for a writer that may ask it, on the grid's thread.
    void FillValueTexts() {
        if (!m_mayAskGrid || !m_grid.Ready()) return;
        std::vector<tColType> kinds;
        for (const tColType kind : m_grid.Kinds())
            if ((kind == ctDate || kind == ctDay || kind == ctBallSet ||
                 (kind >= ctBonus1 && kind <= ctBonus4)) &&
                std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
        if (kinds.empty()) return;
        // A drawing for each value, found on several threads that only read the drawings; the texts of
        // those drawings are then made here. Any drawing of a value gives its text.
        struct Holders {
            std::vector<int> dates = std::vector<int>(HistoryValueTexts::kPackedDates);
            std::array<int, 256> ballsets{};
            std::array<std::array<int, 512>, 4> bonus{}; // by position, then as m_texts.bonus
        };
        const int count = m_h.DrawingCount();
        const int bonusCount = std::min(m_h.BonusPerDrawing(), 4);
        const bool foundBonus = m_cells.Found().withBonus && m_cells.Found().Any();
        const int threads = std::clamp(count / 65536, 1, ExportWorkerThreads());
        std::vector<Holders> holders(static_cast<std::size_t>(threads));
        ForEachOnThreads(threads, threads, [&](int t, int) {
            Holders& h = holders[std::size_t(t)];
            const int to = int(std::int64_t(count) * (t + 1) / threads);
            for (int d = 1 + int(std::int64_t(count) * t / threads); d <= to; ++d) {
                const std::uint8_t* rec = m_h.DrawingRecord(d);
                h.dates[hvhrec::date(rec)] = d;
                h.ballsets[rec[hvhrec::Ballset]] = d;
                if (bonusCount == 0 || (foundBonus && m_cells.Matches(d))) continue; // shown bold
                const std::size_t fromZero = m_h.StructureBonusFromZero(m_h.StructureIndexOf(d)) ? 1 : 0;
                const std::uint8_t* stored = rec + hvhrec::Numbers + m_h.NumbersPerDrawing();
                for (int k = 0; k < bonusCount; ++k)
                    h.bonus[std::size_t(k)][fromZero << 8 | stored[k]] = d;
            }
        });
        auto make = [&](tColType kind, int d) {
            if (d > 0) valueText(kind, d, m_h.DrawingRecord(d), nullptr);
        };
        for (const Holders& h : holders)
            for (const tColType kind : kinds) {
                if (kind == ctDate || kind == ctDay) {
                    for (const int d : h.dates)
                        make(kind, d);
                } else if (kind == ctBallSet) {
                    for (const int d : h.ballsets)
                        make(kind, d);
                } else if (kind - ctBonus1 < bonusCount) {
                    for (const int d : h.bonus[std::size_t(kind - ctBonus1)])
                        make(kind, d);
                }
            }
    }

    bool operator()(int col, int row, std::string& out) {
        if (row < 1 || !m_grid.Ready() || col < 0 || col >= int(m_grid.Kinds().size())) return false;
        if (row != m_row) { // a row's cells come one after another: its drawing is looked up once
            m_row = row;
            m_d = m_grid.RowToDrawing(row);
            m_rec = m_d >= 1 && m_d <= m_h.DrawingCount() ? m_h.DrawingRecord(m_d) : nullptr;
        }
        if (!m_rec) return false;
        const int d = m_d;
        const std::uint8_t* rec = m_rec;
        const int n = m_h.NumbersPerDrawing();
        const tColType kind = m_grid.Kinds()[std::size_t(col)];
        switch (kind) {
        case ctDraw:
            appendNumber(out, d);
            out += ' ';
            return true;
        case ctDate:
        case ctDay:
        case ctBallSet:
        case ctBonus1:
        case ctBonus2:
        case ctBonus3:
        case ctBonus4:
            return valueText(kind, d, rec, &out);
        case ctNumbers:
            if (m_cells.Found().Any() && m_cells.Matches(d)) return false; // bold marks
            for (int p = 0; p < n; ++p) {
                if (p > 0) out += '-';
                const int v = rec[hvhrec::Numbers + p];
                if (v < 10) out += '0';
                appendNumber(out, v);
            }
            return true;
        default:
            break;
        }
        int sum = 0;
        for (int p = 0; p < n; ++p)
            sum += rec[hvhrec::Numbers + p];
        if (sum == 0) return true; // an empty drawing shows no statistics
        switch (kind) {
        case ctSum:
            appendNumber(out, sum);
            return true;
        case ctOddEven:
        case ctLowHigh: {
            const int some = kind == ctOddEven ? m_h.OddCountAt(d) : m_h.LowCountAt(d);
            appendNumber(out, some);
            out += '/';
            appendNumber(out, n - some);
            return true;
        }
        case ctInL5:
        case ctInL10:
            appendNumber(out,
                         d == 1 ? 0 : repeats(d, kind == ctInL5 ? m_cells.InLast5() : m_cells.InLast10()));
            return true;
        case ctSdev: {
            // Whole numbers as the grid rounds them; a value next to a half, or one the grid would group
            // by thousands, is left to the grid's own formatting.
            const double v = m_h.StdDevAt(d);
            const double whole = std::floor(v), part = v - whole;
            if (!(v >= 0 && v < 999) || std::fabs(part - 0.5) < 1e-6)
                return m_mayAskGrid && ascii(m_cells.Text(kind, d), out);
            appendNumber(out, int(whole) + (part > 0.5 ? 1 : 0));
            out += ' ';
            return true;
        }
        case ctUniqGaps:
            appendNumber(out, m_h.AcValueAt(d));
            out += ' ';
            return true;
        default:
            return false;
        }
    }

private:
    // A cell whose text follows from one value of the drawing, appended to out when out is given.
    bool valueText(tColType kind, int d, const std::uint8_t* rec, std::string* out) {
        switch (kind) {
        case ctDate:
            return cached(m_texts.dates[hvhrec::date(rec)], kind, d, out);
        case ctDay: {
            // The name of the weekday: made once for each of the seven, then kept for each date.
            CachedText& c = m_texts.days[hvhrec::date(rec)];
            if (c.state == CachedText::Unknown && m_mayAskGrid) {
                const int weekday = m_h.DrawingDate(d).dayOfWeek();
                if (weekday >= 1 && weekday <= 7) {
                    CachedText& named = m_texts.weekdays[std::size_t(weekday)];
                    cached(named, kind, d, nullptr);
                    c = named;
                }
            }
            return cached(c, kind, d, out);
        }
        case ctBallSet:
            return cached(m_texts.ballsets[rec[hvhrec::Ballset]], kind, d, out);
        default: {
            const int k = kind - ctBonus1 + 1;
            if (k > m_h.BonusPerDrawing()) return true; // no such bonus: an empty cell
            if (m_cells.Found().withBonus && m_cells.Found().Any() && m_cells.Matches(d)) return false;
            const int stored = rec[hvhrec::Numbers + m_h.NumbersPerDrawing() + k - 1];
            const bool fromZero = m_h.StructureBonusFromZero(m_h.StructureIndexOf(d));
            return cached(m_texts.bonus[std::size_t(fromZero) << 8 | std::size_t(stored)], kind, d, out);
        }
        }
    }

    static void appendNumber(std::string& out, int v) {
        // Most cells hold one or two digits: those go without a call.
        if (v >= 0 && v < 100) {
            if (v >= 10) out += char('0' + v / 10);
            out += char('0' + v % 10);
            return;
        }
        char digits[12];
        out.append(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
    }

    // How many of drawing d's numbers were drawn in the window before it, as tHvh::RepeatsAt counts them.
    // Rows asked in file order keep the last drawing each number was seen in, so no window is read again;
    // after a jump (a sorted grid, a row list) the table is made anew from the longest window.
    int repeats(int d, int window) {
        if (d - 1 != m_seenUpTo) {
            if (d - 2 == m_seenUpTo) {
                see(d - 1);
            } else {
                m_lastSeen.fill(0);
                for (int j = std::max(1, d - std::max(m_cells.InLast5(), m_cells.InLast10())); j < d; ++j)
                    see(j);
            }
            m_seenUpTo = d - 1;
        }
        const std::uint8_t* rec = m_h.DrawingRecord(d) + hvhrec::Numbers;
        const int from = std::max(1, d - window);
        int count = 0;
        for (int p = 0; p < m_h.NumbersPerDrawing(); ++p)
            count += rec[p] != 0 && rec[p] < 128 && m_lastSeen[rec[p]] >= from;
        return count;
    }

    void see(int j) {
        const std::uint8_t* rec = m_h.DrawingRecord(j) + hvhrec::Numbers;
        for (int p = 0; p < m_h.NumbersPerDrawing(); ++p)
            m_lastSeen[rec[p]] = j;
    }

    static bool ascii(const QString& text, std::string& out) {
        for (const QChar c : text)
            if (c.unicode() >= 0x80) return false;
        for (const QChar c : text)
            out += char(c.unicode());
        return true;
    }

    // Only a writer that may ask the grid fills a text; the others read the ones made.
    bool cached(CachedText& c, tColType kind, int d, std::string* out) {
        if (c.state == CachedText::Unknown) {
            if (!m_mayAskGrid) return false;
            c.state = ascii(m_cells.Text(kind, d), c.text) ? CachedText::Ascii : CachedText::Other;
        }
        if (c.state != CachedText::Ascii) return false;
        if (out) *out += c.text;
        return true;
    }

    const HistoryGrid& m_grid;
    const tHvh& m_h;
    const tHistoryCells& m_cells;
    HistoryValueTexts& m_texts;
    bool m_mayAskGrid;
    int m_row = 0, m_d = 0;
    const std::uint8_t* m_rec = nullptr;
    std::array<int, 256> m_lastSeen{}; // by number: the last drawing up to m_seenUpTo that holds it
    int m_seenUpTo = 0;
};

} // namespace

void TEvzeltMainForm::buildExportAction() {
    acExport = new QAction(QStringLiteral("Export Grid to Text"), this);
    acExport->setObjectName(QStringLiteral("acExport"));
    acExport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addAction(acExport);
    connect(acExport, &QAction::triggered, this, &TEvzeltMainForm::acExportExecute);
}

void TEvzeltMainForm::acExportExecute() {
    HistoryValueTexts texts;
    HistoryCellBytes bytes(*HistGrid, texts, true);
    bool filled = false;
    // Asked on this thread, before the workers start.
    auto workerBytes = [&]() -> tExportCellBytes {
        if (!filled) bytes.FillValueTexts();
        filled = true;
        return HistoryCellBytes(*HistGrid, texts, false);
    };
    ExecuteExportForm(QStringLiteral("Chart_2"), *HistGrid, std::ref(bytes), workerBytes);
}
