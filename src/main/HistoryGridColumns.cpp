// The history grid's columns: layout, headings, width probes, cell texts, alignment, sort keys and sorting.
#include "HistoryGridColumns.h"

#include "Fmt.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>

// The position of a kind in this vector is the column number that tHistorySort uses to look the
// kind up, so the order set here fixes both layout and sorting. Draw and Date are always present,
// at 0 and 1; the index of each later column depends on the switches and the history.
std::vector<tColType> HistoryColumnKinds(const tHvh& h, const tColumnSwitches& sw, bool batchMode) {
    std::vector<tColType> kinds{ctDraw, ctDate};
    if (sw.showDay) kinds.push_back(ctDay);
    kinds.push_back(ctNumbers);
    // The enum has four bonus kinds only: without the cap, a fifth bonus number (k = 4) would
    // yield ctBonus1 + 4, which is ctBallSet.
    for (int k = 0; k < std::min(h.BonusPerDrawing(), 4); ++k)
        kinds.push_back(tColType(ctBonus1 + k));
    if (h.DrawTagKind() != 0) kinds.push_back(ctBallSet);
    if (batchMode) return kinds;
    const std::pair<bool, tColType> stats[] = {{sw.showSums, ctSum},        {sw.showOddEven, ctOddEven},
                                               {sw.showLowHigh, ctLowHigh}, {sw.showInL5, ctInL5},
                                               {sw.showInL10, ctInL10},     {sw.showSd, ctSdev},
                                               {sw.showUg, ctUniqGaps}};
    for (const auto& [on, kind] : stats)
        if (on) kinds.push_back(kind);
    return kinds;
}

QString HistoryColumnHeader(tColType kind, int inLast5, int inLast10) {
    switch (kind) {
    case ctDraw:
        return QStringLiteral("Draw");
    case ctDate:
        return QStringLiteral("Date");
    case ctDay:
        return QStringLiteral("Day");
    case ctNumbers:
        return QStringLiteral(" Numbers");
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4:
        return QStringLiteral("++");
    case ctBallSet:
        return QStringLiteral("B/S");
    case ctSum:
        return QStringLiteral("Sum");
    case ctOddEven:
        return QStringLiteral("O-E");
    case ctLowHigh:
        return QStringLiteral("L-H");
    case ctInL5:
        return QStringLiteral("In L") + QString::number(inLast5);
    case ctInL10:
        return QStringLiteral("In L") + QString::number(inLast10);
    case ctSdev:
        return QStringLiteral("S.D.");
    case ctUniqGaps:
        return QStringLiteral("U/G");
    }
    return {};
}

int HistoryColumnWidth(tColType kind, const std::function<int(const QString&)>& w, int pad, const tHvh& h,
                       int inLast5, int inLast10, const QString& todayText) {
    const int n = h.NumbersPerDrawing();
    // With 20 numbers a side of the ratio can need two digits (n / 2 = 10), so the probe grows to
    // "#/#X##"; with 19 or fewer it stays "#/#X".
    const QString ratioProbe = QStringLiteral("#/#X") + (n / 2 > 9 ? QStringLiteral("##") : QString());
    switch (kind) {
    case ctDraw:
        // The probe has one "#" per digit of the highest drawing number, so 1234 drawings measure
        // "####"; the heading sets the minimum.
        return std::max(w(QStringLiteral("DRAW")),
                        w(QString(QString::number(h.DrawingCount()).size(), u'#')) + pad);
    case ctDate:
        return w(todayText + u'%');
    case ctDay:
        return w(QStringLiteral("1WED1"));
    case ctNumbers: {
        // For six numbers the probe becomes "##01-02-03-04-05-06-": the leading "##" and the last
        // dash are slack beyond the text a cell shows.
        QString probe = QStringLiteral("##");
        for (int i = 1; i <= n; ++i)
            probe += QStringLiteral("%1-").arg(i, 2, 10, QChar(u'0'));
        return std::max(w(QStringLiteral(" Numbers")), w(probe));
    }
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4:
    case ctBallSet:
        return w(QStringLiteral("###")) + pad;
    case ctSum:
        return w(QStringLiteral("####")) + pad;
    case ctOddEven:
        return std::max(w(ratioProbe), w(QStringLiteral("O-E"))) + pad;
    case ctLowHigh:
        return std::max(w(ratioProbe), w(QStringLiteral("L-H"))) + pad;
    case ctInL5:
        // Measured from the live heading, so a look-back of 100 widens the column by itself.
        return w(HistoryColumnHeader(kind, inLast5, inLast10) + u'#') + pad;
    case ctInL10:
        return w(HistoryColumnHeader(kind, inLast5, inLast10) + u'#') + 2 * pad;
    case ctSdev:
        return w(QStringLiteral("S.D.")) + pad;
    case ctUniqGaps:
        return w(QStringLiteral("U/G#")) + pad;
    }
    return 0;
}

// --- Cells ---

int tHistoryCells::Sum(int d) const {
    // A missing record sums to 0, the same result as a record of zeros; Text and SortKey both take
    // 0 to mean an empty drawing.
    const std::uint8_t* rec = m_h.DrawingRecord(d);
    if (!rec) return 0;
    int sum = 0;
    for (int p = 0; p < m_h.NumbersPerDrawing(); ++p)
        sum += rec[hvhrec::Numbers + p];
    return sum;
}

int FoundNumberCount(const tHvh& h, int d, const std::bitset<256>& numbers, bool withBonus) {
    const std::uint8_t* rec = h.DrawingRecord(d);
    if (!rec || d < 1 || d > h.DrawingCount()) return 0;
    // The bonus bytes directly follow the main numbers in the record, so a longer count is enough
    // to include them. Each value is one byte, which the 256-bit set covers without a range check.
    const int positions = h.NumbersPerDrawing() + (withBonus ? h.BonusPerDrawing() : 0);
    int in = 0;
    for (int p = 0; p < positions; ++p)
        in += numbers.test(rec[hvhrec::Numbers + p]) ? 1 : 0;
    return in;
}

bool tHistoryCells::Matches(int d) const {
    // An empty set counts 0 numbers, which a minCount of 0 would otherwise accept for every
    // drawing.
    if (!m_found.Any()) return false;
    return FoundNumberCount(m_h, d, m_found.numbers, m_found.withBonus) >= m_found.minCount;
}

// k counts from 1. In a pool from 0, a stored 1 is shown as "00" and a stored 8 as "07"; in other
// pools the stored value is shown as it is.
QString tHistoryCells::BonusText(int d, int k) const {
    const std::uint8_t* rec = m_h.DrawingRecord(d);
    if (!rec || k < 1 || k > m_h.BonusPerDrawing()) return {};
    const int stored = rec[hvhrec::Numbers + m_h.NumbersPerDrawing() + k - 1];
    // A pool from 0 stores every number one higher, so its stored 0 is an empty position.
    const bool fromZero = m_h.StructureBonusFromZero(m_h.StructureIndexOf(d));
    if (fromZero && stored == 0) return {};
    const int shown = fromZero ? stored - 1 : stored;
    // Outside a pool from 0, a 0 means an empty position unless the history's lowest number is
    // itself 0.
    if (shown == 0 && m_h.LowestNumber() != 0 && !fromZero) return {};
    return shown >= 0 && shown < 10 ? u'0' + QString::number(shown) : QString::number(shown);
}

// Works in two passes: the first switch serves the columns that are shown even for an empty
// drawing, the second the statistics, which are reached only when the sum is not 0.
QString tHistoryCells::Text(tColType kind, int d) const {
    const std::uint8_t* rec = m_h.DrawingRecord(d);
    if (!rec || d < 1 || d > m_h.DrawingCount()) return {};
    const int n = m_h.NumbersPerDrawing();
    const int sum = Sum(d);
    switch (kind) {
    case ctDraw:
        // The trailing space keeps the digits off the right edge, to which Alignment sets this
        // column.
        return QString::number(d) + u' ';
    case ctDate:
        return m_h.DrawingDateText(d);
    case ctDay:
        return u' ' + QLocale().dayName(m_h.DrawingDate(d).dayOfWeek(), QLocale::ShortFormat);
    case ctNumbers: {
        // Bold needs both conditions: the drawing as a whole reaches minCount, and the number
        // itself is in the set. With 3 and 12 drawn, 12 in the set and a minCount of 1, the text
        // is "03-<B>12</B>".
        const bool match = Matches(d);
        QString text;
        text.reserve(n * 3);
        for (int p = 0; p < n; ++p) {
            const int v = rec[hvhrec::Numbers + p];
            if (p > 0) text += u'-';
            const bool bold = match && m_found.numbers.test(v);
            if (bold) text += QStringLiteral("<B>");
            // At least two digits, as "%.2d" writes them.
            if (v < 10) text += u'0';
            text += QString::number(v);
            if (bold) text += QStringLiteral("</B>");
        }
        return text;
    }
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4: {
        const int k = kind - ctBonus1 + 1;
        QString text = BonusText(d, k);
        // The stored byte is tested, not the shown text, because the set holds stored values: in a
        // pool from 0, "07" is bold when 8 is in the set. The check on k keeps the read within the
        // drawing's bonus numbers.
        const int stored = k <= m_h.BonusPerDrawing() ? rec[hvhrec::Numbers + n + k - 1] : 0;
        if (!text.isEmpty() && m_found.withBonus && m_found.numbers.test(stored) && Matches(d))
            text = QStringLiteral("<B>") + text + QStringLiteral("</B>");
        return text;
    }
    case ctBallSet:
        return m_h.DrawingBallsetText(d);
    default:
        break;
    }
    if (sum == 0) return {}; // an empty drawing shows no statistics
    switch (kind) {
    case ctSum:
        return QString::number(sum);
    case ctOddEven: {
        // Even is whatever is not odd: six numbers with four odd give "4/2".
        const int odd = m_h.OddCountAt(d);
        return QString::number(odd) + u'/' + QString::number(n - odd);
    }
    case ctLowHigh: {
        const int low = m_h.LowCountAt(d);
        return QString::number(low) + u'/' + QString::number(n - low);
    }
    case ctInL5:
        // The first drawing has no earlier one to repeat from, so its count is 0 without a lookup.
        return QString::number(d == 1 ? 0 : m_h.RepeatsAt(d, m_inL5));
    case ctInL10:
        return QString::number(d == 1 ? 0 : m_h.RepeatsAt(d, m_inL10));
    case ctSdev:
        return Fmt(QStringLiteral("%.0n"), {m_h.StdDevAt(d)}) + u' ';
    case ctUniqGaps:
        return QString::number(m_h.AcValueAt(d)) + u' ';
    default:
        return {};
    }
}

Qt::Alignment tHistoryCells::Alignment(tColType kind, bool headerRow) {
    if (headerRow) return kind == ctNumbers ? Qt::AlignLeft : Qt::AlignHCenter;
    switch (kind) {
    case ctDraw:
    case ctSum:
    case ctSdev:
    case ctUniqGaps:
        return Qt::AlignRight;
    case ctDay:
    case ctNumbers:
        return Qt::AlignLeft;
    default:
        return Qt::AlignHCenter;
    }
}

int tHistoryCells::SortKey(tColType kind, int d) const {
    const std::uint8_t* rec = m_h.DrawingRecord(d);
    if (!rec) return 0;
    const bool empty = Sum(d) == 0;
    switch (kind) {
    case ctDraw:
    case ctDate:
    case ctNumbers:
        // For the numbers column this key is only a filler, since sortRange compares the record
        // bytes instead.
        return d;
    case ctDay:
        // Qt counts Monday as 1 to Sunday as 7, so the remainder turns Sunday into 0 + 1 = 1 and
        // Saturday into 6 + 1 = 7.
        return m_h.DrawingDate(d).dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    case ctBonus1:
    case ctBonus2:
    case ctBonus3:
    case ctBonus4: {
        // Every bonus number of the drawing in order: the same key for each bonus column.
        std::int64_t key = 0;
        // A damaged file may hold many bonus numbers: stop once the key is past what an int can hold.
        for (int k = 0; k < m_h.BonusPerDrawing() && key <= INT32_MAX; ++k)
            key = key * 100 + rec[hvhrec::Numbers + m_h.NumbersPerDrawing() + k];
        // Bonus numbers 5 and 12 give 512. Five numbers 30, 12, 13, 14, 15 give 3012131415, which
        // is cut to INT32_MAX; drawings cut this way tie and fall back to drawing order.
        return int(std::clamp<std::int64_t>(key, INT32_MIN, INT32_MAX));
    }
    case ctBallSet:
        return rec[hvhrec::Ballset];
    case ctSum:
        return Sum(d);
    case ctOddEven:
        return empty ? 0 : m_h.OddCountAt(d);
    case ctLowHigh:
        return empty ? 0 : m_h.LowCountAt(d);
    // The In-Last columns sort by the counts they show.
    case ctInL5:
        return empty || d == 1 ? 0 : m_h.RepeatsAt(d, m_inL5);
    case ctInL10:
        return empty || d == 1 ? 0 : m_h.RepeatsAt(d, m_inL10);
    case ctSdev:
        // Scaling by 10 keeps one decimal in the integer key: 12.34 becomes 123.
        return empty ? 0 : int(std::lround(m_h.StdDevAt(d) * 10));
    case ctUniqGaps:
        return empty ? 0 : m_h.AcValueAt(d);
    }
    return 0;
}

// --- Sorted view ---

void tHistorySort::SortByColumn(int column, const std::vector<tColType>& kinds, const tHistoryCells& cells,
                                const tHvh& h) {
    if (column < 0 || column >= int(kinds.size())) return;
    if (column != m_column) {
        // A newly chosen column starts ascending, whatever direction the previous one had.
        m_direction = 1;
        BuildSortIndex(column, kinds, cells, h);
    } else if (m_direction != 0 && !m_items.empty()) {
        // Flipping reuses the keys of the last build and only sorts again, so changed drawings or
        // look-back counts take effect only through BuildSortIndex.
        m_direction = -m_direction;
        sortRange(kinds[std::size_t(column)], h);
    } else {
        // Column 0 equals the "none" value of m_column, so a first click on it arrives here with
        // direction 0. It starts descending, because ascending would just repeat file order.
        m_direction = m_direction == 0 ? -1 : -m_direction;
        BuildSortIndex(column, kinds, cells, h);
    }
}

void tHistorySort::BuildSortIndex(int column, const std::vector<tColType>& kinds, const tHistoryCells& cells,
                                  const tHvh& h) {
    if (column < 0 || column >= int(kinds.size())) return;
    m_column = column;
    // A direction already set is kept, so rebuilding after a data change preserves the user's
    // order.
    if (m_direction == 0) m_direction = 1;
    const tColType kind = kinds[std::size_t(column)];
    // The index starts in file order with one item per drawing; sortRange then rearranges the
    // active part.
    m_items.assign(std::size_t(h.DrawingCount()), {});
    for (int i = 1; i <= h.DrawingCount(); ++i)
        m_items[std::size_t(i - 1)] = {i, cells.SortKey(kind, i)};
    sortRange(kind, h);
}

void tHistorySort::sortRange(tColType kind, const tHvh& h) {
    const int count = int(m_items.size());
    if (count < 2) return;
    // Rows before and after the active range keep file order.
    const int first = std::clamp(h.RangeFirst(), 1, count);
    // Both ends are 1-based and inclusive: a range of 3 to 10 sorts the items at indexes 2 to 9.
    const int last = std::clamp(h.RangeLast(), 1, count);
    if (first >= last) return;
    const int n = h.NumbersPerDrawing();
    const int direction = m_direction;
    auto compare = [&](const tSortData& a, const tSortData& b) {
        int c = 0;
        if (kind == ctNumbers) {
            const std::uint8_t* ra = h.DrawingRecord(a.drawing) + hvhrec::Numbers;
            const std::uint8_t* rb = h.DrawingRecord(b.drawing) + hvhrec::Numbers;
            // Bytes compare as unsigned values from the first number on, so 03-10-20 comes before
            // 03-12-15.
            c = std::memcmp(ra, rb, std::size_t(n));
        } else {
            c = a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
        }
        // Drawing numbers are unique, so no two items tie and the result is fully determined
        // although std::sort is not stable. The direction applies to this step too, which makes
        // descending the exact mirror of ascending.
        if (c == 0) c = a.drawing - b.drawing;
        return c * direction < 0;
    };
    // Only the range's slice ever moves, so it always holds the range's drawings.
    std::sort(m_items.begin() + (first - 1), m_items.begin() + last,
              [&](const tSortData& a, const tSortData& b) { return compare(a, b); });
}

// With no items, rows and drawings map to themselves again. The direction survives, and a direct
// BuildSortIndex would pick it up.
void tHistorySort::ClearSortIndex() {
    m_column = 0;
    m_items.clear();
}

int tHistorySort::RowToDrawing(int row) const {
    // The heading row 0 and rows past the index are returned unchanged, as is every row while
    // nothing is sorted.
    if (row >= 1 && row <= int(m_items.size())) return m_items[std::size_t(row - 1)].drawing;
    return row;
}

int tHistorySort::DrawingToRow(int d) const {
    // A linear search, so each call on a sorted view costs time in proportion to the number of
    // drawings.
    for (std::size_t r = 0; r < m_items.size(); ++r)
        if (m_items[r].drawing == d) return int(r) + 1;
    return d;
}
